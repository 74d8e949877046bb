// The stack at one path's entry: markers counting down, shrinking and
// growing, the blinking pointer, groups leaving the stack, and the marker
// tweens that drive them.
#include <gtest/gtest.h>

#include "Gfx/tween/Easing.h"
#include "Gfx/tween/TweenPosition.h"
#include "MarkersFixture.h"

namespace {

using Engine::cVector2;

class EntryMarkerTest : public hudtest::MarkersFixture {
 protected:
  void SetUp() override {
    start("<wave><enemies><g enemy_id=\"soldier\" path_id=\"3\" start_time=\"30\"/></enemies></wave>",
          hudtest::markerConfig("borders=\"72,72,72,72,\" shift_time=\"0.5\" speed=\"2\""
                                " pointer_borders=\"20,20,20,20,\" max_displayed_count=\"3\""));
    m_markers = std::make_unique<cMainWaveMarker>(m_world.get(), m_camera.get());
    Engine::iXML* world = m_markers->getWorldElement();
    ASSERT_NE(world, nullptr);
    for (int i = 0; i < 5; ++i) world->getChildAt(i, m_kinds[i], nullptr);
    m_insets.parse(L"72,72,72,72,");
  }
  std::unique_ptr<cEntryPointMarkerExt> entry(const std::vector<cWave::sGroupInfo>& groups) {
    auto made = std::make_unique<cEntryPointMarkerExt>(
        groups, m_kinds, 3, m_world.get(), m_camera.get(), m_insets, cVector2(40.0f, 40.0f), 3,
        m_markers->getWorldElement());
    made->placePointer();
    return made;
  }
  static void step(cEntryPointMarkerExt& e, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 100.0f + 0.5f); ++i) e.update(0.01f);
  }

  std::map<int, Engine::iXML*> m_kinds;
  cArray<float, 4> m_insets;
};

TEST_F(EntryMarkerTest, AFarGroupShrinksAtOnceAndGrowsBackWhenDue) {
  auto e = entry({{20.0f, 20.0f, 1.0f, 1}, {3.0f, 3.0f, 1.0f, 0}});
  cTypeMarker& far = *e->getShownMarkers()[0];
  cTypeMarker& near = *e->getShownMarkers()[1];
  e->update(0.01f);
  EXPECT_EQ(far.getCurrentSize(), cVector2(20.0f, 20.0f));
  step(*e, 1.46f);
  EXPECT_NEAR(far.getDrawScale().x, 20.0f / 30.0f, 1e-3f);
  // Due in 3 s with a warning of 5: it never shrank.
  EXPECT_EQ(near.getDrawScale(), cVector2(1.0f, 1.0f));
  EXPECT_EQ(near.getCurrentSize(), cVector2(30.0f, 30.0f));
  // The small marker moved the other towards it: the stack is 50 wide.
  EXPECT_NEAR(near.getPosition()->x, 512.0f - 25.0f + 20.0f + 15.0f, 0.5f);
  // 15 s left: paused, the count stands still.
  m_state->m_paused = true;
  const float left = far.getTimeLeft();
  step(*e, 2.0f);
  EXPECT_FLOAT_EQ(far.getTimeLeft(), left);
  m_state->m_paused = false;
  while (far.getTimeLeft() > 5.0f) e->update(0.01f);
  EXPECT_EQ(far.getCurrentSize(), cVector2(30.0f, 30.0f));
  step(*e, 1.47f);
  EXPECT_NEAR(far.getDrawScale().x, 1.0f, 1e-3f);
  EXPECT_EQ(far.getOwnedTweenCount(), 2u);
}

TEST_F(EntryMarkerTest, PointerPulsesFromTransparentAndPointsOutwards) {
  auto e = entry({{10.0f, 10.0f, 1.0f, 0}});
  ASSERT_NE(e->getPointer(), nullptr);
  // The top edge of the pointer's rectangle (inset 20), pointing up.
  EXPECT_EQ(*e->getPointer()->getPosition(), cVector2(512.0f, 20.0f));
  EXPECT_NEAR(e->getPointerAngle(), -1.5708f, 1e-3f);
  step(*e, 0.25f);
  EXPECT_NEAR(e->getPointerAlpha(), 0.5f, 0.03f);
  EXPECT_NEAR(static_cast<float>(*e->getPointer()->getColor() >> 24), 127.0f, 8.0f);
  step(*e, 0.26f);
  EXPECT_NEAR(e->getPointerAlpha(), 0.98f, 0.03f);
  step(*e, 0.5f);
  EXPECT_LT(e->getPointerAlpha(), 0.1f);
}

TEST_F(EntryMarkerTest, RemovingAMarkerShowsTheNextAndSlidesTheRest) {
  // All due within the warning time, so none shrinks.
  auto e = entry({{1.0f, 1.0f, 1.0f, 0}, {2.0f, 2.0f, 1.0f, 1}, {3.0f, 3.0f, 1.0f, 3},
                  {4.0f, 4.0f, 1.0f, 2}});
  ASSERT_EQ(e->getShownMarkers().size(), 3u);
  EXPECT_EQ(e->getPendingCount(), 1u);
  cTypeMarker* third = e->getShownMarkers()[2].get();
  const float thirdAt = third->getPosition()->x;
  // The middle one (a light tank, unit type 2, kind 1).
  EXPECT_FALSE(e->removeGroup(2, 3.0f));
  EXPECT_TRUE(e->removeGroup(2, 2.0f));
  ASSERT_EQ(e->getShownMarkers().size(), 3u);
  EXPECT_EQ(e->getShownMarkers()[1].get(), third);
  cTypeMarker* fourth = e->getShownMarkers()[2].get();
  EXPECT_EQ(fourth->getKind(), 2);
  // The new one stands at its place at once; the old third slides there.
  EXPECT_EQ(fourth->getPosition()->x, thirdAt);
  EXPECT_EQ(third->getPosition()->x, thirdAt);
  e->update(0.25f);
  EXPECT_LT(third->getPosition()->x, thirdAt);
  step(*e, 0.3f);
  EXPECT_NEAR(third->getPosition()->x, thirdAt - 30.0f, 0.01f);
}

TEST_F(EntryMarkerTest, TheLastMarkerTakesThePointerAndTwinsLeaveInOrder) {
  auto e = entry({{10.0f, 10.0f, 1.0f, 0}, {10.0f, 10.0f, 0.5f, 0}});
  cTypeMarker* first = e->getShownMarkers()[0].get();
  EXPECT_TRUE(e->removeGroup(0, 10.0f));
  ASSERT_EQ(e->getShownMarkers().size(), 1u);
  EXPECT_NE(e->getShownMarkers()[0].get(), first);
  EXPECT_NE(e->getPointer(), nullptr);
  EXPECT_TRUE(e->removeGroup(0, 10.0f));
  EXPECT_EQ(e->getPointer(), nullptr);
  EXPECT_FALSE(e->removeGroup(0, 10.0f));
  beginDraw();
  e->draw();
  EXPECT_TRUE(endDrawQuads().empty());
}

TEST_F(EntryMarkerTest, EqualSizesNeverStartASizeTween) {
  Engine::iXML* world = m_markers->getWorldElement();
  auto doc = xml("<k texture=\"hud/marker_tank.png\" rect=\"0,0,48,48\" warning_delta=\"5\"/>");
  cTypeMarker marker(doc.get(), cWave::sGroupInfo{20.0f, 20.0f, 1.0f, 1}, 0.0f);
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(marker.updateSize(0.1f));
  EXPECT_EQ(marker.getOwnedTweenCount(), 0u);
  EXPECT_EQ(marker.getDrawScale(), cVector2(1.0f, 1.0f));
  (void)world;
}

TEST_F(EntryMarkerTest, AnAutoDeletingTweenCompletesBesideOthersOfItsTweener) {
  auto doc = xml("<k texture=\"hud/marker_tank.png\" rect=\"0,0,48,48\"/>");
  cTypeMarker a(doc.get()), b(doc.get()), c(doc.get());
  tween::Tweener tweener;
  // b's tween deletes itself when done; a's and c's belong to the test.
  TweenPosition<cTypeMarker> slow(&a, cVector2(0, 0), cVector2(100, 0), 1.0f, tween::kExpo,
                                  tween::kEaseOut, 0.0f, false);
  auto* quick = new TweenPosition<cTypeMarker>(&b, cVector2(0, 0), cVector2(0, 50), 0.1f,
                                               tween::kExpo, tween::kEaseOut, 0.0f, true);
  TweenPosition<cTypeMarker> after(&c, cVector2(5, 5), cVector2(5, 95), 0.5f, tween::kLinear,
                                   tween::kEaseIn, 0.0f, false);
  slow.attach(&tweener);
  quick->attach(&tweener);
  after.attach(&tweener);
  for (int i = 0; i < 20; ++i) tweener.step(0.05f);
  // Each marker followed its own tween only.
  EXPECT_EQ(*b.getPosition(), cVector2(0.0f, 50.0f));
  EXPECT_EQ(*c.getPosition(), cVector2(5.0f, 95.0f));
  EXPECT_EQ(*a.getPosition(), cVector2(100.0f, 0.0f));
  EXPECT_EQ(tweener.getTweenCount(), 0u);
}

}  // namespace
