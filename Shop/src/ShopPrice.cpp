/*
 * Derives the sub-level count and the next price from a level's node; with three prices, reached 4
 * reads entry 1.
 */
#include "ShopPrice.h"

#include "Progress/cNode.h"

int levelSubLevels(const cNode& node) { return node.getLastSublevel() + 1; }

int nextSublevelPrice(const cNode& node, int reached) {
  const int count = node.getPriceShopCount();
  if (count <= 0) return -1;
  const int price = node.getPriceShop(unsigned(reached) % unsigned(count));
  return price < 0 ? -1 : price;
}
