/*
 * Holds one process-wide copy of each link by value; a setter replaces it whole, and a getter
 * returns a reference to it.
 */
#include "Shop/ShopAppLink.h"
#include "Shop/ShopBankLink.h"

namespace {

ShopBankLink g_bankLink;
ShopAppLink g_appLink;

}  // namespace

void setShopBankLink(const ShopBankLink& link) { g_bankLink = link; }
const ShopBankLink& getShopBankLink() { return g_bankLink; }

void setShopAppLink(const ShopAppLink& link) { g_appLink = link; }
const ShopAppLink& getShopAppLink() { return g_appLink; }
