// The unit bars through the recording device: where a bar starts, how much
// of its fill shows, which tower bars a phase shows, and the fractions that
// must stay within the bar.
#include <gtest/gtest.h>

#include <memory>

#include "Battle/hud/cHealthBar.h"
#include "Battle/enemies/cEnemyBase.h"
#include "HudFixture.h"

namespace {

// Every section with 61 px wide pictures; the tower's health bar 40 px up.
const char* kBarsLayout =
    "<h><enemy><bar_back texture=\"ui/health_back.png\" rect=\"0,0,61,8\"/>"
    "<bar_fore texture=\"ui/health_fill_red.png\" rect=\"0,0,61,8\"/></enemy>"
    "<tower health_delta=\"0,-40\" icon_rank_delta=\"10,10\">"
    "<bar_back texture=\"ui/health_back.png\" rect=\"0,0,61,8\"/>"
    "<bar_fore texture=\"ui/health_fill_green.png\" rect=\"0,0,61,8\"/>"
    "<icon_upgrade texture=\"icons/upgrade.png\" rect=\"0,0,48,48\"/></tower>"
    "<experience experience_delta=\"0,30\"><bar_back texture=\"ui/health_back.png\" rect=\"0,0,61,8\"/>"
    "<bar_fore texture=\"ui/health_fill_amber.png\" rect=\"0,0,61,8\"/></experience>"
    "<experience_max experience_delta=\"0,50\"><bar_back texture=\"ui/health_back.png\" rect=\"0,0,61,8\"/>"
    "<bar_fore texture=\"ui/health_fill_amber.png\" rect=\"0,0,61,8\"/></experience_max>"
    "</h>";

class HealthBarTest : public hudtest::HudFixture {
 protected:
  void SetUp() override {
    copyHudData({});
    writeData("game/healthbar.xml", kBarsLayout);
    ASSERT_TRUE(startBattle());
  }
  std::vector<battletest::DrawnQuad> drawn(const std::function<void()>& draw) {
    beginDraw();
    draw();
    return endDrawQuads();
  }
  static float width(const battletest::DrawnQuad& q) { return q.corner[3].x - q.corner[0].x; }
};

TEST_F(HealthBarTest, BarStartsHalfItsWidthLeftAndShowsItsShareOfTheFill) {
  cHealthBar bars;
  struct Row {
    float fraction;
    float foreWidth;
  };
  // The back is 61 wide: half 30, so a bar at x = 100.4 starts at 71.
  for (const Row row : {Row{0.5f, 30.5f}, Row{1.0f, 61.0f}, Row{1.5f, 61.0f}, Row{-0.3f, 0.0f}}) {
    const auto quads = drawn([&] { bars.drawBar(Engine::cVector2(100.4f, 50.2f), row.fraction); });
    ASSERT_GE(quads.size(), 1u) << row.fraction;
    EXPECT_FLOAT_EQ(quads[0].corner[0].x, 71.0f);
    EXPECT_FLOAT_EQ(quads[0].corner[0].y, 51.0f);
    const float fore = quads.size() > 1 ? width(quads[1]) : 0.0f;
    // Whole pixels of the atlas picture, scaled to the layout's size.
    EXPECT_NEAR(fore, row.foreWidth, 1.5f) << row.fraction;
  }
}

TEST_F(HealthBarTest, EnemyBarShowsOnlyWhenHurtAndAboveTheUnit) {
  auto units = xml(
      "<soldier internal_id=\"0\" kind=\"0\" health=\"100\" health_delta=\"0,-16\"><base/></soldier>");
  std::unique_ptr<cEnemyBase> unit(createEnemyUnit(units.get(), 0));
  ASSERT_NE(unit, nullptr);
  unit->loadParams(0xFFFFFFFFu);
  unit->setPosition(Engine::cVector2(200.0f, 300.0f));
  cHealthBar bars;
  EXPECT_TRUE(drawn([&] { bars.drawEnemyHealth(unit.get()); }).empty());
  EXPECT_TRUE(drawn([&] { bars.drawEnemyHealth(nullptr); }).empty());
  unit->takeDamage(1.0f, Engine::cVector2(), iTarget::kDirectHit);
  ASSERT_EQ(unit->getHealthPercent(), 99);
  const auto quads = drawn([&] { bars.drawEnemyHealth(unit.get()); });
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_FLOAT_EQ(quads[0].corner[0].x, 170.0f);
  EXPECT_FLOAT_EQ(quads[0].corner[0].y, 284.0f);
  EXPECT_NEAR(width(quads[1]), 61.0f * 0.99f, 1.5f);
  EXPECT_LT(width(quads[1]), 61.0f);
}

TEST_F(HealthBarTest, ExperienceFractionStaysWithinTheBar) {
  struct Row {
    float experience, low, high, fraction;
  };
  for (const Row row : {Row{50, 0, 100, 0.5f}, Row{250, 100, 200, 1.0f}, Row{20, 100, 200, 0.0f},
                        Row{100, 100, 100, 1.0f}, Row{5, 100, 80, 1.0f}})
    EXPECT_FLOAT_EQ(cHealthBar::experienceFraction(row.experience, row.low, row.high),
                    row.fraction)
        << row.experience << " in " << row.low << ".." << row.high;
}

TEST_F(HealthBarTest, TowerBarsFollowTheTowerAndThePhase) {
  cHealthBar bars;
  cHealthBar::TowerBarValues tower;
  tower.position = Engine::cVector2(300.0f, 200.0f);
  tower.experienceHigh = 100.0f;
  tower.experience = 25.0f;
  // Full health, not ready, not selected: nothing.
  EXPECT_TRUE(drawn([&] { bars.drawTowerBars(tower, false); }).empty());
  // Damaged but free to repair: still no health bar.
  tower.healthPercent = 60;
  EXPECT_TRUE(drawn([&] { bars.drawTowerBars(tower, false); }).empty());
  // Damaged with a repair cost and ready: icon and health bar (40 up).
  tower.repairCost = 30;
  tower.readyToUpgrade = true;
  auto quads = drawn([&] { bars.drawTowerBars(tower, false); });
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_FLOAT_EQ(quads[1].corner[0].y, 160.0f);
  EXPECT_NEAR(width(quads[2]), 61.0f * 0.6f, 1.7f);
  // Selected: the experience bar too, a quarter full, 30 below.
  quads = drawn([&] { bars.drawTowerBars(tower, true); });
  ASSERT_EQ(quads.size(), 5u);
  EXPECT_FLOAT_EQ(quads[3].corner[0].y, 230.0f);
  EXPECT_NEAR(width(quads[4]), 61.0f * 0.25f, 1.5f);
  // At the top of its tree the other experience bar, 50 below.
  tower.topOfTree = true;
  quads = drawn([&] { bars.drawTowerBars(tower, true); });
  ASSERT_EQ(quads.size(), 5u);
  EXPECT_FLOAT_EQ(quads[3].corner[0].y, 250.0f);
  // The management phase: no icon, no health bar, experience for every tower
  // with a type.
  m_state->m_heroManagement = true;
  quads = drawn([&] { bars.drawTowerBars(tower, false); });
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_FLOAT_EQ(quads[0].corner[0].y, 250.0f);
  tower.hasType = false;
  EXPECT_TRUE(drawn([&] { bars.drawTowerBars(tower, false); }).empty());
}

TEST_F(HealthBarTest, MissingSectionsDrawNothing) {
  writeData("game/healthbar.xml", "<h><enemy><bar_back texture=\"ui/health_back.png\""
                                  " rect=\"0,0,61,8\"/></enemy></h>");
  cHealthBar bars;
  EXPECT_TRUE(drawn([&] { bars.drawBar(Engine::cVector2(10, 10), 0.5f); }).empty());
  EXPECT_TRUE(drawn([&] { bars.drawTowerBar(Engine::cVector2(10, 10), 0.5f); }).empty());
  cHealthBar::TowerBarValues tower;
  tower.healthPercent = 10;
  tower.repairCost = 5;
  EXPECT_TRUE(drawn([&] { bars.drawTowerBars(tower, true); }).empty());
  Engine::cVector2 anchor;
  EXPECT_EQ(bars.getExperienceMaxBarAnchor(anchor), Engine::cVector2(0.0f, 0.0f));
}

}  // namespace
