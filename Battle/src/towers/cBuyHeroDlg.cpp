/*
 * Fills a purchase dialog from its layout node and shows one of two faces, depending on whether
 * the player's stars cover m_price. The constructor creates the widgets the layout has and keeps
 * two of their texts as templates. show(true) puts the current numbers into a template, so m_price
 * has to be set before it is called.
 */
#include "Battle/towers/cBuyHeroDlg.h"

#include "Engine/TextUtils.h"
#include "Engine/iXML.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Progress/cGameState.h"
#include "Widgets/TextFormat.h"

cBuyHeroDlg::cBuyHeroDlg(Engine::iXML* node) : cDialog(node) {
  if (!node || !m_guiManager) return;
  m_leftButtonObject = m_leftButton;
  m_rightButtonObject = m_rightButton;
  Engine::iXML* child = nullptr;
  if (node->getChild("description", child)) {
    m_descriptionText = new guiText(kDescriptionId, child);
    // The layout text is kept apart because show() overwrites the widget's text, and the
    // placeholders would be lost after the first showing.
    m_descriptionFormat = Engine::wideToUtf8(m_descriptionText->getText());
    addGuiObject(tag(m_descriptionText, "description"));
  }
  if (node->getChild("insufficient", child)) {
    m_insufficientText = new guiText(kInsufficientId, child);
    m_insufficientFormat = Engine::wideToUtf8(m_insufficientText->getText());
    addGuiObject(tag(m_insufficientText, "insufficient"));
  }
  if (node->getChild("btnclose", child)) {
    // Carries the same id as "btnrightcenter" below, so code that goes by id cannot tell the two
    // apart.
    m_closeButton = new guiButtonEx(kRightButtonId, child);
    addGuiObject(tag(m_closeButton, "btnclose"));
  }
  if (node->getChild("btncenter", child)) {
    m_centerButton = new guiButtonEx(kLeftButtonId, child);
    addGuiObject(tag(m_centerButton, "btncenter"));
  }
  if (node->getChild("btnrightcenter", child)) {
    m_rightCenterButton = new guiButtonEx(kRightButtonId, child);
    addGuiObject(tag(m_rightCenterButton, "btnrightcenter"));
  }
}

cBuyHeroDlg::~cBuyHeroDlg() = default;

void cBuyHeroDlg::show(bool shown) {
  cDialog::show(shown);
  if (!shown) return;
  const cGameState* state = cGameState::getInstance();
  const int stars = state ? state->getStars() : 0;
  // An exact match is enough: with a price of 5, 5 stars show the offer and 4 show the shortage
  // text. Without a game state the stars count as 0.
  const bool enough = stars >= m_price;
  if (enough && m_descriptionText)
    m_descriptionText->setText(
        Engine::utf8StringToWide(substituteIntegers(m_descriptionFormat, {m_price, stars})));
  if (!enough && m_insufficientText)
    m_insufficientText->setText(
        Engine::utf8StringToWide(substituteIntegers(m_insufficientFormat, {m_price})));
  auto visible = [](guiObject* object, bool on) {
    if (object) object->m_visible = on;
  };
  visible(m_descriptionText, enough);
  visible(m_leftButtonObject, enough);
  visible(m_rightButtonObject, enough);
  visible(m_insufficientText, !enough);
  visible(m_rightCenterButton, !enough);
  // These two stay hidden in both cases.
  visible(m_centerButton, false);
  visible(m_closeButton, false);
}
