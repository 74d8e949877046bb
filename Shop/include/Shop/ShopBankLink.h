// The shop's way to the bank. The bank is not part of the shop: whoever makes
// one fills these hooks, and an empty hook means "no bank" (a currency
// counter then only glows, no page follows, and the shop shows no badge of
// new free offers).
#pragma once

#include <functional>
#include <string>

struct ShopBankLink {
  // Shows that page of the bank ("buy_page", "conversion_page", "free_page").
  std::function<void(const std::string& page)> showPage;
  // The bank's unseen free offers.
  std::function<int()> countNewOffers;
};

void setShopBankLink(const ShopBankLink& link);
const ShopBankLink& getShopBankLink();
