// A mission that no wave of enemies can come to, in the running game: its
// waves are empty in the world file, or a damaged byte breaks the world file
// at a group line or the unit file at a unit line (the XML reader keeps what
// it read before the error, so the mission keeps no group), or at the mission
// line itself (the file keeps no mission). Such a battle
// could only be left: it is refused at once with one line naming the world
// file and the mission, the game goes back to the mission selection, and the
// player's progress keeps no defeat and no stars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/ModeMachine.h"
#include "GameDriver.h"
#include "Progress/GameStateKey.h"
#include "Progress/cGameState.h"

namespace {

struct Damage {
  const char* name;
  const char* file;      // the bundled file damaged
  const char* before;    // the damage goes in front of the first occurrence of this
  std::string inserted;  // what goes there; empty: the first mission's waves are emptied
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

const Damage kDamages[] = {
    {"EmptyWaves", "game/world_1.xml", "", ""},
    {"NulAtAGroupLine", "game/world_1.xml", "<group ", std::string(1, '\0')},
    {"CharacterReferenceZeroAtAGroupLine", "game/world_1.xml", "<group ", "&#0;"},
    {"ByteFFAtAGroupLine", "game/world_1.xml", "<group ", "\xFF"},
    {"NulAtAUnitLine", "game/units_world_1.xml", "<soldier ", std::string(1, '\0')},
    // Damage on the mission line itself: the file keeps no mission element.
    {"NulAtTheMissionLine", "game/world_1.xml", "<mission ", std::string(1, '\0')},
};

std::string damaged(const Damage& damage) {
  std::string text = test::bundledFile(damage.file);
  if (damage.inserted.empty()) return test::withFirstMissionWaves(text, "");
  const std::size_t at = text.find(damage.before);
  EXPECT_NE(at, std::string::npos) << damage.before;
  return at == std::string::npos ? text : text.insert(at, damage.inserted);
}

class UnplayableMission : public ::testing::TestWithParam<Damage> {};

TEST_P(UnplayableMission, IsRefusedAtOnceWithOneLineAndNothingStored) {
  const Damage& damage = GetParam();
  test::GameDriver::Options options;
  options.dataFiles[damage.file] = damaged(damage);
  options.headless = true;
  test::GameDriver game(options);
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  cGameState* state = cGameState::getInstance();
  ASSERT_NE(state, nullptr);
  const std::string missionState = formatGameStateKey2(GameStateKeys::kWorldMissionState, 1, 0);
  const int stateBefore = state->getIntValue(missionState.c_str(), -7);
  const std::string missionStars = formatGameStateKey2(GameStateKeys::kWorldMissionStars, 1, 0);
  const int starsBefore = state->getIntValue(missionStars.c_str(), -7);
  const int playerStars = state->getStars();
  const int defeats = state->getIntValue("continuos_defeat_count", -7);
  const std::size_t logBefore = game.log().size();

  state->m_currentWorld = 0;
  state->m_currentMission = 0;
  App::switchMode(App::kBattle, true);
  ASSERT_TRUE(game.runUntilRunning(App::kMissionSelection, 600))
      << "the battle went on with mode " << game.mode();

  std::vector<std::string> refusals;
  for (std::size_t i = logBefore; i < game.log().size(); ++i)
    if (game.log()[i].find("could not be started") != std::string::npos)
      refusals.push_back(game.log()[i]);
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(refusals[0].rfind("(EE) ", 0), 0u) << refusals[0];
  EXPECT_NE(refusals[0].find("mission 0"), std::string::npos) << refusals[0];
  EXPECT_NE(refusals[0].find("'game/world_1.xml'"), std::string::npos) << refusals[0];

  state = cGameState::getInstance();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->getIntValue(missionState.c_str(), -7), stateBefore) << "a defeat was recorded";
  EXPECT_EQ(state->getIntValue(missionStars.c_str(), -7), starsBefore);
  EXPECT_EQ(state->getStars(), playerStars);
  EXPECT_EQ(state->getIntValue("continuos_defeat_count", -7), defeats);
}

INSTANTIATE_TEST_SUITE_P(DamagedData, UnplayableMission, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
