// The radial progress bar: its fan (vertex counts, the rim's first and last
// directions, texture mapping, degenerate layouts) and, through OpenGL
// pixels, which part of the disc it really covers.
#include <cmath>
#include <string>

#include "GameWidgetFixture.h"
#include "Widgets/cRadialProgressBar.h"

namespace {

using slidertest::child;

constexpr float kPi = 3.14159265f;

// The rim direction of a vertex around the centre, clockwise from straight up.
float directionOf(const gfxVertex& centre, const gfxVertex& rim) {
  float a = std::atan2(rim.x - centre.x, centre.y - rim.y);
  return a < 0.0f ? a + 2.0f * kPi : a;
}

class RadialGeometryTest : public slidertest::GameWidgetFixture {
 protected:
  void SetUp() override {
    startGame(pf::Backend::Headless);
    m_doc = layout("radial.xml");
  }
  std::unique_ptr<cRadialProgressBar> bar(const char* element) {
    return std::make_unique<cRadialProgressBar>(7, child(*m_doc, element));
  }
  std::unique_ptr<Engine::cXML> m_doc;
};

TEST_F(RadialGeometryTest, VertexCountsFollowTheSweepAndTheCorners) {
  struct Row {
    const char* element;
    float progress;
    std::size_t vertices;
  };
  const Row rows[] = {
      {"shrinking", 0.0f, 10},    // full disc: centre and 9 rim points
      {"shrinking", 1.0f, 2},     // nothing left: centre and the start point
      {"shrinking", -1.0f, 10},   // 1 - (-1) = 2, clamped to a full disc
      {"clockwise", 0.25f, 4},    // rim at 0, pi/4 and pi/2
      {"clockwise", 0.0001f, 2},  // below the empty sweep
      {"no_corners", 0.25f, 3},   // one triangle from start to end
      {"no_corners", 1.0f, 3},
      // Limited to 1024 corners: a full turn has 1025 rim points.
      {"many_corners", 1.0f, 1026},
      // An angle so large that a step no longer changes it in float: the
      // rim ends at once instead of looping for ever.
      {"far_offset", 1.0f, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.element) + " " + std::to_string(row.progress));
    auto b = bar(row.element);
    b->setProgress(row.progress);
    EXPECT_EQ(b->getVertices().size(), row.vertices);
  }
  EXPECT_EQ(bar("many_corners")->getCorners(), cRadialProgressBar::kMaxCorners);
  EXPECT_NE(m_log.find("(WW) cRadialProgressBar: 4000000000 corners"), std::string::npos);
}

TEST_F(RadialGeometryTest, ClockwiseFillsFromTheOffsetAndCounterClockwiseUpToIt) {
  // A quarter shown: clockwise from straight up to the right; the shrinking
  // (counter-clockwise) bar at 0.75 shown ends straight up and starts at the right.
  auto cw = bar("clockwise");
  cw->setProgress(0.25f);
  const auto& v = cw->getVertices();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_NEAR(directionOf(v[0], v[1]), 0.0f, 1e-3f);
  EXPECT_NEAR(directionOf(v[0], v[2]), kPi / 4, 1e-3f);
  EXPECT_NEAR(directionOf(v[0], v[3]), kPi / 2, 1e-3f);
  EXPECT_NEAR(v[1].y, 60.0f - 32.0f, 1e-3f);  // radius: half the rect width

  auto ccw = bar("shrinking");
  ccw->setProgress(0.25f);
  const auto& w = ccw->getVertices();
  ASSERT_GE(w.size(), 3u);
  EXPECT_NEAR(directionOf(w[0], w[1]), kPi / 2, 1e-3f);
  EXPECT_NEAR(directionOf(w[0], w.back()), 0.0f, 1e-3f);
}

TEST_F(RadialGeometryTest, TextureRegionAndRadiusComeFromTheRectAsWritten) {
  auto b = bar("offset_rect");
  b->setProgress(0.0f);
  const auto& v = b->getVertices();
  ASSERT_EQ(v.size(), 10u);
  // Centre: the middle of the unit disc mapped by (u * 48 + 16) / 64.
  EXPECT_FLOAT_EQ(v[0].u, 0.5f * 48.0f / 64.0f + 16.0f / 64.0f);
  EXPECT_FLOAT_EQ(v[0].v, 0.5f * 40.0f / 64.0f + 8.0f / 64.0f);
  // Radius (48 - 16) / 2.
  EXPECT_NEAR(v[1].y, 60.0f - 16.0f, 1e-3f);

  // A texture that could not be loaded has no size: the unit-disc
  // coordinates stay (no division by a width of 0) and nothing is drawn.
  auto missing = bar("missing_texture");
  missing->setProgress(0.0f);
  EXPECT_FLOAT_EQ(missing->getVertices()[0].u, 0.5f);
  EXPECT_FLOAT_EQ(missing->getVertices()[0].v, 0.5f);
  device().clearCalls();
  missing->draw();
  EXPECT_TRUE(callsOf(pf::gfx::CallKind::DrawPrimitiveUP).empty());

  // Without "rect" every rim point lies on the centre.
  auto flat = bar("no_rect");
  flat->setProgress(0.0f);
  for (const gfxVertex& p : flat->getVertices()) {
    EXPECT_FLOAT_EQ(p.x, 80.0f);
    EXPECT_FLOAT_EQ(p.y, 60.0f);
  }
}

TEST_F(RadialGeometryTest, DrawsOneFanOnlyWithTextureAndEnoughVertices) {
  struct Row {
    const char* element;
    float progress;
    bool drawn;
  };
  const Row rows[] = {{"shrinking", 0.0f, true},
                      {"shrinking", 1.0f, false},
                      {"untextured", 0.0f, false},
                      {"clockwise", 0.25f, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.element);
    auto b = bar(row.element);
    b->setProgress(row.progress);
    device().clearCalls();
    b->draw();
    const auto draws = callsOf(pf::gfx::CallKind::DrawPrimitiveUP);
    ASSERT_EQ(draws.size(), row.drawn ? 1u : 0u);
    if (!row.drawn) continue;
    EXPECT_EQ(draws[0].a, std::uint32_t(pf::gfx::PrimitiveType::TriangleFan));
    EXPECT_EQ(draws[0].b, b->getVertices().size() - 2);
  }
  // Hidden: nothing.
  auto hidden = bar("shrinking");
  hidden->setProgress(0.0f);
  hidden->m_visible = false;
  device().clearCalls();
  hidden->draw();
  EXPECT_TRUE(callsOf(pf::gfx::CallKind::DrawPrimitiveUP).empty());
}

TEST_F(RadialGeometryTest, OriginAndPositionMoveTheFan) {
  auto b = bar("shrinking");
  b->setProgress(0.0f);
  b->setOrigin(Engine::cVector2(10.0f, 5.0f));
  EXPECT_FLOAT_EQ(b->getVertices()[0].x, 90.0f);
  EXPECT_FLOAT_EQ(b->getVertices()[0].y, 65.0f);
  b->setPosition(Engine::cVector2(20.0f, 30.0f));
  EXPECT_FLOAT_EQ(b->getVertices()[0].x, 30.0f);
  EXPECT_FLOAT_EQ(b->getVertices()[0].y, 35.0f);
}

// Real pixels: a white disc of radius 32 at (80, 60) on black.
class RadialPixelTest : public slidertest::GameWidgetFixture {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    startGame(pf::Backend::Sdl, 160, 120);
    m_doc = layout("radial.xml");
  }
  test::BackBuffer drawn(cRadialProgressBar& bar) {
    m_renderer->beginFrame();
    m_renderer->clear(0, 0, 0, 1);
    m_renderer->applyViewTransform();
    bar.draw();
    m_renderer->flush();
    m_renderer->endFrame();
    return test::readBackBuffer(m_graphics->getDevice(), 160);
  }
  // Which of the four quadrants (top-right, bottom-right, bottom-left,
  // top-left, clockwise from the top) show white, as "1"/"0".
  std::string quadrants(const test::BackBuffer& px) {
    const int points[4][2] = {{92, 48}, {92, 72}, {68, 72}, {68, 48}};
    std::string out;
    for (const auto& p : points) out += test::nearColor(px.at(p[0], p[1]), 0xFFFFFF, 8) ? '1' : '0';
    return out;
  }
  std::unique_ptr<Engine::cXML> m_doc;
};

TEST_F(RadialPixelTest, ShownShareCoversTheRightQuadrants) {
  if (!m_graphics->hasPixels()) GTEST_SKIP() << "no OpenGL context here";
  struct Row {
    const char* element;
    float progress;
    const char* quadrants;
  };
  const Row rows[] = {
      {"shrinking", 0.0f, "1111"},   // full disc
      {"shrinking", 0.25f, "0111"},  // three quarters, the top-right one gone
      {"shrinking", 1.0f, "0000"},   // nothing
      {"clockwise", 0.25f, "1000"},  // a quarter from straight up to the right
      {"clockwise", 0.5f, "1100"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.element) + " " + std::to_string(row.progress));
    cRadialProgressBar b(1, child(*m_doc, row.element));
    b.setProgress(row.progress);
    const test::BackBuffer px = drawn(b);
    EXPECT_EQ(quadrants(px), row.quadrants);
    // Never past the rim.
    EXPECT_TRUE(test::nearColor(px.at(80 + 36, 60), 0x000000, 8));
    EXPECT_TRUE(test::nearColor(px.at(80, 60 - 36), 0x000000, 8));
  }
}

}  // namespace
