// A designer's session over the first mission of the campaign, by pointer
// only: tower cells, a new path with a satellite, a point deleted, an object
// place dragged, crossroads added and removed, a bridge moved and its points
// placed, then "save all". A fresh world then loads the saved mission through
// the battle's own loader and must find the level the editor holds; saving
// again without edits writes the same bytes, and the file is well-formed XML.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "Editor/cBridgesEditorMode.h"
#include "Editor/cCrossroadsEditorMode.h"
#include "Editor/cObjectsEditorMode.h"
#include "Editor/cPathEditorMode.h"
#include "Editor/cTowerEditorMode.h"
#include "EditorFixture.h"
#include "Engine/cXML.h"
#include "Gfx/path/cPath.h"

namespace {

class EditorRoundTrip : public editortest::EditorFixture {
 protected:
  void SetUp() override {
    useBundledWorld();
    ASSERT_TRUE(startEditor());
  }
  // The level as a new battle loads it from the saved files.
  std::unique_ptr<cWorld> reloadedWorld() {
    auto world = std::make_unique<cWorld>();
    EXPECT_TRUE(world->loadWorld(0));
    EXPECT_TRUE(world->loadMission(0));
    return world;
  }
};

TEST_F(EditorRoundTrip, EverythingShapedByPointerReadsBackThroughTheBattleLoader) {
  const std::string maskPath = "game/masks/world_1_mission_1.mask";
  auto& cells = mode<cTowerEditorMode>(0);
  const std::vector<std::uint8_t> maskBefore = cells.getMask();
  for (int x : {400, 440, 480}) clickAt(x, 400);

  clickNextMode();
  auto& paths = mode<cPathEditorMode>(1);
  const std::size_t pathsBefore = paths.getPaths().size();
  clickPanel(0);  // add path
  clickAt(300, 100);
  for (auto [x, y] : {std::pair{400, 120}, std::pair{500, 140}, std::pair{600, 160}}) {
    clickPanel(50);  // add point to path
    clickAt(x, y);
  }
  cPath* main = paths.getSelectedPath();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->getBasePointCount(), 4u);
  clickPanel(100);  // add alternative path to selected
  clickAt(300, 300);
  for (auto [x, y] : {std::pair{350, 320}, std::pair{400, 340}}) {
    clickPanel(50);
    clickAt(x, y);
  }
  cPath* satellite = paths.getSelectedPath();
  ASSERT_NE(satellite, main);
  EXPECT_TRUE(main->hasSatellitePath(satellite));
  // One more point on the main path, then "delete point" and a hover over it.
  moveTo(600, 160);
  clickPanel(50);
  clickAt(700, 180);
  EXPECT_EQ(main->getBasePointCount(), 5u);
  clickPanel(170);
  moveTo(700, 180);
  EXPECT_EQ(main->getBasePointCount(), 4u);
  EXPECT_EQ(paths.getPaths().size(), pathsBefore + 2);

  clickNextMode();
  auto& objects = mode<cObjectsEditorMode>(2);
  const cObjectPlace first = objects.getObjects()[0];
  dragFromTo(static_cast<int>(first.position.x), static_cast<int>(first.position.y), 200, 430);
  EXPECT_EQ(objects.getObjects()[0].position, Engine::cVector2(200, 430));

  clickNextMode();
  auto& crossroads = mode<cCrossroadsEditorMode>(3);
  ASSERT_EQ(crossroads.getCrossroads().size(), 1u);
  dragFromTo(300, 600, 340, 600);
  clickAt(790, 386);  // inside the bundled crossroad: removed, nothing drawn out
  ASSERT_EQ(crossroads.getCrossroads().size(), 1u);
  EXPECT_EQ(crossroads.getCrossroads().front().position, Engine::cVector2(300, 600));
  EXPECT_EQ(crossroads.getCrossroads().front().radius, 40.0f);

  clickNextMode();
  auto& bridges = mode<cBridgesEditorMode>(4);
  dragFromTo(562, 336, 540, 300);
  clickPanel(0);  // move bridges/points
  EXPECT_FALSE(bridges.isMoveMode());
  clickAt(572, 478);
  clickAt(480, 520);  // off the picture: its enter point
  clickAt(660, 440);  // and its exit point
  EXPECT_EQ(bridges.getBridges()[0].position, Engine::cVector2(540, 300));
  EXPECT_EQ(bridges.getBridges()[1].enterPos, Engine::cVector2(480, 520));
  EXPECT_EQ(bridges.getBridges()[1].exitPos, Engine::cVector2(660, 440));

  clickSaveAll();
  EXPECT_EQ(m_editor->getInfo(), L"bridges editor mode") << testing::PrintToString(m_log);
  const std::string worldPath = "game/world_1.xml";
  EXPECT_EQ(m_editor->getWrittenFiles(), (std::set<std::string>{worldPath, maskPath}));

  auto world = reloadedWorld();
  const sMissionLevel& level = world->getLevel();
  // Every mask byte: the three clicked cells moved on by one.
  ASSERT_EQ(level.mask.size(), maskBefore.size());
  EXPECT_EQ(level.mask, cells.getMask());
  int changed = 0;
  for (std::size_t i = 0; i < maskBefore.size(); ++i) changed += level.mask[i] != maskBefore[i];
  EXPECT_EQ(changed, 3);

  ASSERT_EQ(level.bridges.size(), bridges.getBridges().size());
  for (std::size_t i = 0; i < level.bridges.size(); ++i) {
    EXPECT_EQ(level.bridges[i].position, bridges.getBridges()[i].position) << i;
    EXPECT_EQ(level.bridges[i].enter, bridges.getBridges()[i].enterPos) << i;
    EXPECT_EQ(level.bridges[i].exit, bridges.getBridges()[i].exitPos) << i;
  }
  ASSERT_EQ(level.crossroads.size(), 1u);
  EXPECT_EQ(level.crossroads[0].position, Engine::cVector2(300, 600));
  EXPECT_EQ(level.crossroads[0].radius, 40.0f);
  ASSERT_EQ(level.objects.size(), objects.getObjects().size());
  for (std::size_t i = 0; i < level.objects.size(); ++i) {
    EXPECT_EQ(level.objects[i].id, objects.getObjects()[i].id) << i;
    EXPECT_EQ(level.objects[i].position, objects.getObjects()[i].position) << i;
  }
  // Paths and satellites, in the editor's order, each satellite on its holder.
  std::vector<sMissionLevel::sPath> saved = level.paths;
  saved.insert(saved.end(), level.satellites.begin(), level.satellites.end());
  ASSERT_EQ(saved.size(), paths.getPaths().size());
  for (std::size_t i = 0; i < saved.size(); ++i) {
    const cPath* edited = paths.getPaths()[i];
    EXPECT_EQ(saved[i].id, edited->getId()) << i;
    EXPECT_EQ(saved[i].points, edited->getBasePoints()) << i;
  }
  const sMissionLevel::sPath& newSatellite = level.satellites.back();
  EXPECT_EQ(newSatellite.points.size(), 3u);
  EXPECT_EQ(newSatellite.satelliteOf, level.paths.back().id);
  cPath* loadedMain = world->getPathById(level.paths.back().id);
  ASSERT_NE(loadedMain, nullptr);
  ASSERT_EQ(loadedMain->getSatellites().size(), 1u);
  EXPECT_EQ(loadedMain->getSatellites()[0]->getId(), newSatellite.id);

  // A second save without edits writes the same bytes.
  const std::string firstText = userFile(worldPath);
  const std::string firstMask = userFile(maskPath);
  ASSERT_FALSE(firstText.empty());
  clickSaveAll();
  EXPECT_EQ(userFile(worldPath), firstText);
  EXPECT_EQ(userFile(maskPath), firstMask);
  EXPECT_EQ(firstMask.size(), maskBefore.size());

  // The text is well-formed XML for the system's own checker (or, on a
  // machine without it, for the engine's reader).
  const std::string plain = (m_root.path() / "world_1.xml").string();
  std::ofstream(plain, std::ios::binary) << firstText;
  if (std::system("command -v xmllint > /dev/null 2>&1") == 0) {
    const std::string command = "xmllint --noout '" + plain + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << firstText.substr(0, 400);
  } else {
    Engine::cXML doc(plain);
    EXPECT_FALSE(doc.loadFailed());
    EXPECT_GT(doc.getChildCount(), 0);
  }
}

}  // namespace
