// A player who took an achievement's reward, and the events file damaged
// every way a disk or a hand damages it: the reward is never offered or paid
// again, and one line naming the file says what happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "Engine/cProfile.h"
#include "Events/Notifications/cNotification.h"
#include "Events/cEventManager.h"
#include "GameDriver.h"
#include "Gui/scroll/guiList.h"
#include "Gui/union/cConfigurableGuiUnion.h"
#include "Gui/widgets/guiObject.h"
#include "Menus/cAchievementCommandHandler.h"
#include "Menus/cAchievements.h"
#include "Menus/cMainMenu.h"
#include "Progress/cGameState.h"
#include "file/cCryptFile.h"

namespace {

constexpr int kGreatHero = 3;  // "Great hero of the Border Fields": 30 stars
constexpr const char* kHeroName = "GreatHeroOfStalingrad";
constexpr const char* kList = "mainmenu/achievements.xml";
const std::string kEvents = "BastionLine/profiles/00000001_event_storage.xml";
const std::string kBackup = kEvents + ".backup";
const std::string kProfile = "BastionLine/profiles/00000001.xml";

// The stored (signed, scrambled) form of a user file and back.
std::string plain(const std::string& stored) { return test::GameDriver::plainUserFile(stored); }
std::string scrambled(std::string text) {
  return test::GameDriver::storedUserFile(std::move(text));
}

test::GameDriver::Options quickExit(std::map<std::string, std::string> userFiles) {
  test::GameDriver::Options options;
  options.dataFiles = {{"mainmenu/confirmation_exit.xml", "<broken"}};
  options.userFiles = std::move(userFiles);
  return options;
}

cConfigurableGuiUnion* achievementItem(int achievement) {
  cAchievements* list = cMainMenu::getInstance()->getAchievementsDialog();
  if (!list) return nullptr;
  for (cConfigurableGuiUnion* item : list->getItems()) {
    auto* handler = dynamic_cast<cAchievementCommandHandler*>(item->getCommandHandler());
    if (handler && handler->getAchievementIndex() == achievement) return item;
  }
  return nullptr;
}

// Opens the achievements and scrolls to the reward; null when it is missing.
cConfigurableGuiUnion* openAtReward(test::GameDriver& game) {
  if (!game.clickWidget("mainmenu/mainmenu.xml", "btnachievements")) return nullptr;
  game.step(3);
  cConfigurableGuiUnion* item = achievementItem(kGreatHero);
  if (!item) return nullptr;
  guiList* list = cMainMenu::getInstance()->getAchievementsDialog()->getList();
  for (int i = 0; i < list->getItemCount(); ++i)
    if (list->getItem(i) == item) list->m_selected = i;
  list->scrollToSelected();
  game.step(3);
  return item;
}

void quit(test::GameDriver& game) {
  game.closeWindow();
  game.step(2);
  EXPECT_TRUE(game.hasQuit());
}

// A player with 45 stars who earned the reward and took it: 75 stars.
const std::map<std::string, std::string>& collectedPlayer() {
  static const std::map<std::string, std::string> files = [] {
    test::GameDriver game(quickExit({}));
    game.setRasterizing(false);
    EXPECT_TRUE(game.enterMainMenuWithProfile());
    cGameState::getInstance()->setStars(45);
    cGameState::getInstance()->saveGame();
    getNotifications()->setAchievementProgress(kGreatHero, 100.0f);
    game.step(3);
    cConfigurableGuiUnion* item = openAtReward(game);
    EXPECT_NE(item, nullptr);
    EXPECT_TRUE(item && item->getChild("get")->isVisible());
    EXPECT_TRUE(game.clickWidget(kList, std::string(kHeroName) + "/get"));
    game.step(3);
    EXPECT_EQ(cGameState::getInstance()->getStars(), 75);
    // A new profile has no events file yet, and that is nothing to report.
    for (const std::string& line : game.log())
      EXPECT_EQ(line.find("_event_storage"), std::string::npos) << line;
    quit(game);
    return game.userFiles();
  }();
  return files;
}

// The stored hero event's element in the events file's text.
std::string heroElement(const std::string& text) {
  const std::size_t name = text.find(std::string("unique_name=\"") + kHeroName + "\"");
  const std::size_t start = text.rfind('<', name);
  return text.substr(start, text.find("/>", name) + 2 - start);
}

void replaceIn(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " in " << text;
  text.replace(at, from.size(), to);
}

// A change of the events file's text (plain, as the game reads it).
using TextDamage = std::function<void(std::string&)>;
TextDamage onHero(std::function<void(std::string&)> change) {
  return [change](std::string& text) {
    const std::string element = heroElement(text);
    std::string damaged = element;
    change(damaged);
    replaceIn(text, element, damaged);
  };
}

struct Damage {
  const char* name;
  std::function<void(std::map<std::string, std::string>&)> apply;
  int lines;  // warning lines, each naming the events file
};

std::function<void(std::map<std::string, std::string>&)> onText(TextDamage damage) {
  return [damage](std::map<std::string, std::string>& files) {
    std::string text = plain(files.at(kEvents));
    damage(text);
    files[kEvents] = scrambled(text);
  };
}

const Damage kDamages[] = {
    {"Untouched", [](auto&) {}, 0},
    {"Emptied", [](auto& files) { files[kEvents].clear(); }, 1},
    {"Deleted", [](auto& files) { files.erase(kEvents); }, 1},
    {"SignatureCut", [](auto& files) { files[kEvents] = files[kEvents].substr(4); }, 1},
    {"CutInTheReward", onText([](std::string& text) { text.resize(text.find(kHeroName)); }), 1},
    {"TwoBytesSwapped",
     onText(onHero([](std::string& e) { replaceIn(e, "is_done=\"", "is_done\"="); })), 1},
    {"IsDoneText",
     onText(onHero([](std::string& e) { replaceIn(e, "is_done=\"1\"", "is_done=\"yes\""); })), 1},
    {"IsDoneOutOfRange",
     onText(onHero([](std::string& e) { replaceIn(e, "is_done=\"1\"", "is_done=\"-1\""); })), 1},
    {"IsDoneMissing", onText(onHero([](std::string& e) { replaceIn(e, "is_done=\"1\"", ""); })), 1},
    {"UnknownKind",
     onText(onHero([](std::string& e) { replaceIn(e, "event_type=\"1\"", "event_type=\"7\""); })),
     1},
    {"NameMissing", onText(onHero([](std::string& e) {
       replaceIn(e, std::string("unique_name=\"") + kHeroName + "\"", "");
     })),
     1},
    {"NameInLowerCase",
     onText(onHero([](std::string& e) { replaceIn(e, kHeroName, "greatheroofstalingrad"); })), 1},
    {"DuplicatedNotTakenFirst", onText([](std::string& text) {
       const std::string element = heroElement(text);
       std::string notTaken = element;
       replaceIn(notTaken, "is_done=\"1\"", "is_done=\"0\"");
       replaceIn(text, element, notTaken + "\n    " + element);
     }),
     1},
    {"FileAndBackupDeleted",
     [](auto& files) {
       files.erase(kEvents);
       files.erase(kBackup);
     },
     1},
    {"FileAndBackupEmptied",
     [](auto& files) {
       files[kEvents].clear();
       files[kBackup].clear();
     },
     1},
    // A profile saved before rewards were recorded in it (nor the digest of
    // its entries): the events file still says the reward was taken, and the
    // profile learns it.
    {"ProfileWithoutTheRecord",
     [](auto& files) {
       for (const std::string& name : {kProfile, kProfile + ".backup"}) {
         std::string text = plain(files.at(name));
         // (After an older folder's first start the backup is its older profile.)
         if (name != kProfile && text.find("collected_reward_") == std::string::npos) continue;
         const std::size_t at = text.find("collected_reward_");
         ASSERT_NE(at, std::string::npos);
         const std::size_t start = text.rfind('<', at);
         text.erase(start, text.find("/>", at) + 2 - start);
         const std::size_t digest = text.find(" digest=\"");
         ASSERT_NE(digest, std::string::npos);
         text.erase(digest, text.find('"', digest + 9) + 1 - digest);
         files[name] = scrambled(text);
       }
     },
     0},
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

std::vector<std::string> warningsOf(const test::GameDriver& game) {
  std::vector<std::string> warnings;
  for (const std::string& line : game.log())
    if (line.starts_with("(WW)") || line.starts_with("(EE)")) warnings.push_back(line);
  return warnings;
}

// The collected player's folder as the version before wrote it
// (tests/fixtures/older_folder): the profile (and its backup) without the
// record of the rewards taken, the events file without a backup.
std::map<std::string, std::string> olderFolder() {
  return test::GameDriver::filesBelow(test::sourceDir() + "/tests/fixtures/older_folder/user");
}

bool recordsTheReward(const std::map<std::string, std::string>& files) {
  return files.count(kProfile) &&
         plain(files.at(kProfile)).find(std::string("collected_reward_") + kHeroName) !=
             std::string::npos;
}

// The older folder after one start of this game that was killed in the main
// menu (no clean exit): what the start read is on disk in this game's form.
const std::map<std::string, std::string>& olderFolderAfterAKilledStart() {
  static const std::map<std::string, std::string> files = [] {
    test::GameDriver game(quickExit(olderFolder()));
    game.setRasterizing(false);
    EXPECT_TRUE(game.enterMainMenuWithProfile());
    EXPECT_EQ(cGameState::getInstance()->getStars(), 75);
    EXPECT_EQ(warningsOf(game), std::vector<std::string>());
    return game.userFiles();  // as a kill leaves them
  }();
  return files;
}

class DamagedEventsFile : public ::testing::TestWithParam<Damage> {
 protected:
  void expectTakenRewardKept(std::map<std::string, std::string> files);
};

TEST_P(DamagedEventsFile, NeverOffersOrPaysATakenRewardAgainAndSaysSoInOneLine) {
  expectTakenRewardKept(collectedPlayer());
}

// The first start of an older folder writes the record and the events
// backup at once: a start killed before any save leaves both behind. A suite
// of its own, so that each suite stays one short process.
class DamagedEventsFileAfterAnOlderFoldersStart : public DamagedEventsFile {};

TEST_P(DamagedEventsFileAfterAnOlderFoldersStart, AfterAKilledFirstStartTheRewardStaysTaken) {
  const std::map<std::string, std::string>& older = olderFolder();
  ASSERT_TRUE(older.count(kEvents) && !older.count(kBackup) && !recordsTheReward(older))
      << "the fixture is in the older form";
  expectTakenRewardKept(olderFolderAfterAKilledStart());
}

void DamagedEventsFile::expectTakenRewardKept(std::map<std::string, std::string> files) {
  ASSERT_TRUE(files.count(kEvents) && files.count(kBackup)) << "the events file has a backup";
  ASSERT_TRUE(recordsTheReward(files));
  GetParam().apply(files);

  test::GameDriver game(quickExit(files));
  game.setRasterizing(false);
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  EXPECT_EQ(cGameState::getInstance()->getStars(), 75);
  cConfigurableGuiUnion* item = openAtReward(game);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->getChild("complited_icon")->isVisible());
  EXPECT_FALSE(item->getChild("get")->isVisible()) << "the taken reward is offered again";
  EXPECT_TRUE(item->getChild("check_box")->isVisible());
  // Pressed all the same (the button is hidden: straight through its handler).
  game.clickWidget(kList, std::string(kHeroName) + "/get");
  item->getCommandHandler()->execute("get");
  game.step(3);
  EXPECT_EQ(cGameState::getInstance()->getStars(), 75);

  const std::vector<std::string> warnings = warningsOf(game);
  ASSERT_EQ(int(warnings.size()), GetParam().lines) << ::testing::PrintToString(warnings);
  for (const std::string& line : warnings)
    EXPECT_NE(line.find("00000001_event_storage.xml"), std::string::npos) << line;
  quit(game);
  game.stop();

  // The next start: still taken, in both places it is kept.
  const std::map<std::string, std::string> after = game.userFiles();
  EXPECT_NE(plain(after.at(kProfile)).find(std::string("collected_reward_") + kHeroName),
            std::string::npos);
  EXPECT_NE(heroElement(plain(after.at(kEvents))).find("is_done=\"1\""), std::string::npos);
  test::GameDriver next(quickExit(after));
  next.setRasterizing(false);
  ASSERT_TRUE(next.enterMainMenuWithProfile());
  EXPECT_EQ(cGameState::getInstance()->getStars(), 75);
  for (const std::string& line : next.log())
    EXPECT_FALSE(line.starts_with("(WW)") || line.starts_with("(EE)")) << line;
  quit(next);
}

INSTANTIATE_TEST_SUITE_P(Rows, DamagedEventsFile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Rows, DamagedEventsFileAfterAnOlderFoldersStart,
                         ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// The events file and its backup damaged alike (the reward's event of a kind
// no version writes), and the profile's record of that reward gone from the
// profile and its backup (as a profile saved before the digest was kept):
// nothing records the reward as taken any more, though the profile says its
// events file was written. The reward is offered and paid again, and the one
// line says so; it does not claim the reward stays taken.
TEST(DamagedEventsFileWithTheProfilesRecordGone, TheLineSaysTheRewardIsOfferedAgain) {
  std::map<std::string, std::string> files = collectedPlayer();
  onText(onHero([](std::string& e) { replaceIn(e, "event_type=\"1\"", "event_type=\"99\""); }))(
      files);
  files[kBackup] = files[kEvents];
  ASSERT_NE(plain(files.at(kProfile)).find("events_file_written"), std::string::npos);
  for (const std::string& name : {kProfile, kProfile + ".backup"}) {
    std::string text = plain(files.at(name));
    for (const char* entry : {"collected_reward_", "profile_digest"}) {
      const std::size_t at = text.find(entry);
      if (at == std::string::npos) continue;  // the backup may predate the reward
      const std::size_t start = text.rfind('<', at);
      text.erase(start, text.find("/>", at) + 2 - start);
    }
    if (const std::size_t at = text.find("<props "); at != std::string::npos)
      text.replace(at, text.find('>', at) + 1 - at, "<props>");
    files[name] = scrambled(text);
  }

  test::GameDriver game(quickExit(files));
  game.setRasterizing(false);
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  EXPECT_EQ(cGameState::getInstance()->getStars(), 75);
  const std::vector<std::string> warnings = warningsOf(game);
  ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
  EXPECT_NE(warnings[0].find("00000001_event_storage.xml"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("the reward of 'GreatHeroOfStalingrad' is offered again, though it "
                             "may have been taken before"),
            std::string::npos)
      << warnings[0];
  EXPECT_EQ(warnings[0].find("stay"), std::string::npos) << warnings[0];
  cConfigurableGuiUnion* item = openAtReward(game);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->getChild("get")->isVisible());
  EXPECT_TRUE(game.clickWidget(kList, std::string(kHeroName) + "/get"));
  game.step(3);
  EXPECT_EQ(cGameState::getInstance()->getStars(), 105);
  quit(game);
}

// An older folder whose events file is damaged before this game ever saved
// it: nothing records the reward but the events file itself. Where the
// reward's event can still be read it stays taken; where it cannot, nothing
// can tell whether it was taken, and the reward is offered again with a
// line naming the file that says so. No line claims it stays taken.
struct OlderDamage {
  const char* name;  // a row of kDamages
  bool knowable;     // the reward's event can still be read as taken
};
const OlderDamage kOlderDamages[] = {
    {"Untouched", true},
    {"Emptied", false},
    {"Deleted", false},
    {"SignatureCut", false},
    {"CutInTheReward", false},
    {"TwoBytesSwapped", false},
    {"IsDoneText", true},
    {"IsDoneOutOfRange", true},
    {"IsDoneMissing", true},
    {"UnknownKind", false},
    {"NameMissing", false},
    {"NameInLowerCase", false},
    {"DuplicatedNotTakenFirst", true},
    {"FileAndBackupDeleted", false},
};

// The row of kDamages by its name; null when none has it.
const Damage* damageNamed(const std::string& name) {
  for (const Damage& row : kDamages)
    if (row.name == name) return &row;
  return nullptr;
}

void PrintTo(const OlderDamage& damage, std::ostream* out) { *out << damage.name; }

class DamagedEventsFileOfAnOlderFolder : public ::testing::TestWithParam<OlderDamage> {};

TEST_P(DamagedEventsFileOfAnOlderFolder, KeepsTheRewardTakenOrSaysItIsOfferedAgain) {
  const Damage* damage = damageNamed(GetParam().name);
  ASSERT_NE(damage, nullptr);
  std::map<std::string, std::string> files = olderFolder();
  damage->apply(files);

  test::GameDriver game(quickExit(files));
  game.setRasterizing(false);
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  cConfigurableGuiUnion* item = openAtReward(game);
  ASSERT_NE(item, nullptr);
  const bool offered = item->getChild("get")->isVisible();
  EXPECT_EQ(offered, !GetParam().knowable);
  EXPECT_EQ(cGameState::getInstance()->getStars(), 75);

  const std::vector<std::string> warnings = warningsOf(game);
  EXPECT_LE(warnings.size(), 1u) << ::testing::PrintToString(warnings);
  for (const std::string& line : warnings) {
    EXPECT_NE(line.find("00000001_event_storage.xml"), std::string::npos) << line;
    EXPECT_EQ(line.find("stay"), std::string::npos) << "claims the reward stays taken: " << line;
  }
  if (offered) {
    ASSERT_EQ(warnings.size(), 1u) << "the reward is offered again without a line";
    EXPECT_NE(warnings[0].find("offered again"), std::string::npos) << warnings[0];
  }
  // Whatever was read is kept at once, before any clean exit.
  const std::map<std::string, std::string> now = game.userFiles();
  EXPECT_EQ(recordsTheReward(now), GetParam().knowable);
  EXPECT_TRUE(now.count(kEvents));
  quit(game);
}

INSTANTIATE_TEST_SUITE_P(Rows, DamagedEventsFileOfAnOlderFolder, ::testing::ValuesIn(kOlderDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged events file is kept aside beside the copies kept before, never
// over one, and its line says where; beyond nine copies the oldest goes,
// named in the same line.
struct KeptAside {
  const char* name;  // a row of kDamages
  int earlier;       // copies kept by earlier damages
  const char* said;  // a part of the line
};
const KeptAside kKeptAside[] = {
    {"TwoBytesSwapped", 1,
     "its backup is loaded, and the damaged file is kept as "
     "'profiles/00000001_event_storage.xml.bad.2'"},
    {"IsDoneText", 9,
     "its backup is loaded, and the damaged file is kept as "
     "'profiles/00000001_event_storage.xml.bad.10' (the oldest kept copy, "
     "'profiles/00000001_event_storage.xml.bad', is removed: 9 are kept at most)"},
};

void PrintTo(const KeptAside& row, std::ostream* out) { *out << row.name; }

class DamagedEventsFileKeptAside : public ::testing::TestWithParam<KeptAside> {};

TEST_P(DamagedEventsFileKeptAside, BesideTheCopiesKeptBeforeWithALineSayingWhere) {
  const Damage* damage = damageNamed(GetParam().name);
  ASSERT_NE(damage, nullptr);
  std::map<std::string, std::string> files = collectedPlayer();
  damage->apply(files);
  const std::string damaged = files.at(kEvents);
  std::map<std::string, std::string> earlier;
  for (int n = 1; n <= GetParam().earlier; ++n) {
    const std::string name = kEvents + ".bad" + (n == 1 ? "" : "." + std::to_string(n));
    earlier[name] = files[name] = "damaged bytes kept at the " + std::to_string(n) + ". damage";
  }

  test::GameDriver game(quickExit(files));
  game.setRasterizing(false);
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  EXPECT_EQ(cGameState::getInstance()->getStars(), 75);
  const std::vector<std::string> warnings = warningsOf(game);
  ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
  EXPECT_NE(warnings[0].find(GetParam().said), std::string::npos) << warnings[0];
  quit(game);
  game.stop();

  const std::map<std::string, std::string> after = game.userFiles();
  const std::string kept =
      kEvents + ".bad." + std::to_string(GetParam().earlier + 1);
  ASSERT_TRUE(after.count(kept));
  EXPECT_EQ(after.at(kept), damaged);
  const bool dropsTheOldest = GetParam().earlier == 9;
  EXPECT_EQ(after.count(kEvents + ".bad"), dropsTheOldest ? 0u : 1u);
  for (const auto& [name, bytes] : earlier) {
    if (name == kEvents + ".bad" && dropsTheOldest) continue;
    ASSERT_TRUE(after.count(name)) << name;
    EXPECT_EQ(after.at(name), bytes) << name << " was written over";
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, DamagedEventsFileKeptAside, ::testing::ValuesIn(kKeptAside),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
