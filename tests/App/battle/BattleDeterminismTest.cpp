// A whole battle is the same battle for the same seed and the same input:
// two separate runs of the game play the second mission of the first world
// through the battle screen with one script (two towers dragged from the bar
// onto the cells nearest the first road's entry, play, speed-up, a third
// tower once it is affordable) and must agree on every frame's units, money,
// lives, wave and counters, on the mid-mission save written at the third
// wave's start, byte for byte, and on the outcome. The second run draws
// nothing: the balance tests play headless and must see the battle a player
// sees. Nor may the battle depend on what else its world holds: with a
// mission more in the world file, and the world's mission list shown on the
// way in, the same mission plays the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "App/ModeMachine.h"
#include "Battle/BattleSave.h"
#include "Battle/cGame.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Engine/iFile.h"
#include "Engine/iFileManager.h"
#include "GameDriver.h"
#include "Gfx/path/cPath.h"
#include "Progress/cGameState.h"
#include "Menus/selection/cSelectionManager.h"
#include "Progress/cTutorialManager.h"
#include "TestSupport.h"
#include "cSelectionScreen.h"
#include "Battle/towers/cTowerSlot.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"

namespace {

// What one frame left behind.
struct FrameRecord {
  std::size_t units;
  std::uint64_t unitState;  // positions and health of every unit, bit for bit
  int money;
  int lives;
  int wave;
  int destroyed;
  int spent;
  std::size_t towers;
  bool operator==(const FrameRecord&) const = default;
};

void PrintTo(const FrameRecord& r, std::ostream* os) {
  *os << "{units " << r.units << ", money " << r.money << ", lives " << r.lives << ", wave "
      << r.wave << ", destroyed " << r.destroyed << ", towers " << r.towers << "}";
}

struct BattleRun {
  std::vector<FrameRecord> frames;
  std::string saveAtThirdWave;
  int state = -1;
  int lives = -1;
  int stars = -1;
};

std::uint64_t determinismMix(std::uint64_t h, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return (h ^ bits) * 1099511628211ull;
}

std::string determinismSaveBytes() {
  std::string path;
  getBattleSavePath(path);
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  if (path.empty() || !files || !files->fileExists(path)) return {};
  std::unique_ptr<Engine::iFile> file(files->openRead(path));
  if (!file) return {};
  std::string bytes(file->getSize(), '\0');
  if (!bytes.empty()) bytes.resize(file->read(bytes.data(), std::uint32_t(bytes.size())));
  return bytes;
}

// Centres of the battle's buttons in "game/game.xml" and of the bar's first
// slot at 1024 x 768.
constexpr int kDetSpeedUpX = 852, kDetPauseX = 916, kDetButtonY = 36;
constexpr int kDetSlotX = 716, kDetSlotY = 720;

void dragFromFirstSlot(test::GameDriver& game, const Engine::cVector2& to) {
  game.drag(kDetSlotX, kDetSlotY, int(to.x), int(to.y));
}

// How the battle is reached: straight from the main menu, or past the first
// world's mission list (a file given for game/world_1.xml, else the bundled one).
struct BattleWay {
  std::string world1;
  bool missionList = false;
};

BattleRun playScriptedBattle(bool drawn, const BattleWay& way = {}) {
  BattleRun run;
  test::GameDriver::Options options;
  options.seed = 7;
  if (!way.world1.empty()) options.dataFiles["game/world_1.xml"] = way.world1;
  test::GameDriver game(options);
  if (!game.enterMainMenuWithProfile()) return run;
  // A player past the lessons: none pauses the battle.
  if (cTutorialManager* tutorials = getTutorialManager()) tutorials->setAvailableMask(0);
  if (way.missionList) {
    cGameState::getInstance()->m_currentWorld = 0;
    App::switchMode(App::kMissionSelection, true);
    if (!game.runUntilRunning(App::kMissionSelection, 600)) return run;
    static_cast<cSelectionScreen*>(App::getModeScreen(App::kMissionSelection))
        ->getManager()
        ->setState(cSelectionManager::kMissions);
    game.step(120);
  }
  if (!game.enterBattle(0, 1)) return run;
  test::GameDriver::setDrawing(drawn);
  // The drawn run makes every draw call a player's frame makes; the pixels
  // themselves cannot reach the battle, so none is produced.
  game.setRasterizing(false);
  cGameState* state = cGameState::getInstance();
  cGame* battle = getGame();
  cWorld* world = battle->getWorld();

  // The small cells nearest the first road where it enters the field.
  const cPath* road = world->getPathById(1);
  Engine::cVector2 entry;
  for (unsigned i = 0; i < road->getSampleCount(); ++i) {
    road->getSample(i, &entry);
    if (entry.x > 40.0f && entry.y > 40.0f) break;
  }
  std::vector<Engine::cVector2> cells;
  world->collectCellCenters(1, cells);
  std::sort(cells.begin(), cells.end(), [&](const Engine::cVector2& a, const Engine::cVector2& b) {
    return (a - entry).getLength() < (b - entry).getLength();
  });
  if (cells.size() < 3) return run;

  dragFromFirstSlot(game, cells[0]);
  dragFromFirstSlot(game, cells[1]);
  game.click(kDetPauseX, kDetButtonY);
  game.click(kDetSpeedUpX, kDetButtonY);
  const int price = battle->getTowersBar()->getTowerSlot(0)->getPrice();
  bool third = false;
  for (int frame = 0; frame < 6000; ++frame) {
    if (battle->getState() != cGame::kPlaying && battle->getState() != cGame::kWaveFinished) break;
    if (!third && state->getMoney() >= price) {
      dragFromFirstSlot(game, cells[2]);
      third = true;
    }
    game.step(1);
    FrameRecord r{};
    std::uint64_t h = 1469598103934665603ull;
    for (cEnemyBase* unit : battle->getEnemyManager()->getUnits()) {
      h = determinismMix(h, unit->getPosition().x);
      h = determinismMix(h, unit->getPosition().y);
      h = determinismMix(h, unit->getHealth());
    }
    r.units = battle->getEnemyManager()->getUnits().size();
    r.unitState = h;
    r.money = state->getMoney();
    r.lives = state->m_lives;
    r.wave = state->m_currentWave;
    r.destroyed = state->m_enemiesDestroyed;
    r.spent = state->m_moneySpent;
    r.towers = battle->getTowersManager()->getTowers().size();
    run.frames.push_back(r);
    if (run.saveAtThirdWave.empty() && state->m_currentWave == 2)
      run.saveAtThirdWave = determinismSaveBytes();
  }
  run.state = battle->getState();
  run.lives = state->m_lives;
  run.stars = battle->getStarsEarned();
  return run;
}

TEST(BattleDeterminism, TheSameSeedAndInputsPlayTheSameBattleDrawnOrNot) {
  const BattleRun first = playScriptedBattle(true);
  ASSERT_GT(first.frames.size(), 100u);
  EXPECT_GE(first.frames.back().towers, 2u) << "the script built nothing";
  EXPECT_GT(first.frames.back().destroyed, 0) << "the towers never fired";
  ASSERT_FALSE(first.saveAtThirdWave.empty()) << "no save at the third wave's start";
  EXPECT_NE(first.state, cGame::kPlaying) << "the mission did not end";

  const BattleRun second = playScriptedBattle(false);
  ASSERT_EQ(second.frames.size(), first.frames.size());
  for (std::size_t i = 0; i < first.frames.size(); ++i)
    ASSERT_EQ(second.frames[i], first.frames[i]) << "frame " << i;
  EXPECT_TRUE(second.saveAtThirdWave == first.saveAtThirdWave) << "the saves differ";
  EXPECT_EQ(second.state, first.state);
  EXPECT_EQ(second.lives, first.lives);
  EXPECT_EQ(second.stars, first.stars);
}

// The bundled first world with a copy of its last mission added at its end.
std::string firstWorldWithAMissionMore() {
  std::string world = test::bundledFile("game/world_1.xml");
  const std::size_t begin = world.rfind("    <mission ");
  const std::size_t end = world.rfind("</mission>");
  if (begin == std::string::npos || end == std::string::npos) return {};
  const std::size_t after = world.find('\n', end) + 1;
  world.insert(after, world.substr(begin, after - begin));
  return world;
}

TEST(BattleDeterminism, AMissionPlaysTheSameWhateverElseItsWorldHolds) {
  const BattleRun bundled = playScriptedBattle(true, {"", true});
  ASSERT_GT(bundled.frames.size(), 100u);
  EXPECT_GT(bundled.frames.back().destroyed, 0) << "the towers never fired";

  const std::string more = firstWorldWithAMissionMore();
  ASSERT_FALSE(more.empty());
  const BattleRun withMore = playScriptedBattle(true, {more, true});
  for (std::size_t i = 0; i < std::min(bundled.frames.size(), withMore.frames.size()); ++i)
    ASSERT_EQ(withMore.frames[i], bundled.frames[i]) << "frame " << i;
  EXPECT_EQ(withMore.frames.size(), bundled.frames.size());
  EXPECT_EQ(withMore.state, bundled.state);
  EXPECT_EQ(withMore.lives, bundled.lives);
  EXPECT_EQ(withMore.stars, bundled.stars);
}

}  // namespace
