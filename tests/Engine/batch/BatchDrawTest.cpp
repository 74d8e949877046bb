// The graphics device drawing its batches on the recording device: one draw
// call per batch with the batch's range, and render and texture-stage states
// written only when their value changes.
#include "../graphics/GraphicsFixture.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "graphics/MeshBatch.h"
#include "graphics/QuadBatch.h"
#include "RectQuad.h"

namespace {

using namespace pf::gfx;
using Engine::SpriteQuad;

using batchtest::rectQuad;

class BatchDrawTest : public gfxtest::GraphicsFixture {
 protected:
  void SetUp() override {
    pf::selectBackend(pf::Backend::Headless);
    pf::setHeadlessDesktop(pf::Rect{0, 0, 1920, 1080}, pf::Rect{0, 0, 1920, 1040});
    start("width=\"320\" height=\"240\"");
  }
  std::vector<std::uint32_t> renderStateValues(RenderState s) {
    std::vector<std::uint32_t> out;
    for (const Call& c : callsOf(CallKind::SetRenderState))
      if (c.a == static_cast<std::uint32_t>(s)) out.push_back(c.b);
    return out;
  }
};

TEST_F(BatchDrawTest, EachBatchIsOneIndexedDrawOverItsRange) {
  ASSERT_TRUE(m_graphics->beginFrame());
  device().clearCalls();
  m_graphics->drawQuad(rectQuad(0, 0, 10, 10), nullptr, 0);
  m_graphics->drawQuad(rectQuad(10, 0, 20, 10), nullptr, 0);
  m_graphics->drawQuad(rectQuad(20, 0, 30, 10), nullptr, Engine::kRenderOpaque);
  ASSERT_TRUE(m_graphics->endFrame());
  const auto draws = callsOf(CallKind::DrawIndexedPrimitive);
  ASSERT_EQ(draws.size(), 2u);
  // a primitive type, b count, c start index, d min index, e vertex count
  EXPECT_EQ(draws[0].b, 4u);
  EXPECT_EQ(draws[0].c, 0u);
  EXPECT_EQ(draws[0].d, 0u);
  EXPECT_EQ(draws[0].e, 8u);
  EXPECT_EQ(draws[1].b, 2u);
  EXPECT_EQ(draws[1].c, 12u);
  EXPECT_EQ(draws[1].d, 8u);
  EXPECT_EQ(draws[1].e, 4u);
  // The opaque batch switches blending off between the two draws.
  EXPECT_EQ(renderStateValues(RenderState::AlphaBlendEnable), std::vector<std::uint32_t>{0});
}

TEST_F(BatchDrawTest, StatesAreWrittenOnlyWhenTheyChange) {
  for (int frame = 0; frame < 2; ++frame) {
    ASSERT_TRUE(m_graphics->beginFrame());
    device().clearCalls();
    m_graphics->drawQuad(rectQuad(0, 0, 10, 10), nullptr, Engine::kRenderLinear);
    m_graphics->drawQuad(rectQuad(0, 0, 10, 10), nullptr, Engine::kRenderMirror);
    m_graphics->drawQuad(rectQuad(0, 0, 10, 10), nullptr, Engine::kRenderMirror);
    m_graphics->drawQuad(rectQuad(0, 0, 10, 10), nullptr,
                         Engine::kRenderMirror | Engine::kRenderAlphaRef160);
    ASSERT_TRUE(m_graphics->endFrame());
    EXPECT_EQ(callsOf(CallKind::DrawIndexedPrimitive).size(), 3u);
    for (const Call& c : device().calls()) {
      if (c.kind == CallKind::SetRenderState || c.kind == CallKind::SetTextureStageState) {
        EXPECT_TRUE(c.changed) << "frame " << frame << ": " << c.describe();
      }
    }
  }
  // The second frame (the calls kept) starts from the first frame's last
  // states: linear filter and clamping again, then point with mirroring;
  // alpha reference back to 0, then 160 for the last batch only.
  const auto stage = callsOf(CallKind::SetTextureStageState);
  auto count = [&](StageState s, std::uint32_t v) {
    int n = 0;
    for (const Call& c : stage)
      if (c.b == static_cast<std::uint32_t>(s) && c.c == v) ++n;
    return n;
  };
  EXPECT_EQ(count(StageState::MagFilter, static_cast<std::uint32_t>(Filter::Linear)), 1);
  EXPECT_EQ(count(StageState::AddressU, static_cast<std::uint32_t>(Address::Mirror)), 1);
  EXPECT_EQ(renderStateValues(RenderState::AlphaRef), (std::vector<std::uint32_t>{0, 160}));
}

TEST_F(BatchDrawTest, StencilWriteBatchDrawsTwiceAndQuadsOutsideAFrameAreIgnored) {
  m_graphics->drawQuad(rectQuad(0, 0, 10, 10), nullptr, 0);  // no frame open
  ASSERT_TRUE(m_graphics->beginFrame());
  device().clearCalls();
  m_graphics->drawQuad(rectQuad(0, 0, 10, 10), nullptr,
                       Engine::kRenderStencilWrite | Engine::kRenderStencilTest);
  ASSERT_TRUE(m_graphics->endFrame());
  const auto draws = callsOf(CallKind::DrawIndexedPrimitive);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].e, 4u);  // only this frame's quad
  // Stencil pass replaces while writing, keeps while testing for 1.
  EXPECT_EQ(renderStateValues(RenderState::StencilPass),
            (std::vector<std::uint32_t>{static_cast<std::uint32_t>(StencilOp::Replace),
                                        static_cast<std::uint32_t>(StencilOp::Keep)}));
  EXPECT_EQ(renderStateValues(RenderState::StencilFunc).back(),
            static_cast<std::uint32_t>(Cmp::Equal));
  EXPECT_EQ(renderStateValues(RenderState::StencilEnable).back(), 0u);
}

TEST_F(BatchDrawTest, MeshRecordSplitsTheQuadsAndItsStatesAreRestored) {
  ASSERT_TRUE(m_graphics->beginFrame());
  device().clearCalls();
  Engine::MeshRenderInfo mesh;
  m_graphics->drawQuad(rectQuad(0, 0, 10, 10), nullptr, 0);
  m_graphics->pushRenderState(&mesh, Engine::kRenderLinear);
  m_graphics->drawQuad(rectQuad(0, 0, 10, 10), nullptr, 0);
  ASSERT_TRUE(m_graphics->endFrame());
  const auto draws = callsOf(CallKind::DrawIndexedPrimitive);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[1].c, 6u);  // the quad after the mesh starts its own batch
  EXPECT_EQ(draws[1].d, 4u);
  // Depth test on for the mesh, off again for the quads after it.
  EXPECT_EQ(renderStateValues(RenderState::ZEnable), (std::vector<std::uint32_t>{1, 0}));
}

}  // namespace
