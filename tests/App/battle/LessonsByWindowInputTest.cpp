// The battle's lessons met with the mouse a desktop drives: SDL mouse events
// on the game window, taken by the message pump and turned by the platform
// layer into window messages and mouse-device records, as a player's hand
// makes them (not the driver's shortcut into the mouse device). A tower
// carried from the bar and held over the field while the first tank's lesson
// comes due keeps the battle running; the lesson calls once the tower is
// down. A lesson that stops the battle keeps its words on screen through a
// click on the grass or a drop, and its words and its pause end together.
// The resume and speed-up lessons keep theirs beside their glowing button
// through a click on the grass, a key that does not do what they ask and a
// trip to the pause menu (gear, then Escape); no lesson's words stand over
// a dialog (the pause menu, a lost mission's screen), and they come back
// when it closes while the button still glows; a retried mission does not
// inherit them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Battle/hud/cMissionOver.h"
#include "Battle/hud/cTowerInfo.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowerSlot.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Battle/tutorial/cTutorialAntitank.h"
#include "Battle/tutorial/cTutorialTowerRepair.h"
#include "GameDriver.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiManager.h"
#include "LessonsWorld.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorial.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cGlowCheckBox.h"
#include "Widgets/cPriceButton.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cToolTipBack.h"

namespace {

// A point of the field with nothing on it: grass.
constexpr int kGrassX = 512;
constexpr int kGrassY = 300;

class LessonsByWindowInput : public ::testing::Test {
 protected:
  // The lessons the scene is not about are seen already.
  void enter(std::vector<int> seen) {
    test::GameDriver::Options options;
    options.dataFiles["game/world_1.xml"] = lessons_world::twoShortWaves();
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
  // The tip's balloon is drawn now (up, and no dialog over it).
  static bool tipOnScreen(unsigned tip) { return tips().isTipDrawn(tip); }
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
  // True when `check` held after each of the next frames.
  bool holdsFor(int frames, const std::function<bool()>& check) {
    bool held = true;
    for (int frame = 0; frame < frames; ++frame) {
      m_game->step();
      held = held && check();
    }
    return held;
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

// The lessons that light the pause or the speed-up button and say so.
class ButtonLessonsByWindowInput : public LessonsByWindowInput {
 protected:
  static constexpr unsigned kResumeTip = 2;
  static constexpr unsigned kSpeedUpTip = 9;

  static cGlowCheckBox* box(int id) {
    return dynamic_cast<cGlowCheckBox*>(getGame()->getGui()->getObject(id));
  }
  static bool glows(int id) {
    cGlowCheckBox* button = box(id);
    return button && button->getWidgetGlow() && button->getWidgetGlow()->isEnabled();
  }
  // Only that lesson is new; one tower carried onto the field, and the
  // button lit with its words on the screen.
  void enterUntilTheWords(int lesson, int buttonId, unsigned tip) {
    std::vector<int> seen = {cTutorialManager::kTowerDeployment, cTutorialManager::kUnpause,
                             cTutorialManager::kSpeedUp,         cTutorialManager::kTowerUpgrade,
                             cTutorialManager::kTowerRepair,     cTutorialManager::kAntitank};
    std::erase(seen, lesson);
    enter(seen);
    const Engine::cVector2 field = place(1);
    carry(slot(0), field);
    drop(field);
    ASSERT_EQ(towers().getTowers().size(), 1u);
    if (lesson == cTutorialManager::kUnpause) clickButton(box(cGame::kPauseBox));
    ASSERT_TRUE(m_game->stepUntil([&] { return glows(buttonId); }, 60)) << "the button never lit";
    ASSERT_TRUE(m_game->stepUntil([&] { return tipOnScreen(tip); }, 60))
        << "the button lit without its words";
    m_game->step(150);  // read: past the time after which a click closed a tip
  }
  // A click on the grass, a key that does nothing here, and the pause menu
  // there and back: the words stay while the button glows, are not drawn
  // over the menu and come back after it.
  void expectWordsThroughInput(int buttonId, unsigned tip) {
    const auto glowingWithWords = [&] { return glows(buttonId) && tipOnScreen(tip); };
    EXPECT_TRUE(clickGrassKeepsTip(tip)) << "a click on the grass took the words";
    m_game->windowTapKey("A");
    EXPECT_TRUE(holdsFor(30, glowingWithWords)) << "a key took the words";

    clickButton(dynamic_cast<guiButton*>(getGame()->getGui()->getObject(cGame::kBackButton)));
    ASSERT_TRUE(m_game->stepUntil([] { return getGame()->getState() == cGame::kInGameMenu; }, 10))
        << "the gear did not open the pause menu";
    EXPECT_TRUE(holdsFor(30, [&] { return glows(buttonId) && !tipOnScreen(tip); }))
        << "the words stand over the pause menu";
    shoot((std::string("menu_over_") + std::to_string(tip)).c_str());
    m_game->windowTapKey("Escape");
    ASSERT_TRUE(m_game->stepUntil([] { return getGame()->getState() == cGame::kPlaying; }, 10))
        << "Escape did not close the pause menu";
    EXPECT_TRUE(m_game->stepUntil([&] { return tipOnScreen(tip); }, 10))
        << "the pause menu took the words for good";
    m_game->step(150);
    EXPECT_TRUE(clickGrassKeepsTip(tip)) << "after the menu, a click on the grass took the words";
  }
  // Pixels inside r that differ between two pictures of one size.
  static int differingPixels(const test::Screenshot& a, const test::Screenshot& b, const cRect& r) {
    int count = 0;
    for (int y = std::max(0, int(r.top)); y < std::min(int(a.height), int(r.bottom)); ++y)
      for (int x = std::max(0, int(r.left)); x < std::min(int(a.width), int(r.right)); ++x)
        if (a.pixels[std::size_t(y) * a.width + x] != b.pixels[std::size_t(y) * b.width + x])
          ++count;
    return count;
  }
};

TEST_F(ButtonLessonsByWindowInput, TheResumeLessonKeepsItsWordsUntilTheBattleResumes) {
  enterUntilTheWords(cTutorialManager::kUnpause, cGame::kPauseBox, kResumeTip);
  ASSERT_TRUE(state().m_paused);
  shoot("resume");
  expectWordsThroughInput(cGame::kPauseBox, kResumeTip);
  EXPECT_TRUE(state().m_paused);

  // The pause button resumes the battle: the glow and the words go together.
  clickButton(box(cGame::kPauseBox));
  m_game->step(2);
  EXPECT_FALSE(state().m_paused);
  EXPECT_FALSE(glows(cGame::kPauseBox));
  EXPECT_FALSE(tipOnScreen(kResumeTip));
  EXPECT_TRUE(lessons().isTutorialShown(cTutorialManager::kUnpause));
}

TEST_F(ButtonLessonsByWindowInput, TheSpeedUpLessonKeepsItsWordsAndLiesUnderTheLostMission) {
  enterUntilTheWords(cTutorialManager::kSpeedUp, cGame::kSpeedUpBox, kSpeedUpTip);
  shoot("speed_up");
  expectWordsThroughInput(cGame::kSpeedUpBox, kSpeedUpTip);
  ASSERT_EQ(getGame()->getState(), cGame::kPlaying);

  // The mission lost with the button still lit: its screen stands alone,
  // the words nowhere over it, for as long as it shows.
  state().m_lives = 0;
  ASSERT_TRUE(m_game->stepUntil(
      [] { return getGame()->getMissionOver() && getGame()->getMissionOver()->isShown(); }, 600));
  EXPECT_TRUE(holdsFor(120, [&] { return glows(cGame::kSpeedUpBox) && !tipOnScreen(kSpeedUpTip); }))
      << "the words stand over the lost mission's screen";
  // Two pictures of this frame, with and without the balloon's tip on screen.
  const test::Screenshot shown = m_game->screenshot();
  shoot("speed_up_lost");
  const cRect balloon = tips().getBalloon()->getScreenRect();
  tips().hideCurrentTip();
  EXPECT_EQ(differingPixels(shown, m_game->screenshot(), balloon), 0)
      << "the balloon is drawn over the lost mission's screen";

  // Retried: the new battle stands paused and empty, and ">>" is not lit
  // over it, nor its words (RetriedBattleLessons follows it on).
  const auto retry = m_game->findWidget("game/mission_over.xml", "btnleft");
  ASSERT_TRUE(retry && retry->visible);
  m_game->windowClick(int(retry->x + retry->width / 2), int(retry->y + retry->height / 2));
  ASSERT_TRUE(m_game->stepUntil([] { return getGame()->getState() == cGame::kPlaying; }, 60));
  EXPECT_TRUE(state().m_paused);
  EXPECT_TRUE(holdsFor(30, [&] { return !glows(cGame::kSpeedUpBox) && !tipOnScreen(kSpeedUpTip); }))
      << "\">>\" and its words stand over a retried battle that stands still";
}

// A battle left while ">>" glows takes its lesson along, unseen: the next
// battle teaches it again once a tower stands and the battle runs.
TEST_F(ButtonLessonsByWindowInput, ALessonLeftUnfinishedComesBackInTheNextBattle) {
  enterUntilTheWords(cTutorialManager::kSpeedUp, cGame::kSpeedUpBox, kSpeedUpTip);
  clickButton(dynamic_cast<guiButton*>(getGame()->getGui()->getObject(cGame::kBackButton)));
  m_game->step(10);
  ASSERT_TRUE(m_game->windowClickWidget("game/in_game_menu.xml", "btnmission"));
  m_game->step(10);
  ASSERT_TRUE(m_game->windowClickWidget("game/confirmation_exit.xml", "btnleft"));
  ASSERT_TRUE(m_game->runUntilRunning(App::kMissionSelection, 600)) << "the battle was not left";
  EXPECT_FALSE(lessons().isTutorialShown(cTutorialManager::kSpeedUp));
  EXPECT_FALSE(tips().isHeld(kSpeedUpTip)) << "the words outlive their battle";

  ASSERT_TRUE(m_game->enterBattle(0, 0));
  getGame()->setPause(false);
  const Engine::cVector2 field = place(1);
  carry(slot(0), field);
  drop(field);
  ASSERT_EQ(towers().getTowers().size(), 1u);
  EXPECT_TRUE(
      m_game->stepUntil([&] { return glows(cGame::kSpeedUpBox) && tipOnScreen(kSpeedUpTip); }, 60))
      << "the lesson left in the last battle never speaks again";
}

}  // namespace
