// A mission that no wave of enemies can come to, in the running game: its
// waves are empty in the world file, or a damaged byte breaks the world file
// at a group line or the unit file at a unit line (the XML reader keeps what
// it read before the error, so the mission keeps no group), or at the mission
// line itself (the file keeps no mission); or one no tower can be built in,
// its world having no slot in the towers bar's layout. Such a battle
// could only be left: it is refused at once with one line naming the world
// file and the mission, the game goes back to the mission selection, and the
// player's progress keeps no defeat and no stars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cMissionManager.h"
#include "Battle/cWave.h"
#include "Battle/cWorld.h"
#include "GameDriver.h"
#include "Progress/GameStateKey.h"
#include "Progress/cGameState.h"

namespace {

// What the player holds of the first mission, read before a battle that
// must leave it as it was.
struct PlayerRecord {
  int missionState = 0;
  int missionStars = 0;
  int stars = 0;
  int defeats = 0;

  static std::string stateKey() {
    return formatGameStateKey2(GameStateKeys::kWorldMissionState, 1, 0);
  }
  static std::string starsKey() {
    return formatGameStateKey2(GameStateKeys::kWorldMissionStars, 1, 0);
  }
  static PlayerRecord read() {
    const cGameState& state = *cGameState::getInstance();
    return {state.getIntValue(stateKey().c_str(), -7), state.getIntValue(starsKey().c_str(), -7),
            state.getStars(), state.getIntValue("continuos_defeat_count", -7)};
  }
  void expectKept() const {
    const PlayerRecord now = read();
    EXPECT_EQ(now.missionState, missionState) << "a defeat was recorded";
    EXPECT_EQ(now.missionStars, missionStars);
    EXPECT_EQ(now.stars, stars);
    EXPECT_EQ(now.defeats, defeats);
  }
};

// One "(EE) " refusal naming the first mission and its world file.
void expectOneRefusalOfTheFirstMission(const std::vector<std::string>& refusals) {
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(refusals[0].rfind("(EE) ", 0), 0u) << refusals[0];
  EXPECT_NE(refusals[0].find("mission 0"), std::string::npos) << refusals[0];
  EXPECT_NE(refusals[0].find("'game/world_1.xml'"), std::string::npos) << refusals[0];
}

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
    // The towers bar's layout broken where the first world's tower slots
    // begin: its bar would build no tower.
    {"NulAtTheTowersBarSlots", "game/towers_bar_v1.xml", "<slots>", std::string(1, '\0')},
};

std::string damaged(const Damage& damage) {
  std::string text = test::bundledFile(damage.file);
  if (damage.inserted.empty()) return test::withFirstMissionWaves(text, "");
  const std::size_t at = text.find(damage.before);
  EXPECT_NE(at, std::string::npos) << damage.before;
  return at == std::string::npos ? text : text.insert(at, damage.inserted);
}

class UnplayableMission : public ::testing::TestWithParam<Damage> {};

// The game over the damaged data, the first mission of the first world
// entered from the main menu: the battle must go back to the mission
// selection, and nothing the player holds may change. Gives the lines that
// say the mission could not be started.
std::vector<std::string> refusalsOfTheFirstMission(test::GameDriver::Options options) {
  options.headless = true;
  test::GameDriver game(options);
  std::vector<std::string> refusals;
  EXPECT_TRUE(game.enterMainMenuWithProfile());
  cGameState* state = cGameState::getInstance();
  if (!state) {
    ADD_FAILURE() << "no game state";
    return refusals;
  }
  const PlayerRecord before = PlayerRecord::read();
  const std::size_t logBefore = game.log().size();

  state->m_currentWorld = 0;
  state->m_currentMission = 0;
  App::switchMode(App::kBattle, true);
  EXPECT_TRUE(game.runUntilRunning(App::kMissionSelection, 600))
      << "the battle went on with mode " << game.mode();

  for (std::size_t i = logBefore; i < game.log().size(); ++i)
    if (game.log()[i].find("could not be started") != std::string::npos)
      refusals.push_back(game.log()[i]);
  EXPECT_NE(cGameState::getInstance(), nullptr);
  before.expectKept();
  return refusals;
}

TEST_P(UnplayableMission, IsRefusedAtOnceWithOneLineAndNothingStored) {
  const Damage& damage = GetParam();
  test::GameDriver::Options options;
  options.dataFiles[damage.file] = damaged(damage);
  expectOneRefusalOfTheFirstMission(refusalsOfTheFirstMission(options));
}

INSTANTIATE_TEST_SUITE_P(DamagedData, UnplayableMission, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the world catalogue there is no world: the battle is refused with
// one line that names the catalogue, and nothing is stored.
TEST(UnplayableWorld, WithoutTheCatalogueIsRefusedWithALineNamingIt) {
  test::GameDriver::Options options;
  options.removedDataFiles.push_back("game/worlds.xml");
  const std::vector<std::string> refusals = refusalsOfTheFirstMission(options);
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_NE(refusals[0].find("no such world in 'game/worlds.xml'"), std::string::npos)
      << refusals[0];
}

// Without the towers bar's layout no world has a tower to build: the battle is
// refused with one line that names the layout, not played unwinnable.
TEST(UnplayableWorld, WithoutTheTowersBarLayoutIsRefusedWithALineNamingIt) {
  test::GameDriver::Options options;
  options.removedDataFiles.push_back("game/towers_bar_v1.xml");
  const std::vector<std::string> refusals = refusalsOfTheFirstMission(options);
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_NE(refusals[0].find("world 1 has no tower slot in 'game/towers_bar_v1.xml'"),
            std::string::npos)
      << refusals[0];
}

// Damaged values in the bundled mission, tower and world files: every group of
// the first mission on a road the mission does not have, a mission without its
// background or its paths, a group of count -1, a mission without "lives", a
// tower tree keyed to no world of the campaign, a first world whose number no
// tree is keyed to, a towers bar whose slots are keyed to no first world, and a
// no-break space between the star awards. Each row says the line the
// damage must give, whether the mission is refused (back to the mission
// selection) or plays, and what the player keeps: no stars, no defeat and no
// mission state recorded by entering the battle.

struct MissionDamage {
  const char* name;
  const char* file;  // the bundled file damaged
  const char* from;  // replaced by `to` in the first mission (in a file of no
                     // mission, in the whole file)
  const char* to;
  bool everyOccurrence;
  const char* line;  // a part of each line the damage must give
  int lines;         // how many such lines
  bool refused;
};

void PrintTo(const MissionDamage& damage, std::ostream* out) { *out << damage.name; }

// The first mission of world 1 has ten groups in four waves, on paths 1, 2
// and 3; its first wave holds two groups, of 8 and 6 soldiers.
const MissionDamage kMissionDamages[] = {
    {"EveryRoadMissing", "game/world_1.xml", "path_id=\"", "path_id=\"9", true,
     "(WW) cWave: 'game/world_1.xml' mission 0 wave ", 10, true},
    {"CountMinusOne", "game/world_1.xml", "count=\"8\"", "count=\"-1\"", false,
     "(WW) cWave: 'game/world_1.xml' mission 0 wave 0: group count '-1' is no count of units "
     "(0..10000); group dropped",
     1, false},
    {"NoLives", "game/world_1.xml", " lives=\"20\"", "", false,
     "(WW) mission lives not given; 20 is used", 1, false},
    {"TowerTreeOfNoWorld", "game/towers_hierarchy.xml", "world_number=\"1\"", "world_number=\"-1\"",
     false,
     "(EE) World 1 of 'game/worlds.xml' has no tower tree in 'game/towers_hierarchy.xml'; its "
     "missions cannot be played",
     1, true},
    // The first world's number damaged in the catalogue: no tree is keyed to it.
    {"WorldNumberMinusOne", "game/worlds.xml", "world_number=\"1\"", "world_number=\"-1\"", false,
     "(EE) World -1 of 'game/worlds.xml' has no tower tree in 'game/towers_hierarchy.xml'; its "
     "missions cannot be played",
     1, true},
    {"WorldNumberText", "game/worlds.xml", "world_number=\"1\"", "world_number=\"abc\"", false,
     "(EE) World 0 of 'game/worlds.xml' has no tower tree in 'game/towers_hierarchy.xml'; its "
     "missions cannot be played",
     1, true},
    // A level whose enemies have no road at all: the background renamed, or
    // its paths.
    {"NoBackground", "game/world_1.xml", "background", "backdrop", true,
     "(EE) cGame: world 0 mission 0 could not be started ('game/world_1.xml': its level has no "
     "road",
     1, true},
    {"NoPaths", "game/world_1.xml", "pathes>", "roads>", true,
     "(EE) cGame: world 0 mission 0 could not be started ('game/world_1.xml': its level has no "
     "road",
     1, true},
    // The towers bar's layout keyed to no first world: the world has no slots.
    {"TowersBarOfNoWorld", "game/towers_bar_v1.xml", "world_number=\"1\"", "world_number=\"7\"",
     false,
     "(EE) cGame: world 0 mission 0 could not be started ('game/world_1.xml': world 1 has no "
     "tower slot in 'game/towers_bar_v1.xml': its towers bar builds no tower)",
     1, true},
    {"NoBreakSpaceInAwards", "game/world_1.xml", "money_finish=\"20 15 10 8 4\"",
     "money_finish=\"20\u00a015 10 8 4\"", false,
     "(WW) money_finish has a Unicode space (U+00A0) between values; read as a blank", 1, false},
};

std::string replacedInFirstMission(std::string text, const MissionDamage& damage) {
  std::size_t begin = 0, end = text.size();
  if (text.find("<mission ") != std::string::npos) {
    begin = text.find("<mission ");
    end = text.find("</mission>", begin);
  }
  const std::string from = damage.from, to = damage.to;
  int replaced = 0;
  for (std::size_t at = text.find(from, begin); at != std::string::npos && at < end;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
    end += to.size() - from.size();
    ++replaced;
    if (!damage.everyOccurrence) break;
  }
  EXPECT_GT(replaced, 0) << damage.from;
  return text;
}

class DamagedMissionFiles : public ::testing::TestWithParam<MissionDamage> {};

TEST_P(DamagedMissionFiles, SayWhatAndWhereAndTheMissionIsRefusedOrPlaysFairly) {
  const MissionDamage& damage = GetParam();
  test::GameDriver::Options options;
  options.dataFiles[damage.file] = replacedInFirstMission(test::bundledFile(damage.file), damage);
  options.headless = true;
  test::GameDriver game(options);
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  cGameState* state = cGameState::getInstance();
  ASSERT_NE(state, nullptr);
  const PlayerRecord before = PlayerRecord::read();
  const std::size_t logBefore = game.log().size();

  state->m_currentWorld = 0;
  state->m_currentMission = 0;
  App::switchMode(App::kBattle, true);
  if (damage.refused) {
    ASSERT_TRUE(game.runUntilRunning(App::kMissionSelection, 600))
        << "the battle went on with mode " << game.mode();
  } else {
    ASSERT_TRUE(game.runUntilRunning(App::kBattle, 600)) << "mode " << game.mode();
    game.step(300);
    EXPECT_EQ(game.mode(), App::kBattle) << "the mission did not go on";
    const cGame* battle = getGame();
    ASSERT_NE(battle, nullptr);
    EXPECT_NE(battle->getState(), cGame::kNotStarted);
    EXPECT_EQ(cGameState::getInstance()->m_lives, 20);
    const cWorld* world = battle->getWorld();
    ASSERT_NE(world, nullptr);
    // Three medals of 20, 15 and 10 stars.
    EXPECT_EQ(world->getMoneyFinishTotal(), 45);
    const cWave* first = world->getMissionManager()->getWave(0);
    ASSERT_NE(first, nullptr);
    for (const cWave::sEnemyGroup& group : first->getGroups())
      EXPECT_LE(group.count, cWave::kMaxGroupCount);
  }

  int lines = 0;
  std::vector<std::string> refusals;
  for (std::size_t i = 0; i < game.log().size(); ++i) {
    const std::string& line = game.log()[i];
    if (line.find(damage.line) != std::string::npos) ++lines;
    if (i >= logBefore && line.find("could not be started") != std::string::npos)
      refusals.push_back(line);
  }
  EXPECT_EQ(lines, damage.lines) << damage.line;
  if (damage.refused) {
    expectOneRefusalOfTheFirstMission(refusals);
  } else {
    EXPECT_TRUE(refusals.empty()) << refusals[0];
  }
  EXPECT_FALSE(game.logContains("Path id")) << "a unit was sent along a road that is not there";

  ASSERT_NE(cGameState::getInstance(), nullptr);
  before.expectKept();
}

INSTANTIATE_TEST_SUITE_P(DamagedData, DamagedMissionFiles, ::testing::ValuesIn(kMissionDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
