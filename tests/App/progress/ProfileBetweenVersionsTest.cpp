// A profile file between versions and between saves, in the running game:
// what the previous version saved over this one's file is the player's
// progress, not damage; two entries in another order are the same file; and
// a file that does give way to its backup is kept aside where the line says.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Events/cEventInfo.h"
#include "Events/cEventManager.h"
#include "GameDriver.h"
#include "Progress/GameStateKey.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "TestSupport.h"
#include "file/cCryptFile.h"

// A namespace of its own: the application tests are built in unity batches.
namespace profile_between_versions {
namespace {

using Files = std::map<std::string, std::string>;

const std::string kProfile = "BastionLine/profiles/00000001.xml";
const std::string kBackup = kProfile + ".backup";
constexpr const char* kHeroName = "GreatHeroOfStalingrad";  // its reward: 30 stars

// The stored (signed, scrambled) form of a user file and back.
std::string plain(const std::string& stored) { return test::GameDriver::plainUserFile(stored); }
std::string scrambled(std::string text) {
  return test::GameDriver::storedUserFile(std::move(text));
}

// The game with an exit question that cannot load, so the close box quits at once.
test::GameDriver::Options over(const Files& files) {
  test::GameDriver::Options options;
  options.dataFiles = {{"mainmenu/confirmation_exit.xml", "<broken"}};
  options.userFiles = files;
  return options;
}

std::vector<std::string> warningsOf(const test::GameDriver& game) {
  std::vector<std::string> warnings;
  for (const std::string& line : game.log())
    if (line.starts_with("(WW)") || line.starts_with("(EE)")) warnings.push_back(line);
  return warnings;
}

void quit(test::GameDriver& game) {
  game.closeWindow();
  game.step(2);
  EXPECT_TRUE(game.hasQuit());
  game.stop();
}

// The whole line of an entry (`<p n="name" .../>`) in a profile file's text.
std::string entryLine(const std::string& text, const std::string& name) {
  const std::size_t at = text.find("<p n=\"" + name + "\"");
  EXPECT_NE(at, std::string::npos) << name << " in " << text;
  if (at == std::string::npos) return {};
  return text.substr(at, text.find('\n', at) + 1 - at);
}

// ---------------------------------------------------------------------------
// Item: the previous version's save over a file of this version.

// Folders this version wrote (a player with 45 stars and the achievement
// "Great hero of the Border Fields" complete), over which the version
// before the profile's owner and digest records (built from the history)
// then took the achievement's reward, its one save followed by a kill: the
// file holds 75 stars and the reward's record, with the records of this
// version written back unchanged; the backup is this version's, with 45.
// See tests/fixtures/previous_save/README.md.
struct PreviousSave {
  const char* name;
  const char* folder;
};
const PreviousSave kPreviousSaves[] = {
    // Over a file whose digest is an entry (as the version before this one
    // wrote it): the previous version kept it, stale.
    {"OverADigestEntry", "previous_save/user"},
    // Over a file whose digest is on its root (as this version writes it):
    // the previous version wrote a root of its own, without it.
    {"OverARootDigest", "previous_save/user_root_digest"},
};

class PreviousVersionsSave : public ::testing::TestWithParam<PreviousSave> {};

TEST_P(PreviousVersionsSave, IsReadAsTheProgressItHoldsWithoutALine) {
  const Files files =
      test::GameDriver::filesBelow(test::sourceDir() + "/tests/fixtures/" + GetParam().folder);
  ASSERT_TRUE(files.count(kProfile) && files.count(kBackup));
  const std::string saved = plain(files.at(kProfile));
  ASSERT_NE(saved.find("profile_owner"), std::string::npos) << "the fixture keeps the record";
  ASSERT_NE(saved.find(std::string("collected_reward_") + kHeroName), std::string::npos);

  Files after;
  {
    test::GameDriver game(over(files));
    game.setRasterizing(false);
    ASSERT_TRUE(game.enterMainMenuWithProfile());
    EXPECT_EQ(cGameState::getInstance()->getStars(), 75);
    cEventInfo* hero = getEventManager()->findEvent(kHeroName);
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->isDone()) << "the reward taken is offered again";
    EXPECT_EQ(warningsOf(game), std::vector<std::string>());
    quit(game);
    after = game.userFiles();
  }
  // This version's save keeps the progress and records the owner again.
  const std::string text = plain(after.at(kProfile));
  EXPECT_NE(text.find("<p n=\"profile_owner\""), std::string::npos) << text;
  EXPECT_NE(text.find("<props digest=\""), std::string::npos) << text;
  test::GameDriver next(over(after));
  next.setRasterizing(false);
  ASSERT_TRUE(next.enterMainMenuWithProfile());
  EXPECT_EQ(cGameState::getInstance()->getStars(), 75);
  EXPECT_TRUE(getEventManager()->findEvent(kHeroName)->isDone());
  EXPECT_EQ(warningsOf(next), std::vector<std::string>());
  quit(next);
}

INSTANTIATE_TEST_SUITE_P(Rows, PreviousVersionsSave, ::testing::ValuesIn(kPreviousSaves),
                         [](const auto& info) { return std::string(info.param.name); });

// The previous version's save with one value that no longer reads: only that
// value comes from the backup (a save older), the file's other values stand,
// and the line names the file, the entry and where the damaged file is kept.
struct UnreadableRow {
  const char* entry;
  int stars;  // after the start
};
const UnreadableRow kUnreadable[] = {
    {"coins", 75},  // the reward's 30 stars stay
    {"stars", 45},  // the backup's stars, said in the line
};

TEST(PreviousVersionsSaveDamaged, AnUnreadableValueAloneComesFromTheBackup) {
  for (const UnreadableRow& row : kUnreadable) {
    SCOPED_TRACE(row.entry);
    Files files =
        test::GameDriver::filesBelow(test::sourceDir() + "/tests/fixtures/previous_save/user");
    std::string text = plain(files.at(kProfile));
    const std::string line = entryLine(text, row.entry);
    const std::size_t value = text.find(line) + line.find(" v=\"") + 4;
    text.insert(value, "x9");
    files[kProfile] = scrambled(text);

    test::GameDriver game(over(files));
    game.setRasterizing(false);
    ASSERT_TRUE(game.enterMainMenuWithProfile());
    EXPECT_EQ(cGameState::getInstance()->getStars(), row.stars);
    EXPECT_TRUE(getEventManager()->findEvent(kHeroName)->isDone());
    const std::vector<std::string> warnings = warningsOf(game);
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("'" + kProfile.substr(kProfile.find("profiles/"))),
              std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[0].find("'" + std::string(row.entry) + "'"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[0].find("kept as"), std::string::npos) << warnings[0];
    quit(game);
    const Files after = game.userFiles();
    ASSERT_TRUE(after.count(kProfile + "1.7"));
    EXPECT_EQ(after.at(kProfile + "1.7"), files.at(kProfile))
        << "the damaged file is kept as it was";
  }
}

// ---------------------------------------------------------------------------
// Item: order, damage kept aside, lines that name the entry.

// A player this version saved with 45 stars, then 75 (and 12 coins): the file
// holds 75, its backup 45.
const Files& playerWith75Stars() {
  static const Files files = [] {
    test::GameDriver game(over({}));
    game.setRasterizing(false);
    EXPECT_TRUE(game.enterMainMenuWithProfile());
    cGameState* state = cGameState::getInstance();
    state->setStars(45);
    state->setCoins(12);
    state->saveGame();
    state->setStars(75);
    state->saveGame();
    return game.userFiles();  // as a kill leaves it: no save at the exit
  }();
  return files;
}

struct Change {
  const char* name;
  // Changes the plain texts of the profile file and its backup.
  void (*apply)(std::string& file, std::string& backup);
  int stars;              // what the player has after the start
  const char* line;       // a part of the one warning line, or null for none
  const char* keptAside;  // the name the damaged file is kept under, if any
};

void replaceIn(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " in " << text;
  text.replace(at, from.size(), to);
}

const Change kChanges[] = {
    {"StarsAndCoinsSwappedInPlace",
     [](std::string& file, std::string&) {
       const std::string stars = entryLine(file, "stars"), coins = entryLine(file, "coins");
       replaceIn(file, stars, "@stars@");
       replaceIn(file, coins, stars);
       replaceIn(file, "@stars@", coins);
     },
     75, nullptr, nullptr},
    {"StarsChangedIntoAnotherNumber",
     [](std::string& file, std::string&) {
       replaceIn(file, "n=\"stars\" v=\"75\"", "n=\"stars\" v=\"99\"");
     },
     45,
     "(WW) Profile file 'profiles/00000001.xml' is damaged (its entries do not match the digest "
     "it was saved with); its backup is loaded, which loses 54 stars (99 become 45); it differs "
     "in 'stars'; the damaged file is kept as 'profiles/00000001.xml1.7'",
     "1.7"},
    {"AnElementWithoutNameOrTypeInBothCopies",
     [](std::string& file, std::string& backup) {
       replaceIn(file, "</props>", "<x/>\n</props>");
       replaceIn(backup, "</props>", "<x/>\n</props>");
     },
     75,
     "(WW) Profile file 'profiles/00000001.xml' is damaged (the nameless <x> element number 1 "
     "has no type) and so is its backup",
     nullptr},
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class ProfileFileChange : public ::testing::TestWithParam<Change> {};

TEST_P(ProfileFileChange, OrderIsNoDamageAndADamagedFileIsKeptWhereTheLineSays) {
  Files files = playerWith75Stars();
  ASSERT_TRUE(files.count(kProfile) && files.count(kBackup));
  std::string file = plain(files.at(kProfile)), backup = plain(files.at(kBackup));
  GetParam().apply(file, backup);
  files[kProfile] = scrambled(file);
  files[kBackup] = scrambled(backup);

  test::GameDriver game(over(files));
  game.setRasterizing(false);
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  EXPECT_EQ(cGameState::getInstance()->getStars(), GetParam().stars);
  EXPECT_EQ(cGameState::getInstance()->getCoins(), 12);
  const std::vector<std::string> warnings = warningsOf(game);
  if (!GetParam().line) {
    EXPECT_EQ(warnings, std::vector<std::string>());
  } else {
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find(GetParam().line), std::string::npos) << warnings[0];
    for (const std::string& line : warnings) {
      EXPECT_NE(line.find("profiles/00000001.xml"), std::string::npos) << line;
      EXPECT_EQ(line.find("''"), std::string::npos) << "an entry without its name: " << line;
    }
  }
  // Saves (a change, the exit) never touch the file kept aside.
  cGameState::getInstance()->saveGame();
  quit(game);
  const Files after = game.userFiles();
  if (GetParam().keptAside) {
    const std::string kept = kProfile + GetParam().keptAside;
    ASSERT_TRUE(after.count(kept));
    EXPECT_EQ(plain(after.at(kept)), file);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ProfileFileChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// A second damage later never overwrites the first one kept aside.
TEST(ProfileFileKeptAside, ASecondDamageIsKeptBesideTheFirst) {
  Files files = playerWith75Stars();
  std::string damaged = plain(files.at(kProfile));
  replaceIn(damaged, "n=\"stars\" v=\"75\"", "n=\"stars\" v=\"99\"");
  files[kProfile] = scrambled(damaged);
  const std::string first = "earlier damaged bytes";
  files[kProfile + "1.7"] = first;

  test::GameDriver game(over(files));
  game.setRasterizing(false);
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  EXPECT_EQ(cGameState::getInstance()->getStars(), 45);
  EXPECT_TRUE(game.logContains("the damaged file is kept as 'profiles/00000001.xml1.7.2'"));
  quit(game);
  const Files after = game.userFiles();
  EXPECT_EQ(after.at(kProfile + "1.7"), first);
  ASSERT_TRUE(after.count(kProfile + "1.7.2"));
  EXPECT_EQ(plain(after.at(kProfile + "1.7.2")), damaged);
}

// Nine damages kept aside already (the names the earlier scheme filled):
// the tenth is kept under a new name, never over one of them, and the
// oldest goes, with the line naming both.
TEST(ProfileFileKeptAside, TheTenthDamageDropsTheOldestCopyAndTheLineNamesIt) {
  Files files = playerWith75Stars();
  const std::string damaged = files.at(kProfile).substr(0, files.at(kProfile).size() - 3);
  files[kProfile] = damaged;
  std::map<std::string, std::string> earlier;
  for (int n = 1; n <= 9; ++n) {
    const std::string name = kProfile + "1.7" + (n == 1 ? "" : "." + std::to_string(n));
    earlier[name] = files[name] = "damaged bytes kept at the " + std::to_string(n) + ". damage";
  }

  test::GameDriver game(over(files));
  game.setRasterizing(false);
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  EXPECT_EQ(cGameState::getInstance()->getStars(), 45);
  EXPECT_TRUE(game.logContains(
      "the damaged file is kept as 'profiles/00000001.xml1.7.10' (the oldest kept copy, "
      "'profiles/00000001.xml1.7', is removed: 9 are kept at most)"))
      << ::testing::PrintToString(warningsOf(game));
  quit(game);
  const Files after = game.userFiles();
  EXPECT_FALSE(after.count(kProfile + "1.7"));
  for (const auto& [name, bytes] : earlier)
    if (name != kProfile + "1.7") {
      ASSERT_TRUE(after.count(name)) << name;
      EXPECT_EQ(after.at(name), bytes) << name << " was written over";
    }
  ASSERT_TRUE(after.count(kProfile + "1.7.10"));
  EXPECT_EQ(after.at(kProfile + "1.7.10"), damaged);
}

// A copy whose number is too long to be counted (one past a copy numbered
// 999999999) is still a copy: the next damage goes beside it, not over it.
TEST(ProfileFileKeptAside, ACopyWithALongNumberIsNeverWrittenOver) {
  Files files = playerWith75Stars();
  const std::string damaged = files.at(kProfile).substr(0, files.at(kProfile).size() - 3);
  files[kProfile] = damaged;
  const std::map<std::string, std::string> earlier = {
      {kProfile + "1.7.999999999", "damaged bytes of a high number"},
      {kProfile + "1.7.1000000000", "damaged bytes one past it"}};
  for (const auto& [name, bytes] : earlier) files[name] = bytes;

  test::GameDriver game(over(files));
  game.setRasterizing(false);
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  EXPECT_TRUE(game.logContains("the damaged file is kept as 'profiles/00000001.xml1.7.1000000001'"))
      << ::testing::PrintToString(warningsOf(game));
  quit(game);
  const Files after = game.userFiles();
  for (const auto& [name, bytes] : earlier) {
    ASSERT_TRUE(after.count(name)) << name;
    EXPECT_EQ(after.at(name), bytes) << name << " was written over";
  }
  ASSERT_TRUE(after.count(kProfile + "1.7.1000000001"));
  EXPECT_EQ(after.at(kProfile + "1.7.1000000001"), damaged);
}

// ---------------------------------------------------------------------------
// Item: a backup loaded in a damaged file's place says first what the player
// loses, and values taken from it never contradict the file's others.

// The first world's mission `index` (0: the first) and its state's name.
std::string missionKey(unsigned key, int index) {
  return formatGameStateKey2(key, getWorldNumber(0), index);
}

// A player saved three times by the game: 75 stars with mission 1 won, then
// 135 with mission 2 won, then 210 with mission 3 won (each save opens the
// next mission). The user folder after each save.
struct ThreeSaves {
  Files first, second, third;
};
const ThreeSaves& threeSaves() {
  static const ThreeSaves saves = [] {
    ThreeSaves out;
    test::GameDriver game(over({}));
    game.setRasterizing(false);
    EXPECT_TRUE(game.enterMainMenuWithProfile());
    cGameState* state = cGameState::getInstance();
    Files* after[] = {&out.first, &out.second, &out.third};
    const int stars[] = {75, 135, 210};
    for (int i = 0; i < 3; ++i) {
      state->setStars(stars[i]);
      state->setIntValue(missionKey(GameStateKeys::kWorldMissionState, i).c_str(), 4);
      state->setIntValue(missionKey(GameStateKeys::kWorldMissionStars, i).c_str(), 25);
      state->setIntValue(missionKey(GameStateKeys::kWorldMissionState, i + 1).c_str(), 1);
      state->saveGame();
      *after[i] = game.userFiles();
    }
    return out;
  }();
  return saves;
}

struct BackupLoaded {
  const char* name;
  bool backupTwoSavesOlder;  // else the save before
  // Damages the profile file as stored.
  void (*damage)(std::string& stored);
  int stars;
  bool mission2Won, mission3Won;
  const char* said;  // a part of the line, before any list of values
};

void cutThreeBytes(std::string& stored) { stored.resize(stored.size() - 3); }

const BackupLoaded kBackupsLoaded[] = {
    // An entry changed into another that reads (the digest tells).
    {"ChangedEntryTwoSavesOlder", true,
     [](std::string& stored) {
       std::string text = plain(stored);
       replaceIn(text, "n=\"last_mission\" v=\"", "n=\"last_mission\" v=\"7");
       stored = scrambled(text);
     },
     75, false, false,
     "its backup is loaded, which loses 135 stars (210 become 75), the win of mission 2 of world "
     "1 and the win of mission 3 of world 1; it differs in "},
    {"CutByThreeBytesOneSaveOlder", false, cutThreeBytes, 135, true, false,
     "its backup is loaded, which loses 75 stars (210 become 135) and the win of mission 3 of "
     "world 1; the damaged file is kept as"},
    {"CutByThreeBytesTwoSavesOlder", true, cutThreeBytes, 75, false, false,
     "its backup is loaded, which loses 135 stars (210 become 75), the win of mission 2 of world "
     "1 and the win of mission 3 of world 1; the damaged file is kept as"},
    // Nothing left to compare: the backup's totals.
    {"EmptiedOneSaveOlder", false, [](std::string& stored) { stored.clear(); }, 135, true, false,
     "its backup is loaded, which may lose whatever the last saves earned since the backup was "
     "saved (it holds 135 stars, "},
    // A file the previous version saved (no digest) with one value that no
    // longer reads: that value alone comes from the backup, which has
    // mission 2 open; mission 3 is won in the file, so mission 2 stays won.
    {"UnreadableMissionStateTwoSavesOlder", true,
     [](std::string& stored) {
       std::string text = plain(stored);
       const std::size_t digest = text.find(" digest=\"");
       ASSERT_NE(digest, std::string::npos);
       text.erase(digest, text.find('"', digest + 9) + 1 - digest);
       // (The first world's number; no game runs to tell it here.)
       replaceIn(text, "n=\"world_1_mission_1_state\" v=\"4\"",
                 "n=\"world_1_mission_1_state\" v=\"x4\"");
       stored = scrambled(text);
     },
     210, true, true, "which keeps mission 2 of world 1 won"},
};

void PrintTo(const BackupLoaded& row, std::ostream* out) { *out << row.name; }

class BackupInADamagedFilesPlace : public ::testing::TestWithParam<BackupLoaded> {};

TEST_P(BackupInADamagedFilesPlace, TheLineSaysFirstWhatThePlayerLosesAndMissionsAgree) {
  const BackupLoaded& row = GetParam();
  Files files = threeSaves().third;
  const Files& older = row.backupTwoSavesOlder ? threeSaves().first : threeSaves().second;
  files[kBackup] = older.at(kProfile);
  row.damage(files[kProfile]);

  test::GameDriver game(over(files));
  game.setRasterizing(false);
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  cGameState* state = cGameState::getInstance();
  EXPECT_EQ(state->getStars(), row.stars);
  const auto won = [&](int index) {
    return state->getIntValue(missionKey(GameStateKeys::kWorldMissionState, index).c_str(), 0) > 1;
  };
  EXPECT_TRUE(won(0));
  EXPECT_EQ(won(1), row.mission2Won);
  EXPECT_EQ(won(2), row.mission3Won);
  // No mission is open or locked while a later one is won.
  for (int index = 0; index < 3; ++index) {
    if (!won(index)) EXPECT_FALSE(won(index + 1)) << "mission " << index + 2 << " won";
  }
  const std::vector<std::string> warnings = warningsOf(game);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings[0].find("'profiles/00000001.xml'"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find(row.said), std::string::npos) << warnings[0];
  quit(game);
  // What this start made agree is what it saves.
  test::GameDriver next(over(game.userFiles()));
  next.setRasterizing(false);
  ASSERT_TRUE(next.enterMainMenuWithProfile());
  EXPECT_EQ(cGameState::getInstance()->getStars(), row.stars);
  EXPECT_EQ(cGameState::getInstance()->getIntValue(
                missionKey(GameStateKeys::kWorldMissionState, 1).c_str(), 0) > 1,
            row.mission2Won);
  quit(next);
}

INSTANTIATE_TEST_SUITE_P(Rows, BackupInADamagedFilesPlace, ::testing::ValuesIn(kBackupsLoaded),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace profile_between_versions
