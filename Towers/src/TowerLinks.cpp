#include "Towers/TowerBattleLink.h"
#include "Towers/TowerInterceptorsLink.h"

namespace {
TowerBattleLink s_battle;
TowerInterceptorsLink s_interceptors;
}  // namespace

TowerBattleLink& towerBattleLink() { return s_battle; }
TowerInterceptorsLink& towerInterceptorsLink() { return s_interceptors; }
