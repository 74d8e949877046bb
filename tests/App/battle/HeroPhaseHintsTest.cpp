// The hero phase after a won mission, met with the mouse a desktop drives
// (SDL events on the game window) in a 1024 x 768 window and in fullscreen
// on a 16:10 (1280 x 800) and a 16:9 (1920 x 1080) desktop: the fourth
// mission won with one gun, that gun carried from the field into the first
// deck slot. The hint of the hero tower under the resting pointer stands
// beside its slot, inside the screen and clear of the done button and the
// other slots, and the done button ends the phase at a click on its middle.
// The hint says what a tower in a slot is in this phase: kept, and given
// back by a drag onto the field. For a new player the phase's lesson speaks
// first, and the drag it asks for, started under its words, keeps the
// tower. A phase with no tower standing says beside the done button that
// there is nothing to keep, and the done button goes on. Screenshots go to
// the build folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../BalloonChecks.h"
#include "Battle/cGame.h"
#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Battle/towers/cHeroSlots.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowerHeroSlot.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Battle/tutorial/cTutorialTowersManagement.h"
#include "Engine/cRect.h"
#include "Engine/iGraphics.h"
#include "GameDriver.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cToolTipBack.h"

namespace hero_phase_hints {
namespace {

using test::Screen;

// The fourth mission (index 3) of the first world with one soldier for its
// waves and money for every tower.
constexpr int kMission = 3;

std::string fourthMissionWithOneSoldier() {
  std::string world = test::bundledFile("game/world_1.xml");
  std::size_t mission = world.find("<mission ");
  for (int i = 0; i < kMission && mission != std::string::npos; ++i)
    mission = world.find("<mission ", mission + 1);
  const std::size_t money = world.find("money_start=\"", mission);
  const std::size_t waves = world.find("<waves>", mission);
  if (mission == std::string::npos || money > waves || waves == std::string::npos) return world;
  const std::size_t open = waves + std::string("<waves>").size();
  world.replace(open, world.find("</waves>", open) - open,
                "\n<wave><enemies><group enemy_id=\"soldier\" order=\"0\" path_id=\"1\" "
                "start_time=\"1\" count=\"1\" delta_time=\"1\"/></enemies></wave>\n");
  const std::size_t value = money + std::string("money_start=\"").size();
  return world.replace(value, world.find('"', value) - value, "3000");
}

cGame& game() { return *getGame(); }
cTowersBarV1& bar() { return *getGame()->getTowersBar(); }

class HeroPhaseHints : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override { start(true); }

  // The battle entered; every lesson seen but, unless heroLessonSeen, the
  // hero phase's own.
  void start(bool heroLessonSeen) {
    test::GameDriver::Options options;
    options.dataFiles["game/world_1.xml"] = fourthMissionWithOneSoldier();
    if (GetParam().fullscreen) options.desktop = {GetParam().width, GetParam().height};
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    ASSERT_TRUE(m_game->enterBattle(0, kMission));
    // A player past the lessons: only the hints of the phase itself speak.
    cTutorialManager& lessons = *getTutorialManager();
    for (int type = 0; type < cTutorialManager::kTypeCount; ++type) {
      if (!heroLessonSeen && type == cTutorialManager::kTowersManagement) continue;
      lessons.removeTutorial(type);
      lessons.markTutorialShown(type);
    }
    if (GetParam().fullscreen) {
      m_game->altEnter();
      m_game->step(3);
      ASSERT_TRUE(Engine::iGraphics::getInstance()->isFullscreen());
    }
  }

  // The gun built on the first free cell by window input, the mission won
  // sped up, the hero phase's banner clicked short: the deck waits open.
  void winWithOneGun() { win(true); }

  void win(bool withGun) {
    if (withGun) {
      ASSERT_NO_FATAL_FAILURE(buildGun());
    }
    game().setPause(false);
    game().setSpeedUp(true);
    ASSERT_TRUE(m_game->stepUntil(
        [] { return game().getState() == cGame::kCollectionWithManagement; }, 6000))
        << "the mission was not won";
    m_game->step(40);
    m_game->windowClickInPicture(40.0f, 300.0f);
    ASSERT_TRUE(m_game->stepUntil(
        [] {
          return bar().leftSlide().m_state == cTowersBarPanelSlide::kOpen &&
                 bar().getDoneButton() && bar().getDoneButton()->isVisible();
        },
        600));
    m_game->step(30);
  }

  void buildGun() {
    std::vector<Engine::cVector2> cells;
    game().getWorld()->collectCellCenters(1, cells);
    // The first cell the screen shows clear of its bars and buttons: one
    // under them takes no tower.
    Engine::cVector2 cell(-1.0f, -1.0f);
    for (Engine::cVector2 c : cells) {
      game().getPanZoom()->worldToScreen(c);
      if (!game().isControlAt(c)) {
        cell = c;
        break;
      }
    }
    ASSERT_GE(cell.x, 0.0f) << "every cell lies under a control";
    Engine::cVector2 slot;
    bar().getSlotButtonPosition(0, &slot);
    const auto [x, y] = m_game->windowCarry(slot.x, slot.y, cell.x, cell.y);
    m_game->windowRelease(x, y);
    m_game->step(3);
    ASSERT_EQ(game().getTowersManager()->getTowers().size(), 1u) << "the gun was not built";
  }

  // Where the deck slot `slot` shows on the screen.
  static cRect slotRect(int slot) {
    Engine::cVector2 icon;
    if (!bar().getHeroSlotButtonPosition(slot, &icon)) return cRect();
    for (guiObject* button : bar().getHeroSlots()->getManager()->getObjects()) {
      const cRect shown = ToolTipTarget::screenRectOf(button);
      if (shown.containsPoint(icon)) return shown;
    }
    return cRect();
  }
  // The done button and every other slot of the deck.
  static balloon_checks::Controls phaseControls(int namedSlot) {
    balloon_checks::Controls controls;
    controls.emplace_back("the done button", ToolTipTarget::screenRectOf(bar().getDoneButton()));
    const cRect named = slotRect(namedSlot);
    for (guiObject* button : bar().getHeroSlots()->getManager()->getObjects()) {
      const cRect shown = ToolTipTarget::screenRectOf(button);
      if (shown.getWidth() > 0.0f && !shown.intersects(named))
        controls.emplace_back("deck slot #" + std::to_string(button->m_id), shown);
    }
    return controls;
  }
  void shoot(const std::string& name) {
    m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/hero_phase_" + name + "_" +
                           GetParam().name + ".png");
  }

  std::unique_ptr<test::GameDriver> m_game;
};

TEST_P(HeroPhaseHints, TheDeckTowersHintStandsBesideItsSlotAndLeavesTheDoneButtonFree) {
  ASSERT_NO_FATAL_FAILURE(winWithOneGun());
  shoot("open");

  // The gun carried from the field into the first deck slot; the pointer
  // rests there.
  cTowerBase* gun = game().getTowersManager()->getTowers().front();
  Engine::cVector2 at = gun->getPosition();
  game().getPanZoom()->worldToScreen(at);
  const cRect first = slotRect(1);
  ASSERT_GT(first.getWidth(), 0.0f) << "no first deck slot";
  const Engine::cVector2 middle = first.getCenter();
  const auto [x, y] = m_game->windowCarry(at.x, at.y, middle.x, middle.y);
  m_game->windowRelease(x, y);
  m_game->step(30);
  ASSERT_TRUE(bar().getHeroSlots()->isTowerPlaced()) << "the gun did not go into the slot";

  cToolTipBack* tip = bar().getTip();
  ASSERT_NE(tip, nullptr);
  ASSERT_TRUE(tip->isVisible()) << "no hint over the hero tower under the pointer";
  // Not the battle's hint: a drag onto the field would give the kept tower
  // back.
  EXPECT_EQ(bar().getTipKey(), L"hud.hero_tip.kept");
  shoot("hint");
  balloon_checks::expectBesideAndClear(tip->getScreenRect(), tip->getPointerTip(), slotRect(1),
                                       phaseControls(1));

  // The done button, clicked on its middle, ends the phase.
  const cRect done = ToolTipTarget::screenRectOf(bar().getDoneButton());
  m_game->windowClickInPicture(done.getCenter().x, done.getCenter().y);
  m_game->step(3);
  EXPECT_FALSE(cGameState::getInstance()->m_heroManagement)
      << "a click on the done button's middle did not end the phase";
}

// A new player's first win: the hero phase's lesson asks for the drag while
// its words show, and the player's first drag from the field into slot 1,
// started under those words, keeps the tower.
class HeroPhaseLesson : public HeroPhaseHints {
 protected:
  void SetUp() override { start(false); }
};

TEST_P(HeroPhaseLesson, TheFirstDragUnderTheLessonsWordsPutsTheTowerInTheSlot) {
  ASSERT_NO_FATAL_FAILURE(winWithOneGun());
  cToolTip& tips = *cToolTip::getInstance();
  constexpr unsigned kLessonTip = cTutorialTowersManagement::kTip;
  ASSERT_TRUE(m_game->stepUntil(
      [&] {
        return tips.isShowing() && tips.getBalloon() &&
               tips.getBalloon()->getTipIndex() == int(kLessonTip);
      },
      600))
      << "the lesson's words did not show";
  // Read for a while, as a player does.
  m_game->step(60);
  ASSERT_TRUE(tips.isShowing()) << "the lesson's words went before the drag";
  shoot("lesson");

  cTowerBase* gun = game().getTowersManager()->getTowers().front();
  Engine::cVector2 at = gun->getPosition();
  game().getPanZoom()->worldToScreen(at);
  const Engine::cVector2 middle = slotRect(1).getCenter();
  const auto [x, y] = m_game->windowCarry(at.x, at.y, middle.x, middle.y);
  m_game->windowRelease(x, y);
  m_game->step(30);
  EXPECT_TRUE(bar().getHeroSlots()->isTowerPlaced()) << "the first drag did not reach the slot";
  EXPECT_TRUE(game().getTowersManager()->getTowers().empty()) << "the tower stayed on the field";
  EXPECT_FALSE(tips.isShowing() && tips.getBalloon()->getTipIndex() == int(kLessonTip))
      << "the lesson's words stay once it is done";
  shoot("lesson_done");
}

// A new player's first hero phase after a win in which no tower stood to
// the end: nothing can go into the deck. Words beside the done button say
// so (the lesson, with no tower to show, stays silent), and the done button
// ends the phase with the mission-over dialog.
TEST_P(HeroPhaseLesson, WithNoTowerStandingTheDoneButtonSaysThereIsNothingToKeep) {
  ASSERT_NO_FATAL_FAILURE(win(false));
  ASSERT_TRUE(game().getTowersManager()->getTowers().empty());
  cToolTipBack* tip = bar().getTip();
  ASSERT_NE(tip, nullptr);
  ASSERT_TRUE(tip->isVisible()) << "no words in a hero phase with nothing to keep";
  EXPECT_EQ(bar().getTipKey(), L"hud.hero_phase.none_standing");
  shoot("nothing_to_keep");
  const cRect done = ToolTipTarget::screenRectOf(bar().getDoneButton());
  balloon_checks::Controls slots = phaseControls(0);
  slots.erase(slots.begin());  // the done button is the balloon's target
  balloon_checks::expectBesideAndClear(tip->getScreenRect(), tip->getPointerTip(), done, slots);

  m_game->windowClickInPicture(done.getCenter().x, done.getCenter().y);
  ASSERT_TRUE(m_game->stepUntil([] { return game().getState() == cGame::kMissionOverDialog; }, 120))
      << "the done button did not end the phase";
  EXPECT_FALSE(tip->isVisible()) << "the words stay after the phase";
}

INSTANTIATE_TEST_SUITE_P(Screens, HeroPhaseLesson,
                         ::testing::Values(Screen{"window_1024x768", 1024, 768, false},
                                           Screen{"fullscreen_1280x800", 1280, 800, true},
                                           Screen{"fullscreen_1920x1080", 1920, 1080, true}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Screens, HeroPhaseHints,
                         ::testing::Values(Screen{"window_1024x768", 1024, 768, false},
                                           Screen{"fullscreen_1280x800", 1280, 800, true},
                                           Screen{"fullscreen_1920x1080", 1920, 1080, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hero_phase_hints
