// A new profile's first mission, played through its lessons the way a player
// meets them: the hand shows where to drag the first tower, the pause and
// speed-up buttons light up in turn, a tower ready for an upgrade and then a
// damaged one are pointed at, the first tank calls for the third slot's
// tower, and the won mission shows its banner before the hero-tower phase.
// The mission is the campaign's first map with short waves (two soldiers,
// then one tank) and money enough for every lesson; the experience and the
// damage that start the upgrade and repair lessons are given by the test.
// Screenshots of every hint go to the build folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cMissionManager.h"
#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/hud/cCollectHeroTowers.h"
#include "Battle/hud/cEntryPointMarkerExt.h"
#include "Battle/hud/cMainWaveMarker.h"
#include "Battle/hud/cMissionOver.h"
#include "Battle/hud/cTowerInfo.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Battle/tutorial/cTutorialAntitank.h"
#include "Battle/tutorial/cTutorialTowerDeployment.h"
#include "Battle/tutorial/cTutorialTowerRepair.h"
#include "Battle/tutorial/cTutorialTowerUpgrade.h"
#include "Battle/tutorial/cTutorialTowersManagement.h"
#include "GameDriver.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiManager.h"
#include "LessonsWorld.h"
#include "Platform/pfInput.h"
#include "Progress/cGameState.h"
#include "Progress/cNode.h"
#include "Progress/cTutorial.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cGlowCheckBox.h"
#include "Widgets/cPriceButton.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cToolTipBack.h"
#include "Widgets/cUpgradeButton.h"

namespace {

class FirstMissionLessons : public ::testing::Test {
 protected:
  void SetUp() override {
    test::GameDriver::Options options;
    options.dataFiles["game/world_1.xml"] = lessons_world::twoShortWaves();
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    ASSERT_TRUE(m_game->enterBattle(0, 0));
    // No pixel is checked: frames only simulate (a screenshot draws its own).
    test::GameDriver::setDrawing(false);
  }

  static cTutorialManager& lessons() { return *getTutorialManager(); }
  static cGameState& state() { return *cGameState::getInstance(); }
  static cTowersManager& towers() { return *getGame()->getTowersManager(); }
  static bool lessonRuns(int type) { return lessons().findTutorial(type) != nullptr; }
  static bool lessonSeen(int type) { return lessons().isTutorialShown(type); }

  void shoot(const char* name) {
    m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/lesson_" + name + ".png");
  }
  // Lets a hint's balloon reach the time after which a click closes it.
  void readTip() { m_game->step(150); }

  void clickWorld(const Engine::cVector2& worldPoint) {
    Engine::cVector2 at = worldPoint;
    getGame()->getPanZoom()->worldToScreen(at);
    m_game->click(int(at.x), int(at.y));
    m_game->step(2);
  }
  // Drags a tower from a screen point (a slot of the bar) so that it stands
  // at another.
  void drag(const Engine::cVector2& from, const Engine::cVector2& to) {
    m_game->drag(int(from.x), int(from.y), int(to.x), int(to.y));
  }
  // A button of the tower panel, clicked in the middle of what takes presses.
  bool clickButton(guiButton* button) { return m_game->clickButton(button); }
  // The battle's pause or speed-up box, clicked in its middle.
  void clickBox(int id) { ASSERT_TRUE(m_game->clickBattleBox(id)) << "box " << id; }
  bool boxGlows(int id) {
    auto* box = dynamic_cast<cGlowCheckBox*>(getGame()->getGui()->getObject(id));
    return box && box->getWidgetGlow() && box->getWidgetGlow()->isEnabled();
  }

  std::unique_ptr<test::GameDriver> m_game;
};

TEST_F(FirstMissionLessons, ANewPlayerIsLedThroughTheFirstMission) {
  cGame* game = getGame();
  cToolTip* tips = cToolTip::getInstance();
  ASSERT_NE(tips, nullptr);
  EXPECT_TRUE(state().m_paused) << "the mission starts paused";

  // 1. The hand carries a tower from the first slot to the first build place.
  auto* deployment = dynamic_cast<cTutorialTowerDeployment*>(
      lessons().findTutorial(cTutorialManager::kTowerDeployment));
  ASSERT_NE(deployment, nullptr);
  ASSERT_TRUE(m_game->stepUntil(
      [&] { return deployment->hand().m_phase == cTutorialHand::kRelease; }, 600));
  EXPECT_TRUE(deployment->hand().m_visible);
  ASSERT_NE(deployment->displayTower(), nullptr);
  shoot("1_deployment");
  const Engine::cVector2 slot = deployment->source();
  const Engine::cVector2 place = deployment->hand().m_position;
  m_game->press(int(slot.x), int(slot.y));
  m_game->step(2);
  EXPECT_FALSE(deployment->hand().m_visible) << "a held pointer hides the hand";
  m_game->movePointer(int(slot.x), int(slot.y) - 30);
  m_game->step(2);
  // The player puts the tower where the hand showed it.
  m_game->movePointer(int(place.x), int(place.y));
  m_game->step(3);
  m_game->release(int(place.x), int(place.y));
  m_game->step(3);
  ASSERT_EQ(towers().getTowers().size(), 1u)
      << "built where the hand pointed: from " << slot.x << "," << slot.y << " to " << place.x
      << "," << place.y << " capacity " << int(game->getWorld()->isBuildable(place));
  EXPECT_FALSE(lessonRuns(cTutorialManager::kTowerDeployment));
  EXPECT_TRUE(lessonSeen(cTutorialManager::kTowerDeployment));

  // 2. Paused with a tower on the field: the pause button lights up, tip 2.
  m_game->step(2);
  EXPECT_TRUE(boxGlows(cGame::kPauseBox));
  EXPECT_TRUE(tips->isShowing());
  readTip();
  shoot("2_unpause");
  clickBox(cGame::kPauseBox);
  EXPECT_FALSE(state().m_paused);
  EXPECT_FALSE(boxGlows(cGame::kPauseBox));
  EXPECT_TRUE(lessonSeen(cTutorialManager::kUnpause));
  EXPECT_TRUE(tips->isTipShown(2)) << "the click closed the tip";

  // 3. Running: the speed-up button lights up, tip 9.
  m_game->step(3);
  EXPECT_TRUE(boxGlows(cGame::kSpeedUpBox));
  readTip();
  shoot("3_speedup");
  clickBox(cGame::kSpeedUpBox);
  EXPECT_TRUE(state().m_speedUp);
  m_game->step(2);
  EXPECT_FALSE(boxGlows(cGame::kSpeedUpBox));
  EXPECT_TRUE(lessonSeen(cTutorialManager::kSpeedUp));

  // By now the first wave's only group has released its last soldier: its
  // marker has left the stack at the path's entry (the first stack made).
  ASSERT_TRUE(m_game->stepUntil(
      [&] {
        const cMainWaveMarker* marker = game->getWaveMarker();
        return marker && !marker->getEntryMarkers().empty() &&
               game->getWorld()->getMissionManager()->isAllReleased();
      },
      600));
  m_game->step(2);
  EXPECT_EQ(game->getWaveMarker()->getPendingRemovalCount(), 0u);
  EXPECT_TRUE(game->getWaveMarker()->getEntryMarkers().front()->getShownMarkers().empty());

  // 4. A tower ready for its upgrade: the battle pauses and points at it.
  // (A new profile has bought no upgrade yet: the first tower's next level is
  // opened here, as the shop would.)
  cTowerBase* tower = towers().getTowers().front();
  ASSERT_NE(tower->getNode(), nullptr);
  tower->getNode()->setMaxSublevel(3);
  tower->fillExperience();
  // Not while the player holds the pointer down on the map (a drag): the
  // lesson waits for the release.
  m_game->press(585, 600);
  m_game->step(30);
  EXPECT_FALSE(lessonRuns(cTutorialManager::kTowerUpgrade)) << "began in the middle of a drag";
  m_game->release(585, 600);
  ASSERT_TRUE(m_game->stepUntil([] { return lessonRuns(cTutorialManager::kTowerUpgrade); }, 30));
  m_game->step(2);
  EXPECT_TRUE(state().m_paused);
  EXPECT_TRUE(tips->isShowing());
  readTip();
  shoot("4_upgrade_tower");
  clickWorld(tower->getPosition());
  auto* upgrade =
      dynamic_cast<cTutorialTowerUpgrade*>(lessons().findTutorial(cTutorialManager::kTowerUpgrade));
  ASSERT_NE(upgrade, nullptr);
  EXPECT_EQ(upgrade->getState(), 1) << "selected: the upgrade buttons glow";
  shoot("4_upgrade_buttons");
  // The same at the glow's brightest, where the button must still read as one.
  const cGlow* glow = nullptr;
  for (int position = 1; position <= cTowerInfo::kPositions && !glow; ++position)
    for (int variant = 0; variant < cTowerInfo::kVariants && !glow; ++variant) {
      cUpgradeButton* offered = game->getTowerInfo()->getUpgradeButton(position, variant);
      if (offered && offered->isVisible() && offered->getPriceGlow() &&
          offered->getPriceGlow()->isEnabled())
        glow = offered->getPriceGlow();
    }
  ASSERT_NE(glow, nullptr) << "no glowing upgrade button";
  ASSERT_TRUE(m_game->stepUntil([&] { return (glow->getFactorColor() >> 8 & 0xFF) >= 225; }, 600));
  shoot("4_upgrade_peak");
  bool upgraded = false;
  for (int position = 1; position <= 5 && !upgraded; ++position)
    for (int variant = 0; variant <= 1 && !upgraded; ++variant)
      upgraded = clickButton(game->getTowerInfo()->getUpgradeButton(position, variant));
  ASSERT_TRUE(upgraded);
  m_game->step(2);
  EXPECT_FALSE(lessonRuns(cTutorialManager::kTowerUpgrade));
  EXPECT_TRUE(lessonSeen(cTutorialManager::kTowerUpgrade));
  // The lesson's words and its pause end together.
  EXPECT_FALSE(state().m_paused);
  EXPECT_FALSE(tips->isShowing());
  ASSERT_EQ(towers().getTowers().size(), 1u);
  EXPECT_GT(towers().getTowers().front()->getLevel(), 0);

  // 5. Below half health: tip 6, then the repair button; repairing ends it.
  tower = towers().getTowers().front();
  clickWorld(Engine::cVector2(2000.0f, 2000.0f));  // the panel lets the tower go
  tower->setHealth(tower->getMaxHealth() * 0.3f);
  ASSERT_TRUE(m_game->stepUntil([] { return lessonRuns(cTutorialManager::kTowerRepair); }, 30));
  m_game->step(2);
  EXPECT_TRUE(state().m_paused);
  readTip();
  shoot("5_repair_tower");
  clickWorld(tower->getPosition());
  auto* repair =
      dynamic_cast<cTutorialTowerRepair*>(lessons().findTutorial(cTutorialManager::kTowerRepair));
  ASSERT_NE(repair, nullptr);
  EXPECT_EQ(repair->getState(), 1);
  shoot("5_repair_button");
  ASSERT_TRUE(clickButton(game->getTowerInfo()->getRepairButton()));
  m_game->step(2);
  EXPECT_FALSE(lessonRuns(cTutorialManager::kTowerRepair));
  EXPECT_TRUE(lessonSeen(cTutorialManager::kTowerRepair));
  EXPECT_EQ(tower->getHealthPercent(), 100);
  EXPECT_FALSE(state().m_paused);

  // 6. The first tank: five seconds later the battle pauses and the third
  // slot calls with its hint; building its tower ends the lesson. A drag
  // held across those five seconds is not cut off: the lesson waits for
  // the release.
  ASSERT_FALSE(state().m_paused);
  clickBox(cGame::kSpeedUpBox);
  auto tankStage = [] {
    cTutorial* step = lessons().findTutorial(cTutorialManager::kAntitank);
    return step ? step->getStage() : -1;
  };
  ASSERT_TRUE(m_game->stepUntil([&] { return tankStage() == 1; }, 4000));
  // The player holds the pointer on the map and moves it about.
  m_game->press(585, 300);
  m_game->step(2);
  m_game->movePointer(560, 330);
  ASSERT_TRUE(m_game->stepUntil(
      [] { return lessons().findTutorial(cTutorialManager::kAntitank)->getTimeInStage() > 6.0f; },
      2000));
  EXPECT_FALSE(state().m_paused) << "the lesson stopped the battle in the middle of a drag";
  EXPECT_EQ(tankStage(), 1);
  m_game->release(560, 330);
  ASSERT_TRUE(m_game->stepUntil([&] { return tankStage() == 2; }, 60));
  EXPECT_TRUE(state().m_paused);
  // The paused lesson says why, inside the screen, at the third slot.
  ASSERT_TRUE(m_game->stepUntil([] { return cToolTip::getInstance()->isShowing(); }, 120))
      << "the battle stopped without a hint";
  cToolTipBack* balloon = cToolTip::getInstance()->getBalloon();
  EXPECT_EQ(balloon->getTipIndex(), int(cTutorialAntitank::kTip));
  const float left = balloon->getFlags() & 8 ? balloon->getPosition().x - balloon->getBodyWidth()
                                             : balloon->getPosition().x;
  EXPECT_GE(left, 0.0f);
  EXPECT_LE(left + balloon->getBodyWidth(), 1024.0f);
  m_game->step(10);
  shoot("6_antitank");
  cTowersBarV1* bar = game->getTowersBar();
  Engine::cVector2 third;
  ASSERT_NE(bar->getTowerSlot(2), nullptr);
  bar->getSlotButtonPosition(2, &third);
  // The heavy towers stand on the big cells (those that glow now).
  std::vector<Engine::cVector2> places;
  game->getWorld()->collectCellCenters(2, places);
  ASSERT_FALSE(places.empty());
  Engine::cVector2 free = places.front();
  game->getPanZoom()->worldToScreen(free);
  drag(third, free);
  ASSERT_EQ(towers().getTowers().size(), 2u);
  m_game->step(2);
  EXPECT_FALSE(lessonRuns(cTutorialManager::kAntitank));
  EXPECT_TRUE(lessonSeen(cTutorialManager::kAntitank));
  EXPECT_FALSE(state().m_paused) << "the lesson ended and left the battle standing";

  // 7. The win: the banner fades in; a press cuts it short.
  clickBox(cGame::kSpeedUpBox);
  ASSERT_TRUE(m_game->stepUntil(
      [&] {
        return game->getWorld()->getMissionManager()->isAllReleased() &&
               game->getEnemyManager()->getUnits().empty();
      },
      3000));
  ASSERT_TRUE(m_game->stepUntil(
      [&] {
        return game->getState() != cGame::kPlaying && game->getState() != cGame::kWaveFinished;
      },
      300))
      << "lives " << state().m_lives;
  ASSERT_EQ(game->getState(), cGame::kCollectionWithManagement);
  cCollectHeroTowers* banners = game->getCollection();
  ASSERT_NE(banners, nullptr);
  EXPECT_EQ(banners->getState(), cCollectHeroTowers::kFadingIn);
  EXPECT_TRUE(state().m_heroManagement);
  m_game->step(40);
  EXPECT_EQ(banners->getState(), cCollectHeroTowers::kShown);
  shoot("7_banner");
  m_game->click(40, 300);
  EXPECT_EQ(banners->getState(), cCollectHeroTowers::kFadingOut);
  ASSERT_TRUE(
      m_game->stepUntil([&] { return banners->getState() == cCollectHeroTowers::kHidden; }, 90));
  EXPECT_EQ(game->getState(), cGame::kCollectionWithManagement) << "the phase goes on";
  m_game->step(3);
  // The hero-slot lesson's hand carries the best tower into the first hero
  // slot; the player does the same, and the lesson ends.
  auto* management = dynamic_cast<cTutorialTowersManagement*>(
      lessons().findTutorial(cTutorialManager::kTowersManagement));
  ASSERT_NE(management, nullptr);
  // The tip at the slot and the hand show together, and a click on the
  // grass takes neither: the words stay beside the drag they ask for.
  ASSERT_TRUE(
      m_game->stepUntil([&] { return tips->isShowing() && management->hand().m_visible; }, 300));
  ASSERT_EQ(tips->getBalloon()->getTipIndex(), int(cTutorialTowersManagement::kTip));
  readTip();
  m_game->click(512, 300);
  EXPECT_TRUE(
      m_game->stepUntil([&] { return management->hand().m_visible && tips->isShowing(); }, 300))
      << "a click on the grass took the hand or the words";
  m_game->step(30);
  shoot("7_management");
  Engine::cVector2 from = management->source();
  game->getPanZoom()->worldToScreen(from);
  const Engine::cVector2 to = management->target();
  m_game->drag(int(from.x), int(from.y), int(to.x), int(to.y), 30);
  EXPECT_TRUE(lessonSeen(cTutorialManager::kTowersManagement));
  EXPECT_FALSE(lessonRuns(cTutorialManager::kTowersManagement));
  ASSERT_TRUE(clickButton(
      dynamic_cast<guiButton*>(bar->getLeftManager()->getObject(cTowersBarV1::kDoneButton))));
  m_game->step(3);
  shoot("7_done");
  // With towers still on the field Done may ask once more; yes ends the phase.
  if (m_game->findWidget("game/confirmation_hero.xml", "btnleft")) {
    ASSERT_TRUE(m_game->clickWidget("game/confirmation_hero.xml", "btnleft"));
    m_game->step(3);
  }
  EXPECT_EQ(game->getState(), cGame::kMissionOverDialog);
  EXPECT_TRUE(game->getMissionOver()->isShown());

  // What the profile keeps.
  state().saveGame();
  const unsigned seen = unsigned(state().getIntValue("tutorial_already_shown", 0));
  for (int type : {0, 1, 2, 3, 6, 7, 11}) EXPECT_TRUE(seen & (1u << type)) << "type " << type;
}

// A tournament opening with a tank: the anti-tank lesson runs there as in the
// campaign. Its call comes after five seconds of battle: paused, the lesson's
// clock stands. The player who pauses with Space in the very frame the call
// comes due holds it too; the first step the battle runs again makes the call,
// which pauses the battle and lights the big cells.
TEST(TankLessonInATournament, StartsAndCallsOnlyInARunningStep) {
  std::string world = lessons_world::twoShortWaves();
  const std::string soldier = "enemy_id=\"soldier\"";
  const std::size_t first = world.find(soldier);
  ASSERT_NE(first, std::string::npos);
  world.replace(first, soldier.size(), "enemy_id=\"tank_light\"");
  test::GameDriver::Options options;
  options.dataFiles["game/world_1.xml"] = world;
  test::GameDriver driver(std::move(options));
  ASSERT_TRUE(driver.enterMainMenuWithProfile());
  cGameState& state = *cGameState::getInstance();
  state.m_tournamentBattle = true;
  ASSERT_TRUE(driver.enterBattle(0, 0));
  cGame* game = getGame();
  cTutorialManager& lessons = *getTutorialManager();
  game->setPause(false);
  ASSERT_TRUE(driver.stepUntil(
      [&] { return lessons.findTutorial(cTutorialManager::kAntitank) != nullptr; }, 600))
      << "no lesson in the tournament";
  cTutorial* step = lessons.findTutorial(cTutorialManager::kAntitank);
  EXPECT_EQ(step->getStage(), 1);

  // Paused by the player: the lesson's clock stands.
  driver.tapKey(pf::SCAN_SPACE);
  ASSERT_TRUE(state.m_paused);
  const float waited = step->getTimeInStage();
  driver.step(8 * 60);
  EXPECT_EQ(step->getTimeInStage(), waited);
  EXPECT_EQ(step->getStage(), 1);
  driver.tapKey(pf::SCAN_SPACE);
  ASSERT_FALSE(state.m_paused);

  // Space held down in the frame whose clock passes the call time.
  const float frame = 0.016f * float(state.m_speedUpFactor);
  ASSERT_TRUE(driver.stepUntil([&] { return step->getTimeInStage() + frame > 5.0f; }, 600));
  ASSERT_EQ(step->getStage(), 1);
  driver.tapKey(pf::SCAN_SPACE);
  ASSERT_TRUE(state.m_paused);
  ASSERT_GT(step->getTimeInStage(), 5.0f);
  driver.step(60);
  EXPECT_EQ(step->getStage(), 1) << "called while the battle stood still";
  EXPECT_FALSE(game->getWorld()->getGlow().isEnabled());

  driver.tapKey(pf::SCAN_SPACE);
  EXPECT_EQ(step->getStage(), 2);
  EXPECT_TRUE(state.m_paused) << "the call pauses the battle";
  EXPECT_TRUE(game->getWorld()->getGlow().isEnabled());
  driver.step(5);
  driver.saveScreenshot(std::string(GAME_BINARY_DIR) + "/lesson_tournament_antitank.png");
}

}  // namespace
