// The bundled campaign inside the running game: every mission that
// "game/worlds.xml" lists opens in the battle screen, opens in the level
// editor and saves back byte for byte (world file and tower-cell mask),
// loses when the player does nothing, and with lives to spare plays every
// wave to the end, headless (the battle's own update, no drawing); and no
// road or base of it lies under an open bar, and no build place or base
// under a panel of the battle, a wave marker or past the screen's edge, and
// no two build places overlap, on any screen the game offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../BalloonChecks.h"
#include "App/AppHooks.h"
#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cMissionManager.h"
#include "Battle/cPanZoom.h"
#include "Battle/cWave.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/hud/MarkerPlacement.h"
#include "Battle/hud/cMainWaveMarker.h"
#include "Battle/hud/cStatistic.h"
#include "Battle/hud/cTypeMarker.h"
#include "Battle/towers/cTowersBarPanelSlide.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Editor/cEditor.h"
#include "Engine/cRect.h"
#include "Engine/iFile.h"
#include "Engine/iFileManager.h"
#include "Engine/iXML.h"
#include "GameDriver.h"
#include "Gfx/path/cPath.h"
#include "Gfx/render/gfxRenderer.h"
#include "Progress/cArray.h"
#include "Progress/cGameState.h"
#include "TestSupport.h"
#include "Widgets/cToolTip.h"
#include "RectText.h"

namespace {

std::string campaignBundledBytes(const std::string& relative) {
  std::ifstream in(std::string(GAME_SOURCE_DIR "/data/") + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A user-folder file as the game reads it (plain bytes); empty when missing.
std::string campaignUserFile(const std::string& name) {
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  if (!files || !files->isUserFile(name)) return {};
  std::unique_ptr<Engine::iFile> file(files->openRead(name));
  if (!file) return {};
  std::string bytes(file->getSize(), '\0');
  if (!bytes.empty()) bytes.resize(file->read(bytes.data(), std::uint32_t(bytes.size())));
  return bytes;
}

class Campaign : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    m_game = std::make_unique<test::GameDriver>();
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    // No pixel is checked: frames only simulate (a screenshot draws its own).
    test::GameDriver::setDrawing(false);
  }
  bool running(int mode, int frames) { return m_game->runUntilRunning(mode, frames); }
  // Leaves for the main menu and opens the mission in the battle screen.
  cGame* openMission(int worldIndex, int missionIndex) {
    if (m_game->mode() == App::kBattle) {
      App::switchMode(App::kMainMenu, true);
      if (!running(App::kMainMenu, 600)) return nullptr;
    }
    return m_game->enterBattle(worldIndex, missionIndex) ? getGame() : nullptr;
  }
  // Runs the battle headless until it leaves play (won or lost); false when
  // it did not within the time limit (seconds of battle).
  bool playOut(cGame* game, float limit, const std::function<void()>& perUpdate = {}) {
    cGameState* state = cGameState::getInstance();
    const float dt = 0.25f;
    for (float t = 0.0f; t < limit; t += dt) {
      if (game->getState() != cGame::kPlaying && game->getState() != cGame::kWaveFinished)
        return true;
      if (state->m_paused) game->setPause(false);
      App::onUpdate(dt);
      if (perUpdate) perUpdate();
    }
    return false;
  }
  int missionCount(int worldIndex) {
    cWorld world;
    return world.loadWorld(worldIndex) ? world.getMissionCount() : 0;
  }
  std::unique_ptr<test::GameDriver> m_game;
};

TEST_P(Campaign, EveryMissionOpensInTheEditorUnchangedLosesIdleAndRunsItsWavesToTheEnd) {
  const int worldIndex = GetParam();
  const int missions = missionCount(worldIndex);
  // Every mission the world's file holds is loaded, so none goes unplayed.
  ASSERT_EQ(missions, test::bundledMissionCounts().at(std::size_t(worldIndex)));
  for (int mission = 0; mission < missions; ++mission) {
    SCOPED_TRACE("world index " + std::to_string(worldIndex) + ", mission " +
                 std::to_string(mission));
    cGame* game = openMission(worldIndex, mission);
    ASSERT_NE(game, nullptr);
    cGameState* state = cGameState::getInstance();
    cWorld* world = game->getWorld();
    ASSERT_EQ(world->getWorldIndex(), worldIndex);
    ASSERT_EQ(state->m_currentMission, mission);
    const unsigned waves = world->getWaveCount();
    ASSERT_GE(waves, 4u);
    if (mission == 1) {
      m_game->step(2);
      m_game->saveScreenshot(std::string(GAME_BINARY_DIR "/campaign_world_") +
                             std::to_string(worldIndex + 1) + "_mission_2.png");
    }
    // Every road the waves use exists (a group of a dropped path would send
    // its units nowhere), and the map has tower cells of both sizes.
    ASSERT_GE(world->getPaths().size(), 2u);
    std::vector<Engine::cVector2> cells;
    world->collectCellCenters(1, cells);
    EXPECT_GE(cells.size(), 10u);
    world->collectCellCenters(2, cells);
    EXPECT_GE(cells.size(), 6u);

    // The level editor over the battle: "save all" without an edit writes
    // the bundled world file and mask back byte for byte.
    {
      cEditor editor;
      editor.setActive(true);
      ASSERT_TRUE(editor.saveAll()) << editor.getWorldPath();
      const std::string worldPath = editor.getWorldPath();
      const std::string mask = "game/masks/world_" + std::to_string(world->getWorldNumber()) +
                               "_mission_" + std::to_string(mission + 1) + ".mask";
      EXPECT_EQ(editor.getWrittenFiles().count(mask), 1u);
      const std::string bundled = campaignBundledBytes(worldPath);
      ASSERT_FALSE(bundled.empty()) << worldPath;
      EXPECT_TRUE(campaignUserFile(worldPath) == bundled) << worldPath << " changed on saving";
      const std::string maskBytes = campaignBundledBytes(mask);
      EXPECT_EQ(maskBytes.size(), 520u);
      EXPECT_TRUE(campaignUserFile(mask) == maskBytes) << mask << " changed on saving";
    }

    // Doing nothing loses; the tutorial lets its first wave through alive.
    int livesAfterFirstWave = -1;
    EXPECT_TRUE(playOut(game, 3600.0f, [&] {
      if (livesAfterFirstWave < 0 && state->m_currentWave >= 1)
        livesAfterFirstWave = state->m_lives;
    }));
    EXPECT_LE(state->m_lives, 0) << "an idle player won";
    if (worldIndex == 0 && mission == 0) {
      EXPECT_GT(livesAfterFirstWave, 0);
    }

    // With lives to spare every wave runs out and the mission is won.
    game->restartMission(true);
    ASSERT_EQ(game->getState(), cGame::kPlaying);
    state->m_lives = 100000;
    int lastWave = 0;
    EXPECT_TRUE(
        playOut(game, 7200.0f, [&] { lastWave = std::max(lastWave, state->m_currentWave); }));
    EXPECT_EQ(lastWave, int(waves) - 1);
    EXPECT_TRUE(world->getMissionManager()->isAllReleased());
    for (cEnemyBase* unit : game->getEnemyManager()->getUnits())
      ADD_FAILURE() << "left on the field: kind " << unit->getKind() << " at "
                    << unit->getPosition().x << "," << unit->getPosition().y << " path "
                    << (unit->getPath() ? unit->getPath()->getId() : -1) << " progress "
                    << unit->getPathProgress();
    EXPECT_TRUE(game->getEnemyManager()->getUnits().empty());
    EXPECT_GT(state->m_lives, 0);
  }
  const std::vector<std::string>& log = m_game->log();
  for (std::size_t i = 0; i < log.size(); ++i)
    EXPECT_EQ(log[i].find("(EE)"), std::string::npos)
        << log[i] << "\n after: "
        << (i > 6 ? log[i - 7] + " | " + log[i - 6] + " | " + log[i - 5] + " | " + log[i - 4] +
                        " | " + log[i - 3] + " | " + log[i - 2] + " | " + log[i - 1]
                  : "");
}

// One instance per world the catalogue lists.
INSTANTIATE_TEST_SUITE_P(Worlds, Campaign,
                         ::testing::Range(0, int(test::bundledMissionCounts().size())));

// The screens the game offers: its 1024 x 768 window and fullscreen on the
// desktops players have, 5:4, 4:3 (as the window), 16:10 and 16:9. The
// logical screen is always 768 high, so the shape alone decides what the
// field shows (the wider, the more of its top and bottom is cut; 5:4 cuts
// its sides).
struct RoadsScreen {
  const char* name;
  std::optional<std::pair<int, int>> desktop;  // none: the window
};

class CampaignRoads : public ::testing::TestWithParam<RoadsScreen> {};

// Where the open bars stand: the tower slots' panel out (as a mission
// starts), then the hero deck's panel out (its arrow's press).
std::vector<cRect> openBarAreas(test::GameDriver& game, cTowersBarV1* bar) {
  std::vector<cRect> areas;
  ToolTipTarget shown;
  bar->keepInView(shown);
  areas = shown.keepClear;
  bar->leftSlide().request(cTowersBarPanelSlide::kOpening);
  bar->rightSlide().request(cTowersBarPanelSlide::kClosing);
  game.stepUntil([bar] { return bar->leftSlide().m_state == cTowersBarPanelSlide::kOpen; }, 120);
  EXPECT_EQ(bar->leftSlide().m_state, cTowersBarPanelSlide::kOpen) << "the hero deck did not open";
  ToolTipTarget heroes;
  bar->keepInView(heroes);
  areas.insert(areas.end(), heroes.keepClear.begin(), heroes.keepClear.end());
  return areas;
}

// Where the hero phase's deck stands: every slot of the deck, bought or
// not, and its done button (the phase is left again at once).
std::vector<cRect> heroPhaseAreas(test::GameDriver& game, cTowersBarV1* bar) {
  bar->setManagementMode(true);
  game.step(2);
  ToolTipTarget shown;
  bar->keepInView(shown);
  bar->setManagementMode(false);
  game.step(2);
  return shown.keepClear;
}

// Where the wave markers' panel at the top's middle shows the coming wave's
// kinds, one marker picture each.
std::vector<cRect> waveMarkerAreas() {
  std::vector<cRect> areas;
  const cMainWaveMarker* markers = cMainWaveMarker::getInstance();
  if (!markers) return areas;
  for (const auto& marker : markers->getPanel())
    areas.push_back(balloon_checks::spriteRect(marker.get(), *marker->getPosition()));
  return areas;
}

// The battle's panels that stay through play: the counters (money, lives,
// waves) at the top left and the speed-up, pause and settings buttons.
std::vector<cRect> counterAndButtonAreas(cGame* battle) {
  ToolTipTarget shown;
  if (cStatistic* statistic = battle->getStatistic()) shown.keepShown(statistic->getGui());
  shown.keepShown(battle->getGui());
  return shown.keepClear;
}

// Where each path's wave-entry markers stand on this screen: the stack of
// kind markers (a full stack reaches one marker past the border point
// towards its tail, "big_size" 48 each) and the blinking pointer.
struct EntryMarkerArea {
  int pathId;
  cRect rect;
};
std::vector<EntryMarkerArea> entryMarkerAreas(cGame* battle) {
  std::vector<EntryMarkerArea> areas;
  const cMainWaveMarker* markers = cMainWaveMarker::getInstance();
  Engine::iXML* element = markers ? markers->getWorldElement() : nullptr;
  if (!element) return areas;
  cArray<float, 4> borders, pointerBorders;
  borders.parse(element->getAttribute("borders"));
  pointerBorders.parse(element->getAttribute("pointer_borders"));
  const cPanZoom* camera = battle->getPanZoom();
  constexpr float kMarkerSize = 48.0f, kPointerHalf = 20.0f;
  const float stackEnd = kMarkerSize * float(markers->getMaxDisplayedCount()) - kMarkerSize * 1.5f;
  for (const cPath* path : battle->getWorld()->getPaths()) {
    sBorderPoint at;
    if (findBorderPoint(battle->getWorld(), camera, path->getId(), borders, at)) {
      const bool across = at.edge == sBorderPoint::kTop || at.edge == sBorderPoint::kBottom;
      const Engine::cVector2 along =
          across ? Engine::cVector2(1.0f, 0.0f) : Engine::cVector2(0.0f, 1.0f);
      Engine::cVector2 first = at.point - along * (kMarkerSize * 0.5f);
      Engine::cVector2 last = at.point + along * stackEnd;
      camera->worldToScreen(first);
      camera->worldToScreen(last);
      cRect rect;
      rect.extend(first.x - kMarkerSize * 0.5f, first.y - kMarkerSize * 0.5f);
      rect.extend(last.x + kMarkerSize * 0.5f, last.y + kMarkerSize * 0.5f);
      areas.push_back({path->getId(), rect});
    }
    if (findBorderPoint(battle->getWorld(), camera, path->getId(), pointerBorders, at)) {
      Engine::cVector2 p = at.point;
      camera->worldToScreen(p);
      cRect rect;
      rect.extend(p.x - kPointerHalf, p.y - kPointerHalf);
      rect.extend(p.x + kPointerHalf, p.y + kPointerHalf);
      areas.push_back({path->getId(), rect});
    }
  }
  return areas;
}

using battle_tests::rectText;

// Whether the square of half size `half` around p reaches into r.
bool overlaps(const cRect& r, const Engine::cVector2& p, float half) {
  return p.x > r.left - half && p.x < r.right + half && p.y > r.top - half && p.y < r.bottom + half;
}

// On every screen the game offers, as the field shows at a mission's start:
// - every road and air lane of every mission, where it enters and all
//   along, lies clear of the open towers bar and the open hero deck, and
//   every road also clear of the counters, the battle's buttons and the
//   wave markers' kind panel: a unit on a road is never hidden under a
//   panel (a soldier's half size around each point);
// - every build place (the tower cells of both sizes and the extra places)
//   shows whole, with the tower it takes (a large cell's big tower covers
//   two cells each way), clear of the open bars, the counters, the
//   battle's buttons, the wave markers' kind panel, the hero phase's deck
//   and every path's entry markers (but the tutorial's, whose cells its
//   lessons name); and no extra place overlaps another build place;
// - the player's base shows whole, clear of all of these but the hero
//   phase's deck (the base is gone or kept by then).
TEST_P(CampaignRoads, NoRoadBuildPlaceOrBaseLiesUnderAPanelOrPastTheEdge) {
  constexpr float kUnitHalf = 16.0f;
  constexpr float kBaseHalf = 56.0f;  // maps/base.png is 112 x 112 field units
  test::GameDriver::Options options;
  options.desktop = GetParam().desktop;
  options.headless = true;
  test::GameDriver game(std::move(options));
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  if (GetParam().desktop) {
    game.altEnter();
    game.step(3);
    ASSERT_EQ(gfxRenderer::screenHeight(), 768);
  }
  for (int worldIndex = 0; worldIndex < int(test::bundledMissionCounts().size()); ++worldIndex) {
    cWorld counter;
    const int missions = counter.loadWorld(worldIndex) ? counter.getMissionCount() : 0;
    for (int mission = 0; mission < missions; ++mission) {
      SCOPED_TRACE("world " + std::to_string(worldIndex + 1) + " mission " +
                   std::to_string(mission + 1));
      if (game.mode() == App::kBattle) {
        App::switchMode(App::kMainMenu, true);
        ASSERT_TRUE(game.runUntilRunning(App::kMainMenu, 600));
      }
      ASSERT_TRUE(game.enterBattle(worldIndex, mission));
      game.step(60);
      cGame* battle = getGame();
      cTowersBarV1* bar = battle->getTowersBar();
      ASSERT_NE(bar, nullptr);
      ASSERT_EQ(bar->rightSlide().m_state, cTowersBarPanelSlide::kOpen);
      const std::vector<cRect> bars = openBarAreas(game, bar);
      ASSERT_FALSE(bars.empty());
      std::vector<cRect> panels = bars;
      const std::vector<cRect> counters = counterAndButtonAreas(battle);
      EXPECT_GE(counters.size(), 4u) << "the counters' plate and the three buttons";
      panels.insert(panels.end(), counters.begin(), counters.end());
      const std::vector<cRect> kinds = waveMarkerAreas();
      EXPECT_FALSE(kinds.empty()) << "no wave marker shows";
      panels.insert(panels.end(), kinds.begin(), kinds.end());
      const std::vector<EntryMarkerArea> entries = entryMarkerAreas(battle);
      EXPECT_GE(entries.size(), 2 * battle->getWorld()->getPaths().size());
      const std::vector<cRect> heroPhase = heroPhaseAreas(game, bar);
      EXPECT_FALSE(heroPhase.empty());
      std::string panelsSeen;
      for (const cRect& r : panels) panelsSeen += " " + rectText(r);
      SCOPED_TRACE("the panels:" + panelsSeen);
      const float sw = float(gfxRenderer::screenWidth()), sh = float(gfxRenderer::screenHeight());
      const cPanZoom* camera = battle->getPanZoom();
      auto firstPanel = [&panels](const Engine::cVector2& p, float half) -> const cRect* {
        for (const cRect& r : panels)
          if (overlaps(r, p, half)) return &r;
        return nullptr;
      };

      // The paths the waves send ground units along (a group's kind 2 flies).
      std::set<int> groundPaths;
      cMissionManager* missionManager = battle->getWorld()->getMissionManager();
      for (int w = 0; w < missionManager->getWaveCount(); ++w)
        if (const cWave* wave = missionManager->getWave(w))
          for (const cWave::sEnemyGroup& group : wave->getGroups())
            if (group.kind != 2) groundPaths.insert(int(group.pathId));
      EXPECT_FALSE(groundPaths.empty());
      for (const cPath* path : battle->getWorld()->getPaths()) {
        // Aircraft fly over the whole field by design, over the counters
        // and the buttons too: their lanes keep clear of the open bars only.
        const bool ground = groundPaths.count(path->getId()) != 0;
        const std::vector<cRect>& keepClear = ground ? panels : bars;
        int hidden = 0;
        std::string first;
        for (unsigned i = 0; i < path->getSampleCount(); ++i) {
          Engine::cVector2 p;
          path->getSample(i, &p);
          camera->worldToScreen(p);
          if (p.x < 0.0f || p.y < 0.0f || p.x > sw || p.y > sh) continue;
          for (const cRect& r : keepClear)
            if (overlaps(r, p, kUnitHalf) && hidden++ == 0)
              first = std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + " under " +
                      rectText(r);
        }
        EXPECT_EQ(hidden, 0) << (ground ? "road " : "air lane ") << path->getId()
                             << (ground ? " runs under a panel" : " runs under an open bar")
                             << ", first at " << first;
      }

      // Build places, with the size of the tower each takes.
      std::vector<std::pair<Engine::cVector2, float>> places;
      const float cell = float(battle->getWorld()->getCellSize());
      for (std::uint8_t size : {std::uint8_t(1), std::uint8_t(2)}) {
        std::vector<Engine::cVector2> centres;
        battle->getWorld()->collectCellCenters(size, centres);
        for (const Engine::cVector2& c : centres) places.emplace_back(c, cell * size * 0.5f);
      }
      EXPECT_GE(places.size(), 16u);
      const bool tutorial = worldIndex == 0 && mission == 0;
      int placesHidden = 0;
      std::string placesSeen;
      for (const auto& [centre, worldHalf] : places) {
        Engine::cVector2 p = centre;
        camera->worldToScreen(p);
        const float half = worldHalf * camera->getZoom();
        std::string why;
        if (p.x - half < 0.0f || p.y - half < 0.0f || p.x + half > sw || p.y + half > sh)
          why = "past the screen's edge";
        else if (const cRect* r = firstPanel(p, half))
          why = "under " + rectText(*r);
        for (const cRect& r : heroPhase)
          if (why.empty() && overlaps(r, p, half))
            why = "under the hero phase's deck " + rectText(r);
        // The tutorial's cells are given whole and named by its lessons:
        // they keep clear of the panels, not of its entry markers.
        for (const EntryMarkerArea& e : entries)
          if (why.empty() && !tutorial && overlaps(e.rect, p, half))
            why = "under path " + std::to_string(e.pathId) + "'s entry marker " + rectText(e.rect);
        if (!why.empty() && placesHidden++ < 4)
          placesSeen += "\n  the place at " + std::to_string(int(p.x)) + "," +
                        std::to_string(int(p.y)) + " (half " + std::to_string(int(half)) + ") " +
                        why;
      }
      EXPECT_EQ(placesHidden, 0) << "build places hidden or cut:" << placesSeen;

      // No extra place overlaps another build place, even in part, so that
      // no tower ever stands over another (the grid's cells stand a cell
      // apart).
      for (const Engine::cVector2& extra : battle->getWorld()->getExtraTowerPlaces())
        for (const auto& [centre, worldHalf] : places) {
          if (centre.x == extra.x && centre.y == extra.y) continue;  // the place itself
          if (std::fabs(centre.x - extra.x) < cell && std::fabs(centre.y - extra.y) < cell)
            ADD_FAILURE() << "the extra place at " << extra.x << "," << extra.y
                          << " overlaps the build place at " << centre.x << "," << centre.y;
        }

      Engine::cVector2 base = battle->getWorld()->getBoxExplodingPos();
      camera->worldToScreen(base);
      const float baseHalf = kBaseHalf * camera->getZoom();
      if (const cRect* r = firstPanel(base, baseHalf))
        ADD_FAILURE() << "the base at " << base.x << "," << base.y << " lies under "
                      << rectText(*r);
      for (const EntryMarkerArea& e : entries)
        EXPECT_FALSE(overlaps(e.rect, base, baseHalf))
            << "the base at " << base.x << "," << base.y << " lies under path " << e.pathId
            << "'s entry marker " << rectText(e.rect);
      EXPECT_TRUE(base.x - baseHalf >= 0.0f && base.y - baseHalf >= 0.0f &&
                  base.x + baseHalf <= sw && base.y + baseHalf <= sh)
          << "the base at " << base.x << "," << base.y << " is cut by the screen's edge";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CampaignRoads,
    ::testing::Values(RoadsScreen{"window_1024x768", std::nullopt},
                      RoadsScreen{"fullscreen_1280x1024", std::pair{1280, 1024}},
                      RoadsScreen{"fullscreen_1280x800", std::pair{1280, 800}},
                      RoadsScreen{"fullscreen_1920x1080", std::pair{1920, 1080}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
