// Troopers on barbed wire and around blocked ways; tanks in the push chains
// and at crossroads. The constructions are real: barbed wire, hedgehogs and
// crossroad zones of the constructions manager.
#include <algorithm>
#include <memory>
#include <set>

#include "../ConstructionsFixture.h"
#include "Battle/cBarbWire.h"
#include "Battle/cCrossroadZone.h"
#include "Battle/cEngineeringConstruction.h"
#include "Battle/iCollisionObject.h"
#include "Battle/enemies/cTankBase.h"
#include "Battle/enemies/cTrooperBase.h"

using namespace enemytest;

namespace {

// Wire that hurts 6 a second and halves the pace for 3 s; a plain hedgehog
// (radius 10); a tank that never moves.
const char* kDefinitions =
    "<wire damage_sec=\"6\" slow_coof=\"0.5\" slow_time=\"3\"><sprite rect=\"0,0,50,20\"/></wire>"
    "<plain hp=\"100\"><sprite rect=\"0,0,24,16\"/></plain>";
const char* kStopper =
    "<stopper internal_id=\"4\" kind=\"1\" speed=\"0\" health=\"100\" self_radius=\"14\">"
    "<base/></stopper>";

class GroundUnitTest : public constructiontest::ConstructionsFixture {
 protected:
  void run(float seconds) {
    for (int i = 0, n = int(seconds * 60.0f + 0.5f); i < n; ++i) step();
  }
  bool registered(cEnemyBase* unit) const {
    const auto& objects = m_constructions->getCollisionObjects();
    return std::find(objects.begin(), objects.end(), dynamic_cast<iCollisionObject*>(unit)) !=
           objects.end();
  }
};

TEST_F(GroundUnitTest, WireSlowsAtTheFirstCheckHurtsFromTheSecondAndTheSlowOutlastsIt) {
  startConstructions(kDefinitions);
  auto* wire = new cBarbWire(definition("wire"), {175, 100}, nullptr, m_paths[1]);
  m_constructions->addConstruction(wire);
  auto* trooper = static_cast<cTrooperBase*>(spawn(0));
  sWaveModifiers tough;
  tough.health = 100.0f;  // lives through the whole wire
  trooper->applyWaveModifiers(tough);
  const auto onWire = [&] {
    return m_constructions->findConstructionAt(trooper->getPosition(), trooper->getRadius(),
                                               cEngineeringConstruction::kBarbWireBit) == wire;
  };
  // Walk onto the wire.
  while (!onWire()) step();
  const float healthOnArrival = trooper->getHealth();
  // The first check on the wire only reads it; damage and the lasting slow
  // start with the second check, one check period later.
  int steps = 0;
  while (wire->getDealtDamage() == 0.0f && steps < 60) {
    step();
    ++steps;
  }
  const float dealt = wire->getDealtDamage();
  EXPECT_GT(steps, 6) << "not at the first check";
  EXPECT_LE(steps, 15);
  EXPECT_NEAR(dealt, 6.0f * 7.0f / 60.0f, 0.05f) << "damage per second times the check period";
  EXPECT_NEAR(healthOnArrival - trooper->getHealth(), dealt, 1e-3f);
  EXPECT_FLOAT_EQ(trooper->getWireSlowFactor(), 0.5f);
  // Past the wire the slow lasts its slow time.
  while (onWire() && trooper->getHealth() > 0.0f) step();
  run(1.0f);
  EXPECT_FLOAT_EQ(trooper->getWireSlowFactor(), 0.5f);
  run(2.5f);
  EXPECT_FLOAT_EQ(trooper->getWireSlowFactor(), 1.0f);
}

TEST_F(GroundUnitTest, ABlockedTrooperDetoursOverASatelliteAndComesBack) {
  startConstructions(kDefinitions, "", straightPath(3, 160.0f));
  cPath* home = m_paths[1];
  cPath* satellite = m_paths[3];
  home->addSatellitePath(satellite);
  cHedgehog* hedgehog = placeHedgehog("plain", {0.0f, 100.0f});
  auto* trooper = static_cast<cTrooperBase*>(spawn(0));
  std::set<cPath*> seen;
  for (int i = 0; i < 60 * 8; ++i) {
    step();
    seen.insert(trooper->getCurrentPath());
    if (i == 60 * 4) m_constructions->removeConstruction(hedgehog);  // the hedgehog is gone
  }
  EXPECT_TRUE(seen.count(satellite)) << "took the detour";
  EXPECT_EQ(trooper->getCurrentPath(), home) << "back on its own path";
  EXPECT_EQ(trooper->getPath(), home);
  // Without a satellite the trooper stays on its way.
  home->removeSatellitePath(satellite);
  placeHedgehog("plain", {345.0f, 100.0f});
  auto* second = static_cast<cTrooperBase*>(spawn(0, 1, 800.0f));
  run(2.0f);
  EXPECT_EQ(second->getCurrentPath(), home);
}

// A tank that stands in a crossroad zone on a crossing road holds it: the
// tank on the first road waits at the zone's edge until it is gone.
TEST_F(GroundUnitTest, TanksJoinTheCollisionSystemWaitAtCrossroadsAndLeaveIt) {
  // Road 3 crosses road 1 at (1060, 100).
  startConstructions(kDefinitions, kStopper,
                     "<path id=\"3\"><p point=\"1060,-100\"/><p point=\"1060,0\"/>"
                     "<p point=\"1060,100\"/><p point=\"1060,200\"/><p point=\"1060,300\"/>"
                     "</path>");
  const float end = float(m_paths[1]->getSampleCount());
  cPath* road = m_paths[3];
  cCrossroadZone* zone =
      m_constructions->addCrossroad({1060.0f, 100.0f}, 20.0f, {m_paths[1], road});
  cEnemyBase* stopper = spawn(cEnemyManager::getEnemyUnitIds().at("stopper"), 3,
                              float(road->findNearestSample(1060, 100)));
  cEnemyBase* tank = spawn(2, 1, end - 200.0f);  // about 100 units before the exit
  EXPECT_EQ(tank->getDeviation().x, 0.0f);
  EXPECT_EQ(tank->getDeviation().y, 0.0f);
  EXPECT_TRUE(registered(tank));
  EXPECT_TRUE(registered(stopper));
  step();
  ASSERT_EQ(zone->getHolders(), 1) << "the standing tank holds the zone";
  float last = tank->getPathProgress();
  for (int i = 0; i < 120; ++i) {
    step();
    if (tank->getPathProgress() == last) break;
    last = tank->getPathProgress();
  }
  const float stopped = tank->getPathProgress();
  EXPECT_LT(stopped, end - 5.0f);
  run(0.5f);
  EXPECT_FLOAT_EQ(tank->getPathProgress(), stopped) << "refused by the crossroad";
  EXPECT_GE((tank->getPosition() - zone->getCentre()).getLength(), zone->getRadius());
  stopper->takeDamage(10000.0f, Engine::cVector2(), iTarget::kDirectHit);
  EXPECT_FALSE(registered(stopper)) << "a dying tank leaves at once";
  EXPECT_EQ(zone->getHolders(), 0);
  run(4.0f);
  EXPECT_TRUE(m_manager->getUnits().empty());
  EXPECT_TRUE(m_constructions->getCollisionObjects().empty()) << "left the collision system";
  EXPECT_EQ(m_state->m_lives, 19);
}

TEST_F(GroundUnitTest, MotorcyclesAreTanksOfTheirOwnKind) {
  startConstructions(kDefinitions);
  cEnemyBase* moto = spawn(1);
  EXPECT_EQ(moto->getKind(), cEnemyBase::kMotorcycle);
  EXPECT_TRUE(registered(moto));
  EXPECT_EQ(m_constructions->getCollisionObjects().size(), 1u);
  auto* collision = dynamic_cast<iCollisionObject*>(moto);
  ASSERT_NE(collision, nullptr);
  EXPECT_EQ(collision->getCollisionKind(), iCollisionObject::kVehicle);
  EXPECT_EQ(collision->getPosition(), &moto->getPosition());
}

}  // namespace
