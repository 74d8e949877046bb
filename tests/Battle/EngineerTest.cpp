// The engineer tower over a real world, real towers and real tanks: charges
// and the throw interval, where it throws, the launch at the throw frame,
// the pause, upgrades, and the experience its hedgehogs earn it.
#include <gtest/gtest.h>

#include "towers/TowersFixture.h"
#include "Battle/cBarbWire.h"
#include "Battle/cConstructionsManager.h"
#include "Battle/cEngineer.h"
#include "Battle/cHedgehog.h"
#include "Battle/enemies/cTankBase.h"
#include "Gfx/sprite/gfxAnimation2.h"

namespace {

// The gun tree's root is an engineer that throws hedgehogs: two at most,
// a charge every 3 s, a throw at most every 2 s (the node's attack speed).
// With `kind` "barb_wire" it throws barbed wire (1 a second, half speed).
std::string engineerTowers(const std::string& kind = "hedgehog") {
  std::string towers = towerstest::towersFile();
  const std::string plain = "<gun self_radius=\"15\">";
  const std::string engineer =
      "<gun self_radius=\"15\" tag=\"engineer\" type=\"" + kind +
      "\" max_constructions=\"2 3 3\" reload_time=\"3 0 3\" throw_sound=\"engineer_throw\">"
      "<animation rect=\"0,0,24,24\" frames=\"4\" fps=\"8\" mode=\"1\" throw_frame=\"2\"/>"
      "<construction hp=\"100\" damage=\"0.5\" self_radius=\"12\" damage_sec=\"1\""
      " slow_coof=\"0.5\"><sprite rect=\"0,0,24,16\"/></construction>";
  towers.replace(towers.find(plain), plain.size(), engineer);
  return towers;
}

class EngineerTest : public towerstest::TowersFixture {
 protected:
  virtual const char* kind() const { return "hedgehog"; }
  void SetUp() override {
    TowersFixture::SetUp();
    startTowers(engineerTowers(kind()));  // the battle fixture makes the constructions manager
    m_constructions->setStopPoint({1000, 404});
  }
  cEngineer* buildEngineer(Engine::cVector2 at = cell(5, 9)) {
    return dynamic_cast<cEngineer*>(build(0, at));
  }
  void play(float seconds) {
    for (int i = 0, n = int(seconds * 60.0f + 0.5f); i < n; ++i) {
      step(1.0f / 60.0f);
      m_constructions->update(1.0f / 60.0f);
    }
  }
  std::vector<cHedgehog*> hedgehogs() const {
    std::vector<cHedgehog*> out;
    for (cEngineeringConstruction* c : m_constructions->getConstructions())
      if (auto* h = dynamic_cast<cHedgehog*>(c)) out.push_back(h);
    return out;
  }
};

TEST_F(EngineerTest, ThrowsTwiceOneIntervalApartThenWaitsForAConstructionToGo) {
  cEngineer* engineer = buildEngineer();
  ASSERT_NE(engineer, nullptr);
  EXPECT_EQ(engineer->getConstructionKind(), cEngineer::kHedgehogKind);
  EXPECT_EQ(engineer->getCharges(), 2);
  ASSERT_FALSE(engineer->getThrowPlaces().empty());
  for (const auto& [path, places] : engineer->getThrowPlaces())
    for (const sThrowPoint& place : places) {
      // Within range, and short of the stop point.
      EXPECT_LT((place.position - engineer->getPosition()).getLength(), 150.0f);
      EXPECT_LT(place.position.x, 1000.0f);
    }
  play(1.9f);
  EXPECT_TRUE(hedgehogs().empty());
  play(0.2f);
  ASSERT_EQ(hedgehogs().size(), 1u);
  // No enemies: the free place nearest the start of the path.
  const float firstX = hedgehogs()[0]->getConstructionPosition().x;
  EXPECT_LT(firstX, engineer->getPosition().x);
  EXPECT_EQ(engineer->getCharges(), 1);
  play(2.0f);
  ASSERT_EQ(hedgehogs().size(), 2u);
  EXPECT_GT(hedgehogs()[1]->getConstructionPosition().x, firstX);  // the next free place
  EXPECT_EQ(engineer->getCharges(), 0);
  // Charges come back one per 3 s, but the two in play hold it back.
  play(6.5f);
  EXPECT_EQ(engineer->getCharges(), 2);
  EXPECT_EQ(hedgehogs().size(), 2u);
  EXPECT_EQ(engineer->getReloadProgress(), 1.0f);
  // One goes: the count comes back, not the charge, and it throws again.
  hedgehogs()[0]->destroy();
  play(1.0f / 60.0f);
  EXPECT_EQ(engineer->getConstructionCount(), 1);
  play(1.0f / 60.0f);
  EXPECT_EQ(hedgehogs().size(), 2u);
  EXPECT_EQ(engineer->getCharges(), 1);
}

TEST_F(EngineerTest, AConstructionLeavesAtTheThrowFrameAndLandsWhereItWasAimed) {
  cEngineer* engineer = buildEngineer();
  play(2.05f);
  ASSERT_EQ(hedgehogs().size(), 1u);
  cHedgehog* hedgehog = hedgehogs()[0];
  EXPECT_FALSE(hedgehog->isVisible());  // already there, not yet thrown
  EXPECT_TRUE(engineer->getPendingConstruction());
  // Frame 2 of an 8 fps animation: a quarter of a second after the throw.
  play(0.3f);
  EXPECT_TRUE(hedgehog->isVisible());
  EXPECT_FALSE(engineer->getPendingConstruction());
  play(3.0f);
  EXPECT_FALSE(hedgehog->isFlying());
  EXPECT_EQ(hedgehog->getFlightPosition().x, hedgehog->getConstructionPosition().x);
}

TEST_F(EngineerTest, WhilePausedNoTimerRunsAndNothingIsThrown) {
  cEngineer* engineer = buildEngineer();
  play(1.0f);
  m_state->m_paused = true;
  const float since = engineer->getSinceThrow();
  const int frame = engineer->getThrowAnimation()->getFrame();
  play(5.0f);
  EXPECT_EQ(engineer->getSinceThrow(), since);
  EXPECT_EQ(engineer->getThrowAnimation()->getFrame(), frame);
  EXPECT_TRUE(hedgehogs().empty());
  m_state->m_paused = false;
  play(1.2f);
  EXPECT_EQ(hedgehogs().size(), 1u);
}

TEST_F(EngineerTest, AnUpgradeAddsTheChargesOfItsLargerMaximumAtOnce) {
  cEngineer* engineer = buildEngineer();
  play(2.1f);
  ASSERT_EQ(engineer->getCharges(), 1);
  engineer->setLevel(1);
  EXPECT_EQ(engineer->getCharges(), 2);
  EXPECT_EQ(engineer->getMaxConstructions(), 3u);
  // A reload time of 0 in the data would refill at every step: it is 1 s.
  play(2.0f);
  EXPECT_EQ(engineer->getCharges(), 2);  // thrown once more and refilled in 1 s
}

TEST_F(EngineerTest, ItThrowsAheadOfTheLeadingTankAndEarnsWhatItsHedgehogDoes) {
  cEngineer* engineer = buildEngineer(cell(8, 9));
  cEnemyBase* tank = spawn(cEnemyManager::getEnemyUnitIds().at("tank_light"), 200.0f);
  play(2.05f);
  ASSERT_EQ(hedgehogs().size(), 1u);
  cHedgehog* hedgehog = hedgehogs()[0];
  // Ahead of the tank, on its path.
  EXPECT_GT(hedgehog->getConstructionPosition().x, tank->getPosition().x);
  EXPECT_NEAR(hedgehog->getConstructionPosition().y, 404.0f, 0.5f);
  const float before = engineer->getExperience();
  // The tank pushes it until it wears out and takes half its health.
  auto listed = [&] {
    for (cEngineeringConstruction* c : m_constructions->getConstructions())
      if (c == hedgehog) return true;
    return false;
  };
  for (int i = 0; i < 60 * 30 && listed() && m_enemies->contains(tank); ++i) play(1.0f / 60.0f);
  ASSERT_TRUE(m_enemies->contains(tank));
  EXPECT_FLOAT_EQ(tank->getHealth(), 50.0f);
  EXPECT_FLOAT_EQ(engineer->getExperience() - before, 50.0f);
}

TEST_F(EngineerTest, MovingTheEngineerCollectsItsPlacesAgain) {
  cEngineer* engineer = buildEngineer(cell(5, 9));
  const float firstBefore = engineer->getThrowPlaces().begin()->second.front().position.x;
  engineer->setPosition(cell(15, 9));
  const float firstAfter = engineer->getThrowPlaces().begin()->second.front().position.x;
  EXPECT_GT(firstAfter, firstBefore + 300.0f);
  // Far from every path: no place, no throw, no charge spent.
  engineer->setPosition(cell(15, 1));
  EXPECT_TRUE(engineer->getThrowPlaces().begin()->second.empty());
  play(3.0f);
  EXPECT_TRUE(hedgehogs().empty());
  EXPECT_EQ(engineer->getCharges(), 2);
}

class WireEngineerTest : public EngineerTest {
 protected:
  const char* kind() const override { return "barb_wire"; }
};

// Barbed wire goes ahead of the leading infantry; the soldier that walks
// through it is hurt and slowed, and what the wire dealt reaches the
// engineer with the next credit.
TEST_F(WireEngineerTest, ItThrowsWireAheadOfInfantryAndEarnsWhatTheWireDeals) {
  cEngineer* engineer = buildEngineer(cell(8, 9));
  ASSERT_NE(engineer, nullptr);
  EXPECT_EQ(engineer->getConstructionKind(), cEngineer::kBarbWireKind);
  cEnemyBase* soldier = spawn(cEnemyManager::getEnemyUnitIds().at("soldier"), 200.0f);
  play(2.05f);
  ASSERT_EQ(m_constructions->getConstructions().size(), 1u);
  auto* wire = dynamic_cast<cBarbWire*>(m_constructions->getConstructions().front());
  ASSERT_NE(wire, nullptr);
  EXPECT_EQ(wire->getEngineerId(), engineer->getTargetId());
  EXPECT_GT(wire->getConstructionPosition().x, soldier->getPosition().x);
  const float before = engineer->getExperience();
  for (int i = 0; i < 60 * 30 && soldier->getPosition().x < wire->getConstructionPosition().x + 30;
       ++i)
    play(1.0f / 60.0f);
  ASSERT_TRUE(m_enemies->contains(soldier));
  const float hurt = 10.0f - soldier->getHealth();
  EXPECT_GT(hurt, 0.0f);
  play(2.1f);
  // Every hurt is on a wire or already credited to the engineer.
  float onWires = 0.0f;
  for (cEngineeringConstruction* c : m_constructions->getConstructions())
    onWires += c->getDealtDamage();
  EXPECT_GT(engineer->getExperience(), before);
  EXPECT_NEAR(engineer->getExperience() - before + onWires, 10.0f - soldier->getHealth(), 1e-4f);
  EXPECT_GE(10.0f - soldier->getHealth(), hurt);
}

}  // namespace
