// Troopers on barbed wire and around blocked ways; tanks in the push chains
// and at crossroads. The constructions are reached through their link, set
// here as the constructions would answer.
#include <set>

#include "Battle/iCollisionObject.h"
#include "Enemies/cTankBase.h"
#include "Enemies/cTrooperBase.h"
#include "EnemyFixture.h"

using namespace enemytest;

namespace {

// Steers single ground units by answering the questions they put to the constructions link. Each
// test starts a battle, fills in the link functions it needs, spawns a unit and steps the manager,
// while the functions record the calls or block the way. They capture local flags by reference, so
// a test can open a crossroad or remove an obstacle between two steps. Functions that watch
// registration must be set before the spawn, because tanks register while they are being spawned.
class GroundUnitTest : public EnemyFixture {};

// A hedgehog standing at one point of the field.
class HedgehogStandIn : public iCollisionObject {
 public:
  explicit HedgehogStandIn(Engine::cVector2 p) : m_p(p) {}
  float getRadius() override { return 10.0f; }
  // Gives out the address of the member, so changing m_p moves the obstacle for whoever asks next.
  const Engine::cVector2* getPosition() override { return &m_p; }
  float getPathProgress() override { return 0.0f; }
  cPath* getPath() override { return nullptr; }
  void moveToPath(cPath*) override {}
  bool canMove() override { return false; }
  void setSpeed(float) override {}
  float getSpeed() override { return 0.0f; }
  float getBaseSpeed() override { return 0.0f; }
  bool isUnderBridge() override { return true; }
  int getCollisionKind() override { return kHedgehog; }
  int getCrossroadId() override { return 0; }
  void setCrossroadId(int) override {}
  Engine::cVector2 m_p;
};

TEST_F(GroundUnitTest, WireSlowsAtTheFirstCheckHurtsFromTheSecondAndTheSlowOutlastsIt) {
  startBattle();
  float wireStart = 150.0f, wireEnd = 200.0f;
  float dealt = 0.0f;
  enemyConstructionsLink().findBarbWireAt = [&](const Engine::cVector2& p, float,
                                                sWireContact* out) {
    // The wire is a strip across the field from x 150 to 200; y plays no part.
    if (p.x < wireStart || p.x > wireEnd) return false;
    out->damagePerSecond = 6.0f;
    out->slowFactor = 0.5f;
    out->slowTime = 3.0f;
    out->underBridge = true;
    return true;
  };
  enemyConstructionsLink().addWireDamage = [&](void*, float d) { dealt += d; };
  auto* trooper = static_cast<cTrooperBase*>(spawn(0));
  sWaveModifiers tough;
  // The wire is 50 units long. At half of speed 60 that takes about 1.7 s, and 6 damage a second
  // would use up about all of the plain soldier's 10 health.
  tough.health = 100.0f;  // lives through the whole wire
  trooper->applyWaveModifiers(tough);
  // Walk onto the wire.
  while (trooper->getPosition().x < wireStart) run(1.0f / 60.0f);
  // No damage has been dealt yet at this point, so the later difference is the wire's work alone.
  const float healthOnArrival = trooper->getHealth();
  // The first check on the wire only reads it; damage and the lasting slow
  // start with the second check, one check period later.
  int steps = 0;
  while (dealt == 0.0f && steps < 60) {
    run(1.0f / 60.0f);
    ++steps;
  }
  // A check comes every 7 steps. The first falls within 7 steps of arrival and the second within
  // 14, which gives the bounds here and below.
  EXPECT_GT(steps, 6) << "not at the first check";
  EXPECT_LE(steps, 15);
  // One period is 7/60 s, so a single check deals 6 * 7 / 60 = 0.7.
  EXPECT_NEAR(dealt, 6.0f * 7.0f / 60.0f, 0.05f) << "damage per second times the check period";
  // The health lost and the damage credited to the wire must be the same amount.
  EXPECT_NEAR(healthOnArrival - trooper->getHealth(), dealt, 1e-3f);
  EXPECT_FLOAT_EQ(trooper->getWireSlowFactor(), 0.5f);
  // Past the wire the slow lasts its slow time.
  while (trooper->getPosition().x <= wireEnd && trooper->getHealth() > 0.0f) run(1.0f / 60.0f);
  run(1.0f);
  EXPECT_FLOAT_EQ(trooper->getWireSlowFactor(), 0.5f);
  // Together with the second above this makes 3.5 s off the wire, more than the slow time of 3 s.
  run(2.5f);
  EXPECT_FLOAT_EQ(trooper->getWireSlowFactor(), 1.0f);
}

TEST_F(GroundUnitTest, ABlockedTrooperDetoursOverASatelliteAndComesBack) {
  startBattle();
  cPath* home = m_paths[1].get();
  // Runs 60 units beside the home path, clear of the hedgehog's radius of 10 plus the trooper's 6.
  cPath* satellite = addPath(3, 160.0f);
  home->addSatellitePath(satellite);
  HedgehogStandIn hedgehog(Engine::cVector2(0.0f, 100.0f));
  bool blocking = true;
  enemyConstructionsLink().firstCollisionObjectAt = [&](const Engine::cVector2& p,
                                                        float r) -> iCollisionObject* {
    // Blocks when the two circles overlap: the asker's radius plus the hedgehog's 10.
    return blocking && (p - hedgehog.m_p).getLength() < r + 10.0f ? &hedgehog : nullptr;
  };
  auto* trooper = static_cast<cTrooperBase*>(spawn(0));
  std::set<cPath*> seen;
  for (int i = 0; i < 60 * 8; ++i) {
    run(1.0f / 60.0f);
    // The detour is over by the end of the loop, so every path walked on is collected along the
    // way.
    seen.insert(trooper->getCurrentPath());
    if (i == 60 * 4) blocking = false;  // the hedgehog is gone
  }
  EXPECT_TRUE(seen.count(satellite)) << "took the detour";
  EXPECT_EQ(trooper->getCurrentPath(), home) << "back on its own path";
  // The current path changes during a detour, while the unit's own path must still be the one it
  // was spawned on.
  EXPECT_EQ(trooper->getPath(), home);
  // Without a satellite the trooper stays on its way.
  home->removeSatellitePath(satellite);
  blocking = true;
  hedgehog.m_p = Engine::cVector2(345.0f, 100.0f);
  auto* second = static_cast<cTrooperBase*>(spawn(0, 1, 800.0f));
  run(2.0f);
  EXPECT_EQ(second->getCurrentPath(), home);
}

TEST_F(GroundUnitTest, TanksJoinTheCollisionSystemWaitAtCrossroadsAndLeaveIt) {
  startBattle();
  std::vector<std::string> calls;
  std::set<iCollisionObject*> registered;
  bool crossroadOpen = true;
  auto& link = enemyConstructionsLink();
  link.addCollisionObject = [&](iCollisionObject* o) { registered.insert(o); };
  link.removeCollisionObject = [&](iCollisionObject* o) { registered.erase(o); };
  link.updatePushChain = [&](iCollisionObject*) { calls.push_back("chain"); };
  // The returned value decides whether the tank may drive on; false holds it in place.
  link.checkCrossroads = [&](iCollisionObject*) {
    calls.push_back("crossroad");
    return crossroadOpen;
  };
  link.processContacts = [&](iCollisionObject*, const Engine::cVector2& d) {
    calls.push_back("contacts");
    EXPECT_NEAR(d.getLength(), 1.0f, 1e-4f);
  };
  // Starts 70 samples before the end of the path, so the base is reached within the test.
  cEnemyBase* tank = spawn(2, 1, float(m_paths[1]->getSampleCount()) - 70.0f);
  // Unlike the soldier, this tank has no path_deviation in the units file, yet it must keep to the
  // middle of the path.
  EXPECT_EQ(tank->getDeviation().x, 0.0f);
  EXPECT_EQ(tank->getDeviation().y, 0.0f);
  EXPECT_EQ(registered.size(), 1u);
  // Drops whatever was called during spawning, leaving the calls of exactly one step.
  calls.clear();
  crossroadOpen = false;
  m_manager->update(1.0f / 60.0f);
  // The crossroad is asked first. The chain and contact steps follow even when it refuses.
  EXPECT_EQ(calls, (std::vector<std::string>{"crossroad", "chain", "contacts"}));
  const float stopped = tank->getPathProgress();
  run(0.5f);
  EXPECT_FLOAT_EQ(tank->getPathProgress(), stopped) << "refused by the crossroad";
  crossroadOpen = true;
  // At speed 40 the tank covers 120 in 3 s, enough for the remaining 70.
  run(3.0f);
  EXPECT_TRUE(m_manager->getUnits().empty());
  EXPECT_TRUE(registered.empty()) << "left the collision system at the base";
  EXPECT_EQ(m_state->m_lives, 19);
  // A dying tank leaves it at once, without a contact step.
  cEnemyBase* second = spawn(3);
  calls.clear();
  // The tank must unregister inside this call, before the next update, or others would still
  // collide with a dead tank.
  second->takeDamage(10000.0f, Engine::cVector2(), iTarget::kDirectHit);
  EXPECT_TRUE(registered.empty());
  m_manager->update(1.0f / 60.0f);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "contacts"), 0);
}

TEST_F(GroundUnitTest, MotorcyclesAreTanksOfTheirOwnKind) {
  startBattle();
  std::set<iCollisionObject*> registered;
  enemyConstructionsLink().addCollisionObject = [&](iCollisionObject* o) { registered.insert(o); };
  cEnemyBase* moto = spawn(1);
  EXPECT_EQ(moto->getKind(), cEnemyBase::kMotorcycle);
  EXPECT_EQ(registered.size(), 1u);
  // The enemy base type is not itself a collision object, so the cast has to go across the unit's
  // real type.
  auto* collision = dynamic_cast<iCollisionObject*>(moto);
  ASSERT_NE(collision, nullptr);
  EXPECT_EQ(collision->getCollisionKind(), iCollisionObject::kVehicle);
  // The same address, not an equal copy: the collision side sees each move without being told.
  EXPECT_EQ(collision->getPosition(), &moto->getPosition());
}

}  // namespace
