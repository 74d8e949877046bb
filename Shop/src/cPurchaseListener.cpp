/*
 * Buys packs through the in-app store and pays them out when the store answers. buy files the key
 * as pending, and each status callback takes it off again. Only onStatus1 for a key that was still
 * pending pays, counts and saves, so a repeated answer to one purchase pays nothing more.
 */
#include "Shop/cPurchaseListener.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/iReportSystem.h"
#include "Events/Bonus/cBonusActionBase.h"
#include "Events/Bonus/cBonusActionManager.h"
#include "Events/EventRewards.h"
#include "Progress/Currencies.h"
#include "Progress/cGameState.h"
#include "Shop/cPurchaseCatalog.h"

namespace {

constexpr int kBonusOfferKind = 1;

bool isBonusOfferRunning() {
  cBonusActionManager* manager = cBonusActionManager::getInstance();
  cBonusActionBase* action = manager ? manager->getAction(kBonusOfferKind) : nullptr;
  return action && action->isActive();
}

}  // namespace

cPurchaseListener::cPurchaseListener() = default;

cPurchaseListener::~cPurchaseListener() {
  // Another listener may have become the callback since, so only this object's own registration is
  // cleared. Left in place, it would point at a destroyed object.
  if (Engine::cInAppPurchase* store = Engine::cInAppPurchase::getInstance())
    if (store->m_callback == this) store->m_callback = nullptr;
}

bool cPurchaseListener::buy(const std::string& purchaseKey) {
  Engine::cInAppPurchase* store = Engine::cInAppPurchase::getInstance();
  if (!store || purchaseKey.empty() || isPending(purchaseKey)) return false;
  store->addFeature(purchaseKey);
  store->m_callback = this;
  m_pending.insert(purchaseKey);
  // The store may answer (and pay) within this call.
  if (!store->buyFeature(purchaseKey)) {
    // If a callback already took the key off during the call, this erase finds nothing and does no
    // harm.
    m_pending.erase(purchaseKey);
    return false;
  }
  return true;
}

bool cPurchaseListener::onStatus1(const std::string& name) {
  if (!forget(name)) return false;
  cGameState* state = cGameState::getInstance();
  cPurchaseCatalog* catalog = cPurchaseCatalog::getInstance();
  if (!state || !catalog) return false;
  const cPurchaseItem item = catalog->getPurchase(name);
  // A pack whose amount from the catalogue is negative pays nothing (never takes).
  addCurrency(item.m_currency, currency::sum(item.m_amount, item.m_bonusAmount));
  // Must run before the count is raised: reportPurchase reads purchase_count as the number of
  // earlier purchases.
  reportPurchase(name);
  state->addIntValue("purchase_count", 1);
  // Saved last, so that the payment and the raised count go into the same save.
  state->saveGame();
  return true;
}

// The other statuses pay nothing; they only free the key so that buy accepts it again.
bool cPurchaseListener::onStatus2(const std::string& name) { return forget(name); }
bool cPurchaseListener::onStatus3(const std::string& name) { return forget(name); }
bool cPurchaseListener::onStatus4(const std::string& name) { return forget(name); }
bool cPurchaseListener::onStatus5(const std::string& name) { return forget(name); }

bool cPurchaseListener::forget(const std::string& name) { return m_pending.erase(name) != 0; }

// With purchase_count at 0 this sends purchase_first and then PURCHASE with count 1; with 4
// earlier purchases it sends only PURCHASE with count 5. The suffix for a running bonus offer goes
// into PURCHASE alone.
void reportPurchase(const std::string& packageId) {
  cGameState* state = cGameState::getInstance();
  const int purchases = state ? state->getIntValue("purchase_count", 0) : 0;
  const int missions = state ? state->getIntValue("finish_missions_count", 0) : 0;
  const std::string place = currentEventPlace();
  Engine::iReportSystem* reports = Engine::iReportSystem::getInstance();
  if (!reports) return;
  if (purchases == 0)
    reports->reportEvent("purchase_first", "package_id", packageId.c_str(), "whereis",
                         place.c_str(), nullptr);
  const std::string package = packageId + (isBonusOfferRunning() ? "_Bonus30" : "");
  const std::string missionText = std::to_string(missions);
  const std::string count = std::to_string(purchases + 1);
  reports->reportEvent("PURCHASE", "package_id", package.c_str(), "mission_count",
                       missionText.c_str(), "whereis", place.c_str(), "count", count.c_str(),
                       nullptr);
}
