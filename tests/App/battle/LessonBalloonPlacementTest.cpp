// Where a lesson's balloon stands, met as a player meets it (the mouse on
// the game window) in a 1024 x 768 window and in fullscreen on a 16:10 and a
// 16:9 desktop: the first tank's lesson at the towers bar, the repair lesson
// at a damaged tower with its panel open and a second gun beside it, and the
// hero-slot lesson of the won mission's hero phase, and the resume and
// speed-up lessons at their lit buttons. Each balloon lies inside
// the screen, beside what it names with its pointer towards it, and covers
// none of the controls the player must reach: the bar with its prices, the
// tower panel's buttons and prices, the towers, the done button, the
// battle's own buttons.
// Screenshots of every balloon go to the build folder.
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
#include "Battle/hud/cTowerInfo.h"
#include "Battle/towers/cHeroSlots.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowerSlot.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Battle/tutorial/cTutorialAntitank.h"
#include "Battle/tutorial/cTutorialTowerRepair.h"
#include "Battle/tutorial/cTutorialTowersManagement.h"
#include "Engine/cRect.h"
#include "Engine/iGraphics.h"
#include "GameDriver.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiManager.h"
#include "LessonsWorld.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorial.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cGlowCheckBox.h"
#include "Widgets/cPriceButton.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cToolTipBack.h"
#include "Widgets/cTowerHeroSlotBase.h"

namespace lesson_balloon_placement {
namespace {

using test::Screen;

std::string wave(const char* enemy) {
  return std::string("\n<wave><enemies><group enemy_id=\"") + enemy +
         "\" order=\"0\" path_id=\"1\" start_time=\"1\" count=\"1\" delta_time=\"1\"/>"
         "</enemies></wave>\n";
}

using balloon_checks::spriteRect;

class LessonBalloonPlacement : public ::testing::TestWithParam<Screen> {
 protected:
  // Into the first mission with those waves, every lesson but `lesson` seen,
  // on the screen of the case (fullscreen: switched with Alt+Enter).
  void enter(const std::string& waves, int lesson) {
    test::GameDriver::Options options;
    options.dataFiles["game/world_1.xml"] = lessons_world::firstMissionWith(waves);
    if (GetParam().fullscreen) options.desktop = {GetParam().width, GetParam().height};
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    ASSERT_TRUE(m_game->enterBattle(0, 0));
    test::GameDriver::endLessonsBut({lesson});
    if (GetParam().fullscreen) {
      m_game->altEnter();
      m_game->step(3);
      ASSERT_TRUE(Engine::iGraphics::getInstance()->isFullscreen());
    }
    getGame()->setPause(false);
    test::GameDriver::setDrawing(false);
    // The tower slots in view, as the player opens them when they are not.
    cTowersBarV1* bar = getGame()->getTowersBar();
    if (bar->rightSlide().m_state != cTowersBarPanelSlide::kOpen) {
      m_game->clickButton(
          dynamic_cast<guiButton*>(bar->getRightManager()->getObject(cTowersBarV1::kRightButton)));
      m_game->step(60);
    }
  }

  static cTutorialManager& lessons() { return *getTutorialManager(); }
  static cGameState& state() { return *cGameState::getInstance(); }
  static cTowersManager& towers() { return *getGame()->getTowersManager(); }
  static cToolTip& tips() { return *cToolTip::getInstance(); }
  static bool tipOnScreen(unsigned tip) {
    return tips().isShowing() && tips().getBalloon()->getTipIndex() == int(tip);
  }

  // Build places of that size, on the screen.
  static std::vector<Engine::cVector2> places(unsigned char size) {
    std::vector<Engine::cVector2> found;
    getGame()->getWorld()->collectCellCenters(size, found);
    for (Engine::cVector2& at : found) getGame()->getPanZoom()->worldToScreen(at);
    return found;
  }
  // A tower dragged from a slot of the bar onto a screen point, by window
  // events where the player sees them.
  void build(int slot, const Engine::cVector2& at) {
    Engine::cVector2 from;
    getGame()->getTowersBar()->getSlotButtonPosition(slot, &from);
    const auto [fx, fy] = m_game->windowPointOf(from.x, from.y);
    const auto [tx, ty] = m_game->windowPointOf(at.x, at.y);
    m_game->windowPress(fx, fy);
    m_game->step(2);
    m_game->windowMove(fx, fy - 30);
    m_game->step(2);
    m_game->windowMove(tx, ty);
    m_game->step(3);
    m_game->windowRelease(tx, ty);
    m_game->step(3);
  }
  void clickSeen(const Engine::cVector2& at) {
    const auto [x, y] = m_game->windowPointOf(at.x, at.y);
    m_game->windowClick(x, y);
  }

  // Where a widget shows now: its picture, and a price button's tag.
  static void addWidget(std::vector<std::pair<std::string, cRect>>& into, const std::string& name,
                        guiObject* widget) {
    if (!widget || !widget->isVisible()) return;
    if (auto* button = dynamic_cast<guiButton*>(widget)) {
      gfxSprite* visual = button->getCurrentVisual();
      if (!visual) return;
      into.emplace_back(name, spriteRect(visual, *visual->getPosition() + button->getOrigin()));
      auto* priced = dynamic_cast<cPriceButton*>(button);
      guiButton* tag = priced ? priced->getPriceTag() : nullptr;
      if (tag && tag->getCurrentVisual())
        into.emplace_back(name + " price",
                          spriteRect(tag->getCurrentVisual(),
                                     *tag->getCurrentVisual()->getPosition() + tag->getOrigin()));
    } else if (auto* slot = dynamic_cast<cTowerHeroSlotBase*>(widget)) {
      if (gfxSprite* background = slot->getBackground())
        into.emplace_back(name, spriteRect(background, slot->getPosition() + slot->getOrigin()));
    } else if (auto* image = dynamic_cast<guiImage*>(widget)) {
      if (gfxSprite* sprite = image->getSprite())
        into.emplace_back(name, spriteRect(sprite, *sprite->getPosition() + image->getOrigin()));
    }
  }
  static void addManager(std::vector<std::pair<std::string, cRect>>& into, const std::string& name,
                         guiManager* manager) {
    if (!manager) return;
    for (guiObject* object : manager->getObjects())
      addWidget(into, name + " #" + std::to_string(object->m_id), object);
  }
  // Every shown part of the towers bar.
  static std::vector<std::pair<std::string, cRect>> barControls() {
    std::vector<std::pair<std::string, cRect>> controls;
    cTowersBarV1* bar = getGame()->getTowersBar();
    addManager(controls, "tower slots", bar->getRightManager());
    addManager(controls, "hero panel", bar->getLeftManager());
    addManager(controls, "hero slots", bar->getHeroSlots()->getManager());
    return controls;
  }
  // The tower's platform on the screen.
  static cRect towerRect(cTowerBase* tower) {
    const float half = float(getGame()->getWorld()->getCellSize()) *
                       float(std::max<std::uint32_t>(tower->getPlatformSize(), 1u)) * 0.5f;
    Engine::cVector2 a = tower->getPosition() - Engine::cVector2(half, half);
    Engine::cVector2 b = tower->getPosition() + Engine::cVector2(half, half);
    getGame()->getPanZoom()->worldToScreen(a);
    getGame()->getPanZoom()->worldToScreen(b);
    cRect r;
    r.extend(a.x, a.y);
    r.extend(b.x, b.y);
    return r;
  }

  // The balloon of `tip` is on the screen, inside it, points at the target
  // from beside it and covers none of the controls.
  void expectBalloonClear(unsigned tip, const cRect& target,
                          const std::vector<std::pair<std::string, cRect>>& controls) {
    ASSERT_TRUE(tipOnScreen(tip));
    cToolTipBack* balloon = tips().getBalloon();
    balloon_checks::expectBesideAndClear(balloon->getScreenRect(), balloon->getPointerTip(), target,
                                         controls);
  }
  void shoot(const std::string& name) {
    m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/lesson_balloon_" + name + "_" +
                           GetParam().name + ".png");
  }

  std::unique_ptr<test::GameDriver> m_game;
};

// A gun down on a free cell, then the tank: the battle stops and the balloon
// asks for the anti-tank gun from above the bar, every price in view.
TEST_P(LessonBalloonPlacement, TheTankLessonStandsBesideTheBarNotOverIt) {
  enter(wave("tank_light"), cTutorialManager::kAntitank);
  build(0, places(1).front());
  ASSERT_EQ(towers().getTowers().size(), 1u);
  getGame()->setSpeedUp(true);
  ASSERT_TRUE(m_game->stepUntil([] { return tipOnScreen(cTutorialAntitank::kTip); }, 4000))
      << "the tank's lesson never spoke";
  EXPECT_TRUE(state().m_paused);
  shoot("antitank");
  cTowersBarV1* bar = getGame()->getTowersBar();
  // The slot's picture carries its price.
  std::vector<std::pair<std::string, cRect>> slot;
  addWidget(slot, "anti-tank slot", bar->getTowerSlot(cTutorialAntitank::kAntitankSlot));
  ASSERT_EQ(slot.size(), 1u);
  expectBalloonClear(cTutorialAntitank::kTip, slot.front().second, barControls());
}

// A damaged gun with a second one beside it: the balloon names the damaged
// one and, once the player clicks it, leaves the panel's buttons and prices,
// and both guns, in view.
TEST_P(LessonBalloonPlacement, TheRepairLessonLeavesThePanelAndTheGunsInView) {
  enter(wave("soldier"), cTutorialManager::kTowerRepair);
  const Engine::cVector2 first = places(1).front();
  build(0, first);
  ASSERT_EQ(towers().getTowers().size(), 1u);
  cTowerBase* damaged = towers().getTowers().front();
  // A gun just placed beside it: on the nearest cell that takes one.
  std::vector<Engine::cVector2> cells = places(1);
  const auto distance = [&](const Engine::cVector2& cell) {
    const Engine::cVector2 d = cell - first;
    return d.x * d.x + d.y * d.y;
  };
  std::sort(cells.begin(), cells.end(), [&](const Engine::cVector2& a, const Engine::cVector2& b) {
    return distance(a) < distance(b);
  });
  for (const Engine::cVector2& cell : cells) {
    if (towers().getTowers().size() == 2u) break;
    if (distance(cell) >= 1.0f) build(0, cell);
  }
  ASSERT_EQ(towers().getTowers().size(), 2u);
  cTowerBase* other = towers().getTowers().back();
  damaged->setHealth(damaged->getMaxHealth() * 0.3f);
  ASSERT_TRUE(m_game->stepUntil([] { return tipOnScreen(cTutorialTowerRepair::kTip); }, 120))
      << "the repair lesson never spoke";
  EXPECT_TRUE(state().m_paused);

  Engine::cVector2 at = damaged->getPosition();
  getGame()->getPanZoom()->worldToScreen(at);
  clickSeen(at);
  m_game->step(2);
  ASSERT_EQ(getGame()->getTowerInfo()->getTower(), damaged) << "the click missed the gun";
  ASSERT_TRUE(tipOnScreen(cTutorialTowerRepair::kTip));
  shoot("repair");
  std::vector<std::pair<std::string, cRect>> controls;
  addManager(controls, "tower panel", getGame()->getTowerInfo()->getGui());
  ASSERT_GE(controls.size(), 4u) << "repair and sell with their prices";
  controls.emplace_back("the gun beside it", towerRect(other));
  expectBalloonClear(cTutorialTowerRepair::kTip, towerRect(damaged), controls);
}

// The won mission's hero phase: the balloon names the first hero slot and
// leaves the done button, the other slots and the bar in view.
TEST_P(LessonBalloonPlacement, TheHeroSlotLessonLeavesTheDoneButtonInView) {
  enter(wave("soldier"), cTutorialManager::kTowersManagement);
  build(0, places(1).front());
  ASSERT_EQ(towers().getTowers().size(), 1u);
  getGame()->setSpeedUp(true);
  ASSERT_TRUE(m_game->stepUntil(
      [] { return getGame()->getState() == cGame::kCollectionWithManagement; }, 4000));
  // The banner, cut short with a click as a player does.
  bool clicked = false;
  ASSERT_TRUE(m_game->stepUntil(
      [&] {
        if (!clicked && getGame()->getState() == cGame::kCollectionWithManagement) {
          m_game->step(40);
          clickSeen(Engine::cVector2(40.0f, 300.0f));
          clicked = true;
        }
        return tipOnScreen(cTutorialTowersManagement::kTip);
      },
      1500))
      << "the hero-slot lesson never spoke";
  m_game->step(5);
  shoot("hero_slot");
  cTowersBarV1* bar = getGame()->getTowersBar();
  ASSERT_TRUE(bar->getDoneButton() && bar->getDoneButton()->isVisible());
  // The deck's slots in use, where the tower may go.
  std::vector<std::pair<std::string, cRect>> slots;
  addManager(slots, "hero slot", bar->getHeroSlots()->getManager());
  cRect deck;
  for (int slot = 1; slot <= bar->getHeroSlots()->getSlotsInUse(); ++slot) {
    Engine::cVector2 icon;
    ASSERT_TRUE(bar->getHeroSlotButtonPosition(slot, &icon));
    for (const auto& [name, rect] : slots)
      if (rect.containsPoint(icon)) {
        deck.extend(rect.left, rect.top);
        deck.extend(rect.right, rect.bottom);
      }
  }
  ASSERT_FALSE(deck.isEmpty) << "no slot button at the slots' icons";
  std::vector<std::pair<std::string, cRect>> controls = barControls();
  addWidget(controls, "done button", bar->getDoneButton());
  expectBalloonClear(cTutorialTowersManagement::kTip, deck, controls);
}

// A gun down, then the battle paused: the resume lesson's balloon stands
// beside the lit pause button; the battle running with the speed-up lesson
// new, its balloon beside the lit ">>". Neither covers the battle's buttons
// or the bar.
TEST_P(LessonBalloonPlacement, TheResumeAndSpeedUpLessonsStandBesideTheirButtons) {
  struct Case {
    const char* name;
    int lesson, box;
    unsigned tip;
  };
  for (const Case& c : {Case{"resume", cTutorialManager::kUnpause, cGame::kPauseBox, 2u},
                        Case{"speed_up", cTutorialManager::kSpeedUp, cGame::kSpeedUpBox, 9u}}) {
    SCOPED_TRACE(c.name);
    m_game.reset();  // one game at a time
    enter(wave("soldier"), c.lesson);
    build(0, places(1).front());
    ASSERT_EQ(towers().getTowers().size(), 1u);
    auto* box = dynamic_cast<cGlowCheckBox*>(getGame()->getGui()->getObject(c.box));
    ASSERT_NE(box, nullptr);
    if (c.lesson == cTutorialManager::kUnpause) {
      std::vector<std::pair<std::string, cRect>> pause;
      addWidget(pause, "pause", box);
      ASSERT_EQ(pause.size(), 1u);
      clickSeen(pause.front().second.getCenter());
      ASSERT_TRUE(state().m_paused);
    }
    ASSERT_TRUE(m_game->stepUntil([&] { return tipOnScreen(c.tip); }, 120))
        << "the lesson never spoke";
    ASSERT_TRUE(box->getWidgetGlow() && box->getWidgetGlow()->isEnabled());
    shoot(c.name);
    std::vector<std::pair<std::string, cRect>> target;
    addWidget(target, c.name, box);
    ASSERT_EQ(target.size(), 1u);
    std::vector<std::pair<std::string, cRect>> controls = barControls();
    addManager(controls, "battle button", getGame()->getGui());
    expectBalloonClear(c.tip, target.front().second, controls);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, LessonBalloonPlacement,
                         ::testing::Values(Screen{"window_1024x768", 1024, 768, false},
                                           Screen{"fullscreen_1280x800", 1280, 800, true},
                                           Screen{"fullscreen_1920x1080", 1920, 1080, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lesson_balloon_placement
