// Prices and sub-level counts of a tower level as the shop reads them.
#pragma once

class cNode;

// The sub-levels of the level (its "sub_levels").
int levelSubLevels(const cNode& node);
// What the next sub-level costs in stars, from the reached sub-level: the
// "price_shop" entry at that position (as an unsigned number) modulo the
// entries listed. -1 when the level has no price: the list is empty or the
// entry is negative (buying must never give stars back).
int nextSublevelPrice(const cNode& node, int reached);
