/*
 * Builds a dialog that sets an available amount against a required one. The constructor loads the
 * layout, puts both numbers into the text and lets the balance decide which buttons stay. In
 * update the base class goes first, then a press of the buy button is passed to the left handler.
 */
#include "Widgets/cStarsDialog.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/iXML.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Widgets/TextFormat.h"
#include "Widgets/XmlDocument.h"

cStarsDialog::cStarsDialog(const char* layoutPath, int required, int available)
    : m_required(required), m_available(available) {
  const XmlHandle document = adoptXml(openLayout(layoutPath));
  if (!document) {
    Engine::debugPrint("(WW) cStarsDialog: layout '%s' is missing", layoutPath ? layoutPath : "");
    return;
  }
  m_layoutFile = layoutPath;
  load(document.get());

  Engine::iXML* textNode = nullptr;
  const bool hasText = document->getChild("text", textNode);
  m_text = new guiText(kTextId, document.get(), "text");
  m_guiManager->addObject(tag(m_text, "text"));
  if (hasText) {
    // Available first, required second; the rest of the text stays as written.
    const std::string format = Engine::wideToUtf8(m_text->getText());
    m_text->setText(
        Engine::utf8StringToWide(substituteIntegers(format, {m_available, m_required})));
  }

  adaptButtons(document.get());
  // Comes after adaptButtons, so that the buttons added there are already in the manager.
  m_guiManager->setOriginAll(m_position);
}

void cStarsDialog::adaptButtons(Engine::iXML* document) {
  Engine::iXML* buyNode = nullptr;
  // A layout without this node keeps its left and right buttons as loaded, whatever the balance.
  if (!document->getChild("btnbuystars", buyNode)) return;
  // Signed: a balance below zero never covers a price.
  const bool affordable = m_required <= m_available;
  auto* buy = new guiButtonEx(kBuyStarsId, buyNode);
  buy->m_visible = false;
  m_guiManager->addObject(tag(buy, "btnbuystars"));
  if (m_leftButton) m_leftButton->m_visible = affordable;
  // An exact balance is enough: 50 required and 50 available stops here, 49 available goes on to
  // swap the right button.
  if (affordable) return;
  m_guiManager->deleteObject(kRightButtonId);
  // Cleared at once, since the return below can leave the dialog without a right button.
  m_rightButton = nullptr;
  Engine::iXML* centreNode = nullptr;
  if (!document->getChild("btnrightcenter", centreNode)) {
    Engine::debugPrint("(WW) cStarsDialog: '%s' has no 'btnrightcenter'", m_layoutFile.c_str());
    return;
  }
  m_rightButton = new guiButtonEx(kRightButtonId, centreNode);
  m_guiManager->addObject(tag(m_rightButton, "btnrightcenter"));
}

bool cStarsDialog::update(float elapsed) {
  // A local share of the flag outlives the dialog, so it can still be read after a handler has
  // deleted the object.
  const std::shared_ptr<bool> alive = m_alive;
  if (!cDialog::update(elapsed)) return false;
  // A handler may have deleted the dialog.
  if (!*alive) return true;
  if (m_pressedId == kBuyStarsId && m_leftHandler) m_leftHandler(m_leftHandlerData);
  return true;
}
