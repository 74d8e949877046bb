#include "SweepCase.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cWorld.h"
#include "GameDriver.h"
#include "Gui/scroll/guiList.h"
#include "Menus/cMainMenu.h"
#include "Menus/cProfiles.h"
#include "Progress/cGameState.h"

namespace damage_sweep {

namespace {

constexpr const char* kCaseMenuLayout = "mainmenu/mainmenu.xml";
// The mission the player enters: the first of the first world not yet won.
constexpr int kWorldIndex = 0, kMissionIndex = 3;
// Frames the player stays idle in it, the last wave called at once.
constexpr int kIdleFrames = 900;
// More new warning lines than this at one start for one damaged file is a
// flood (a damaged file read at every start says so at each).
constexpr std::size_t kMostLines = 5;
// How many copies of a damaged file are kept aside at most (SAVED_FILES.md).
constexpr std::size_t kKeptCopies = 9;
// Parts the problems at the second start from those at the first.
constexpr const char* kNextStart = "-- the next start --";

bool isProblem(const std::string& line) {
  return line.rfind("(WW)", 0) == 0 || line.rfind("(EE)", 0) == 0;
}

bool runningMode(test::GameDriver& game, int mode, int frames) {
  return game.stepUntil([&] { return game.mode() == mode && game.appState() == App::kRunning; },
                        frames);
}

// The run's problems, and its whole log on standard output (the case's log
// file, kept with DAMAGE_SWEEP_KEEP).
void collectProblems(const test::GameDriver& game, CaseOutcome& outcome) {
  for (const std::string& line : game.log()) {
    std::printf("%s\n", line.c_str());
    if (isProblem(line)) outcome.problems.push_back(line);
  }
}

test::GameDriver::Options optionsFor(const Files& user, const std::optional<Damage>& damage,
                                     const std::optional<std::string>& dataBytes) {
  test::GameDriver::Options options;
  options.headless = true;
  options.userFiles = user;
  if (!damage) return options;
  if (damage->user) {
    options.userFiles = damagedFolder(*damage, user);
  } else {
    const std::optional<std::string> bytes = applyDamage(*damage, dataBytes.value_or(""));
    if (bytes)
      options.dataFiles[damage->file] = *bytes;
    else
      options.removedDataFiles.push_back(damage->file);
  }
  return options;
}

// The first mission not yet won, its last wave called at once, and the
// player idle: no star may be earned. A mission that cannot be played goes
// back to the mission selection.
void idleInBattle(test::GameDriver& game, CaseOutcome& outcome) {
  cGameState* state = cGameState::getInstance();
  state->m_currentWorld = kWorldIndex;
  state->m_currentMission = kMissionIndex;
  App::switchMode(App::kBattle, true);
  if (!game.stepUntil(
          [&] {
            return game.appState() == App::kRunning &&
                   (game.mode() == App::kBattle || game.mode() == App::kMissionSelection);
          },
          900)) {
    outcome.failures.push_back("the battle neither ran nor was refused (mode " +
                               std::to_string(game.mode()) + ")");
    return;
  }
  if (game.mode() == App::kMissionSelection) {
    outcome.failures.push_back("refused");  // judged against the lines
    return;
  }
  cGame* battle = getGame();
  if (!battle || !battle->getWorld()) return;
  const int waves = int(battle->getWorld()->getWaveCount());
  if (waves > 0) battle->beginWave(waves - 1);
  battle->setSpeedUp(true);
  for (int i = 0; i < kIdleFrames && game.mode() == App::kBattle && getGame(); ++i) {
    game.step();
    const cGame* now = getGame();
    if (!now) break;
    if (now->getStarsEarned() > 0 || now->getState() == cGame::kCollectionWithManagement ||
        now->getState() == cGame::kCollection) {
      outcome.failures.push_back("an idle player won the mission (" +
                                 std::to_string(now->getStarsEarned()) + " stars)");
      break;
    }
  }
}

// The problem lines of each start, in order.
std::vector<std::vector<std::string>> byStart(const std::vector<std::string>& problems) {
  std::vector<std::vector<std::string>> starts(1);
  for (const std::string& line : problems) {
    if (line == kNextStart)
      starts.emplace_back();
    else
      starts.back().push_back(line);
  }
  return starts;
}

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Whether the line names the file (by its name; the game lower-cases names).
bool names(const std::string& line, const std::string& file) {
  return lowered(line).find(lowered(std::filesystem::path(file).filename().string())) !=
         std::string::npos;
}

// Whether the line names one of the files the damage reaches.
bool namesOneOf(const std::string& line, const Damage& damage) {
  for (const std::string& file : damage.files())
    if (names(line, file)) return true;
  return false;
}

// Whether the damage reaches every copy of a user file: the file itself
// with no backup, or with its backup damaged too.
bool reachesEveryCopy(const Damage& damage, const Files& user) {
  if (!damage.user) return false;
  const std::vector<std::string> hit = damage.files();
  auto isHit = [&](const std::string& file) {
    return std::find(hit.begin(), hit.end(), file) != hit.end();
  };
  for (const std::string& file : hit)
    if (file.find(".backup") == std::string::npos &&
        (!user.count(file + ".backup") || isHit(file + ".backup")))
      return true;
  return false;
}

// The value a profile file's readable text gives the entry `name` ("0",
// as the game reads it, where it has none).
std::string entryValue(const std::string& text, const std::string& name) {
  const std::string key = "n=\"" + name + "\"";
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return "0";
  const std::size_t end = text.find('>', at);
  const std::size_t value = text.find(" v=\"", at);
  if (value == std::string::npos || value > end) return "0";
  const std::size_t from = value + 4;
  return text.substr(from, text.find('"', from) - from);
}

// Whether every change of the earned state takes, for a damaged user
// file whose backup the damage left whole, the backup's value where the
// file held another: the file was then the only copy of what changed (its
// backup is a save older, as the previous version leaves it), and what
// only it held is lost with it.
bool takesTheBackupsValues(const Damage& damage, const Files& user,
                           const std::vector<std::string>& difference) {
  if (!damage.user || difference.empty()) return false;
  const std::vector<std::string> hit = damage.files();
  std::vector<std::pair<std::string, std::string>> copies;  // the file, its backup
  for (const std::string& file : hit) {
    const std::string backup = file + ".backup";
    if (file.find(".backup") != std::string::npos || !user.count(file) || !user.count(backup) ||
        std::find(hit.begin(), hit.end(), backup) != hit.end())
      continue;
    copies.emplace_back(readable(user.at(file)), readable(user.at(backup)));
  }
  if (copies.empty()) return false;
  for (const std::string& change : difference) {
    const std::size_t equals = change.find('=');
    const std::string name = change.substr(1, equals - 1);
    const std::string value = change.substr(equals + 1);
    if (name.find(' ') != std::string::npos) return false;  // not an entry of a file
    const bool fromTheBackup = std::any_of(copies.begin(), copies.end(), [&](const auto& copy) {
      const std::string held = entryValue(copy.first, name);
      const std::string kept = entryValue(copy.second, name);
      return held != kept && value == (change[0] == '+' ? kept : held);
    });
    if (!fromTheBackup) return false;
  }
  return true;
}

// Deletes the case's player in the open profiles dialog as a player does
// (selected, delete, the confirmation's delete); what the deletion reaches
// without damaging it must stay in the folder, or set aside beside it.
void deleteInProfilesDialog(test::GameDriver& game, const Damage& damage, CaseOutcome& outcome) {
  cProfiles* dialog =
      cMainMenu::getInstance() ? cMainMenu::getInstance()->getProfilesDialog() : nullptr;
  if (!dialog || !dialog->getList()) {
    outcome.failures.push_back("no profiles dialog to delete '" + damage.deletes + "' in");
    return;
  }
  const std::vector<std::string>& names = dialog->getNames();
  const auto at = std::find(names.begin(), names.end(), damage.deletes);
  if (at == names.end()) {
    outcome.failures.push_back("'" + damage.deletes + "' is not listed");
    return;
  }
  dialog->getList()->m_selected = int(at - names.begin());
  game.clickWidget(cProfiles::kLayout, "btndelete");
  game.step(5);
  game.clickWidget(cProfiles::kLayout, "delete_confirmation/btnleft");
  game.step(5);
  for (const std::string& file : damage.kept)
    if (game.userFileBytes(file).empty() &&
        game.userFileBytes(file + ".unclaimed").empty())  // profileFiles::kUnclaimedSuffix
      outcome.failures.push_back("deleting '" + damage.deletes + "' removed '" + file + "'");
}

// The copies of damaged user files kept aside ("<file>1.7", "1.7.<n>" of a
// profile file, "<file>.bad", ".bad.<n>" of another).
Files keptCopies(const Files& files) {
  Files kept;
  for (const auto& [name, bytes] : files)
    if (name.find(".xml1.7") != std::string::npos || name.find(".xml.bad") != std::string::npos)
      kept.emplace(name, bytes);
  return kept;
}

// No copy kept before a start is written over by it, and one it removes is
// named (quoted) in one of its lines.
void checkKeptCopies(const Files& before, const Files& after, const std::vector<std::string>& lines,
                     const std::string& start, CaseOutcome& outcome) {
  for (const auto& [name, bytes] : keptCopies(before)) {
    const auto now = after.find(name);
    if (now != after.end()) {
      if (now->second != bytes) outcome.failures.push_back(start + " wrote over '" + name + "'");
      continue;
    }
    const std::string quoted = std::filesystem::path(name).filename().string() + "'";
    if (std::none_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(quoted) != std::string::npos; }))
      outcome.failures.push_back(start + " removed '" + name + "' without a line naming it");
  }
}

// The damage done at each start before the last in a row (Damage::starts):
// each start over what the one before left, to the main menu. Returns the
// folder the last start is given, its damage done.
Files startsInARow(const Files& user, const Damage& damage, CaseOutcome& outcome) {
  Files current = user;
  const std::size_t shortBy = user.count(damage.file) ? user.at(damage.file).size() - damage.at : 0;
  for (int start = 1; start <= damage.starts; ++start) {
    Damage once = damage;
    const std::size_t size = current.count(damage.file) ? current.at(damage.file).size() : 0;
    once.at = size > shortBy + std::size_t(start - 1) ? size - shortBy - std::size_t(start - 1) : 0;
    current = damagedFolder(once, current);
    if (start == damage.starts) return current;
    test::GameDriver::Options options;
    options.headless = true;
    options.userFiles = current;
    test::GameDriver game(options);
    const std::string which = "start " + std::to_string(start) + " of " +
                              std::to_string(damage.starts);
    if (!game.enterMainMenuWithProfile())
      outcome.failures.push_back(which + " reached no main menu");
    std::vector<std::string> lines;
    for (const std::string& line : game.log()) {
      std::printf("%s\n", line.c_str());
      if (!isProblem(line)) continue;
      lines.push_back(line);
      if (!namesOneOf(line, damage))
        outcome.failures.push_back(which + ": a line not naming the file: " + line);
    }
    if (lines.size() > kMostLines)
      outcome.failures.push_back(which + ": " + std::to_string(lines.size()) + " warning lines");
    game.stop();
    const Files left = game.userFiles();
    checkKeptCopies(current, left, lines, which, outcome);
    current = left;
  }
  return current;
}

}  // namespace

CaseOutcome playCase(const Files& user, const std::optional<Damage>& damage,
                     const std::optional<std::string>& dataBytes) {
  CaseOutcome outcome;
  test::GameDriver::Options options = optionsFor(user, damage, dataBytes);
  const bool inARow = damage && damage->starts > 1;
  if (inARow) options.userFiles = startsInARow(user, *damage, outcome);
  Files left;
  {
    test::GameDriver game(options);
    if (!game.enterMainMenuWithProfile()) {
      collectProblems(game, outcome);
      outcome.failures.push_back(game.hasQuit()
                                     ? "ended before the main menu"
                                     : "no main menu (mode " + std::to_string(game.mode()) + ")");
      return outcome;
    }
    // No frame is looked at: the simulation alone runs.
    test::GameDriver::setDrawing(false);
    game.step(10);
    outcome.earnedAtMenu = earnedState();
    if (game.clickWidget(kCaseMenuLayout, "btnachievements")) {
      game.step(10);
      game.clickWidget("mainmenu/achievements.xml", "btnleft");
      game.step(10);
    }
    if (game.clickWidget(kCaseMenuLayout, "btnprofiles")) {
      game.step(10);
      if (damage && !damage->deletes.empty()) deleteInProfilesDialog(game, *damage, outcome);
      game.clickWidget("mainmenu/profiles.xml", "btnok");
      game.step(10);
    }
    idleInBattle(game, outcome);
    if (!game.hasQuit()) {
      App::switchMode(App::kShop, true);
      if (!runningMode(game, App::kShop, 900)) outcome.failures.push_back("the shop did not open");
      game.step(30);
      App::switchMode(App::kMainMenu, true);
      if (!runningMode(game, App::kMainMenu, 900))
        outcome.failures.push_back("no way back to the main menu");
    }
    collectProblems(game, outcome);
    game.stop();
    left = game.userFiles();
    if (inARow) {
      checkKeptCopies(options.userFiles, left, game.log(), "the last start", outcome);
      // Every damage was another file: each is kept, up to the bound.
      const std::size_t kept = keptCopies(left).size();
      if (kept != kKeptCopies)
        outcome.failures.push_back(std::to_string(kept) + " copies kept aside after " +
                                   std::to_string(damage->starts) + " damages, not " +
                                   std::to_string(kKeptCopies));
    }
  }
  // The next start over what this one left.
  outcome.problems.push_back(kNextStart);
  options.userFiles = left;
  test::GameDriver game(options);
  if (game.enterMainMenuWithProfile()) {
    game.step(5);
    outcome.earnedAfterAll = earnedState();
  } else {
    outcome.failures.push_back("the next start reached no main menu");
  }
  collectProblems(game, outcome);
  game.stop();
  test::GameDriver::setDrawing(true);
  return outcome;
}

std::vector<std::string> judge(const Damage& damage, const Files& user, const Baseline& baseline,
                               const CaseOutcome& outcome) {
  std::vector<std::string> failures;
  // The lines the damage added to an undamaged run's, at each start.
  const std::vector<std::vector<std::string>> before = byStart(baseline.problems);
  std::vector<std::string> added;
  std::size_t mostAtOneStart = 0;
  const std::vector<std::vector<std::string>> after = byStart(outcome.problems);
  for (std::size_t start = 0; start < after.size(); ++start) {
    std::vector<std::string> expected =
        start < before.size() ? before[start] : std::vector<std::string>();
    std::size_t count = 0;
    for (const std::string& line : after[start]) {
      const auto it = std::find(expected.begin(), expected.end(), line);
      if (it != expected.end()) {
        expected.erase(it);
      } else {
        added.push_back(line);
        ++count;
      }
    }
    mostAtOneStart = std::max(mostAtOneStart, count);
  }
  std::vector<std::string> namingIt;
  for (const std::string& line : added)
    if (namesOneOf(line, damage)) namingIt.push_back(line);

  bool refused = false;
  for (const std::string& failure : outcome.failures) {
    if (failure == "refused") {
      refused = true;
    } else if (failure == "ended before the main menu") {
      if (namingIt.empty())
        failures.push_back("ended before the main menu without a line naming it");
    } else {
      failures.push_back(failure);
    }
  }
  if (refused && namingIt.empty()) failures.push_back("the mission was refused without a line");

  if (mostAtOneStart > kMostLines)
    failures.push_back(std::to_string(mostAtOneStart) + " new warning lines at one start");
  for (const std::string& line : added)
    if (!namesOneOf(line, damage)) failures.push_back("a line not naming the file: " + line);
  // An entry's order is no damage: nothing is said of it (unless another
  // file is damaged with it).
  const bool onlyReordered =
      damage.kind == Damage::kReorder &&
      std::all_of(damage.with.begin(), damage.with.end(),
                  [](const Companion& other) { return other.how == Companion::kAlike; });
  if (onlyReordered)
    for (const std::string& line : added)
      failures.push_back("a line for entries only reordered: " + line);

  // What the player earned, as before; a damage that reaches every copy of
  // a file (one without a backup, or the file and its backup together) may
  // lose what it holds, with a line that says so, and so may one that
  // reaches the only copy of some values (the file, whose backup holds
  // others): those values become the backup's. The constants that name
  // the player's folder and its profiles folder choose where the player's
  // files are: another name is another (new) player's folder, by design,
  // and the files in the old one stay as they were.
  const bool onlyCopy = reachesEveryCopy(damage, user);
  const bool movesThePlayersFolder = !damage.user && damage.file == "sys/constants.xml" &&
                                     damage.kind == Damage::kValue &&
                                     (damage.what.rfind("game/app_directory ", 0) == 0 ||
                                      damage.what.rfind("game/profiles ", 0) == 0);
  if (movesThePlayersFolder) return failures;
  auto compare = [&](const char* when, const std::vector<std::string>& before,
                     const std::vector<std::string>& after) {
    if (after.empty()) return;
    const std::vector<std::string> difference = earnedDifference(before, after);
    if (difference.empty()) return;
    if ((onlyCopy || takesTheBackupsValues(damage, user, difference)) && !namingIt.empty()) return;
    std::string text = std::string("earned state changed ") + when + ":";
    for (std::size_t i = 0; i < difference.size() && i < 8; ++i) text += " " + difference[i];
    if (difference.size() > 8) text += " ...";
    failures.push_back(text);
  };
  compare("in the main menu", baseline.earnedAtMenu, outcome.earnedAtMenu);
  compare("at the next start", baseline.earnedAfterAll, outcome.earnedAfterAll);
  return failures;
}

}  // namespace damage_sweep
