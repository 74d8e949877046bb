// A new player's whole first session through the real game, and the next
// start over the same user folder; and a player who does no more in the
// first mission than its lessons show.
//
// The run: the splash, the main menu with a new profile named "Zoë" typed in,
// "Play" (the comics, then straight into the first battle), back out through
// the battle's menu to the mission list, the world selection, the briefing,
// and the first mission played as a player plays it: the lessons followed
// (the tower dragged where the hand shows, the tips read and closed, the
// pause and speed-up buttons pressed when they light up), towers built near
// the base, one sold through its panel (and upgraded or repaired there when
// the battle offers it; the second mission's upgraded tower is repaired
// there after a hit), the battle paused and resumed, won; the hero-tower
// phase (the best tower into the deck), the mission-over screen with its
// stars credited once; the shop (a tower level bought, the hero tower moved
// to the collection and back into the deck); the second mission, where a
// tower of the bought level climbs a rank through its panel, left through
// the battle's menu; the options (the music volume); the exit question, after which the game stops
// by itself. The next start finds the profile, its stars, level, deck and volume as they were.
// Neither run logs an error, nor a warning the clean-log list (CleanLog.h)
// does not explain.
//
// Every screen and dialog is written to <build>/playthrough/NN_name.png.
// Waiting for waves the battle runs sped up with the drawing switched off.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "App/AppHooks.h"
#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cMissionManager.h"
#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/hud/cCollectHeroTowers.h"
#include "Battle/hud/cMissionOver.h"
#include "Battle/hud/cTowerInfo.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowerSlot.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Battle/tutorial/cTutorialTowerDeployment.h"
#include "Battle/tutorial/cTutorialTowerLesson.h"
#include "Battle/tutorial/cTutorialTowersManagement.h"
#include "CleanLog.h"
#include "Engine/cProfile.h"
#include "Engine/iLogic.h"
#include "Engine/iSoundManager.h"
#include "Events/Notifications/cNotification.h"
#include "GameDriver.h"
#include "Gfx/path/cPath.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/panels/cTabbedControlBase.h"
#include "Gui/scroll/guiSlider.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiManager.h"
#include "Menus/selection/cMissionButton.h"
#include "Menus/selection/cMissionSelector.h"
#include "Menus/selection/cSelectionManager.h"
#include "Menus/selection/cWorldIcon.h"
#include "Menus/selection/cWorldSelector.h"
#include "Progress/GameStateKey.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Shop/cHeroCollection.h"
#include "Shop/cHeroDeck.h"
#include "Shop/cHeroTowersCollectionPage.h"
#include "Shop/cPageTower.h"
#include "Shop/cPageTowers.h"
#include "Shop/cShopExtendedView.h"
#include "Widgets/cGlowCheckBox.h"
#include "Widgets/cPriceButton.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cToolTipBack.h"
#include "Widgets/cUpgradeButton.h"
#include "cOptions.h"
#include "cSelectionScreen.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPlayerName = "Zo\xC3\xAB";
constexpr const char* kMenuLayout = "mainmenu/mainmenu.xml";
constexpr const char* kSelectionLayout = "missionselector/selectionmanager.xml";
constexpr const char* kBriefingLayout = "game/mission_goals_view.xml";
constexpr const char* kShopLayout = "shop_extended/shop_extended_view.xml";
// The battle's lessons wait this long before a click closes their tip.
constexpr int kTipReadingFrames = 150;
// A point of the first map where a click selects nothing (a field left of
// the river, no tower cell).
constexpr int kQuietX = 512, kQuietY = 300;

class Playthrough : public ::testing::Test {
 protected:
  bool runningWithin(int mode, int frames) {
    return m_game->stepUntil(
        [&] { return m_game->mode() == mode && m_game->appState() == App::kRunning; }, frames);
  }
  // The next numbered picture of the run.
  void shot(const std::string& name) {
    const fs::path folder = fs::path(GAME_BINARY_DIR) / "playthrough";
    fs::create_directories(folder);
    char number[8];
    std::snprintf(number, sizeof number, "%02d_", ++m_shots);
    ASSERT_TRUE(m_game->saveScreenshot(folder / (number + name + ".png"))) << name;
  }
  // Waiting for waves: nothing is drawn (a picture needs drawing() again
  // and one frame).
  static void drawing(bool on) { test::GameDriver::setDrawing(on); }
  // A new game. Its frames draw as a player's do but produce no pixel: each
  // picture draws the frame it shows.
  void startGame(test::GameDriver::Options options = {}) {
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    m_game->setRasterizing(false);
  }
  // No error line, and only the warnings the clean-log list explains.
  void cleanLog(const char* run) {
    for (const std::string& line : clean_log::unexplainedProblems(m_game->log()))
      ADD_FAILURE() << run << ": " << line;
  }

  static cGame* game() { return getGame(); }
  static cGameState& state() { return *cGameState::getInstance(); }
  static cTowersManager& towers() { return *getGame()->getTowersManager(); }
  static cTutorialManager& lessons() { return *getTutorialManager(); }
  static bool tipShowing() {
    return cToolTip::getInstance() && cToolTip::getInstance()->isShowing();
  }
  // A tip a lesson keeps up while the battle stands still for it: the
  // player follows the lesson (or resumes the battle) instead.
  static bool lessonTipShowing() {
    const cToolTip* tips = cToolTip::getInstance();
    return tips && tips->isShowing() && tips->isHeld(unsigned(tips->getBalloon()->getTipIndex()));
  }

  static Engine::cVector2 onScreen(Engine::cVector2 world) {
    game()->getPanZoom()->worldToScreen(world);
    return world;
  }
  void clickAt(Engine::cVector2 screen, int frames = 2) {
    m_game->click(int(std::lround(screen.x)), int(std::lround(screen.y)));
    m_game->step(frames);
  }
  // A press on the battle's pause or speed-up box, in its middle.
  void clickBox(int id) { ASSERT_TRUE(m_game->clickBattleBox(id)) << "box " << id; }
  // A paused battle is resumed, a slow one sped up: true when either
  // button was pressed.
  bool resumedOrSpedUp() {
    if (state().m_paused) return m_game->clickBattleBox(cGame::kPauseBox);
    if (!state().m_speedUp) return m_game->clickBattleBox(cGame::kSpeedUpBox);
    return false;
  }
  // Drags the tower of bar slot `slot` (from 0) until it stands at the world
  // point `cell`; true when a tower was built.
  bool build(int slot, Engine::cVector2 cell) {
    Engine::cVector2 from;
    game()->getTowersBar()->getSlotButtonPosition(slot, &from);
    const Engine::cVector2 to = onScreen(cell);
    const std::size_t before = towers().getTowers().size();
    m_game->drag(int(from.x), int(from.y), int(to.x), int(to.y));
    return towers().getTowers().size() > before;
  }
  // The free cell of that size nearest to where a road ends at the base:
  // there a tower covers every road.
  Engine::cVector2 freeCell(int size) {
    cWorld* world = game()->getWorld();
    std::vector<Engine::cVector2> entries;
    for (cPath* path : world->getPaths())
      for (unsigned i = path->getSampleCount(); i-- > 0;) {
        Engine::cVector2 p;
        if (path->getSample(i, &p) && p.x >= 0 && p.y >= 0 && p.x < world->getFieldWidth() &&
            p.y < world->getFieldHeight()) {
          entries.push_back(p);
          break;
        }
      }
    std::vector<Engine::cVector2> cells;
    world->collectCellCenters(size, cells);
    Engine::cVector2 best(-1.0f, -1.0f);
    float bestDistance = std::numeric_limits<float>::max();
    for (const Engine::cVector2& c : cells) {
      const Engine::cVector2 screen = onScreen(c);
      // Under the bar or the battle's buttons a drop does not reach the field.
      if (screen.y > 640.0f || screen.y < 80.0f || screen.x < 40.0f || screen.x > 980.0f) continue;
      if (!towers().isPlaceFree(c, nullptr)) continue;
      for (const Engine::cVector2& e : entries) {
        const float d = (c - e).getLength();
        if (d < bestDistance) bestDistance = d, best = c;
      }
    }
    return best;
  }
  // Reads the open tip as long as a lesson asks and closes it with a click
  // on the field.
  void readAndCloseTip() {
    m_game->step(kTipReadingFrames);
    clickAt(Engine::cVector2(kQuietX, kQuietY), 3);
  }
  // The victory banner cut short by a press, until the hero-slot lesson's
  // hand shows: the lesson, or null when it never showed.
  cTutorialTowersManagement* heroSlotLessonAfterTheBanner() {
    m_game->click(40, 300);
    if (!m_game->stepUntil(
            [&] { return game()->getCollection()->getState() == cCollectHeroTowers::kHidden; }, 120))
      return nullptr;
    auto* management = dynamic_cast<cTutorialTowersManagement*>(
        lessons().findTutorial(cTutorialManager::kTowersManagement));
    if (!management || !m_game->stepUntil([&] { return management->hand().m_visible; }, 600))
      return nullptr;
    return management;
  }
  // The tower the hero-slot lesson's hand carries, dragged where it goes.
  void followTheHand(const cTutorialTowersManagement& management) {
    const Engine::cVector2 from = onScreen(management.source());
    const Engine::cVector2 to = management.target();
    m_game->drag(int(from.x), int(from.y), int(to.x), int(to.y), 30);
  }
  guiButton* firstUpgradeButton() {
    cTowerInfo* panel = game()->getTowerInfo();
    for (int position = 1; position <= 5; ++position)
      for (int variant = 0; variant <= 1; ++variant) {
        guiButton* button = panel->getUpgradeButton(position, variant);
        if (button && button->isVisible() && button->isEnabled()) return button;
      }
    return nullptr;
  }

  std::unique_ptr<test::GameDriver> m_game;
  int m_shots = 0;
};

TEST_F(Playthrough, ANewPlayersFirstSessionIsKeptForTheNextStart) {
  const auto started = std::chrono::steady_clock::now();
  fs::remove_all(fs::path(GAME_BINARY_DIR) / "playthrough");
  startGame();

  // The splash, clicked away; a first start asks for a profile at once.
  m_game->step(3);
  shot("splash");
  ASSERT_TRUE(m_game->skipSplash());
  for (int i = 0; i < 60 && !runningWithin(App::kMainMenu, 10); ++i) m_game->click(512, 384);
  ASSERT_EQ(m_game->mode(), App::kMainMenu);
  m_game->step(5);
  ASSERT_TRUE(m_game->findWidget("mainmenu/profile_create.xml", "btnok"));
  for (wchar_t c : std::wstring(L"Zo\u00EB")) m_game->character(std::uint32_t(c));
  m_game->step(2);
  shot("new_profile");
  ASSERT_TRUE(m_game->clickWidget("mainmenu/profile_create.xml", "btnok"));
  m_game->step(10);
  ASSERT_NE(Engine::cProfile::getInstance(), nullptr);
  EXPECT_EQ(Engine::cProfile::getInstance()->getName(), kPlayerName);
  shot("main_menu");

  // "Play": the comics, then the first battle.
  ASSERT_TRUE(m_game->clickWidget(kMenuLayout, "btnplay"));
  ASSERT_TRUE(runningWithin(App::kComics, 300));
  m_game->step(5);
  shot("comics");
  ASSERT_TRUE(m_game->clickWidget("comics/comics.xml", "btnskipcomics"));
  ASSERT_TRUE(runningWithin(App::kBattle, 600));
  m_game->step(10);
  shot("first_battle");

  // Out through the battle's menu to the missions, back to the worlds.
  m_game->click(980, 36);
  m_game->step(5);
  ASSERT_EQ(game()->getState(), cGame::kInGameMenu);
  shot("battle_menu");
  ASSERT_TRUE(m_game->clickWidget("game/in_game_menu.xml", "btnmission"));
  m_game->step(5);
  shot("leave_question");
  ASSERT_TRUE(m_game->clickWidget("game/confirmation_exit.xml", "btnleft"));
  ASSERT_TRUE(runningWithin(App::kMissionSelection, 600));
  m_game->step(10);
  cSelectionManager* selection =
      static_cast<cSelectionScreen*>(App::getModeScreen(App::kMissionSelection))->getManager();
  ASSERT_TRUE(m_game->clickWidget(kSelectionLayout, "btnback"));
  m_game->step(20);
  shot("world_selection");

  // The first world, its first mission's briefing, and into the battle.
  const Engine::cVector2 worldIcon =
      *selection->getWorldSelector()->getIcons()[0]->getIcon()->getPosition();
  m_game->press(int(worldIcon.x), int(worldIcon.y));
  m_game->step(2);
  m_game->release(int(worldIcon.x), int(worldIcon.y));
  m_game->step(20);
  shot("mission_list");
  auto* missionButton = dynamic_cast<cMissionButton*>(
      selection->getMissionSelector()->getMissionButtons()->getObject(1));
  ASSERT_NE(missionButton, nullptr);
  clickAt(missionButton->getOrigin() + missionButton->getPosition(), 20);
  shot("briefing");
  ASSERT_TRUE(m_game->clickWidget(kBriefingLayout, "accept"));
  ASSERT_TRUE(runningWithin(App::kBattle, 600));
  m_game->step(10);
  ASSERT_EQ(game()->getWorld()->getWorldNumber(), 1);
  ASSERT_EQ(state().m_currentMission, 0);
  const int starsBefore = state().getStars();
  const int coinsBefore = state().getCoins();

  // The lesson's hand shows where the first tower goes; the player puts it
  // there.
  auto* deployment = dynamic_cast<cTutorialTowerDeployment*>(
      lessons().findTutorial(cTutorialManager::kTowerDeployment));
  ASSERT_NE(deployment, nullptr);
  ASSERT_TRUE(m_game->stepUntil(
      [&] { return deployment->hand().m_phase == cTutorialHand::kRelease; }, 600));
  shot("lesson_first_tower");
  const Engine::cVector2 firstPlace = deployment->hand().m_position;
  {
    Engine::cVector2 world = firstPlace;
    game()->getPanZoom()->screenToWorld(world);
    ASSERT_TRUE(build(0, world));
  }

  EXPECT_FALSE(lessons().findTutorial(cTutorialManager::kTowerDeployment));

  // The pause button lights up: the tip read, a press resumes the battle.
  m_game->step(2);
  ASSERT_TRUE(state().m_paused);
  m_game->step(kTipReadingFrames);
  shot("lesson_resume");
  clickBox(cGame::kPauseBox);
  EXPECT_FALSE(state().m_paused);
  // Then the speed-up button.
  m_game->step(3 + kTipReadingFrames);
  shot("lesson_speed_up");
  clickBox(cGame::kSpeedUpBox);
  EXPECT_TRUE(state().m_speedUp);

  // The battle, about a look a second: towers of the first slot on the free
  // cells nearest the roads whenever the money pays; a tower ready for its
  // next level is upgraded, a damaged one repaired, one tower sold; the
  // anti-tank lesson's tower on a big cell; tips read and closed; paused
  // once and resumed.
  int upgrades = 0, repairs = 0, sales = 0, pauses = 0;
  bool pictured[5] = {false, false, false, false, false};
  auto picture = [&](int which, const char* name) {
    if (pictured[which]) return;
    pictured[which] = true;
    drawing(true);
    m_game->step(1);
    shot(name);
    drawing(false);
  };
  // The tower panel sets its prices when it is drawn: a frame is drawn before
  // a price is read, as a player sees one before clicking it.
  auto seePanel = [&] {
    drawing(true);
    m_game->step(1);
    drawing(false);
  };
  drawing(false);
  for (int look = 0; look < 3000 && (game()->getState() == cGame::kPlaying ||
                                     game()->getState() == cGame::kWaveFinished);
       ++look) {
    m_game->step(10);
    if (state().m_currentWave >= 2 && game()->getEnemyManager()->getUnits().size() >= 4)
      picture(4, "battle_in_play");
    if (tipShowing() && !lessonTipShowing()) {
      readAndCloseTip();
      continue;
    }
    if (game()->getState() != cGame::kPlaying || game()->hasOpenDialog()) continue;
    const int price = game()->getTowersBar()->getTowerSlot(0)->getPrice();
    // The anti-tank lesson holds the battle until its tower stands.
    if (lessons().findTutorial(cTutorialManager::kAntitank) && state().m_paused) {
      const int heavy = game()->getTowersBar()->getTowerSlot(2)->getPrice();
      if (state().getMoney() >= heavy) {
        picture(0, "lesson_anti_tank");
        ASSERT_TRUE(build(2, freeCell(2)));
      }
    }
    if (resumedOrSpedUp()) continue;
    // Once, when the second wave runs: a pause, a look, resumed.
    if (pauses == 0 && state().m_currentWave == 1) {
      clickBox(cGame::kPauseBox);
      ASSERT_TRUE(state().m_paused);
      m_game->step(20);
      ASSERT_TRUE(state().m_paused) << "the pause holds";
      drawing(true);
      m_game->step(1);
      shot("paused");
      drawing(false);
      // Paused, the first tower is sold: the money moves by the price shown.
      if (towers().getTowers().size() >= 2) {
        cTowerBase* first = towers().getTowers().front();
        clickAt(onScreen(first->getPosition()));
        picture(3, "tower_panel_sell");
        cPriceButton* sell = game()->getTowerInfo()->getSellButton();
        ASSERT_TRUE(sell && sell->isVisible());
        const int money = state().getMoney();
        const int shown = sell->getPrice();
        EXPECT_EQ(shown, first->getSellPrice());
        const std::size_t standing = towers().getTowers().size();
        ASSERT_TRUE(m_game->clickButton(sell));
        m_game->step(3);
        drawing(true);
        m_game->step(1);
        shot("sell_question");
        drawing(false);
        ASSERT_TRUE(m_game->clickWidget("game/confirmation_sell.xml", "btnleft"));
        m_game->step(3);
        EXPECT_EQ(state().getMoney(), money + shown);
        EXPECT_EQ(towers().getTowers().size(), standing - 1);
        ++sales;
      }
      if (tipShowing() && !lessonTipShowing()) readAndCloseTip();
      if (state().m_paused) clickBox(cGame::kPauseBox);
      ASSERT_FALSE(state().m_paused);
      ++pauses;
      continue;
    }
    cTowerBase* ready = nullptr;
    cTowerBase* damaged = nullptr;
    for (cTowerBase* tower : towers().getTowers()) {
      if (tower->isReadyToUpgrade() && tower->canUpgrade()) ready = tower;
      if (tower->getHealthPercent() < 100) damaged = tower;
    }
    // The money is compared with the battle standing still: a running battle
    // pays for kills and wears the tower (and so the repair's price) between
    // the look at the price and the click.
    const bool wasPaused = state().m_paused;
    if ((ready || damaged) && !wasPaused) game()->setPause(true);
    if (ready) {
      clickAt(onScreen(ready->getPosition()));
      seePanel();
      guiButton* button = firstUpgradeButton();
      if (button) {
        const unsigned level = ready->getLevel();
        const int money = state().getMoney();
        const int shown = static_cast<cPriceButton*>(button)->getPrice();
        picture(1, "tower_panel_upgrade");
        ASSERT_TRUE(m_game->clickButton(button));
        m_game->step(3);
        // The tower may be replaced by its next node's: the one on its cell counts.
        EXPECT_EQ(state().getMoney(), money - shown);
        (void)level;
        ++upgrades;
      }
      if (towers().getSelectedTower()) towers().selectTower(nullptr);
      if (!wasPaused) game()->setPause(false);
      continue;
    }
    if (damaged) {
      clickAt(onScreen(damaged->getPosition()));
      seePanel();
      picture(2, "tower_panel_damaged");
      cPriceButton* repair = game()->getTowerInfo()->getRepairButton();
      if (repair && repair->isVisible() && repair->isEnabled() &&
          state().getMoney() >= repair->getPrice()) {
        const int money = state().getMoney();
        const int shown = repair->getPrice();
        ASSERT_TRUE(m_game->clickButton(repair));
        m_game->step(3);
        EXPECT_EQ(damaged->getHealthPercent(), 100);
        EXPECT_EQ(state().getMoney(), money - shown);
        ++repairs;
      }
      if (towers().getSelectedTower()) towers().selectTower(nullptr);
      if (!wasPaused) game()->setPause(false);
      continue;
    }
    if (state().getMoney() >= price) {
      const Engine::cVector2 cell = freeCell(1);
      if (cell.x >= 0.0f) build(0, cell);
    }
  }
  drawing(true);
  m_game->step(1);
  ASSERT_EQ(game()->getState(), cGame::kCollectionWithManagement) << "lives " << state().m_lives;
  EXPECT_EQ(sales, 1);
  EXPECT_EQ(pauses, 1);

  // Won: the banner, cut short by a press; the hero-slot lesson carries the
  // best tower into the deck and the player does the same.
  const int starsEarned = game()->getStarsEarned();
  EXPECT_GT(starsEarned, 0);
  EXPECT_EQ(state().getStars(), starsBefore + starsEarned) << "credited when the mission is won";
  // The first world's own achievement moves; the second world's does not.
  EXPECT_GT(cNotification::getAchievementProgress(0), 0);
  EXPECT_EQ(cNotification::getAchievementProgress(1), 0);
  EXPECT_EQ(state().getCoins(), coinsBefore);
  m_game->step(40);
  shot("victory_banner");
  cTutorialTowersManagement* management = heroSlotLessonAfterTheBanner();
  ASSERT_NE(management, nullptr);
  m_game->stepUntil([] { return tipShowing(); }, 120);
  if (tipShowing()) {
    m_game->step(kTipReadingFrames);
    shot("lesson_hero_slot");
    m_game->click(kQuietX, kQuietY);
    m_game->step(5);
  }
  followTheHand(*management);
  shot("hero_in_deck");
  ASSERT_EQ(state().getSlotHeroTowersCount(), 1) << "the tower went into the deck";
  const cHeroTowerProperties hero = *state().getSlotHeroTower(1);
  EXPECT_GE(hero.m_type, 0);
  ASSERT_TRUE(m_game->clickButton(dynamic_cast<guiButton*>(
      game()->getTowersBar()->getLeftManager()->getObject(cTowersBarV1::kDoneButton))));
  m_game->step(3);
  if (m_game->findWidget("game/confirmation_hero.xml", "btnleft")) {
    shot("hero_question");
    ASSERT_TRUE(m_game->clickWidget("game/confirmation_hero.xml", "btnleft"));
    m_game->step(3);
  }
  ASSERT_EQ(game()->getState(), cGame::kMissionOverDialog);
  // The medals' show, run to its end.
  m_game->step(400);
  shot("mission_over");
  EXPECT_EQ(state().getStars(), starsBefore + starsEarned) << "credited exactly once";
  EXPECT_EQ(state().getCoins(), coinsBefore);
  EXPECT_EQ(state().getIntValue("world_1_mission_0_stars", -1), starsEarned);

  // On past the screen (its right button opens the shop): nothing more is
  // credited.
  ASSERT_TRUE(m_game->clickWidget("game/mission_over.xml", "btnright"));
  ASSERT_TRUE(runningWithin(App::kShop, 600)) << "mode " << m_game->mode();
  m_game->step(20);
  shot("shop");
  EXPECT_EQ(state().getStars(), starsBefore + starsEarned);
  EXPECT_EQ(state().getCoins(), coinsBefore);

  EXPECT_EQ(state().getIntValue("world_1_mission_0_stars", -1), starsEarned);
  EXPECT_EQ(*state().getSlotHeroTower(1), hero);

  // The shop's lesson points at the first level of the machine gun. Its
  // price is more than the first mission pays and the game has no bank to
  // buy stars in: the stars of the missions after it are added here.
  m_game->stepUntil([] { return tipShowing(); }, 120);
  if (tipShowing()) {
    m_game->step(kTipReadingFrames);
    m_game->click(20, 760);
    m_game->step(3);
  }
  cPageTower* towerPage = nullptr;
  for (cTabbedControlBase* tabs = cShopExtendedView::getInstance()->getTabControl(); tabs;) {
    for (cTabbedControlPageBase* page : tabs->getPages())
      if (page->getName() == "towers")
        if (auto* column = dynamic_cast<cPageTowers*>(page)) towerPage = column->getTowerPage();
    break;
  }
  ASSERT_NE(towerPage, nullptr);
  const int levelPrice = towerPage->getBuyButton()->getPrice();
  EXPECT_GT(levelPrice, state().getStars()) << "the first mission pays a level now";
  const int starsOwned = std::max(levelPrice, state().getStars());
  state().setStars(starsOwned);
  // The stored level of world 1, tower type 0, node 0.
  const std::string levelKey = formatGameStateKey3(1, getWorldNumber(0), 0, 0);
  // A new profile's roots are open at sub-level 1 (stored or not).
  const int levelBefore = std::max(state().getIntValue(levelKey.c_str(), 1), 1);
  ASSERT_TRUE(m_game->clickButton(towerPage->getBuyButton()));
  m_game->step(5);
  EXPECT_EQ(state().getStars(), starsOwned - levelPrice);
  EXPECT_EQ(state().getIntValue(levelKey.c_str(), -1), levelBefore + 1);
  const int starsAfterShop = state().getStars();
  const int levelBought = state().getIntValue(levelKey.c_str(), -1);
  shot("shop_level_bought");

  // The heroes: the tower from the battle goes to the collection and back
  // into the deck by the move button.
  ASSERT_TRUE(m_game->clickWidget(kShopLayout, "collections/tab_button"));
  m_game->step(5);
  cHeroTowersCollectionPage* heroes = nullptr;
  for (cTabbedControlPageBase* page : cShopExtendedView::getInstance()->getTabControl()->getPages())
    if (page->getName() == "collections") heroes = dynamic_cast<cHeroTowersCollectionPage*>(page);
  ASSERT_NE(heroes, nullptr);
  shot("shop_heroes");
  clickAt(heroes->getDeckRow()->getItemCenter(0));
  ASSERT_TRUE(m_game->clickWidget(kShopLayout, "collections/move"));
  m_game->step(5);
  ASSERT_EQ(state().getSlotHeroTowersCount(), 0) << "the deck gave its tower to the collection";
  ASSERT_EQ(state().getCollectionSize(), 1u);
  shot("shop_hero_in_collection");
  clickAt(heroes->getCollectionRow()->getItemCenter(0));
  ASSERT_TRUE(m_game->clickWidget(kShopLayout, "collections/move"));
  m_game->step(5);
  EXPECT_EQ(state().getCollectionSize(), 0u);
  ASSERT_EQ(state().getSlotHeroTowersCount(), 1);
  EXPECT_EQ(*state().getSlotHeroTower(1), hero) << "back in the first empty slot";
  shot("shop_hero_in_deck");

  // Out of the shop to the missions: the second mission, where the level
  // just bought lets a tower climb a rank through its panel.
  ASSERT_TRUE(m_game->clickWidget(kShopLayout, "close"));
  ASSERT_TRUE(runningWithin(App::kMissionSelection, 600)) << "mode " << m_game->mode();
  m_game->step(10);
  shot("missions_after_first_win");
  {
    // The win scores: the map's score line shows the world's new score.
    const int score = state().getWorldScore(0);
    EXPECT_GT(score, 0);
    auto line = m_game->findWidget("missionselector/selectionmanager.xml", "info_score");
    ASSERT_TRUE(line && line->visible);
    EXPECT_NE(line->text.find(std::to_string(score)), std::string::npos) << line->text;
  }
  {
    auto* second = dynamic_cast<cMissionButton*>(
        selection->getMissionSelector()->getMissionButtons()->getObject(2));
    ASSERT_NE(second, nullptr);
    clickAt(second->getOrigin() + second->getPosition(), 20);
  }
  ASSERT_TRUE(m_game->clickWidget(kBriefingLayout, "accept"));
  ASSERT_TRUE(runningWithin(App::kBattle, 600));
  m_game->step(10);
  ASSERT_EQ(state().m_currentMission, 1);
  bool rankGained = false;
  Engine::cVector2 upgradedAt(-1.0f, -1.0f);
  drawing(false);
  for (int look = 0; look < 600 && !rankGained && game()->getState() == cGame::kPlaying; ++look) {
    m_game->step(10);
    if (tipShowing() && !lessonTipShowing()) {
      readAndCloseTip();
      continue;
    }
    if (game()->hasOpenDialog()) continue;
    if (resumedOrSpedUp()) continue;
    cTowerBase* ready = nullptr;
    for (cTowerBase* tower : towers().getTowers())
      if (tower->getType() == 0 && tower->isReadyToUpgrade()) ready = tower;
    if (ready) {
      // Paused, so that no kill pays meanwhile.
      clickBox(cGame::kPauseBox);
      clickAt(onScreen(ready->getPosition()));
      drawing(true);
      m_game->step(1);
      shot("tower_panel_upgrade");
      drawing(false);
      guiButton* button = firstUpgradeButton();
      ASSERT_NE(button, nullptr);
      const Engine::cVector2 place = ready->getPosition();
      upgradedAt = place;
      const int money = state().getMoney();
      const int shown = static_cast<cPriceButton*>(button)->getPrice();
      ASSERT_TRUE(m_game->clickButton(button));
      m_game->step(3);
      EXPECT_EQ(state().getMoney(), money - shown);
      for (cTowerBase* tower : towers().getTowers())
        if (tower->getPosition().x == place.x && tower->getPosition().y == place.y)
          rankGained = tower->getLevel() == 1;
      EXPECT_TRUE(rankGained) << "the tower on that cell climbed a rank";
      if (towers().getSelectedTower()) towers().selectTower(nullptr);
      break;
    }
    if (state().getMoney() >= game()->getTowersBar()->getTowerSlot(0)->getPrice()) {
      const Engine::cVector2 cell = freeCell(1);
      if (cell.x >= 0.0f) build(0, cell);
    }
  }
  drawing(true);
  m_game->step(1);
  ASSERT_TRUE(rankGained) << "no tower was ready for its next rank";

  // The repair, through the same panel. The units of the first missions
  // carry no gun that reaches a tower, so the shell is dealt here; the
  // battle is still paused from the upgrade.
  {
    cTowerBase* hit = nullptr;
    for (cTowerBase* tower : towers().getTowers())
      if (tower->getPosition().x == upgradedAt.x && tower->getPosition().y == upgradedAt.y)
        hit = tower;
    ASSERT_NE(hit, nullptr);
    hit->takeDamage(hit->getMaxHealth() / 2, upgradedAt, 0);
    ASSERT_LT(hit->getHealthPercent(), 100);
    clickAt(onScreen(upgradedAt));
    m_game->step(1);
    shot("tower_panel_repair");
    cPriceButton* repair = game()->getTowerInfo()->getRepairButton();
    ASSERT_NE(repair, nullptr);
    ASSERT_TRUE(repair->isVisible() && repair->isEnabled()) << "the repair is not offered";
    const int money = state().getMoney();
    const int shown = repair->getPrice();
    EXPECT_GT(shown, 0);
    ASSERT_TRUE(m_game->clickButton(repair));
    m_game->step(3);
    EXPECT_EQ(hit->getHealthPercent(), 100);
    EXPECT_EQ(state().getMoney(), money - shown);
    if (towers().getSelectedTower()) towers().selectTower(nullptr);
  }

  // Left through the battle's menu ("Quit game" asks first) to the main menu.
  m_game->click(980, 36);
  m_game->step(5);
  ASSERT_TRUE(m_game->clickWidget("game/in_game_menu.xml", "btnexit"));
  m_game->step(5);
  ASSERT_TRUE(m_game->clickWidget("game/confirmation_exit.xml", "btnleft"));
  ASSERT_TRUE(runningWithin(App::kMainMenu, 600)) << "mode " << m_game->mode();
  m_game->step(10);
  EXPECT_EQ(state().getStars(), starsAfterShop);

  // The options: the music at 40 %.
  ASSERT_TRUE(m_game->clickWidget(kMenuLayout, "btnoptions"));
  ASSERT_TRUE(runningWithin(App::kOptions, 300));
  m_game->step(15);
  auto* options = dynamic_cast<cOptions*>(App::getModeScreen(App::kOptions));
  ASSERT_NE(options, nullptr);
  guiSlider* music = options->getMusicSlider();
  m_game->click(
      int(music->m_origin.x + music->getTrackPosition().x + 0.4f * float(music->getLength())),
      int(music->m_origin.y + music->getTrackPosition().y));
  ASSERT_TRUE(m_game->stepUntil(
      [] {
        return std::fabs(Engine::iSoundManager::getInstance()->getMusicVolume() - 0.4f) < 0.01f;
      },
      30));
  shot("options");
  ASSERT_TRUE(m_game->clickWidget(cOptions::kLayout, "btnleft"));
  ASSERT_TRUE(runningWithin(App::kMainMenu, 300));
  EXPECT_NEAR(state().getFloatValue("Music", 0), 0.4f, 0.01f);
  m_game->step(5);

  // Quit through the exit question: the game stops by itself.
  ASSERT_TRUE(m_game->clickWidget(kMenuLayout, "btnexit"));
  m_game->step(3);
  shot("exit_question");
  ASSERT_TRUE(m_game->clickWidget("mainmenu/confirmation_exit.xml", "btnleft"));
  m_game->step(3);
  EXPECT_TRUE(m_game->hasQuit());
  cleanLog("first run");
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  RecordProperty("seconds", std::to_string(seconds));

  // The next start over the same user folder finds all of it.
  test::GameDriver::Options again;
  again.userFiles = m_game->userFiles();
  m_game.reset();
  startGame(std::move(again));
  m_game->step(3);
  ASSERT_TRUE(m_game->skipSplash());
  for (int i = 0; i < 60 && !runningWithin(App::kMainMenu, 10); ++i) m_game->click(512, 384);
  ASSERT_EQ(m_game->mode(), App::kMainMenu);
  m_game->step(10);
  EXPECT_FALSE(m_game->findWidget("mainmenu/profile_create.xml", "btnok"))
      << "no new profile asked";
  ASSERT_NE(Engine::cProfile::getInstance(), nullptr);
  EXPECT_EQ(Engine::cProfile::getInstance()->getName(), kPlayerName);
  EXPECT_EQ(state().getStars(), starsAfterShop);
  EXPECT_EQ(state().getCoins(), coinsBefore);
  EXPECT_EQ(state().getIntValue("world_1_mission_0_stars", -1), starsEarned);
  EXPECT_EQ(state().getIntValue(levelKey.c_str(), -1), levelBought);
  EXPECT_EQ(state().getSlotHeroTowersCount(), 1);
  EXPECT_EQ(*state().getSlotHeroTower(1), hero);
  EXPECT_NEAR(Engine::iSoundManager::getInstance()->getMusicVolume(), 0.4f, 0.01f);
  shot("next_start");
  cleanLog("next start");
  std::printf("playthrough: %.1f s; first mission: %d upgrades, %d repairs\n", seconds, upgrades,
              repairs);
}

// A new player who does only what the first mission's lessons show: the
// first tower where the hand puts it, the pause and speed-up buttons when
// they glow, the anti-tank gun on a big cell when its lesson calls, the
// upgrade and the repair on the tower and button their lessons point at;
// every other tip read and clicked away, nothing else built. He wins, and a
// tower of his still stands when the hero phase begins: its lesson has a
// tower to carry into the deck, and he carries it there.
class LessonsOnlyPlayer : public Playthrough {
 protected:
  // A click on the tower the lesson points at: true when its panel is up.
  bool selectPointedTower(cTutorialTowerLesson& lesson) {
    cTowerBase* tower = lesson.getTargetTower();
    if (!tower) return false;
    if (towers().getSelectedTower() != tower) clickAt(onScreen(tower->getPosition()));
    // The panel sets its buttons when it is drawn, as the player sees them.
    drawing(true);
    m_game->step(1);
    drawing(false);
    return towers().getSelectedTower() == tower;
  }
};

TEST_F(LessonsOnlyPlayer, WinsTheFirstMissionWithATowerToKeep) {
  startGame();
  m_game->step(3);
  ASSERT_TRUE(m_game->skipSplash());
  for (int i = 0; i < 60 && !runningWithin(App::kMainMenu, 10); ++i) m_game->click(512, 384);
  m_game->step(5);
  for (char c : std::string("Pat")) m_game->character(std::uint32_t(c));
  ASSERT_TRUE(m_game->clickWidget("mainmenu/profile_create.xml", "btnok"));
  m_game->step(10);
  ASSERT_TRUE(m_game->clickWidget(kMenuLayout, "btnplay"));
  ASSERT_TRUE(runningWithin(App::kComics, 300));
  ASSERT_TRUE(m_game->clickWidget("comics/comics.xml", "btnskipcomics"));
  ASSERT_TRUE(runningWithin(App::kBattle, 600));
  ASSERT_EQ(state().m_currentMission, 0);
  drawing(false);

  int followed[cTutorialManager::kTypeCount] = {};
  for (int look = 0; look < 4000 && (game()->getState() == cGame::kPlaying ||
                                     game()->getState() == cGame::kWaveFinished);
       ++look) {
    m_game->step(10);
    if (auto* deployment = dynamic_cast<cTutorialTowerDeployment*>(
            lessons().findTutorial(cTutorialManager::kTowerDeployment))) {
      if (deployment->hand().m_phase == cTutorialHand::kRelease) {
        Engine::cVector2 at = deployment->hand().m_position;
        game()->getPanZoom()->screenToWorld(at);
        ASSERT_TRUE(build(0, at));
        ++followed[cTutorialManager::kTowerDeployment];
      }
      continue;
    }
    if (tipShowing() && !lessonTipShowing()) {
      readAndCloseTip();
      continue;
    }
    if (game()->getState() != cGame::kPlaying || game()->hasOpenDialog()) continue;
    if (lessons().findTutorial(cTutorialManager::kUnpause) && state().m_paused) {
      m_game->step(kTipReadingFrames);
      clickBox(cGame::kPauseBox);
      ++followed[cTutorialManager::kUnpause];
      continue;
    }
    if (lessons().findTutorial(cTutorialManager::kSpeedUp) && !state().m_paused &&
        !state().m_speedUp) {
      m_game->step(kTipReadingFrames);
      clickBox(cGame::kSpeedUpBox);
      ++followed[cTutorialManager::kSpeedUp];
      continue;
    }
    if (lessons().findTutorial(cTutorialManager::kAntitank) && state().m_paused &&
        game()->getTowersBar()->getTowerSlot(2)->isAffordable()) {
      ASSERT_TRUE(build(2, freeCell(2)));
      ++followed[cTutorialManager::kAntitank];
      continue;
    }
    for (int type : {cTutorialManager::kTowerUpgrade, cTutorialManager::kTowerRepair}) {
      auto* lesson = dynamic_cast<cTutorialTowerLesson*>(lessons().findTutorial(type));
      if (!lesson || !state().m_paused) continue;
      if (!selectPointedTower(*lesson)) continue;
      cTowerInfo* panel = game()->getTowerInfo();
      guiButton* button = type == cTutorialManager::kTowerRepair
                              ? static_cast<guiButton*>(panel->getRepairButton())
                              : firstUpgradeButton();
      ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << "lesson " << type;
      ASSERT_TRUE(m_game->clickButton(button));
      m_game->step(3);
      if (towers().getSelectedTower()) clickAt(Engine::cVector2(kQuietX, kQuietY), 3);
      ++followed[type];
    }
  }
  ASSERT_EQ(game()->getState(), cGame::kCollectionWithManagement) << "lives " << state().m_lives;
  for (int type : {cTutorialManager::kTowerDeployment, cTutorialManager::kUnpause,
                   cTutorialManager::kSpeedUp, cTutorialManager::kAntitank})
    EXPECT_EQ(followed[type], 1) << "lesson " << type;
  EXPECT_EQ(followed[cTutorialManager::kTowerRepair], 1) << "the tanks wear a tower down to its lesson";
  ASSERT_FALSE(towers().getTowers().empty())
      << "all " << towers().getDeadTowers().size() << " towers fell before the hero phase";

  // The hero-slot lesson carries a standing tower into the deck.
  m_game->step(40);
  cTutorialTowersManagement* management = heroSlotLessonAfterTheBanner();
  ASSERT_NE(management, nullptr);
  if (m_game->stepUntil([] { return tipShowing(); }, 120)) readAndCloseTip();
  followTheHand(*management);
  EXPECT_EQ(state().getSlotHeroTowersCount(), 1) << "the tower went into the deck";
}

}  // namespace
