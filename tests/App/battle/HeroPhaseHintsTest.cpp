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
// there is nothing to keep, and the done button goes on. The lesson shows
// its hand and its words together, through clicks and a switch of
// fullscreen, in windows of 4:3, 16:10 and 16:9 too; an empty slot says
// what it is for; with every slot filled from the field and a tower still
// standing, the buy-a-slot lesson says beside the lit "+50" what a slot
// more is for before the done button ends the phase. Each balloon's words
// fit it. Screenshots go to the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../BalloonChecks.h"
#include "Battle/cGame.h"
#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Battle/towers/cHeroSlots.h"
#include "Battle/towers/cHeroTowerSlotAdditional.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowerHeroSlot.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Battle/tutorial/cTutorialHand.h"
#include "Battle/tutorial/cTutorialTowersManagement.h"
#include "Engine/cRect.h"
#include "Engine/iGraphics.h"
#include "GameDriver.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/widgets/cGlow.h"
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
  void SetUp() override { start({}); }

  // The battle entered; every lesson seen but those of `fresh`. A window of
  // another size than 1024 x 768 is one the player gave that size (the
  // picture fitted into it).
  void start(const std::vector<int>& fresh) {
    test::GameDriver::Options options;
    options.dataFiles["game/world_1.xml"] = fourthMissionWithOneSoldier();
    if (GetParam().fullscreen) options.desktop = {GetParam().width, GetParam().height};
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    ASSERT_TRUE(m_game->enterBattle(0, kMission));
    // A player past the lessons: only the hints of the phase itself speak.
    test::GameDriver::endLessonsBut(fresh);
    if (GetParam().fullscreen) {
      m_game->altEnter();
      m_game->step(3);
      ASSERT_TRUE(Engine::iGraphics::getInstance()->isFullscreen());
    } else if (GetParam().width != 1024 || GetParam().height != 768) {
      m_game->resizeWindow(GetParam().width, GetParam().height);
      m_game->step(3);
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

  // Guns on `count` free cells, each at least three cells from the others.
  void buildGuns(std::size_t count) {
    std::vector<Engine::cVector2> cells;
    game().getWorld()->collectCellCenters(1, cells);
    const float apart = 3.0f * float(game().getWorld()->getCellSize());
    std::vector<Engine::cVector2> chosen;
    for (const Engine::cVector2& cell : cells) {
      bool far = true;
      for (const Engine::cVector2& other : chosen) {
        const Engine::cVector2 d = cell - other;
        far = far && d.x * d.x + d.y * d.y >= apart * apart;
      }
      if (far) chosen.push_back(cell);
      if (chosen.size() == count) break;
    }
    ASSERT_EQ(chosen.size(), count) << "not enough free cells";
    for (Engine::cVector2 cell : chosen) {
      game().getPanZoom()->worldToScreen(cell);
      Engine::cVector2 slot;
      bar().getSlotButtonPosition(0, &slot);
      const auto [x, y] = m_game->windowCarry(slot.x, slot.y, cell.x, cell.y);
      m_game->windowRelease(x, y);
      m_game->step(20);
    }
    ASSERT_EQ(game().getTowersManager()->getTowers().size(), count) << "a gun was not built";
  }

  // A tower of the field carried into deck slot `slot` through the window.
  void carryIntoSlot(cTowerBase* tower, int slot) {
    Engine::cVector2 at = tower->getPosition();
    game().getPanZoom()->worldToScreen(at);
    const Engine::cVector2 middle = slotRect(slot).getCenter();
    const auto [x, y] = m_game->windowCarry(at.x, at.y, middle.x, middle.y);
    m_game->windowRelease(x, y);
    m_game->step(30);
  }
  // The pointer moved onto that point of the picture and left there.
  void rest(const Engine::cVector2& at) {
    const auto [x, y] = m_game->windowPointOf(at.x, at.y);
    m_game->windowMove(x, y);
    m_game->step(10);
  }
  // The words of the balloon run to two lines at most: what it has room for.
  static void expectWordsFit(const cToolTipBack& balloon) {
    const std::uint32_t flags = balloon.getFlags();
    const cToolTipBack::Variant& shown = balloon.getVariant(flags);
    ASSERT_NE(shown.text, nullptr);
    gfxFont& font = *shown.text;
    const float height = font.getTextHeight(font.getText().c_str());
    EXPECT_LE(height, 2.0f * font.getLineHeight() * font.getMultiplier() + 1.0f)
        << "the words run past the balloon's two lines";
  }
  // Every shown button of the hero panel (the done button, the slots, the
  // buy buttons) but the one the balloon names.
  static balloon_checks::Controls controlsBut(const cRect& named) {
    balloon_checks::Controls controls;
    controls.emplace_back("the done button", ToolTipTarget::screenRectOf(bar().getDoneButton()));
    for (guiObject* button : bar().getHeroSlots()->getManager()->getObjects()) {
      const cRect shown = ToolTipTarget::screenRectOf(button);
      if (shown.getWidth() > 0.0f && !shown.intersects(named))
        controls.emplace_back("deck button #" + std::to_string(button->m_id), shown);
    }
    return controls;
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
  void SetUp() override { start({cTutorialManager::kTowersManagement}); }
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

// The lesson at every size: its words beside the slots and its hand carrying
// the gun towards the first slot, both on the screen at once; a click on
// the grass takes neither, and after a switch of fullscreen (a new screen
// size) both are there again.
class HeroPhaseLessonEverywhere : public HeroPhaseHints {
 protected:
  void SetUp() override { start({cTutorialManager::kTowersManagement}); }

  static const cTutorialTowersManagement* lesson() {
    return dynamic_cast<const cTutorialTowersManagement*>(
        getTutorialManager()->findTutorial(cTutorialManager::kTowersManagement));
  }
  // The hand is drawn now, on the screen, on its way to the slot.
  static bool handOnScreen() {
    const cTutorialTowersManagement* step = lesson();
    if (!step || step->getState() != 1 || !step->hand().m_visible) return false;
    const int phase = step->hand().m_phase;
    if (phase != cTutorialHand::kPress && phase != cTutorialHand::kMove) return false;
    const Engine::cVector2 at = step->hand().m_position;
    return at.x >= 0.0f && at.y >= 0.0f && at.x <= float(gfxRenderer::screenWidth()) &&
           at.y <= float(gfxRenderer::screenHeight());
  }
  static bool wordsOnScreen() {
    return cToolTip::getInstance()->isTipDrawn(cTutorialTowersManagement::kTip);
  }
  // Within the frames given, a frame with the hand and the words together.
  bool handWithWords(int frames) {
    return m_game->stepUntil([] { return handOnScreen() && wordsOnScreen(); }, frames);
  }
};

TEST_P(HeroPhaseLessonEverywhere, ShowsItsHandAndItsWordsTogether) {
  ASSERT_NO_FATAL_FAILURE(winWithOneGun());
  ASSERT_TRUE(m_game->stepUntil([] { return lesson() != nullptr; }, 600)) << "no lesson";
  ASSERT_TRUE(handWithWords(600)) << "the hand and the words never showed together";
  shoot("lesson_hand_and_words");
  cToolTipBack* balloon = cToolTip::getInstance()->getBalloon();
  expectWordsFit(*balloon);
  // The balloon leaves the gun the hand starts from in view.
  cTowerBase* gun = game().getTowersManager()->getTowers().front();
  const float half = float(game().getWorld()->getCellSize()) * 0.5f;
  Engine::cVector2 a = gun->getPosition() - Engine::cVector2(half, half);
  Engine::cVector2 b = gun->getPosition() + Engine::cVector2(half, half);
  game().getPanZoom()->worldToScreen(a);
  game().getPanZoom()->worldToScreen(b);
  cRect gunRect;
  gunRect.extend(a.x, a.y);
  gunRect.extend(b.x, b.y);
  EXPECT_FALSE(balloon->getScreenRect().intersects(gunRect)) << "the words hide the gun";

  // Read, then a click on the grass: neither goes.
  m_game->step(120);
  m_game->windowClickInPicture(40.0f, 300.0f);
  bool kept = true;
  for (int frame = 0; frame < 120; ++frame) {
    m_game->step();
    kept = kept && wordsOnScreen();
  }
  EXPECT_TRUE(kept) << "a click on the grass took the words";
  EXPECT_TRUE(handWithWords(300)) << "after a click the hand did not come back beside the words";

  // Fullscreen switched: a new screen size, and both come back.
  m_game->altEnter();
  m_game->step(5);
  ASSERT_TRUE(handWithWords(600))
      << "after a switch of fullscreen the lesson lost its hand or words";
  shoot("lesson_after_switch");
}

// The player rests the pointer on an empty deck slot of the hero phase: the
// balloon beside it says what the slot is for, within its two lines.
class HeroPhaseEmptySlot : public HeroPhaseHints {};

TEST_P(HeroPhaseEmptySlot, SaysWhatItIsFor) {
  ASSERT_NO_FATAL_FAILURE(winWithOneGun());
  const cRect second = slotRect(2);
  ASSERT_GT(second.getWidth(), 0.0f) << "no second deck slot";
  rest(second.getCenter());
  cToolTipBack* tip = bar().getTip();
  ASSERT_TRUE(tip && tip->isVisible()) << "no words at an empty slot";
  EXPECT_EQ(bar().getTipKey(), L"hud.hero_tip.empty");
  shoot("empty_slot");
  expectWordsFit(*tip);
  balloon_checks::expectBesideAndClear(tip->getScreenRect(), tip->getPointerTip(), second,
                                       controlsBut(second));
}

// Both deck slots filled from the field while a third gun still stands: the
// buy-a-slot lesson lights "+50" and says beside it what a slot more is for.
// A click on the done button before those words were read brings them up
// and ends nothing; once read, the done button ends the phase (no question:
// a tower was swapped into a slot) and the third gun is gone.
class HeroPhaseBuySlot : public HeroPhaseHints {
 protected:
  void SetUp() override { start({cTutorialManager::kHeroSlots}); }
  // Three guns built, the mission won, and two of them carried into the
  // deck's two slots: one gun stays on the field.
  void fillBothSlotsFromTheField() {
    ASSERT_NO_FATAL_FAILURE(buildGuns(3));
    ASSERT_NO_FATAL_FAILURE(win(false));
    const auto& field = game().getTowersManager()->getTowers();
    ASSERT_EQ(field.size(), 3u);
    carryIntoSlot(field.front(), 1);
    carryIntoSlot(field.front(), 2);
    ASSERT_EQ(field.size(), 1u) << "the guns did not go into the slots";
  }
};

TEST_P(HeroPhaseBuySlot, TheLitBuyButtonSaysWhatASlotMoreKeepsBeforeTheDoneButtonEndsThePhase) {
  ASSERT_NO_FATAL_FAILURE(fillBothSlotsFromTheField());
  guiButton* buy = nullptr;
  for (guiObject* object : bar().getHeroSlots()->getManager()->getObjects()) {
    auto* offer = dynamic_cast<cHeroTowerSlotAdditional*>(object);
    if (offer && offer->isVisible() && offer->getOffer() == cHeroTowerSlotAdditional::kByStars)
      buy = offer;
  }
  ASSERT_NE(buy, nullptr) << "no slot offered for stars";
  ASSERT_TRUE(buy->getGlow() && buy->getGlow()->isEnabled())
      << "the buy-a-slot lesson does not light its button";

  // Straight from the slot to the done button.
  const cRect done = ToolTipTarget::screenRectOf(bar().getDoneButton());
  m_game->windowClickInPicture(done.getCenter().x, done.getCenter().y);
  m_game->step(3);
  ASSERT_TRUE(cGameState::getInstance()->m_heroManagement)
      << "the done button ended the phase before the lesson said a word";
  cToolTipBack* tip = bar().getTip();
  ASSERT_TRUE(tip && tip->isVisible()) << "no words beside the lit buy button";
  EXPECT_EQ(bar().getTipKey(), L"hud.hero_phase.buy_slot");
  shoot("buy_slot");
  expectWordsFit(*tip);
  const cRect named = ToolTipTarget::screenRectOf(buy);
  balloon_checks::expectBesideAndClear(tip->getScreenRect(), tip->getPointerTip(), named,
                                       controlsBut(named));

  // Read: the done button goes on, with no question.
  m_game->step(90);
  EXPECT_TRUE(tip->isVisible()) << "the words went while the pointer rests";
  m_game->windowClickInPicture(done.getCenter().x, done.getCenter().y);
  ASSERT_TRUE(m_game->stepUntil([] { return game().getState() == cGame::kMissionOverDialog; }, 120))
      << "the done button did not end the phase";
  EXPECT_FALSE(tip->isVisible()) << "the words stay after the phase";
}

// The same with a swap: both slots filled, the third gun dropped onto the
// first slot (its gun goes back to the field), and the done button clicked
// at once, the pointer straight from the slot: the words come first.
TEST_P(HeroPhaseBuySlot, AfterASwapTheDoneButtonStillWaitsForTheWords) {
  ASSERT_NO_FATAL_FAILURE(fillBothSlotsFromTheField());
  const auto& field = game().getTowersManager()->getTowers();
  carryIntoSlot(field.front(), 1);
  ASSERT_EQ(field.size(), 1u) << "the swap left " << field.size() << " guns on the field";

  const cRect done = ToolTipTarget::screenRectOf(bar().getDoneButton());
  m_game->windowClickInPicture(done.getCenter().x, done.getCenter().y);
  m_game->step(3);
  ASSERT_TRUE(cGameState::getInstance()->m_heroManagement)
      << "the done button ended the phase before the lesson said a word";
  EXPECT_EQ(bar().getTipKey(), L"hud.hero_phase.buy_slot");
}

// The screens of the lesson and the words: a 1024 x 768 window, windows the
// player gave a 16:10 and a 16:9 shape, and fullscreen on such desktops.
#define HERO_PHASE_SCREENS                                          \
  ::testing::Values(Screen{"window_1024x768", 1024, 768, false},    \
                    Screen{"window_1280x800", 1280, 800, false},    \
                    Screen{"window_1920x1080", 1920, 1080, false},  \
                    Screen{"fullscreen_1280x800", 1280, 800, true}, \
                    Screen{"fullscreen_1920x1080", 1920, 1080, true})

INSTANTIATE_TEST_SUITE_P(Screens, HeroPhaseLessonEverywhere, HERO_PHASE_SCREENS,
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Screens, HeroPhaseEmptySlot, HERO_PHASE_SCREENS,
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Screens, HeroPhaseBuySlot, HERO_PHASE_SCREENS,
                         [](const auto& info) { return std::string(info.param.name); });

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
