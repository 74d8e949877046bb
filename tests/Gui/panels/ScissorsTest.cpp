// The scissor group: when it flushes, when it sets or clears the renderer's
// stencil clip, and (through OpenGL pixels) which rectangle it clips to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "../widgets/WidgetFixture.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/panels/cGuiScissors.h"
#include "PanelFixture.h"

namespace {

using paneltest::PanelFixture;
using pf::gfx::CallKind;
using pf::gfx::RenderState;

class ScissorsTest : public PanelFixture {
 protected:
  // Index of the first call of that kind, or -1.
  int firstCall(CallKind kind) {
    const auto& calls = m_device->calls();
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i].kind == kind) return int(i);
    return -1;
  }
};

TEST_F(ScissorsTest, QueuedQuadsAreDrawnBeforeTheClipChanges) {
  auto doc = paneltest::loadFixture("scissors.xml");
  cGuiScissors sized(1, paneltest::child(*doc, "sized"));
  EXPECT_FLOAT_EQ(sized.m_depth, 2.0f);
  gfxSprite fill(paneltest::child(*doc, "fill"));
  fill.drawAt(Engine::cVector2(0.0f, 0.0f));
  sized.draw();
  const int draw = firstCall(CallKind::DrawIndexedPrimitiveUP);
  const int clear = firstCall(CallKind::Clear);
  ASSERT_GE(draw, 0);
  ASSERT_GE(clear, 0);
  EXPECT_LT(draw, clear);
  EXPECT_EQ(m_device->calls()[clear].a, pf::gfx::CLEAR_STENCIL);
  EXPECT_EQ(m_device->calls()[clear].d, 1u);
  EXPECT_EQ(renderState(RenderState::StencilEnable), 1u);
}

TEST_F(ScissorsTest, SizeDecidesBetweenClippingAndSwitchingOff) {
  struct Row {
    const char* element;
    bool clips;
  };
  const Row rows[] = {{"off", false}, {"zero", false}, {"sized", true}, {"thin", true}};
  auto doc = paneltest::loadFixture("scissors.xml");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.element);
    // Start from the opposite state, so each row shows a change.
    const cRect some(1, 1, 5, 5);
    m_renderer->setClipRect(row.clips ? nullptr : &some);
    m_device->clearCalls();
    cGuiScissors scissors(1, paneltest::child(*doc, row.element));
    scissors.draw();
    EXPECT_EQ(renderState(RenderState::StencilEnable), row.clips ? 1u : 0u);
    EXPECT_EQ(firstCall(CallKind::Clear) >= 0, row.clips);
  }
}

TEST_F(ScissorsTest, HiddenGroupLeavesTheClipInForce) {
  auto doc = paneltest::loadFixture("scissors.xml");
  cGuiScissors hidden(1, paneltest::child(*doc, "hidden"));
  EXPECT_FALSE(hidden.m_visible);
  EXPECT_FALSE(hidden.m_enabled);
  const cRect clip(10, 10, 20, 20);
  m_renderer->setClipRect(&clip);
  gfxSprite fill(paneltest::child(*doc, "fill"));
  fill.drawAt(Engine::cVector2(0.0f, 0.0f));
  m_device->clearCalls();
  hidden.draw();
  EXPECT_TRUE(m_device->calls().empty());  // not even a flush
  EXPECT_EQ(renderState(RenderState::StencilEnable), 1u);
  EXPECT_FALSE(hidden.hitTest(Engine::cVector2(20.0f, 20.0f)));
}

// The rectangle itself, read back from real pixels: a white quad larger
// than the whole 160 x 120 screen drawn after the group shows only inside its clip.
class ScissorsPixelTest : public widgettest::WidgetFixture {
 protected:
  struct Box {
    int left, top, right, bottom;  // right and bottom outside; all 0 when nothing shows
  };
  Box drawClipped(cGuiScissors& scissors, gfxSprite& fill) {
    m_renderer->beginFrame();
    m_renderer->clear(0, 0, 0, 1);
    m_renderer->applyViewTransform();
    scissors.draw();
    fill.drawAt(Engine::cVector2(-10.0f, -10.0f));  // past every edge
    m_renderer->flush();
    m_renderer->setClipRect(nullptr);
    m_renderer->endFrame();
    std::vector<std::uint32_t> pixels;
    std::uint32_t w = 0, h = 0;
    EXPECT_EQ(m_graphics->getDevice()->readBackBuffer(pixels, w, h), pf::gfx::Result::Ok);
    Box box{int(w), int(h), 0, 0};
    for (int y = 0; y < int(h); ++y)
      for (int x = 0; x < int(w); ++x)
        if ((pixels[y * w + x] & 0xFFFFFFu) > 0x808080u) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x + 1);
          box.bottom = std::max(box.bottom, y + 1);
        }
    if (box.right == 0) box = Box{0, 0, 0, 0};
    return box;
  }
};

TEST_F(ScissorsPixelTest, ClipRectangleIsTruncatedPositionAndSize) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  startWidgets(pf::Backend::Sdl, 160, 120);
  if (!m_graphics->hasPixels()) GTEST_SKIP() << "no OpenGL context here";
  auto doc = paneltest::loadFixture("scissors.xml");
  gfxSprite fill(paneltest::child(*doc, "fill"));

  struct Row {
    const char* element;
    Engine::cVector2 origin;
    bool relative;
    Box want;
  };
  const Row rows[] = {
      {"sized", {0, 0}, true, {10, 20, 110, 70}},
      {"sized", {5, 7}, true, {15, 27, 115, 77}},
      {"zero", {0, 0}, true, {0, 0, 160, 120}},
      {"thin", {0, 0}, true, {0, 0, 0, 0}},
      // The anchor counts only once the group is not relative to a parent.
      {"anchored", {0, 0}, true, {30, 20, 50, 30}},
      {"anchored", {0, 0}, false, {130, 100, 150, 110}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.element) + (row.relative ? "" : " (screen anchor)"));
    cGuiScissors scissors(1, paneltest::child(*doc, row.element));
    scissors.setOrigin(row.origin);
    scissors.setAnchorRelativeParent(row.relative);
    const Box got = drawClipped(scissors, fill);
    EXPECT_EQ(got.left, row.want.left);
    EXPECT_EQ(got.top, row.want.top);
    EXPECT_EQ(got.right, row.want.right);
    EXPECT_EQ(got.bottom, row.want.bottom);
  }
}

}  // namespace
