// Where markers sit on the screen border: the edge a path's entry line
// crosses, a wide screen's side strips, starts inside the field, flying
// markers spread along an edge, and stacks centred on their point.
#include <gtest/gtest.h>

#include "Battle/hud/MarkerPlacement.h"
#include "MarkersFixture.h"

namespace {

using Engine::cVector2;

void expectNearPlace(const cVector2& a, const cVector2& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

class BorderPlacementTest : public hudtest::MarkersFixture {
 protected:
  void SetUp() override {
    start("<wave><enemies><g enemy_id=\"soldier\" path_id=\"3\" start_time=\"30\" count=\"2\"/>"
          "<g enemy_id=\"light_tank\" path_id=\"3\" start_time=\"40\" count=\"2\"/>"
          "<g enemy_id=\"soldier\" path_id=\"3\" start_time=\"50\" count=\"2\"/></enemies></wave>",
          hudtest::markerConfig("borders=\"72,72,72,72,\" flying_markers_delta=\"40,40\""
                                " max_displayed_count=\"3\""));
    m_insets.parse(L"72,72,72,72,");
  }
  cArray<float, 4> m_insets;
};

TEST_F(BorderPlacementTest, EntryLineFromTheCentreChoosesTheEdge) {
  struct Row {
    int path;
    int edge;
    cVector2 point;
  };
  // The centre is (512, 384); the rectangle runs from (72, 72) to (952, 696).
  const Row rows[] = {
      {1, sBorderPoint::kLeft, cVector2(72.0f, 300.0f + 72.0f / 512.0f * 84.0f)},
      {3, sBorderPoint::kTop, cVector2(512.0f, 72.0f)},
      // Starts inside, far from the centre, at (900, 120): pushed out along
      // the same line, which leaves through the right edge.
      {5, sBorderPoint::kRight, cVector2(952.0f, 384.0f - 264.0f * 440.0f / 388.0f)},
  };
  for (const Row& row : rows) {
    sBorderPoint border;
    ASSERT_TRUE(findBorderPoint(m_world.get(), m_camera.get(), row.path, m_insets, border))
        << row.path;
    EXPECT_EQ(border.edge, row.edge) << row.path;
    EXPECT_NEAR(border.point.x, row.point.x, 0.05f) << row.path;
    EXPECT_NEAR(border.point.y, row.point.y, 0.05f) << row.path;
  }
}

TEST_F(BorderPlacementTest, APathStartingAtTheCentreHasNoPlace) {
  sBorderPoint border;
  EXPECT_FALSE(findBorderPoint(m_world.get(), m_camera.get(), 4, m_insets, border));
  EXPECT_TRUE(logged("Path (id 4) inside level, but his start point should be outside."));
  EXPECT_FALSE(findBorderPoint(m_world.get(), m_camera.get(), 99, m_insets, border));
  EXPECT_FALSE(findBorderPoint(m_world.get(), nullptr, 1, m_insets, border));
}

TEST_F(BorderPlacementTest, AWideScreenKeepsMarkersOutOfTheSideStrips) {
  m_renderer->init(256, 1366, 768);
  m_camera->resetView();
  // The field fills 1366 px wide: 576 world units high, so the 4:3 frame is
  // 768 wide and leaves 128 on each side.
  ASSERT_NEAR(m_camera->getZoom(), 1366.0f / 1024.0f, 1e-4f);
  sBorderPoint border;
  ASSERT_TRUE(findBorderPoint(m_world.get(), m_camera.get(), 1, m_insets, border));
  EXPECT_EQ(border.edge, sBorderPoint::kLeft);
  EXPECT_NEAR(border.point.x, 72.0f + 128.0f, 0.5f);
  // Drawn through the camera: right of the strip on screen too.
  cVector2 screen = border.point;
  m_camera->worldToScreen(screen);
  EXPECT_NEAR(screen.x, 200.0f * m_camera->getZoom(), 0.5f);
}

TEST_F(BorderPlacementTest, FlyingMarkersSpreadAndStacksCentreOnThePoint) {
  m_markers = std::make_unique<cMainWaveMarker>(m_world.get(), m_camera.get());
  for (int i = 0; i < 3; ++i)
    expectNearPlace(m_markers->getFlyingMarkerPlace(3, i, 3), cVector2(472.0f + 40.0f * i, 72.0f));
  // Stacks of 30-wide markers with room for three.
  Engine::iXML* world = m_markers->getWorldElement();
  ASSERT_NE(world, nullptr);
  std::map<int, Engine::iXML*> kinds;
  for (int i = 0; i < 5; ++i) world->getChildAt(i, kinds[i], nullptr);
  const cArray<float, 4>& borders = m_insets;
  struct Row {
    int groups;
    float xs[3];
  };
  for (const Row row : {Row{2, {497.0f, 527.0f}}, Row{3, {497.0f, 527.0f, 557.0f}}}) {
    std::vector<cWave::sGroupInfo> groups;
    for (int g = 0; g < row.groups; ++g) groups.push_back({10.0f + g, 10.0f + g, 1.0f, 0});
    cEntryPointMarkerExt entry(groups, kinds, 3, m_world.get(), m_camera.get(), borders,
                               cVector2(40.0f, 40.0f), 3, world);
    ASSERT_EQ(entry.getShownMarkers().size(), static_cast<std::size_t>(row.groups));
    for (int g = 0; g < row.groups; ++g)
      expectNearPlace(*entry.getShownMarkers()[g]->getPosition(), cVector2(row.xs[g], 72.0f));
  }
}

}  // namespace
