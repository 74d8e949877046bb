// The glow bracket on the recording device: what reaches the device, and when.
#include <memory>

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
  glow.endDraw();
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
  glow.setEnabled(false);  // inside the bracket: stage 1 off at once
  glow.endDraw();          // does nothing now
  EXPECT_EQ(stage1Ops(), (std::vector<std::uint32_t>{kAdd, kOff}));
  glow.setEnabled(true);
  EXPECT_EQ(glow.getPhase(), 0.0f);

  recorder()->clearCalls();
  auto doomed = std::make_unique<cGlow>(1.0f, 1.0f, 1.0f);
  doomed->setEnabled(true);
  doomed.reset();
  EXPECT_EQ(stage1Ops(), std::vector<std::uint32_t>{kOff});
}

// What a nested bracket leaves: "add"/"off" for stage 1, "draw" for a batch.
TEST_F(GlowTest, NestedBracketsTheInnerEndSwitchesTheAdditionOff) {
  auto quad = [this](float x) {
    gfxQuad q;
    for (int i = 0; i < 4; ++i) {
      q.vertex[i].x = x + float(i % 2) * 8;
      q.vertex[i].y = float(i / 2) * 8;
      q.vertex[i].color = 0xFF101010u;
    }
    m_renderer->addQuad(q);
  };
  auto order = [this] {
    std::vector<std::string> out;
    for (const auto& c : recorder()->calls()) {
      if (c.kind == CallKind::DrawIndexedPrimitiveUP) out.push_back("draw");
      if (c.kind == CallKind::SetTextureStageState && c.a == 1 &&
          c.b == std::uint32_t(pf::gfx::StageState::ColorOp))
        out.push_back(c.c == kAdd ? "add" : "off");
    }
    return out;
  };
  cGlow outer(0.5f, 0.9f, 0.5f), inner(0.5f, 0.9f, 0.5f);
  outer.setEnabled(true);
  for (bool innerOn : {true, false}) {
    inner.setEnabled(innerOn);
    recorder()->clearCalls();
    outer.beginDraw();
    quad(0);
    inner.beginDraw();
    quad(10);
    inner.endDraw();
    quad(20);  // after the inner bracket: without glow when the inner was on
    outer.endDraw();
    if (innerOn)
      EXPECT_EQ(order(),
                (std::vector<std::string>{"add", "draw", "add", "draw", "off", "draw", "off"}));
    else
      EXPECT_EQ(order(), (std::vector<std::string>{"add", "draw", "off"}))
          << "an inner glow that is off leaves the outer one in force";
  }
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
  std::vector<std::string> order;
  for (const auto& c : recorder()->calls()) {
    if (c.kind == CallKind::DrawIndexedPrimitiveUP) order.push_back("draw");
    if (c.kind == CallKind::SetTextureStageState && c.a == 1 &&
        c.b == std::uint32_t(pf::gfx::StageState::ColorOp))
      order.push_back(c.c == kAdd ? "add" : "off");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"add", "draw", "off"}));
}

}  // namespace
