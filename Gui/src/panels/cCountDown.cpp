/*
 * Counts time down and reports true once none is left.
 */
#include "Gui/panels/cCountDown.h"

bool cCountDown::update(float elapsed) {
  if (m_remaining > 0.0f) m_remaining -= elapsed;
  return m_remaining <= 0.0f;
}
