/*
 * Shows a dialog with a bonus button and hides it after a press, first calling the left handler if
 * that button was the one pressed.
 */
#include "Battle/hud/cBonusDialog.h"

#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiManager.h"
#include "Widgets/XmlDocument.h"

cBonusDialog::cBonusDialog() {
  const XmlHandle document = adoptXml(openLayout(kLayout));
  if (!document) return;
  m_layoutFile = kLayout;
  load(document.get());
  m_guiManager->addObject(
      tag(new guiButtonEx(kBonusActionId, document.get(), "btnbonusaction"), "btnbonusaction"));
  m_guiManager->setOriginAll(m_position);
}

bool cBonusDialog::update(float dt) {
  // The copy keeps the flag readable after the dialog is gone, when no member may be touched any
  // more.
  const std::shared_ptr<bool> alive = m_alive;
  if (!cDialog::update(dt)) return false;
  // A handler may have deleted the dialog.
  if (!*alive) return true;
  if (m_pressedId == kBonusActionId && m_leftHandler) {
    m_leftHandler(m_leftHandlerData);
    if (!*alive) return true;
  }
  show(false);
  return true;
}
