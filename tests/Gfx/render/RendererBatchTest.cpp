// The batch renderer over the recording device: batch keys, capacity and the
// 16-bit index limit, the state cache, clear colours, frames and fps.
#include <algorithm>
#include <cstring>
#include <functional>

#include "Gfx/render/gfxDeveloperMode.h"
#include "Platform/device/gfxMath.h"
#include "RendererFixture.h"

namespace {

using pf::gfx::CallKind;
using pf::gfx::RenderState;
using rendertest::rectQuad;
using rendertest::RendererFixture;

using RendererBatchTest = RendererFixture;

TEST_F(RendererBatchTest, ConsecutiveQuadsSplitByTextureBlendPairAndFilter) {
  m_renderer->init(100, 960, 640);
  Engine::cTexture* a = makeTexture();
  Engine::cTexture* b = makeTexture();
  m_device->clearCalls();
  m_renderer->beginFrame();
  m_renderer->addQuad(rectQuad(0, 0, 10, 10, 0xFFFFFFFF, a));
  m_renderer->addQuad(rectQuad(10, 0, 20, 10, 0xFFFFFFFF, a));
  m_renderer->addQuad(rectQuad(0, 0, 10, 10, 0xFFFFFFFF, b));
  gfxQuad filtered = rectQuad(0, 0, 10, 10, 0xFFFFFFFF, b);
  filtered.useFilter = true;
  m_renderer->addQuad(filtered);
  gfxQuad additive = rectQuad(0, 0, 10, 10, 0xFFFFFFFF, b);
  additive.useFilter = true;
  additive.dstBlend = 2;
  m_renderer->addQuad(additive);
  m_renderer->addQuad(rectQuad(0, 0, 10, 10, 0xFFFFFFFF, nullptr));
  m_renderer->addQuad(rectQuad(0, 0, 10, 10, 0xFFFFFFFF, nullptr));
  m_renderer->endFrame();

  const auto d = draws();
  ASSERT_EQ(d.size(), 5u);
  // Each quad is two triangles. The two quads with a share a batch and give 4; b comes with three
  // different keys (plain, useFilter set, then dstBlend 2 as well) and gives 2 each time; the two
  // untextured quads share a batch again.
  const std::uint32_t primitives[5] = {4, 2, 2, 2, 4};
  const void* textures[5] = {a->getTexture(), b->getTexture(), b->getTexture(), b->getTexture(),
                             nullptr};
  for (std::size_t i = 0; i < d.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d[i].a, static_cast<std::uint32_t>(pf::gfx::PrimitiveType::TriangleList));
    EXPECT_EQ(d[i].b, primitives[i]);
    EXPECT_EQ(d[i].object, textures[i]);
    EXPECT_EQ(d[i].shader, kGfxVertexFormat);
  }
  // The filter flag splits batches, but every batch is drawn linear.
  EXPECT_EQ(m_device->getTextureStageState(0, pf::gfx::StageState::MinFilter),
            static_cast<std::uint32_t>(pf::gfx::Filter::Linear));
  EXPECT_EQ(m_device->getRenderState(RenderState::DestBlend), 6u);
  // The first three batches find 6 in place from init and write nothing. The additive batch writes
  // 2, and the untextured batch after it writes 6 back.
  EXPECT_EQ(stateWrites(RenderState::DestBlend), (std::vector<std::uint32_t>{2, 6}));
}

// Quads of one key that alternate with other keys join an earlier batch only
// when they touch nothing queued after it; the draws keep the order of every
// pair of quads that overlap.
TEST_F(RendererBatchTest, AlternatingKeysMergeOnlyWhereNothingIsCovered) {
  m_renderer->init(100, 960, 640);
  Engine::cTexture* a = makeTexture();
  Engine::cTexture* b = makeTexture();
  Engine::cTexture* c = makeTexture();
  struct Row {
    const char* name;
    std::vector<std::pair<Engine::cTexture*, float>> quads;          // texture, left edge (10 wide)
    std::vector<std::pair<Engine::cTexture*, std::uint32_t>> draws;  // texture, primitives
  };
  // Only the left edges decide overlap, as all quads share one height. In the last row the second
  // a spans 45 to 55 and touches c at 40 to 50, so it cannot go back to the first a and opens a
  // batch at the end. The second b spans 60 to 70, clear of c and of that later a, so it still
  // joins the first b.
  const Row rows[] = {
      {"side by side", {{a, 0}, {b, 20}, {a, 40}, {b, 60}}, {{a, 4}, {b, 4}}},
      {"three pictures",
       {{a, 0}, {b, 20}, {c, 40}, {a, 60}, {b, 80}, {c, 100}},
       {{a, 4}, {b, 4}, {c, 4}}},
      {"over the other picture", {{a, 0}, {b, 5}, {a, 8}}, {{a, 2}, {b, 2}, {a, 2}}},
      {"held picture grows", {{a, 0}, {b, 20}, {b, 25}, {a, 40}}, {{a, 4}, {b, 4}}},
      {"blocked behind a later batch",
       {{a, 0}, {b, 20}, {c, 40}, {a, 45}, {b, 60}},
       {{a, 2}, {b, 4}, {c, 2}, {a, 2}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    m_device->clearCalls();
    m_renderer->beginFrame();
    for (const auto& [texture, left] : row.quads)
      m_renderer->addQuad(rectQuad(left, 0, left + 10, 10, 0xFFFFFFFF, texture));
    m_renderer->endFrame();
    const auto d = draws();
    ASSERT_EQ(d.size(), row.draws.size());
    for (std::size_t i = 0; i < d.size(); ++i) {
      EXPECT_EQ(d[i].object, row.draws[i].first->getTexture()) << i;
      EXPECT_EQ(d[i].b, row.draws[i].second) << i;
    }
  }
}

TEST_F(RendererBatchTest, VerticesAndIndicesReachTheDeviceAsQueued) {
  m_renderer->init(10, 960, 640);
  m_device->clearCalls();
  m_renderer->beginFrame();
  m_renderer->addQuad(rectQuad(1, 2, 3, 4, 0x80112233));
  m_renderer->addQuad(rectQuad(5, 6, 7, 8, 0x80445566));
  m_renderer->flush();
  const auto d = draws();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].e, 8u);
  // The corners run top-left, top-right, bottom-left, bottom-right, so triangles 0 1 2 and 1 2 3
  // share the diagonal from 1 to 2. The second quad repeats the pattern with 4 added.
  EXPECT_EQ(d[0].indices, (std::vector<std::uint16_t>{0, 1, 2, 1, 2, 3, 4, 5, 6, 5, 6, 7}));
  ASSERT_EQ(d[0].vertices.size(), 8 * sizeof(gfxVertex));
  gfxVertex v[8];
  // The record keeps vertices as bytes; the size check above makes sure this copy reads no further
  // than they go.
  std::memcpy(v, d[0].vertices.data(), sizeof(v));
  EXPECT_EQ(v[3].x, 3.0f);
  EXPECT_EQ(v[3].y, 4.0f);
  EXPECT_EQ(v[4].color, 0x80445566u);
  EXPECT_EQ(v[7].u, 1.0f);
}

// A batch size of 100 gives batches of 98 quads, so 100 quads draw as 196 triangles and then 4.
// All quads share one key, so only the capacity splits them.
TEST_F(RendererBatchTest, FullBatchLeavesRoomForTwoQuads) {
  m_renderer->init(100, 960, 640);
  m_device->clearCalls();
  m_renderer->beginFrame();
  for (int i = 0; i < 100; ++i) m_renderer->addQuad(rectQuad(0, 0, 1, 1, 0xFFFFFFFF));
  m_renderer->endFrame();
  const auto d = draws();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].b, 2u * 98);
  EXPECT_EQ(d[1].b, 2u * 2);
}

// 16-bit indices reach 65536 vertices, which is 16384 quads of 4. That limit holds even when init
// is given a larger batch size, so 20000 quads split into 16384 and 3616.
TEST_F(RendererBatchTest, NoBatchAddressesMoreVerticesThanSixteenBitIndicesReach) {
  m_renderer->init(20000, 960, 640);
  m_device->clearCalls();
  m_renderer->beginFrame();
  // The loop counter goes into the low 24 bits of the colour, so a vertex tells which quad it came
  // from.
  for (int i = 0; i < 20000; ++i)
    m_renderer->addQuad(rectQuad(float(i % 100), 0, float(i % 100) + 1, 1, 0xFF000000u | i));
  m_renderer->endFrame();
  const auto d = draws();
  ASSERT_EQ(d.size(), 2u);
  std::uint32_t quads = 0;
  std::uint32_t colour = 0;
  for (const auto& call : d) {
    EXPECT_LE(call.e, 65536u);
    EXPECT_EQ(call.e * 6 / 4, call.b * 3);
    // The highest index must be the last vertex: a higher one would read past the data. In the
    // full batch it is 65535, the largest 16-bit value.
    const auto top = *std::max_element(call.indices.begin(), call.indices.end());
    EXPECT_EQ(top + 1u, call.e);
    // Every quad's vertices are its own: the colour counts on from batch to batch.
    gfxVertex last;
    std::memcpy(&last, call.vertices.data() + call.vertices.size() - sizeof(gfxVertex),
                sizeof(gfxVertex));
    colour += call.b / 2;
    // colour is the number of quads drawn so far, so the last vertex of a batch carries colour -
    // 1: 16383 after the first draw, 19999 after the second.
    EXPECT_EQ(last.color & 0xFFFFFFu, (colour - 1) & 0xFFFFFFu);
    quads += call.b / 2;
  }
  EXPECT_EQ(d[0].b, 2u * 16384);
  EXPECT_EQ(d[1].b, 2u * 3616);
  EXPECT_EQ(quads, 20000u);
}

TEST_F(RendererBatchTest, StateReachesTheDeviceOnlyWhenItChanges) {
  m_renderer->init(100, 960, 640);
  Engine::cTexture* a = makeTexture();
  // makeTexture hands its one reference to the cTexture it creates, so a second cTexture over the
  // same device texture is given one of its own.
  a->getTexture()->addRef();
  Engine::cTexture* sameDeviceTexture =
      &*m_textures.emplace_back(std::make_unique<Engine::cTexture>(a->getTexture()));
  m_device->clearCalls();

  m_renderer->flush();  // empty: no device call at all
  EXPECT_TRUE(m_device->calls().empty());

  m_renderer->beginFrame();
  m_renderer->addQuad(rectQuad(0, 0, 1, 1, 0xFFFFFFFF, a));
  // This flush ends the batch, so the next quad with a needs another draw although its key is the
  // same. The texture is still bound, and no second SetTexture follows.
  m_renderer->flush();
  m_renderer->addQuad(rectQuad(0, 0, 1, 1, 0xFFFFFFFF, a));
  // Batches are told apart by the cTexture object, not by the device texture under it, so this
  // quad gets its own draw without a new binding.
  m_renderer->addQuad(rectQuad(0, 0, 1, 1, 0xFFFFFFFF, sameDeviceTexture));
  m_renderer->endFrame();
  m_renderer->beginFrame();
  m_renderer->addQuad(rectQuad(0, 0, 1, 1, 0xFFFFFFFF, a));
  m_renderer->endFrame();

  // Three draws for a, one for the other object sharing its device texture.
  EXPECT_EQ(draws().size(), 4u);
  // Set for a; cleared at each frame's end; set again in the second frame.
  const auto sets = callsOf(CallKind::SetTexture);
  ASSERT_EQ(sets.size(), 4u);
  EXPECT_EQ(sets[0].object, a->getTexture());
  EXPECT_EQ(sets[1].object, nullptr);
  EXPECT_EQ(sets[2].object, a->getTexture());
  EXPECT_EQ(sets[3].object, nullptr);
  // init left alpha blending on and the pair at (5, 6): nothing written again.
  EXPECT_TRUE(stateWrites(RenderState::AlphaBlendEnable).empty());
  EXPECT_TRUE(stateWrites(RenderState::SrcBlend).empty());

  m_device->clearCalls();
  m_renderer->setBlendPair(5, 6);
  m_renderer->setAlphaBlending(true);
  EXPECT_TRUE(m_device->calls().empty());
  m_renderer->setBlendPair(2, 6);
  EXPECT_EQ(stateWrites(RenderState::SrcBlend), (std::vector<std::uint32_t>{2}));
}

// The device is the one record of its state: drawing that sets the device
// directly, or a reset that puts every state back to its default, must not
// leave the renderer believing the old values and skipping them.
TEST_F(RendererBatchTest, StateChangedBehindTheRendererIsSetAgain) {
  const std::function<void(pf::gfx::RecordingDevice&)> disturbances[] = {
      [](pf::gfx::RecordingDevice& d) {
        d.setTexture(0, nullptr);
        d.setRenderState(RenderState::AlphaBlendEnable, 0);
        d.setRenderState(RenderState::SrcBlend, 2);
      },
      [](pf::gfx::RecordingDevice& d) { d.reset(d.presentParams()); },
  };
  for (const auto& disturb : disturbances) {
    m_renderer->init(10, 960, 640);
    Engine::cTexture* a = makeTexture();
    m_renderer->beginFrame();
    m_renderer->addQuad(rectQuad(0, 0, 1, 1, 0xFFFFFFFF, a));
    // The first draw has to reach the device before the disturbance. Only then are texture and
    // blend states in place, and a renderer that kept its own copy would skip setting them again.
    m_renderer->flush();
    disturb(*m_device);
    m_device->clearCalls();
    m_renderer->addQuad(rectQuad(0, 0, 1, 1, 0xFFFFFFFF, a));
    m_renderer->endFrame();
    const auto d = draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].object, a->getTexture());
    EXPECT_EQ(m_device->getRenderState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(m_device->getRenderState(RenderState::SrcBlend), 5u);
    EXPECT_EQ(m_device->getRenderState(RenderState::DestBlend), 6u);
  }
}

TEST_F(RendererBatchTest, InitSetsTwoDimensionalStateAndClearsToBlack) {
  m_device->clearCalls();
  m_renderer->init(10, 1024, -1);
  EXPECT_EQ(gfxRenderer::screenWidth(), 1024);
  EXPECT_EQ(gfxRenderer::screenHeight(), 640);
  EXPECT_EQ(m_device->getRenderState(RenderState::Lighting), 0u);
  EXPECT_EQ(m_device->getRenderState(RenderState::CullMode),
            static_cast<std::uint32_t>(pf::gfx::Cull::None));
  EXPECT_EQ(m_device->getRenderState(RenderState::AlphaBlendEnable), 1u);
  EXPECT_EQ(m_device->getRenderState(RenderState::SrcBlend), 5u);
  EXPECT_EQ(m_device->getRenderState(RenderState::DestBlend), 6u);
  const auto clears = callsOf(CallKind::Clear);
  ASSERT_EQ(clears.size(), 1u);
  EXPECT_EQ(clears[0].b, 0xFF000000u);
}

TEST_F(RendererBatchTest, ClearPacksTruncatedChannelsKeepingTheLowByte) {
  struct Case {
    float r, g, b, a;
    std::uint32_t argb;
  };
  // Each channel is multiplied by 255 and cut to a whole number: 0.5 gives 127.5 and so 0x7F, 0.25
  // gives 63.75 and so 0x3F, 0.999 gives 254.745 and so 0xFE. For 2 the product 510 is 0x1FE, of
  // which 0xFE stays.
  const Case cases[] = {
      {1, 0, 0, 0.5f, 0x7FFF0000u},   {0, 0, 0, 1, 0xFF000000u}, {0.5f, 0.25f, 1, 1, 0xFF7F3FFFu},
      {2, 0, 0, 1, 0xFFFE0000u},  // 510: no clamping, low byte kept
      {0, 0, 0.999f, 0, 0x000000FEu},
  };
  for (const Case& c : cases) {
    m_device->clearCalls();
    m_renderer->clear(c.r, c.g, c.b, c.a);
    const auto clears = callsOf(CallKind::Clear);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].a, pf::gfx::CLEAR_TARGET);
    EXPECT_EQ(clears[0].b, c.argb) << std::hex << c.argb;
    // d counts the rectangles of a clear; 0 means the whole target.
    EXPECT_EQ(clears[0].d, 0u);
  }
}

TEST_F(RendererBatchTest, BeginFrameDropsQueuedQuadsAndNotesSizeChanges) {
  m_renderer->init(10, 960, 640);
  // Queued outside a frame, this quad is not drawn: beginFrame empties the queue, and the frame
  // below ends without a draw.
  m_renderer->addQuad(rectQuad(0, 0, 1, 1, 0xFFFFFFFF));
  m_device->clearCalls();
  m_renderer->beginFrame();
  EXPECT_FALSE(gfxRenderer::screenSizeChanged());
  m_renderer->endFrame();
  EXPECT_TRUE(draws().empty());
  EXPECT_EQ(m_device->count(CallKind::BeginScene), 1u);
  EXPECT_EQ(m_device->count(CallKind::EndScene), 1u);

  // beginFrame picks up the new size and raises the flag, and endFrame lowers it again, so code
  // that reacts to a size change has to ask between the two.
  m_graphics->width = 1280;
  m_graphics->height = 720;
  m_renderer->beginFrame();
  EXPECT_TRUE(gfxRenderer::screenSizeChanged());
  EXPECT_EQ(gfxRenderer::screenWidth(), 1280);
  EXPECT_EQ(gfxRenderer::screenHeight(), 720);
  m_renderer->endFrame();
  EXPECT_FALSE(gfxRenderer::screenSizeChanged());
  m_renderer->beginFrame();
  EXPECT_FALSE(gfxRenderer::screenSizeChanged());
  m_renderer->endFrame();
}

// getFps keeps its starting value of 21 until a second of timer time has passed. After that it is
// the number of frames divided by the time since the last measurement.
TEST_F(RendererBatchTest, FpsIsMeasuredOncePerSecondOfTimerTime) {
  rendertest::SetClock clock;
  m_renderer->init(10, 960, 640);
  EXPECT_EQ(m_renderer->getFps(), 21.0f);
  clock.total = 0.5f;
  m_renderer->beginFrame();
  m_renderer->endFrame();
  EXPECT_EQ(m_renderer->getFps(), 21.0f);
  clock.total = 4.0f;
  m_renderer->beginFrame();
  m_renderer->endFrame();
  EXPECT_FLOAT_EQ(m_renderer->getFps(), 0.5f);  // two frames since time 0
  for (int i = 0; i < 30; ++i) {
    // Each step is a thirtieth of a second, so the time runs from 4.0 to 5.0 and the next
    // measurement falls on the last of the 30 frames.
    clock.total = 4.0f + 0.1f * float(i + 1) / 3.0f;
    m_renderer->beginFrame();
    m_renderer->endFrame();
  }
  EXPECT_NEAR(m_renderer->getFps(), 30.0f, 0.01f);
}

// The setters make no device call; applyViewTransform does. It draws the queued quads first,
// because they were queued for the projection still in force.
TEST_F(RendererBatchTest, ViewOffsetAndZoomSetTheProjectionOnlyWhenChanged) {
  m_renderer->init(10, 960, 640);
  m_device->clearCalls();
  m_renderer->setViewOffset(100, 50);
  m_renderer->setViewScale(2.0f);
  EXPECT_TRUE(m_device->calls().empty());
  m_renderer->beginFrame();
  m_renderer->addQuad(rectQuad(0, 0, 1, 1, 0xFFFFFFFF));
  m_renderer->applyViewTransform();
  // The queued quad was drawn under the old projection.
  ASSERT_EQ(draws().size(), 1u);
  const auto transforms = callsOf(CallKind::SetTransform);
  ASSERT_EQ(transforms.size(), 1u);
  EXPECT_EQ(transforms[0].a, static_cast<std::uint32_t>(pf::gfx::TransformState::Projection));
  struct Case {
    float wx, wy, cx, cy;
  };
  // World (100, 50) at the top-left; one world unit covers two screen pixels.
  const Case cases[] = {{100, 50, -1, 1}, {580, 370, 1, -1}, {340, 210, 0, 0}, {340, 50, 0, 1}};
  for (const Case& c : cases) {
    const auto p = pf::gfx::transformCoord({c.wx, c.wy, 0}, transforms[0].matrix);
    EXPECT_NEAR(p.x, c.cx, 1e-5f) << c.wx << "," << c.wy;
    EXPECT_NEAR(p.y, c.cy, 1e-5f) << c.wx << "," << c.wy;
  }

  m_device->clearCalls();
  Engine::cTexture* other = makeTexture();
  // This quad stays queued through an applyViewTransform that has nothing to change, and is drawn
  // by the one after the scale changes.
  m_renderer->addQuad(rectQuad(0, 0, 1, 1, 0xFFFFFFFF, other));
  m_device->clearCalls();
  m_renderer->applyViewTransform();
  EXPECT_TRUE(m_device->calls().empty());  // no projection, no flush
  m_renderer->setViewScale(1.0f);
  m_renderer->applyViewTransform();
  EXPECT_EQ(draws().size(), 1u);
  EXPECT_EQ(callsOf(CallKind::SetTransform).size(), 1u);
}

// Clipping works through the stencil: the rectangle is filled with a reference value, and drawing
// passes only where the stencil equals it. With a new value for each rectangle, earlier ones stop
// matching without a clear of the whole buffer.
TEST_F(RendererBatchTest, ClipRectanglesUseFreshStencilReferences) {
  m_renderer->init(10, 960, 640);
  m_device->clearCalls();
  const cRect r(10, 20, 100, 50);
  m_renderer->setClipRect(&r);
  EXPECT_EQ(m_device->getRenderState(RenderState::StencilEnable), 1u);
  EXPECT_EQ(m_device->getRenderState(RenderState::StencilRef), 1u);
  EXPECT_EQ(m_device->getRenderState(RenderState::StencilFunc),
            static_cast<std::uint32_t>(pf::gfx::Cmp::Equal));
  EXPECT_EQ(m_device->getRenderState(RenderState::StencilPass),
            static_cast<std::uint32_t>(pf::gfx::StencilOp::Keep));
  auto clears = callsOf(CallKind::Clear);
  ASSERT_EQ(clears.size(), 1u);
  EXPECT_EQ(clears[0].a, pf::gfx::CLEAR_STENCIL);
  EXPECT_EQ(clears[0].c, 1u);
  EXPECT_EQ(clears[0].d, 1u);
  EXPECT_EQ(gfxRenderer::s_stencilRef, 2);

  // These calls use references 2 to 254 and leave 255 in s_stencilRef, which holds the next value
  // and not the one in use.
  for (int i = 2; i <= 254; ++i) m_renderer->setClipRect(&r);
  EXPECT_EQ(gfxRenderer::s_stencilRef, 255);
  EXPECT_EQ(m_device->getRenderState(RenderState::StencilRef), 254u);
  m_device->clearCalls();
  m_renderer->setClipRect(&r);  // the 255th: whole stencil cleared, reference 1 again
  clears = callsOf(CallKind::Clear);
  // The first clear sets the whole stencil to 0, since areas still marked 1 from the earlier round
  // would match the reused reference. The second fills the rectangle with 1.
  ASSERT_EQ(clears.size(), 2u);
  EXPECT_EQ(clears[0].d, 0u);
  EXPECT_EQ(clears[0].c, 0u);
  EXPECT_EQ(clears[1].c, 1u);
  EXPECT_EQ(m_device->getRenderState(RenderState::StencilRef), 1u);

  m_device->clearCalls();
  m_renderer->setClipRect(nullptr);
  EXPECT_EQ(m_device->getRenderState(RenderState::StencilEnable), 0u);
  // Turning the clip off is a single write; the stencil contents are left as they are.
  EXPECT_EQ(m_device->calls().size(), 1u);
}

TEST_F(RendererBatchTest, DrawPrimitivesDrawsTheCallersVertices) {
  m_renderer->init(10, 960, 640);
  m_device->clearCalls();
  gfxVertex fan[5];
  m_renderer->setVertexFormat(kGfxVertexFormat);
  m_renderer->drawPrimitives(6, 0, sizeof(gfxVertex), fan, nullptr);
  // Neither setting the vertex format nor drawing zero primitives makes a call. The format shows
  // up later, in the record of the real draw.
  EXPECT_TRUE(m_device->calls().empty());
  m_renderer->drawPrimitives(6, 3, sizeof(gfxVertex), fan, nullptr);
  const auto d = callsOf(CallKind::DrawPrimitiveUP);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].a, 6u);
  EXPECT_EQ(d[0].b, 3u);
  EXPECT_EQ(d[0].shader, kGfxVertexFormat);
}

TEST_F(RendererBatchTest, TextureThatFailedToLoadDrawsUntextured) {
  m_renderer->init(10, 960, 640);
  Engine::cTexture* a = makeTexture();
  m_textures.push_back(std::make_unique<Engine::cTexture>(static_cast<pf::gfx::Texture*>(nullptr)));
  Engine::cTexture* empty = m_textures.back().get();
  m_renderer->beginFrame();
  m_renderer->addQuad(rectQuad(0, 0, 1, 1, 0xFFFFFFFF, a));
  // A cTexture without a device texture must bind null. If the old binding were kept, this quad
  // would be drawn with a, the texture of the batch before it.
  m_renderer->addQuad(rectQuad(0, 0, 1, 1, 0xFF00FF00, empty));
  m_renderer->endFrame();
  const auto d = draws();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[1].object, nullptr);
  EXPECT_EQ(m_device->getTexture(0), nullptr);
}

TEST_F(RendererBatchTest, FailedDrawIsReportedAndDrawingGoesOn) {
  m_renderer->init(10, 960, 640);
  gfxVertex fan[4];
  // The device refuses 99 as a primitive type. The error must reach the log with the text of the
  // call, and the frame below must draw as usual.
  m_renderer->drawPrimitives(99, 2, sizeof(gfxVertex), fan, nullptr);
  EXPECT_NE(m_log.find("[EE] Call m_device->DrawPrimitiveUP((D3DPRIMITIVETYPE)_type, "
                       "_count,_vb, _stride) with error "),
            std::string::npos)
      << m_log;
  m_renderer->beginFrame();
  m_renderer->addQuad(rectQuad(0, 0, 1, 1, 0xFFFFFFFF));
  m_renderer->endFrame();
  EXPECT_EQ(draws().size(), 1u);
}

TEST_F(RendererBatchTest, QuadsBeforeInitAreDroppedAndLoggedOnce) {
  m_renderer->addQuad(rectQuad(0, 0, 1, 1, 0xFFFFFFFF));
  m_renderer->addQuad(rectQuad(0, 0, 1, 1, 0xFFFFFFFF));
  m_renderer->flush();
  EXPECT_TRUE(draws().empty());
  // Equal first and last positions mean at most one warning. Both are npos when there is none, a
  // case the next check rules out.
  EXPECT_EQ(m_log.find("(WW)"), m_log.rfind("(WW)"));
  EXPECT_NE(m_log.find("(WW)"), std::string::npos);
}

int g_hookCalls = 0;

TEST_F(RendererBatchTest, ParticleHookRunsBeforeQuadsAndProjectionChanges) {
  g_hookCalls = 0;
  gfxRenderer::setParticleFlushHook([](const gfxRenderer::Box*) { ++g_hookCalls; });
  m_renderer->init(10, 960, 640);
  m_renderer->addQuad(rectQuad(0, 0, 1, 1, 0xFFFFFFFF));
  m_renderer->applyViewTransform();
  m_renderer->applyViewTransform();
  gfxRenderer::setParticleFlushHook(nullptr);
  m_renderer->addQuad(rectQuad(0, 0, 1, 1, 0xFFFFFFFF));
  // One call comes from the first addQuad and one from the first applyViewTransform. The second
  // applyViewTransform changes nothing, and the last addQuad runs with the hook taken away.
  EXPECT_EQ(g_hookCalls, 2);
}

TEST_F(RendererBatchTest, DeveloperHooksChangeNothingAndTheRendererCanBeMadeAgain) {
  m_renderer->init(10, 960, 640);
  m_renderer->beginFrame();
  m_renderer->addQuad(rectQuad(0, 0, 1, 1, 0xFFFFFFFF));
  m_device->clearCalls();
  gfxDeveloperMode* dev = gfxRenderer::getDeveloperMode();
  ASSERT_NE(dev, nullptr);
  dev->print(0, "%d %s", 3, "x");
  dev->drawCircle(1, {1, 2}, 3, 0xFFFFFFFF);
  dev->drawLine(2, {0, 0}, {5, 5}, 0xFFFF0000, 2);
  dev->drawRect(3, {0, 0}, 10, 10, 0xFF00FF00, 1.0f, 0);
  EXPECT_TRUE(m_device->calls().empty());
  // The four vertices belong to the quad queued above; the developer calls neither flush it nor
  // add to it.
  EXPECT_EQ(m_renderer->getVertexCount(), 4);

  gfxRenderer::destroyInstance();
  EXPECT_EQ(gfxRenderer::getInstance(), nullptr);
  EXPECT_EQ(gfxRenderer::getDeveloperMode(), nullptr);
  gfxRenderer* again = new gfxRenderer(m_device.get());
  EXPECT_EQ(again->getDevice(), m_device.get());
  EXPECT_EQ(again->getVertexCount(), 0);
  EXPECT_EQ(again->getFps(), 21.0f);
  // The old pointer went stale with destroyInstance. TearDown ends the new renderer the same way
  // as the one from SetUp.
  m_renderer = again;
}

}  // namespace
