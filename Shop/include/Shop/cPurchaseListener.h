// cPurchaseListener: the game's side of the engine's store interface. A pack
// of the bank asks for its product through buy; the store answers by status
// later or at once (the logging back end of this build answers status 1, a
// success, before buyFeature returns).
//
// Each purchase pays out at most once: only a product this listener asked
// for and has not been paid for yet is credited on status 1 (its catalogue
// amount plus the running bonus, in its currency), then the game is saved and
// the purchase reported. Any other status, a refused request or a repeated
// status 1 changes no balance. One listener at a time (getInstance);
// it leaves the store's listener slot when it goes.
#pragma once

#include <set>
#include <string>

#include "Engine/cInAppPurchase.h"
#include "Engine/cSingleton.h"

class cPurchaseListener : public Engine::iInAppPurchaseCallback,
                          public Engine::cSingleton<cPurchaseListener> {
 public:
  cPurchaseListener();
  ~cPurchaseListener() override;

  // Registers the product with the store, takes the store's listener slot and
  // asks the store for it. False (and nothing pending) without a store, when
  // the product is already on its way, or when the store refuses.
  bool buy(const std::string& purchaseKey);
  bool isPending(const std::string& purchaseKey) const { return m_pending.count(purchaseKey) != 0; }

  // Success: pays a pending product once.
  bool onStatus1(const std::string& name) override;
  // Failed, cancelled, restored or deferred: the product is no longer on its
  // way; nothing is paid.
  bool onStatus2(const std::string& name) override;
  bool onStatus3(const std::string& name) override;
  bool onStatus4(const std::string& name) override;
  bool onStatus5(const std::string& name) override;

 private:
  bool forget(const std::string& name);

  std::set<std::string> m_pending;
};

// Reports a completed purchase: "purchase_first" for the first one of the
// profile, then "PURCHASE" with the package, the finished missions, the place
// and the purchase number. Changes no counter.
void reportPurchase(const std::string& packageId);
