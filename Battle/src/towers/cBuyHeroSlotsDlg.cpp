/*
 * Dialogs that sell an extra hero slot, or report that the player cannot afford one. The owner
 * calls prepare() with a price and currency, which fills the caption, and then opens the dialog. A
 * press on the buy button closes it and hands the stored price and slot index back to
 * cHeroSlots::completePurchase(), which does the paying.
 */
#include "Battle/towers/cBuyHeroSlotsDlg.h"

#include "Engine/PlatformHelpers.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Progress/cGameState.h"
#include "Battle/towers/cHeroSlots.h"
#include "Widgets/BackKey.h"
#include "Widgets/XmlDocument.h"

// Only the first occurrence is replaced: "%dp of %dp" with 30 becomes "30 of %dp". An empty
// placeholder would match at position 0 and put the number in front of the text, so it leaves the
// text as it is.
std::wstring replaceFirstPlaceholder(const std::wstring& text, const std::wstring& placeholder,
                                     long long value) {
  const std::size_t at = placeholder.empty() ? std::wstring::npos : text.find(placeholder);
  if (at == std::wstring::npos) return text;
  return text.substr(0, at) + std::to_wstring(value) + text.substr(at + placeholder.size());
}

cBuyHeroSlotsDlgBase::cBuyHeroSlotsDlgBase(cHeroSlots* owner, const char* layoutPath)
    : m_owner(owner), m_layoutPath(layoutPath) {
  const XmlHandle root = adoptXml(openLayout(layoutPath));
  if (!root) {
    Engine::debugPrint("(WW) cBuyHeroSlotsDlgBase: %s is missing", layoutPath);
    return;
  }
  load(root.get());
}

cBuyHeroSlotsDlgBase::~cBuyHeroSlotsDlgBase() = default;

void cBuyHeroSlotsDlgBase::onLoaded() {
  cTemplateDialog::onLoaded();
  // Named after the layout so tools and tests find the widgets.
  for (const auto& [id, name] : getChildNames()) {
    if (guiObject* child = m_childManager->getObject(id)) {
      child->m_layoutFile = m_layoutPath;
      child->m_layoutElement = name;
    }
  }
  // Taken while the caption still has its placeholders; prepare() starts from this copy at each
  // call.
  if (auto* caption = dynamic_cast<guiText*>(getChild("caption")))
    m_captionTemplate = caption->getText();
  addChildActionListener("buy_btn", "release", &cBuyHeroSlotsDlgBase::onBuyReleased,
                         reinterpret_cast<guiListenerData>(this));
  addChildActionListener("close_btn", "release", &cBuyHeroSlotsDlgBase::onCloseReleased,
                         reinterpret_cast<guiListenerData>(this));
}

std::int32_t cBuyHeroSlotsDlgBase::update(float elapsed) {
  const std::int32_t clicked = cTemplateDialog::update(elapsed);
  // takeBackRequest() stands last in the test, so a hidden dialog, or a frame with a click, does
  // not call it.
  if (clicked == 0 && m_visible && takeBackRequest()) close();
  return clicked;
}

// Static because listeners are plain functions: the dialog registered as listener data is fetched
// back with the same event name and function.
void cBuyHeroSlotsDlgBase::onBuyReleased(guiObject* button) {
  auto* dialog = reinterpret_cast<cBuyHeroSlotsDlgBase*>(
      button->getData("release", &cBuyHeroSlotsDlgBase::onBuyReleased));
  if (dialog) dialog->onBuy();
}

void cBuyHeroSlotsDlgBase::onCloseReleased(guiObject* button) {
  auto* dialog = reinterpret_cast<cBuyHeroSlotsDlgBase*>(
      button->getData("release", &cBuyHeroSlotsDlgBase::onCloseReleased));
  if (dialog) dialog->close();
}

void cBuyHeroSlotsDlgBase::prepare(std::int32_t price, int currency) {
  // Stored before the early return, since onBuy() passes it on even when there is no caption to
  // fill.
  m_price = price;
  const cGameState* state = cGameState::getInstance();
  auto* caption = dynamic_cast<guiText*>(getChild("caption"));
  if (!caption || !state) return;
  const int held = currency == kCoins ? state->getCoins() : state->getStars();
  std::wstring text = replaceFirstPlaceholder(m_captionTemplate, L"%dp", price);
  text = replaceFirstPlaceholder(text, L"%da", held);
  caption->setText(text);
}

void cBuyHeroSlotsByStars::onBuy() {
  // Closed first, so the dialog is out of the way when completePurchase() rebuilds the deck or
  // opens the bank page.
  close();
  if (m_owner) m_owner->completePurchase(kStars, m_price, m_slotIndex);
}

void cBuyHeroSlotsByCoins::onBuy() {
  close();
  if (m_owner) m_owner->completePurchase(kCoins, m_price, m_slotIndex);
}

void cNotEnoughDlg::prepare(std::int32_t price, int currency) {
  // The base call must come first: it resets the caption from the template, and "%cur" is then
  // replaced in that result.
  cBuyHeroSlotsDlgBase::prepare(price, currency);
  const cGameState* state = cGameState::getInstance();
  auto* caption = dynamic_cast<guiText*>(getChild("caption"));
  if (!caption || !state) return;
  const int held = currency == kCoins ? state->getCoins() : state->getStars();
  caption->setText(replaceFirstPlaceholder(caption->getText(), L"%cur", held));
}
