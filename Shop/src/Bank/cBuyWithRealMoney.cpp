/*
 * Builds shop packs that show a catalog price and start a purchase on the "buy" command.
 * createRealMoneyPack resolves the layout's key for the current payments group and gives it to the
 * pack's handler, which uses that one key both to fill the captions and to buy.
 */
#include "Shop/Bank/cBuyWithRealMoney.h"

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gui/union/cConfigurableGuiUnion.h"
#include "Gui/widgets/guiButton.h"
#include "Progress/cGameState.h"
#include "Shop/Bank/PaymentsGroup.h"
#include "Shop/cPurchaseCatalog.h"
#include "Shop/cPurchaseListener.h"

cBuyWithRealMoney::cBuyWithRealMoney(const std::string& purchaseKey)
    : m_purchaseKey(purchaseKey) {}

void cBuyWithRealMoney::setOwner(cConfigurableGuiUnion* owner, bool fromOwner) {
  cCommandHandler::setOwner(owner, fromOwner);
  // Fills the captions as soon as there is an owner, without waiting for a first update.
  update(0.0f);
}

void cBuyWithRealMoney::update(float) {
  if (!m_owner) return;
  cPurchaseCatalog* catalog = cPurchaseCatalog::getInstance();
  const cPurchaseItem item = catalog ? catalog->getPurchase(m_purchaseKey) : cPurchaseItem();
  if (guiObject* noAds = m_owner->getChild("no_ads")) {
    const cGameState* state = cGameState::getInstance();
    // Without a game state the mark is shown, as it is while "ads_disabled" is 0.
    noAds->m_visible = !state || state->getIntValue("ads_disabled", 0) == 0;
  }
  if (auto* buy = dynamic_cast<guiButton*>(m_owner->getChild("buy"))) {
    buy->setCaptionText(item.m_displayPrice, 0);
    std::wstring amount = std::to_wstring(item.m_amount);
    // An amount of 100 with a bonus of 20 reads "100+20"; with no bonus it stays "100".
    if (item.m_bonusAmount != 0) amount += L"+" + std::to_wstring(item.m_bonusAmount);
    buy->setCaptionText(amount, 1);
  }
}

void cBuyWithRealMoney::execute(const std::string& command) {
  if (command != "buy") return;
  if (cPurchaseListener* purchases = cPurchaseListener::getInstance())
    purchases->buy(m_purchaseKey);
}

cConfigurableGuiUnion* createRealMoneyPack(int id, Engine::iXML* node) {
  std::string key;
  Engine::parseStringW(key, node->getAttribute("purchase_key"));
  if (cPurchaseCatalog* catalog = cPurchaseCatalog::getInstance())
    key = std::string(catalog->resolvePurchaseKey(key, getPaymentsGroup()));
  auto* pack = new cConfigurableGuiUnion(id, nullptr, nullptr);
  // The children must exist before the handler can find "buy" and "no_ads" among them.
  pack->load(node);
  pack->setCommandHandler(new cBuyWithRealMoney(key));
  return pack;
}
