// Anchor arithmetic of the free functions and of gfxObject, against the
// logical screen size and the renderer's view offset.
#include <gtest/gtest.h>

#include "Engine/cVector2.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/draw/gfxObject.h"
#include "Gfx/render/gfxRenderer.h"

namespace {

// The least a drawable must supply, to reach the base's own operations.
class PlainObject : public gfxObject {
 public:
  const Engine::cVector2* getPosition() override { return &m_position; }
  void setPosition(const Engine::cVector2& p) override { m_position = p; }
  const bool* getUseFilter() override { return &m_filter; }
  void setUseFilter(const bool& f) override { m_filter = f; }
  const std::uint32_t* getColor() override { return &m_color; }
  void setColor(const std::uint32_t& c) override { m_color = c; }
  void setAlpha(float a) override { m_alpha = a; }
  void reload() override {}

 private:
  Engine::cVector2 m_position;
  bool m_filter = false;
  std::uint32_t m_color = 0xFFFFFFFFu;
};

// Each test gets a new renderer, reached through getInstance, and destroys it afterwards, so a
// screen size or view offset set in one test does not carry over into the next.
class AnchorTest : public ::testing::Test {
 protected:
  void SetUp() override { new gfxRenderer(); }
  void TearDown() override { gfxRenderer::destroyInstance(); }
  static void setView(float x, float y) { gfxRenderer::getInstance()->setViewOffset(x, y); }
  // The renderer's logical screen, as its set-up takes it (-1 keeps a side).
  static void setScreen(int width, int height) {
    gfxRenderer::getInstance()->init(1, width, height);
  }
};

// One row: the anchor, the offset passed in and the position expected back.
struct AnchorCase {
  int anchor;
  float x, y;
  float ex, ey;
};

// Anchors 0 to 3 are the corners clockwise from the top left, 4 is the centre, and 5 to 8 are the
// middles of the top, right, bottom and left sides. Offsets are subtracted from right and bottom
// edges (400 - 10 = 390) and added elsewhere. Other values leave the point alone.
TEST_F(AnchorTest, ResolveAnchorCountsInwardFromEachPointOfTheParent) {
  // Parent 200 x 100 centred at (300, 150): left 200, right 400, top 100, bottom 200.
  const AnchorCase cases[] = {
      {0, 10, 20, 210, 120}, {1, 10, 20, 390, 120}, {2, 10, 20, 390, 180}, {3, 10, 20, 210, 180},
      {4, 10, 20, 310, 170}, {5, 10, 20, 310, 120}, {6, 10, 20, 390, 170}, {7, 10, 20, 310, 180},
      {8, 10, 20, 210, 170}, {9, 10, 20, 10, 20},   {-1, 10, 20, 10, 20},
  };
  const int size[2] = {200, 100};
  for (const auto& c : cases) {
    float x = c.x, y = c.y;
    resolveAnchor(&c.anchor, Engine::cVector2(300, 150), size, &x, &y);
    EXPECT_EQ(x, c.ex) << "anchor " << c.anchor;
    EXPECT_EQ(y, c.ey) << "anchor " << c.anchor;
  }
}

TEST_F(AnchorTest, ResolveAnchorKeepsHalfPixelsOfOddSizesAndAddsTheViewOffset) {
  const int size[2] = {5, 3};
  int anchor = 0;
  float x = 0, y = 0;
  // Half of 5 x 3 is 2.5 x 1.5, so the top left corner is (10 - 2.5, 10 - 1.5).
  resolveAnchor(&anchor, Engine::cVector2(10, 10), size, &x, &y);
  EXPECT_EQ(x, 7.5f);
  EXPECT_EQ(y, 8.5f);

  setView(100, 50);
  anchor = 2;
  x = 10, y = 20;
  // The screen is 960 x 640 here: 960 - 10 + 100 = 1050 and 640 - 20 + 50 = 670.
  resolveScreenAnchor(&anchor, &x, &y);
  EXPECT_EQ(x, 1050.0f);
  EXPECT_EQ(y, 670.0f);
  // A value outside 0 to 8 skips the anchoring but still gets the view offset.
  anchor = 9;
  x = 10, y = 20;
  resolveScreenAnchor(&anchor, &x, &y);
  EXPECT_EQ(x, 110.0f);
  EXPECT_EQ(y, 70.0f);
}

TEST_F(AnchorTest, ResolveScreenAnchorUsesTheLogicalScreen) {
  // The odd width shows that the free function halves in floats: 1023 / 2 stays 511.5.
  setScreen(1023, 640);
  const AnchorCase cases[] = {
      {2, 10, 20, 1013, 620}, {4, 0, 0, 511.5f, 320}, {7, 1, 1, 512.5f, 639}, {0, 3, 4, 3, 4}};
  for (const auto& c : cases) {
    float x = c.x, y = c.y;
    resolveScreenAnchor(&c.anchor, &x, &y);
    EXPECT_EQ(x, c.ex) << "anchor " << c.anchor;
    EXPECT_EQ(y, c.ey) << "anchor " << c.anchor;
  }
}

TEST_F(AnchorTest, ObjectAnchorHalvesTheScreenInWholePixels) {
  // Anchor 4 with x = -5 gives 480 - 5 = 475; 12 is no anchor and changes nothing.
  const AnchorCase cases960[] = {
      {0, 10, 20, 10, 20},  {1, 10, 20, 950, 20}, {2, 10, 20, 950, 620}, {3, 10, 20, 10, 620},
      {4, -5, 0, 475, 320}, {5, 10, 20, 490, 20}, {6, 10, 20, 950, 340}, {7, 10, 20, 490, 620},
      {8, 10, 20, 10, 340}, {12, 10, 20, 10, 20},
  };
  PlainObject o;
  for (const auto& c : cases960) {
    o.setAnchor(c.anchor);
    float x = c.x, y = c.y;
    o.applyAnchorXY(&x, &y);
    EXPECT_EQ(x, c.ex) << "anchor " << c.anchor;
    EXPECT_EQ(y, c.ey) << "anchor " << c.anchor;
  }
  // The object halves the same width as whole numbers and gets 511, half a pixel less than
  // resolveScreenAnchor.
  setScreen(1023, -1);
  o.setAnchor(4);
  Engine::cVector2 p(0, 0);
  o.applyAnchor(p);
  EXPECT_EQ(p.x, 511.0f);

  // The view offset is added by the object too, so the origin lands on (100, 50).
  setView(100, 50);
  o.setAnchor(0);
  p = Engine::cVector2(0, 0);
  o.applyAnchor(p);
  EXPECT_EQ(p.x, 100.0f);
  EXPECT_EQ(p.y, 50.0f);
}

TEST_F(AnchorTest, FreshObjectState) {
  PlainObject o;
  EXPECT_EQ(o.getAlpha(), 1.0f);
  EXPECT_EQ(*o.getAnchor(), 0);
  EXPECT_FALSE(*o.getAnchorRelativeParent());
  // Both start as true, so the checks fail unless getFlip writes each of them.
  bool v = true, h = true;
  o.getFlip(&v, &h);
  EXPECT_FALSE(v);
  EXPECT_FALSE(h);
  o.setFlip(true, false);
  o.setAnchorRelativeParent(true);
  o.getFlip(&v, &h);
  EXPECT_TRUE(v);
  EXPECT_FALSE(h);
  EXPECT_TRUE(*o.getAnchorRelativeParent());
}

}  // namespace
