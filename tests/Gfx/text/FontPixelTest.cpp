// A text drawn with the bundled font through the real OpenGL backend (SDL's
// offscreen driver): its glyphs light the pixels of its line and no others.
#include <cstdlib>

#include "Engine/cTextureSubstitutions.h"
#include "Engine/cXML.h"
#include "FontPixelFixture.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/text/gfxFont.h"
#include "GlPixelDevice.h"
#include "RendererStage.h"
#include "resource/cResourceManager.h"

namespace {

class FontPixelTest : public gfxtest::FontPixelFixture {
 protected:
  void SetUp() override {
    test::useOffscreenGl();
    for (const char* name : {"main.font", "main.png"})
      writeData(std::string("fonts/") + name,
                test::readFile(test::sourceDir() + "/data/fonts/" + name));
    start("width=\"160\" height=\"120\"");
    if (!m_graphics->hasPixels()) GTEST_SKIP() << "no OpenGL context here";
    m_renderer = test::startRenderer(m_resources, 100, 160, 120);
  }
};

TEST_F(FontPixelTest, GlyphsLightTheirLineOnly) {
  gfxFont* white = text("string=\"HI\" position=\"20,50\"");
  gfxFont* red = text("string=\"H\" position=\"20,100\" color=\"FFFF0000\"");
  ASSERT_GT(white->getLineHeight(), 20.0f);
  const float width = white->getLineWidth(L"HI", false);
  ASSERT_GT(width, 15.0f);

  m_renderer->beginFrame();
  m_renderer->clear(0, 0, 0, 1);
  m_renderer->applyViewTransform();
  white->draw();
  red->draw();
  m_renderer->endFrame();

  const test::BackBuffer frame = test::readBackBuffer(m_graphics->getDevice(), 160);
  ASSERT_FALSE(HasFailure());
  const std::uint32_t w = frame.width, h = frame.height;
  const int top = int(50 - white->getLineHeight());
  int whiteLit = 0, redLit = 0, strayLit = 0;
  for (int y = 0; y < int(h); ++y) {
    for (int x = 0; x < int(w); ++x) {
      const std::uint32_t p = frame.at(x, y);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (r < 128) continue;
      const bool inWhiteLine = x >= 20 && x <= 20 + int(width) && y >= top && y < 50;
      const bool inRedLine = x >= 20 && x <= 60 && y >= top + 50 && y < 100;
      // Edges of white glyphs are grey (partly covered), never tinted.
      if (inWhiteLine && g >= r - 16 && b >= r - 16)
        ++whiteLit;
      else if (inRedLine && g < 64 && b < 64)
        ++redLit;
      else
        ++strayLit;
    }
  }
  EXPECT_GT(whiteLit, 60);  // two stems and a bar of 'H', the stem of 'I'
  EXPECT_GT(redLit, 40);
  EXPECT_EQ(strayLit, 0);
}

}  // namespace
