/*
 * Reports a click as the dialog's own id, and closes first when it was "ok".
 */
#include "Shop/Bank/cNoenableDialog.h"

cNoenableDialog::cNoenableDialog(Engine::iXML* node) {
  if (node) load(node);
}

std::int32_t cNoenableDialog::update(float elapsed) {
  const std::int32_t clicked = cTemplateDialog::update(elapsed);
  if (clicked == 0) return 0;
  if (clicked == getChildId("ok")) close();
  return m_id;
}
