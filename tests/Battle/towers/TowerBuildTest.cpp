// Building towers from the bar: where a tower may stand, what it costs, and
// no credit without a battle screen to ask for it.
#include <cmath>
#include <random>
#include <vector>

#include "TowersFixture.h"

namespace towerstest {
namespace {

class TowerBuildTest : public TowersFixture {
 protected:
  void SetUp() override {
    TowersFixture::SetUp();
    startTowers();
  }
};

TEST_F(TowerBuildTest, FreeCellPaysThePriceOffGridOrOccupiedIsFree) {
  cTowerBase* tower = build(0, cell(3, 5) + Engine::cVector2(7, -9));
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(m_state->getMoney(), 900);
  EXPECT_EQ(m_state->m_moneySpent, 100);
  EXPECT_EQ(tower->getPosition(), cell(3, 5));  // snapped to the cell
  EXPECT_EQ(m_towers->getTowersBuilt(), 1);

  // The same cell, the column without tower cells, and off the field.
  for (Engine::cVector2 at : {cell(3, 5), cell(0, 5), Engine::cVector2(-50, -50)}) {
    SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
    EXPECT_EQ(build(0, at), nullptr);
    EXPECT_EQ(m_state->getMoney(), 900);
  }
  EXPECT_EQ(m_towers->getTowers().size(), 1u);
  EXPECT_EQ(m_towers->getFloatingTower(), nullptr);
}

// Without a battle screen to ask the player there is no credit: the tower
// is not built and nothing is paid (the question itself is played in
// tests/App/battle/TowerCreditInBattleTest.cpp and TowerPlacingInBattleTest.cpp).
TEST_F(TowerBuildTest, NoDialogMeansNoCredit) {
  m_state->setMoney(40);
  EXPECT_EQ(build(0, cell(4, 4)), nullptr);
  EXPECT_TRUE(m_towers->getTowers().empty());
  EXPECT_EQ(m_state->getMoney(), 40);
}

// Prices below 0 in the data never pay the player: such a tower is not
// built, and selling a level whose total price is below 0 gives nothing.
TEST_F(TowersFixture, PricesBelowZeroFromTheDataNeverPayThePlayer) {
  std::string trees = hierarchy();
  const std::string gun =
      "tower_name=\"gun\" icon_name=\"gun\" sub_levels=\"3\" price=\"100 50 60\"";
  const std::string radar =
      "tower_name=\"radar\" icon_name=\"radar\" sub_levels=\"3\" price=\"100 50 60\"";
  trees.replace(trees.find(gun), gun.size(),
                "tower_name=\"gun\" icon_name=\"gun\" sub_levels=\"3\" price=\"100 -500 60\"");
  trees.replace(trees.find(radar), radar.size(),
                "tower_name=\"radar\" icon_name=\"radar\" sub_levels=\"3\" price=\"-100 50 60\"");
  startTowers(towersFile(), "", trees);

  EXPECT_EQ(build(1, cell(4, 4)), nullptr);
  EXPECT_EQ(m_state->getMoney(), 1000);
  EXPECT_EQ(m_state->m_moneySpent, 0);
  EXPECT_TRUE(m_towers->getTowers().empty());

  cTowerBase* tower = build(0, cell(3, 5));
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(m_state->getMoney(), 900);
  tower->setLevel(1);  // 100 - 500: sells for half of -400
  ASSERT_LT(tower->getSellPrice(), 0);
  m_towers->selectTower(tower);
  m_towers->sellTower();
  EXPECT_TRUE(m_towers->getTowers().empty());
  EXPECT_EQ(m_state->getMoney(), 900);
}

// Building exactly on a dead tower deletes it; next to it does not.
TEST_F(TowerBuildTest, BuildingOnADeadTowerReplacesIt) {
  cTowerBase* first = build(0, cell(2, 2));
  cTowerBase* second = build(0, cell(3, 2));
  first->takeDamage(1000.0f, first->getPosition(), 0);
  second->takeDamage(1000.0f, second->getPosition(), 0);
  m_towers->update(0.0f);
  ASSERT_EQ(m_towers->getDeadTowers().size(), 2u);
  m_towers->setTowerToResurrect(first);
  ASSERT_NE(build(0, cell(2, 2)), nullptr);
  EXPECT_EQ(m_towers->getDeadTowers().size(), 1u);
  EXPECT_EQ(m_towers->getDeadTowers().front(), second);
  // The tower to resurrect went with it: resurrecting does nothing.
  m_towers->resurrectTower();
  EXPECT_EQ(m_towers->getTowers().size(), 1u);
}

// A control tower from the bar gets exactly one interceptor at once, then its
// level's count on level changes.
TEST_F(TowerBuildTest, ControlTowerStartsWithOneInterceptor) {
  startInterceptors();
  auto planes = [this](cTowerBase* tower) {
    return m_interceptors->getInterceptors().count(tower->getTargetId());
  };
  cTowerBase* radar = build(1, cell(6, 6));
  ASSERT_NE(radar, nullptr);
  EXPECT_EQ(planes(radar), 1u);
  radar->setLevel(2);
  EXPECT_EQ(planes(radar), 3u);
}

}  // namespace
}  // namespace towerstest

namespace towerstest {
namespace {

class TowerQueryTest : public TowerBuildTest {};

// Places lost with the last life clear towers within 5 units on both axes.
TEST_F(TowerQueryTest, RemoveTowersOnPlacesIsStrict) {
  cTowerBase* a = build(0, cell(3, 3));
  cTowerBase* b = build(0, cell(6, 6));
  m_towers->selectTower(b);
  const Engine::cVector2 pa = a->getPosition(), pb = b->getPosition();
  m_towers->removeTowersOnPlaces({pa + Engine::cVector2(-4.9f, 4.9f), pb + Engine::cVector2(-5, 0)});
  ASSERT_EQ(m_towers->getTowers().size(), 1u);
  EXPECT_EQ(m_towers->getTowers().front(), b);
  m_towers->removeTowersOnPlaces({pb});
  EXPECT_TRUE(m_towers->getTowers().empty());
  EXPECT_EQ(m_towers->getSelectedTower(), nullptr);
}

// The sector test does not fold the difference across the +-pi seam.
TEST_F(TowerQueryTest, SectorSearchNearestInsideTheSector) {
  cTowerBase* east = build(0, cell(10, 5));
  cTowerBase* farEast = build(0, cell(14, 5));
  const Engine::cVector2 from = cell(8, 5);
  EXPECT_EQ(m_towers->findTowerInSector(from, 300, 0.0f, 10.0f), east);
  EXPECT_EQ(m_towers->findTowerInSector(from, 300, 1.0f, 10.0f), nullptr);
  EXPECT_EQ(m_towers->findTowerInSector(cell(12, 5), 300, 0.0f, 10.0f), farEast);
  // A tower at bearing just below pi seen from an angle of -3.1: 6.2 rad
  // apart unfolded, so outside a 10-degree half sector.
  const Engine::cVector2 west = east->getPosition() + Engine::cVector2(80, -3);
  EXPECT_EQ(m_towers->findTowerInSector(west, 300, -3.1f, 10.0f), nullptr);
  EXPECT_EQ(m_towers->findTowerInSector(west, 300, 3.1f, 10.0f), east);
  // Dead towers are never found.
  east->takeDamage(1e6f, east->getPosition(), 0);
  m_towers->update(0.0f);
  EXPECT_EQ(m_towers->findTowerInSector(from, 300, 0.0f, 10.0f), farEast);
}

// The search keeps the towers' places from one search to the next: a tower
// built, moved, upgraded into a new one or sold since is seen as it is now.
TEST_F(TowerQueryTest, SectorSearchSeesTheTowersAsTheyAreNow) {
  unlockAll();
  const Engine::cVector2 from = cell(8, 5);
  const auto find = [&] { return m_towers->findTowerInSector(from, 300, 0.0f, 10.0f); };
  cTowerBase* far = build(0, cell(14, 5));
  EXPECT_EQ(find(), far);
  cTowerBase* near = build(0, cell(10, 5));
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(find(), near);
  near->setPosition(cell(8, 9));  // straight below: out of the sector
  EXPECT_EQ(find(), far);
  near->setPosition(cell(10, 5));
  EXPECT_EQ(find(), near);

  // At the top of its node an upgrade makes a new tower in its place.
  const int oldId = near->getTargetId();
  near->setLevel(2);
  near->fillExperience();
  m_state->setMoney(1000);
  m_towers->upgradeTower(near, true);
  ASSERT_EQ(m_towers->getTowers().size(), 2u);
  cTowerBase* upgraded = m_towers->getTowers().back();
  ASSERT_NE(upgraded->getTargetId(), oldId);
  EXPECT_EQ(find(), upgraded);

  m_towers->selectTower(upgraded);
  m_towers->sellTower();
  ASSERT_EQ(m_towers->getTowers().size(), 1u);
  EXPECT_EQ(find(), far);
}

// With towers in a shuffled order, the search answers as the plain walk of
// the list in its order does: the reach becomes each accepted tower's
// distance (and a tower whose rim the reach touches widens it), for
// sectors narrow, wide and whole, reaches short, long and below nothing,
// angles of several turns and points off the field or on a tower.
TEST_F(TowerQueryTest, SectorSearchAnswersAsTheListWalk) {
  m_state->setMoney(1000000);
  for (int i = 0; i < 500; i += 3) {
    const int k = (i * 137) % 500;
    build(i % 2, cell(1 + k % 25, k / 25));
  }
  ASSERT_GT(m_towers->getTowers().size(), 150u);
  const auto walk = [&](Engine::cVector2 from, float range, float angle,
                        float half) -> cTowerBase* {
    cTowerBase* result = nullptr;
    float r = range;
    for (cTowerBase* tower : m_towers->getTowers()) {
      const Engine::cVector2 d = tower->getPosition() - from;
      const float length = d.getLength();
      if (!(tower->getRadius() + r > length)) continue;
      const float diff = std::fmod(angle - std::atan2(d.y, d.x), 360.0f * 0.017453292f);
      if (std::fabs(diff) > half * 0.017453292f) continue;
      result = tower;
      r = length;
    }
    return result;
  };
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(-100.0f, 1124.0f), y(-100.0f, 868.0f);
  std::uniform_real_distribution<float> turn(-20.0f, 20.0f);
  const float ranges[] = {-20.0f, 0.0f, 14.0f, 40.0f, 150.0f, 260.0f, 2000.0f};
  const float halves[] = {0.0f, 15.0f, 30.0f, 60.0f, 179.0f, 360.0f, 720.0f};
  const std::vector<cTowerBase*> towers(m_towers->getTowers().begin(), m_towers->getTowers().end());
  int found = 0;
  for (int i = 0; i < 4000; ++i) {
    const Engine::cVector2 from = i % 10 == 0
                                      ? towers[std::size_t(i) % towers.size()]->getPosition()
                                      : Engine::cVector2(x(random), y(random));
    const float range = ranges[i % 7], half = halves[(i / 7) % 7], angle = turn(random);
    cTowerBase* expected = walk(from, range, angle, half);
    found += expected != nullptr;
    ASSERT_EQ(m_towers->findTowerInSector(from, range, angle, half), expected)
        << "from " << from.x << "," << from.y << " range " << range << " angle " << angle
        << " half " << half;
  }
  EXPECT_GT(found, 1000);
}

// A tower whose rim the reach touches widens the reach to its distance; a
// column of such towers, each a little farther, leads the reach well past
// the first one, and the farthest reached is the answer.
TEST_F(TowerQueryTest, SectorSearchFollowsTheReachFromRimToRim) {
  m_state->setMoney(1000000);
  std::vector<cTowerBase*> column;
  for (int r = 0; r < 7; ++r) column.push_back(build(0, cell(20, r)));
  ASSERT_FLOAT_EQ(column[0]->getRadius(), 15.0f);
  // 400 to the side of the first: 400, 402, 407.9, 417.6, 430.8, 447.2, 466.5
  // away; each rim reaches the next but for the sixth.
  const Engine::cVector2 from = cell(20, 0) - Engine::cVector2(400, 0);
  EXPECT_EQ(m_towers->findTowerInSector(from, 390.0f, 0.0f, 360.0f), column[4]);
  EXPECT_EQ(m_towers->findTowerInSector(from, 390.0f, 0.3f, 30.0f), column[4]);
  EXPECT_EQ(m_towers->findTowerInSector(from, 384.0f, 0.0f, 360.0f), nullptr);
}

// The first tower in list order near the point is taken whatever came
// before it, and the walk goes on from it: a later tower a little farther
// but within its rim is taken, a farther one is not, and the nearest tower
// is not the answer merely for being nearest.
TEST_F(TowerQueryTest, SectorSearchGoesOnFromTheFirstNearTower) {
  m_state->setMoney(1000000);
  const Engine::cVector2 from = cell(10, 10) + Engine::cVector2(5, 18);
  cTowerBase* far = build(0, cell(19, 10));   // 360 away
  cTowerBase* near = build(0, cell(11, 10));  // 39.4 away, the nearest
  cTowerBase* past = build(0, cell(12, 11));  // 78.2: beyond the rim of `near`
  cTowerBase* rim = build(0, cell(11, 11));   // 41.3: within the rim of `near`
  ASSERT_TRUE(far && near && past && rim);
  EXPECT_EQ(m_towers->findTowerInSector(from, 400.0f, 0.0f, 360.0f), rim);
  EXPECT_EQ(m_towers->findTowerInSector(from, 400.0f, 0.0f, 60.0f), rim);
  // Without the near one, the far one leads to the other two in turn.
  m_towers->selectTower(near);
  m_towers->sellTower();
  EXPECT_EQ(m_towers->findTowerInSector(from, 400.0f, 0.0f, 360.0f), rim);
  m_towers->selectTower(rim);
  m_towers->sellTower();
  EXPECT_EQ(m_towers->findTowerInSector(from, 400.0f, 0.0f, 360.0f), past);
}

}  // namespace
}  // namespace towerstest
