// A fighter that a control tower's interceptor is chasing goes away (shot
// down, arrived or cleared) inside the running battle: its interceptor is
// told once and turns back. The battle's wiring used to put a forwarder over
// the interceptors' own handler, and the two called each other until the
// stack ran out.
#include <gtest/gtest.h>

#include <memory>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cAircraftBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/enemies/cInterceptor.h"
#include "Battle/enemies/cInterceptorsManager.h"
#include "GameDriver.h"
#include "Gfx/path/cPath.h"
#include "Progress/cGameState.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersManager.h"

namespace {

TEST(AircraftAndInterceptors, AFighterThatGoesReleasesTheInterceptorChasingIt) {
  test::GameDriver game;
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  ASSERT_TRUE(game.enterBattle(0, 0));
  cGameState* state = cGameState::getInstance();
  cGame* battle = getGame();
  ASSERT_NE(battle, nullptr);

  // A control tower on a free large cell; it launches its interceptors.
  std::vector<Engine::cVector2> cells;
  battle->getWorld()->collectCellCenters(2, cells);
  ASSERT_FALSE(cells.empty());
  cTowersManager* towers = battle->getTowersManager();
  state->setMoney(10000);
  cTowerBase* tower = towers->startFloatingTower(cTowerBase::kControlTowerType,
                                                 cTowersManager::kFromTowerSlot, 1);
  ASSERT_NE(tower, nullptr);
  tower->setPosition(cells.front());
  towers->releaseFloatingTower(cells.front(), cells.front());
  ASSERT_EQ(towers->getTowers().size(), 1u);
  const int towerId = towers->getTowers().front()->getTargetId();
  cInterceptorsManager* interceptors = battle->getInterceptorsManager();
  ASSERT_GT(interceptors->getInterceptors().count(towerId), 0u);

  // A fighter on the air route, the tower's interceptors set on it.
  const auto& ids = cEnemyManager::getEnemyUnitIds();
  ASSERT_TRUE(ids.count("fighter"));
  cEnemyManager* enemies = battle->getEnemyManager();
  cEnemyBase* fighter =
      enemies->spawnEnemy(ids.at("fighter"), 0xFFFFFFFFu, battle->getWorld()->getPaths().back()->getId(), 10.0f);
  ASSERT_NE(fighter, nullptr);
  ASSERT_EQ(fighter->getKind(), cEnemyBase::kAircraft);
  interceptors->setTarget(towerId, static_cast<cAircraftBase*>(fighter), false);
  cInterceptor* chaser = interceptors->getInterceptors().find(towerId)->second;
  ASSERT_EQ(chaser->getTargetAircraftId(), fighter->getTargetId());

  enemies->clear();
  EXPECT_EQ(chaser->getTargetAircraftId(), -1) << "still chasing a fighter that is gone";
}

}  // namespace
