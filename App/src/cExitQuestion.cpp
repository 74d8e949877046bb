#include "cExitQuestion.h"

namespace App {

cExitQuestion::cExitQuestion() : m_dialog(kLayout) { m_dialog.show(true); }

bool cExitQuestion::isLoaded() {
  // Without its quit button the question could only ever be dismissed.
  return m_dialog.isLoaded() && m_dialog.findGuiObject(cDialog::kLeftButtonId);
}

bool cExitQuestion::update(float dt) {
  if (!m_dialog.update(dt)) return false;
  m_confirmed = m_dialog.getPressedId() == cDialog::kLeftButtonId;
  return true;
}

void cExitQuestion::draw() { m_dialog.draw(); }

}  // namespace App
