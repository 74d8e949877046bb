#include "Gui/widgets/guiCheckBox.h"

#include <memory>

bool guiCheckBox::setPressed(bool down) {
  const std::shared_ptr<bool> alive = m_alive;
  if (!guiButton::setPressed(down)) return false;
  // A release listener may have deleted the box.
  if (*alive) setState((m_state - 1) & 1);
  return true;
}
