// The player's progress in the running game: a first start leaves a complete
// profile on disk, and the next start over the same user folder reads it
// back into the game state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "App/EventPlace.h"
#include "App/ModeMachine.h"
#include "Battle/BattleSave.h"
#include "Engine/ProfileQueries.h"
#include "Engine/cProfile.h"
#include "Engine/iFile.h"
#include "Engine/iFileManager.h"
#include "GameDriver.h"
#include "GameStateLink.h"
#include "Gui/scroll/guiList.h"
#include "Gui/widgets/guiText.h"
#include "Menus/cDefectiveProfileDlg.h"
#include "Menus/cMainMenu.h"
#include "Menus/cProfiles.h"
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

constexpr const char* kProfilesPath = "BastionLine/profiles/";
constexpr const char* kListPath = "BastionLine/profiles/profiles.xml";

using test::plainUserFile;

// Switches the game to another listed player, as the profiles dialog's ok does.
void switchTo(const std::string& name) {
  delete Engine::cProfile::getInstance();
  new Engine::cProfile(name);
  cGameState::getInstance()->loadGame();
}

// Two players made by the game, each saved twice so every file has its
// backup: "user" (ID 1, 45 stars, the first mission won, a battle save of
// world 1's first mission, current at the end) and "other" (ID 2, 7 stars).
// `list` receives the list's plain text, `plain` (when given) the plain text
// of each profile file and backup, by path.
std::map<std::string, std::string> twoPlayerFolder(
    std::string& list, std::map<std::string, std::string>* plain = nullptr) {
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
    state->m_currentWorld = 0;
    state->m_currentMission = 0;
    state->m_skipNextBattleSave = false;  // as at a wave start after the first
    EXPECT_TRUE(writeBattleSave({}));
    state->saveGame();
    list = plainUserFile(Engine::getProfilesFolder() + "profiles.xml");
    for (const char* file :
         {"00000001.xml", "00000001.xml.backup", "00000002.xml", "00000002.xml.backup"})
      if (plain)
        (*plain)[kProfilesPath + std::string(file)] =
            plainUserFile(Engine::getProfilesFolder() + file);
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

namespace {

// A profile file as the previous version wrote it: without the records of
// its owner and of its digest.
std::string withoutOwner(std::string text) {
  const std::size_t owner = text.find("<p n=\"profile_owner\"");
  EXPECT_NE(owner, std::string::npos) << text;
  if (owner != std::string::npos) text.erase(owner, text.find('\n', owner) + 1 - owner);
  const std::size_t digest = text.find("<props digest=\"");
  EXPECT_NE(digest, std::string::npos) << text;
  if (digest != std::string::npos)
    text.replace(digest, text.find('>', digest) + 1 - digest, "<props>");
  return text;
}

}  // namespace

// After a mending that guessed (files of the previous version, "other" put
// on user's file 1 and "user" on file 2) and saves by both players: each
// file records the guess, never an owner; deleting "other" sets the files of
// ID 1 aside, user's 45 stars and his battle save with them, and the line
// says where they went.
namespace {

void expectGuessKept(test::GameDriver& game, cGameState* state) {
  for (const char* file :
       {"00000001.xml", "00000001.xml.backup", "00000002.xml", "00000002.xml.backup"}) {
    const std::string text = plainUserFile(Engine::getProfilesFolder() + file);
    EXPECT_NE(text.find("<p n=\"profile_owner_guess\""), std::string::npos) << file;
    EXPECT_EQ(text.find("<p n=\"profile_owner\""), std::string::npos) << file << ": " << text;
  }
  Engine::cProfile::getInstance()->deleteProfile("other");
  const std::string one = std::string(kProfilesPath) + "00000001";
  for (const char* tail : {".xml", ".xml.backup", ".save", "_event_storage.xml"}) {
    EXPECT_TRUE(game.userFileBytes(one + tail).empty()) << tail;
    EXPECT_FALSE(game.userFileBytes(one + tail + ".unclaimed").empty()) << tail;
  }
  EXPECT_NE(plainUserFile(Engine::getProfilesFolder() + "00000001.xml.unclaimed")
                .find("<p n=\"stars\" v=\"45\""),
            std::string::npos);
  EXPECT_EQ(countIn(game.log(),
                    "(WW) Profile 'other' is deleted, but the owner of its file "
                    "'profiles/00000001.xml' was only guessed"),
            1);
  EXPECT_EQ(countIn(game.log(), "'profiles/00000001.xml.unclaimed'"), 1);
  // The set-aside files are not read: "user" stays on file 2.
  switchTo("user");
  EXPECT_EQ(state->getStars(), 7);
  std::vector<std::string> names;
  Engine::cProfile::getInstance()->getProfileNames(names);
  EXPECT_EQ(names, std::vector<std::string>{"user"});
}

}  // namespace

// Two players whom the list and its backup alike put on one file, or on
// each other's: each plays his own progress and battle save, since each
// file records its owner; deleting one takes nothing of the other's. Files
// of the previous version record no owner: then the one line says which
// player was put on which file.
TEST(ProfileOnDisk, PlayersTheListPutsOnOneFileStayOnTheirOwn) {
  std::string list;
  std::map<std::string, std::string> plain;
  const auto folder = twoPlayerFolder(list, &plain);
  const std::string listBackup = std::string(kListPath) + ".backup";
  const std::string oneId = replaced(list, "Name=\"other\" ID=\"2\"", "Name=\"other\" ID=\"1\"");
  const std::string swapped = replaced(oneId, "Name=\"user\" ID=\"1\"", "Name=\"user\" ID=\"2\"");

  struct Row {
    const char* damage;
    std::string list;    // the list and its backup alike
    bool previousFiles;  // the profile files without their owner's record
    const char* guess;   // the guess the line names; null: none
  };
  const std::vector<Row> rows = {
      {"both list texts give ID 1 to both", oneId, false, nullptr},
      {"both list texts swap the players' IDs", swapped, false, nullptr},
      {"both list texts give ID 1 to both, over files of the previous version", oneId, true,
       "'other' on 'profiles/00000001.xml', 'user' on 'profiles/00000002.xml'"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.damage);
    auto files = folder;
    files[kListPath] = files[listBackup] = row.list;
    if (row.previousFiles)
      for (const auto& [path, text] : plain) files[path] = withoutOwner(text);

    const auto after = runGame(files, [&](test::GameDriver& game) {
      EXPECT_EQ(countIn(game.log(), "(WW) Profile list"), 1);
      EXPECT_EQ(countIn(game.log(), "no file or list tells whose"), row.guess ? 1 : 0);
      if (row.guess) {
        EXPECT_EQ(countIn(game.log(), row.guess), 1);
      }
      cGameState* state = cGameState::getInstance();
      ASSERT_NE(state, nullptr);
      // The players on the files the mending gave them: their own, unless
      // it had to guess.
      const int userStars = row.guess ? 7 : 45, otherStars = row.guess ? 45 : 7;
      switchTo("user");
      EXPECT_EQ(state->getStars(), userStars);
      EXPECT_EQ(hasBattleSave(), !row.guess);
      switchTo("other");
      EXPECT_EQ(state->getStars(), otherStars);
      EXPECT_EQ(hasBattleSave(), bool(row.guess));
      if (row.guess) {
        expectGuessKept(game, state);
        return;
      }

      // The profiles dialog deletes "other": user's files all stay, and one
      // line names each of other's files that went.
      std::vector<std::string> othersFiles;
      for (const auto& [path, bytes] : files)
        if (path.starts_with(kProfilesPath + std::string("00000002")))
          othersFiles.push_back(path.substr(std::strlen("BastionLine/")));
      Engine::cProfile::getInstance()->deleteProfile("other");
      EXPECT_EQ(countIn(game.log(), "is deleted"), 1);
      EXPECT_EQ(
          countIn(game.log(), "(WW) Profile 'other' is deleted with the files of ID 00000002: "),
          1);
      for (const std::string& path : othersFiles)
        EXPECT_EQ(countIn(game.log(), "'" + path + "'"), 1) << path;
      for (const char* tail : {".xml", ".xml.backup", ".save", "_event_storage.xml"})
        EXPECT_FALSE(game.userFileBytes(kProfilesPath + std::string("00000001") + tail).empty())
            << tail;
      EXPECT_TRUE(game.userFileBytes(kProfilesPath + std::string("00000002.xml")).empty());
      switchTo("user");
      EXPECT_EQ(state->getStars(), 45);
      EXPECT_TRUE(hasBattleSave());
    });
    if (!row.guess) continue;

    // After the guessed deletion, the list and its backup emptied: the list
    // found again from the files keeps the name user's file records as its
    // guess (not "Profile 2"), and the file still records it as a guess.
    auto emptied = after;
    emptied[kListPath] = emptied[listBackup] = "";
    runGame(emptied, [&](test::GameDriver& game) {
      EXPECT_EQ(countIn(game.log(),
                        "1 profile(s) found again from their files, current user "
                        "'user'"),
                1);
      ASSERT_NE(Engine::cProfile::getInstance(), nullptr);
      std::vector<std::string> names;
      Engine::cProfile::getInstance()->getProfileNames(names);
      EXPECT_EQ(names, std::vector<std::string>{"user"});
      EXPECT_EQ(cGameState::getInstance()->getStars(), 7);
      cGameState::getInstance()->saveGame();
      const std::string text = plainUserFile(Engine::getProfilesFolder() + "00000002.xml");
      EXPECT_NE(text.find("<p n=\"profile_owner_guess\" v=\"user\""), std::string::npos) << text;
      EXPECT_EQ(text.find("<p n=\"profile_owner\""), std::string::npos) << text;
    });
  }
}

namespace {

// The previous version's save of a profile file this version wrote. That
// version records the owner and the digest as entries of their own, and
// knows neither the guess nor the digest on the root: it reads every entry,
// keeps one it does not know (the guess) as a plain value, and writes a root
// of its own with its records after it, its digest entry and the player it
// has on the file (its current player) as the owner. This version never
// checks that digest entry; the value here stands in for it.
std::string previousVersionsSave(std::string text, const std::string& current) {
  for (const char* record : {"profile_owner", "profile_digest"}) {
    const std::size_t at = text.find("<p n=\"" + std::string(record) + "\"");
    if (at != std::string::npos) text.erase(at, text.find('\n', at) + 1 - at);
  }
  const std::size_t root = text.find("<props");
  EXPECT_NE(root, std::string::npos) << text;
  if (root == std::string::npos) return text;
  text.replace(root, text.find('>', root) + 1 - root, "<props>");
  text.insert(root + std::strlen("<props>\n"),
              "<p n=\"profile_digest\" v=\"5e0b4f3a9c2d7e61\" t=\"String\" />\n"
              "<p n=\"profile_owner\" v=\"" +
                  current + "\" t=\"String\" />\n");
  return text;
}

// The value of a String record of a profile file's text, or empty.
std::string recordIn(const std::string& text, const std::string& record) {
  const std::string key = "<p n=\"" + record + "\" v=\"";
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return {};
  const std::size_t from = at + key.size();
  return text.substr(from, text.find('"', from) - from);
}

std::string withCurrentUser(const std::string& list, const std::string& name) {
  const std::size_t at = list.find("CurrentUser=\"");
  EXPECT_NE(at, std::string::npos) << list;
  if (at == std::string::npos) return list;
  const std::size_t from = at + std::strlen("CurrentUser=\"");
  return std::string(list).replace(from, list.find('"', from) - from, name);
}

}  // namespace

// A folder of the format before owner records whose list and backup both put
// "other" and "user" on ID 1: this version guesses ("other" on user's file
// 1, "user" on other's file 2) and records the guesses. The previous version
// then saves the current player's file over it, recording him as its owner
// beside the guess it keeps. The guess still stands: this version's next
// save records it alone again, and deleting that player in the profiles
// dialog sets his ID's files aside (the other player's progress in them),
// naming each in one line; nothing of the ID is removed.
TEST(ProfileOnDisk, AGuessStaysAGuessThroughThePreviousVersionsSave) {
  std::string list;
  std::map<std::string, std::string> plainFiles;
  const auto folder = twoPlayerFolder(list, &plainFiles);
  const std::string listBackup = std::string(kListPath) + ".backup";
  const std::string oneId = replaced(list, "Name=\"other\" ID=\"2\"", "Name=\"other\" ID=\"1\"");
  const auto plain = [](const std::string& stored) {
    return test::GameDriver::plainUserFile(stored);
  };
  const auto stored = [](const std::string& text) {
    return test::GameDriver::storedUserFile(text);
  };

  struct Row {
    const char* current;  // the player the previous version saves and this one deletes
    const char* id;       // the file the guess put him on
    const char* guessOther;
    int stars;  // what that file holds
  };
  const Row rows[] = {
      {"other", "00000001", "user", 45},  // user's file, the won mission and the battle save
      {"user", "00000002", "other", 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.current);
    const std::string file = kProfilesPath + std::string(row.id) + ".xml";
    const std::string otherFile =
        kProfilesPath + std::string(row.id[7] == '1' ? "00000002" : "00000001") + ".xml";
    auto files = folder;
    files[kListPath] = files[listBackup] = oneId;
    for (const auto& [path, text] : plainFiles) files[path] = withoutOwner(text);

    // 1. This version starts and quits: the mending's guesses are recorded.
    files = runGame(files, [](test::GameDriver& game) {
      EXPECT_EQ(countIn(game.log(), "no file or list tells whose"), 1);
    });
    for (const std::string& copy : {file, file + ".backup"}) {
      const std::string text = plain(files.at(copy));
      EXPECT_EQ(recordIn(text, "profile_owner_guess"), row.current) << copy;
      EXPECT_EQ(recordIn(text, "profile_owner"), "") << copy;
    }

    // 2. The previous version, with this player current, starts and quits:
    // it saves his file at the start and at the exit, so the file and its
    // backup are both its own.
    for (const std::string& path : {std::string(kListPath), listBackup})
      files[path] = stored(withCurrentUser(plain(files.at(path)), row.current));
    const std::string previous = previousVersionsSave(plain(files.at(file)), row.current);
    files[file] = files[file + ".backup"] = stored(previous);
    ASSERT_EQ(recordIn(previous, "profile_owner"), row.current) << previous;
    ASSERT_EQ(recordIn(previous, "profile_owner_guess"), row.current) << previous;

    // 3. This version starts: no line, the player on his guessed file, and
    // the save records the guess alone again.
    files = runGame(files, [&](test::GameDriver& game) {
      for (const std::string& line : game.log())
        EXPECT_FALSE(line.starts_with("(WW)") || line.starts_with("(EE)")) << line;
      ASSERT_NE(cGameState::getInstance(), nullptr);
      EXPECT_EQ(Engine::cProfile::getInstance()->getName(), row.current);
      cGameState::getInstance()->ensureProfile();
      EXPECT_EQ(cGameState::getInstance()->getStars(), row.stars);
    });
    {
      const std::string text = plain(files.at(file));
      EXPECT_EQ(recordIn(text, "profile_owner_guess"), row.current) << text;
      EXPECT_EQ(recordIn(text, "profile_owner"), "") << text;
    }

    // 4. Profiles, the player (selected: he is current), Delete, and the
    // confirmation's delete, through the window.
    std::vector<std::string> ofTheId;
    for (const auto& [path, bytes] : files)
      if (path.starts_with(kProfilesPath + std::string(row.id))) ofTheId.push_back(path);
    ASSERT_GE(ofTheId.size(), 3u);  // the file, its backup and the events file at least
    const auto left = runGame(files, [&](test::GameDriver& game) {
      ASSERT_TRUE(game.enterMainMenuWithProfile());
      ASSERT_TRUE(game.windowClickWidget("mainmenu/mainmenu.xml", "btnprofiles"));
      game.step(2);
      cProfiles* dialog = cMainMenu::getInstance()->getProfilesDialog();
      ASSERT_NE(dialog, nullptr);
      const int selected = dialog->getList()->m_selected;
      ASSERT_GE(selected, 0);
      ASSERT_EQ(dialog->getNames()[std::size_t(selected)], row.current);
      ASSERT_TRUE(game.windowClickWidget(cProfiles::kLayout, "btndelete"));
      game.step(2);
      ASSERT_TRUE(game.windowClickWidget(cProfiles::kLayout, "delete_confirmation/btnleft"));
      game.step(2);
      EXPECT_EQ(dialog->getNames(), std::vector<std::string>{row.guessOther});

      for (const std::string& path : ofTheId) {
        EXPECT_TRUE(game.userFileBytes(path).empty()) << path;
        EXPECT_FALSE(game.userFileBytes(path + ".unclaimed").empty()) << path;
      }
      EXPECT_NE(plainUserFile(Engine::getProfilesFolder() + row.id + ".xml.unclaimed")
                    .find("<p n=\"stars\" v=\"" + std::to_string(row.stars) + "\""),
                std::string::npos);
      EXPECT_EQ(countIn(game.log(), "(WW) Profile '" + std::string(row.current) +
                                        "' is deleted, but the owner of its file 'profiles/" +
                                        row.id + ".xml' was only guessed"),
                1);
      EXPECT_EQ(countIn(game.log(), "is deleted"), 1);
      for (const std::string& path : ofTheId)
        EXPECT_EQ(
            countIn(game.log(), "'" + path.substr(std::strlen("BastionLine/")) + ".unclaimed'"), 1)
            << path;
      // The other player's files are his.
      EXPECT_FALSE(game.userFileBytes(otherFile).empty());
    });
    // Nothing of the ID is written anew on the way out.
    for (const std::string& path : ofTheId) {
      EXPECT_FALSE(left.count(path)) << path;
      EXPECT_TRUE(left.count(path + ".unclaimed")) << path;
    }
  }
}

// A list that reads well, with its backup alike, but names one player on
// the file of another whom it has lost: the owner gets his file back (and
// his battle save), the listed one starts anew on a file of his own, and
// deleting him takes nothing of the owner's.
TEST(ProfileOnDisk, APlayerTheListLostGetsHisFileBack) {
  std::string list;
  auto files = twoPlayerFolder(list);
  for (const char* gone : {"00000002.xml", "00000002.xml.backup", "00000002_event_storage.xml"})
    files.erase(kProfilesPath + std::string(gone));
  files[kListPath] = files[std::string(kListPath) + ".backup"] =
      replaced(replaced(replaced(list, "<Profile Name=\"user\" ID=\"1\" />\n", ""),
                        "Name=\"other\" ID=\"2\"", "Name=\"other\" ID=\"1\""),
               "CurrentUser=\"user\"", "CurrentUser=\"other\"");

  runGame(files, [](test::GameDriver& game) {
    EXPECT_EQ(countIn(game.log(), "(WW) Profile list"), 1);
    EXPECT_TRUE(
        game.logContains("lists 'other' under ID 1, whose file '00000001.xml' is 'user''s"));
    cGameState* state = cGameState::getInstance();
    ASSERT_NE(state, nullptr);
    switchTo("user");
    EXPECT_EQ(state->getStars(), 45);
    EXPECT_TRUE(hasBattleSave());
    switchTo("other");
    EXPECT_EQ(state->getStars(), 0);
    EXPECT_FALSE(hasBattleSave());
    Engine::cProfile::getInstance()->deleteProfile("other");
    for (const char* tail : {".xml", ".xml.backup", ".save", "_event_storage.xml"})
      EXPECT_FALSE(game.userFileBytes(kProfilesPath + std::string("00000001") + tail).empty())
          << tail;
    switchTo("user");
    EXPECT_EQ(state->getStars(), 45);
  });
}

// What the game cannot use is named in one line, whose file it is: a
// listed player's file and backup gone or both damaged, a profiles folder
// or game folder in the constants that is no plain name. Where the
// constants are refused, the built-in folders keep the player's progress.
TEST(ProfileOnDisk, EachLostOrRefusedFileIsNamedInOneLine) {
  const auto folder = savedPlayerFolder();
  const std::string profile = std::string(kProfilesPath) + "00000001.xml";
  const std::string constants = test::bundledFile("sys/constants.xml");
  const auto withConstant = [&](const std::string& from, const std::string& to) {
    return replaced(constants, from, to);
  };

  struct Row {
    const char* damage;
    std::map<std::string, std::optional<std::string>> userFiles;  // none: deleted
    std::map<std::string, std::string> dataFiles;
    const char* line;  // the one line, in part
    int stars;         // what the player has after the start
  };
  const std::vector<Row> rows = {
      {"the profile file and its backup deleted",
       {{profile, std::nullopt}, {profile + ".backup", std::nullopt}},
       {},
       "the profile file 'profiles/00000001.xml' of 'user' is missing, and so is its backup",
       0},
      {"the profile file and its backup damaged",
       {{profile, "<broken"}, {profile + ".backup", "<broken"}},
       {},
       "(EE) Profile file 'profiles/00000001.xml' and its backup can't be read",
       0},
      // The profile file still records its owner: the list found again keeps
      // his name (not "Profile 1").
      {"the list and its backup emptied with the profile's backup",
       {{kListPath, ""}, {std::string(kListPath) + ".backup", ""}, {profile + ".backup", ""}},
       {},
       "1 profile(s) found again from their files, current user 'user'",
       45},
      {"profiles=\"..\"",
       {},
       {{"sys/constants.xml", withConstant("profiles=\"profiles\"", "profiles=\"..\"")}},
       "(EE) The profiles folder name '..' in \"sys/constants.xml\"",
       45},
      {"profiles=\".\"",
       {},
       {{"sys/constants.xml", withConstant("profiles=\"profiles\"", "profiles=\".\"")}},
       "(EE) The profiles folder name '.' in \"sys/constants.xml\"",
       45},
      {"profiles absolute",
       {},
       {{"sys/constants.xml", withConstant("profiles=\"profiles\"", "profiles=\"/tmp/profiles\"")}},
       "(EE) The profiles folder name '/tmp/profiles' in \"sys/constants.xml\"",
       45},
      {"profiles=\"\"",
       {},
       {{"sys/constants.xml", withConstant("profiles=\"profiles\"", "profiles=\"\"")}},
       "(EE) The profiles folder name '' in \"sys/constants.xml\"",
       45},
      {"app_directory=\"\"",
       {},
       {{"sys/constants.xml", withConstant("app_directory=\"BastionLine\"", "app_directory=\"\"")}},
       "(EE) The game's folder name in \"sys/constants.xml\" is empty",
       45},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.damage);
    test::GameDriver::Options options = quickExit();
    options.userFiles = folder;
    for (const auto& [path, bytes] : row.userFiles)
      if (bytes)
        options.userFiles[path] = *bytes;
      else
        options.userFiles.erase(path);
    for (const auto& [path, bytes] : row.dataFiles) options.dataFiles[path] = bytes;
    test::GameDriver game(std::move(options));
    game.step(3);
    EXPECT_TRUE(game.skipSplash());
    game.step(5);
    EXPECT_EQ(countIn(game.log(), row.line), 1);
    EXPECT_EQ(countIn(game.log(), "the profile list and its backup are damaged"), 0);
    cGameState* state = cGameState::getInstance();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getStars(), row.stars);
    game.closeWindow();
    game.step();
    EXPECT_TRUE(game.hasQuit());
  }
}

// The current player's profile file and its backup both gone while another
// player is listed: the notice says so on screen, naming him, and the main
// menu offers the other listed player (not a bare new-profile dialog); the
// player chooses him and plays his progress.
TEST(ProfileOnDisk, APlayerWhoseProfileIsLostIsToldAndChoosesAnother) {
  std::string list;
  auto files = twoPlayerFolder(list);
  files.erase(std::string(kProfilesPath) + "00000001.xml");
  files.erase(std::string(kProfilesPath) + "00000001.xml.backup");

  test::GameDriver::Options options = quickExit();
  options.userFiles = files;
  test::GameDriver game(std::move(options));
  game.step(3);
  ASSERT_TRUE(game.skipSplash());
  // The notice holds the screen under it until its button is pressed.
  ASSERT_TRUE(game.stepUntil(
      [&] {
        const auto text =
            game.findWidget(cDefectiveProfileDlg::kLayout, cDefectiveProfileDlg::kText);
        return text && text->visible;
      },
      900));
  game.step(5);
  auto* text =
      dynamic_cast<guiText*>(getDefectiveProfileDialog()->getChild(cDefectiveProfileDlg::kText));
  ASSERT_NE(text, nullptr);
  const std::wstring said = text->getText();
  EXPECT_NE(said.find(L"The profile 'user' is lost"), std::wstring::npos);
  EXPECT_NE(said.find(L"Choose another profile or make a new one."), std::wstring::npos);
  EXPECT_EQ(countIn(game.log(),
                    "(WW) cGameState: the profile file 'profiles/00000001.xml' of 'user' is "
                    "missing, and so is its backup; the player is told so and chooses another "
                    "listed profile or makes a new one"),
            1);
  if (const char* dir = std::getenv("GAME_SCREENSHOTS"))
    game.saveScreenshot(std::string(dir) + "/profile_lost_notice.png");

  ASSERT_TRUE(game.clickWidget(cDefectiveProfileDlg::kLayout, cDefectiveProfileDlg::kCloseButton));
  for (int i = 0; i < 60 && !game.runUntilRunning(App::kMainMenu, 10); ++i) game.click(512, 384);
  ASSERT_EQ(game.mode(), App::kMainMenu);
  game.step(5);
  cMainMenu* menu = cMainMenu::getInstance();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getCreateProfileDialog(), nullptr);
  cProfiles* profiles = menu->getProfilesDialog();
  ASSERT_NE(profiles, nullptr);
  EXPECT_EQ(profiles->getNames(), std::vector<std::string>{"other"});
  EXPECT_FALSE(game.findWidget(cProfiles::kLayout, "btndelete")->enabled);
  if (const char* dir = std::getenv("GAME_SCREENSHOTS"))
    game.saveScreenshot(std::string(dir) + "/profile_lost_choice.png");

  profiles->getList()->m_selected = 0;
  ASSERT_TRUE(game.clickWidget(cProfiles::kLayout, "btnok"));
  game.step(5);
  EXPECT_EQ(menu->getProfilesDialog(), nullptr);
  EXPECT_EQ(menu->getCreateProfileDialog(), nullptr);
  ASSERT_NE(Engine::cProfile::getInstance(), nullptr);
  EXPECT_EQ(Engine::cProfile::getInstance()->getName(), "other");
  EXPECT_EQ(cGameState::getInstance()->getStars(), 7);
  game.closeWindow();
  game.step();
  EXPECT_TRUE(game.hasQuit());
}

namespace {

// Clicks the profiles dialog's row of `name` through the window, where the
// player sees it; false, and no click, when no row shows that name.
bool windowClickProfileRow(test::GameDriver& game, const std::string& name) {
  cProfiles* dialog = cMainMenu::getInstance()->getProfilesDialog();
  if (!dialog || !dialog->getList()) return false;
  const std::vector<std::string>& names = dialog->getNames();
  const auto at = std::find(names.begin(), names.end(), name);
  if (at == names.end()) return false;
  guiList& list = *dialog->getList();
  guiObject* row = list.getItem(int(at - names.begin()));
  if (!row) return false;
  const cRect& area = list.getScissorRect();
  const Engine::cVector2 corner = row->getOrigin() + row->getPosition();
  game.windowClickInPicture((area.left + area.right) / 2.0f,
                            corner.y + float(list.getItemOffsetPixels()) / 2.0f);
  game.step(2);
  return true;
}

// The names of the profiles dialog the main menu's profiles button opens
// (through the window); the dialog is closed again with its ok button.
std::vector<std::string> namesInProfilesDialog(test::GameDriver& game) {
  std::vector<std::string> names;
  if (!game.windowClickWidget("mainmenu/mainmenu.xml", "btnprofiles")) return names;
  game.step(3);
  if (cProfiles* dialog = cMainMenu::getInstance()->getProfilesDialog()) names = dialog->getNames();
  EXPECT_TRUE(game.windowClickWidget(cProfiles::kLayout, "btnok"));
  game.step(3);
  return names;
}

std::string profileButtonCaption(test::GameDriver& game) {
  const auto button = game.findWidget("mainmenu/mainmenu.xml", "btnprofiles");
  return button ? button->text : std::string();
}

}  // namespace

// The current player's profile lost (file and backup gone). Closing the
// game at the notice (after the window lost the focus) makes nothing. After
// the notice the player chooses another through the window and makes a new
// profile: the lost player is gone from the list for good, with one line.
// He is never offered again, so he can never come back as a profile of the
// menu's default name or as a new entry, neither now nor after a restart.
TEST(ProfileOnDisk, ALostPlayerIsGoneFromTheListForGood) {
  std::string list;
  auto files = twoPlayerFolder(list);
  const std::string lostFile = std::string(kProfilesPath) + "00000001.xml";
  files.erase(lostFile);
  files.erase(lostFile + ".backup");
  const char* lostLine =
      "(WW) Profile 'user' is lost: its file 'profiles/00000001.xml' and the backup are "
      "missing; it is taken off the profile list";
  const auto start = [](const std::map<std::string, std::string>& userFiles) {
    test::GameDriver::Options options = quickExit();
    options.userFiles = userFiles;
    auto game = std::make_unique<test::GameDriver>(std::move(options));
    game->setRasterizing(false);
    game->step(3);
    EXPECT_TRUE(game->skipSplash());
    return game;
  };
  const auto noticeShown = [](test::GameDriver& game) {
    return game.stepUntil(
        [&] {
          const auto close =
              game.findWidget(cDefectiveProfileDlg::kLayout, cDefectiveProfileDlg::kCloseButton);
          return close && close->visible;
        },
        900);
  };
  const auto quit = [](test::GameDriver& game) {
    game.closeWindow();
    game.step();
    EXPECT_TRUE(game.hasQuit());
    return game.userFiles();
  };

  auto game = start(files);
  ASSERT_TRUE(noticeShown(*game));
  game->setActive(false);
  game->step(2);
  game->setActive(true);
  game->step(2);
  files = quit(*game);
  EXPECT_EQ(files.count(lostFile), 0u);
  game.reset();

  game = start(files);
  ASSERT_TRUE(noticeShown(*game));
  game->step(5);
  ASSERT_TRUE(
      game->windowClickWidget(cDefectiveProfileDlg::kLayout, cDefectiveProfileDlg::kCloseButton));
  for (int i = 0; i < 60 && !game->runUntilRunning(App::kMainMenu, 10); ++i)
    game->windowClickInPicture(512, 384);
  ASSERT_EQ(game->mode(), App::kMainMenu);
  game->step(5);
  cMainMenu* menu = cMainMenu::getInstance();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->getProfilesDialog(), nullptr);
  EXPECT_EQ(menu->getProfilesDialog()->getNames(), std::vector<std::string>{"other"});

  // The other player, chosen through the window.
  ASSERT_TRUE(windowClickProfileRow(*game, "other"));
  ASSERT_TRUE(game->windowClickWidget(cProfiles::kLayout, "btnok"));
  game->step(5);
  ASSERT_EQ(menu->getProfilesDialog(), nullptr);
  EXPECT_EQ(profileButtonCaption(*game), "other");
  EXPECT_EQ(cGameState::getInstance()->getStars(), 7);
  EXPECT_EQ(countIn(game->log(), lostLine), 1);

  // Profile -> New -> "Gus" -> Create: the list holds Gus and the other.
  ASSERT_TRUE(game->windowClickWidget("mainmenu/mainmenu.xml", "btnprofiles"));
  game->step(3);
  ASSERT_TRUE(game->windowClickWidget(cProfiles::kLayout, "btnnew"));
  game->step(3);
  for (char c : std::string("Gus")) game->character(std::uint32_t(c));
  game->step(2);
  ASSERT_TRUE(game->windowClickWidget("mainmenu/profile_create.xml", "btnok"));
  game->step(5);
  ASSERT_NE(menu->getProfilesDialog(), nullptr);
  EXPECT_EQ(menu->getProfilesDialog()->getNames(), (std::vector<std::string>{"Gus", "other"}));
  if (const char* dir = std::getenv("GAME_SCREENSHOTS"))
    game->saveScreenshot(std::string(dir) + "/profile_lost_gone.png");
  ASSERT_TRUE(game->windowClickWidget(cProfiles::kLayout, "btnok"));
  game->step(5);
  EXPECT_EQ(menu->getProfilesDialog(), nullptr);
  EXPECT_EQ(profileButtonCaption(*game), "Gus");
  EXPECT_EQ(namesInProfilesDialog(*game), (std::vector<std::string>{"Gus", "other"}));
  EXPECT_EQ(countIn(game->log(), lostLine), 1);
  files = quit(*game);
  game.reset();

  // After a restart: no notice, Gus plays, and the list is what it was.
  game = start(files);
  for (int i = 0; i < 60 && !game->runUntilRunning(App::kMainMenu, 10); ++i)
    game->windowClickInPicture(512, 384);
  ASSERT_EQ(game->mode(), App::kMainMenu);
  game->step(5);
  EXPECT_EQ(getDefectiveProfileDialog(), nullptr);
  EXPECT_EQ(profileButtonCaption(*game), "Gus");
  EXPECT_EQ(namesInProfilesDialog(*game), (std::vector<std::string>{"Gus", "other"}));
  EXPECT_EQ(countIn(game->log(), "Profile 'user'"), 0);
  quit(*game);
}
