// The campaign's balance, played headless through the whole game: every
// mission that "game/worlds.xml" lists (missions added to the campaign are
// picked up from the files; a mission that has no level yet is skipped and
// says so) is played on the normal difficulty with a fixed seed, at the
// battle's own speed-up and without drawing, by two players:
//
// - The scripted player. About once a second of battle time it looks at its
//   money. When it is rich -- it could pay a tower's next upgrade in money
//   and still buy the cheapest tower of the bar -- it clicks that tower and
//   the upgrade button of its panel (the cheapest such upgrade first).
//   Otherwise, whenever the money pays for the cheapest tower of the bar
//   that fires at infantry, it drags that slot onto the free tower cell
//   nearest to where a path of the mission's ground units enters the field.
//   A cell where the drop builds nothing is not tried again; the aircraft's
//   lanes do not count (no ground unit passes their entries); a tower that
//   needs a large cell is not dragged onto a small one. Every mission sends
//   infantry, so a support tower does not count as the cheapest: the control
//   tower hits aircraft only, and the engineer throws obstacles in the
//   vehicles' way instead of firing (building engineers alone, the player
//   lost the third world's missions by their third wave). It resumes
//   the battle whenever the game paused it (a lesson) and keeps the
//   speed-up on. It must win every mission.
// - The idle player resumes and speeds up the battle and builds nothing. It
//   must lose every mission; only the tutorial (the first world's first
//   mission) lets it live through its first wave.
//
// Both play the headless backend (nothing is rasterised; the draw callback is
// switched off too). One test suite per mission, so the missions run side by
// side and each keeps its own time limit.
//
// The battle is deterministic for a seed, so the scripted player's game is
// played once and compared with the outcome recorded for its mission in
// kRecordedScriptedOutcomes below: equal on every run and on every machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowerSlot.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Engine/cXML.h"
#include "Engine/iLogic.h"
#include "GameDriver.h"
#include "Gfx/path/cPath.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/cGameState.h"
#include "Progress/cNode.h"
#include "Progress/cTowersHierarchy.h"
#include "Widgets/cToolTip.h"

namespace {

// The driver's logical screen.
constexpr int kBalanceScreenWidth = 1024, kBalanceScreenHeight = 768;
// Centres of the battle's own buttons in "game/game.xml".
constexpr int kBalanceSpeedUpX = 852, kBalancePauseX = 916, kBalanceButtonY = 36;
// Frames between two looks at the money (a frame is 16 ms; with the speed-up
// about a second of battle time).
constexpr int kDecisionFrames = 10;
// A mission that has not ended after this many frames is reported as stuck.
constexpr int kFrameLimit = 30000;
// The upgrade buttons of the tower panel that pay in money.
const char* const kUpgradeButtons[] = {"btnupgrade_c", "btnupgrade_l", "btnupgrade_r",
                                       "btnupgrade_up"};

struct CampaignMission {
  int worldIndex = 0;
  int worldNumber = 0;
  int missionIndex = 0;
  bool hasLevel = false;
  // Paths that the mission's waves send ground units along.
  std::set<int> groundPaths;
};

std::string readCampaignFile(const std::string& relative) {
  return test::readFile(test::sourceDir() + "/data/" + relative);
}

// The missions in the order "game/worlds.xml" and the world files list them.
std::vector<CampaignMission> listCampaignMissions() {
  std::vector<CampaignMission> out;
  const std::string catalogueText = readCampaignFile("game/worlds.xml");
  Engine::cXML catalogue(catalogueText.data(), catalogueText.size());
  Engine::iXML* worlds = nullptr;
  if (!catalogue.getChild("worlds", worlds) || !worlds) return out;
  Engine::XmlNodeList worldNodes;
  worlds->countChildrenByName("world", worldNodes);
  for (std::size_t w = 0; w < worldNodes.size(); ++w) {
    const std::string path(worldNodes[w]->getAttributeUtf8("path"));
    const int number =
        std::atoi(std::string(worldNodes[w]->getAttributeUtf8("world_number")).c_str());
    // Unit types that fly ("kind" 2 in the world's unit table).
    std::set<std::string> aircraft;
    const std::string unitsText =
        readCampaignFile(std::string(worldNodes[w]->getAttributeUtf8("units_path")));
    Engine::cXML unitsDoc(unitsText.data(), unitsText.size());
    Engine::iXML* units = nullptr;
    if (unitsDoc.getChild("units", units) && units)
      for (int u = 0; u < units->getChildCount(); ++u) {
        Engine::iXML* unit = nullptr;
        std::string unitName;
        if (units->getChildAt(u, unit, &unitName) && unit && unit->getAttributeUtf8("kind") == "2")
          aircraft.insert(unitName);
      }
    const std::string worldText = readCampaignFile(path);
    Engine::cXML world(worldText.data(), worldText.size());
    Engine::XmlNodeList missions;
    world.countChildrenByName("mission", missions);
    for (std::size_t m = 0; m < missions.size(); ++m) {
      CampaignMission mission;
      mission.worldIndex = int(w);
      mission.worldNumber = number;
      mission.missionIndex = int(m);
      Engine::iXML* background = nullptr;
      Engine::iXML* paths = nullptr;
      Engine::iXML* waves = nullptr;
      mission.hasLevel = missions[m]->getChild("background", background) && background &&
                         background->getChild("pathes", paths) && paths &&
                         missions[m]->getChild("waves", waves) && waves;
      Engine::XmlNodeList waveNodes;
      if (waves) waves->countChildrenByName("wave", waveNodes);
      for (Engine::iXML* wave : waveNodes) {
        Engine::iXML* enemies = nullptr;
        Engine::XmlNodeList groups;
        if (wave->getChild("enemies", enemies) && enemies)
          enemies->countChildrenByName("group", groups);
        for (Engine::iXML* group : groups)
          if (!aircraft.count(std::string(group->getAttributeUtf8("enemy_id"))))
            mission.groundPaths.insert(
                std::atoi(std::string(group->getAttributeUtf8("path_id")).c_str()));
      }
      out.push_back(mission);
    }
  }
  return out;
}

// What a played mission came to.
struct MissionOutcome {
  bool ended = false;
  bool won = false;
  int lives = 0;
  // The grade shown on the mission-over screen: 1 to 3 stars, 0 for a win
  // with few lives or a loss.
  int stars = 0;
  // Stars credited to the profile (from the mission's "money_finish").
  int starsEarned = 0;
  // Waves begun when the mission ended (1 = it ended in the first wave).
  int wavesBegun = 0;
  int towersBuilt = 0;
  int upgrades = 0;
  int frames = 0;
};

std::string describeOutcome(const MissionOutcome& o) {
  std::ostringstream text;
  text << (o.ended ? (o.won ? "won" : "lost") : "not ended") << " with " << o.lives << " lives, "
       << o.stars << " stars (" << o.starsEarned << " credited), in wave " << o.wavesBegun << ", "
       << o.towersBuilt << " towers built, " << o.upgrades << " upgrades, " << o.frames
       << " frames";
  return text.str();
}

// The scripted player's game on the fixed seed, per mission: every mission
// won, with these lives left, stars, towers built and upgrades bought (none:
// a new profile has bought no upgrade level in the shop, and the battle
// offers only the levels bought). A campaign retuned on purpose
// (tools/campaign/waves.py, the tower or unit tables) plays differently:
// then play the missions, check that the balance still holds (all won,
// stars spread, difficulty rising) and write the new figures here.
struct RecordedScriptedOutcome {
  const char* mission;
  int lives;
  int stars;
  int towersBuilt;
  int upgrades;
};
const RecordedScriptedOutcome kRecordedScriptedOutcomes[] = {
    // mission          lives stars towers upgrades
    {"World1Mission1", 12, 1, 14, 0}, {"World1Mission2", 20, 3, 15, 0},
    {"World1Mission3", 19, 2, 19, 0}, {"World1Mission4", 7, 1, 27, 0},
    {"World1Mission5", 18, 2, 31, 0}, {"World1Mission6", 18, 2, 38, 0},
    {"World2Mission1", 19, 2, 23, 0}, {"World2Mission2", 19, 2, 24, 0},
    {"World2Mission3", 17, 2, 32, 0}, {"World2Mission4", 17, 2, 38, 0},
    {"World2Mission5", 14, 2, 47, 0}, {"World2Mission6", 17, 2, 36, 0},
    {"World3Mission1", 17, 2, 25, 0}, {"World3Mission2", 17, 2, 18, 0},
    {"World3Mission3", 4, 0, 23, 0},  {"World3Mission4", 13, 1, 21, 0},
    {"World3Mission5", 12, 1, 19, 0}, {"World3Mission6", 17, 2, 18, 0},
};

const RecordedScriptedOutcome* recordedOutcome(const std::string& mission) {
  for (const RecordedScriptedOutcome& r : kRecordedScriptedOutcomes)
    if (mission == r.mission) return &r;
  return nullptr;
}

// One mission played in a game of its own.
class MissionPlayer {
 public:
  MissionPlayer(const CampaignMission& mission, bool scripted)
      : m_mission(mission), m_scripted(scripted) {}

  MissionOutcome play() {
    test::GameDriver::Options options;
    options.seed = 20261215;
    options.headless = true;
    test::GameDriver driver(std::move(options));
    m_driver = &driver;
    MissionOutcome outcome;
    if (!enterBattle()) return outcome;
    cGame* game = getGame();
    cGameState* state = cGameState::getInstance();
    // Nothing is drawn while the battle plays: only its simulation counts.
    test::GameDriver::setDrawing(false);
    collectCandidateCells(*game);

    int frame = 0;
    for (; frame < kFrameLimit && game->getState() != cGame::kMissionOverDialog; ++frame) {
      if (game->getState() == cGame::kPlaying && !game->hasOpenDialog()) {
        if (state->m_paused) {
          m_driver->click(kBalancePauseX, kBalanceButtonY);
          continue;
        }
        if (!state->m_speedUp) {
          m_driver->click(kBalanceSpeedUpX, kBalanceButtonY);
          continue;
        }
        if (m_scripted && frame % kDecisionFrames == 0 && act(*game, *state)) continue;
      }
      // After a win the player keeps the hero towers where they stand: a tip
      // shown is closed, then the phase ends as its Done button ends it
      // (nothing is drawn here, so the button has no place to click).
      if (game->getState() == cGame::kCollectionWithManagement && frame % kDecisionFrames == 0) {
        const cToolTip* tips = cToolTip::getInstance();
        if (tips && tips->isShowing()) {
          m_driver->click(512, 300);
          continue;
        }
        game->finishCollection();
      }
      m_driver->step();
    }
    outcome.frames = frame;
    outcome.ended = game->getState() == cGame::kMissionOverDialog;
    outcome.won = outcome.ended && state->m_lives > 0;
    outcome.lives = state->m_lives;
    // Result states 2 to 4 are one to three stars; the others none.
    const int resultState = game->getResultState();
    outcome.stars = outcome.won && resultState >= 2 && resultState <= 4 ? resultState - 1 : 0;
    outcome.starsEarned = game->getStarsEarned();
    outcome.wavesBegun = int(state->m_currentWave) + 1;
    outcome.towersBuilt = m_built;
    outcome.upgrades = m_upgrades;
    m_driver = nullptr;
    return outcome;
  }

 private:
  bool running(int mode, int frames) {
    return m_driver->stepUntil(
        [&] { return m_driver->mode() == mode && m_driver->appState() == App::kRunning; }, frames);
  }

  bool enterBattle() {
    if (!m_driver->enterMainMenuWithProfile()) return false;
    cGameState* state = cGameState::getInstance();
    state->setComplexity(0);
    state->m_currentWorld = m_mission.worldIndex;
    state->m_currentMission = m_mission.missionIndex;
    App::switchMode(App::kBattle, true);
    return running(App::kBattle, 600) && getGame() && getGame()->getWorld();
  }

  // Tower cells of both sizes, nearest to a path's entry into the field first.
  void collectCandidateCells(cGame& game) {
    cWorld* world = game.getWorld();
    std::vector<Engine::cVector2> entries;
    for (cPath* path : world->getPaths()) {
      if (!m_mission.groundPaths.count(path->getId())) continue;
      for (unsigned s = 0; s < path->getSampleCount(); ++s) {
        Engine::cVector2 p;
        if (path->getSample(s, &p) && p.x >= 0 && p.y >= 0 && p.x < world->getFieldWidth() &&
            p.y < world->getFieldHeight()) {
          entries.push_back(p);
          break;
        }
      }
    }
    std::vector<Engine::cVector2> cells, small;
    world->collectCellCenters(2, cells);
    world->collectCellCenters(1, small);
    cells.insert(cells.end(), small.begin(), small.end());
    std::vector<std::pair<float, Engine::cVector2>> ranked;
    for (const Engine::cVector2& c : cells) {
      Engine::cVector2 screen = c;
      game.getPanZoom()->worldToScreen(screen);
      // Under the towers bar or the battle's buttons a drop does not reach the field.
      if (screen.y > 660.0f || (screen.y < 80.0f && screen.x > 800.0f)) continue;
      float nearest = std::numeric_limits<float>::max();
      for (const Engine::cVector2& e : entries) nearest = std::min(nearest, (c - e).getLength());
      ranked.emplace_back(nearest, c);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, cell] : ranked) m_cells.push_back(cell);
  }

  // One look at the money; true when it acted (the frames ran then).
  bool act(cGame& game, cGameState& state) {
    cTowersBarV1* bar = game.getTowersBar();
    cTowersManager* towers = game.getTowersManager();
    // A player drags from the bar once it stands still.
    if (!bar || !towers || towers->getFloatingTower() || bar->getState() != cTowersBarV1::kShown)
      return false;
    int cheapestSlot = -1;
    for (int i = 0; i < bar->getTowerSlotCount(); ++i) {
      cTowerSlot* slot = bar->getTowerSlot(i);
      if (slot && slot->getPrice() > 0 && firesAtInfantry(game, i) &&
          (cheapestSlot < 0 || slot->getPrice() < bar->getTowerSlot(cheapestSlot)->getPrice()))
        cheapestSlot = i;
    }
    if (cheapestSlot < 0) return false;
    const int buildPrice = bar->getTowerSlot(cheapestSlot)->getPrice();
    const int money = state.getMoney();

    cTowerBase* upgradeTarget = nullptr;
    int upgradePrice = 0;
    for (cTowerBase* tower : towers->getTowers()) {
      if (!tower->canUpgrade()) continue;
      for (int branch = 0; branch < 2; ++branch) {
        bool withStars = false;
        const int price = tower->getUpgradePrice(branch, withStars);
        if (price > 0 && !withStars && (!upgradeTarget || price < upgradePrice)) {
          upgradeTarget = tower;
          upgradePrice = price;
        }
      }
    }
    if (upgradeTarget && money >= upgradePrice + buildPrice) return upgrade(game, upgradeTarget);
    if (money >= buildPrice) return build(game, cheapestSlot);
    return false;
  }

  // Whether the tower type of bar slot `slot` (the bar shows the world's
  // tower types in order) fires at infantry.
  static bool firesAtInfantry(cGame& game, int slot) {
    const unsigned world = unsigned(game.getWorld()->getWorldNumber());
    const cTowersHierarchy* trees = getTowersHierarchy(world);
    const cNode* root = trees ? trees->getRootNode(unsigned(slot)) : nullptr;
    constexpr int kInfantry = 0;
    return root && root->getTowerName() != "engineer" &&
           root->getHitCoefficient(0, kInfantry) > 0.0f;
  }

  Engine::cVector2 toScreen(cGame& game, Engine::cVector2 p) {
    game.getPanZoom()->worldToScreen(p);
    return p;
  }

  bool build(cGame& game, int slotIndex) {
    cTowersManager* towers = game.getTowersManager();
    // The first tower type stands on a cell of either size, the others
    // only on large ones (cTowerBase's platform sizes).
    const std::uint8_t size = slotIndex == 0 ? 1 : 2;
    cWorld* world = game.getWorld();
    auto cell = std::find_if(m_cells.begin(), m_cells.end(), [&](const Engine::cVector2& c) {
      return world->isBuildable(c) >= size && towers->isPlaceFree(c, nullptr);
    });
    if (cell == m_cells.end()) return false;
    const Engine::cVector2 target = toScreen(game, *cell);
    // The slot's button on the screen: its layout position counts left and
    // up from the bottom-right corner, moved by the bar's sliding panel; the
    // button is 72 pixels square.
    cTowerSlot* button = game.getTowersBar()->getTowerSlot(slotIndex);
    const int sx =
        int(float(kBalanceScreenWidth) - button->getOrigin().x - button->getPosition().x) + 36;
    const int sy = int(float(kBalanceScreenHeight) - button->getPosition().y) + 36;
    const std::size_t before = towers->getTowers().size();
    m_driver->drag(sx, sy, int(target.x), int(target.y));
    if (towers->getTowers().size() > before)
      ++m_built;
    else
      m_cells.erase(cell);  // nothing stands there: not tried again
    return true;
  }

  bool upgrade(cGame& game, cTowerBase* tower) {
    const Engine::cVector2 at = toScreen(game, tower->getPosition());
    m_driver->click(int(at.x), int(at.y));
    m_driver->step(2);
    bool pressed = false;
    for (const char* name : kUpgradeButtons) {
      const auto button = m_driver->findWidget("game/towerinfo.xml", name);
      if (button && button->visible && button->enabled) {
        pressed = m_driver->clickWidget("game/towerinfo.xml", name);
        break;
      }
    }
    m_driver->step(2);
    if (pressed) ++m_upgrades;
    // A tap on the field closes the panel when the upgrade did not.
    if (game.getTowersManager()->getSelectedTower()) game.getTowersManager()->selectTower(nullptr);
    return true;
  }

  CampaignMission m_mission;
  bool m_scripted;
  test::GameDriver* m_driver = nullptr;
  std::vector<Engine::cVector2> m_cells;
  int m_built = 0;
  int m_upgrades = 0;
};

std::string missionName(const CampaignMission& m) {
  return "World" + std::to_string(m.worldNumber) + "Mission" + std::to_string(m.missionIndex + 1);
}

class CampaignBalanceCase : public ::testing::Test {
 public:
  explicit CampaignBalanceCase(CampaignMission mission, bool scripted)
      : m_mission(mission), m_scripted(scripted) {}

  void TestBody() override {
    if (!m_mission.hasLevel) GTEST_SKIP() << missionName(m_mission) << " has no level yet";
    const auto start = std::chrono::steady_clock::now();
    const MissionOutcome first = MissionPlayer(m_mission, m_scripted).play();
    ASSERT_TRUE(first.ended) << missionName(m_mission) << ": " << describeOutcome(first);
    const bool tutorial = m_mission.worldIndex == 0 && m_mission.missionIndex == 0;
    if (m_scripted) {
      const std::string name = missionName(m_mission);
      EXPECT_TRUE(first.won) << name << ": the scripted player " << describeOutcome(first);
      const RecordedScriptedOutcome* recorded = recordedOutcome(name);
      const char* const retuned =
          "The battle is deterministic for a seed: a game that differs from the recorded one "
          "means the campaign or the game's rules changed. If the change is on purpose (the "
          "campaign retuned), check that the balance still holds and write the played figures "
          "into kRecordedScriptedOutcomes in tests/App/campaign/CampaignBalanceTest.cpp; "
          "otherwise the change broke the balance or determinism.";
      if (!recorded) {
        ADD_FAILURE() << name << " has no recorded outcome; played: " << describeOutcome(first)
                      << ". " << retuned;
      } else {
        const bool same = first.lives == recorded->lives && first.stars == recorded->stars &&
                          first.towersBuilt == recorded->towersBuilt &&
                          first.upgrades == recorded->upgrades;
        EXPECT_TRUE(same) << name << " was recorded as won with " << recorded->lives << " lives, "
                          << recorded->stars << " stars, " << recorded->towersBuilt
                          << " towers built, " << recorded->upgrades
                          << " upgrades; played: " << describeOutcome(first) << ". " << retuned;
      }
    } else {
      EXPECT_FALSE(first.won) << missionName(m_mission) << ": building nothing "
                              << describeOutcome(first);
      if (tutorial) {
        EXPECT_GT(first.wavesBegun, 1)
            << "the tutorial's first wave is survived without a tower: " << describeOutcome(first);
      }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("seconds", std::to_string(seconds));
    std::printf("%s %s: %s (%.1f s)\n", missionName(m_mission).c_str(),
                m_scripted ? "scripted" : "idle", describeOutcome(first).c_str(), seconds);
  }

 private:
  CampaignMission m_mission;
  bool m_scripted;
};

// One suite per mission: one CTest test each, so the missions run side by side
// and each keeps its own time limit.
[[maybe_unused]] const bool g_campaignRegistered = [] {
  for (const CampaignMission& mission : listCampaignMissions())
    for (const bool scripted : {true, false}) {
      const std::string suite = "CampaignBalance" + missionName(mission);
      const std::string name = scripted ? "ScriptedPlayerWinsAsRecorded" : "IdlePlayerLoses";
      ::testing::RegisterTest(
          suite.c_str(), name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
          [=]() -> ::testing::Test* { return new CampaignBalanceCase(mission, scripted); });
    }
  return true;
}();

}  // namespace
