// The batch renderer on the real OpenGL backend (SDL's offscreen driver),
// checked by the pixels read back.
#include <cstdlib>
#include <cstring>

#include "Engine/cRect.h"
#include "Engine/cTexture.h"
#include "Gfx/render/gfxRenderer.h"
#include "GlPixelDevice.h"
#include "GlRendererFixture.h"
#include "RendererFixture.h"

namespace {

using rendertest::rectQuad;

class RendererPixelTest : public rendertest::GlRendererFixture {
 protected:
  // A 2x2 texture of one colour.
  Engine::cTexture* solidTexture(std::uint32_t argb) {
    return makeTexture(2, 2, [argb](int, int) { return argb; });
  }
  std::uint32_t at(int x, int y) { return m_pixels.at(m_graphics->getDevice(), 160, x, y); }

  test::FramePixels m_pixels;
};

TEST_F(RendererPixelTest, QuadsTexturesAndClipLandOnTheirPixels) {
  Engine::cTexture* green = solidTexture(0xFF00FF00u);
  m_renderer->beginFrame();
  m_renderer->clear(0, 0, 0, 1);
  m_renderer->applyViewTransform();
  m_renderer->addQuad(rectQuad(10, 10, 50, 50, 0xFFFF0000u));
  m_renderer->addQuad(rectQuad(60, 10, 100, 50, 0xFFFFFFFFu, green));
  m_renderer->addQuad(rectQuad(10, 60, 50, 100, 0x800000FFu));  // half over black
  m_renderer->flush();
  const cRect clip(120, 20, 20, 20);
  m_renderer->setClipRect(&clip);
  m_renderer->addQuad(rectQuad(110, 10, 150, 50, 0xFF0000FFu));
  m_renderer->flush();
  m_renderer->setClipRect(nullptr);
  m_renderer->endFrame();

  EXPECT_TRUE(test::nearColor(at(30, 30), 0xFFFF0000u)) << std::hex << at(30, 30);
  EXPECT_TRUE(test::nearColor(at(80, 30), 0xFF00FF00u)) << std::hex << at(80, 30);
  EXPECT_TRUE(test::nearColor(at(30, 80), 0xFF000080u)) << std::hex << at(30, 80);
  EXPECT_TRUE(test::nearColor(at(130, 30), 0xFF0000FFu)) << std::hex << at(130, 30);
  EXPECT_TRUE(test::nearColor(at(115, 15), 0xFF000000u)) << std::hex << at(115, 15);
  EXPECT_TRUE(test::nearColor(at(145, 45), 0xFF000000u)) << std::hex << at(145, 45);
  EXPECT_TRUE(test::nearColor(at(5, 5), 0xFF000000u)) << std::hex << at(5, 5);
}

// Batches that take quads out of the order they came in change no pixel:
// half-transparent quads of three keys, side by side and over each other,
// look the same as when every quad is drawn on its own.
TEST_F(RendererPixelTest, MergedBatchesLeaveThePictureAsDrawnQuadByQuad) {
  Engine::cTexture* green = solidTexture(0x8000FF00u);
  const auto scene = [&](bool eachAlone) {
    m_renderer->beginFrame();
    m_renderer->clear(0, 0, 0, 1);
    m_renderer->applyViewTransform();
    for (int i = 0; i < 12; ++i) {
      const float x = float(i % 6) * 24.0f + float(i / 6) * 9.0f;
      const float y = float(i / 6) * 30.0f + float(i % 2) * 12.0f;
      gfxQuad q = rectQuad(x, y, x + 20, y + 20, 0x80FF0000u + 0x10u * unsigned(i),
                           i % 3 == 1 ? green : nullptr);
      if (i % 3 == 2) q.dstBlend = 2;  // additive
      m_renderer->addQuad(q);
      if (eachAlone) m_renderer->flush();
    }
    m_renderer->endFrame();
    return test::readBackBuffer(m_graphics->getDevice(), 160).pixels;
  };
  const std::vector<std::uint32_t> alone = scene(true);
  const std::vector<std::uint32_t> batched = scene(false);
  ASSERT_EQ(alone.size(), batched.size());
  ASSERT_FALSE(alone.empty());
  EXPECT_EQ(alone, batched);
}

TEST_F(RendererPixelTest, ViewOffsetAndZoomMoveWorldQuads) {
  m_renderer->setViewOffset(10, 10);
  m_renderer->setViewScale(2.0f);
  m_renderer->beginFrame();
  m_renderer->clear(0, 0, 0, 1);
  m_renderer->applyViewTransform();
  // World (20, 20)-(30, 30) shows at screen (20, 20)-(40, 40).
  m_renderer->addQuad(rectQuad(20, 20, 30, 30, 0xFFFFFFFFu));
  m_renderer->endFrame();
  EXPECT_TRUE(test::nearColor(at(22, 22), 0xFFFFFFFFu)) << std::hex << at(22, 22);
  EXPECT_TRUE(test::nearColor(at(38, 38), 0xFFFFFFFFu)) << std::hex << at(38, 38);
  EXPECT_TRUE(test::nearColor(at(18, 30), 0xFF000000u)) << std::hex << at(18, 30);
  EXPECT_TRUE(test::nearColor(at(42, 30), 0xFF000000u)) << std::hex << at(42, 30);
}

}  // namespace
