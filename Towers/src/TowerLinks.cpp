/*
 * Holds the single TowerBattleLink that towerBattleLink hands to its callers by reference.
 */
#include "Towers/TowerBattleLink.h"

namespace {
TowerBattleLink s_battle;
}  // namespace

TowerBattleLink& towerBattleLink() { return s_battle; }
