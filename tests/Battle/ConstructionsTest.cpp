// Engineering constructions: flight and landing, the engineer's credit by
// tower id, the push model with real tanks, the stop point, destruction with
// a vehicle behind, barbed hedgehogs against infantry, the manager's queries,
// the contact grid against the walk of every column.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Battle/cBarbHedgehog.h"
#include "Battle/cHedgehogPushChain.h"
#include "Battle/enemies/cTankBase.h"
#include "ConstructionsFixture.h"

namespace {

using constructiontest::ConstructionsFixture;

const char* kDefinitions =
    "<plain hp=\"100\" damage=\"0.25\"><sprite rect=\"0,0,24,16\"/></plain>"
    "<stiff hp=\"100\" resistance=\"2\" living_distance=\"70\" living_time=\"5\">"
    "<sprite rect=\"0,0,24,16\"/></stiff>"
    "<weak hp=\"100\" living_time=\"1\"><sprite rect=\"0,0,24,16\"/></weak>"
    "<loose hp=\"100\" resistance=\"0\"><sprite rect=\"0,0,24,16\"/></loose>"
    "<bad hp=\"100\" living_time=\"0\" living_distance=\"0\"><sprite rect=\"0,0,24,16\"/></bad>"
    "<bomb hp=\"100\" damage=\"0.1\" explode_chance=\"1\" explode_damage=\"0.5\""
    " explosion_coefficient_0=\"1 1 1 1 1 1 1 1\"><sprite rect=\"0,0,24,16\"/></bomb>"
    "<dud hp=\"100\" damage=\"0.1\" explode_chance=\"0\" explode_damage=\"0.5\">"
    "<sprite rect=\"0,0,24,16\"/></dud>"
    "<barbed hp=\"100\" damage_sec=\"4\" slow_coof=\"0.5\" slow_time=\"2\">"
    "<sprite rect=\"0,0,40,20\"/></barbed>";

// A tank that pushes twice as hard as the fixture's light tank.
const char* kPusher =
    "<pusher internal_id=\"4\" kind=\"1\" speed=\"40\" health=\"100\" money=\"1\""
    " self_radius=\"14\" pressure=\"2\"><base/></pusher>";

int unitId(const char* name) { return cEnemyManager::getEnemyUnitIds().at(name); }

// A hedgehog's "hp" with text after its number is read as the number, and
// the definition is reported in one line; a refused one is replaced.
TEST_F(ConstructionsFixture, AHedgehogsHpWithTextAfterItsNumberIsReadAndReported) {
  struct Row {
    const char* hp;
    float maxHealth;
    const char* warning;  // null: none
  };
  const Row rows[] = {
      {"250", 250.0f, nullptr},
      {" 2.5e2 ", 250.0f, nullptr},
      {"250hp", 250.0f, "(WW) hedgehog hp '250hp' has text after its number; 250 is used"},
      {"120 150", 120.0f, "(WW) hedgehog hp '120 150' has text after its number; 120 is used"},
      {"-5x", 500.0f, "(WW) hedgehog hp -5.000000 replaced by 500"},
  };
  std::string definitions;
  for (std::size_t i = 0; i < std::size(rows); ++i)
    definitions += "<h" + std::to_string(i) + " hp=\"" + rows[i].hp +
                   "\"><sprite rect=\"0,0,24,16\"/></h" + std::to_string(i) + ">";
  startConstructions(definitions);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].hp);
    m_log.clear();
    const std::string name = "h" + std::to_string(i);
    cHedgehog* hedgehog = placeHedgehog(name.c_str(), {300.0f + 40.0f * float(i), 100});
    EXPECT_EQ(hedgehog->getMaxHealth(), rows[i].maxHealth);
    const std::size_t first = m_log.find("(WW)");
    EXPECT_EQ(first != std::string::npos, rows[i].warning != nullptr) << m_log;
    if (rows[i].warning) {
      EXPECT_EQ(m_log.find(rows[i].warning), first) << m_log;
      EXPECT_EQ(m_log.find("(WW)", first + 1), std::string::npos) << m_log;
    }
  }
}

TEST_F(ConstructionsFixture, AThrownConstructionFliesSwellsAndLandsOnItsPlace) {
  startConstructions(kDefinitions);
  const sEngineerRef engineer{7, Engine::cVector2(100, 100), 0, nullptr};
  cHedgehog* hedgehog = placeHedgehog("plain", {300, 100}, 1, &engineer);
  EXPECT_FALSE(hedgehog->isVisible());
  step();
  EXPECT_EQ(hedgehog->getFlightPosition().x, 100.0f);  // waits for its launch
  hedgehog->launch();
  float largest = 0.0f;
  int flightSteps = 0;
  while (hedgehog->isFlying() && flightSteps < 1000) {
    step();
    ++flightSteps;
    largest = std::max(largest, hedgehog->getScale());
    if (hedgehog->getFlightPosition().x < 200.0f) {
      EXPECT_GE(hedgehog->getScale(), 1.0f);
    }
  }
  // 200 units at 100 per second: 120 steps, the last one shorter than a step.
  EXPECT_EQ(flightSteps, 120);
  EXPECT_NEAR(largest, 2.0f, 0.02f);
  EXPECT_EQ(hedgehog->getFlightPosition().x, hedgehog->getConstructionPosition().x);
  step();
  EXPECT_EQ(hedgehog->getScale(), 1.0f);

  // Thrown from where it lands: down in the first step, never larger.
  const sEngineerRef onTheSpot{8, Engine::cVector2(500, 100), 0, nullptr};
  cHedgehog* spot = placeHedgehog("plain", {500, 100}, 1, &onTheSpot);
  spot->launch();
  step();
  EXPECT_FALSE(spot->isFlying());
  EXPECT_EQ(spot->getScale(), 1.0f);

  // A wreck's hedgehog is on the ground and visible at once.
  cHedgehog* wreck = placeHedgehog("plain", {700, 100});
  EXPECT_TRUE(wreck->isVisible());
  EXPECT_FALSE(wreck->isFlying());
}

TEST_F(ConstructionsFixture, ExperienceGoesToTheEngineerByIdOnlyWhileItStands) {
  startConstructions(kDefinitions);
  cEnemyBase* tank = spawn(unitId("tank_light"), 2);
  auto* vehicle = dynamic_cast<cTankBase*>(tank);
  cEngineer* first = addEngineer();
  ASSERT_NE(first, nullptr);
  const int count = first->getConstructionCount();
  const sEngineerRef engineer{first->getTargetId(), Engine::cVector2(100, 100), 0, nullptr};
  cHedgehog* kept = placeHedgehog("plain", {300, 100}, 1, &engineer);
  cHedgehog* orphan = placeHedgehog("plain", {600, 100}, 1, &engineer);
  kept->damageEnemy(vehicle, 0.25f);
  EXPECT_FLOAT_EQ(kept->getDealtDamage(), 25.0f);
  EXPECT_FLOAT_EQ(tank->getHealth(), 75.0f);
  kept->destroy();
  kept->destroy();  // a second destroy credits nothing more
  EXPECT_FLOAT_EQ(first->getExperience(), 25.0f);
  EXPECT_EQ(kept->getDealtDamage(), 0.0f);
  // Still listed (and found) until the next update, which tells the engineer.
  EXPECT_EQ(m_constructions->findConstructionAt({300, 100}, 1), kept);
  step();
  EXPECT_EQ(m_constructions->findConstructionAt({300, 100}, 1), nullptr);
  EXPECT_EQ(first->getConstructionCount(), count - 1);

  // The engineer is sold: a tower built later gets a new id, and the
  // orphan's damage stays with the orphan (a credit or a notice to the sold
  // engineer would touch a deleted tower).
  sell(first);
  cEngineer* later = addEngineer();
  ASSERT_NE(later, nullptr);
  ASSERT_NE(later->getTargetId(), engineer.towerId);
  orphan->damageEnemy(vehicle, 0.1f);
  orphan->destroy();
  EXPECT_FLOAT_EQ(orphan->getDealtDamage(), 10.0f);
  EXPECT_EQ(later->getExperience(), 0.0f);
  step();
  EXPECT_EQ(later->getConstructionCount(), count);
}

struct sPushCase {
  const char* unit;
  const char* hedgehog;
  float speed;  // samples per second of the column
  float wear;   // health per second of the pressed hedgehog
};

TEST_F(ConstructionsFixture, AColumnMovesAtPressureOverResistanceCappedByItsVehicle) {
  const sPushCase cases[] = {
      {"tank_light", "plain", 50.0f / 7.0f, 100.0f / 7.0f},         // ld / lt
      {"pusher", "plain", 100.0f / 7.0f, 200.0f / 7.0f},            // twice the pressure
      {"tank_light", "stiff", 70.0f / 10.0f, 10.0f},                // ld x p / (lt x r)
      {"tank_light", "weak", 40.0f, 100.0f},                        // 50 / 1 capped at 40
      {"tank_light", "loose", 40.0f, 80.0f},                        // no resistance at all
      {"tank_light", "bad", 50.0f / 7.0f, 100.0f / 7.0f},           // 0s replaced by defaults
  };
  for (const sPushCase& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " against " + c.hedgehog);
    startConstructions(kDefinitions, kPusher);
    cHedgehog* hedgehog = placeHedgehog(c.hedgehog, {150, 100});
    cEnemyBase* tank = spawn(unitId(c.unit), 1);
    auto* vehicle = dynamic_cast<cTankBase*>(tank);
    for (int i = 0; i < 60 * 20 && hedgehog->getSpeed() == 0.0f; ++i) step();
    ASSERT_GT(hedgehog->getSpeed(), 0.0f);
    EXPECT_NEAR(vehicle->getSpeed(), c.speed, 1e-3f);
    EXPECT_NEAR(hedgehog->getSpeed(), c.speed, 1e-3f);
    EXPECT_NEAR(hedgehog->getWearRate(), c.wear, 1e-3f);
    EXPECT_EQ(m_constructions->getPushedCount(), 1u);
    TearDown();
  }
}

TEST_F(ConstructionsFixture, APressedHedgehogWearsOutOverItsLivingDistanceAndHurtsThePusher) {
  startConstructions(kDefinitions);
  cHedgehog* hedgehog = placeHedgehog("plain", {150, 100});
  cEnemyBase* tank = spawn(unitId("tank_light"), 1);
  for (int i = 0; i < 60 * 20 && hedgehog->getSpeed() == 0.0f; ++i) step();
  const float startProgress = hedgehog->getPathProgress();
  float lastProgress = startProgress;
  // The update that destroys it also deletes it.
  int i = 0;
  for (; i < 60 * 20 && !m_constructions->getConstructions().empty(); ++i) {
    lastProgress = hedgehog->getPathProgress();
    step();
  }
  ASSERT_LT(i, 60 * 20);
  // Used up after 50 samples: 7 seconds at ld / lt.
  EXPECT_NEAR(lastProgress - startProgress, 50.0f, 0.5f);
  EXPECT_NEAR(float(i) / 60.0f, 7.0f, 0.05f);
  // The tank right behind takes the hedgehog's damage fraction once.
  EXPECT_FLOAT_EQ(tank->getHealth(), 75.0f);
  EXPECT_EQ(m_constructions->getPushedCount(), 0u);
  // The tank runs at its own speed again.
  EXPECT_FLOAT_EQ(dynamic_cast<cTankBase*>(tank)->getSpeed(), 40.0f);
}

TEST_F(ConstructionsFixture, TheStopPointHoldsTheColumnWhileThePressedHedgehogKeepsWearing) {
  startConstructions(kDefinitions);
  m_constructions->setStopPoint({160, 100});
  cHedgehog* hedgehog = placeHedgehog("plain", {150, 100});
  cEnemyBase* tank = spawn(unitId("tank_light"), 1);
  auto* vehicle = dynamic_cast<cTankBase*>(tank);
  for (int i = 0; i < 60 * 20 && hedgehog->getWearRate() == 0.0f; ++i) step();
  steps(0.1f);  // the step that stops it still moves it once
  const Engine::cVector2 held = *hedgehog->getPosition();
  const float health = hedgehog->getHealth();
  steps(1.0f);
  EXPECT_EQ(hedgehog->getPosition()->x, held.x);
  EXPECT_EQ(vehicle->getSpeed(), 0.0f);
  EXPECT_LT(hedgehog->getHealth(), health);
  EXPECT_GT(hedgehog->getWearRate(), 0.0f);
}

TEST_F(ConstructionsFixture, ADestroyedHedgehogExplodesOnlyWithAVehicleBehindAndAChance) {
  struct sCase {
    const char* hedgehog;
    bool tankBehind;
    bool explodes;
  };
  for (const sCase& c : {sCase{"bomb", true, true}, sCase{"dud", true, false},
                         sCase{"bomb", false, false}}) {
    SCOPED_TRACE(c.hedgehog);
    startConstructions(kDefinitions);
    cHedgehog* hedgehog = placeHedgehog(c.hedgehog, {150, 100});
    cEnemyBase* pusher = c.tankBehind ? spawn(unitId("tank_light"), 1) : nullptr;
    for (int i = 0; pusher && i < 60 * 20 && hedgehog->getSpeed() == 0.0f; ++i) step();
    // A soldier beside the hedgehog, on the other path's level.
    cEnemyBase* bystander = spawn(unitId("soldier"), 1);
    bystander->setPosition(*hedgehog->getPosition() + Engine::cVector2(0, 8));
    const float before = bystander->getHealth();
    hedgehog->destroy();
    if (c.explodes) {
      // Power 0.5 x 100 within 2 x 10 of the hedgehog: the pusher and the
      // soldier; the nominal sum counts as dealt (no engineer: it stays).
      EXPECT_LT(bystander->getHealth(), before);
      EXPECT_LT(pusher->getHealth(), 90.0f);
      EXPECT_FLOAT_EQ(hedgehog->getDealtDamage(), 10.0f + 50.0f + 50.0f);
    } else {
      EXPECT_EQ(bystander->getHealth(), before);
      if (pusher) {
        EXPECT_FLOAT_EQ(pusher->getHealth(), 90.0f);
      }
      EXPECT_FLOAT_EQ(hedgehog->getDealtDamage(), pusher ? 10.0f : 0.0f);
    }
    TearDown();
  }
}

TEST_F(ConstructionsFixture, BarbedHedgehogsHurtInfantryAndAreFoundByKind) {
  startConstructions(kDefinitions);
  auto* barbed = new cBarbHedgehog(definition("barbed"), {300, 400}, nullptr, m_paths[2]);
  m_constructions->addConstruction(barbed);
  placeHedgehog("plain", {600, 400}, 2);
  using C = cEngineeringConstruction;
  EXPECT_EQ(m_constructions->findConstructionAt({300, 400}, 1, C::kBarbWireBit, 0), barbed);
  EXPECT_EQ(m_constructions->findConstructionAt({300, 400}, 1, C::kBarbWireBit, C::kHedgehogBit),
            nullptr);
  EXPECT_EQ(m_constructions->findConstructionAt({600, 400}, 1, C::kBarbWireBit, 0), nullptr);

  // The rectangle of 40 x 20 turned by the angle: ends reach along it only.
  struct sPoint {
    float angle, x, y;
    bool inside;
  };
  for (const sPoint& p : {sPoint{0.0f, 318, 400, true}, sPoint{0.0f, 300, 418, false},
                          sPoint{1.5707964f, 300, 418, true}, sPoint{1.5707964f, 318, 400, false}}) {
    barbed->setAngle(p.angle);
    EXPECT_EQ(barbed->containsPoint(p.x, p.y, 1.0f), p.inside) << p.angle << " " << p.x;
  }
  barbed->setAngle(0.0f);

  cEnemyBase* soldier = spawn(unitId("soldier"), 2);
  for (int i = 0; i < 60 * 20 && soldier->getPosition().x < 290.0f; ++i) step();
  steps(0.5f);
  EXPECT_LT(soldier->getHealth(), 10.0f);
  EXPECT_GT(barbed->getDealtDamage(), 0.0f);
}

TEST_F(ConstructionsFixture, ChainsOfHedgehogsAloneStandStill) {
  startConstructions(kDefinitions);
  cHedgehog* a = placeHedgehog("plain", {300, 100});
  cHedgehog* b = placeHedgehog("plain", {310, 100});
  cHedgehogPushChain* ca = m_constructions->findChain(a);
  cHedgehogPushChain* cb = m_constructions->findChain(b);
  m_constructions->addChain(new cHedgehogPushChain(*ca, *cb));
  EXPECT_EQ(m_constructions->pusherOf(b), a);
  EXPECT_EQ(a->getSpeed(), 0.0f);
  EXPECT_EQ(a->getWearRate(), 0.0f);
  EXPECT_EQ(b->getWearRate(), 0.0f);
  // Only the head of a column looks for contacts.
  EXPECT_FALSE(m_constructions->processContacts(a, {1, 0}));
  step();
  EXPECT_EQ(m_constructions->getChains().size(), 1u);  // the two emptied ones went
}

// Columns join and split: every object is found in the chain that holds it,
// and one taken away is in none.
TEST_F(ConstructionsFixture, EachObjectIsFoundInTheChainThatHoldsIt) {
  startConstructions(kDefinitions);
  cHedgehog* a = placeHedgehog("plain", {300, 100});
  cHedgehog* b = placeHedgehog("plain", {310, 100});
  cHedgehog* c = placeHedgehog("plain", {320, 100});
  m_constructions->addChain(
      new cHedgehogPushChain(*m_constructions->findChain(a), *m_constructions->findChain(b)));
  m_constructions->addChain(
      new cHedgehogPushChain(*m_constructions->findChain(a), *m_constructions->findChain(c)));
  cHedgehogPushChain* column = m_constructions->findChain(a);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->getObjects().size(), 3u);
  EXPECT_EQ(m_constructions->findChain(b), column);
  EXPECT_EQ(m_constructions->findChain(c), column);

  // b leaves: a, behind it, goes on alone; c stays where it was.
  m_constructions->removeCollisionObject(b);
  step();  // the emptied chains go
  EXPECT_EQ(m_constructions->findChain(b), nullptr);
  for (cHedgehog* h : {a, c}) {
    cHedgehogPushChain* chain = m_constructions->findChain(h);
    ASSERT_NE(chain, nullptr);
    EXPECT_TRUE(chain->contains(h));
    EXPECT_EQ(chain->getObjects().size(), 1u);
  }
  EXPECT_NE(m_constructions->findChain(a), m_constructions->findChain(c));
  EXPECT_EQ(m_constructions->getChains().size(), 2u);
}

TEST_F(ConstructionsFixture, ResetTakesEveryConstructionAwayAndTellsTheEngineers) {
  startConstructions(kDefinitions);
  cEngineer* tower = addEngineer();
  ASSERT_NE(tower, nullptr);
  const int count = tower->getConstructionCount();
  const sEngineerRef engineer{tower->getTargetId(), Engine::cVector2(100, 100), 0, nullptr};
  placeHedgehog("plain", {300, 100}, 1, &engineer);
  placeHedgehog("plain", {500, 100}, 1, &engineer);
  m_constructions->addCrossroad({300, 100}, 30, *m_pathList);
  m_constructions->reset();
  EXPECT_TRUE(m_constructions->getConstructions().empty());
  EXPECT_TRUE(m_constructions->getCollisionObjects().empty());
  EXPECT_TRUE(m_constructions->getChains().empty());
  EXPECT_EQ(tower->getConstructionCount(), count - 2);
  EXPECT_EQ(m_constructions->getCrossroads().size(), 1u);
}

// A head touching two columns joins the one listed first, wherever the two
// are filed: here one column stands in the head's cell, the other in the
// next cell (the grid's cells are 32 units wide, one edge at x = 128; the
// hedgehogs' radius is 10).
TEST_F(ConstructionsFixture, AHeadJoinsTheFirstListedOfTheColumnsItTouches) {
  struct sCase {
    float firstX, secondX;  // the listed first and second columns
  };
  for (const sCase& c : {sCase{135, 125}, sCase{125, 135}, sCase{130, 129}}) {
    SCOPED_TRACE(std::to_string(c.firstX) + " then " + std::to_string(c.secondX));
    startConstructions(kDefinitions);
    cHedgehog* first = placeHedgehog("plain", {c.firstX, 100});
    cHedgehog* second = placeHedgehog("plain", {c.secondX, 100});
    cHedgehog* head = placeHedgehog("plain", {118, 100});
    ASSERT_TRUE(m_constructions->processContacts(head, {1, 0}));
    cHedgehogPushChain* column = m_constructions->findChain(head);
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(column->contains(first));
    EXPECT_FALSE(column->contains(second));
    TearDown();
  }
}

// A column is found where its rear stands after its own step, even when the
// step took it far from where it was filed when the enemies' step began.
TEST_F(ConstructionsFixture, AColumnIsFoundWhereItsRearMovedEarlierInTheSameStep) {
  // 160 samples (about 80 units) a step.
  const char* racer =
      "<racer internal_id=\"4\" kind=\"1\" speed=\"9600\" health=\"100\" money=\"1\""
      " self_radius=\"14\"><base/></racer>";
  startConstructions(kDefinitions, racer);
  cEnemyBase* fast = spawn(unitId("racer"), 1, 370.0f);
  cEnemyBase* slow = spawn(unitId("tank_light"), 1, 500.0f);
  auto* front = dynamic_cast<cTankBase*>(fast);
  auto* rear = dynamic_cast<cTankBase*>(slow);
  // Filed a cell or more behind the tank.
  ASSERT_LT(fast->getPosition().x, slow->getPosition().x - 64.0f);
  m_manager->update(1.0f / 60.0f);
  // The racer went past and is now just ahead of the tank, which ran into it.
  ASSERT_GT(fast->getPosition().x, slow->getPosition().x);
  ASSERT_LT(fast->getPosition().x, slow->getPosition().x + 28.0f);
  cHedgehogPushChain* column = m_constructions->findChain(rear);
  ASSERT_NE(column, nullptr);
  EXPECT_TRUE(column->contains(front));
  EXPECT_EQ(column->front(), front);
}

// A battle of columns: vehicles of every speed on two straight paths and a
// third one crossing both, hedgehogs on all three. Every step is written
// down (each column in order, its objects, every vehicle's place); the grid
// must give the trace the walk of every column gives.
std::vector<std::string> columnsBattle(cConstructionsManager* manager,
                                       const std::vector<cHedgehog*>& hedgehogs, bool reference,
                                       const std::function<cEnemyBase*(int, int, float)>& spawn,
                                       const std::function<void()>& step, int* longest) {
  manager->setReferenceScan(reference);
  std::map<const iCollisionObject*, std::string> names;
  for (std::size_t i = 0; i < hedgehogs.size(); ++i) names[hedgehogs[i]] = "h" + std::to_string(i);
  const int kinds[] = {1, 2, 3, 4};  // moto, light and heavy tanks, the pusher
  std::vector<std::string> trace;
  int spawned = 0;
  for (int i = 0; i < 60 * 30; ++i) {
    if (i % 20 == 0 && spawned < 60) {
      cEnemyBase* unit = spawn(kinds[spawned % 4], 1 + spawned % 5, float(spawned % 5) * 30.0f);
      if (auto* vehicle = dynamic_cast<iCollisionObject*>(unit))
        names[vehicle] = "t" + std::to_string(unit->getTargetId());
      ++spawned;
    }
    step();
    std::string line;
    for (const cHedgehogPushChain* chain : manager->getChains()) {
      line += "[";
      for (const iCollisionObject* object : chain->getObjects()) {
        auto name = names.find(object);
        line += (name == names.end() ? std::string("?") : name->second) + " ";
      }
      line += "]";
      *longest = std::max(*longest, int(chain->getObjects().size()));
    }
    for (cEnemyBase* unit : cEnemyManager::getInstance()->getUnits()) {
      char at[64];
      std::snprintf(at, sizeof at, " %a,%a", double(unit->getPosition().x),
                    double(unit->getPosition().y));
      line += at;
    }
    trace.push_back(line);
  }
  return trace;
}

TEST_F(ConstructionsFixture, TheContactGridJoinsWhatTheWalkOfEveryColumnJoins) {
  // From the top left to the bottom right: it crosses y = 100 at x = 100
  // and y = 400 at x = 700. Columns head every way: one path comes back
  // from right to left along y = 250, another climbs steeply from the
  // bottom up to the left, crossing y = 100 at x = 650.
  std::string crossing = "<path id=\"3\">";
  for (int x = -100; x <= 1100; x += 50)
    crossing += "<p point=\"" + std::to_string(x) + "," + std::to_string(50 + x / 2) + "\"/>";
  crossing += "</path><path id=\"4\">";
  for (int x = 1100; x >= -100; x -= 100)
    crossing += "<p point=\"" + std::to_string(x) + ",250\"/>";
  crossing += "</path><path id=\"5\">";
  for (int y = 700; y >= -100; y -= 50)
    crossing +=
        "<p point=\"" + std::to_string(600 + (y + 100) / 4) + "," + std::to_string(y) + "\"/>";
  crossing += "</path>";
  std::vector<std::string> traces[2];
  int longest[2] = {0, 0};
  for (int run = 0; run < 2; ++run) {
    startConstructions(kDefinitions, kPusher, crossing);
    std::vector<cHedgehog*> hedgehogs;
    for (auto [x, y, path] : {std::tuple{300.0f, 100.0f, 1}, std::tuple{330.0f, 100.0f, 1},
                              std::tuple{700.0f, 100.0f, 1}, std::tuple{500.0f, 400.0f, 2},
                              std::tuple{400.0f, 250.0f, 3}, std::tuple{900.0f, 500.0f, 3},
                              std::tuple{600.0f, 250.0f, 4}, std::tuple{700.0f, 300.0f, 5}})
      hedgehogs.push_back(placeHedgehog("plain", {x, y}, path));
    traces[run] = columnsBattle(
        m_constructions, hedgehogs, run == 0,
        [this](int id, int path, float progress) { return spawn(id, path, progress); },
        [this] { step(); }, &longest[run]);
    TearDown();
  }
  ASSERT_EQ(traces[0].size(), traces[1].size());
  for (std::size_t i = 0; i < traces[0].size(); ++i)
    ASSERT_EQ(traces[0][i], traces[1][i]) << "step " << i;
  // Columns did form: vehicles behind vehicles and hedgehogs.
  EXPECT_GE(longest[1], 4);
}

}  // namespace
