// A dialog drawn through the real OpenGL backend (SDL's offscreen driver): an
// autocentred panel lands in the middle of the screen, also in the frame after
// the screen size changed.
#include "Gfx/render/gfxRenderer.h"
#include "Widgets/cDialog.h"
#include "WidgetsFixture.h"

namespace {

class DialogPixelTest : public widgetstest::WidgetsFixture {};

// A 128 x 128 opaque picture as the whole dialog.
const char* const kPanel = R"(<d autocenter="1" bounding_box="128,128">
  <static><panel texture="ui/camo_tile.png" rect="0,0,128,128"/></static></d>)";

// The bounding rectangle of every pixel that is not the black background.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Box litBox(const test::BackBuffer& frame) {
  Box box;
  for (int y = 0; y < int(frame.height); ++y)
    for (int x = 0; x < int(frame.width); ++x)
      if ((frame.at(x, y) & 0xFFFFFF) != 0) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

TEST_F(DialogPixelTest, AnAutocentredDialogIsDrawnInTheMiddleAlsoAfterAResize) {
  // The renderer starts at 640 x 480; the window is 1024 x 768, which the
  // first frame finds as a change of screen size.
  if (!startGameWidgets(true, 1024, 768, 640, 480)) GTEST_SKIP() << "no OpenGL context here";
  auto doc = xml(kPanel);
  cDialog d(doc.get());
  // The panel alone: a modal dialog's veil would light the whole screen.
  d.setModal(false);
  d.show(true);
  EXPECT_EQ(d.getPosition(), Engine::cVector2(256, 176));

  m_renderer->beginFrame();
  ASSERT_TRUE(gfxRenderer::screenSizeChanged());
  m_renderer->clear(0, 0, 0, 1);
  m_renderer->applyViewTransform();
  d.draw();
  m_renderer->endFrame();
  const Box box = litBox(test::readBackBuffer(m_graphics->getDevice(), 1024));
  EXPECT_EQ(d.getPosition(), Engine::cVector2(448, 320));
  EXPECT_EQ(box.left, 448);
  EXPECT_EQ(box.top, 320);
  EXPECT_EQ(box.right, 448 + 127);
  EXPECT_EQ(box.bottom, 320 + 127);

  // Hidden, it draws nothing.
  d.show(false);
  m_renderer->beginFrame();
  m_renderer->clear(0, 0, 0, 1);
  d.draw();
  m_renderer->endFrame();
  EXPECT_EQ(litBox(test::readBackBuffer(m_graphics->getDevice(), 1024)).right, -1);
}

}  // namespace
