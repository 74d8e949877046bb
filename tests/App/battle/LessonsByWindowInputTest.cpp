// The battle's lessons met with the mouse a desktop drives: SDL mouse events
// on the game window, taken by the message pump and turned by the platform
// layer into window messages and mouse-device records, as a player's hand
// makes them (not the driver's shortcut into the mouse device). A tower
// carried from the bar and held over the field while the first tank's lesson
// comes due keeps the battle running; the lesson calls once the tower is
// down. A lesson that stops the battle keeps its words on screen through a
// click on the grass or a drop, and its words and its pause end together.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Battle/cGame.h"
#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Battle/hud/cTowerInfo.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowerSlot.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Battle/tutorial/cTutorialAntitank.h"
#include "Battle/tutorial/cTutorialTowerRepair.h"
#include "GameDriver.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorial.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cPriceButton.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cToolTipBack.h"

namespace {

// The first mission with two short waves (two soldiers, then a tank) and
// money for every tower.
std::string lessonsWorldFile() {
  std::string world = test::readFile(test::sourceDir() + "/data/game/world_1.xml");
  const std::size_t money = world.find("money_start=\"250\"");
  if (money != std::string::npos) world.replace(money, 17, "money_start=\"3000\"");
  return test::withFirstMissionWaves(
      world,
      "\n<wave><enemies><group enemy_id=\"soldier\" order=\"0\" path_id=\"1\" "
      "start_time=\"1\" count=\"2\" delta_time=\"2\"/></enemies></wave>\n"
      "<wave><enemies><group enemy_id=\"tank_light\" order=\"0\" path_id=\"1\" "
      "start_time=\"1\" count=\"1\" delta_time=\"1\"/></enemies></wave>\n");
}

// A point of the field with nothing on it: grass.
constexpr int kGrassX = 512;
constexpr int kGrassY = 300;

class LessonsByWindowInput : public ::testing::Test {
 protected:
  // The lessons the scene is not about are seen already.
  void enter(std::vector<int> seen) {
    test::GameDriver::Options options;
    options.dataFiles["game/world_1.xml"] = lessonsWorldFile();
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    ASSERT_TRUE(m_game->enterBattle(0, 0));
    for (int type : seen) {
      lessons().removeTutorial(type);
      lessons().markTutorialShown(type);
    }
    getGame()->setPause(false);
    test::GameDriver::setDrawing(false);
  }

  static cTutorialManager& lessons() { return *getTutorialManager(); }
  // The tank lesson's stage; -1 while it does not run.
  static int antitankStage() {
    const cTutorial* step = lessons().findTutorial(cTutorialManager::kAntitank);
    return step ? step->getStage() : -1;
  }
  // Only the repair lesson is new: one tower carried from the first slot
  // onto the field by window input; null when none was built.
  cTowerBase* enterWithOneTower() {
    enter({cTutorialManager::kTowerDeployment, cTutorialManager::kUnpause,
           cTutorialManager::kSpeedUp, cTutorialManager::kTowerUpgrade,
           cTutorialManager::kAntitank});
    const Engine::cVector2 field = place(1);
    carry(slot(0), field);
    drop(field);
    EXPECT_EQ(towers().getTowers().size(), 1u);
    return towers().getTowers().size() == 1 ? towers().getTowers().front() : nullptr;
  }
  // Only the tank lesson is new: the battle runs sped up until the first
  // tank has started it (stage 1).
  void enterUntilTheFirstTank() {
    enter({cTutorialManager::kTowerDeployment, cTutorialManager::kUnpause,
           cTutorialManager::kSpeedUp, cTutorialManager::kTowerUpgrade,
           cTutorialManager::kTowerRepair});
    getGame()->setSpeedUp(true);
    ASSERT_TRUE(m_game->stepUntil([] { return antitankStage() == 1; }, 4000));
  }
  static cGameState& state() { return *cGameState::getInstance(); }
  static cTowersManager& towers() { return *getGame()->getTowersManager(); }
  static cToolTip& tips() { return *cToolTip::getInstance(); }
  static bool tipOnScreen(unsigned tip) {
    return tips().isShowing() && tips().getBalloon()->getTipIndex() == int(tip);
  }
  static Engine::cVector2 slot(int index) {
    Engine::cVector2 at;
    getGame()->getTowersBar()->getSlotButtonPosition(index, &at);
    return at;
  }
  // The first build place of that size, on the screen.
  static Engine::cVector2 place(unsigned char size) {
    std::vector<Engine::cVector2> places;
    getGame()->getWorld()->collectCellCenters(size, places);
    EXPECT_FALSE(places.empty());
    Engine::cVector2 at = places.empty() ? Engine::cVector2(0.0f, 0.0f) : places.front();
    getGame()->getPanZoom()->worldToScreen(at);
    return at;
  }
  // A tower picked up from a slot and carried over the field, not let go.
  void carry(const Engine::cVector2& from, const Engine::cVector2& to) {
    m_game->windowPress(int(from.x), int(from.y));
    m_game->step(2);
    m_game->windowMove(int(from.x), int(from.y) - 30);
    m_game->step(2);
    m_game->windowMove(int(to.x), int(to.y));
    m_game->step(3);
  }
  void drop(const Engine::cVector2& at) {
    m_game->windowRelease(int(at.x), int(at.y));
    m_game->step(3);
  }
  // Clicks the middle of a button where it takes presses.
  void clickButton(guiButton* button) {
    gfxSprite* visual = button ? button->getCurrentVisual() : nullptr;
    ASSERT_NE(visual, nullptr);
    Engine::cVector2 at = *visual->getPosition() + button->getOrigin();
    if (*visual->getAnchor() != 0) visual->applyAnchor(at);
    m_game->windowClick(int(at.x) + visual->getDisplayedWidth() / 2 - visual->getHotspot()->x,
                        int(at.y) + visual->getDisplayedHeight() / 2 - visual->getHotspot()->y);
  }
  // A click on the grass, and the frames after it: true when the tip was
  // on screen after every one of them.
  bool clickGrassKeepsTip(unsigned tip) {
    m_game->windowPress(kGrassX, kGrassY);
    m_game->step();
    m_game->windowRelease(kGrassX, kGrassY);
    bool kept = true;
    for (int frame = 0; frame < 30; ++frame) {
      m_game->step();
      kept = kept && tipOnScreen(tip);
    }
    return kept;
  }
  void shoot(const char* name) {
    m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/lesson_window_" + name + ".png");
  }

  std::unique_ptr<test::GameDriver> m_game;
};

TEST_F(LessonsByWindowInput, TheTankLessonWaitsForACarriedTowerAndKeepsItsWordsWhileItHolds) {
  enterUntilTheFirstTank();
  const auto stage = antitankStage;

  // The first tower carried over the field and held there, the hand never
  // quite still, while the lesson's five seconds run out.
  const Engine::cVector2 field = place(1);
  carry(slot(0), field);
  ASSERT_NE(towers().getFloatingTower(), nullptr) << "no tower on the pointer";
  ASSERT_TRUE(m_game->stepUntil(
      [&] {
        static int frame = 0;
        ++frame;
        m_game->windowMove(int(field.x) + frame % 3, int(field.y));
        return lessons().findTutorial(cTutorialManager::kAntitank)->getTimeInStage() > 6.0f;
      },
      3000));
  EXPECT_NE(towers().getFloatingTower(), nullptr) << "the carried tower was taken away";
  EXPECT_FALSE(state().m_paused) << "the lesson stopped the battle under a carried tower";
  EXPECT_EQ(stage(), 1);
  EXPECT_FALSE(tipOnScreen(cTutorialAntitank::kTip));
  drop(field);
  ASSERT_EQ(towers().getTowers().size(), 1u) << "the carried tower was not built";

  // With the tower down the lesson calls: the battle stops and says why.
  ASSERT_TRUE(m_game->stepUntil([&] { return stage() == 2; }, 60));
  EXPECT_TRUE(state().m_paused);
  ASSERT_TRUE(m_game->stepUntil([] { return tipOnScreen(cTutorialAntitank::kTip); }, 120))
      << "the battle stopped without its words";
  m_game->step(150);  // read
  EXPECT_TRUE(clickGrassKeepsTip(cTutorialAntitank::kTip)) << "a click on the grass took the words";
  EXPECT_TRUE(state().m_paused);
  shoot("antitank_after_grass");

  // The anti-tank tower carried to a big cell: the words stay through the
  // carrying; the tower down ends the lesson, its words and its pause.
  const Engine::cVector2 big = place(2);
  carry(slot(cTutorialAntitank::kAntitankSlot), big);
  EXPECT_TRUE(tipOnScreen(cTutorialAntitank::kTip));
  EXPECT_TRUE(state().m_paused);
  m_game->windowRelease(int(big.x), int(big.y));
  m_game->step();
  EXPECT_TRUE(tipOnScreen(cTutorialAntitank::kTip) || !state().m_paused)
      << "the drop took the words while the battle still stood";
  m_game->step(2);
  ASSERT_EQ(towers().getTowers().size(), 2u);
  m_game->step(3);
  EXPECT_FALSE(lessons().findTutorial(cTutorialManager::kAntitank));
  EXPECT_TRUE(lessons().isTutorialShown(cTutorialManager::kAntitank));
  EXPECT_FALSE(state().m_paused) << "the lesson ended and left the battle standing";
  EXPECT_FALSE(tipOnScreen(cTutorialAntitank::kTip));
}

TEST_F(LessonsByWindowInput, TheRepairLessonWaitsForThePressAndKeepsItsWordsWhileItHolds) {
  cTowerBase* tower = enterWithOneTower();
  ASSERT_NE(tower, nullptr);
  m_game->step(10);

  // The player presses on the grass before the tower is badly hit and holds:
  // no lesson starts under the held pointer; the release lets it begin.
  m_game->windowPress(kGrassX, kGrassY);
  m_game->step(2);
  tower->setHealth(tower->getMaxHealth() * 0.3f);
  m_game->step(60);
  EXPECT_FALSE(lessons().findTutorial(cTutorialManager::kTowerRepair))
      << "the lesson began under a held pointer";
  EXPECT_FALSE(state().m_paused);
  m_game->windowRelease(kGrassX, kGrassY);
  ASSERT_TRUE(m_game->stepUntil(
      [] { return lessons().findTutorial(cTutorialManager::kTowerRepair) != nullptr; }, 30));
  EXPECT_TRUE(state().m_paused);
  ASSERT_TRUE(m_game->stepUntil([] { return tipOnScreen(cTutorialTowerRepair::kTip); }, 10));

  // Read, then a click on the grass: the battle stands and the words stay.
  m_game->step(150);
  EXPECT_TRUE(clickGrassKeepsTip(cTutorialTowerRepair::kTip))
      << "a click on the grass took the words";
  EXPECT_TRUE(state().m_paused);
  shoot("repair_after_grass");

  // The tower clicked: the repair button glows, the words still say it.
  Engine::cVector2 at = tower->getPosition();
  getGame()->getPanZoom()->worldToScreen(at);
  m_game->windowClick(int(at.x), int(at.y));
  m_game->step(2);
  auto* repair =
      dynamic_cast<cTutorialTowerRepair*>(lessons().findTutorial(cTutorialManager::kTowerRepair));
  ASSERT_NE(repair, nullptr);
  EXPECT_EQ(repair->getState(), 1);
  EXPECT_TRUE(tipOnScreen(cTutorialTowerRepair::kTip));
  shoot("repair_selected");

  // Repaired: the lesson, its words and its pause end together.
  clickButton(getGame()->getTowerInfo()->getRepairButton());
  m_game->step(3);
  EXPECT_FALSE(lessons().findTutorial(cTutorialManager::kTowerRepair));
  EXPECT_EQ(tower->getHealthPercent(), 100);
  EXPECT_FALSE(state().m_paused) << "the lesson ended and left the battle standing";
  EXPECT_FALSE(tipOnScreen(cTutorialTowerRepair::kTip));
}

// While a lesson holds the battle, ">>" does not start it behind the
// lesson's back: the box reads out of use and a click on it changes nothing;
// the pause button resumes the battle, and the box is back in use.
TEST_F(LessonsByWindowInput, TheSpeedUpWaitsWhileALessonHoldsTheBattle) {
  cTowerBase* tower = enterWithOneTower();
  ASSERT_NE(tower, nullptr);
  tower->setHealth(tower->getMaxHealth() * 0.3f);
  ASSERT_TRUE(m_game->stepUntil([] { return tipOnScreen(cTutorialTowerRepair::kTip); }, 60));
  ASSERT_TRUE(state().m_paused);

  auto* speedUp = dynamic_cast<guiButton*>(getGame()->getGui()->getObject(cGame::kSpeedUpBox));
  ASSERT_NE(speedUp, nullptr);
  EXPECT_FALSE(speedUp->isEnabled()) << "\">>\" reads usable while the lesson holds";
  clickButton(speedUp);
  m_game->step(30);
  EXPECT_TRUE(state().m_paused) << "\">>\" started the battle behind the lesson";
  EXPECT_FALSE(state().m_speedUp);
  EXPECT_TRUE(tipOnScreen(cTutorialTowerRepair::kTip));
  m_game->tapKey(3);  // "2", the key of the speed-up
  m_game->step(5);
  EXPECT_TRUE(state().m_paused) << "the speed-up key started the battle behind the lesson";
  shoot("repair_speed_up_waits");

  ASSERT_TRUE(m_game->clickBattleBox(cGame::kPauseBox));
  m_game->step(2);
  EXPECT_FALSE(state().m_paused);
  EXPECT_FALSE(tipOnScreen(cTutorialTowerRepair::kTip));
  EXPECT_TRUE(speedUp->isEnabled());
  clickButton(speedUp);
  m_game->step(2);
  EXPECT_TRUE(state().m_speedUp);
}

// The tank's lesson asks for the anti-tank gun only when the money pays for
// it: short of it, the battle runs on; once it is there, the lesson calls.
TEST_F(LessonsByWindowInput, TheTankLessonWaitsForTheMoneyForItsGun) {
  enterUntilTheFirstTank();
  const auto stage = antitankStage;
  cTowerSlot* gun = getGame()->getTowersBar()->getTowerSlot(cTutorialAntitank::kAntitankSlot);
  ASSERT_NE(gun, nullptr);
  state().setMoney(gun->getPrice() - 1);
  ASSERT_TRUE(m_game->stepUntil(
      [&] { return lessons().findTutorial(cTutorialManager::kAntitank)->getTimeInStage() > 7.0f; },
      3000));
  EXPECT_EQ(stage(), 1) << "the lesson called for a gun the player cannot pay for";
  EXPECT_FALSE(state().m_paused);
  EXPECT_FALSE(tipOnScreen(cTutorialAntitank::kTip));

  state().setMoney(gun->getPrice());
  ASSERT_TRUE(m_game->stepUntil([&] { return stage() == 2; }, 60));
  EXPECT_TRUE(state().m_paused);
  ASSERT_TRUE(m_game->stepUntil([] { return tipOnScreen(cTutorialAntitank::kTip); }, 120));
}

}  // namespace
