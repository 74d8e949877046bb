// The links through which the enemies reach the world, the towers and the
// constructions.
#include "Enemies/EnemyConstructionsLink.h"
#include "Enemies/EnemyTowersLink.h"
#include "Enemies/EnemyWorldLink.h"
#include "Enemies/InterceptorTowersLink.h"

namespace {
EnemyWorldLink s_world;
EnemyTowersLink s_towers;
EnemyConstructionsLink s_constructions;
InterceptorTowersLink s_interceptorTowers;
}  // namespace

EnemyWorldLink& enemyWorldLink() { return s_world; }
EnemyTowersLink& enemyTowersLink() { return s_towers; }
EnemyConstructionsLink& enemyConstructionsLink() { return s_constructions; }
InterceptorTowersLink& interceptorTowersLink() { return s_interceptorTowers; }
