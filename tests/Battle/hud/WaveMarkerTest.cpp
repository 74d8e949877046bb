// The wave-entry marker manager over a real level and its waves: the kind
// panel, the flight to the entries, the stacks, groups that finish early,
// zooming, the start delay and the default (zero) times.
#include <gtest/gtest.h>

#include "MarkersFixture.h"

namespace {

using Engine::cVector2;

// Kinds 0 and 2 on path 3 (the top), five soldier groups on path 1 (left).
const char* kMarkerWaves =
    "<wave><enemies>"
    "<g enemy_id=\"fighter\" path_id=\"3\" start_time=\"20\" count=\"1\"/>"
    "<g enemy_id=\"soldier\" path_id=\"1\" start_time=\"10\" count=\"1\"/>"
    "<g enemy_id=\"soldier\" path_id=\"1\" start_time=\"11\" count=\"1\"/>"
    "<g enemy_id=\"soldier\" path_id=\"1\" start_time=\"12\" count=\"1\"/>"
    "<g enemy_id=\"soldier\" path_id=\"1\" start_time=\"13\" count=\"1\"/>"
    "<g enemy_id=\"soldier\" path_id=\"1\" start_time=\"14\" count=\"1\"/>"
    "</enemies></wave>"
    "<wave><enemies><g enemy_id=\"motorcycle\" path_id=\"1\" count=\"1\"/></enemies></wave>";

const char* kMarkerTimes =
    "appearing_time=\"1\" assignment_time=\"2\" markers_delta=\"60,10\""
    " flying_markers_delta=\"40,40\" borders=\"72,72,72,72,\" max_displayed_count=\"3\""
    " shift_time=\"0.3\"";

class WaveMarkerTest : public hudtest::MarkersFixture {
 protected:
  void startWith(const std::string& attributes) {
    start(kMarkerWaves, hudtest::markerConfig(attributes));
    m_world->startWave(0);
    m_markers = std::make_unique<cMainWaveMarker>(m_world.get(), m_camera.get());
    m_markers->rebuildEntries(false);
  }
  std::size_t flyingCount() const {
    std::size_t n = 0;
    for (const auto& path : m_markers->getFlyingMarkers()) n += path.size();
    return n;
  }
  std::size_t drawnMarkers() {
    beginDraw();
    m_markers->draw();
    return endDrawQuads().size();
  }
};

TEST_F(WaveMarkerTest, PanelFlightAndStacksFollowTheWave) {
  startWith(kMarkerTimes);
  // Kinds 0 and 2: two panel markers at -dx/2 and +dx/2 of the layout place.
  const auto& panel = m_markers->getPanel();
  ASSERT_EQ(panel.size(), 2u);
  EXPECT_EQ(*panel[0]->getPosition(), cVector2(70.0f, 60.0f));
  EXPECT_EQ(*panel[1]->getPosition(), cVector2(130.0f, 60.0f));
  run(1.05f);
  // Slid in by half the screen; then the flight starts.
  ASSERT_EQ(m_markers->getFlyingMarkers().size(), 2u);
  const auto& toLeft = m_markers->getFlyingMarkers().front();   // path 1
  const auto& toTop = m_markers->getFlyingMarkers().back();     // path 3
  ASSERT_EQ(toLeft.size(), 3u);  // five groups, three shown
  ASSERT_EQ(toTop.size(), 1u);
  EXPECT_EQ(toTop[0]->getKind(), cTypeMarker::kPlainKind);
  EXPECT_NEAR(toTop[0]->getPosition()->x, 642.0f, 0.5f);  // from the second panel marker
  run(2.05f);
  EXPECT_EQ(flyingCount(), 0u);
  ASSERT_EQ(m_markers->getEntryMarkers().size(), 2u);
  const cEntryPointMarkerExt& left = *m_markers->getEntryMarkers().front();
  EXPECT_EQ(left.getShownMarkers().size(), 3u);
  EXPECT_EQ(left.getPendingCount(), 2u);
  // The first soldier group released its last unit: the fourth appears.
  run(7.0f);
  EXPECT_EQ(left.getShownMarkers().size(), 3u);
  EXPECT_EQ(left.getPendingCount(), 1u);
  EXPECT_EQ(drawnMarkers(), 3u + 1u + 2u + 1u);  // stacks, pointers, next panel
}

TEST_F(WaveMarkerTest, AGroupDoneBeforeItsMarkerShowsLeavesOnceShown) {
  startWith(kMarkerTimes);
  m_markers->onGroupSpawned(1, 0, 10.0f);
  m_markers->onGroupSpawned(1, 0, 12.0f);
  EXPECT_EQ(m_markers->getPendingRemovalCount(), 2u);
  run(3.1f);
  const cEntryPointMarkerExt& left = *m_markers->getEntryMarkers().front();
  EXPECT_EQ(m_markers->getPendingRemovalCount(), 0u);
  ASSERT_EQ(left.getShownMarkers().size(), 3u);
  EXPECT_EQ(left.getShownMarkers()[0]->getKey(), 11.0f);
  EXPECT_EQ(left.getPendingCount(), 0u);
}

TEST_F(WaveMarkerTest, ZoomedInNothingIsDrawnAndARebuildLaysOutAtOnce) {
  startWith(kMarkerTimes);
  run(3.1f);
  EXPECT_GT(drawnMarkers(), 0u);
  m_camera->setZoomCentered(1.5f);
  EXPECT_EQ(drawnMarkers(), 0u);
  m_camera->resetView();
  m_markers = std::make_unique<cMainWaveMarker>(m_world.get(), m_camera.get());
  m_markers->rebuildEntries(true);
  EXPECT_EQ(drawnMarkers(), 0u);
  for (int i = 0; i < 4 && m_markers->isSkippingAnimations(); ++i) run(1.0f / 60.0f);
  run(1.0f / 60.0f);
  EXPECT_FALSE(m_markers->isSkippingAnimations());
  ASSERT_EQ(m_markers->getEntryMarkers().size(), 2u);
  const cEntryPointMarkerExt& top = *m_markers->getEntryMarkers().back();
  ASSERT_EQ(top.getShownMarkers().size(), 1u);
  EXPECT_NEAR(top.getShownMarkers()[0]->getPosition()->x, 512.0f, 1e-3f);
  EXPECT_NEAR(top.getShownMarkers()[0]->getPosition()->y, 72.0f, 1e-3f);
  EXPECT_GT(drawnMarkers(), 0u);
}

TEST_F(WaveMarkerTest, NothingMovesDuringTheStartDelay) {
  startWith(std::string(kMarkerTimes) + " delay_time=\"2\"");
  const cVector2 start = *m_markers->getPanel()[0]->getPosition();
  run(1.95f);
  EXPECT_EQ(*m_markers->getPanel()[0]->getPosition(), start);
  EXPECT_TRUE(m_markers->getFlyingMarkers().empty());
  run(0.2f);
  EXPECT_GT(m_markers->getPanel()[0]->getPosition()->x, start.x);
}

TEST_F(WaveMarkerTest, DefaultTimesStillShowTheEntryMarkers) {
  startWith("borders=\"72,72,72,72,\" max_displayed_count=\"0\"");
  EXPECT_EQ(m_markers->getMaxDisplayedCount(), 1u);
  run(3.0f / 60.0f);
  ASSERT_EQ(m_markers->getEntryMarkers().size(), 2u);
  EXPECT_EQ(m_markers->getEntryMarkers().front()->getShownMarkers().size(), 1u);
}

}  // namespace
