// The glow bracket on the recording device: what reaches the device, and when.
#include <memory>
#include <string>
#include <vector>

#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiButton.h"
#include "WidgetFixture.h"

namespace {

using pf::gfx::CallKind;

class GlowTest : public widgettest::WidgetFixture {
 protected:
  void SetUp() override {
    startWidgets(pf::Backend::Headless);
    m_renderer->beginFrame();
    recorder()->clearCalls();
  }
  // Stage-1 colour-op writes, in order.
  std::vector<std::uint32_t> stage1Ops() {
    std::vector<std::uint32_t> ops;
    for (const auto& c : recorder()->calls())
      if (c.kind == CallKind::SetTextureStageState && c.a == 1 &&
          c.b == std::uint32_t(pf::gfx::StageState::ColorOp))
        ops.push_back(c.c);
    return ops;
  }
  // An 8 x 8 square at (x, y).
  static gfxQuad square(float x, float y = 0) {
    gfxQuad q;
    for (int i = 0; i < 4; ++i) {
      q.vertex[i].x = x + float(i % 2) * 8;
      q.vertex[i].y = y + float(i / 2) * 8;
      q.vertex[i].color = 0xFF101010u;
    }
    return q;
  }
  // Draws and stage-1 switches, in order: "add"/"off" for stage 1, "draw" for a batch.
  std::vector<std::string> order() {
    std::vector<std::string> out;
    for (const auto& c : recorder()->calls()) {
      if (c.kind == CallKind::DrawIndexedPrimitiveUP) out.push_back("draw");
      if (c.kind == CallKind::SetTextureStageState && c.a == 1 &&
          c.b == std::uint32_t(pf::gfx::StageState::ColorOp))
        out.push_back(c.c == kAdd ? "add" : "off");
    }
    return out;
  }
  static constexpr std::uint32_t kAdd = std::uint32_t(pf::gfx::TexOp::Add);
  static constexpr std::uint32_t kOff = std::uint32_t(pf::gfx::TexOp::Disable);
};

TEST_F(GlowTest, OffGlowTouchesNothing) {
  cGlow glow(0.5f, 0.9f, 0.5f);
  glow.update(1.0f);
  glow.beginDraw();
  glow.endDraw();
  EXPECT_TRUE(recorder()->calls().empty());
  EXPECT_EQ(glow.getPhase(), 0.0f);
}

TEST_F(GlowTest, BracketAddsThePulsingColourOnStageOne) {
  cGlow glow(0.5f, 0.9f, 0.5f);
  glow.setEnabled(true);
  glow.beginDraw();
  EXPECT_TRUE(recorder()->calls().empty()) << "nothing reaches the device before a draw";
  m_renderer->addQuad(square(0));
  glow.endDraw();
  m_renderer->flush();
  std::uint32_t factor = 0;
  for (const auto& c : recorder()->calls())
    if (c.kind == CallKind::SetRenderState &&
        c.a == std::uint32_t(pf::gfx::RenderState::TextureFactor))
      factor = c.b;
  EXPECT_EQ(factor, 0xFF3F723Fu);  // half strength at switch-on
  bool arg1 = false, arg2 = false;
  for (const auto& c : recorder()->calls()) {
    if (c.kind != CallKind::SetTextureStageState || c.a != 1) continue;
    if (c.b == std::uint32_t(pf::gfx::StageState::ColorArg1)) arg1 = c.c == pf::gfx::TA_CURRENT;
    if (c.b == std::uint32_t(pf::gfx::StageState::ColorArg2)) arg2 = c.c == pf::gfx::TA_TFACTOR;
  }
  EXPECT_TRUE(arg1 && arg2);
  EXPECT_EQ(stage1Ops(), (std::vector<std::uint32_t>{kAdd, kOff}));

  glow.m_phase = 3.14159265f / 2;  // full colour
  EXPECT_EQ(glow.getFactorColor(), 0xFF7FE57Fu);
}

TEST_F(GlowTest, ReadFromANodeTheColourDropsItsAlpha) {
  auto doc = xml("<g color=\"80FF0000\" speed=\"2\"/>");
  cGlow glow(doc.get());
  EXPECT_EQ(glow.m_r, 1.0f);
  EXPECT_EQ(glow.m_g, 0.0f);
  EXPECT_EQ(glow.m_speed, 2.0f);
  auto bare = xml("<g/>");
  cGlow black(bare.get());
  EXPECT_EQ(black.getFactorColor(), 0xFF000000u);
  EXPECT_EQ(black.m_speed, 3.0f);
}

TEST_F(GlowTest, SwitchingRestartsOnlyFromOffAndOffUndoesTheBracket) {
  cGlow glow(0.5f, 0.9f, 0.5f);
  glow.setEnabled(true);
  glow.update(0.5f);
  glow.setEnabled(true);
  EXPECT_FLOAT_EQ(glow.getPhase(), 1.5f);
  glow.beginDraw();
  m_renderer->addQuad(square(0));
  glow.setEnabled(false);  // inside the bracket: the addition stops at once
  m_renderer->addQuad(square(20));
  glow.endDraw();  // does nothing now
  m_renderer->flush();
  EXPECT_EQ(order(), (std::vector<std::string>{"add", "draw", "off", "draw"}));
  glow.setEnabled(true);
  EXPECT_EQ(glow.getPhase(), 0.0f);

  // A glow deleted inside its bracket leaves no addition behind.
  auto doomed = std::make_unique<cGlow>(1.0f, 1.0f, 1.0f);
  doomed->setEnabled(true);
  doomed->beginDraw();
  EXPECT_NE(m_renderer->getGlowColor(), 0u);
  doomed.reset();
  EXPECT_EQ(m_renderer->getGlowColor(), 0u);
}

// What a nested bracket leaves: the inner end switches the addition off.
TEST_F(GlowTest, NestedBracketsTheInnerEndSwitchesTheAdditionOff) {
  cGlow outer(0.5f, 0.9f, 0.5f), inner(0.5f, 0.9f, 0.5f);
  outer.setEnabled(true);
  for (bool innerOn : {true, false}) {
    inner.setEnabled(innerOn);
    recorder()->clearCalls();
    outer.beginDraw();
    m_renderer->addQuad(square(0));
    inner.beginDraw();
    m_renderer->addQuad(square(10));
    inner.endDraw();
    m_renderer->addQuad(square(20));  // after the inner bracket: without glow when the inner was on
    outer.endDraw();
    m_renderer->flush();
    // The two glowing squares (one colour, apart) share a draw.
    if (innerOn)
      EXPECT_EQ(order(), (std::vector<std::string>{"add", "draw", "off", "draw"}));
    else
      EXPECT_EQ(order(), (std::vector<std::string>{"add", "draw", "off"}))
          << "an inner glow that is off leaves the outer one in force";
  }
}

// A glowing picture amid others of its texture: the others share one draw
// unless one of them lies over the glowing one, which must then go first.
TEST_F(GlowTest, AGlowingQuadSplitsItsTexturesBatchOnlyWhereCovered) {
  cGlow glow(0.5f, 0.9f, 0.5f);
  glow.setEnabled(true);
  struct Row {
    float afterX;  // the square drawn after the glowing one at x = 20
    std::vector<std::string> order;
  } rows[] = {
      {40, {"draw", "add", "draw", "off"}},          // apart: joins the first batch
      {24, {"draw", "add", "draw", "off", "draw"}},  // over the glow: drawn after it
  };
  for (const Row& row : rows) {
    recorder()->clearCalls();
    m_renderer->addQuad(square(0));
    glow.beginDraw();
    m_renderer->addQuad(square(20));
    glow.endDraw();
    m_renderer->addQuad(square(row.afterX));
    m_renderer->flush();
    EXPECT_EQ(order(), row.order) << row.afterX;
  }
  // Drawing on the device directly inside a bracket, after a flush, gets the glow.
  recorder()->clearCalls();
  glow.beginDraw();
  m_renderer->flush();
  EXPECT_EQ(stage1Ops(), std::vector<std::uint32_t>{kAdd});
  glow.endDraw();
  m_renderer->flush();
  EXPECT_EQ(stage1Ops(), (std::vector<std::uint32_t>{kAdd, kOff}));
}

TEST_F(GlowTest, ButtonDrawsItsVisualInsideItsGlowBracket) {
  auto doc =
      xml("<b><button><out texture=\"gui/button_out.png\" rect=\"0,0,16,16\"/></button></b>");
  guiButton button(1, doc.get());
  button.draw();
  m_renderer->flush();
  EXPECT_TRUE(stage1Ops().empty());  // glow off: no device state touched

  button.setGlow(true);
  recorder()->clearCalls();
  button.draw();
  m_renderer->flush();
  EXPECT_EQ(order(), (std::vector<std::string>{"add", "draw", "off"}));
}

}  // namespace
