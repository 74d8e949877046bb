// The graphics device drawing through the real OpenGL backend on SDL's
// offscreen driver, checked by the pixels read back.
#include <cstring>

#include "../graphics/GraphicsFixture.h"

namespace {

using namespace pf::gfx;

// Laid out to match the FVF_XYZ, FVF_DIFFUSE and FVF_TEX1 flags used when drawing: 12 bytes of
// position, 4 of colour, 8 of texture coordinates. Changing a field or the order means changing
// the flags too.
struct QuadVertex {
  float x, y, z;
  std::uint32_t color;
  float u, v;
};

class GlDrawTest : public gfxtest::GraphicsFixture {
 protected:
  void SetUp() override { pf::selectBackend(pf::Backend::Sdl); }
  void startGl(const std::string& constants) {
    start("width=\"160\" height=\"120\"", constants);
    if (!m_graphics->hasPixels()) GTEST_SKIP() << "no OpenGL context here";
  }
  // Returns the back buffer row after row, so pixel (x, y) is at y * 160 + x. The index sums in
  // the tests depend on the size checked here.
  std::vector<std::uint32_t> pixels() {
    std::vector<std::uint32_t> out;
    std::uint32_t w = 0, h = 0;
    EXPECT_EQ(m_graphics->getDevice()->readBackBuffer(out, w, h), Result::Ok);
    EXPECT_EQ(w, 160u);
    EXPECT_EQ(h, 120u);
    return out;
  }
  // Compares blue, green and red, at shifts 0, 8 and 16, and ignores alpha. The small tolerance
  // allows for rounding in the driver.
  static bool near(std::uint32_t a, std::uint32_t b, int tolerance = 3) {
    for (int s = 0; s < 24; s += 8)
      if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tolerance) return false;
    return true;
  }
};

TEST_F(GlDrawTest, FrameClearsTheBackBufferToTheBackColour) {
  startGl("<graphics back_color=\"FF336699\"/>");
  ASSERT_TRUE(m_graphics->beginFrame());
  ASSERT_TRUE(m_graphics->endFrame());
  // Nothing is drawn in the frame, so the first and the last pixel must both show the colour from
  // the constants.
  const auto p = pixels();
  EXPECT_TRUE(near(p[0], 0xFF336699u)) << std::hex << p[0];
  EXPECT_TRUE(near(p[120 * 160 - 1], 0xFF336699u));
}

TEST_F(GlDrawTest, TexturedQuadBlendsItsAlphaOverTheBackground) {
  startGl("<graphics back_color=\"FFFF0000\"/>");
  Texture* texture = nullptr;
  int size[2] = {0, 0};
  const std::string png = fixture("half_blue_8x8.png");
  const int length = static_cast<int>(png.size());
  ASSERT_EQ(m_graphics->createTexture(png.data(), &length, &texture, Pool::Managed, size, 0, 0),
            Result::Ok);
  Device* d = m_graphics->getDevice();
  // Works on the device directly, without beginFrame. No blend state is set here, so the blending
  // checked below comes from the state the device already has.
  d->clear(0, nullptr, CLEAR_TARGET, 0xFFFF0000u, 0.0f, 0);
  d->beginScene();
  d->setTexture(0, texture);
  d->setVertexShader(FVF_XYZ | FVF_DIFFUSE | FVF_TEX1);
  // Two triangles sharing the diagonal from (20, 20) to (100, 100). White vertices leave the
  // texture's own colour unchanged.
  const QuadVertex quad[6] = {{20, 20, 0, 0xFFFFFFFF, 0, 0},   {100, 20, 0, 0xFFFFFFFF, 1, 0},
                              {100, 100, 0, 0xFFFFFFFF, 1, 1}, {20, 20, 0, 0xFFFFFFFF, 0, 0},
                              {100, 100, 0, 0xFFFFFFFF, 1, 1}, {20, 100, 0, 0xFFFFFFFF, 0, 1}};
  d->drawPrimitiveUP(PrimitiveType::TriangleList, 2, quad, sizeof(QuadVertex));
  d->endScene();
  // Unbound before the release, so the device no longer refers to the texture.
  d->setTexture(0, nullptr);
  texture->release();
  const auto p = pixels();
  // Blue with alpha 0x80 over red: blue is 255 * 128 / 255 = 128, and 127 of the red remains,
  // which is 0x800080 within the tolerance. The pixel at (5, 5) lies outside the quad and keeps
  // the background.
  EXPECT_TRUE(near(p[60 * 160 + 60], 0xFF800080u, 4)) << std::hex << p[60 * 160 + 60];
  EXPECT_TRUE(near(p[5 * 160 + 5], 0xFFFF0000u)) << std::hex << p[5 * 160 + 5];
}

TEST_F(GlDrawTest, StatisticsOverlayTextIsDrawnInItsColour) {
  startGl("<graphics back_color=\"FF000000\" sys_font_color=\"FFFFFF00\" show_fps=\"1\"/>");
  ASSERT_TRUE(m_graphics->beginFrame());
  m_graphics->addDebugText(L"HELLO");
  ASSERT_TRUE(m_graphics->endFrame());
  const auto p = pixels();
  int yellow = 0, elsewhere = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      const std::uint32_t c = p[std::size_t(y) * 160 + x];
      if (near(c, 0xFFFFFF00u, 8)) (y < 80 ? yellow : elsewhere)++;
    }
  EXPECT_GT(yellow, 50) << "the FPS lines and the added text";
  EXPECT_EQ(elsewhere, 0);
}

}  // namespace
