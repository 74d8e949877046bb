// The links through which the enemies reach the world.
#include "Enemies/EnemyWorldLink.h"
#include "Enemies/InterceptorTowersLink.h"

namespace {
EnemyWorldLink s_world;
InterceptorTowersLink s_interceptorTowers;
}  // namespace

EnemyWorldLink& enemyWorldLink() { return s_world; }
InterceptorTowersLink& interceptorTowersLink() { return s_interceptorTowers; }
