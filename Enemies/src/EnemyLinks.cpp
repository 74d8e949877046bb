// The links through which the enemies reach the world and the constructions.
#include "Enemies/EnemyConstructionsLink.h"
#include "Enemies/EnemyWorldLink.h"
#include "Enemies/InterceptorTowersLink.h"

namespace {
EnemyWorldLink s_world;
EnemyConstructionsLink s_constructions;
InterceptorTowersLink s_interceptorTowers;
}  // namespace

EnemyWorldLink& enemyWorldLink() { return s_world; }
EnemyConstructionsLink& enemyConstructionsLink() { return s_constructions; }
InterceptorTowersLink& interceptorTowersLink() { return s_interceptorTowers; }
