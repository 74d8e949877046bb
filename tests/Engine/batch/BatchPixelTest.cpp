// Quads drawn through the batches on the real OpenGL backend (SDL's offscreen
// driver), checked by the pixels read back.
#include <cstdlib>

#include "../graphics/GraphicsFixture.h"
#include "GlPixelDevice.h"
#include "RectQuad.h"
#include "graphics/QuadBatch.h"

namespace {

using Engine::SpriteQuad;

using batchtest::rectQuad;

// Three quads go through one frame over a red background, and the back buffer is read after
// endFrame, so both placement and blending are judged on finished pixels. Without an OpenGL
// context the test skips itself.
class BatchPixelTest : public gfxtest::GraphicsFixture {
 protected:
  void SetUp() override { test::useOffscreenGl(); }
};

TEST_F(BatchPixelTest, OpaqueAndBlendedQuadsLandOnTheirPixels) {
  start("width=\"160\" height=\"120\"", "<graphics back_color=\"FFFF0000\"/>");
  if (!m_graphics->hasPixels()) GTEST_SKIP() << "no OpenGL context here";
  ASSERT_TRUE(m_graphics->beginFrame());
  m_graphics->drawQuad(rectQuad(20, 20, 60, 60, 0xFF0000FFu), nullptr, Engine::kRenderOpaque);
  m_graphics->drawQuad(rectQuad(80, 20, 120, 60, 0x8000FF00u), nullptr, 0);
  m_graphics->drawQuad(rectQuad(130, 20, 150, 60, 0x00FFFFFFu), nullptr, 0);  // fully clear
  ASSERT_TRUE(m_graphics->endFrame());
  const test::BackBuffer frame = test::readBackBuffer(m_graphics->getDevice(), 160);
  ASSERT_FALSE(HasFailure());
  auto at = [&](int x, int y) { return frame.at(x, y); };
  EXPECT_TRUE(test::nearColor(at(40, 40), 0xFF0000FFu)) << std::hex << at(40, 40);
  // Alpha 0x80 is 128 of 255, so green ends at 128 (0x80) and the red behind it keeps the other
  // 127 (0x7F).
  EXPECT_TRUE(test::nearColor(at(100, 40), 0xFF7F8000u)) << std::hex << at(100, 40);
  EXPECT_TRUE(test::nearColor(at(140, 40), 0xFFFF0000u)) << std::hex << at(140, 40);
  EXPECT_TRUE(test::nearColor(at(10, 10), 0xFFFF0000u)) << std::hex << at(10, 10);
  // Just below the blue quad: in a picture read upside down that quad would cover y 60 to 100 and
  // turn this pixel blue.
  EXPECT_TRUE(test::nearColor(at(40, 70), 0xFFFF0000u)) << std::hex << at(40, 70);
}

}  // namespace
