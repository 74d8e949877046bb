// The build places of the first world's missions where the bars, the hero
// deck and the screen's edge used to hide them, played through the window a
// player uses (SDL mouse events on the game window), fullscreen on a 16:9
// (1920 x 1080) and a 16:10 (1280 x 800) desktop: the build place lowest on
// the screen, beside the hero deck or the towers bar, takes a gun dragged
// from the towers bar; the gun shows whole, clear of the open bars, the
// hero phase's deck, the counters and the battle's buttons; and a click on
// it opens its panel with every button and price tag whole on the screen.
// And the extra place beside the base takes no tower over one standing on a
// cell beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Battle/hud/cStatistic.h"
#include "Battle/hud/cTowerInfo.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowerSlot.h"
#include "Battle/towers/cTowersBarPanelSlide.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Engine/cRect.h"
#include "Engine/iGraphics.h"
#include "GameDriver.h"
#include "Gfx/render/gfxRenderer.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cToolTip.h"
#include "RectText.h"

namespace build_places_in_view {
namespace {

struct PlaceCase {
  const char* name;
  int width, height;
  int mission;  // its index in the first world
  // The lowest place nearest the towers bar (bottom right); else nearest
  // the hero deck (bottom left).
  bool besideTheTowersBar;
};

using battle_tests::rectText;

class BuildPlacesInView : public ::testing::TestWithParam<PlaceCase> {
 protected:
  void SetUp() override {
    test::GameDriver::Options options;
    options.desktop = std::pair{GetParam().width, GetParam().height};
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    ASSERT_TRUE(m_game->enterBattle(0, GetParam().mission));
    test::GameDriver::endLessonsBut();
    m_game->altEnter();
    m_game->step(3);
    ASSERT_TRUE(Engine::iGraphics::getInstance()->isFullscreen());
  }

  static Engine::cVector2 onScreen(Engine::cVector2 p) {
    getGame()->getPanZoom()->worldToScreen(p);
    return p;
  }

  // Every panel that stands over the field at some time of the battle: the
  // towers bar open (as the mission starts), the hero deck open, the hero
  // phase's deck, the counters and the battle's buttons.
  std::vector<cRect> panels() {
    cGame& game = *getGame();
    cTowersBarV1* bar = game.getTowersBar();
    ToolTipTarget shown;
    bar->keepInView(shown);
    bar->leftSlide().request(cTowersBarPanelSlide::kOpening);
    bar->rightSlide().request(cTowersBarPanelSlide::kClosing);
    m_game->stepUntil([bar] { return bar->leftSlide().m_state == cTowersBarPanelSlide::kOpen; },
                      120);
    bar->keepInView(shown);
    bar->setManagementMode(true);
    m_game->step(2);
    bar->keepInView(shown);
    bar->setManagementMode(false);
    m_game->step(2);
    if (cStatistic* statistic = game.getStatistic()) shown.keepShown(statistic->getGui());
    shown.keepShown(game.getGui());
    return shown.keepClear;
  }

  std::unique_ptr<test::GameDriver> m_game;
};

TEST_P(BuildPlacesInView, TheLowestPlaceTakesAGunThatShowsWholeWithItsButtons) {
  cGame& game = *getGame();
  cGameState::getInstance()->setMoney(5000);
  const float sw = float(gfxRenderer::screenWidth()), sh = float(gfxRenderer::screenHeight());

  // The build place lowest on the screen (its point shown), nearest the
  // bar's corner.
  std::vector<Engine::cVector2> places, large;
  game.getWorld()->collectCellCenters(1, places);
  game.getWorld()->collectCellCenters(2, large);
  places.insert(places.end(), large.begin(), large.end());
  ASSERT_FALSE(places.empty());
  bool found = false;
  Engine::cVector2 place;
  for (const Engine::cVector2& c : places) {
    const Engine::cVector2 p = onScreen(c);
    if (p.x < 0.0f || p.y < 0.0f || p.x > sw || p.y > sh) continue;
    const bool nearer = GetParam().besideTheTowersBar ? p.x > place.x : p.x < place.x;
    if (!found || p.y > place.y + 1.0f || (p.y > place.y - 1.0f && nearer)) place = p;
    found = true;
  }
  ASSERT_TRUE(found) << "no build place shows";
  SCOPED_TRACE("the place at " + std::to_string(int(place.x)) + "," + std::to_string(int(place.y)));

  // A gun from the bar's first slot onto it, through the window.
  Engine::cVector2 slot;
  game.getTowersBar()->getSlotButtonPosition(0, &slot);
  const auto [x, y] = m_game->windowCarry(slot.x, slot.y, place.x, place.y);
  m_game->windowRelease(x, y);
  m_game->step(3);
  cTowersManager& towers = *game.getTowersManager();
  ASSERT_EQ(towers.getTowers().size(), 1u) << "the place took no gun";
  cTowerBase* gun = towers.getTowers().front();
  m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/build_place_" + GetParam().name + ".png");

  // The gun shows whole, under no panel.
  const float half = float(game.getWorld()->getCellSize()) * float(gun->getPlatformSize()) * 0.5f *
                     game.getPanZoom()->getZoom();
  const Engine::cVector2 at = onScreen(gun->getPosition());
  EXPECT_TRUE(at.x - half >= 0.0f && at.y - half >= 0.0f && at.x + half <= sw && at.y + half <= sh)
      << "the gun at " << at.x << "," << at.y << " is cut by the screen's edge";
  for (const cRect& r : panels())
    EXPECT_FALSE(at.x + half > r.left && at.x - half < r.right && at.y + half > r.top &&
                 at.y - half < r.bottom)
        << "the gun at " << at.x << "," << at.y << " stands under the panel " << rectText(r);

  // A click on it: its panel, every button and price tag on the screen.
  m_game->windowClickInPicture(at.x, at.y);
  m_game->step(2);
  ASSERT_EQ(towers.getSelectedTower(), gun) << "a click on the gun did not select it";
  m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/build_place_" + GetParam().name +
                         "_panel.png");
  ToolTipTarget buttons;
  buttons.keepShown(game.getTowerInfo()->getGui());
  ASSERT_GE(buttons.keepClear.size(), 2u) << "the repair and sell buttons";
  for (const cRect& r : buttons.keepClear)
    EXPECT_TRUE(r.left >= 0.0f && r.top >= 0.0f && r.right <= sw && r.bottom <= sh)
        << "a button of the gun's panel leaves the screen: " << rectText(r);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, BuildPlacesInView,
    ::testing::Values(PlaceCase{"fullscreen_1920x1080_mission_2", 1920, 1080, 1, false},
                      PlaceCase{"fullscreen_1920x1080_mission_3", 1920, 1080, 2, false},
                      PlaceCase{"fullscreen_1920x1080_mission_5", 1920, 1080, 4, true},
                      PlaceCase{"fullscreen_1920x1080_mission_6", 1920, 1080, 5, false},
                      PlaceCase{"fullscreen_1280x800_mission_5", 1280, 800, 4, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The extra build place beside the base and the grid's cells by it, where
// the second mission's extra place reached over two cells: the card of 80
// carried onto the cell beside the place (column 21, row 14), then onto the
// place, stands once at most on each spot; no tower stands over another,
// and only the towers that stand are paid.
class ExtraPlaceBesideTheCells : public BuildPlacesInView {
 protected:
  // Carries the card of the bar's slot onto a point of the field and lets
  // it go there, through the window; then waits for the bar to come back.
  void carryOnto(int slot, const Engine::cVector2& field) {
    Engine::cVector2 card;
    getGame()->getTowersBar()->getSlotButtonPosition(slot, &card);
    const Engine::cVector2 to = onScreen(field);
    const auto [x, y] = m_game->windowCarry(card.x, card.y, to.x, to.y);
    m_game->windowRelease(x, y);
    m_game->step(3);
    cTowersBarV1* bar = getGame()->getTowersBar();
    EXPECT_TRUE(m_game->stepUntil([bar] { return bar->getState() == cTowersBarV1::kShown; }, 120))
        << "the bar did not come back";
    m_game->step(5);
  }
};

TEST_P(ExtraPlaceBesideTheCells, NoTowerStandsOverAnother) {
  cGame& game = *getGame();
  cWorld& world = *game.getWorld();
  cGameState& state = *cGameState::getInstance();
  state.setMoney(5000);
  cTowersBarV1& bar = *game.getTowersBar();
  int slot = -1;
  for (int i = 0; i < bar.getTowerSlotCount(); ++i)
    if (bar.getTowerSlot(i) && bar.getTowerSlot(i)->getPrice() == 80) slot = i;
  ASSERT_GE(slot, 0) << "no card of 80 on the bar";
  ASSERT_EQ(world.getExtraTowerPlaces().size(), 1u);
  const Engine::cVector2 place = world.getExtraTowerPlaces()[0];
  const float cell = float(world.getCellSize());
  const Engine::cVector2 beside =
      world.getGridOrigin() + Engine::cVector2(21.5f * cell, 14.5f * cell);
  ASSERT_LT((beside - place).getLength(), 2.0f * cell) << "the cell is not beside the place";

  carryOnto(slot, beside);
  carryOnto(slot, place);
  m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/extra_place_" + GetParam().name + ".png");

  const std::vector<cTowerBase*> built(game.getTowersManager()->getTowers().begin(),
                                       game.getTowersManager()->getTowers().end());
  EXPECT_GE(built.size(), 1u) << "neither the cell nor the place took the tower";
  for (std::size_t i = 0; i < built.size(); ++i)
    for (std::size_t j = i + 1; j < built.size(); ++j) {
      const Engine::cVector2 a = built[i]->getPosition(), b = built[j]->getPosition();
      EXPECT_FALSE(std::fabs(a.x - b.x) < cell && std::fabs(a.y - b.y) < cell)
          << "the tower at " << a.x << "," << a.y << " stands over the one at " << b.x << ","
          << b.y;
    }
  EXPECT_EQ(state.getMoney(), 5000 - 80 * int(built.size())) << "a tower not standing was paid";
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, ExtraPlaceBesideTheCells,
    ::testing::Values(PlaceCase{"fullscreen_1920x1080_mission_2", 1920, 1080, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace build_places_in_view
