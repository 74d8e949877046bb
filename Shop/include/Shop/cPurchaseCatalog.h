// cPurchaseCatalog: everything the player can buy as a package, by purchase
// key: a price text, a currency and an amount, plus the bonus a running
// "bonusaction" offer adds; and key groups that translate a layout's key
// into the product of the player's payments group.
//
// Read once from "common/purchases.xml" when constructed; the application
// makes one at start-up and deletes it at shut-down (getInstance is
// null outside that span). A key the file does not hold answers a default
// item (coins, amount 1), which is then kept under that key.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Engine/cSingleton.h"

struct cPurchaseItem {
  // The price as the file gives it, shown unchanged.
  std::wstring m_priceText;
  // What a caller shows as the price (getPurchase copies the price text).
  std::wstring m_displayPrice;
  // 1 stars, 2 coins.
  int m_currency = 2;
  int m_amount = 1;
  // Extra units while the bonus offer runs; computed by getPurchase.
  int m_bonusAmount = 0;
};

class cPurchaseCatalog : public Engine::cSingleton<cPurchaseCatalog> {
 public:
  using Purchases = std::map<std::string, cPurchaseItem>;

  cPurchaseCatalog();
  ~cPurchaseCatalog();

  // A copy with the bonus and the display price filled for this call.
  cPurchaseItem getPurchase(const std::string& key);
  // The group's target for the key, or the key itself (the reference may be
  // the argument: copy it before the argument goes).
  const std::string& resolvePurchaseKey(const std::string& key, const std::string& group) const;
  // Every key in key order; answers their number.
  int getPurchaseKeys(std::vector<std::string>& keys) const;
  // Inserts unless the key is present.
  std::pair<Purchases::iterator, bool> addPurchase(const std::string& key,
                                                   const cPurchaseItem& item);

 private:
  void load();

  Purchases m_purchases;
  std::map<std::string, std::map<std::string, std::string>> m_keyGroups;
};
