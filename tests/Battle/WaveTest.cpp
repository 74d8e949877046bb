// Waves released by the world's update at fixed steps of 1/60 s, with the
// spawner recording each unit: release times, empty groups, bosses, a blocked
// entry point, what the wave markers are told, and the same releases on
// every run.
#include <gtest/gtest.h>

#include <map>

#include "Battle/cHedgehog.h"
#include "Battle/cMissionManager.h"
#include "Battle/cWave.h"
#include "Battle/sWaveModifiers.h"
#include "BattleFixture.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"

namespace {

using battletest::BattleFixture;
// A release can happen only on a step, so it comes up to one kStep after its due time; the timing
// checks below allow for that.
constexpr float kStep = 1.0f / 60.0f;

// A test passes its waves to start, then advances the world with run. The spawner stamps each
// release with the current step number, and clockAt turns that number into the wave's clock, so
// releases can be compared with times in the mission text.
class WaveTest : public BattleFixture {
 protected:
  // Takes the text inside the waves element and puts it in a mission with two straight paths, path
  // 1 at y = 300 and path 2 at y = 500. The battle and level load here, so a test writes any
  // further data files first.
  void start(const std::string& waves) {
    writeData("game/worlds.xml", battletest::catalogue());
    writeData("game/w1.xml",
              "<w><mission><background><background rect=\"0,0,1024,768\"/><pathes>"
              "<path id=\"1\"><p point=\"0,300\"/><p point=\"100,300\"/><p point=\"200,300\"/>"
              "<p point=\"300,300\"/></path>"
              "<path id=\"2\"><p point=\"0,500\"/><p point=\"100,500\"/><p point=\"200,500\"/>"
              "<p point=\"300,500\"/></path></pathes></background><waves>" +
                  waves + "</waves></mission></w>");
    ASSERT_TRUE(startBattle());
    m_world = loadLevel();
  }
  // Steps the world; returns each step's result of update.
  std::vector<bool> run(int steps) {
    std::vector<bool> done;
    for (int i = 0; i < steps; ++i) {
      // Raised before update so that units released during the step carry its number; the first
      // step is therefore 1.
      ++m_spawner->step;
      done.push_back(m_world->update(kStep));
      // Read after update, so entry step - 1 holds the clock as that step left it.
      m_clocks.push_back(m_world->getWaveElapsedTime());
    }
    return done;
  }
  // The world goes before the base fixture takes down what the world was built on; left to the
  // member's destructor, it would go after.
  void TearDown() override {
    m_world.reset();
    BattleFixture::TearDown();
  }
  // Steps count from 1 and the vector from 0. A step that was not run, or step 0, makes at() throw
  // instead of giving a wrong clock.
  float clockAt(int step) const { return m_clocks.at(static_cast<std::size_t>(step - 1)); }

  std::unique_ptr<cWorld> m_world;
  std::vector<float> m_clocks;
};

TEST_F(WaveTest, GroupReleasesOnScheduleAndEmptyGroupsDoNotHoldTheWave) {
  start(
      "<wave><enemies><g enemy_id=\"light_tank\" path_id=\"2\" start_time=\"2\" count=\"3\""
      " delta_time=\"1.5\" color=\"FF00FF00\"/><g enemy_id=\"soldier\" count=\"0\"/>"
      "</enemies></wave>");
  m_world->startWave(0);
  // 400 steps are about 6.7 s, well past the last release at 5 s, so the result of update after
  // the end is seen too.
  const std::vector<bool> done = run(400);
  ASSERT_EQ(m_spawner->releases.size(), 3u);
  // The start time is 2 and the interval 1.5, so the units are due at 2, 3.5 and 5.
  const float due[] = {2.0f, 3.5f, 5.0f};
  for (int i = 0; i < 3; ++i) {
    const auto& release = m_spawner->releases[i];
    const float clock = clockAt(release.step);
    EXPECT_GE(clock, due[i]) << i;
    EXPECT_LT(clock - kStep, due[i]) << i;  // the first step at or after the due time
    EXPECT_EQ(release.request.unitType, 2);
    EXPECT_EQ(release.request.pathId, 2u);
    EXPECT_EQ(release.request.color, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(release.request.startProgress, 0.0f);
  }
  const int last = m_spawner->releases.back().step;
  // The step that releases the last unit still returns false; true comes from the next step on.
  // The soldier group with count 0 must not delay this.
  for (int s = 1; s <= 400; ++s) EXPECT_EQ(done[s - 1], s > last) << s;
}

TEST_F(WaveTest, ABossAnnouncesItselfOnceAndMarksEveryUnit) {
  start(
      "<wave><enemies><g enemy_id=\"heavy_tank\" boss=\"1\" path_id=\"1\" count=\"2\""
      " delta_time=\"0.1\"/>"
      "<g enemy_id=\"fighter\" boss=\"2\" path_id=\"2\" count=\"1\"/></enemies></wave>");
  m_world->startWave(0);
  cWave* wave = m_world->getMissionManager()->getWave(0);
  EXPECT_EQ(wave->getGroups()[0].boss, 1u);
  // Both groups start at 0, so one step is enough to announce both bosses and clear their flags.
  run(1);
  EXPECT_EQ(wave->getGroups()[0].boss, 0u);
  EXPECT_EQ(wave->getGroups()[1].boss, 0u);
  // The second heavy tank is due at 0.1 s, after its group's flag was cleared, and must still be
  // marked as a boss. The mark therefore can't be taken from the flag at release time.
  run(20);
  ASSERT_EQ(m_spawner->releases.size(), 3u);
  for (const auto& release : m_spawner->releases) EXPECT_TRUE(release.request.modifiers.isBoss);
  // Starting the wave again announces the boss again.
  m_world->startWave(0);
  EXPECT_EQ(wave->getGroups()[0].boss, 1u);
}

TEST_F(WaveTest, AVehicleOnTheEntryPointHoldsItsPathBack) {
  start(
      "<wave><enemies><g enemy_id=\"soldier\" path_id=\"1\" count=\"2\" delta_time=\"0.05\"/>"
      "<g enemy_id=\"soldier\" path_id=\"2\" count=\"1\"/></enemies></wave>");
  cPath* path = m_world->getPathById(1);
  // The tank stands near the start of path 1, which runs from (0, 300), and far from path 2.
  battletest::StandingVehicle tank(path, Engine::cVector2(30, 300), 20.0f);
  m_constructions->addCollisionObject(&tank);
  m_world->startWave(0);
  run(10);
  // Path 2 is free; path 1 waits, one interval further each step it is due.
  ASSERT_EQ(m_spawner->releases.size(), 1u);
  EXPECT_EQ(m_spawner->releases[0].request.pathId, 2u);
  // Ten steps are about 0.167 s. A blocked unit is put off by its interval of 0.05 s whenever it
  // comes due, so its next release stays within one interval of the clock; 1e-4 allows for
  // rounding.
  const float postponed = m_world->getMissionManager()->getWave(0)->getGroups()[0].nextRelease;
  EXPECT_GT(postponed, clockAt(10) - 0.05f);
  EXPECT_LE(postponed, clockAt(10) + 0.05f + 1e-4f);
  // This frees the path, and also takes the pointer to a local object out of the manager before
  // that object dies.
  m_constructions->removeCollisionObject(&tank);
  // The wait of at most 0.05 s plus the interval of 0.05 s fits in these ten steps, so both held
  // soldiers come out.
  run(10);
  EXPECT_EQ(m_spawner->releases.size(), 3u);
}

TEST_F(WaveTest, AReleasedVehicleCrushesEveryConstructionOnItsEntryPoint) {
  writeData("game/obstacles.xml",
            "<o><hedgehog hp=\"100\"><sprite rect=\"0,0,24,16\"/></hedgehog></o>");
  start(
      "<wave><enemies><g enemy_id=\"soldier\" path_id=\"1\" count=\"1\"/>"
      "<g enemy_id=\"light_tank\" path_id=\"2\" start_time=\"0.5\" count=\"1\"/></enemies></wave>");
  Engine::cResourceHandle<Engine::cXML> doc;
  doc.adopt(m_resources->getXML("game/obstacles.xml"));
  Engine::iXML* definition = nullptr;
  ASSERT_TRUE(doc.get()->getChild("hedgehog", definition));
  cPath* soldiers = m_world->getPathById(1);
  cPath* tanks = m_world->getPathById(2);
  Engine::cVector2 entry1, entry2;
  // The hedgehogs are placed on the paths' first samples, the points where units enter.
  soldiers->getSample(0, &entry1);
  tanks->getSample(0, &entry2);
  m_constructions->addConstruction(new cHedgehog(definition, entry1, nullptr, soldiers));
  m_constructions->addConstruction(new cHedgehog(definition, entry2, nullptr, tanks));
  // A second hedgehog 4 units beside the first shows that crushing does not stop after one
  // construction.
  m_constructions->addConstruction(
      new cHedgehog(definition, entry2 + Engine::cVector2(4, 0), nullptr, tanks));
  battletest::StandingVehicle tank(tanks, entry2, 14.0f);
  m_spawner->vehicle = &tank;
  m_world->startWave(0);
  // One second of steps covers the tank's start at 0.5 s.
  run(60);
  // The soldier's entry keeps its hedgehog; both on the tank's entry are gone.
  ASSERT_EQ(m_spawner->releases.size(), 2u);
  ASSERT_EQ(m_constructions->getConstructions().size(), 1u);
  // The paths differ in y, 300 against 500, so y alone tells whose hedgehog is left.
  EXPECT_EQ(m_constructions->getConstructions().front()->getConstructionPosition().y, entry1.y);
  // The vehicle is a local of this test, so the spawner must not keep its address.
  m_spawner->vehicle = nullptr;
}

TEST_F(WaveTest, MarkersLearnOnlyOfGroupsStillToCome) {
  start(
      "<wave><enemies>"
      "<g enemy_id=\"soldier\" path_id=\"1\" start_time=\"4\" count=\"1\"/>"
      "<g enemy_id=\"light_tank\" path_id=\"1\" start_time=\"4\" count=\"1\" factor_health=\"3\"/>"
      "<g enemy_id=\"fighter\" path_id=\"2\" start_time=\"6\" count=\"1\"/>"
      "<g enemy_id=\"motorcycle\" path_id=\"1\" start_time=\"2\" count=\"1\"/>"
      "</enemies></wave>");
  m_world->startWave(0);
  std::map<std::uint32_t, std::vector<cWave::sGroupInfo>> groups;
  groups[9].push_back({});  // other paths' entries stay
  m_world->collectCurrentWaveGroups(groups, 2.0f);
  // The three keys are paths 1 and 2, filled by the call, and 9, put in beforehand.
  ASSERT_EQ(groups.size(), 3u);
  // The limit is strict: a group due exactly at the given time is left out.
  ASSERT_EQ(groups[1].size(), 2u);      // the motorcycle at 2.0 is not still to come
  // The light tank comes second in the file but first here, so the order is not simply the file's.
  EXPECT_EQ(groups[1][0].unitKind, 1);  // equal times: the stronger first
  EXPECT_FLOAT_EQ(groups[1][0].healthFactor, 3.0f);
  EXPECT_EQ(groups[1][1].unitKind, 0);
  ASSERT_EQ(groups[2].size(), 1u);
  EXPECT_EQ(groups[2][0].unitKind, 2);
  EXPECT_FLOAT_EQ(groups[2][0].nextRelease, 6.0f);
  EXPECT_EQ(groups[9].size(), 1u);
}

// Factors from the file are finite and not negative; a unit needs health and
// movement above 0. Anything else is read as 1 and reported.
TEST_F(WaveTest, FactorsOutOfRangeAreReadAsOne) {
  struct Row {
    const char* attributes;
    sWaveModifiers expected;
  };
  auto factors = [](float speedMove, float speedAttack, float hitPower, float health, float perk,
                    float money) {
    // The values are positional and must follow the field order of sWaveModifiers, in which health
    // comes before perk and money.
    return sWaveModifiers{speedMove, speedAttack, hitPower, health, perk, money, 0};
  };
  // Zero is kept for money, hit power, attack speed and perk but not for health or movement. 1e39
  // is beyond the largest float, about 3.4e38, so it counts as not finite.
  const Row rows[] = {
      {"factor_money=\"0\" factor_hit_power=\"0\" factor_speed_attack=\"0\" factor_perk=\"0\"",
       factors(1, 0, 0, 1, 0, 0)},
      {"factor_health=\"0\" factor_speed_move=\"0\"", factors(1, 1, 1, 1, 1, 1)},
      {"factor_health=\"-3\" factor_money=\"-1\" factor_perk=\"-2\"", factors(1, 1, 1, 1, 1, 1)},
      {"factor_health=\"inf\" factor_speed_move=\"nan\" factor_money=\"1e39\"",
       factors(1, 1, 1, 1, 1, 1)},
      {"factor_health=\"2.5\" factor_money=\"3\"", factors(1, 1, 1, 2.5f, 1, 3)},
  };
  std::string groups;
  // One group per row, in the same order, lets the loop below pair group i with row i; the size
  // check catches a dropped group.
  for (const Row& row : rows)
    groups +=
        "<g enemy_id=\"soldier\" path_id=\"1\" count=\"1\" " + std::string(row.attributes) + "/>";
  start("<wave><enemies>" + groups + "</enemies></wave>");
  const cWave* wave = m_world->getMissionManager()->getWave(0);
  ASSERT_NE(wave, nullptr);
  ASSERT_EQ(wave->getGroups().size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const sWaveModifiers& got = wave->getGroups()[i].fileModifiers;
    const sWaveModifiers& want = rows[i].expected;
    SCOPED_TRACE(rows[i].attributes);
    EXPECT_EQ(got.speedMove, want.speedMove);
    EXPECT_EQ(got.speedAttack, want.speedAttack);
    EXPECT_EQ(got.hitPower, want.hitPower);
    EXPECT_EQ(got.health, want.health);
    EXPECT_EQ(got.perk, want.perk);
    EXPECT_EQ(got.money, want.money);
  }
  EXPECT_TRUE(logged("(WW) cWave: factor_health -3.000000 read as 1"));
}

TEST_F(WaveTest, WaveIndexWrapsUnlessATournamentRuns) {
  start(
      "<wave><enemies><g enemy_id=\"soldier\" path_id=\"1\" count=\"1\"/></enemies></wave>"
      "<wave><enemies><g enemy_id=\"fighter\" path_id=\"2\" count=\"1\"/></enemies></wave>");
  // With two waves, index 3 wraps to 3 % 2 = 1; in a tournament the same call keeps 3.
  m_world->startWave(3);
  EXPECT_EQ(m_world->getCurrentWaveIndex(), 1u);
  m_state->m_tournamentBattle = true;
  m_world->startWave(3);
  EXPECT_EQ(m_world->getCurrentWaveIndex(), 3u);
  // Past the last wave the world steps nothing and reports nothing released.
  EXPECT_FALSE(m_world->update(kStep));
  EXPECT_TRUE(m_spawner->releases.empty());
}

TEST_F(WaveTest, WithoutASpawnerNothingIsReleased) {
  start("<wave><enemies><g enemy_id=\"soldier\" count=\"1\"/></enemies></wave>");
  m_world->startWave(0);
  iWaveSpawner* spawner = m_spawner;
  // Clearing the member first keeps the fixture from reaching the deleted spawner later. The wave
  // is already running by then, and its unreleased soldier keeps update from returning true.
  m_spawner = nullptr;
  delete spawner;
  EXPECT_FALSE(m_world->update(kStep));
  EXPECT_FALSE(m_world->update(kStep));
}

// The same mission played twice releases the same units at the same steps.
TEST_F(WaveTest, ReleasesAreTheSameOnEveryRun) {
  writeData("game/worlds.xml", test::readFile(test::sourceDir() + "/data/game/worlds.xml"));
  for (const char* name : {"game/world_1.xml", "game/world_2.xml", "game/world_3.xml",
                           "game/masks/world_1_mission_1.mask"})
    copyBundled(name);
  ASSERT_TRUE(startBattle());
  std::vector<std::vector<int>> records;
  for (int run = 0; run < 2; ++run) {
    auto world = loadLevel();
    // The spawner serves both runs, so its record and step count start over with each new world.
    m_spawner->releases.clear();
    m_spawner->step = 0;
    std::vector<int> record;
    for (unsigned wave = 0; wave < world->getWaveCount(); ++wave) {
      world->startWave(static_cast<int>(wave));
      // At most 40 s are played per wave, less if update reports the end. The step count runs on
      // through the waves, so a delay in one also shows in the steps of later ones.
      for (int step = 0; step < 60 * 40; ++step) {
        ++m_spawner->step;
        if (world->update(kStep)) break;
      }
      record.push_back(static_cast<int>(world->getCurrentWaveIndex()));
    }
    for (const auto& release : m_spawner->releases) {
      record.push_back(release.step);
      record.push_back(release.request.unitType);
      record.push_back(static_cast<int>(release.request.pathId));
    }
    records.push_back(record);
  }
  // Two empty records would be equal too, so this makes sure that units really were released; each
  // adds three numbers and each wave one.
  EXPECT_GT(records[0].size(), 4u * 20u);
  EXPECT_EQ(records[0], records[1]);
}

}  // namespace
