// Missions read from real world files: the field offset, the cell grid and
// its mask, paths and satellites, the stop point, tower places, the money
// values and the waves with the difficulty folded in.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Battle/cMissionManager.h"
#include "Battle/cWave.h"
#include "BattleFixture.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Progress/MissionAwards.h"

namespace {

using battletest::BattleFixture;

// A straight path of n points from (x0, y) to the right, 100 units apart.
std::string straightPath(int id, float x0, float y, int n, const std::string& extra = "") {
  std::string out = "<path id=\"" + std::to_string(id) + "\"" + extra + ">";
  for (int i = 0; i < n; ++i)
    out += "<p point=\"" + std::to_string(x0 + 100.0f * i) + "," + std::to_string(y) + "\"/>";
  return out + "</path>";
}

std::string missionWith(const std::string& background, const std::string& rest = "",
                        int width = 1024, int height = 768) {
  return "<mission money_start=\"300\" lives=\"12\" money_finish=\"10,20,30,40,50\"" + rest +
         "><background mask=\"game/m.mask\" box_exploding_pos=\"900,380\">"
         "<background rect=\"0,0," +
         std::to_string(width) + "," + std::to_string(height) + "\"/>" + background +
         "</background></mission>";
}

class WorldLoadTest : public BattleFixture {
 protected:
  void start(const std::string& worldFile, const std::string& mask = std::string(520, '\0')) {
    writeData("game/worlds.xml", battletest::catalogue());
    writeData("game/w1.xml", worldFile);
    writeData("game/m.mask", mask);
    ASSERT_TRUE(startBattle());
  }
};

struct OffsetRow {
  int width, height;
  float offsetX, offsetY;
};
class WorldOffsetTest : public WorldLoadTest, public ::testing::WithParamInterface<OffsetRow> {};

TEST_P(WorldOffsetTest, FieldOffsetMovesEveryPositionOfTheFile) {
  const OffsetRow row = GetParam();
  const std::string bg = "<pathes>" + straightPath(1, 0, 300, 5) +
                         "</pathes>"
                         "<extra_tower_places><p position=\"500,100\"/></extra_tower_places>";
  start("<w>" + missionWith(bg, "", row.width, row.height) + "</w>");
  auto world = loadLevel();
  Engine::cVector2 offset;
  world->getFieldOffset(offset);
  EXPECT_FLOAT_EQ(offset.x, row.offsetX);
  EXPECT_FLOAT_EQ(offset.y, row.offsetY);
  Engine::cVector2 first;
  ASSERT_TRUE(world->getPaths().at(0)->getSample(0, &first));
  EXPECT_NEAR(first.x, row.offsetX, 0.01f);
  EXPECT_NEAR(first.y, 300 + row.offsetY, 0.01f);
  EXPECT_FLOAT_EQ(world->getExtraTowerPlaces().at(0).x, 500 + row.offsetX);
  EXPECT_FLOAT_EQ(world->getBoxExplodingPos().y, 380 + row.offsetY);
  // The grid always covers the 1024 x 768 reference field.
  EXPECT_EQ(world->getColumns(), 26);
  EXPECT_EQ(world->getRows(), 20);
  EXPECT_FLOAT_EQ(world->getGridOrigin().x, -8 + row.offsetX);
  EXPECT_FLOAT_EQ(world->getGridOrigin().y, -16 + row.offsetY);
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, WorldOffsetTest,
                         ::testing::Values(OffsetRow{1024, 768, 0, 0}, OffsetRow{1366, 768, 171, 0},
                                           OffsetRow{1024, 868, 0, 50}));

class WorldMaskTest : public WorldLoadTest, public ::testing::WithParamInterface<int> {};

TEST_P(WorldMaskTest, MaskOfExactlyRowsTimesColumnsBytesOrNone) {
  std::string mask(520, '\0');
  mask[2 * 26 + 2] = 2;  // row 2, column 2
  mask[0] = 1;           // row 0, column 0
  mask[519] = 1;         // the last cell
  mask.resize(static_cast<std::size_t>(GetParam()), '\1');
  start("<w>" + missionWith("<extra_tower_places><p position=\"600,600\"/></extra_tower_places>") +
            "</w>",
        mask);
  auto world = loadLevel();
  ASSERT_EQ(world->getMask().size(), 520u);
  const bool read = mask.size() == 520;
  // (100, 100) lies in cell (2, 2): 108 / 40 and 116 / 40.
  EXPECT_EQ(world->isBuildable(Engine::cVector2(100, 100)), read ? 2 : 0);
  EXPECT_EQ(world->isBuildable(Engine::cVector2(-8, -16)), read ? 1 : 0);
  EXPECT_EQ(world->isBuildable(Engine::cVector2(1015, 751)), read ? 1 : 0);
  // Left of the grid and at the field's width past the origin are outside.
  EXPECT_EQ(world->isBuildable(Engine::cVector2(-8.5f, 0)), 0);
  EXPECT_EQ(world->isBuildable(Engine::cVector2(-8 + 1024, 0)), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorldMaskTest, ::testing::Values(520, 519, 521));

TEST_F(WorldLoadTest, TowerPlacesSnapAndCollect) {
  std::string mask(520, '\0');
  mask[5] = 1;
  start("<w>" + missionWith("<extra_tower_places><p position=\"300,300\"/></extra_tower_places>") +
            "</w>",
        mask);
  auto world = loadLevel();
  struct Row {
    Engine::cVector2 in, out;
  };
  for (const Row& row :
       {Row{{100, 100}, {92, 84}}, Row{{281, 281}, {300, 300}},  // 19 units away on both axes
        Row{{280, 300}, {292, 284}}}) {                          // exactly half a cell: not inside
    Engine::cVector2 p = row.in;
    world->snapToTowerCell(p);
    EXPECT_FLOAT_EQ(p.x, row.out.x) << row.in.x;
    EXPECT_FLOAT_EQ(p.y, row.out.y) << row.in.x;
  }
  EXPECT_EQ(world->isBuildable(Engine::cVector2(300, 319.5f)), 1);
  std::vector<Engine::cVector2> centres;
  world->collectCellCenters(1, centres);
  ASSERT_EQ(centres.size(), 2u);
  EXPECT_FLOAT_EQ(centres[0].x, 5 * 40 - 8 + 20);
  EXPECT_FLOAT_EQ(centres[0].y, -16 + 20);
  EXPECT_FLOAT_EQ(centres[1].x, 300);
  world->collectCellCenters(2, centres);
  EXPECT_TRUE(centres.empty());
}

// Three points make a curve, as the level editor draws and saves it; two
// make none and the path goes, with the satellite it held.
TEST_F(WorldLoadTest, PathsNeedThreePointsAndSatellitesAnOwner) {
  const std::string bg = "<pathes>" + straightPath(1, 0, 100, 2) + straightPath(2, 0, 300, 4) +
                         straightPath(3, 0, 500, 3) + "</pathes><satellite_pathes>" +
                         straightPath(21, 0, 320, 4, " satellite_of=\"2\"") +
                         straightPath(11, 0, 120, 4, " satellite_of=\"1\"") + "</satellite_pathes>";
  start("<w>" + missionWith(bg) + "</w>");
  auto world = loadLevel();
  ASSERT_EQ(world->getPaths().size(), 2u);
  EXPECT_EQ(world->getPaths()[0]->getId(), 2);
  ASSERT_NE(world->getPathById(3), nullptr);
  EXPECT_GT(world->getPathById(3)->getSampleCount(), 0u);
  ASSERT_EQ(world->getPaths()[0]->getSatellites().size(), 1u);
  EXPECT_EQ(world->getPaths()[0]->getSatellites()[0]->getId(), 21);
  EXPECT_GT(world->getPaths()[0]->getSatellites()[0]->getSampleCount(), 0u);
  EXPECT_EQ(world->getPathById(1), nullptr);
  EXPECT_TRUE(logged("(WW) cWorld: path 1 has too few points; dropped"));
  EXPECT_TRUE(logged("(EE) Path id 1 not found."));
  // The level keeps what the file said, dropped paths included.
  EXPECT_EQ(world->getLevel().paths.size(), 3u);
  EXPECT_EQ(world->getLevel().satellites.size(), 2u);
  EXPECT_EQ(world->getLevel().satellites[1].satelliteOf, 1);
}

TEST_F(WorldLoadTest, StopPointLiesBeforeThePathNearestToATowerPlace) {
  // Path 1 runs along y = 100, path 2 along y = 400. The second place lies
  // nearer to a path (10 units) than the first (50), so it decides; the
  // third is farther than that and changes nothing.
  const std::string bg = "<pathes>" + straightPath(1, 0, 100, 8) + straightPath(2, 0, 400, 8) +
                         "</pathes><extra_tower_places><p position=\"300,150\"/>"
                         "<p position=\"500,410\"/><p position=\"600,180\"/></extra_tower_places>";
  start("<w>" + missionWith(bg) + "</w>");
  auto world = loadLevel();
  EXPECT_EQ(cWorld::kStopPointSamples, 67);
  cPath* path = world->getPathById(2);
  ASSERT_NE(path, nullptr);
  const unsigned nearest = path->findNearestSample(500, 410);
  Engine::cVector2 expected;
  ASSERT_TRUE(path->getSample(nearest - 67, &expected));
  EXPECT_FLOAT_EQ(m_constructions->getStopPoint().x, expected.x);
  EXPECT_FLOAT_EQ(m_constructions->getStopPoint().y, expected.y);
}

TEST_F(WorldLoadTest, StopPointNearThePathStartFallsBackToTheOrigin) {
  const std::string bg =
      "<pathes>" + straightPath(1, 0, 100, 8) +
      "</pathes><extra_tower_places><p position=\"5,110\"/></extra_tower_places>";
  start("<w>" + missionWith(bg) + "</w>");
  m_constructions->setStopPoint(Engine::cVector2(1, 1));
  auto world = loadLevel();
  EXPECT_FLOAT_EQ(m_constructions->getStopPoint().x, 0.0f);
  EXPECT_FLOAT_EQ(m_constructions->getStopPoint().y, 0.0f);
}

class WorldBasePlaceTest : public WorldLoadTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WorldBasePlaceTest, WithoutTowerPlacesTheBaseGivesOne) {
  std::string mission = missionWith("", "", 1366, 768);
  if (GetParam())
    mission.insert(mission.find("box_exploding_pos"), "tower_place_on_box=\"800,300\" ");
  start("<w>" + mission + "</w>");
  auto world = loadLevel();
  ASSERT_EQ(world->getExtraTowerPlaces().size(), 1u);
  EXPECT_FLOAT_EQ(world->getExtraTowerPlaces()[0].x, GetParam() ? 971 : 171);
  EXPECT_TRUE(logged("(WW) Obsolete attribute, see task #10948 for details!"));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAttribute, WorldBasePlaceTest, ::testing::Bool());

TEST_F(WorldLoadTest, MoneyAndLivesGoToTheGameState) {
  start("<w missions_to_open_next_world=\"3\">" + missionWith("") +
        "<mission lives=\"5\" money_finish=\"1,2,3\"/></w>");
  auto world = loadLevel();
  EXPECT_EQ(m_state->getMoney(), 300);
  EXPECT_EQ(m_state->m_lives, 12);
  EXPECT_EQ(m_state->getIntValue("mission_lives_start", 0), 12);
  EXPECT_EQ(world->getMissionsToOpenNextWorld(), 3);
  EXPECT_EQ(world->getTitle(), L"Test Ground");
  EXPECT_EQ(world->getWorldNumber(), 7);
  struct Row {
    int level, money;
  };
  for (const Row& row : {Row{1, 40}, Row{2, 30}, Row{3, 50}, Row{4, 60}, Row{0, 0}})
    EXPECT_EQ(world->getMoneyFinishForLevel(row.level), row.money) << row.level;
  int parts[3];
  world->splitMoneyFinish(parts, 35);
  EXPECT_EQ(parts[2], 10);
  EXPECT_EQ(parts[1], 20);
  EXPECT_EQ(parts[0], 5);
  // A second mission without "money_start" keeps the first one's money.
  ASSERT_TRUE(world->loadMission(1));
  EXPECT_EQ(world->getMoneyStart(), 300);
  EXPECT_EQ(m_state->m_lives, 5);
  // Without a background nothing of the first mission's level stays.
  EXPECT_EQ(world->getColumns(), 0);
  EXPECT_TRUE(world->getExtraTowerPlaces().empty());
  EXPECT_EQ(world->isBuildable(Engine::cVector2(100, 100)), 0);
  EXPECT_EQ(world->getMoneyFinishTotal(), 6);
  EXPECT_EQ(world->getMoneyFinishValue3(), 0);
  EXPECT_FALSE(world->loadMission(2));
}

// Numbers no mission can mean: star awards below 0, above what one value may
// give, or no number at all; money below 0 and lives below 1. Each is refused
// or clamped with one warning line, every award alike (a defeat pays no more
// than kMaxMissionAward stars whatever the file says), so every sum the
// battle takes of them stays in range; refused lives become 20, so the
// mission is not lost at its first step.
TEST_F(WorldLoadTest, MoneyAndCountsOutOfRangeAreClampedWithAWarning) {
  start(
      "<w>"
      "<mission money_start=\"-50\" lives=\"-3\""
      " money_finish=\"2147483647,99999999999,-1,-7,2147483647\"/>"
      "<mission lives=\"20\" money_finish=\"40,30,20,x,9\"/>"
      "<mission lives=\"20\" money_finish=\"0,100000,3,2,1\"/></w>");
  const auto count = [&](const std::string& text) {
    int n = 0;
    for (std::size_t at = m_log.find(text); at != std::string::npos; at = m_log.find(text, at + 1))
      ++n;
    return n;
  };
  auto world = loadLevel();
  EXPECT_EQ(world->getMoneyStart(), 0);
  EXPECT_EQ(m_state->getMoney(), 0);
  EXPECT_EQ(m_state->m_lives, 20);
  EXPECT_EQ(world->getMoneyFinishForLevel(4), 2 * kMaxMissionAward);
  EXPECT_EQ(world->getMoneyFinishForLevel(3), kMaxMissionAward);
  EXPECT_EQ(world->getMoneyFinishForLevel(2), 0);
  EXPECT_EQ(world->getMoneyFinishValue3(), 0);
  EXPECT_EQ(world->getMoneyFinishValue4(), kMaxMissionAward);
  const char* const warnings[] = {
      "(WW) money_finish value 0 (2147483647) is out of 0..100000; 100000 is used",
      "(WW) money_finish value 1 (99999999999) is out of 0..100000; 100000 is used",
      "(WW) money_finish value 2 (-1) is out of 0..100000; 0 is used",
      "(WW) money_finish value 3 (-7) is out of 0..100000; 0 is used",
      "(WW) money_finish value 4 (2147483647) is out of 0..100000; 100000 is used",
      "(WW) mission money_start -50 is below 0; 0 is used",
      "(WW) mission lives -3 is below 1; 20 is used"};
  for (const char* line : warnings) EXPECT_EQ(count(line), 1) << line << "\n" << m_log;

  // A value that is no number: it and those after it are 0.
  m_log.clear();
  ASSERT_TRUE(world->loadMission(1));
  EXPECT_EQ(world->getMoneyFinishTotal(), 90);
  EXPECT_EQ(world->getMoneyFinishValue3(), 0);
  EXPECT_EQ(world->getMoneyFinishValue4(), 0);
  EXPECT_EQ(count("(WW) money_finish value 3 ('x') is not a number; it and the values after "
                  "it are 0"),
            1)
      << m_log;

  // The largest value itself is taken as it stands.
  m_log.clear();
  ASSERT_TRUE(world->loadMission(2));
  EXPECT_EQ(world->getMoneyFinishTotal(), kMaxMissionAward + 3);
  EXPECT_EQ(m_log.find("(WW)"), std::string::npos) << m_log;
}

TEST_F(WorldLoadTest, WavesDropUnknownUnitsAndFoldInTheDifficulty) {
  const std::string waves =
      "<waves>"
      "<wave><enemies><g enemy_id=\"soldier\" factor_health=\"2\" factor_money=\"3\""
      " color=\"FF112233\" path_id=\"4\" count=\"2\"/><g enemy_id=\"dragon\" count=\"9\"/>"
      "</enemies></wave>"
      "<wave><enemies><g enemy_id=\"dragon\"/></enemies></wave>"
      "<wave/>"
      "<wave><enemies><g enemy_id=\"fighter\" boss=\"2\"/></enemies></wave>"
      "</waves>";
  start("<w><mission>" + battletest::roadsOnly({0, 4}) + waves + "</mission><mission>" + waves +
        "</mission></w>");
  m_state->setComplexity(1);
  auto world = loadLevel();
  ASSERT_EQ(world->getWaveCount(), 2u);
  const cWave::sEnemyGroup& g = world->getMissionManager()->getWave(0)->getGroups().at(0);
  EXPECT_FLOAT_EQ(g.modifiers.health, 3.0f);
  EXPECT_FLOAT_EQ(g.modifiers.hitPower, 1.25f);
  EXPECT_FLOAT_EQ(g.modifiers.speedAttack, 0.5f);
  EXPECT_FLOAT_EQ(g.modifiers.speedMove, 2.0f);
  EXPECT_FLOAT_EQ(g.modifiers.money, 3.0f);
  EXPECT_FLOAT_EQ(g.fileModifiers.health, 2.0f);
  EXPECT_EQ(g.color, 0xFF112233u);
  EXPECT_EQ(g.pathId, 4u);
  EXPECT_EQ(world->getMissionManager()->getWave(0)->getGroupCount(), 1);
  EXPECT_TRUE(world->getMissionManager()->getWave(1)->getGroups().at(0).modifiers.isBoss);
  EXPECT_TRUE(world->currentWaveHasUnitKind(0));
  EXPECT_TRUE(world->nextWaveHasUnitKind(2));
  EXPECT_FALSE(world->nextWaveHasUnitKind(0));
  EXPECT_TRUE(world->hasRoad());

  // Without a background nothing of the geometry is read, and the waves,
  // whose units would have no road to walk, are left out.
  ASSERT_TRUE(world->loadMission(1));
  EXPECT_EQ(world->getColumns(), 0);
  EXPECT_TRUE(world->getExtraTowerPlaces().empty());
  EXPECT_FALSE(world->hasRoad());
  EXPECT_EQ(world->getWaveCount(), 0u);
  EXPECT_FALSE(world->hasPlayableWave());
}

TEST_F(WorldLoadTest, WaveCountdownRunsOverWaveStarts) {
  std::string waves = "<waves>";
  for (int i = 0; i < 5; ++i) waves += "<wave><enemies><g enemy_id=\"soldier\"/></enemies></wave>";
  start("<w><mission>" + battletest::roadsOnly() + waves + "</waves></mission></w>");
  auto world = loadLevel();
  world->startWave(3);
  world->startWaveCountdown();
  EXPECT_EQ(world->getWaveCountdown(), 2);
  world->startWave(4);
  EXPECT_EQ(world->getWaveCountdown(), 1);
  world->startWave(5);  // wraps to wave 0
  EXPECT_EQ(world->getCurrentWaveIndex(), 0u);
  EXPECT_EQ(world->getWaveCountdown(), -1);
  EXPECT_TRUE(world->takeCountdownExpired());
  EXPECT_FALSE(world->takeCountdownExpired());
  EXPECT_FALSE(world->isWaveCountdownActive());
  world->startWave(4);
  world->startWaveCountdown();
  EXPECT_EQ(world->getWaveCountdown(), 1);
  world->startWave(0);
  EXPECT_EQ(world->getWaveCountdown(), -1);
  // A mission load ends a running countdown.
  world->startWaveCountdown();
  ASSERT_TRUE(world->loadMission(0));
  EXPECT_EQ(world->getWaveCountdown(), -1);
}

TEST_F(WorldLoadTest, BadCataloguesAndPalettesAreReportedNotFatal) {
  writeData("game/worlds.xml", battletest::catalogue("rect=\"0,0,42,42\""));
  writeData("game/w1.xml",
            "<w>" + missionWith("<objects><o id=\"3\" position=\"10,10\"/></objects>") + "</w>");
  writeData("game/m.mask", std::string(520, '\1'));
  ASSERT_TRUE(startBattle());
  auto world = loadLevel();
  EXPECT_TRUE(logged("(EE) cWorld: 'game/worlds.xml' gives no positive cell_size"));
  EXPECT_TRUE(logged("(WW) cMissionManager: 1 objects but an empty objectslist"));
  EXPECT_EQ(world->getColumns(), 0);
  EXPECT_EQ(world->isBuildable(Engine::cVector2(100, 100)), 0);
  // Drawing with no palette and no grid draws what it can.
  world->drawBackground();
  world->drawCells(true);
  world->setFloatingPlatformSize(1);
  world->drawCells(false);
  EXPECT_FALSE(cWorld().loadWorld(1));
}

}  // namespace

namespace {

TEST_F(WorldLoadTest, MissionIconsComeFromTheWorldFile) {
  start(
      "<w><m/><m><mission_icon rect=\"0,0,32,32\" frames=\"2\" need_show_index=\"1\""
      " button_anchor=\"5\"/></m></w>");
  std::shared_ptr<cWorld::sMissionIconConfig>* first = loadMissionIcon(0, 0);
  std::shared_ptr<cWorld::sMissionIconConfig>* second = loadMissionIcon(0, 1);
  std::shared_ptr<cWorld::sMissionIconConfig>* missing = loadMissionIcon(3, 0);
  ASSERT_TRUE(first && second && missing);
  // Every record stays where it was handed out while more are added.
  EXPECT_FALSE((*first)->animation);
  EXPECT_FALSE((*first)->needShowIndex);
  ASSERT_TRUE((*second)->animation);
  EXPECT_EQ((*second)->animation->getFrameCount(), 2);
  EXPECT_TRUE((*second)->needShowIndex);
  EXPECT_EQ((*second)->buttonAnchor, 5u);
  EXPECT_FALSE((*missing)->animation);
  const std::weak_ptr<cWorld::sMissionIconConfig> kept = *second;
  { cWorld world; }  // a world going away empties the list
  EXPECT_TRUE(kept.expired());
}

}  // namespace
