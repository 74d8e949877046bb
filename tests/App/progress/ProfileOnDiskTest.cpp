// The player's progress in the running game: a first start leaves a complete
// profile on disk, and the next start over the same user folder reads it
// back into the game state.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "App/EventPlace.h"
#include "Engine/cProfile.h"
#include "Engine/iFile.h"
#include "Engine/iFileManager.h"
#include "GameDriver.h"
#include "GameStateLink.h"
#include "Menus/cDefectiveProfileDlg.h"
#include "Progress/Supplies.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/cGameState.h"
#include "Progress/cNode.h"
#include "Progress/cPerks.h"
#include "Progress/cSuppliesControl.h"
#include "Progress/cTowersHierarchy.h"

namespace {

// The game with an exit question that cannot load, so the close box quits at once.
test::GameDriver::Options quickExit() {
  test::GameDriver::Options options;
  options.dataFiles = {{"mainmenu/confirmation_exit.xml", "<broken"}};
  return options;
}

bool hasFileEndingIn(const std::map<std::string, std::string>& files, const std::string& tail) {
  for (const auto& [name, bytes] : files)
    if (name.ends_with(tail) && !bytes.empty()) return true;
  return false;
}

}  // namespace

// Runs the game over the given user folder until the first frames are made,
// lets `play` act on it, closes the window and returns the user folder.
template <class Play>
std::map<std::string, std::string> runGame(const std::map<std::string, std::string>& userFiles,
                                           Play play) {
  test::GameDriver::Options options = quickExit();
  options.userFiles = userFiles;
  test::GameDriver game(std::move(options));
  game.step(3);
  EXPECT_TRUE(game.skipSplash());
  play(game);
  game.closeWindow();
  game.step();
  EXPECT_TRUE(game.hasQuit());
  EXPECT_EQ(cGameState::getInstance(), nullptr);
  EXPECT_EQ(Engine::cProfile::getInstance(), nullptr);
  return game.userFiles();
}

TEST(ProfileOnDisk, FirstRunLeavesAProfileTheNextStartReadsBack) {
  // First start: no profile list, so the state keeps its defaults and the
  // save at shut-down makes the default profile.
  const auto first = runGame({}, [](test::GameDriver&) {
    cGameState* state = cGameState::getInstance();
    ASSERT_NE(state, nullptr);
    EXPECT_NE(cSuppliesControl::getInstance(), nullptr);
    EXPECT_NE(cPerks::getInstance(), nullptr);
    EXPECT_TRUE(state->isProfileMissingOrDamaged());
    EXPECT_NE(getTowersHierarchy(3), nullptr);
  });
  EXPECT_TRUE(hasFileEndingIn(first, "profiles/profiles.xml"));
  EXPECT_TRUE(hasFileEndingIn(first, "profiles/00000001.xml"));

  // Second start: the profile is loaded, complete; the player earns.
  const auto second = runGame(first, [](test::GameDriver& game) {
    cGameState* state = cGameState::getInstance();
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->isProfileMissingOrDamaged());
    EXPECT_TRUE(game.logContains(" --- Profile has been loaded."));
    EXPECT_EQ(state->getIntValue("unlocked_worlds", 0), 1);
    EXPECT_STREQ(state->getStringValue("shop_last_opened_page", nullptr), "towers");
    EXPECT_EQ(state->getIntValue("world_3_missions_count", 0), 6);
    // A profile reload reads the files again: what was not saved is gone,
    // and the store and the tower trees are new.
    state->setStars(5);
    state->setIntValue("world_1_tower_0_level_1_max_sublevel", 3);
    App::reloadGameState();
    state = cGameState::getInstance();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getStars(), 0);
    ASSERT_NE(getTowersHierarchy(1), nullptr);
    EXPECT_EQ(getTowersHierarchy(1)->getRootNode(0)->getChild(0)->getMaxSublevel(), -1);
    state->setStars(17);
    // Analytics places name the world by its number, not its index.
    state->m_currentWorld = 1;
    state->m_currentMission = 3;
    state->m_currentWave = 4;
    App::setEventPlace(App::kPlaceWave, 0);
    EXPECT_EQ(App::getEventPlaceName(), "wave_2_3_4");
    addSupplyCount(2, 3);
  });

  // Third start: what was earned is there.
  runGame(second, [](test::GameDriver&) {
    cGameState* state = cGameState::getInstance();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getStars(), 17);
    EXPECT_EQ(getSupplyCount(2), 3);
  });
}

// The notice of a damaged profile list lives as long as the game state it
// was shown for: a profile reload over a list that reads again takes it away.
TEST(ProfileOnDisk, TheDamagedListNoticeGoesWithTheGameState) {
  runGame({{"BastionLine/profiles/profiles.xml", "<broken"}}, [](test::GameDriver&) {
    ASSERT_NE(getDefectiveProfileDialog(), nullptr);
    cGameState* state = cGameState::getInstance();
    ASSERT_NE(state, nullptr);
    state->ensureProfile();
    state->saveGame();
    App::reloadGameState();
    EXPECT_NE(cGameState::getInstance(), nullptr);
    EXPECT_FALSE(cGameState::getInstance()->isProfileMissingOrDamaged());
    EXPECT_EQ(getDefectiveProfileDialog(), nullptr);
  });
}

// A profile list cut short on disk: the game starts with the player's
// progress from the list's backup, says so in one line, and shows no
// damaged-profile notice.
// A player made by the game with 45 stars and the first mission won, saved
// twice so that every file has its backup: the user folder it leaves.
std::map<std::string, std::string> savedPlayerFolder() {
  return runGame({}, [](test::GameDriver&) {
    cGameState* state = cGameState::getInstance();
    ASSERT_NE(state, nullptr);
    state->ensureProfile();
    state->setStars(45);
    state->setIntValue("world_1_mission_0_state", 4);
    state->saveGame();
    state->saveGame();
  });
}

TEST(ProfileOnDisk, ACutProfileListKeepsTheProgress) {
  auto files = savedPlayerFolder();
  const std::string list = "BastionLine/profiles/profiles.xml";
  ASSERT_TRUE(files.count(list) && files.count(list + ".backup"));
  files[list].resize(files[list].size() - 3);

  runGame(files, [](test::GameDriver& game) {
    EXPECT_EQ(getDefectiveProfileDialog(), nullptr);
    cGameState* state = cGameState::getInstance();
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->isProfileMissingOrDamaged());
    EXPECT_EQ(state->getStars(), 45);
    EXPECT_EQ(state->getIntValue("world_1_mission_0_state", 0), 4);
    EXPECT_TRUE(game.logContains("(WW) Profile list"));
    EXPECT_TRUE(game.logContains("its backup is loaded"));
  });
}

// A profile file that is gone while its backup is there is no missing
// profile: the game asks for no new name (which would start the player over)
// and loads the backup, saying which file it missed.
TEST(ProfileOnDisk, AProfileFileGoneLoadsItsBackupInsteadOfANewProfile) {
  auto files = savedPlayerFolder();
  const std::string profile = "BastionLine/profiles/00000001.xml";
  ASSERT_TRUE(files.count(profile) && files.count(profile + ".backup"));
  files.erase(profile);

  runGame(files, [](test::GameDriver& game) {
    cGameState* state = cGameState::getInstance();
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->isProfileMissingOrDamaged());
    state->ensureProfile();
    EXPECT_EQ(state->getStars(), 45);
    EXPECT_EQ(state->getIntValue("world_1_mission_0_state", 0), 4);
    EXPECT_TRUE(game.logContains("(WW) Profile file 'profiles/00000001.xml' is missing"));
  });
}

namespace {

constexpr const char* kListPath = "BastionLine/profiles/profiles.xml";

using test::plainUserFile;

// Switches the game to another listed player, as the profiles dialog's ok does.
void switchTo(const std::string& name) {
  delete Engine::cProfile::getInstance();
  new Engine::cProfile(name);
  cGameState::getInstance()->loadGame();
}

// Two players made by the game, each saved twice so every file has its
// backup: "user" (ID 1, 45 stars, the first mission won, current at the end)
// and "other" (ID 2, 7 stars). `list` receives the list's plain text.
std::map<std::string, std::string> twoPlayerFolder(std::string& list) {
  return runGame({}, [&](test::GameDriver&) {
    cGameState* state = cGameState::getInstance();
    ASSERT_NE(state, nullptr);
    state->ensureProfile();
    state->setStars(45);
    state->setIntValue("world_1_mission_0_state", 4);
    state->saveGame();
    state->saveGame();
    switchTo("other");
    state->setStars(7);
    state->saveGame();
    state->saveGame();
    switchTo("user");
    state->saveGame();
    list = plainUserFile(Engine::getProfilesFolder() + "profiles.xml");
  });
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from << " in " << text;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

int countIn(const std::vector<std::string>& lines, const std::string& part) {
  int count = 0;
  for (const std::string& line : lines) count += line.find(part) != std::string::npos;
  return count;
}

}  // namespace

// A list that gives one ID to two players, or a player an ID with no file,
// or names nobody as the current player, with its backup cut short: the
// game says so in one line, starts as the player who was current with that
// player's own progress, lists each player once on his own file and leaves
// every profile file as it was.
TEST(ProfileOnDisk, AMendedListKeepsEachPlayerOnHisOwnFile) {
  std::string list;
  const auto folder = twoPlayerFolder(list);
  ASSERT_NE(list.find("Name=\"other\" ID=\"2\""), std::string::npos) << list;
  ASSERT_NE(list.find("Name=\"user\" ID=\"1\""), std::string::npos) << list;
  ASSERT_TRUE(folder.count(std::string(kListPath) + ".backup"));

  struct Row {
    const char* damage;
    std::string list;
    const char* current;
    int stars;
  };
  const std::vector<Row> rows = {
      {"two players on ID 1",
       replaced(replaced(list, "Name=\"other\" ID=\"2\"", "Name=\"other\" ID=\"1\""),
                "CurrentUser=\"user\"", "CurrentUser=\"other\""),
       "other", 7},
      {"the current player on an ID with no file",
       replaced(list, "Name=\"user\" ID=\"1\"", "Name=\"user\" ID=\"99999999\""), "user", 45},
      {"a current player naming nobody",
       replaced(list, "CurrentUser=\"user\"", "CurrentUser=\"Nobody\""), "user", 45},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.damage);
    auto files = folder;
    files[kListPath] = row.list;
    std::string& backup = files[std::string(kListPath) + ".backup"];
    backup.resize(backup.size() - 3);

    runGame(files, [&](test::GameDriver& game) {
      EXPECT_EQ(countIn(game.log(), "(WW) Profile list"), 1);
      cGameState* state = cGameState::getInstance();
      ASSERT_NE(state, nullptr);
      EXPECT_FALSE(state->isProfileMissingOrDamaged());
      ASSERT_NE(Engine::cProfile::getInstance(), nullptr);
      EXPECT_EQ(Engine::cProfile::getInstance()->getName(), row.current);
      EXPECT_EQ(state->getStars(), row.stars);
      std::vector<std::string> names;
      Engine::cProfile::getInstance()->getProfileNames(names);
      EXPECT_EQ(names, (std::vector<std::string>{"other", "user"}));
      // No player's file was written over at the start.
      for (const char* file :
           {"00000001.xml", "00000001.xml.backup", "00000002.xml", "00000002.xml.backup"}) {
        const std::string path = std::string("BastionLine/profiles/") + file;
        EXPECT_EQ(game.userFileBytes(path), folder.at(path)) << file;
      }
      switchTo("user");
      EXPECT_EQ(state->getStars(), 45);
      EXPECT_EQ(state->getIntValue("world_1_mission_0_state", 0), 4);
      switchTo("other");
      EXPECT_EQ(state->getStars(), 7);
    });
  }
}
