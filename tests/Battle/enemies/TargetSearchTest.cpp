// The enemy manager's target searches: least remaining path, the first
// created on ties, range and minimum range edges, immunity by the tower's
// hit coefficients, exclusions, and units that died this step.
#include "EnemyFixture.h"
#include "Engine/cXML.h"
#include "Progress/cNode.h"

using namespace enemytest;

namespace {

class TargetSearchTest : public EnemyFixture {
 protected:
  // Places a unit at a path progress (y = 100 on path 1).
  cEnemyBase* at(int unitId, float progress) { return spawn(unitId, 1, progress); }
};

TEST_F(TargetSearchTest, LeastRemainingPathWinsAndTheFirstCreatedOnTies) {
  startBattle();
  cEnemyBase* a = at(2, 100.0f);
  cEnemyBase* b = at(2, 200.3f);
  cEnemyBase* c = at(2, 200.7f);  // same truncated remaining path as b
  const std::list<cEnemyBase*> none;
  const Engine::cVector2 centre = b->getPosition();
  EXPECT_EQ(m_manager->findTarget(centre, 500.0f, 0.0f, nullptr, 4, 0, none),
            a->getRemainingPath() < b->getRemainingPath() ? a : b);
  ASSERT_EQ(b->getRemainingPath(), c->getRemainingPath());
  EXPECT_EQ(m_manager->findTarget(centre, 500.0f, 0.0f, nullptr, 4, 0, none), b);
  EXPECT_EQ(m_manager->findUnitNearestToExit(centre, 500.0f, 4, false), b);
  // Excluded: the next one.
  EXPECT_EQ(m_manager->findTarget(centre, 500.0f, 0.0f, nullptr, 4, 0, {b}), c);
  // Kind filter.
  EXPECT_EQ(m_manager->findTarget(centre, 500.0f, 0.0f, nullptr, 0, 0, none), nullptr);
  EXPECT_EQ(m_manager->findUnitNearestToExit(centre, 500.0f, 0, true), b);
}

TEST_F(TargetSearchTest, RangeEdgesAndMinimumRange) {
  startBattle();
  cEnemyBase* tank = at(2, 0.0f);  // radius 14
  const Engine::cVector2 p = tank->getPosition();
  const std::list<cEnemyBase*> none;
  struct Row {
    float dx, range, minRange;
    bool found;
  };
  const Row rows[] = {
      {100.0f, 86.0f, 0.0f, false},  // the disc only touches the range
      {100.0f, 86.5f, 0.0f, true},
      {100.0f, 200.0f, 114.0f, true},  // far edge exactly on the minimum range
      {100.0f, 200.0f, 114.5f, false},
  };
  for (const Row& row : rows) {
    const Engine::cVector2 from(p.x + row.dx, p.y);
    EXPECT_EQ(m_manager->findTarget(from, row.range, row.minRange, nullptr, 4, 0, none) != nullptr,
              row.found)
        << row.range << " / " << row.minRange;
  }
}

TEST_F(TargetSearchTest, ATowerLevelThatCannotHurtAnArmourClassIgnoresIt) {
  startBattle();
  // Level 0 hurts soldiers only; level 1 tanks too.
  const std::string text =
      "<t hit_coefficient_0=\"1 0 0 0 0 0 0 0\" hit_coefficient_1=\"1 1 1 1 1 1 1 1\"/>";
  Engine::cXML doc(text.c_str(), text.size());
  cNode node(&doc, nullptr, 0, 1.0f, 1.0f);
  ASSERT_EQ(node.getHitCoefficient(0, 2), 0.0f);
  cEnemyBase* tank = at(2, 300.0f);
  cEnemyBase* soldier = at(0, 100.0f);
  const std::list<cEnemyBase*> none;
  EXPECT_EQ(m_manager->findTarget(tank->getPosition(), 400.0f, 0.0f, &node, 4, 0, none), soldier);
  EXPECT_EQ(m_manager->findTarget(tank->getPosition(), 400.0f, 0.0f, &node, 4, 1, none), tank);
}

TEST_F(TargetSearchTest, AUnitThatDiedThisStepIsNoTarget) {
  startBattle();
  cEnemyBase* first = at(2, 300.0f);
  cEnemyBase* second = at(2, 100.0f);
  first->takeDamage(1000.0f, Engine::cVector2(), iTarget::kDirectHit);
  EXPECT_EQ(m_manager->findTarget(first->getPosition(), 500.0f, 0.0f, nullptr, 4, 0, {}), second);
  EXPECT_EQ(m_manager->findUnitNearestToExit(first->getPosition(), 500.0f, 4, false), second);
}

TEST_F(TargetSearchTest, ConeCollectsInListOrderWithoutTargetability) {
  startBattle();
  cEnemyBase* a = at(0, 400.0f);
  cEnemyBase* b = at(2, 300.0f);
  at(0, 1800.0f);  // far behind the cone's reach
  b->takeDamage(1000.0f, Engine::cVector2(), iTarget::kDirectHit);
  std::list<cEnemyBase*> out;
  const Engine::cVector2 origin(-200.0f, 100.0f);
  m_manager->collectEnemiesInCone(out, origin.x, origin.y, 0.0f, 100.0f, 500.0f, 0.2f, 4, 4);
  EXPECT_EQ(out, (std::list<cEnemyBase*>{a, b}));
  out.clear();
  m_manager->collectEnemiesInCone(out, origin.x, origin.y, 0.0f, 100.0f, 500.0f, 0.2f, 0, 4);
  EXPECT_EQ(out, std::list<cEnemyBase*>{b});
}

TEST_F(TargetSearchTest, LeadingGroundEnemyPicksThrowPointsAheadOfTheLeader) {
  startBattle();
  cPath* path = m_paths[1];
  const unsigned n = path->getSampleCount();
  std::map<cPath*, std::list<sThrowPoint>> points;
  points[path] = {{Engine::cVector2(1, 1), 100, true},
                  {Engine::cVector2(2, 2), 500, true},
                  {Engine::cVector2(3, 3), 900, false}};
  Engine::cVector2 out;
  float angle = 0.0f;
  // No ground unit: the available point with the largest index.
  EXPECT_EQ(m_manager->findLeadingGroundEnemy(&out, &angle, 2, points), path);
  EXPECT_FLOAT_EQ(out.x, 2.0f);
  // A tank 700 samples from the end: only points before it count.
  at(2, float(n) - 300.0f);
  EXPECT_EQ(m_manager->findLeadingGroundEnemy(&out, &angle, 0, points), path);
  EXPECT_FLOAT_EQ(out.x, 1.0f);
  // Infantry only: the tank is skipped, so the fallback again.
  EXPECT_EQ(m_manager->findLeadingGroundEnemy(&out, &angle, 1, points), path);
  EXPECT_FLOAT_EQ(out.x, 2.0f);
}

}  // namespace
