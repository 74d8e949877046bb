// Barbed wire over a real enemy side: its values by level and engineer, its
// rotated-rectangle area, the credit every two seconds, infantry hurt and
// slowed on its own bridge level only, the vehicle that runs over it, and
// the wire a wreck leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "Battle/cBarbWire.h"
#include "ConstructionsFixture.h"
#include "Battle/enemies/cTrooperBase.h"
#include "Progress/cNode.h"
#include "Battle/towers/Explosions.h"

namespace {

using constructiontest::ConstructionsFixture;

const char* kWires =
    "<wire damage=\"0.1 0.2 0.3\" damage_sec=\"4 5 6\" slow_coof=\"0.5 0.4 0.3\" slow_time=\"1 2\">"
    "<sprite rect=\"0,0,40,20\"/></wire>"
    "<bare><sprite rect=\"0,0,40,20\"/></bare>"
    "<slowing damage=\"0.25\" damage_sec=\"1\" slow_coof=\"0.5\" slow_time=\"2\">"
    "<sprite rect=\"0,0,40,20\"/></slowing>"
    "<plain hp=\"100\"><sprite rect=\"0,0,24,16\"/></plain>"
    "<node hit_coefficient_0=\"2 2 1 0.5 1 1 0 0\" hit_coefficient_1=\"1 1 1 1 1 1 1 1\""
    " hit_coefficient_2=\"2 2 1 0.5 1 1 0 0\"/>";

// The wire a wreck leaves.
const char* kWreckWire =
    "<towers_world><common><towers><tower_a><level_2>"
    "<construction damage=\"0.25\" damage_sec=\"2\"><sprite rect=\"0,0,40,20\"/>"
    "</construction></level_2></tower_a></towers></common></towers_world>";

int wireUnitId(const char* name) { return cEnemyManager::getEnemyUnitIds().at(name); }

class BarbWireTest : public ConstructionsFixture {
 protected:
  void SetUp() override {
    ConstructionsFixture::SetUp();
    begin();
  }
  // A fresh battle (also for the next case of a table).
  void begin() {
    writeData("game/towers_world_0.xml", kWreckWire);
    startConstructions(kWires);
    m_node = std::make_unique<cNode>(definition("node"), nullptr, 0, 1.0f, 1.0f);
  }
  void TearDown() override {
    ConstructionsFixture::TearDown();
    m_node.reset();
  }
  cBarbWire* placeWire(const char* name, Engine::cVector2 at, int pathId = 2,
                       const sEngineerRef* engineer = nullptr) {
    auto* wire = new cBarbWire(definition(name), at, engineer, m_paths[pathId]);
    m_constructions->addConstruction(wire);
    return wire;
  }
  bool listed(cEngineeringConstruction* construction) const {
    for (cEngineeringConstruction* c : m_constructions->getConstructions())
      if (c == construction) return true;
    return false;
  }
  std::unique_ptr<cNode> m_node;
};

TEST_F(BarbWireTest, ValuesByLevelAndEngineer) {
  struct sCase {
    const char* definition;
    bool engineer;
    unsigned level;
    bool node;
    int unitType;
    float damageFor, perSecond, slow, slowTime;
  };
  const sCase cases[] = {
      // A wreck's wire: level 0, the same share for every unit type.
      {"wire", false, 2, true, 3, 0.1f, 4.0f, 0.5f, 1.0f},
      // Level 2 with the engineer's node: 0.3 x its coefficient for (2, type);
      // "slow_time" lacks its third value and keeps the default 3 s.
      {"wire", true, 2, true, 0, 0.3f * 2.0f, 6.0f, 0.3f, 3.0f},
      {"wire", true, 2, true, 3, 0.3f * 0.5f, 6.0f, 0.3f, 3.0f},
      {"wire", true, 2, true, 6, 0.0f, 6.0f, 0.3f, 3.0f},
      {"wire", true, 1, false, 2, 0.2f, 5.0f, 0.4f, 2.0f},
      // Nothing given: 10.0 of a vehicle's health, 1 per second, no slow, 3 s.
      {"bare", false, 0, false, 2, 10.0f, 1.0f, 1.0f, 3.0f},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(std::string(c.definition) + " level " + std::to_string(c.level) + " type " +
                 std::to_string(c.unitType));
    const sEngineerRef engineer{7, Engine::cVector2(300, 300), c.level,
                                c.node ? m_node.get() : nullptr};
    cBarbWire wire(definition(c.definition), {300, 400}, c.engineer ? &engineer : nullptr,
                   m_paths[2]);
    EXPECT_FLOAT_EQ(wire.getDamageFor(c.unitType), c.damageFor);
    EXPECT_FLOAT_EQ(wire.getDamagePerSecond(), c.perSecond);
    EXPECT_FLOAT_EQ(wire.getSlowFactor(), c.slow);
    EXPECT_FLOAT_EQ(wire.getSlowTime(), c.slowTime);
    EXPECT_EQ(wire.getKind(), cEngineeringConstruction::kBarbWireBit);
  }
}

TEST_F(BarbWireTest, AreaIsTheTurnedRectangleInsideItsCircle) {
  cBarbWire* wire = placeWire("wire", {300, 400});
  // 40 x 20: half the diagonal.
  EXPECT_FLOAT_EQ(wire->getRadius(), 0.5f * std::sqrt(40.0f * 40.0f + 20.0f * 20.0f));
  struct sPoint {
    float angle, x, y, r;
    bool inside;
  };
  const float edge = wire->getRadius() + 1.0f;
  const sPoint points[] = {
      {0.0f, 319.5f, 400.0f, 1.0f, true},    // along the wire, within its half-length + r
      {0.0f, 321.0f, 400.0f, 1.0f, false},   // just past its end
      {0.0f, 300.0f, 410.5f, 1.0f, true},    // across, within half its width + r
      {0.0f, 300.0f, 411.5f, 1.0f, false},
      {0.0f, 320.9f, 410.9f, 1.0f, false},   // in the rectangle's reach, beyond the circle
      {0.0f, 300.0f + edge, 400.0f, 1.0f, false},  // exactly radius + r away: outside
      {1.5707964f, 300.0f, 419.5f, 1.0f, true},    // turned a quarter: ends across the path
      {1.5707964f, 319.5f, 400.0f, 1.0f, false},
  };
  for (const sPoint& p : points) {
    wire->setAngle(p.angle);
    EXPECT_EQ(wire->containsPoint(p.x, p.y, p.r), p.inside) << p.angle << " " << p.x << "," << p.y;
  }
}

TEST_F(BarbWireTest, DealtDamageReachesTheEngineerEveryTwoSecondsWhileItStands) {
  cEngineer* tower = addEngineer();
  ASSERT_NE(tower, nullptr);
  const sEngineerRef engineer{tower->getTargetId(), Engine::cVector2(300, 400), 0, nullptr};
  cBarbWire* wire = placeWire("wire", {300, 400}, 2, &engineer);
  wire->addDealtDamage(5.0f);
  for (int i = 1; i <= 4; ++i) {
    m_constructions->update(0.5f);
    EXPECT_EQ(tower->getExperience(), 0.0f) << "step " << i << ": 2.0 s is not past 2.0";
  }
  m_constructions->update(0.5f);
  EXPECT_FLOAT_EQ(tower->getExperience(), 5.0f);
  EXPECT_EQ(wire->getDealtDamage(), 0.0f);

  // The engineer is sold: the total keeps growing on the wire.
  sell(tower);
  wire->addDealtDamage(3.0f);
  for (int i = 0; i < 5; ++i) m_constructions->update(0.5f);
  wire->addDealtDamage(2.0f);
  for (int i = 0; i < 5; ++i) m_constructions->update(0.5f);
  EXPECT_FLOAT_EQ(wire->getDealtDamage(), 5.0f);
}

// A soldier walks through the wire: slowed from its first check, hurt from
// the second at the wire's rate, and still slowed for the slow time after
// its last hurt. A wire under a bridge leaves a soldier on the bridge alone.
TEST_F(BarbWireTest, InfantryIsHurtAndSlowedOnItsOwnBridgeLevelOnly) {
  struct sCase {
    const char* name;
    bool bridge;    // path 2 crosses a bridge over x 200..400
    int wirePath;   // the path the wire was thrown on
    bool affected;
  };
  const sCase cases[] = {
      {"no bridges", false, 2, true},
      {"both on the bridge", true, 2, true},
      {"wire under the bridge, soldier on it", true, 1, false},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bridge) m_paths[2]->addBridge(200.0f, 400.0f, 400.0f, 400.0f);
    cBarbWire* wire = placeWire("slowing", {300, 400}, c.wirePath);
    EXPECT_EQ(wire->isOffBridge(), !(c.bridge && c.wirePath == 2));
    auto* soldier = dynamic_cast<cTrooperBase*>(spawn(wireUnitId("soldier"), 2, 100.0f));
    ASSERT_NE(soldier, nullptr);
    // Walk through and on until the slow has worn off well after the last hurt.
    float slowest = 1.0f, t = 0.0f, lastHurt = -1.0f, released = -1.0f, health = 10.0f;
    while (t < 30.0f && !(lastHurt >= 0.0f && t > lastHurt + 3.0f)) {
      step();
      t += 1.0f / 60.0f;
      slowest = std::min(slowest, soldier->getWireSlowFactor());
      if (soldier->getHealth() < health) {
        health = soldier->getHealth();
        lastHurt = t;
        released = -1.0f;
      }
      if (lastHurt >= 0.0f && released < 0.0f && soldier->getWireSlowFactor() == 1.0f) released = t;
      if (!c.affected && soldier->getPosition().x > 400.0f) break;
    }
    if (!c.affected) {
      EXPECT_GT(soldier->getPosition().x, 400.0f) << "it walked past the wire";
      EXPECT_EQ(slowest, 1.0f);
      EXPECT_EQ(soldier->getHealth(), 10.0f);
      EXPECT_EQ(wire->getDealtDamage(), 0.0f);
      TearDown();
      begin();
      continue;
    }
    EXPECT_EQ(slowest, 0.5f);
    const float hurt = 10.0f - soldier->getHealth();
    // About 1 a second over the time it took to cross 40 + 2 x 6 at half speed.
    EXPECT_GT(hurt, 1.0f);
    EXPECT_NEAR(wire->getDealtDamage(), hurt, 1e-4f) << "every hurt is counted on the wire";
    EXPECT_TRUE(listed(wire)) << "infantry does not destroy the wire";
    // The slow outlasts the last hurt by the slow time, 2 s.
    EXPECT_NEAR(released - lastHurt, 2.0f, 0.05f);
    TearDown();
    begin();
  }
}

// The first vehicle over the wire takes its share of its full health (times
// the engineer's coefficient) and destroys it; the damage goes to the
// engineer with the destruction.
TEST_F(BarbWireTest, AVehicleRunningOverItTakesItsShareAndDestroysIt) {
  struct sCase {
    const char* unit;
    bool engineer;
    float damage;
  };
  const sCase cases[] = {
      {"tank_light", false, 0.25f * 100.0f},
      {"tank_heavy", true, 0.25f * 0.5f * 300.0f},  // level 0 coefficient of type 3
      {"moto", true, 0.25f * 2.0f * 40.0f},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.unit);
    cEngineer* tower = addEngineer();
    ASSERT_NE(tower, nullptr);
    const sEngineerRef engineer{tower->getTargetId(), Engine::cVector2(300, 300), 0, m_node.get()};
    cBarbWire* wire = placeWire("slowing", {300, 400}, 2, c.engineer ? &engineer : nullptr);
    cEnemyBase* vehicle = spawn(wireUnitId(c.unit), 2, 600.0f);
    const float health = vehicle->getHealth();
    for (int i = 0; i < 60 * 20 && listed(wire) && vehicle->getPosition().x < 400.0f; ++i) step();
    EXPECT_FALSE(listed(wire));
    EXPECT_FLOAT_EQ(health - vehicle->getHealth(), c.damage);
    EXPECT_FLOAT_EQ(tower->getExperience(), c.engineer ? c.damage : 0.0f);
    TearDown();
    begin();
  }
}

// A wreck leaves a wire turned along the path unless a collision object or
// another wire is within the wire's width; a vehicle there takes its share.
TEST_F(BarbWireTest, AWreckLeavesAWireWhereNothingStandsInItsWay) {
  cPath* path = m_paths[2];
  auto* first = dynamic_cast<cBarbWire*>(createBarbWireFromWreck(300.0f, 400.0f, path));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(listed(first));
  EXPECT_NEAR(first->getAngle(), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(first->getDamagePerSecond(), 2.0f);
  EXPECT_EQ(createBarbWireFromWreck(330.0f, 400.0f, path), nullptr) << "another wire within 40";
  EXPECT_NE(createBarbWireFromWreck(400.0f, 400.0f, path), nullptr);

  placeHedgehog("plain", {600, 400}, 2);
  EXPECT_EQ(createBarbWireFromWreck(620.0f, 400.0f, path), nullptr) << "a hedgehog in the way";

  cEnemyBase* tank = spawn(wireUnitId("tank_light"), 1, 400.0f);
  step();  // on the field and among the collision objects
  const Engine::cVector2 at = tank->getPosition();
  const std::size_t before = m_constructions->getConstructions().size();
  EXPECT_EQ(createBarbWireFromWreck(at.x + 10.0f, at.y, m_paths[1]), nullptr);
  EXPECT_FLOAT_EQ(tank->getHealth(), 75.0f) << "the tank takes the wire's share instead";
  EXPECT_EQ(m_constructions->getConstructions().size(), before);
}

}  // namespace
