// The damage sweep: every file a session of the game reads (the bundled
// files opened from the start through a won mission, the shop, the
// achievements and the profiles, as recorded by the platform's file-read
// observer; and every file of a player's user folder), each damaged in
// every way Damages.h makes, and the real game started over it. Each
// damage must reach the main menu (or end with a line naming the file),
// write at most a few new warning lines, each naming the file, keep what
// the player earned (a file that is the only copy of its content may lose
// it, with a line), let an idle player win nothing, refuse a mission it
// cannot play with a line, and never abort, hang or trip a sanitizer.
//
// Damages also reach several files at once: the profile list and its
// backup alike, the profile and its backup alike, the events file with the
// profile (emptied, or deleted with it), the events file and its backup
// alike with the profile's record of the rewards taken gone, every file of
// the listed profile deleted; the folder an earlier version wrote
// (tests/fixtures/older_folder) with a second player on the same ID in the
// list and its backup, who is then deleted (the folder's own file must stay,
// or be set aside); the same folder with the guesses recorded and the
// previous version's save of the current player's file over them (its owner
// record beside the guess), that player then deleted (no file of either
// player removed); the profile damaged at eleven starts in a row (no copy
// kept aside is written over, and one the bound removes is named in a
// line); and every file of two fixture folders is damaged in
// every way, each judged against that folder's own undamaged run: one an
// earlier version wrote (tests/fixtures/older_folder: no record of the
// rewards taken in the profile, no backup of the events file), and one this
// version wrote and the previous version then saved over once
// (tests/fixtures/previous_save, whose undamaged run names no profile file).
// Two entries of a user file swapped in place are no damage: such a case
// adds no line at all. A case's name names every file it damages. Where a
// damage reaches every copy of a file (the file with no backup, or the file
// and its backup), what it held may be lost or a reward offered again, with
// a line naming the file; where it reaches a file whose backup is a save
// older (the previous version's save leaves it so), the values only the
// file held may become the backup's, with a line naming the file.
//
// Each case runs in a child process of its own, so that an abort or a
// sanitizer report fails that case by name and a hang is cut off after a
// bound. A run takes a sample of the cases, half of them damages of user
// files, and one case of each of the ten groups above; the environment
// chooses:
//   DAMAGE_SWEEP_SEED=n     the seed (printed; 11 by default, "clock" for a new one)
//   DAMAGE_SWEEP_CASES=n    the sample's size before the nine (default 6), or "all"
//   DAMAGE_SWEEP_ONLY=text  only the cases whose name holds the text (sampled
//                           too unless DAMAGE_SWEEP_CASES=all)
//   DAMAGE_SWEEP_JOBS=n     cases at once (default 2)
//   DAMAGE_SWEEP_SECONDS=n  the bound of one case (default 600)
//   DAMAGE_SWEEP_LIST=1     print the chosen cases' names instead of running them
//   DAMAGE_SWEEP_KEEP=dir   keep the player's folder and each case's log and outcome there
// scripts/damage-sweep.sh runs every case in the optimised build.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "Damages.h"
#include "SweepCase.h"
#include "SweepGame.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace damage_sweep {
namespace {

std::string env(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

// Lines written to a file and read back (the children's answers).
void writeLines(const fs::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) {
    std::string flat = line;
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    out << flat << '\n';
  }
}

std::vector<std::string> readLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Sections "[name]" followed by their lines.
std::map<std::string, std::vector<std::string>> readSections(const fs::path& path) {
  std::map<std::string, std::vector<std::string>> out;
  std::string section;
  for (const std::string& line : readLines(path)) {
    if (line.size() > 2 && line.front() == '[' && line.back() == ']')
      section = line.substr(1, line.size() - 2);
    else
      out[section].push_back(line);
  }
  return out;
}

void writeOutcome(const fs::path& path, const CaseOutcome& outcome) {
  std::vector<std::string> lines{"[menu]"};
  lines.insert(lines.end(), outcome.earnedAtMenu.begin(), outcome.earnedAtMenu.end());
  lines.push_back("[after]");
  lines.insert(lines.end(), outcome.earnedAfterAll.begin(), outcome.earnedAfterAll.end());
  lines.push_back("[problems]");
  lines.insert(lines.end(), outcome.problems.begin(), outcome.problems.end());
  lines.push_back("[failures]");
  lines.insert(lines.end(), outcome.failures.begin(), outcome.failures.end());
  writeLines(path, lines);
}

CaseOutcome readOutcome(const fs::path& path) {
  auto sections = readSections(path);
  return {sections["menu"], sections["after"], sections["problems"], sections["failures"]};
}

// A child process that runs `work` with its output going to `log`; the
// child ends without the parent's clean-up (non-zero after an exception).
pid_t spawn(const fs::path& log, const std::function<void()>& work) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (std::FILE* out = std::freopen(log.c_str(), "w", stdout)) {
    dup2(fileno(out), STDERR_FILENO);
  }
  // Whatever happens, the child never returns into the parent's test (whose
  // tear-down would remove the work folder under the other cases).
  int status = 0;
  try {
    work();
  } catch (const std::exception& error) {
    std::printf("exception: %s\n", error.what());
    status = 3;
  } catch (...) {
    std::printf("exception\n");
    status = 3;
  }
  std::fflush(nullptr);
  std::_Exit(status);
}

struct Ended {
  bool finished = false;  // false: killed at the bound
  int status = 0;
};

std::string howItEnded(const Ended& ended, const fs::path& log) {
  std::string text;
  if (!ended.finished)
    text = "hang: killed after the bound";
  else if (WIFSIGNALED(ended.status))
    text = "abort: signal " + std::to_string(WTERMSIG(ended.status));
  else if (WEXITSTATUS(ended.status) != 0)
    text = "exit status " + std::to_string(WEXITSTATUS(ended.status));
  else
    return "";
  // The report's first lines (a sanitizer's, or the last words).
  const std::vector<std::string> lines = readLines(log);
  std::size_t first = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find("Sanitizer") != std::string::npos ||
        lines[i].find("runtime error") != std::string::npos) {
      first = i;
      break;
    }
  if (first == 0 && lines.size() > 6) first = lines.size() - 6;
  for (std::size_t i = first; i < lines.size() && i < first + 6; ++i) text += "\n    " + lines[i];
  return text;
}

// Waits for the child until `seconds` passed, then kills it.
Ended await(pid_t pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  Ended ended;
  while (true) {
    const pid_t got = waitpid(pid, &ended.status, WNOHANG);
    if (got == pid) {
      ended.finished = true;
      return ended;
    }
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &ended.status, 0);
      return ended;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

Files readFolder(const fs::path& folder) {
  Files files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).generic_string()] = test::readFile(entry.path());
  return files;
}

// The user folder's files the game keeps (its log and temporaries aside).
bool isSweptUserFile(const std::string& name) {
  return name.find(".log") == std::string::npos && name.find(".tmp") == std::string::npos;
}

// A user folder of the fixtures (tests/fixtures/<path>/user), the label its
// cases' names carry, and its undamaged run. Each holds a player with 75
// stars and the reward of "GreatHeroOfStalingrad" taken; `quiet`: its
// undamaged run says nothing at all.
struct Fixture {
  std::string label, path;
  bool quiet = false;
  Files files;
  Baseline baseline;
};

// The older folder: written by the version before rewards were recorded in
// the profile (no record, no events backup). The previous save: a folder
// this version wrote, over which the version before the profile's owner and
// digest records saved once (it keeps those records as plain values).
std::vector<Fixture> fixtureFolders() {
  std::vector<Fixture> fixtures(2);
  fixtures[0].label = "older";
  fixtures[0].path = "older_folder";
  fixtures[1].label = "previous-save";
  fixtures[1].path = "previous_save";
  fixtures[1].quiet = true;
  return fixtures;
}

struct Plan {
  Files user;
  std::vector<std::string> dataRead;
  Baseline baseline;
  std::vector<Fixture> fixtures;

  const Fixture& fixture(const std::string& label) const {
    for (const Fixture& f : fixtures)
      if (f.label == label) return f;
    throw std::runtime_error("no fixture " + label);
  }
  const Files& folderOf(const Damage& damage) const {
    return damage.folder.empty() ? user : fixture(damage.folder).files;
  }
  const Baseline& baselineOf(const Damage& damage) const {
    return damage.folder.empty() ? baseline : fixture(damage.folder).baseline;
  }
};

bool holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The player, the journey's record and the undamaged run, each made in a
// child process (the game never runs in this one).
bool prepare(const fs::path& work, double seconds, Plan& plan) {
  const fs::path log = work / "prepare.log";
  const pid_t pid = spawn(log, [&] {
    const Files user = makePlayerFolder();
    for (const auto& [name, bytes] : user) test::writeFile(work / "user" / name, bytes);
    const ReadFiles read = recordJourney(user);
    writeLines(work / "data_read.txt", {read.data.begin(), read.data.end()});
    writeLines(work / "user_read.txt", {read.user.begin(), read.user.end()});
    writeOutcome(work / "baseline.txt", playCase(user, std::nullopt, std::nullopt));
    for (std::size_t i = 0; i < plan.fixtures.size(); ++i)
      writeOutcome(work / ("fixture" + std::to_string(i) + "_baseline.txt"),
                   playCase(plan.fixtures[i].files, std::nullopt, std::nullopt));
  });
  const std::string ended = howItEnded(await(pid, seconds * 3), log);
  if (!ended.empty()) {
    ADD_FAILURE() << "preparing the sweep: " << ended;
    return false;
  }
  plan.user = readFolder(work / "user");
  bool fixturesRun = true;
  for (std::size_t i = 0; i < plan.fixtures.size(); ++i) {
    Fixture& fixture = plan.fixtures[i];
    const CaseOutcome run = readOutcome(work / ("fixture" + std::to_string(i) + "_baseline.txt"));
    fixture.baseline = {run.earnedAtMenu, run.earnedAfterAll, run.problems};
    fixturesRun = fixturesRun && run.failures.empty();
    EXPECT_TRUE(run.failures.empty())
        << "the " << fixture.label
        << " folder's undamaged run: " << ::testing::PrintToString(run.failures);
    EXPECT_TRUE(holds(run.earnedAtMenu, "stars=75") && holds(run.earnedAfterAll, "stars=75") &&
                holds(run.earnedAfterAll, "done=GreatHeroOfStalingrad"))
        << "the " << fixture.label
        << " folder's player: " << ::testing::PrintToString(run.earnedAfterAll);
    if (!fixture.quiet) continue;
    for (const std::string& line : run.problems) {
      EXPECT_EQ(line.find("profiles/"), std::string::npos)
          << "the " << fixture.label << " folder's undamaged run: " << line;
    }
  }
  plan.dataRead = readLines(work / "data_read.txt");
  const CaseOutcome baseline = readOutcome(work / "baseline.txt");
  plan.baseline = {baseline.earnedAtMenu, baseline.earnedAfterAll, baseline.problems};
  EXPECT_TRUE(baseline.failures.empty())
      << "the undamaged run: " << ::testing::PrintToString(baseline.failures);
  EXPECT_FALSE(baseline.earnedAtMenu.empty());
  EXPECT_TRUE(std::find(baseline.earnedAtMenu.begin(), baseline.earnedAtMenu.end(), "stars=45") !=
              baseline.earnedAtMenu.end())
      << "the player's stars are not there to be kept";
  return baseline.failures.empty() && fixturesRun && !plan.user.empty() && !plan.dataRead.empty();
}

// The user file whose path ends with `ending`; empty when there is none.
std::string userFileEnding(const Files& user, const std::string& ending) {
  for (const auto& [name, bytes] : user)
    if (name.ends_with(ending)) return name;
  return {};
}

// The damages that reach more than one file, or a fixture folder, by group:
// the profile list and its backup alike; the profile and its backup alike;
// the events file with the profile; the listed profile's files deleted; the
// events file and its backup alike without the profile's record of the
// rewards; the older folder with a second player on its ID, then deleted;
// that folder guessed, saved over by the previous version, then deleted;
// the profile damaged at eleven starts in a row; and every damage of every
// file of each fixture folder.
std::vector<std::vector<Damage>> damagesBetweenFiles(const Plan& plan, unsigned seed) {
  std::vector<std::vector<Damage>> groups;
  auto withItsBackup = [&](const std::string& ending) {
    std::vector<Damage> group;
    const std::string file = userFileEnding(plan.user, ending);
    if (file.empty() || !plan.user.count(file + ".backup")) return group;
    for (Damage& damage : damagesOf(file, true, plan.user.at(file), seed)) {
      damage.with.push_back({file + ".backup", Companion::kAlike, {}});
      group.push_back(damage);
    }
    return group;
  };
  groups.push_back(withItsBackup("profiles/profiles.xml"));
  groups.push_back(withItsBackup("profiles/00000001.xml"));

  std::vector<Damage> withProfile;
  const std::string events = userFileEnding(plan.user, "00000001_event_storage.xml");
  const std::string profile = userFileEnding(plan.user, "profiles/00000001.xml");
  if (!events.empty() && !profile.empty())
    for (Damage& damage : damagesOf(events, true, plan.user.at(events), seed)) {
      damage.with.push_back(
          {profile,
           damage.kind == Damage::kDelete ? Companion::kDeleted : Companion::kEmptied,
           {}});
      withProfile.push_back(damage);
    }
  groups.push_back(withProfile);

  std::vector<Damage> deleted;
  if (!profile.empty()) {
    Damage damage;
    damage.file = profile;
    damage.user = true;
    damage.kind = Damage::kDelete;
    damage.what = "every file of the listed profile deleted";
    const std::string folder = profile.substr(0, profile.rfind('/') + 1);
    for (const auto& [name, bytes] : plan.user)
      if (name != profile && name.starts_with(folder + "00000001") && isSweptUserFile(name))
        damage.with.push_back({name, Companion::kDeleted, {}});
    deleted.push_back(damage);
  }
  groups.push_back(deleted);

  // The events file and its backup damaged alike, with the record of the
  // rewards taken gone from the profile and its backup: nothing records a
  // reward as taken but what is left of the events file.
  std::vector<Damage> withoutRecord;
  if (!events.empty() && !profile.empty() && plan.user.count(events + ".backup"))
    for (Damage& damage : damagesOf(events, true, plan.user.at(events), seed)) {
      damage.with.push_back({events + ".backup", Companion::kAlike, {}});
      for (const std::string& copy : {profile, profile + ".backup"})
        if (plan.user.count(copy)) damage.with.push_back({copy, Companion::kWithoutRecord, {}});
      withoutRecord.push_back(damage);
    }
  groups.push_back(withoutRecord);

  // The older folder with a second player, the list and its backup giving
  // both one ID: nothing tells whose the files are, so the mending guesses
  // (the other player on the folder's own file); then the other player is
  // deleted, which must not remove that file.
  std::vector<Damage> guessed;
  const Files& olderFiles = plan.fixture("older").files;
  const std::string olderList = userFileEnding(olderFiles, "profiles/profiles.xml");
  const std::string olderProfile = userFileEnding(olderFiles, "profiles/00000001.xml");
  if (!olderList.empty() && !olderProfile.empty()) {
    Damage damage;
    damage.file = olderList;
    damage.user = true;
    damage.folder = "older";
    damage.kind = Damage::kValue;
    const std::string list = readable(olderFiles.at(olderList));
    damage.at = 0;
    damage.length = list.size();
    damage.value =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<Profiles NextID=\"3\" CurrentUser=\"user\" NowPlaying=\"0\" >\n"
        "<Profile Name=\"other\" ID=\"1\" />\n<Profile Name=\"user\" ID=\"1\" />\n</Profiles>";
    damage.what = "a second player, both on ID 1 in the list and its backup";
    damage.with.push_back({olderList + ".backup", Companion::kAlike, {}});
    // The second player's file: the first one's with 3 stars.
    std::string text = readable(olderFiles.at(olderProfile));
    const std::size_t stars = text.find("<p n=\"stars\" v=\"");
    if (stars != std::string::npos) {
      const std::size_t value = stars + std::strlen("<p n=\"stars\" v=\"");
      text.replace(value, text.find('"', value) - value, "3");
    }
    const std::string second = olderProfile.substr(0, olderProfile.size() - 12) + "00000002.xml";
    const std::string bytes = storedLike(olderFiles.at(olderProfile), text);
    damage.with.push_back({second, Companion::kAdded, bytes});
    damage.with.push_back({second + ".backup", Companion::kAdded, bytes});
    // And his events file, as the previous version kept it (no backup).
    const std::string events = userFileEnding(olderFiles, "profiles/00000001_event_storage.xml");
    if (!events.empty())
      damage.with.push_back({second.substr(0, second.size() - 4) + "_event_storage.xml",
                             Companion::kAdded, olderFiles.at(events)});
    damage.deletes = "other";
    damage.kept = {olderProfile, olderProfile + ".backup"};
    guessed.push_back(damage);
  }
  groups.push_back(guessed);

  // The same folder once this version mended it (its guesses recorded:
  // "other" on the folder's own file 1, "user" on the second player's file
  // 2) and the previous version then saved the current player's file, at
  // its start and at its exit: it keeps the guess as a plain value and
  // records that player as the owner beside it, with its digest entry and a
  // root of its own. The guess still stands, so deleting that player must
  // not remove his file (it holds the other's progress), nor the other's.
  std::vector<Damage> guessedThenPrevious;
  if (!olderList.empty() && !olderProfile.empty()) {
    const std::string second = olderProfile.substr(0, olderProfile.size() - 12) + "00000002.xml";
    // The text with a record added after the root's opening line.
    auto withRecords = [](std::string text, const std::string& records) {
      const std::size_t root = text.find("<props");
      const std::size_t line = root == std::string::npos ? root : text.find('\n', root);
      if (line != std::string::npos) text.insert(line + 1, records);
      return text;
    };
    auto record = [](const char* name, const std::string& value) {
      return "<p n=\"" + std::string(name) + "\" v=\"" + value + "\" t=\"String\" />\n";
    };
    const std::string ownText = readable(olderFiles.at(olderProfile));
    std::string secondText = ownText;
    const std::size_t stars = secondText.find("<p n=\"stars\" v=\"");
    if (stars != std::string::npos) {
      const std::size_t value = stars + std::strlen("<p n=\"stars\" v=\"");
      secondText.replace(value, secondText.find('"', value) - value, "3");
    }
    // This version's file with its guess, and the previous version's save of it.
    auto guessedText = [&](const std::string& text, const std::string& name) {
      return withRecords(text, record("profile_owner_guess", name));
    };
    auto previousSave = [&](const std::string& text, const std::string& name) {
      return withRecords(guessedText(text, name), record("profile_digest", "5e0b4f3a9c2d7e61") +
                                                      record("profile_owner", name));
    };
    const std::string events = userFileEnding(olderFiles, "profiles/00000001_event_storage.xml");
    struct Variant {
      const char* current;  // saved by the previous version, then deleted
      bool backupToo;       // the previous version saved twice: the backup is its own too
    };
    const std::string stored = olderFiles.at(olderProfile);
    for (const Variant variant :
         {Variant{"other", true}, Variant{"user", true}, Variant{"other", false}}) {
      const bool onOwn = std::string(variant.current) == "other";
      // File 1 (the folder's own) and file 2 (the second player's), each
      // with its backup, readable.
      const std::string own =
          onOwn ? previousSave(ownText, "other") : guessedText(ownText, "other");
      const std::string ownBackup =
          onOwn && !variant.backupToo ? guessedText(ownText, "other") : own;
      const std::string two =
          onOwn ? guessedText(secondText, "user") : previousSave(secondText, "user");
      const std::string twoBackup =
          !onOwn && !variant.backupToo ? guessedText(secondText, "user") : two;
      Damage damage;
      damage.file = olderProfile;
      damage.user = true;
      damage.folder = "older";
      damage.kind = Damage::kValue;
      damage.at = 0;
      damage.length = ownText.size();
      damage.value = own;
      damage.what = std::string("guessed, then the previous version's save with '") +
                    variant.current + "' current" +
                    (variant.backupToo ? ", twice" : " (its backup this version's)");
      if (own == ownBackup)
        damage.with.push_back({olderProfile + ".backup", Companion::kAlike, {}});
      else
        damage.with.push_back(
            {olderProfile + ".backup", Companion::kAdded, storedLike(stored, ownBackup)});
      damage.with.push_back({second, Companion::kAdded, storedLike(stored, two)});
      damage.with.push_back({second + ".backup", Companion::kAdded, storedLike(stored, twoBackup)});
      if (!events.empty())
        damage.with.push_back({second.substr(0, second.size() - 4) + "_event_storage.xml",
                               Companion::kAdded, olderFiles.at(events)});
      const std::string list =
          std::string(
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"3\" "
              "CurrentUser=\"") +
          variant.current +
          "\" NowPlaying=\"0\" >\n<Profile Name=\"other\" ID=\"1\" />\n"
          "<Profile Name=\"user\" ID=\"2\" />\n</Profiles>";
      for (const std::string& file : {olderList, olderList + ".backup"})
        damage.with.push_back(
            {file, Companion::kAdded, storedLike(olderFiles.at(olderList), list)});
      damage.deletes = variant.current;
      damage.kept = {olderProfile, olderProfile + ".backup", second, second + ".backup"};
      guessedThenPrevious.push_back(damage);
    }
  }
  groups.push_back(guessedThenPrevious);

  // The profile damaged at eleven starts in a row: each damaged file is kept
  // aside beside the ones before, none written over, and beyond the bound
  // the oldest goes with a line naming it.
  std::vector<Damage> inARow;
  if (!profile.empty() && plan.user.at(profile).size() > 3) {
    Damage damage;
    damage.file = profile;
    damage.user = true;
    damage.kind = Damage::kCut;
    damage.at = plan.user.at(profile).size() - 3;
    damage.starts = 11;
    damage.what = "cut 3 bytes short at 11 starts in a row, a byte more each time";
    inARow.push_back(damage);
  }
  groups.push_back(inARow);

  for (const Fixture& fixture : plan.fixtures) {
    std::vector<Damage> group;
    for (const auto& [name, bytes] : fixture.files) {
      if (!isSweptUserFile(name)) continue;
      for (Damage& damage : damagesOf(name, true, bytes, seed)) {
        damage.folder = fixture.label;
        group.push_back(damage);
      }
    }
    groups.push_back(group);
  }
  return groups;
}

constexpr unsigned kDefaultSeed = 11;

TEST(DamageSweep, EveryDamagedFileKeepsThePlayersProgressAndSaysWhere) {
  // A fixed sample by default, so that the suite's verdict does not change
  // from run to run while the whole sweep still finds faults; "clock" draws
  // a new one.
  std::string seedText = env("DAMAGE_SWEEP_SEED", std::to_string(kDefaultSeed));
  if (seedText == "clock")
    seedText = std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 100000);
  const unsigned seed = unsigned(std::stoul(seedText));
  const std::string wanted = env("DAMAGE_SWEEP_CASES", "6");
  const std::string only = env("DAMAGE_SWEEP_ONLY", "");
  const int jobs = std::max(1, std::stoi(env("DAMAGE_SWEEP_JOBS", "2")));
  const double seconds = std::stod(env("DAMAGE_SWEEP_SECONDS", "600"));

  test::TempDir work;
  struct Keep {
    const fs::path& from;
    std::string to;
    ~Keep() {
      std::error_code error;
      if (!to.empty()) fs::copy(from, to, fs::copy_options::recursive, error);
    }
  } keepWork{work.path(), env("DAMAGE_SWEEP_KEEP", "")};
  Plan plan;
  plan.fixtures = fixtureFolders();
  for (Fixture& fixture : plan.fixtures) {
    const std::string path = test::sourceDir() + "/tests/fixtures/" + fixture.path + "/user";
    fixture.files = readFolder(path);
    ASSERT_FALSE(fixture.files.empty()) << path;
  }
  if (!prepare(work.path(), seconds, plan)) return;

  // Every damage of every file read.
  std::map<std::string, std::string> dataBytes;
  std::vector<Damage> userCases, dataCases;
  std::size_t userFiles = 0;
  for (const auto& [name, bytes] : plan.user) {
    if (!isSweptUserFile(name)) continue;
    ++userFiles;
    for (Damage& damage : damagesOf(name, true, bytes, seed)) userCases.push_back(damage);
  }
  for (const std::string& name : plan.dataRead) {
    dataBytes[name] = test::bundledFile(name);
    for (Damage& damage : damagesOf(name, false, dataBytes[name], seed))
      dataCases.push_back(damage);
  }
  std::vector<std::vector<Damage>> betweenFiles = damagesBetweenFiles(plan, seed);
  std::size_t betweenCount = 0;
  for (const std::vector<Damage>& group : betweenFiles) betweenCount += group.size();
  const std::size_t all = userCases.size() + dataCases.size() + betweenCount;

  // The cases the filter leaves, all of them or a sample.
  auto dropOthers = [&](std::vector<Damage>& list) {
    if (only.empty()) return;
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [&](const Damage& d) { return d.name().find(only) == std::string::npos; }),
        list.end());
  };
  dropOthers(userCases);
  dropOthers(dataCases);
  for (std::vector<Damage>& group : betweenFiles) dropOthers(group);
  std::vector<Damage> cases;
  if (wanted == "all") {
    cases = userCases;
    cases.insert(cases.end(), dataCases.begin(), dataCases.end());
    for (const std::vector<Damage>& group : betweenFiles)
      cases.insert(cases.end(), group.begin(), group.end());
  } else {
    const std::size_t count = std::stoul(wanted);
    std::mt19937 random(seed);
    std::shuffle(userCases.begin(), userCases.end(), random);
    std::shuffle(dataCases.begin(), dataCases.end(), random);
    const std::size_t fromUser = std::min(
        userCases.size(), std::max((count + 1) / 2, count - std::min(count, dataCases.size())));
    cases.assign(userCases.begin(), userCases.begin() + long(fromUser));
    cases.insert(cases.end(), dataCases.begin(),
                 dataCases.begin() + long(std::min(dataCases.size(), count - fromUser)));
    // And one of each group of damages between files (the fixture folders'
    // too), so that every sample reaches them.
    for (std::vector<Damage>& group : betweenFiles) {
      if (group.empty() || count == 0) continue;
      cases.push_back(
          group[std::uniform_int_distribution<std::size_t>(0, group.size() - 1)(random)]);
    }
  }
  std::printf(
      "[ sweep    ] seed %u: %zu files (%zu of the user folder, %zu bundled), %zu damages (%zu of "
      "them to several files at once or to a fixture folder); running %zu\n",
      seed, userFiles + plan.dataRead.size(), userFiles, plan.dataRead.size(), all, betweenCount,
      cases.size());

  if (env("DAMAGE_SWEEP_LIST", "") == "1") {
    for (const Damage& damage : cases) std::printf("%s\n", damage.name().c_str());
    return;
  }

  // The cases, `jobs` at once.
  struct Running {
    pid_t pid;
    std::size_t index;
    std::chrono::steady_clock::time_point started;
  };
  std::vector<Running> running;
  std::size_t next = 0, failed = 0;
  auto finish = [&](const Running& run, const Ended& ended) {
    const Damage& damage = cases[run.index];
    const fs::path base = work.path() / ("case" + std::to_string(run.index));
    std::vector<std::string> failures;
    const std::string end = howItEnded(ended, base.string() + ".log");
    if (!end.empty())
      failures.push_back(end);
    else
      failures = judge(damage, plan.folderOf(damage), plan.baselineOf(damage),
                       readOutcome(base.string() + ".txt"));
    std::printf("[ %s ] %s\n", failures.empty() ? "case ok " : "CASE BAD", damage.name().c_str());
    if (!failures.empty()) {
      ++failed;
      std::string text;
      for (const std::string& failure : failures) text += "\n  " + failure;
      ADD_FAILURE() << damage.name() << text << "\n  rerun: DAMAGE_SWEEP_SEED=" << seed
                    << " DAMAGE_SWEEP_ONLY='" << damage.name() << "'";
    }
    std::fflush(stdout);
  };
  while (next < cases.size() || !running.empty()) {
    while (running.size() < std::size_t(jobs) && next < cases.size()) {
      const std::size_t index = next++;
      const fs::path base = work.path() / ("case" + std::to_string(index));
      const Damage& damage = cases[index];
      const auto bytes =
          damage.user ? std::nullopt : std::optional<std::string>(dataBytes[damage.file]);
      const pid_t pid = spawn(base.string() + ".log", [&] {
        writeOutcome(base.string() + ".txt", playCase(plan.folderOf(damage), damage, bytes));
      });
      running.push_back({pid, index, std::chrono::steady_clock::now()});
    }
    for (std::size_t i = 0; i < running.size();) {
      int status = 0;
      const pid_t got = waitpid(running[i].pid, &status, WNOHANG);
      const bool late = std::chrono::steady_clock::now() - running[i].started >
                        std::chrono::duration<double>(seconds);
      if (got == running[i].pid || late) {
        Ended ended{got == running[i].pid, status};
        if (!ended.finished) ended = await(running[i].pid, 0);
        finish(running[i], ended);
        running.erase(running.begin() + long(i));
      } else {
        ++i;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::printf("[ sweep    ] seed %u: %zu of %zu cases failed\n", seed, failed, cases.size());
}

}  // namespace
}  // namespace damage_sweep
