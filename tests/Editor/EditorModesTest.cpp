// Each mode's rules by pointer over small levels of our own: the tower-cell
// grid and its mask file, crossroads drawn out and removed, object places
// picked by their template, path ids. At zoom 1 over these levels a screen
// pixel is a unit of the file's coordinates.
#include <gtest/gtest.h>

#include "Editor/cBridgesEditorMode.h"
#include "Editor/cCrossroadsEditorMode.h"
#include "Editor/cObjectsEditorMode.h"
#include "Editor/cPathEditorMode.h"
#include "Editor/cTowerEditorMode.h"
#include "EditorFixture.h"
#include "Gfx/path/cPath.h"

namespace {

using editortest::smallCatalogue;
using editortest::smallWorld;

class EditorModes : public editortest::EditorFixture {
 protected:
  void start(const std::string& inside, const std::string& catalogue = smallCatalogue()) {
    writeData("game/worlds.xml", catalogue);
    writeData("game/w1.xml", smallWorld(inside));
    ASSERT_TRUE(startEditor());
  }
  void toMode(int index) {
    while (m_editor->getModeIndex() != index) m_editor->nextMode();
  }
};

struct GridRow {
  const char* worldSize;
  int cellSize;
  int columns;
  int rows;
  float originX;  // the background offset plus half the overhang, halved toward zero
  float originY;
};

class EditorGrid : public EditorModes, public testing::WithParamInterface<GridRow> {};

TEST_P(EditorGrid, CoversTheWorldWithWholeCellsAndAFileOfOneBytePerCell) {
  const GridRow& row = GetParam();
  start("", smallCatalogue(row.worldSize, row.cellSize));
  auto& cells = mode<cTowerEditorMode>(0);
  EXPECT_EQ(cells.getColumns(), row.columns);
  EXPECT_EQ(cells.getRows(), row.rows);
  EXPECT_EQ(cells.getOrigin(), Engine::cVector2(row.originX, row.originY));
  // No mask file yet: every cell allows small towers, and save makes the file.
  EXPECT_EQ(cells.getMask(), std::vector<std::uint8_t>(std::size_t(row.columns * row.rows), 1));
  ASSERT_TRUE(m_editor->saveAll());
  EXPECT_EQ(userFile("game/w1.mask"), std::string(std::size_t(row.columns * row.rows), '\1'));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, EditorGrid,
    testing::Values(GridRow{"1024,768", 64, 16, 12, 40.0f, 30.0f},
                    // 1001 wide: an overhang of 23, halved to 11, from an offset of 51.5.
                    GridRow{"1001,768", 64, 16, 12, 51.5f - 11.0f, 30.0f},
                    GridRow{"1000,700", 64, 16, 11, 52.0f - 12.0f, 64.0f - 2.0f}));

TEST_F(EditorModes, ACellCyclesThroughItsValuesOnePressAtATime) {
  writeData("game/w1.mask", std::string(16 * 12, '\0').replace(1, 1, "\5"));
  start("");
  auto& cells = mode<cTowerEditorMode>(0);
  ASSERT_EQ(cells.getMask()[1], 5);
  clickAt(64 + 10, 5);  // cell (1, 0), above the shell's buttons: 5 becomes 0
  EXPECT_EQ(cells.getMask()[1], 0);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    clickAt(300, 300);  // cell (4, 4)
    seen.push_back(cells.getMask()[4 * 16 + 4]);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
  // Holding the button and sweeping over other cells changes nothing more.
  const std::vector<std::uint8_t> before = cells.getMask();
  dragFromTo(500, 300, 700, 500);
  int changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != cells.getMask()[i];
  EXPECT_EQ(changed, 1);
  // On the grid's right edge: outside.
  const std::vector<std::uint8_t> after = cells.getMask();
  clickAt(16 * 64, 100);
  EXPECT_EQ(cells.getMask(), after);
}

TEST_F(EditorModes, AMaskOfAnotherLengthIsIgnoredAndRewrittenWhole) {
  writeData("game/w1.mask", std::string(16 * 12 + 7, '\2'));
  start("");
  auto& cells = mode<cTowerEditorMode>(0);
  EXPECT_EQ(cells.getMask(), std::vector<std::uint8_t>(16 * 12, 1));
  clickAt(200, 300);  // cell (3, 4)
  ASSERT_TRUE(m_editor->saveAll());
  std::string expected(16 * 12, '\1');
  expected[4 * 16 + 3] = '\2';
  EXPECT_EQ(userFile("game/w1.mask"), expected);
  EXPECT_EQ(cells.getMask()[4 * 16 + 3], 2);  // read back from the new file
}

TEST_F(EditorModes, ACellSizeOfZeroMakesNoGridAndWritesNoMask) {
  start("", smallCatalogue("1024,768", 0));
  auto& cells = mode<cTowerEditorMode>(0);
  EXPECT_EQ(cells.getColumns(), 0);
  EXPECT_TRUE(logged("(EE) cTowerEditorMode"));
  clickAt(100, 100);
  EXPECT_TRUE(m_editor->saveAll());
  EXPECT_EQ(userFile("game/w1.mask"), "");
}

TEST_F(EditorModes, CrossroadsAreDrawnOutPastTenUnitsAndRemovedFromInside) {
  start(
      "<crossroads><crossroad position=\"500,300\" radius=\"60\"/>"
      "<crossroad position=\"520,300\" radius=\"60\"/><crossroad position=\"200,200\" "
      "radius=\"0\"/>"
      "</crossroads>");
  toMode(3);
  auto& crossroads = mode<cCrossroadsEditorMode>(3);
  ASSERT_EQ(crossroads.getCrossroads().size(), 3u);
  dragFromTo(300, 600, 310, 600);  // exactly 10: not added
  EXPECT_EQ(crossroads.getCrossroads().size(), 3u);
  dragFromTo(300, 600, 311, 600);
  ASSERT_EQ(crossroads.getCrossroads().size(), 4u);
  EXPECT_EQ(crossroads.getCrossroads().back().radius, 11.0f);
  clickAt(560, 300);  // on the first circle's edge, inside the second: the second goes
  ASSERT_EQ(crossroads.getCrossroads().size(), 3u);
  EXPECT_EQ(crossroads.getCrossroads().front().position, Engine::cVector2(500, 300));
  clickAt(510, 300);  // inside the first only now
  clickAt(200, 200);  // a radius of 0 holds no point
  ASSERT_EQ(crossroads.getCrossroads().size(), 2u);
  EXPECT_EQ(crossroads.getCrossroads().front().radius, 0.0f);
  ASSERT_TRUE(m_editor->saveAll());
  const std::string text = userFile("game/w1.xml");
  EXPECT_NE(text.find("<crossroad position=\"200 200\" radius=\"0\"/>"), std::string::npos) << text;
  EXPECT_NE(text.find("<crossroad position=\"300 600\" radius=\"11\"/>"), std::string::npos);
}

TEST_F(EditorModes, ObjectPlacesUseTheirTemplateModuloTheCountAndKeepTheirIds) {
  start(
      "<objectslist><a rect=\"0,0,10,10\"/><b rect=\"0,0,100,100\"/><c rect=\"0,0,10,10\"/>"
      "</objectslist><objects><object id=\"7\" position=\"300,300\"/>"
      "<object position=\"600,300\"/></objects>");
  toMode(2);
  auto& objects = mode<cObjectsEditorMode>(2);
  ASSERT_EQ(objects.getObjects().size(), 2u);
  EXPECT_EQ(objects.getObjects()[1].id, 0u);  // no "id": template 0
  // Id 7 of three templates shows the 100-unit picture "b": hit 80 units in.
  dragFromTo(380, 380, 400, 400);
  EXPECT_EQ(objects.getObjects()[0].position, Engine::cVector2(400, 400));
  dragFromTo(615, 300, 700, 300);  // template "a" is 10 wide: missed
  EXPECT_EQ(objects.getObjects()[1].position, Engine::cVector2(600, 300));
  ASSERT_TRUE(m_editor->saveAll());
  const std::string text = userFile("game/w1.xml");
  EXPECT_NE(text.find("<object id=\"7\" position=\"400 400\"/>"), std::string::npos) << text;
  EXPECT_NE(text.find("<object id=\"0\" position=\"600 300\"/>"), std::string::npos);
}

TEST_F(EditorModes, WithoutTemplatesPlacesAreNotPickedAndSavedAsTheyWere) {
  start("<objects><object id=\"3\" position=\"300,300\"/></objects>");
  toMode(2);
  auto& objects = mode<cObjectsEditorMode>(2);
  dragFromTo(300, 300, 400, 400);
  EXPECT_EQ(objects.getObjects()[0].position, Engine::cVector2(300, 300));
  EXPECT_EQ(objects.getSelectedObject(), -1);
  ASSERT_TRUE(m_editor->saveAll());
  EXPECT_NE(userFile("game/w1.xml").find("<object id=\"3\" position=\"300 300\"/>"),
            std::string::npos);
}

TEST_F(EditorModes, PathIdsFillTheSmallestGapAndSatellitesNeedAHolder) {
  const std::string points =
      "<point point=\"100,100\"/><point point=\"200,100\"/><point point=\"300,100\"/>"
      "<point point=\"400,100\"/>";
  start("<pathes><path id=\"0\">" + points + "</path><path>" + points + "</path><path id=\"2\">" +
        points + "</path></pathes><satellite_pathes><path id=\"5\">" + points +
        "</path><path id=\"6\" satellite_of=\"9\">" + points + "</path></satellite_pathes>");
  toMode(1);
  auto& paths = mode<cPathEditorMode>(1);
  // The path without an id gets 1; both satellites name no loaded path.
  ASSERT_EQ(paths.getPaths().size(), 3u);
  EXPECT_EQ(paths.getPaths()[1]->getId(), 1);
  EXPECT_TRUE(logged("satellite path without satellite_of"));

  paths.deletePath(paths.getPaths()[1]);
  clickPanel(0);  // add path
  clickAt(600, 500);
  EXPECT_EQ(paths.getSelectedPath()->getId(), 1);
  EXPECT_EQ(paths.getSelectedPath()->getBasePointCount(), 1u);
  EXPECT_EQ(paths.getSelectedPath()->getSampleCount(), 0u);
  EXPECT_EQ(m_editor->getInfo(), L"Path editor. 1 is selected");
  // "delete point" on a path of one point deletes the path.
  clickPanel(170);
  moveTo(600, 500);
  EXPECT_EQ(paths.getPaths().size(), 2u);
  EXPECT_EQ(paths.getSelectedPath(), nullptr);
  // On a path of four points it leaves three and a curve.
  clickPanel(170);
  moveTo(200, 100);
  EXPECT_EQ(paths.getPaths()[0]->getBasePointCount(), 3u);
  EXPECT_GT(paths.getPaths()[0]->getSampleCount(), 0u);
}

TEST_F(EditorModes, ThePickRadiusIsTenPixelsAtAnyZoom) {
  start("<pathes><path id=\"4\"><point point=\"500,400\"/></path></pathes>");
  toMode(1);
  auto& paths = mode<cPathEditorMode>(1);
  EXPECT_TRUE(paths.pickPoint(509, 400));
  EXPECT_FALSE(paths.pickPoint(510, 400));
  m_camera->setZoomCentered(2.0f);
  EXPECT_TRUE(paths.pickPoint(504.9f, 400));
  EXPECT_FALSE(paths.pickPoint(505, 400));
}

TEST_F(EditorModes, BridgePointsGoWhereThePressesLandOffTheSelectedPicture) {
  start(
      "<bridges><a rect=\"0,0,100,40\" hotspot=\"50,20\" position=\"300,300\"/>"
      "<b rect=\"0,0,100,40\" hotspot=\"50,20\" position=\"600,300\"/></bridges>");
  toMode(4);
  auto& bridges = mode<cBridgesEditorMode>(4);
  clickPanel(0);  // move bridges/points
  ASSERT_FALSE(bridges.isMoveMode());
  clickAt(300, 300);
  EXPECT_EQ(bridges.getSelectedBridge(), 0);
  // A press on the other bridge places the selected one's enter point there.
  clickAt(600, 300);
  EXPECT_EQ(bridges.getBridges()[0].enterPos, Engine::cVector2(600, 300));
  EXPECT_EQ(bridges.getSelectedBridge(), 0);
  // The press on the mode's own button places the exit point under it; its
  // release switches back to moving.
  clickPanel(0);
  EXPECT_EQ(bridges.getBridges()[0].exitPos, Engine::cVector2(1024 - 160, 768 - 20));
  EXPECT_TRUE(bridges.isMoveMode());
  EXPECT_EQ(bridges.getSelectedBridge(), -1);
  ASSERT_TRUE(m_editor->saveAll());
  EXPECT_NE(userFile("game/w1.xml").find("<a enter_pos=\"600 300\" exit_pos=\"864 748\""),
            std::string::npos);
}

}  // namespace
