// The enemy manager: the unit-type table of the current world, spawning,
// removal order, troop carriers, the god hand and determinism.
#include <new>

#include "Battle/enemies/cAircraftBase.h"
#include "Battle/enemies/cTroopCarrier.h"
#include "EnemyFixture.h"
#include "Engine/cXML.h"
#include "Progress/cNode.h"

using namespace enemytest;

namespace {

class EnemyManagerTest : public EnemyFixture {};

TEST_F(EnemyManagerTest, UnitTypesComeFromTheCurrentWorldsFile) {
  writeData("game/units_b.xml",
            "<doc><units><grunt internal_id=\"0\" kind=\"0\"/><odd internal_id=\"8\" kind=\"1\"/>"
            "<neg internal_id=\"-1\"/><plain kind=\"1\"/><tankette internal_id=\"2\" kind=\"1\"/>"
            "<txt internal_id=\"abc\"/></units></doc>");
  startBattle();
  EXPECT_EQ(cEnemyManager::getEnemyUnitName(2), "tank_light");
  delete m_manager;
  m_state->m_currentWorld = 7;  // beyond the last world: the last world's file
  m_manager = newManager();
  const auto& ids = cEnemyManager::getEnemyUnitIds();
  EXPECT_EQ(ids.size(), 2u) << "ids outside 0..7 and elements without one are skipped";
  // Each bad id is said once, naming the units file that holds it.
  for (const char* unit : {"'odd'", "'neg'", "'txt'"})
    EXPECT_TRUE(logged(std::string("(WW) Unit ") + unit + " in 'game/units_b.xml': internal_id"))
        << unit;
  EXPECT_EQ(cEnemyManager::getEnemyUnitName(0), "grunt");
  EXPECT_EQ(cEnemyManager::getEnemyUnitKind(2), 1);
  EXPECT_EQ(spawn(3), nullptr);
}

// An armour class is one unit type. A second type on a class already taken
// (a new "scout" on the soldier's) makes every unit of both one of them: the
// first name in name order. That is said once, naming the file, every type of
// the class and the one sent; a type on a class of its own is no such case.
struct SharedClassRow {
  const char* name;
  const char* extra;    // unit types added to the fixture's file
  int unitId;           // the class spawned
  const char* line;     // the line said, or empty for none
  std::uint32_t money;  // what the spawned unit is worth: which type it is
};

const SharedClassRow kSharedClassRows[] = {
    {"ScoutOnTheSoldiersClass",
     "<scout internal_id=\"0\" kind=\"0\" speed=\"90\" health=\"5\" money=\"3\"><base/>"
     "</scout>",
     0,
     "(WW) Units 'scout' and 'soldier' in 'game/units_a.xml' share internal_id 0: an armour "
     "class is one unit type, so every unit of them is sent as 'scout'",
     3},
    {"ThreeOnOneClass",
     "<zz_quad internal_id=\"1\" kind=\"3\" money=\"9\"><base/></zz_quad>"
     "<jeep internal_id=\"1\" kind=\"3\" money=\"7\"><base/></jeep>",
     1,
     "(WW) Units 'jeep', 'moto' and 'zz_quad' in 'game/units_a.xml' share internal_id 1: an "
     "armour class is one unit type, so every unit of them is sent as 'jeep'",
     7},
    {"NewTypeOnAFreeClass", "<scout internal_id=\"4\" kind=\"0\" money=\"3\"><base/></scout>", 4,
     "", 3},
};

void PrintTo(const SharedClassRow& row, std::ostream* out) { *out << row.name; }

class SharedArmourClass : public EnemyFixture,
                          public ::testing::WithParamInterface<SharedClassRow> {};

TEST_P(SharedArmourClass, IsSaidOnceWithTheTypeSent) {
  const SharedClassRow& row = GetParam();
  writeData("game/units_a.xml", unitsFile(row.extra));
  startBattle();
  delete m_manager;  // the next battle of the world reads its file again
  m_manager = newManager();
  const std::string marker = "share internal_id";
  int lines = 0;
  for (std::size_t at = m_log.find(marker); at != std::string::npos;
       at = m_log.find(marker, at + 1))
    ++lines;
  EXPECT_EQ(lines, *row.line ? 2 : 0) << "one line each time the file is read";
  if (*row.line) EXPECT_TRUE(logged(row.line));
  cEnemyBase* unit = spawn(row.unitId);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->getMoney(), row.money);
}

INSTANTIATE_TEST_SUITE_P(UnitsFiles, SharedArmourClass, ::testing::ValuesIn(kSharedClassRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyManagerTest, AFileWithoutUnitsLeavesTheTableEmptyNotStale) {
  startBattle();
  cEnemyBase* unit = spawn(2);
  ASSERT_NE(unit, nullptr);
  writeData("game/units_b.xml", "<doc><nothing/></doc>");
  m_manager->clear();
  delete m_manager;
  m_state->m_currentWorld = 1;
  m_manager = newManager();
  EXPECT_TRUE(logged("(EE) Units file 'game/units_b.xml' has no units section"));
  EXPECT_TRUE(cEnemyManager::getEnemyUnitIds().empty());
  EXPECT_EQ(spawn(2), nullptr);
}

TEST_F(EnemyManagerTest, UnitsOfTheTableOutliveTheManagerThatLoadedIt) {
  startBattle();
  delete m_manager;  // the table and its document stay
  m_manager = newManager(false);
  cEnemyBase* unit = spawn(2);
  ASSERT_NE(unit, nullptr);
  run(0.5f);
  EXPECT_GT(unit->getPathProgress(), 0.0f);
}

// A process that starts and stops the game several times (the battle
// benchmarks, the driver tests) gets a new resource manager each time, and
// the allocator may well put it where the last one was. The table must not
// take it for the manager its document came from: that document went with
// the old manager.
TEST_F(EnemyManagerTest, UnitTypesOfAGoneResourceManagerAreReadAgainFromTheNextOne) {
  start();
  ASSERT_EQ(cEnemyManager::getEnemyUnitIds().size(), 7u);
  writeData("game/units_a.xml", unitsFile("<scout internal_id=\"4\" kind=\"0\"><base/></scout>"));
  // The manager goes, deleting its documents, and the next one is made at the
  // same address.
  Engine::cResourceManager* place = m_resources.get();
  place->~cResourceManager();
  new (place) Engine::cResourceManager();
  EXPECT_EQ(cEnemyManager::getEnemyUnitIds().size(), 8u);
  EXPECT_EQ(cEnemyManager::getEnemyUnitName(4), "scout");
  cEnemyManager::openEnemyUnitsDocument();  // gives the table's reference back
  EXPECT_EQ(cEnemyManager::getEnemyUnitKind(4), 0);
}

// Flyers follow their target by id: a unit is found by its id while it is
// listed, and a gone unit's id finds nothing, not even after others came.
TEST_F(EnemyManagerTest, AUnitIsFoundByItsTargetIdOnlyWhileListed) {
  startBattle();
  cEnemyBase* a = spawn(0);
  cEnemyBase* b = spawn(2);
  cEnemyBase* c = spawn(6);
  const int goneId = b->getTargetId();
  b->takeDamage(10000.0f, Engine::cVector2(), iTarget::kDirectHit);
  m_manager->update(1.0f / 60.0f);
  ASSERT_FALSE(m_manager->contains(b));
  cEnemyBase* d = spawn(2);
  EXPECT_EQ(m_manager->findUnitByTargetId(a->getTargetId()), a);
  EXPECT_EQ(m_manager->findUnitByTargetId(c->getTargetId()), c);
  EXPECT_EQ(m_manager->findUnitByTargetId(d->getTargetId()), d);
  EXPECT_EQ(m_manager->findUnitByTargetId(goneId), nullptr);
  EXPECT_NE(d->getTargetId(), goneId);
  const int aId = a->getTargetId();
  m_manager->clear();
  EXPECT_EQ(m_manager->findUnitByTargetId(aId), nullptr);
}

TEST_F(EnemyManagerTest, CarrierReleasesAtOnceThenEveryDeltaAndGoesAfterTheLast) {
  startBattle();
  cEnemyBase* truck = spawn(5, 1, 300.0f);
  sWaveModifiers m;
  m.health = 2.0f;
  truck->applyWaveModifiers(m);
  std::vector<float> releases;
  float clock = 0.0f;
  truck->takeDamage(10000.0f, Engine::cVector2(), iTarget::kDirectHit);
  EXPECT_FALSE(truck->isTargetable());
  size_t seen = 1;
  bool truckGone = false;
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
    if (!truckListed && !truckGone) {
      truckGone = true;
      EXPECT_EQ(releases.size(), 3u) << "the wreck goes at the step after the third release";
    }
  }
  ASSERT_EQ(releases.size(), 3u);
  EXPECT_NEAR(releases[0], 1.0f / 60.0f, 1e-4f);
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
    m_state->m_paused = paused;
    cEnemyBase* truck = spawn(5);
    truck->setKilledByStrike(true);
    truck->takeDamage(10000.0f, Engine::cVector2(), iTarget::kDirectHit);
    const int moneyAfterTruck = m_state->getMoney();
    m_manager->update(1.0f / 60.0f);
    int alive = 0;
    for (cEnemyBase* u : m_manager->getUnits())
      if (u != truck && u->isTargetable()) ++alive;
    EXPECT_EQ(alive, paused ? 1 : 0) << (paused ? "paused" : "running");
    EXPECT_EQ(m_state->getMoney(), moneyAfterTruck + (paused ? 0 : 5));
    TearDown();
    SetUp();
  }
}

TEST_F(EnemyManagerTest, GodHandKillsTheNearestUnitWithinThirtyUnitsFirstOnTies) {
  startBattle();
  cEnemyBase* a = spawn(0, 1, 200.0f);
  cEnemyBase* b = spawn(0, 1, 200.0f);
  cEnemyBase* far = spawn(0, 2, 200.0f);
  m_manager->setGodHandArmed(true);
  m_manager->setGodHandClick(a->getPosition() + Engine::cVector2(0.0f, 10.0f));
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

// One scripted battle: units of every kind on both paths, towers along the
// paths searching each step (some with a minimum range, some for one kind,
// some with a hit table that leaves unit types out at one level) and hurting
// what they pick, slows and fire. The trace holds every search's
// answer of every step (with the units a shell landing on each tower's place
// would hit, in their order), then the outcome.
std::vector<std::string> scriptedBattle(cEnemyManager* manager, cGameState* state,
                                        bool referenceScan) {
  manager->setReferenceScan(referenceScan);
  // Level 0 cannot hurt types 1, 2, 4 and 6; level 1 hurts all but type 0.
  const std::string table =
      "<t hit_coefficient_0=\"1 0 0 1 0 1 0 1\" hit_coefficient_1=\"0 1 1 1 1 1 1 1\"/>";
  Engine::cXML doc(table.c_str(), table.size());
  cNode node(&doc, nullptr, 0, 1.0f, 1.0f);
  struct Tower {
    Engine::cVector2 at;
    float range, minRange;
    int kind;
  };
  std::vector<Tower> towers;
  for (int i = 0; i < 12; ++i)
    towers.push_back({Engine::cVector2(80.0f * float(i), i % 2 ? 250.0f : 40.0f),
                      120.0f + 15.0f * float(i % 4), i % 3 == 0 ? 60.0f : 0.0f,
                      i % 5 == 0 ? cEnemyBase::kAircraft : cEnemyBase::kAnyKind});
  std::vector<std::string> trace;
  for (int second = 0; second < 30; ++second) {
    if (second % 3 == 0)
      for (int id : {0, 0, 1, 2, 3, 5, 6, 7})
        manager->spawnEnemy(id, 0xFFFFFFFFu, 1 + id % 2, float(second % 2) * 1500.0f);
    for (int step = 0; step < 60; ++step) {
      std::string line;
      // The oldest unit stands for a shell's aimed unit, wherever it is.
      const int aimed =
          manager->getUnits().empty() ? -1 : manager->getUnits().front()->getTargetId();
      std::vector<cEnemyBase*> near;
      const auto searchAll = [&] {
        for (const Tower& t : towers) {
          // What a shell landing on the tower's place would hit, in order.
          const float splash = t.range * 0.5f;
          manager->collectUnitsNear(t.at, splash, aimed, near);
          for (cEnemyBase* unit : near)
            if (unit->getTargetId() == aimed ||
                (unit->getPosition() - t.at).getLength() <= unit->getRadius() + splash)
              line += std::to_string(unit->getTargetId()) + ",";
          const int i = int(&t - towers.data());
          cEnemyBase* target = manager->findTarget(t.at, t.range, t.minRange,
                                                   i % 4 < 2 ? &node : nullptr, t.kind, i % 2, {});
          cEnemyBase* exit =
              manager->findUnitNearestToExit(t.at, t.range, cEnemyBase::kAircraft, true);
          line += std::to_string(target ? target->getTargetId() : 0) + "/" +
                  std::to_string(exit ? exit->getTargetId() : 0) + " ";
          if (target) target->takeDamage(1.5f, Engine::cVector2(), iTarget::kDirectHit);
          if (target && step == 0) manager->applySlow(target, 0.5f, 1.0f);
          if (target && step == 30) target->applyDot(1.0f, 2.0f);
        }
      };
      searchAll();
      // Units that come between two searches of one step (carriers drop
      // troops, waves go on) are found by the second: at the start of a
      // path, behind every other unit, and close to its end, ahead of all.
      if (step % 20 == 10) {
        for (cPath* path : *manager->getPaths()) {
          const float last = float(path->getSampleCount());
          manager->spawnEnemy(step % 8, 0xFFFFFFFFu, path->getId(), 0.0f);
          manager->spawnEnemy((step + second) % 8, 0xFFFFFFFFu, path->getId(), last * 0.95f);
        }
        line += "| ";
        searchAll();
      }
      trace.push_back(line);
      manager->update(1.0f / 60.0f);
    }
  }
  trace.push_back("lives " + std::to_string(state->m_lives) + " money " +
                  std::to_string(state->getMoney()) + " destroyed " +
                  std::to_string(state->m_enemiesDestroyed));
  return trace;
}

TEST_F(EnemyManagerTest, TheSearchGridPicksWhatTheReferenceScanPicksEveryStep) {
  startBattle(11);
  const auto reference = scriptedBattle(m_manager, m_state, true);
  TearDown();
  SetUp();
  startBattle(11);
  const auto fast = scriptedBattle(m_manager, m_state, false);
  ASSERT_EQ(reference.size(), fast.size());
  for (std::size_t i = 0; i < reference.size(); ++i)
    ASSERT_EQ(reference[i], fast[i]) << "step " << i;
  // The battle did something worth comparing.
  EXPECT_GT(m_state->m_enemiesDestroyed, 10);
}

// The grid made by a search takes in the units that come before the units
// next move, each in its place in its cell: a vehicle nearer the exit goes
// before the one behind it in their run, or the soldier filed first between
// them would cut the run off before it; a unit beyond the grid's bounds is
// found from its edge cell.
TEST_F(EnemyManagerTest, UnitsListedAfterASearchAreFoundByTheNextOne) {
  startBattle();
  const float last = float(m_paths[1]->getSampleCount());
  cEnemyBase* first = spawn(0, 1, last * 0.5f);
  Engine::cVector2 ahead;
  m_paths[1]->getSample(unsigned(last * 0.805f), &ahead);
  EXPECT_EQ(m_manager->findTarget(ahead, 200.0f, 0.0f, nullptr, cEnemyBase::kAnyKind, 0, {}),
            nullptr);
  cEnemyBase* soldier = spawn(0, 1, last * 0.805f);
  spawn(2, 1, last * 0.800f);
  cEnemyBase* leader = spawn(2, 1, last * 0.810f);
  cEnemyBase* behind = spawn(3, 1, 0.0f);
  EXPECT_EQ(m_manager->findTarget(ahead, 200.0f, 0.0f, nullptr, cEnemyBase::kAnyKind, 0, {}),
            leader);
  EXPECT_EQ(m_manager->findTarget(ahead, 200.0f, 0.0f, nullptr, cEnemyBase::kInfantry, 0, {}),
            soldier);
  EXPECT_EQ(
      m_manager->findUnitNearestToExit(behind->getPosition(), 30.0f, cEnemyBase::kAnyKind, false),
      behind);
  std::vector<cEnemyBase*> near;
  m_manager->collectUnitsNear(behind->getPosition(), 10.0f, first->getTargetId(), near);
  EXPECT_EQ(near, (std::vector<cEnemyBase*>{first, behind}));
}

TEST_F(EnemyManagerTest, AScriptedBattleReplaysExactlyForAFixedSeed) {
  startBattle(5);
  const auto first = scriptedBattle(m_manager, m_state, false);
  TearDown();
  SetUp();
  startBattle(5);
  EXPECT_EQ(scriptedBattle(m_manager, m_state, false), first);
}

}  // namespace
