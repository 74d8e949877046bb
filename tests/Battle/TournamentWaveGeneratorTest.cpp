// The tournament wave generator over a unit table of eight types (ids 0 to
// 7, as the tournament world has them): placeholders drawn and filled in a
// template, the tuning's counts, health and money factors, the mended
// faults (waves past the factor list, a health factor of 0, counts kept in
// range), the same fill for the same seed, and a harder next wave.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Battle/cMissionManager.h"
#include "Battle/cTournamentWaveGenerator.h"
#include "Battle/cWorld.h"
#include "Battle/cWave.h"
#include "BattleFixture.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Engine/MathHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"

namespace {

using battletest::BattleFixture;

// The position in this list becomes the unit's internal_id in SetUp. Keep the order: SetUp checks
// that fighter is 6, and the draw test expects the first six names from range 1.
const char* const kGeneratorUnits[] = {"soldier", "motorcycle", "tank_light", "tank_heavy",
                                       "spg",     "truck",      "fighter",    "bomber"};

class TournamentWaveGeneratorTest : public BattleFixture {
 protected:
  // Static calls on cEnemyManager hold the unit types, so they outlast a single test. SetUp
  // therefore replaces them with the table generated here, and TearDown drops them again.
  void SetUp() override {
    BattleFixture::SetUp();
    // The units differ only in name and id, so a result can depend on nothing else in the table;
    // factors and counts come from the tuning.
    std::string units = "<doc><units>";
    for (int id = 0; id < 8; ++id)
      units += "<" + std::string(kGeneratorUnits[id]) + " internal_id=\"" + std::to_string(id) +
               "\" kind=\"0\" health=\"10\" money=\"1\"/>";
    writeData("game/gen_units.xml", units + "</units></doc>");
    writeData("game/worlds.xml",
              "<c world_size=\"1024,768\"><cell cell_size=\"40\" rect=\"0,0,42,42\" frames=\"5\"/>"
              "<worlds><world world_number=\"2\" path=\"game/w1.xml\" units_path=\"game/gen_units.xml\">"
              "<title string=\"T\"/></world></worlds></c>");
    // The mission of the tournament test: a plain wave and a template.
    writeData("game/w1.xml",
              "<w><mission><background><background rect=\"0,0,1024,768\"/><pathes>"
              "<path id=\"1\"><p point=\"0,300\"/><p point=\"100,300\"/><p point=\"200,300\"/></path>"
              "</pathes></background><waves>"
              "<wave><enemies><a enemy_id=\"soldier\" path_id=\"1\" count=\"10\" delta_time=\"2\"/>"
              "</enemies></wave>"
              "<wave><enemies><a random=\"1\" enemy_id=\"soldier\" path_id=\"1\" count=\"%\" delta_time=\"1\"/>"
              "</enemies></wave></waves></mission></w>");
    // The default-constructed generator and the tournament battle at the end of the file read this
    // bundled tuning; the other tests pass their own text.
    copyBundled(cTournamentWaveGenerator::kTuningFile);
    ASSERT_TRUE(startBattle());
    // Whatever an earlier test loaded is dropped first, then the document is opened and its types
    // are read from it. The check on id 6 stops the test here if another table is still in use.
    cEnemyManager::resetWorldUnitsPaths();
    cEnemyManager::releaseEnemyUnitTypes();
    cEnemyManager::openEnemyUnitsDocument();
    cEnemyManager::loadEnemyUnitTypes();
    ASSERT_EQ(cEnemyManager::getEnemyUnitName(6), "fighter");
  }
  void TearDown() override {
    cEnemyManager::releaseEnemyUnitTypes();
    cEnemyManager::resetWorldUnitsPaths();
    BattleFixture::TearDown();
  }
  static std::unique_ptr<Engine::cXML> parse(const std::string& text) {
    return std::make_unique<Engine::cXML>(text.data(), text.size());
  }
  static std::string attr(Engine::iXML* wave, int group, const char* name) {
    Engine::iXML* enemies = nullptr;
    Engine::iXML* node = nullptr;
    if (!wave->getChild("enemies", enemies) || !enemies->getChildAt(group, node, nullptr))
      return "<none>";
    std::string value;
    Engine::parseStringW(value, node->getAttribute(name));
    return value;
  }
  // A generator from inline tuning.
  static cTournamentWaveGenerator generator(const std::string& tuning) {
    // The document dies when this function returns, so the generator must have read all its values
    // in the constructor; a node pointer kept inside it would dangle.
    auto doc = parse(tuning);
    return cTournamentWaveGenerator(doc.get());
  }
};

// Each entry serves a case: soldier has ordinary values, bomber a negative count and a health
// factor of 0, and the last wave entry no factor. Keep the spelling enemy_frequece, which is the
// name the generator reads the interval multiplier from.
const char* const kTuning =
    "<root><enemy_count delta=\"2.5\"/><enemy_frequece multiplier=\"0.9\"/><units_params>"
    "<unit enemy_id=\"soldier\" count=\"7\" delta_time=\"3\" factor_health=\"2\" factor_money=\"1.5\"/>"
    "<unit enemy_id=\"fighter\" count=\"4\" delta_time=\"2\" factor_health=\"2\" factor_money=\"1\"/>"
    "<unit enemy_id=\"bomber\" count=\"-9\" delta_time=\"5\" factor_health=\"0\" factor_money=\"2\"/>"
    "</units_params><waves_params><w factor_health=\"1.5\"/><w factor_health=\"2\"/><w/>"
    "</waves_params></root>";

TEST_F(TournamentWaveGeneratorTest, ReadsItsTuningAndKeepsDefaultsWithoutIt) {
  cTournamentWaveGenerator tuned = generator(kTuning);
  EXPECT_FLOAT_EQ(tuned.getCountDelta(), 2.5f);
  EXPECT_FLOAT_EQ(tuned.getIntervalMultiplier(), 0.9f);
  ASSERT_EQ(tuned.getUnitParams().size(), 3u);
  EXPECT_EQ(tuned.getUnitParams().at("soldier")[0], 7.0f);
  // The third wave repeats the second's factor; waves past the list keep the last.
  EXPECT_EQ(tuned.getWaveHealthFactors(), (std::vector<float>{1.5f, 2.0f, 2.0f}));
  EXPECT_EQ(tuned.waveHealthFactor(40), 2.0f);

  // A null document is allowed and leaves the built-in values, a count delta of 5 and an interval
  // multiplier of 0.01. Both differ from kTuning, so the checks above can't pass on defaults.
  cTournamentWaveGenerator plain(nullptr);
  EXPECT_FLOAT_EQ(plain.getCountDelta(), 5.0f);
  EXPECT_FLOAT_EQ(plain.getIntervalMultiplier(), 0.01f);
  EXPECT_TRUE(plain.getUnitParams().empty());
  EXPECT_EQ(plain.waveHealthFactor(3), 1.0f) << "no list: waves keep their health";

  // The bundled tuning names every unit of the tournament world.
  cTournamentWaveGenerator bundled;
  EXPECT_FLOAT_EQ(bundled.getIntervalMultiplier(), 0.9f);
  for (const char* unit : kGeneratorUnits) EXPECT_EQ(bundled.getUnitParams().count(unit), 1u) << unit;
}

TEST_F(TournamentWaveGeneratorTest, DrawsUnitsAndPathsByTheGroupsRange) {
  cTournamentWaveGenerator gen = generator(kTuning);
  std::set<std::string> randomOne;
  std::set<std::string> pathsOne;
  // Sixty rounds make a missed value unlikely: if the six units are equally likely, the chance
  // that one never turns up is about 0.01%.
  for (int round = 0; round < 60; ++round) {
    auto wave = parse(
        "<wave><enemies>"
        "<a random=\"1\" enemy_id=\"%\" path_id=\"%\"/>"
        "<b random=\"2\" enemy_id=\"%\" path_id=\"%\"/>"
        "<c random=\"1\" enemy_id=\"fighter\" path_id=\"%\"/>"
        "<d random=\"0\" enemy_id=\"%\" path_id=\"%\"/>"
        "<e enemy_id=\"%\"/>"
        "</enemies></wave>");
    gen.fillWaveTemplate(wave.get(), 0);
    randomOne.insert(attr(wave.get(), 0, "enemy_id"));
    pathsOne.insert(attr(wave.get(), 0, "path_id"));
    // Range 2 gives fighter in every round, never bomber, although bomber is in the table as id 7.
    EXPECT_EQ(attr(wave.get(), 1, "enemy_id"), "fighter");
    EXPECT_EQ(attr(wave.get(), 1, "path_id"), "2");
    // This group has range 1, whose drawn units walk path 0 or 1. Path 2 shows that the path
    // follows the unit named in the group, not the range.
    EXPECT_EQ(attr(wave.get(), 2, "path_id"), "2") << "a fixed unit of id 6 walks path 2";
    EXPECT_EQ(attr(wave.get(), 3, "enemy_id"), "%") << "random 0 leaves the group";
    EXPECT_EQ(attr(wave.get(), 4, "enemy_id"), "%") << "no random leaves the group";
  }
  EXPECT_EQ(randomOne, (std::set<std::string>{"soldier", "motorcycle", "tank_light", "tank_heavy",
                                              "spg", "truck"}));
  EXPECT_EQ(pathsOne, (std::set<std::string>{"0", "1"}));
}

TEST_F(TournamentWaveGeneratorTest, FillsCountsIntervalsAndFactors) {
  cTournamentWaveGenerator gen = generator(kTuning);
  // The attribute read back need not be the one holding the placeholder: filling factor_health
  // also writes factor_money.
  struct Case {
    const char* group;
    int waveNumber;
    const char* attribute;
    const char* expected;
  };
  // For soldier in wave 0, health is 2 * 1.5 = 3 and money 1.5 / 3 = 0.5, so tougher units pay
  // less; in wave 1 health is 2 * 2 = 4. A money placeholder beside a given health stays as it is.
  // The count is 7 at wave 20 and twice that at wave 21.
  const Case cases[] = {
      {"enemy_id=\"soldier\" count=\"%\"", 20, "count", "7"},
      {"enemy_id=\"soldier\" count=\"%\"", 21, "count", "14"},
      {"enemy_id=\"soldier\" delta_time=\"%\"", 0, "delta_time", "3"},
      {"enemy_id=\"soldier\" factor_health=\"%\"", 0, "factor_health", "3"},
      {"enemy_id=\"soldier\" factor_health=\"%\"", 0, "factor_money", "0.5"},
      {"enemy_id=\"soldier\" factor_health=\"%\"", 1, "factor_health", "4"},
      // Past the list: the last factor, not memory past its end.
      {"enemy_id=\"soldier\" factor_health=\"%\"", 9, "factor_health", "4"},
      {"enemy_id=\"soldier\" factor_health=\"2\" factor_money=\"%\"", 0, "factor_money", "%"},
      // A health factor of 0 pays the plain money factor, not infinity.
      {"enemy_id=\"bomber\" factor_health=\"%\"", 0, "factor_money", "2"},
      // A negative count in the tuning gives no units, not four billion.
      {"enemy_id=\"bomber\" count=\"%\"", 30, "count", "0"},
  };
  for (const Case& c : cases) {
    // The random attribute is needed even where nothing is drawn, because a group without it is
    // left alone.
    auto wave = parse(std::string("<wave><enemies><g random=\"1\" ") + c.group +
                      "/></enemies></wave>");
    gen.fillWaveTemplate(wave.get(), c.waveNumber);
    EXPECT_EQ(attr(wave.get(), 0, c.attribute), c.expected) << c.group << " wave " << c.waveNumber;
  }
}

TEST_F(TournamentWaveGeneratorTest, OneSeedFillsATemplateTheSameWay) {
  cTournamentWaveGenerator gen = generator(kTuning);
  const std::string text =
      "<wave><enemies><a random=\"3\" enemy_id=\"%\" path_id=\"%\"/>"
      "<b random=\"1\" enemy_id=\"%\" path_id=\"%\"/><c random=\"3\" enemy_id=\"%\" path_id=\"%\"/>"
      "</enemies></wave>";
  // Seeding inside the function makes each fill independent of the draws before it. The text is
  // parsed anew each time because filling overwrites the placeholders in the document.
  auto fill = [&](unsigned seed) {
    Engine::seedRandom(seed);
    auto wave = parse(text);
    gen.fillWaveTemplate(wave.get(), 0);
    std::string out;
    for (int g = 0; g < 3; ++g) out += attr(wave.get(), g, "enemy_id") + attr(wave.get(), g, "path_id") + ";";
    return out;
  };
  const std::string first = fill(77);
  EXPECT_EQ(fill(77), first);
  std::set<std::string> others;
  // Eleven seeds need only give two different results, so a chance match between some of them does
  // no harm.
  for (unsigned seed = 1; seed < 12; ++seed) others.insert(fill(seed));
  EXPECT_GT(others.size(), 1u) << "the seed decides the waves";
}

TEST_F(TournamentWaveGeneratorTest, NextWaveAddsUnitsAndShortensIntervals) {
  auto source = parse(
      "<wave><enemies><a enemy_id=\"soldier\" path_id=\"1\" count=\"10\" delta_time=\"2\"/>"
      "</enemies></wave>");
  cWave wave;
  wave.load(source.get());
  // Without a spawner the wave loads no group: give it one by hand.
  if (wave.getGroupCount() == 0) {
    // The values repeat those in the XML above, so the expectations below hold whichever way the
    // group came to be. Count and remaining start equal, as in a wave not yet begun.
    cWave::sEnemyGroup group;
    group.count = group.remaining = 10;
    group.deltaTime = 2.0f;
    wave.getGroups().push_back(group);
  }
  // The delta is added and the fraction cut off: 10 + 5 = 15, but 10 + 2.5 = 12.5 gives 12. The
  // interval is multiplied, 2 * 0.9 = 1.8.
  for (float delta : {5.0f, 2.5f}) {
    cTournamentWaveGenerator gen =
        generator("<r><enemy_count delta=\"" + std::to_string(delta) +
                  "\"/><enemy_frequece multiplier=\"0.9\"/></r>");
    // The caller owns the wave returned here, hence the unique_ptr.
    std::unique_ptr<cWave> next(gen.makeNextWave(wave));
    ASSERT_EQ(next->getGroupCount(), 1);
    EXPECT_EQ(next->getGroups()[0].count, delta == 5.0f ? 15u : 12u);
    EXPECT_EQ(next->getGroups()[0].remaining, next->getGroups()[0].count);
    EXPECT_FLOAT_EQ(next->getGroups()[0].deltaTime, 1.8f);
    // The second round starts from the same source, so a changed count would also spoil its
    // result.
    EXPECT_EQ(wave.getGroups()[0].count, 10u) << "the source wave stays";
  }
}

}  // namespace

namespace {

// A tournament battle goes on past its mission's waves, each wave made
// harder from the one before (the bundled tuning adds 2 units to a group);
// templates are filled when the mission loads.
TEST_F(TournamentWaveGeneratorTest, ATournamentBattleGoesOnPastItsWaves) {
  m_state->m_tournamentBattle = true;
  std::unique_ptr<cWorld> world = loadLevel();
  ASSERT_NE(world->getMissionManager(), nullptr);
  cMissionManager& waves = *world->getMissionManager();
  ASSERT_EQ(waves.getWaveCount(), 2);
  EXPECT_EQ(waves.getWave(1)->getGroups()[0].count, 12u) << "the bundled soldier count";
  // Only waves 0 and 1 exist, so asking for index 3 has to create two more. Each builds on the one
  // before: counts go 12, 14, 16 and the interval 1, 0.9, 0.81.
  world->startWave(3);
  ASSERT_EQ(waves.getWaveCount(), 4);
  EXPECT_EQ(waves.getWave(2)->getGroups()[0].count, 14u);
  EXPECT_EQ(waves.getWave(3)->getGroups()[0].count, 16u);
  EXPECT_NEAR(waves.getWave(3)->getGroups()[0].deltaTime, 0.81f, 1e-4f);
  m_state->m_tournamentBattle = false;
}

}  // namespace
