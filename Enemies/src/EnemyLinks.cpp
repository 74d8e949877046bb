// The links through which the enemies reach the world, the towers, the
// constructions and the battle object.
#include "Enemies/EnemyBattleLink.h"
#include "Enemies/EnemyConstructionsLink.h"
#include "Enemies/EnemyTowersLink.h"
#include "Enemies/EnemyWorldLink.h"
#include "Enemies/InterceptorTowersLink.h"

namespace {
EnemyWorldLink s_world;
EnemyTowersLink s_towers;
EnemyConstructionsLink s_constructions;
EnemyBattleLink s_battle;
InterceptorTowersLink s_interceptorTowers;
}  // namespace

EnemyWorldLink& enemyWorldLink() { return s_world; }
EnemyTowersLink& enemyTowersLink() { return s_towers; }
EnemyConstructionsLink& enemyConstructionsLink() { return s_constructions; }
EnemyBattleLink& enemyBattleLink() { return s_battle; }
InterceptorTowersLink& interceptorTowersLink() { return s_interceptorTowers; }

float battleFreezeFactor() { return s_battle.freezeFactor ? s_battle.freezeFactor() : 0.3f; }
