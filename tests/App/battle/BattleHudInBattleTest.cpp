// What the player reads in the running battle at 1024 x 768: the counters
// (money counting down after a purchase, lives at once, the wave "3/4"), the
// range circle and the buttons with their prices around a clicked tower, the
// panel kept inside the screen's margins, the circle turning "color_wrong"
// under a tower dragged where it cannot stand, and the in-game menu with its
// title, mission number, analytics and questions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Battle/cConstructionsManager.h"
#include "Battle/cHedgehog.h"
#include "BattleInPlay.h"
#include "Battle/hud/cStatistic.h"
#include "Battle/hud/cTowerInfo.h"
#include "Battle/hud/cWaveInfo.h"
#include "Engine/TextUtils.h"
#include "Engine/cXML.h"
#include "Gfx/path/cPath.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/cNode.h"
#include "Widgets/cAnimatedText.h"
#include "Widgets/cPriceButton.h"
#include "Widgets/cSupplyButtonWithCounter.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cUpgradeButton.h"

namespace {

using namespace battle_in_play;

std::string hudText(guiText* text) { return Engine::wideToUtf8(text->getText()); }

int channel(std::uint32_t argb, int shift) { return int(argb >> shift & 0xFF); }

// The pixel `radius` out from `centre` along the ray-th of 16 rays; 0 off
// the screen.
std::uint32_t onRay(const test::Screenshot& shot, Engine::cVector2 centre, float radius, int ray) {
  const float a = float(ray) * 3.14159265f / 8.0f;
  const int x = int(std::lround(centre.x + radius * std::cos(a)));
  const int y = int(std::lround(centre.y + radius * std::sin(a)));
  if (x < 0 || y < 0 || x >= int(shot.width) || y >= int(shot.height)) return 0;
  return shot.pixels[size_t(y) * shot.width + size_t(x)];
}

bool differs(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) return true;
  return false;
}

// How many of the 16 rays differ between two shots `radius` out.
int differingRays(const test::Screenshot& a, const test::Screenshot& b, Engine::cVector2 centre,
                  float radius, int tolerance) {
  int n = 0;
  for (int ray = 0; ray < 16; ++ray)
    if (differs(onRay(a, centre, radius, ray), onRay(b, centre, radius, ray), tolerance)) ++n;
  return n;
}

class BattleHudInBattle : public BattleInPlay {
 protected:
  // Screen radius of a world distance around a world point.
  static float screenRadius(const Engine::cVector2& at, float worldRadius) {
    Engine::cVector2 edge = at;
    edge.x += worldRadius;
    return onScreen(edge).x - onScreen(at).x;
  }
  static float attackRadius(cTowerBase* tower) {
    return tower->getNode()->getAttackRadius(tower->getLevel());
  }
};

TEST_F(BattleHudInBattle, CountersShowMoneyLivesAndWaves) {
  cStatistic* counters = game()->getStatistic();
  cGameState* s = state();
  ASSERT_NE(counters->getMoneyText(), nullptr);
  EXPECT_EQ(hudText(counters->getMoneyText()), "250");
  EXPECT_EQ(hudText(counters->getLivesText()), "20");

  // A purchase counts the money down over the layout's 0.6 s.
  game()->setPause(false);
  dropFromBar(kCellX, kCellY);
  ASSERT_EQ(s->getMoney(), 170);
  m_game->step(6);
  const float midway = counters->getMoneyText()->getCurrentValue();
  EXPECT_LT(midway, 250.0f);
  EXPECT_GT(midway, 170.0f) << "the money jumped instead of counting down";
  m_game->step(60);
  EXPECT_EQ(hudText(counters->getMoneyText()), "170");

  // A lost life shows in the next frame.
  s->m_lives -= 1;
  m_game->step(1);
  EXPECT_EQ(hudText(counters->getLivesText()), "19");

  const int waves = int(game()->getWorld()->getWaveCount());
  ASSERT_GE(waves, 3);
  ASSERT_TRUE(game()->beginWave(2));
  m_game->step(2);
  const std::string third = hudText(counters->getWaveInfo());
  EXPECT_NE(third.find("3/" + std::to_string(waves)), std::string::npos) << third;
  EXPECT_FALSE(counters->getWaveInfo()->isLastWave());
  ASSERT_TRUE(game()->beginWave(waves - 1));
  m_game->step(2);
  EXPECT_TRUE(counters->getWaveInfo()->isLastWave());
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_counters.png");
}

TEST_F(BattleHudInBattle, AClickedTowerShowsItsRangeAndItsButtonsWithPrices) {
  dropFromBar(kCellX, kCellY);
  ASSERT_EQ(towers()->getTowers().size(), 1u);
  cTowerBase* tower = towers()->getTowers().front();
  // The next level bought in the shop and the experience gathered.
  state()->setIntValue("world_1_tower_0_level_0_max_sublevel", 3);
  tower->getNode()->setMaxSublevel(3);
  tower->fillExperience();
  m_game->step(2);
  const test::Screenshot before = m_game->screenshot();
  clickTower(tower);
  m_game->step(2);
  const test::Screenshot after = m_game->screenshot();
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_tower_panel.png");

  // The circle: its rim at the attack radius, the field beyond it untouched.
  const Engine::cVector2 centre = onScreen(tower->getPosition());
  const float r = screenRadius(tower->getPosition(), attackRadius(tower));
  ASSERT_GT(r, 40.0f);
  // Along 16 rays: the rim (a thin light line about r out) changed the
  // field; 1.6 r out nothing did. The panel's buttons may cover a few rays.
  int rim = 0;
  for (int ray = 0; ray < 16; ++ray) {
    bool changed = false;
    for (float dr = -5; dr <= 5; dr += 1)
      changed = changed ||
                differs(onRay(before, centre, r + dr, ray), onRay(after, centre, r + dr, ray), 40);
    if (changed) ++rim;
  }
  EXPECT_GE(rim, 12) << "no rim at the attack radius";
  EXPECT_LE(differingRays(before, after, centre, r * 1.6f, 24), 4)
      << "the circle reaches beyond the attack radius";

  cTowerInfo* panel = game()->getTowerInfo();
  cUpgradeButton* upgrade = panel->getUpgradeButton(3, 0);
  ASSERT_TRUE(upgrade->isVisible());
  EXPECT_EQ(upgrade->getPrice(), tower->getNode()->getPrice(1));
  EXPECT_TRUE(upgrade->isEnabled());
  for (int position : {1, 2, 4, 5}) EXPECT_FALSE(panel->getUpgradeButton(position, 0)->isVisible());
  ASSERT_TRUE(panel->getSellButton()->isVisible());
  EXPECT_EQ(panel->getSellButton()->getPrice(), tower->getSellPrice());
  EXPECT_EQ(panel->getSellButton()->getPrice(), 48) << "80 x the sell coefficient 0.6";
  ASSERT_TRUE(panel->getRepairButton()->isVisible());
  EXPECT_EQ(panel->getRepairButton()->getPrice(), 0);
  EXPECT_FALSE(panel->getRepairButton()->isEnabled()) << "nothing to repair";
  EXPECT_FALSE(panel->getRespawnButton()->isVisible());
  EXPECT_FALSE(panel->getLevelUpMaxButton()->isVisible());
}

// The panel of a tower near any screen edge stays "border_delta" (128, 128,
// 140, 134) inside it: its anchor is the tower's point, clamped; near the
// counters it goes on down until its buttons stand clear of them.
TEST_F(BattleHudInBattle, ThePanelKeepsItsMarginsFromTheScreenEdges) {
  const float width = float(gfxRenderer::screenWidth()),
              height = float(gfxRenderer::screenHeight());
  ASSERT_EQ(width, 1024.0f);
  cWorld* world = game()->getWorld();
  // The free cell nearest the top edge, left of the river.
  Engine::cVector2 best(0, 1e9f);
  for (int y = 80; y < 400; y += 8)
    for (int x = 40; x < 500; x += 8) {
      Engine::cVector2 p = Engine::cVector2(float(x), float(y));
      game()->getPanZoom()->screenToWorld(p);
      if (world->isBuildable(p) >= 1 && float(y) < best.y)
        best = Engine::cVector2(float(x), float(y));
    }
  ASSERT_LT(best.y, 140.0f) << "no tower cell above the top margin to test it with";
  dropFromBar(int(best.x), int(best.y));
  ASSERT_EQ(towers()->getTowers().size(), 1u);
  cTowerBase* tower = towers()->getTowers().front();
  // Ready to upgrade: the upgrade button stands highest above the tower.
  tower->getNode()->setMaxSublevel(3);
  tower->fillExperience();
  clickTower(tower);
  m_game->step(2);
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_panel_margin.png");
  ASSERT_TRUE(game()->getTowerInfo()->getUpgradeButton(3, 0)->isVisible());
  const Engine::cVector2 at = onScreen(tower->getPosition());
  ASSERT_LT(at.y, 140.0f);
  cPriceButton* sell = game()->getTowerInfo()->getSellButton();
  ASSERT_TRUE(sell->isVisible());
  EXPECT_GE(sell->getOrigin().y, 140.0f);
  EXPECT_FLOAT_EQ(sell->getOrigin().x, std::clamp(at.x, 128.0f, width - 128.0f));
  ToolTipTarget counters, panel;
  counters.keepShown(game()->getStatistic()->getGui());
  panel.keepShown(game()->getTowerInfo()->getGui());
  for (const cRect& button : panel.keepClear)
    for (const cRect& counter : counters.keepClear)
      EXPECT_FALSE(button.intersects(counter)) << "a button of the panel covers the counters";
  // Every shown button lies on the screen whole.
  for (guiObject* object : game()->getTowerInfo()->getGui()->getObjects()) {
    auto* button = dynamic_cast<guiButton*>(object);
    if (!button || !button->isVisible() || !button->getCurrentVisual()) continue;
    cRect r;
    button->getCurrentVisual()->getBounds(
        *button->getCurrentVisual()->getPosition() + button->getOrigin(), &r);
    EXPECT_GE(r.left, 0.0f);
    EXPECT_GE(r.top, 0.0f);
    EXPECT_LE(r.right, width);
    EXPECT_LE(r.bottom, height);
  }
}

// Dragged over a free cell the circle is "color_good"; over the river or a
// taken cell it is "color_wrong", on the screen too.
TEST_F(BattleHudInBattle, ADraggedTowerShowsWhereItCannotStand) {
  dropFromBar(kCellX, kCellY);
  ASSERT_EQ(towers()->getTowers().size(), 1u);
  cTowerInfo* panel = game()->getTowerInfo();
  ASSERT_NE(panel->getColorGood(), panel->getColorWrong());
  m_game->step(70);  // the bar's slot is ready again

  struct Over {
    const char* name;
    int x, y;
    bool wrong;
  } const places[] = {{"river", kRiverX, kRiverY, true},
                      {"taken cell", kCellX, kCellY, true},
                      {"free cell", 330, 380, false}};
  for (const Over& place : places) {
    SCOPED_TRACE(place.name);
    cWorld* world = game()->getWorld();
    dragFromBar(place.x, place.y);
    cTowerBase* dragged = towers()->getFloatingTower();
    ASSERT_NE(dragged, nullptr);
    if (!place.wrong) {
      Engine::cVector2 p = dragged->getPosition();
      ASSERT_GE(world->isBuildable(p), 1u) << "pick another free cell for this test";
    }
    EXPECT_EQ(panel->getTower(), dragged);
    EXPECT_EQ(panel->rangeColor(), place.wrong ? panel->getColorWrong() : panel->getColorGood());
    m_game->step(1);
    const test::Screenshot shot = m_game->screenshot();
    m_game->saveScreenshot(GAME_BINARY_DIR "/battle_drag_" + std::string(place.name) + ".png");
    const float r = screenRadius(dragged->getPosition(), attackRadius(dragged));
    // Along 16 rays, whether the rim (a thin line about r out) is red.
    std::vector<bool> reddishRay(16, false);
    for (int ray = 0; ray < 16; ++ray)
      for (float dr = -5; dr <= 5; dr += 1) {
        const std::uint32_t px = onRay(shot, onScreen(dragged->getPosition()), r + dr, ray);
        if (channel(px, 16) - channel(px, 8) > 90) reddishRay[size_t(ray)] = true;
      }
    const auto reddish = std::count(reddishRay.begin(), reddishRay.end(), true);
    if (place.wrong) {
      EXPECT_GE(reddish, 8) << "the rim is not in the wrong colour";
    } else {
      EXPECT_LE(reddish, 2) << "the rim is red over a free cell";
    }
    m_game->release(place.x, place.y);
    m_game->step(70);
  }
}

TEST_F(BattleHudInBattle, TheBackButtonShowsTheMenuWithWorldAndMission) {
  m_game->click(kBackX, kButtonY);
  m_game->step(2);
  ASSERT_EQ(game()->getState(), cGame::kInGameMenu);
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_in_game_menu.png");
  auto title = m_game->findWidget("game/in_game_menu.xml", "info_world_name");
  auto number = m_game->findWidget("game/in_game_menu.xml", "info_mission_nr");
  ASSERT_TRUE(title && number);
  EXPECT_TRUE(title->visible);
  EXPECT_EQ(title->text, "Border Fields") << "the first world's title, translated";
  EXPECT_EQ(number->text, "1");
  for (const char* button :
       {"btnrestart", "btnmission", "btnshop", "btnoptions", "btnexit", "btnright"}) {
    auto widget = m_game->findWidget("game/in_game_menu.xml", button);
    ASSERT_TRUE(widget) << button;
    EXPECT_TRUE(widget->visible) << button;
  }
}

// Restart and leaving for the missions end the mission's timed event with
// its id and the reason, and ask first; leaving the game asks first too.
TEST_F(BattleHudInBattle, MenuCommandsReportTheirReasonAndAskFirst) {
  struct Command {
    const char* button;
    const char* reason;  // null: no report
    const char* question;
    const char* answer;
    int modeAfter;
  } const commands[] = {
      {"btnexit", nullptr, "game/confirmation_exit.xml", "btnright", App::kBattle},
      {"btnrestart", "restart", "game/confirmation_restart.xml", "btnleft", App::kBattle},
      {"btnmission", "quit", "game/confirmation_exit.xml", "btnleft", App::kMissionSelection},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.button);
    ASSERT_EQ(m_game->mode(), App::kBattle);
    dropFromBar(kCellX, kCellY);
    ASSERT_FALSE(towers()->getTowers().empty());
    m_game->click(kBackX, kButtonY);
    m_game->step(2);
    ASSERT_EQ(game()->getState(), cGame::kInGameMenu);
    const size_t reports = m_game->reportedEvents().size();
    ASSERT_TRUE(m_game->clickWidget("game/in_game_menu.xml", c.button));
    m_game->step(2);
    const auto& events = m_game->reportedEvents();
    if (c.reason) {
      ASSERT_GT(events.size(), reports);
      const test::ReportedEvent& end = events[reports];
      EXPECT_EQ(end.kind, "end");
      EXPECT_EQ(end.name, "play_mission");
      const std::vector<std::pair<std::string, std::string>> pairs = {{"world_mission_id", "1_0"},
                                                                      {"reason", c.reason}};
      EXPECT_EQ(end.pairs, pairs);
    } else {
      EXPECT_EQ(events.size(), reports);
    }
    ASSERT_NE(question(), nullptr) << "no question before " << c.button;
    auto asked = m_game->findWidget(c.question, "btnleft");
    ASSERT_TRUE(asked && asked->visible);
    m_game->saveScreenshot(GAME_BINARY_DIR "/battle_question_" + std::string(c.button) + ".png");
    ASSERT_TRUE(answer(c.question, c.answer));
    EXPECT_TRUE(running(c.modeAfter, 600));
    if (c.modeAfter != App::kBattle) continue;
    EXPECT_EQ(game()->getState(), cGame::kPlaying);
    if (std::string(c.button) == "btnrestart") {
      EXPECT_TRUE(towers()->getTowers().empty()) << "the restarted mission kept a tower";
      EXPECT_EQ(state()->getMoney(), 250);
      EXPECT_TRUE(state()->m_paused);
      EXPECT_EQ(m_game->reportedEvents().back().kind, "begin");
    } else {
      EXPECT_FALSE(towers()->getTowers().empty());
      EXPECT_EQ(m_game->reportedEvents().size(), reports) << "declining reported something";
    }
  }
}

TEST_F(BattleHudInBattle, LeavingTheGameFromTheMenuAsksAndEndsTheMission) {
  m_game->click(kBackX, kButtonY);
  m_game->step(2);
  ASSERT_TRUE(m_game->clickWidget("game/in_game_menu.xml", "btnexit"));
  m_game->step(2);
  ASSERT_NE(question(), nullptr);
  const size_t reports = m_game->reportedEvents().size();
  ASSERT_TRUE(answer("game/confirmation_exit.xml", "btnleft"));
  EXPECT_TRUE(running(App::kMainMenu, 600));
  const auto& events = m_game->reportedEvents();
  ASSERT_GT(events.size(), reports);
  EXPECT_EQ(events[reports].name, "play_mission");
  EXPECT_EQ(events[reports].kind, "end");
  const std::vector<std::pair<std::string, std::string>> pairs = {{"world_mission_id", "1_0"},
                                                                  {"reason", "quit"}};
  EXPECT_EQ(events[reports].pairs, pairs);
}

// A hedgehog on the road, worn to 70 %: its bar shows 30 units above it,
// 40 wide, red from the left up to 70 % of it and dark beyond. At full
// health it shows none.
TEST_F(BattleHudInBattle, AWornHedgehogShowsItsHealthBar) {
  cPath* road = game()->getWorld()->getPaths().front();
  Engine::cVector2 at;
  ASSERT_TRUE(road->getSample(road->getSampleCount() / 2, &at));
  const std::string definition =
      "<construction hp=\"100\" self_radius=\"14\">"
      "<sprite texture=\"towers/barb_hedgehog.png\" hotspot=\"32,24\"/></construction>";
  Engine::cXML node(definition.c_str(), definition.size());
  auto* hedgehog = new cHedgehog(&node, at, nullptr, road);
  game()->getConstructionsManager()->addConstruction(hedgehog);
  m_game->step(1);
  const test::Screenshot whole = m_game->screenshot();

  // Pushed for 0.75 s at 40 hit points a second.
  hedgehog->setWearRate(40.0f);
  hedgehog->update(0.75f);
  hedgehog->setWearRate(0.0f);
  ASSERT_FLOAT_EQ(hedgehog->getHealthPercent(), 70.0f);
  m_game->step(1);
  const test::Screenshot worn = m_game->screenshot();
  worn.savePng(GAME_BINARY_DIR "/battle_worn_hedgehog.png");

  const Engine::cVector2 p = hedgehog->getConstructionPosition();
  const float left = std::ceil(p.x - 20.0f), y = p.y - 30.0f + 3.0f;
  auto pixel = [&](const test::Screenshot& shot, float worldX) {
    const Engine::cVector2 s = onScreen(Engine::cVector2(worldX, y));
    return shot.pixels[size_t(s.y) * shot.width + size_t(s.x)];
  };
  for (float x : {left + 3.0f, left + 25.0f}) {
    const std::uint32_t red = pixel(worn, x);
    EXPECT_TRUE(channel(red, 16) > 180 && channel(red, 16) > channel(red, 8) + 60 &&
                channel(red, 16) > channel(red, 0) + 60)
        << "fill at " << x - left << ": " << std::hex << red;
    EXPECT_TRUE(differs(red, pixel(whole, x), 40)) << "no bar at full health";
  }
  const std::uint32_t back = pixel(worn, left + 31.0f);
  EXPECT_TRUE(channel(back, 16) < 90 && channel(back, 8) < 90 && channel(back, 0) < 90)
      << "back: " << std::hex << back;
}

}  // namespace
