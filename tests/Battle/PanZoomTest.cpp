// The camera against backgrounds of several sizes on a 1024 x 768 screen.
#include <gtest/gtest.h>

#include <memory>

#include "Battle/cPanZoom.h"
#include "BattleFixture.h"
#include "Gfx/render/gfxRenderer.h"

namespace {

struct CameraRow {
  const char* name;
  int width, height;  // background (0: none)
  float zoomIn, initial;
  float zoom, originX, originY, minZoom;
};

class PanZoomTest : public battletest::BattleFixture,
                    public ::testing::WithParamInterface<CameraRow> {};

TEST_P(PanZoomTest, ResetCoversTheScreenWithinTheLimits) {
  const CameraRow row = GetParam();
  writeData("game/worlds.xml", battletest::catalogue());
  std::string mission = "<mission/>";
  if (row.width > 0)
    mission = "<mission><background><background rect=\"0,0," + std::to_string(row.width) + "," +
              std::to_string(row.height) + "\"/></background></mission>";
  writeData("game/w1.xml", "<w>" + mission + "</w>");
  ASSERT_TRUE(startBattle());
  ASSERT_EQ(gfxRenderer::screenWidth(), 1024);
  auto world = loadLevel();
  cPanZoom camera(world.get(), row.zoomIn, row.initial);
  camera.resetView();
  EXPECT_FLOAT_EQ(camera.getZoom(), row.zoom);
  EXPECT_FLOAT_EQ(camera.getMinZoom(), row.minZoom);
  EXPECT_NEAR(camera.getOrigin().x, row.originX, 1e-3f);
  EXPECT_NEAR(camera.getOrigin().y, row.originY, 1e-3f);
  EXPECT_GT(camera.getZoom(), 0.0f);
  // Screen and world points map back and forth; update changes nothing.
  Engine::cVector2 p(333.5f, 91.25f);
  camera.screenToWorld(camera.worldToScreen(p));
  EXPECT_NEAR(p.x, 333.5f, 1e-3f);
  EXPECT_NEAR(p.y, 91.25f, 1e-3f);
  camera.update(5.0f);
  EXPECT_FLOAT_EQ(camera.getZoom(), row.zoom);
}

INSTANTIATE_TEST_SUITE_P(
    Views, PanZoomTest,
    ::testing::Values(CameraRow{"Wide", 1366, 768, 2, 1, 1, 171, 0, 1},
                      CameraRow{"InitialBelowCover", 1366, 768, 2, 0.5f, 1, 171, 0, 1},
                      CameraRow{"ZoomedIn", 1024, 768, 2, 1.5f, 1.5f, 170.6667f, 128, 1},
                      // The largest zoom below the cover value wins; the origin is pinned
                      // by the upper bound (the picture sits at the right and bottom edges).
                      CameraRow{"SmallPicture", 512, 384, 1.5f, 1, 1.5f, -170.6667f, -128, 2},
                      // No background: the minimum stays 1 and nothing divides by zero.
                      CameraRow{"NoBackground", 0, 0, 2, 1, 1, -1024, -768, 1},
                      // A zoom-in factor of 0 is no limit, never a zoom of 0.
                      CameraRow{"ZeroZoomIn", 1024, 768, 0, 1, 1, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

using CameraTest = battletest::BattleFixture;

TEST_F(CameraTest, ZoomsAboutTheCentreAndIgnoresNonPositiveZoom) {
  writeData("game/worlds.xml", battletest::catalogue());
  writeData("game/w1.xml",
            "<w><mission><background><background rect=\"0,0,1024,768\"/></background>"
            "</mission></w>");
  ASSERT_TRUE(startBattle());
  auto world = loadLevel();
  cPanZoom camera(world.get(), 2, 1);
  camera.resetView();
  camera.setZoomCentered(2);
  EXPECT_FLOAT_EQ(camera.getZoom(), 2);
  EXPECT_FLOAT_EQ(camera.getOrigin().x, 256);
  EXPECT_FLOAT_EQ(camera.getOrigin().y, 192);
  camera.setZoomCentered(0);
  camera.setZoomCentered(-1);
  EXPECT_FLOAT_EQ(camera.getZoom(), 2);
  camera.apply();
  EXPECT_FLOAT_EQ(m_renderer->getViewScale(), 2);
  float x = 0, y = 0;
  m_renderer->getViewOffset(&x, &y);
  EXPECT_FLOAT_EQ(x, 256);
  EXPECT_FLOAT_EQ(y, 192);
}

// The editor reaches the battle's camera through getInstance: the camera
// made last, until it is deleted; deleting an older one leaves it current.
TEST(CameraInstance, TheCameraMadeLastIsCurrentUntilItIsDeleted) {
  ASSERT_EQ(cPanZoom::getInstance(), nullptr);
  auto first = std::make_unique<cPanZoom>(nullptr, 1.0f, 1.0f);
  EXPECT_EQ(cPanZoom::getInstance(), first.get());
  auto second = std::make_unique<cPanZoom>(nullptr, 1.0f, 1.0f);
  EXPECT_EQ(cPanZoom::getInstance(), second.get());
  first.reset();
  EXPECT_EQ(cPanZoom::getInstance(), second.get());
  second.reset();
  EXPECT_EQ(cPanZoom::getInstance(), nullptr);
}

}  // namespace
