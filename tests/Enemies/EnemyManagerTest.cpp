// The enemy manager: the unit-type table of the current world, spawning,
// removal order, troop carriers, the god hand and determinism.
#include "EnemyFixture.h"
#include "Enemies/cAircraftBase.h"
#include "Enemies/cTroopCarrier.h"

using namespace enemytest;

namespace {

// Plays short battles against a real enemy manager and reads the results back from its unit list,
// the game state and the link callbacks. The manager's constructor loads the static unit table for
// the current world, so tests that change the world's file or number delete the old manager, set
// the state, and only then build the next. Units come in through spawn and are moved, released and
// removed by update. A unit that update has removed may be used only as an address to compare, not
// read.
class EnemyManagerTest : public EnemyFixture {};

TEST_F(EnemyManagerTest, UnitTypesComeFromTheCurrentWorldsFile) {
  // Replaces the second world's file before the battle starts. The first world's file keeps
  // tank_light under id 2, so the name read after startBattle shows which file was loaded.
  writeData("game/units_b.xml",
            "<doc><units><grunt internal_id=\"0\" kind=\"0\"/><odd internal_id=\"8\" kind=\"1\"/>"
            "<neg internal_id=\"-1\"/><plain kind=\"1\"/><tankette internal_id=\"2\" kind=\"1\"/>"
            "</units></doc>");
  startBattle();
  EXPECT_EQ(cEnemyManager::getEnemyUnitName(2), "tank_light");
  delete m_manager;
  m_state->m_currentWorld = 7;  // beyond the last world: the last world's file
  m_manager = new cEnemyManager();
  const auto& ids = cEnemyManager::getEnemyUnitIds();
  // Of the five elements, grunt (0) and tankette (2) stay. Ids 8 and -1 are out of range and plain
  // has no id.
  EXPECT_EQ(ids.size(), 2u) << "ids outside 0..7 and elements without one are skipped";
  EXPECT_EQ(cEnemyManager::getEnemyUnitName(0), "grunt");
  EXPECT_EQ(cEnemyManager::getEnemyUnitKind(2), 1);
  // Id 3 was in the first world's file, so a null here shows that the table was replaced and not
  // merged.
  EXPECT_EQ(spawn(3), nullptr);
}

TEST_F(EnemyManagerTest, AFileWithoutUnitsLeavesTheTableEmptyNotStale) {
  startBattle();
  cEnemyBase* unit = spawn(2);
  ASSERT_NE(unit, nullptr);
  writeData("game/units_b.xml", "<doc><nothing/></doc>");
  // The living unit goes before the table it was made from is loaded anew.
  m_manager->clear();
  delete m_manager;
  // The world number counts from zero, so 1 means the second catalogue entry, whose file has just
  // lost its units.
  m_state->m_currentWorld = 1;
  m_manager = new cEnemyManager();
  EXPECT_TRUE(logged("(EE) Units section not defined!"));
  EXPECT_TRUE(cEnemyManager::getEnemyUnitIds().empty());
  EXPECT_EQ(spawn(2), nullptr);
}

TEST_F(EnemyManagerTest, UnitsOfTheTableOutliveTheManagerThatLoadedIt) {
  startBattle();
  delete m_manager;  // the table and its document stay
  // The spawn below has to work from the table that the deleted manager loaded.
  m_manager = new cEnemyManager(false);
  cEnemyBase* unit = spawn(2);
  ASSERT_NE(unit, nullptr);
  run(0.5f);
  EXPECT_GT(unit->getPathProgress(), 0.0f);
}

TEST_F(EnemyManagerTest, AnAircraftIsUnlistedBeforeItsDestructorReachesBack) {
  startBattle();
  cEnemyBase* plane = spawn(6);
  int released = 0;
  enemyTowersLink().releaseInterceptors = [&](int tower, iTarget* aircraft) {
    ++released;
    EXPECT_EQ(tower, 3);
    // The manager must take the plane off its list before deleting it. The two calls below then
    // find no such unit and leave the dying object alone.
    EXPECT_FALSE(m_manager->contains(plane));
    // Calls back into the manager find nothing half-destroyed.
    m_manager->requestAircraftState(plane, cAircraftBase::kReturn);
    m_manager->setAircraftAimedBy(plane, -1, true);
    (void)aircraft;
  };
  // Names tower 3 as aiming at the plane, which is why the callback is given that number.
  m_manager->setAircraftAimedBy(plane, 3, false);
  plane->takeDamage(1000.0f, Engine::cVector2(), iTarget::kDirectHit);
  run(0.1f);
  // Exactly one release, even though the callback itself calls the aiming method again.
  EXPECT_EQ(released, 1);
  EXPECT_TRUE(m_manager->getUnits().empty());
}

TEST_F(EnemyManagerTest, CarrierReleasesAtOnceThenEveryDeltaAndGoesAfterTheLast) {
  startBattle();
  cEnemyBase* truck = spawn(5, 1, 300.0f);
  sWaveModifiers m;
  m.health = 2.0f;
  // The factor doubles the truck's health and must also reach its soldiers: 10 in the file becomes
  // 20.
  truck->applyWaveModifiers(m);
  std::vector<float> releases;
  float clock = 0.0f;
  truck->takeDamage(10000.0f, Engine::cVector2(), iTarget::kDirectHit);
  // The destroyed carrier stays listed as a wreck until its troops are out, but can no longer be
  // aimed at.
  EXPECT_FALSE(truck->isTargetable());
  // Holds the soldier count plus one, so the first soldier gives 2 > 1 and is recorded as a
  // release.
  size_t seen = 1;
  bool truckGone = false;
  // Six seconds cover releases at about 0, 2 and 4 s and the removal of the wreck.
  for (int i = 0; i < 60 * 6; ++i) {
    clock += 1.0f / 60.0f;
    m_manager->update(1.0f / 60.0f);
    const auto& units = m_manager->getUnits();
    size_t soldiers = 0;
    bool truckListed = false;
    for (cEnemyBase* u : units) {
      if (u->getUnitId() == 0) ++soldiers;
      if (u == truck) truckListed = true;
    }
    if (soldiers + 1 > seen) {
      releases.push_back(clock);
      seen = soldiers + 1;
    }
    // Runs after the release check, so a third soldier appearing in this same step is already
    // counted. The truck's address is only compared, as the object may be gone.
    if (!truckListed && !truckGone) {
      truckGone = true;
      EXPECT_EQ(releases.size(), 3u) << "the wreck goes at the step after the third release";
    }
  }
  ASSERT_EQ(releases.size(), 3u);
  EXPECT_NEAR(releases[0], 1.0f / 60.0f, 1e-4f);
  // Releases happen on whole steps, so the gap of 2 s may be off by one step.
  EXPECT_NEAR(releases[1] - releases[0], 2.0f, 1.0f / 60.0f + 1e-3f);
  EXPECT_NEAR(releases[2] - releases[1], 2.0f, 1.0f / 60.0f + 1e-3f);
  for (cEnemyBase* u : m_manager->getUnits()) {
    EXPECT_FLOAT_EQ(u->getMaxHealth(), 20.0f) << "released troops carry the wave factors";
    EXPECT_GT(u->getPathProgress(), 300.0f);
  }
}

TEST_F(EnemyManagerTest, TroopsOfACarrierKilledByTheStrikeDieOnReleaseUnlessPaused) {
  for (bool paused : {false, true}) {
    startBattle();
    // The flag is captured by value because the link keeps the function beyond this expression.
    enemyBattleLink().isPaused = [paused] { return paused; };
    cEnemyBase* truck = spawn(5);
    truck->setKilledByStrike(true);
    truck->takeDamage(10000.0f, Engine::cVector2(), iTarget::kDirectHit);
    // Taken after the truck's own reward, so the later difference comes from the soldier alone.
    const int moneyAfterTruck = m_state->getMoney();
    // One step lets out only the first of the three soldiers; the next is due 2 s later.
    m_manager->update(1.0f / 60.0f);
    int alive = 0;
    for (cEnemyBase* u : m_manager->getUnits())
      if (u != truck && u->isTargetable()) ++alive;
    EXPECT_EQ(alive, paused ? 1 : 0) << (paused ? "paused" : "running");
    // A soldier killed on release still pays its 5.
    EXPECT_EQ(m_state->getMoney(), moneyAfterTruck + (paused ? 0 : 5));
    TearDown();
    // gtest calls TearDown once more after the body, so each pass must leave a freshly set up
    // fixture behind.
    SetUp();
  }
}

TEST_F(EnemyManagerTest, GodHandKillsTheNearestUnitWithinThirtyUnitsFirstOnTies) {
  startBattle();
  cEnemyBase* a = spawn(0, 1, 200.0f);
  // Soldiers have no path deviation, so both stand on exactly the same point and only their order
  // in the list can decide.
  cEnemyBase* b = spawn(0, 1, 200.0f);
  cEnemyBase* far = spawn(0, 2, 200.0f);
  m_manager->setGodHandArmed(true);
  m_manager->setGodHandClick(a->getPosition() + Engine::cVector2(0.0f, 10.0f));
  // A step of zero seconds handles the click without moving anyone, which keeps the distances
  // exact.
  m_manager->update(0.0f);
  EXPECT_FALSE(a->isTargetable()) << "the first of two at equal distance";
  EXPECT_TRUE(b->isTargetable());
  EXPECT_TRUE(far->isTargetable());
  // A click with nobody within 30 units kills nothing.
  m_manager->setGodHandClick(far->getPosition() + Engine::cVector2(0.0f, 31.0f));
  m_manager->update(0.0f);
  EXPECT_TRUE(far->isTargetable());
  // Unarmed, a click does nothing.
  m_manager->setGodHandArmed(false);
  m_manager->setGodHandClick(b->getPosition());
  m_manager->update(0.0f);
  EXPECT_TRUE(b->isTargetable());
}

// One scripted battle: waves of every kind, towers firing back through the
// link, slows and fire; the outcome and every unit's state per second.
std::vector<std::string> scriptedBattle(EnemyFixture* fixture, cEnemyManager*& manager,
                                        cGameState* state, unsigned) {
  std::vector<std::string> trace;
  for (int second = 0; second < 40; ++second) {
    // Ten waves, at seconds 0, 4 and so on to 36. Id 4 is left out because the units file has no
    // such type.
    if (second % 4 == 0)
      for (int id : {0, 1, 2, 3, 5, 6, 7}) manager->spawnEnemy(id, 0xFFFFFFFFu, 1 + id % 2, 0.0f);
    for (int step = 0; step < 60; ++step) {
      // The circle lies between the paths at y 100 and 400, 150 from each, so it covers both from
      // x of about 240 to 760.
      cEnemyBase* target = manager->findTarget(Engine::cVector2(500.0f, 250.0f), 300.0f, 0.0f,
                                               nullptr, 4, 0, {});
      if (target) target->takeDamage(4.0f, Engine::cVector2(), iTarget::kDirectHit);
      if (target && step == 0) manager->applySlow(target, 0.5f, 1.0f);
      if (target && step == 30) target->applyDot(1.0f, 3.0f);
      manager->update(1.0f / 60.0f);
    }
    // Units are written in list order, so a changed order breaks the replay just as a changed
    // position or health does.
    std::string line = std::to_string(second) + ":";
    for (cEnemyBase* u : manager->getUnits())
      line += " " + std::to_string(u->getUnitId()) + "@" + std::to_string(u->getPathProgress()) +
              "/" + std::to_string(u->getHealth());
    trace.push_back(line);
  }
  trace.push_back("lives " + std::to_string(state->m_lives) + " money " +
                  std::to_string(state->getMoney()));
  (void)fixture;
  return trace;
}

TEST_F(EnemyManagerTest, AScriptedBattleReplaysExactlyForAFixedSeed) {
  startBattle(11);
  const auto first = scriptedBattle(this, m_manager, m_state, 11);
  TearDown();
  SetUp();
  startBattle(11);
  const auto second = scriptedBattle(this, m_manager, m_state, 11);
  EXPECT_EQ(first, second);
  // This and the next check keep the comparison meaningful: units must both get through and be
  // destroyed.
  EXPECT_LT(m_state->m_lives, 20) << "some units got through";
  EXPECT_GT(m_state->m_enemiesDestroyed, 0);
}

}  // namespace
