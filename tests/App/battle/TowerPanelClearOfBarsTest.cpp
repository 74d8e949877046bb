// The panel of a tower on every build place of a mission, through the window
// a player uses (SDL mouse events on the game window) in a 1024 x 768 window
// and fullscreen on a 16:10 (1280 x 800) and a 16:9 (1920 x 1080) desktop:
// a gun carried from the towers bar onto the place and clicked there opens
// its panel with every button and price tag whole on the screen and clear of
// the towers bar (its cards, backs and arrows), the hero deck, the counters
// and the battle's buttons, with the towers bar open and again with the hero
// deck open in its place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Battle/cGame.h"
#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Battle/hud/cStatistic.h"
#include "Battle/hud/cTowerInfo.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersBarPanelSlide.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Engine/cRect.h"
#include "Engine/iGraphics.h"
#include "GameDriver.h"
#include "Gfx/render/gfxRenderer.h"
#include "Progress/cGameState.h"
#include "Widgets/cToolTip.h"
#include "RectText.h"

namespace tower_panel_clear_of_bars {
namespace {

struct PanelSpotCase {
  test::Screen screen;
  int world, mission;  // indexes
};

void PrintTo(const PanelSpotCase& c, std::ostream* out) {
  *out << c.screen.name << " world " << c.world + 1 << " mission " << c.mission + 1;
}

using battle_tests::rectText;

class TowerPanelClearOfBars : public ::testing::TestWithParam<PanelSpotCase> {
 protected:
  void SetUp() override {
    const test::Screen& screen = GetParam().screen;
    test::GameDriver::Options options;
    if (screen.fullscreen) options.desktop = std::pair{screen.width, screen.height};
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    ASSERT_TRUE(m_game->enterBattle(GetParam().world, GetParam().mission));
    test::GameDriver::endLessonsBut();
    if (screen.fullscreen) {
      m_game->altEnter();
      m_game->step(3);
      ASSERT_TRUE(Engine::iGraphics::getInstance()->isFullscreen());
    }
  }

  std::string name() const {
    return std::string(GetParam().screen.name) + "_w" + std::to_string(GetParam().world + 1) +
           "m" + std::to_string(GetParam().mission + 1);
  }

  static Engine::cVector2 onScreen(Engine::cVector2 p) {
    getGame()->getPanZoom()->worldToScreen(p);
    return p;
  }

  // One panel of the bar open (the towers bar, or the hero deck), at rest.
  void openBar(bool towers) {
    cTowersBarV1* bar = getGame()->getTowersBar();
    cTowersBarPanelSlide& open = towers ? bar->rightSlide() : bar->leftSlide();
    cTowersBarPanelSlide& closed = towers ? bar->leftSlide() : bar->rightSlide();
    if (open.m_state != cTowersBarPanelSlide::kOpen) {
      open.request(cTowersBarPanelSlide::kOpening);
      closed.request(cTowersBarPanelSlide::kClosing);
    }
    m_game->stepUntil(
        [&] {
          return open.m_state == cTowersBarPanelSlide::kOpen &&
                 (closed.m_state == cTowersBarPanelSlide::kClosed ||
                  closed.m_state == cTowersBarPanelSlide::kOpen) &&
                 bar->getHideOffset() == 0.0f;
        },
        240);
  }

  // What the screen shows of the bars and panels now.
  static std::vector<cRect> controls() {
    cGame& game = *getGame();
    ToolTipTarget shown;
    game.getTowersBar()->keepInView(shown);
    if (cStatistic* statistic = game.getStatistic()) shown.keepShown(statistic->getGui());
    shown.keepShown(game.getGui());
    return shown.keepClear;
  }

  // Every shown button and price tag of the open panel against the screen
  // and the controls; what is wrong, or empty.
  static std::vector<std::string> panelFaults(const std::string& where) {
    const float sw = float(gfxRenderer::screenWidth()), sh = float(gfxRenderer::screenHeight());
    ToolTipTarget panel;
    panel.keepShown(getGame()->getTowerInfo()->getGui());
    std::vector<std::string> faults;
    if (panel.keepClear.size() < 2) faults.push_back(where + ": no repair and sell buttons");
    const std::vector<cRect> bars = controls();
    for (const cRect& r : panel.keepClear) {
      if (r.left < 0.0f || r.top < 0.0f || r.right > sw || r.bottom > sh)
        faults.push_back(where + ": a button " + rectText(r) + " leaves the screen");
      for (const cRect& c : bars)
        if (r.intersects(c))
          faults.push_back(where + ": a button " + rectText(r) + " stands over " + rectText(c));
    }
    return faults;
  }

  std::unique_ptr<test::GameDriver> m_game;
};

TEST_P(TowerPanelClearOfBars, EveryPlacesPanelStandsWholeAndClearOfTheBars) {
  cGame& game = *getGame();
  cTowersManager& towers = *game.getTowersManager();
  const float sw = float(gfxRenderer::screenWidth()), sh = float(gfxRenderer::screenHeight());
  std::vector<Engine::cVector2> places, large;
  game.getWorld()->collectCellCenters(1, places);
  game.getWorld()->collectCellCenters(2, large);
  places.insert(places.end(), large.begin(), large.end());
  ASSERT_FALSE(places.empty());

  std::vector<std::string> faults;
  int checked = 0;
  float lowest = -1.0f;
  for (const Engine::cVector2& place : places) {
    openBar(true);
    const Engine::cVector2 p = onScreen(place);
    // A place off the screen or under a bar takes no tower from the hand.
    if (p.x < 0.0f || p.y < 0.0f || p.x >= sw || p.y >= sh || game.isControlAt(p)) continue;
    cGameState::getInstance()->setMoney(100000);
    Engine::cVector2 slot;
    game.getTowersBar()->getSlotButtonPosition(0, &slot);
    const auto [x, y] = m_game->windowCarry(slot.x, slot.y, p.x, p.y);
    m_game->windowRelease(x, y);
    m_game->step(3);
    if (towers.getTowers().size() != 1u) {
      // Places too near a road or another place are another matter.
      towers.removeTowersOnPlaces({place});
      continue;
    }
    cTowerBase* gun = towers.getTowers().front();
    const Engine::cVector2 at = onScreen(gun->getPosition());
    const std::string where = "the place at " + std::to_string(int(at.x)) + "," +
                              std::to_string(int(at.y));
    openBar(true);
    m_game->windowClickInPicture(at.x, at.y);
    m_game->step(2);
    if (towers.getSelectedTower() != gun) {
      faults.push_back(where + ": a click on the gun did not select it");
    } else {
      ++checked;
      std::vector<std::string> found = panelFaults(where + ", towers bar open");
      if (at.y > lowest || !found.empty()) {
        if (found.empty()) lowest = at.y;
        m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/tower_panel_" + name() +
                               (found.empty() ? "_lowest.png" : "_fault.png"));
      }
      faults.insert(faults.end(), found.begin(), found.end());
      openBar(false);
      found = panelFaults(where + ", hero deck open");
      if (!found.empty())
        m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/tower_panel_" + name() +
                               "_deck_fault.png");
      faults.insert(faults.end(), found.begin(), found.end());
    }
    towers.removeTowersOnPlaces({gun->getPosition()});
    m_game->step(2);
  }
  EXPECT_GT(checked, 0) << "no place took a gun";
  std::string report;
  for (std::size_t i = 0; i < faults.size() && i < 12; ++i) report += "\n  " + faults[i];
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults over " << checked << " places:"
                              << report;
}

constexpr test::Screen kWindow{"window_1024x768", 1024, 768, false};
constexpr test::Screen kWide{"fullscreen_1920x1080", 1920, 1080, true};
constexpr test::Screen kTall{"fullscreen_1280x800", 1280, 800, true};

std::string caseName(const ::testing::TestParamInfo<PanelSpotCase>& info) {
  return std::string(info.param.screen.name) + "_world" + std::to_string(info.param.world + 1) +
         "_mission" + std::to_string(info.param.mission + 1);
}

// Where players met the panel over the bars; each place takes about a
// second, so not every mission of the campaign. One suite a screen, each a
// process of its own.
INSTANTIATE_TEST_SUITE_P(Wide, TowerPanelClearOfBars,
                         ::testing::Values(PanelSpotCase{kWide, 0, 0}, PanelSpotCase{kWide, 0, 1},
                                           PanelSpotCase{kWide, 0, 4}),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Tall, TowerPanelClearOfBars,
                         ::testing::Values(PanelSpotCase{kTall, 0, 1}, PanelSpotCase{kTall, 0, 4},
                                           PanelSpotCase{kTall, 2, 3}),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Window, TowerPanelClearOfBars,
                         ::testing::Values(PanelSpotCase{kWindow, 0, 1},
                                           PanelSpotCase{kWindow, 2, 3}),
                         caseName);

}  // namespace
}  // namespace tower_panel_clear_of_bars
