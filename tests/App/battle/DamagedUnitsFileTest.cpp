// A damaged units file in the running game: the file is said once, naming it
// and what is wrong; the groups it leaves without a unit are dropped with at
// most one line for the mission, naming the world file and the units file;
// and a mission left with no group is refused with a line that names the
// units file too. The battle of world 1 mission 3 (soldiers, motorcycles,
// tanks, trucks and fighters) is entered, then the shop, which reads the
// unit table again.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "App/ModeMachine.h"
#include "GameDriver.h"
#include "Progress/cGameState.h"
#include "TestSupport.h"

namespace {

constexpr const char* kUnitsFile = "game/units_world_1.xml";

struct UnitsDamage {
  const char* name;
  // The damaged file from the bundled one; nullopt: the file is gone.
  std::optional<std::string> (*damage)(const std::string& bundled);
  const char* line;  // a part of a line the damage must give
  bool refused;
};

void PrintTo(const UnitsDamage& damage, std::ostream* out) { *out << damage.name; }

std::string cutAt(const std::string& text, const char* before) {
  const std::size_t at = text.find(before);
  EXPECT_NE(at, std::string::npos) << before;
  return text.substr(0, at);
}

const UnitsDamage kDamages[] = {
    {"Deleted", [](const std::string&) { return std::optional<std::string>(); },
     "(WW) File 'game/units_world_1.xml' not found.", true},
    {"Emptied", [](const std::string&) { return std::optional<std::string>(""); },
     "(EE) Units file 'game/units_world_1.xml' has no units section", true},
    {"HeaderCut",
     [](const std::string& text) { return std::optional<std::string>(text.substr(2)); },
     "filename: game/units_world_1.xml", true},
    // The reader keeps the units before the cut: the soldiers and motorcycles.
    {"CutBeforeTheLightTank",
     [](const std::string& text) {
       return std::optional<std::string>(cutAt(text, "<tank_light "));
     },
     "(WW) cWave: 'game/world_1.xml' mission 3: enemy ids 'tank_light', 'fighter', 'truck', "
     "'tank_heavy' are not in 'game/units_world_1.xml'; their groups dropped",
     false},
    {"TruckIdGivenText",
     [](const std::string& text) {
       std::string out = text;
       const std::size_t at = out.find("internal_id=\"5\"");
       EXPECT_NE(at, std::string::npos);
       out.replace(at, 15, "internal_id=\"x\"");
       return std::optional<std::string>(out);
     },
     "(WW) cWave: 'game/world_1.xml' mission 3: enemy id 'truck' is not in "
     "'game/units_world_1.xml'; its groups dropped",
     false},
};

// The problem lines of a start with the units file as given, through the
// battle of world 1 mission 3 and the shop; whether the battle was refused.
std::vector<std::string> problemsOfAStart(const std::optional<std::string>& units,
                                          bool* refused = nullptr) {
  test::GameDriver::Options options;
  options.headless = true;
  if (units)
    options.dataFiles[kUnitsFile] = *units;
  else
    options.removedDataFiles.push_back(kUnitsFile);
  test::GameDriver game(options);
  EXPECT_TRUE(game.enterMainMenuWithProfile());
  cGameState* state = cGameState::getInstance();
  EXPECT_NE(state, nullptr);
  std::vector<std::string> problems;
  if (!state) return problems;
  state->m_currentWorld = 0;
  state->m_currentMission = 3;
  App::switchMode(App::kBattle, true);
  EXPECT_TRUE(game.stepUntil(
      [&] {
        return game.appState() == App::kRunning &&
               (game.mode() == App::kBattle || game.mode() == App::kMissionSelection);
      },
      900));
  game.step(60);
  if (refused) *refused = game.mode() == App::kMissionSelection;
  App::switchMode(App::kShop, true);
  EXPECT_TRUE(game.runUntilRunning(App::kShop, 900));
  game.step(30);
  for (const std::string& line : game.log())
    if (line.rfind("(WW)", 0) == 0 || line.rfind("(EE)", 0) == 0) problems.push_back(line);
  return problems;
}

class DamagedUnitsFile : public ::testing::TestWithParam<UnitsDamage> {};

TEST_P(DamagedUnitsFile, IsSaidOnceAndTheMissionsGroupsInOneLineNamingIt) {
  static const std::vector<std::string> whole = problemsOfAStart(test::bundledFile(kUnitsFile));
  const UnitsDamage& row = GetParam();
  bool refused = false;
  std::vector<std::string> added =
      problemsOfAStart(row.damage(test::bundledFile(kUnitsFile)), &refused);
  for (const std::string& line : whole) {
    const auto it = std::find(added.begin(), added.end(), line);
    if (it != added.end()) added.erase(it);
  }

  EXPECT_EQ(refused, row.refused);
  EXPECT_EQ(std::count_if(
                added.begin(), added.end(),
                [&](const std::string& line) { return line.find(row.line) != std::string::npos; }),
            1)
      << row.line;
  EXPECT_LE(added.size(), 3u);
  int missionLines = 0;
  for (const std::string& line : added) {
    EXPECT_NE(line.find("units_world_1.xml"), std::string::npos) << line;
    EXPECT_EQ(std::count(added.begin(), added.end(), line), 1) << "said again: " << line;
    if (line.find("(WW) cWave: 'game/world_1.xml' mission 3") != std::string::npos) ++missionLines;
  }
  EXPECT_LE(missionLines, 1);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedUnitsFile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
