// Sprites and a strip animation from an XML layout drawn through the real
// OpenGL backend (SDL's offscreen driver), checked by the pixels read back.
// The texture has four coloured quadrants: red, green / blue, yellow.
#include <cstdlib>

#include "Gfx/sprite/gfxAnimation2.h"
#include "Gfx/sprite/gfxSprite.h"
#include "GlPixelDevice.h"
#include "SpriteFixture.h"

namespace {

using spritetest::SpriteFixture;

constexpr std::uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu,
                        kYellow = 0xFFFFFF00u, kBlack = 0xFF000000u;

class SpritePixelTest : public SpriteFixture {
 protected:
  void SetUp() override {
    test::useOffscreenGl();
    startSprites(pf::Backend::Sdl, 160, 120);
    if (!m_graphics->hasPixels()) GTEST_SKIP() << "no OpenGL context here";
  }
  std::uint32_t at(int x, int y) { return m_pixels.at(m_graphics->getDevice(), 160, x, y); }
  test::FramePixels m_pixels;
};

TEST_F(SpritePixelTest, LayoutSpritesLandOnTheirPixels) {
  auto doc =
      xml("<layout>"
          "<plain texture='ui/quad.png' rect='0,0,64,64' position='10,10'/>"
          "<mirrored texture='ui/quad.png' rect='0,0,64,64' position='10,10' anchor='1' "
          "hotspot='64,0' flip_h='1'/>"
          "<cells texture='ui/quad.png' rect='0,0,32,32' position='10,80' frames='4'/>"
          "</layout>");
  gfxSprite plain(doc.get(), "plain");
  gfxSprite mirrored(doc.get(), "mirrored");
  gfxAnimation2 cells(doc.get(), "cells");
  cells.setFrame(3);  // the fourth cell: the second row's second cell

  m_renderer->beginFrame();
  m_renderer->clear(0, 0, 0, 1);
  m_renderer->applyViewTransform();
  plain.draw();
  mirrored.draw();
  cells.draw();
  m_renderer->endFrame();

  struct Row {
    int x, y;
    std::uint32_t color;
  } rows[] = {// plain at (10, 10)-(74, 74)
              {14, 14, kRed},
              {70, 14, kGreen},
              {14, 70, kBlue},
              {70, 70, kYellow},
              // mirrored, its top-right corner 10 pixels left of the screen's right edge
              {90, 14, kGreen},
              {146, 14, kRed},
              {90, 70, kYellow},
              {146, 70, kBlue},
              // the strip cell at (10, 80)-(42, 112)
              {12, 82, kYellow},
              {40, 110, kYellow},
              // outside every sprite
              {5, 5, kBlack},
              {80, 40, kBlack},
              {155, 40, kBlack},
              {60, 100, kBlack}};
  for (const Row& r : rows) {
    EXPECT_TRUE(test::nearColor(at(r.x, r.y), r.color))
        << r.x << "," << r.y << ": " << std::hex << at(r.x, r.y);
  }
}

}  // namespace
