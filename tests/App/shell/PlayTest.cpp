// "Play" in the main menu with the player's progress, through the whole game
// over stand-in screens: a profile's first game darkens into the comics and
// the first battle, a battle save resumes only a world and mission this game
// has, and the saves at pause and shut-down never write into another profile
// nor stop the game when they fail.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "App/ModeMachine.h"
#include "BattleSave.h"
#include "Engine/cProfile.h"
#include "Engine/iFileManager.h"
#include "GameDriver.h"
#include "GameStateLink.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cSuppliesControl.h"
#include "StubScreens.h"
#include "Widgets/cFadeEffect.h"

namespace {

using test::GameDriver;

constexpr int kPlayFrameLimit = 300;
constexpr int kMenuPlay = 2;

class Play : public ::testing::Test {
 protected:
  void start(std::map<std::string, std::string> userFiles = {}) {
    GameDriver::Options options;
    options.factories = test::stubFactories(m_script);
    options.userFiles = std::move(userFiles);
    // An exit question that cannot load: the close box quits at once.
    options.dataFiles = {{"mainmenu/confirmation_exit.xml", "<broken"}};
    m_game = std::make_unique<GameDriver>(std::move(options));
    m_script.codes[App::kSplash] = {1};
    ASSERT_TRUE(runUntilRunning(App::kMainMenu));
    ASSERT_NE(cGameState::getInstance(), nullptr);
  }
  bool runUntilRunning(int mode) {
    return m_game->stepUntil(
        [&] { return m_game->mode() == mode && m_game->appState() == App::kRunning; },
        kPlayFrameLimit);
  }
  // A profile that has played before, with a live profile on disk.
  void playedBefore() {
    cGameState::getInstance()->ensureProfile();
    cGameState::getInstance()->setIntValue("not_first_time_game_started", 1);
    App::saveGameState();
  }
  void writeBattleSave(std::int32_t worldNumber, std::int32_t missionIndex) {
    const std::int32_t bytes[4] = {worldNumber, missionIndex, 7, 7};
    std::unique_ptr<Engine::iFile> file(
        Engine::iFileManager::getInstance()->openWrite(App::getBattleSavePath()));
    ASSERT_TRUE(file);
    file->write(bytes, sizeof bytes);
  }
  void pressPlay() {
    m_script.codes[App::kMainMenu].push_back(kMenuPlay);
    ASSERT_TRUE(m_game->stepUntil([&] { return m_script.codes[App::kMainMenu].empty(); }, 10));
  }

  test::StubScript m_script;
  std::unique_ptr<GameDriver> m_game;
};

TEST_F(Play, AFirstGameSetsItsProgressThenDarkensIntoTheComicsAndTheBattle) {
  start();
  pressPlay();
  cGameState* game = cGameState::getInstance();
  EXPECT_EQ(game->getIntValue("not_first_time_game_started", 0), 1);
  EXPECT_EQ(game->getIntValue("world_0_mission_0_replay", 0), 1);
  for (int supply = 0; supply < 6; ++supply)
    EXPECT_TRUE(cSuppliesControl::getInstance()->isSupplyUnlocked(supply)) << supply;
  EXPECT_TRUE(Engine::cProfile::getValue<bool>("comics_shown"));
  EXPECT_EQ(m_game->appState(), App::kFirstLaunch);

  // The menu darkens for a second (60 frames) before the comics load.
  m_script.updateTimes.clear();
  int frames = 0;
  while (m_game->mode() == App::kMainMenu && frames < kPlayFrameLimit) {
    m_game->step();
    ++frames;
  }
  EXPECT_GE(frames, 60);
  EXPECT_TRUE(m_script.updateTimes.empty()) << "nothing runs while the screen darkens";
  ASSERT_TRUE(runUntilRunning(App::kComics));
  EXPECT_TRUE(isScreenFadeVisible()) << "the comics clear in";

  m_script.codes[App::kComics] = {1};
  ASSERT_TRUE(runUntilRunning(App::kBattle));
  // The second play of the profile chooses a mission.
  m_script.codes[App::kBattle] = {6};
  ASSERT_TRUE(runUntilRunning(App::kMainMenu));
  pressPlay();
  EXPECT_EQ(m_game->mode(), App::kMissionSelection);
}

TEST_F(Play, ABattleSaveResumesOnlyAWorldAndMissionThisGameHas) {
  struct Row {
    const char* name;
    bool save;
    std::int32_t world;
    std::int32_t mission;
    int mode;
    const char* logged;
  };
  const std::vector<Row> rows = {
      {"no save", false, 0, 0, App::kMissionSelection, nullptr},
      {"world 2, mission 1", true, 2, 1, App::kBattle, nullptr},
      {"unknown world", true, 99, 0, App::kMissionSelection, "in world 99, which this game"},
      {"mission past the world's", true, 1, 50, App::kMissionSelection,
       "in mission 50, which world 1 does not have"},
      {"negative mission", true, 1, -1, App::kMissionSelection, "in mission -1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    m_script = test::StubScript();
    start();
    playedBefore();
    if (row.save) writeBattleSave(row.world, row.mission);
    m_script.calls.clear();
    pressPlay();
    EXPECT_EQ(m_game->mode(), row.mode);
    if (row.mode == App::kBattle) {
      EXPECT_EQ(cGameState::getInstance()->m_currentWorld, getWorldIndex(row.world));
      EXPECT_EQ(cGameState::getInstance()->m_currentMission, row.mission);
    } else {
      const std::vector<std::string> calls = test::callsOf(m_script, "selection");
      ASSERT_FALSE(calls.empty());
      EXPECT_EQ(calls.front(), "selection.page 1");
    }
    if (row.logged) {
      EXPECT_TRUE(m_game->logContains(row.logged));
    }
    EXPECT_EQ(App::hasBattleSave(), row.save) << "the save is kept";
    m_game.reset();
  }
}

// Files of the profiles folder whose name starts with the profile's ID.
std::map<std::string, std::string> filesOf(const std::map<std::string, std::string>& files,
                                           const std::string& id) {
  std::map<std::string, std::string> out;
  for (const auto& [name, bytes] : files)
    if (std::filesystem::path(name).filename().string().starts_with(id)) out[name] = bytes;
  return out;
}

TEST_F(Play, AfterTheLiveProfileIsDeletedPauseAndShutDownLeaveTheOtherProfileAlone) {
  start();
  // Two players, B first; A plays.
  delete Engine::cProfile::getInstance();
  std::string idB;
  {
    Engine::cProfile b("B");
    idB = b.getProfileId();
  }
  new Engine::cProfile("A");
  App::reloadGameState();
  Engine::cProfile* a = Engine::cProfile::getInstance();
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->getName(), "A");
  cGameState::getInstance()->setStars(40);
  App::saveGameState();
  const auto before = filesOf(m_game->userFiles(), idB);
  ASSERT_FALSE(before.empty());

  a->deleteProfile("A");
  m_game->setActive(false);
  m_game->step(2);
  m_game->setActive(true);
  m_game->step(2);
  m_game->closeWindow();
  m_game->step();
  ASSERT_TRUE(m_game->hasQuit());
  EXPECT_EQ(filesOf(m_game->userFiles(), idB), before);
}

TEST_F(Play, ASaveThatCannotBeWrittenIsLoggedAndTheGameGoesOn) {
  start();
  playedBefore();
  // A folder where the profile's file is written first: no file can go there.
  const std::string id = Engine::cProfile::getInstance()->getProfileId();
  std::filesystem::path folder;
  for (const auto& [name, bytes] : m_game->userFiles())
    if (name.ends_with(id + ".xml")) folder = m_game->userFolder() / name;
  ASSERT_FALSE(folder.empty());
  std::filesystem::create_directories(folder.string() + ".tmp");
  m_game->setActive(false);
  m_game->step();
  EXPECT_TRUE(m_game->logContains("could not be saved"));
  m_game->setActive(true);
  m_script.updateTimes.clear();
  m_game->step(3);
  EXPECT_FALSE(m_game->hasQuit());
  EXPECT_EQ(m_game->mode(), App::kMainMenu);
  EXPECT_FALSE(m_script.updateTimes.empty()) << "the menu runs on";
}

}  // namespace
