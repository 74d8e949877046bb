/*
 * Collects textured quads into batches and draws them on the device, along with the viewport,
 * projection, clipping and glow they need. init() allocates the arrays first; then each frame runs
 * from beginFrame() through addQuad() to endFrame(). Quads of one texture, blend pair, filter and
 * glow share a batch: the current one in m_vertices is the oldest, and held batches follow in the
 * order they must be drawn. Particles are queued behind a separate hook, which is called with a
 * quad's box before that quad is queued.
 */
#include "Gfx/render/gfxRenderer.h"

#include <algorithm>
#include <cstring>

#include "Engine/PlatformHelpers.h"
#include "Engine/cRect.h"
#include "Engine/cTexture.h"
#include "Engine/iGraphics.h"
#include "Engine/iTime.h"
#include "Gfx/render/gfxDeveloperMode.h"
#include "Platform/device/gfxDevice.h"
#include "Platform/device/gfxMath.h"

namespace {

using pf::gfx::RenderState;

std::uint32_t u32(bool b) { return b ? 1u : 0u; }

// A failed device call is only logged; the caller carries on.
void reportFailure(pf::gfx::Result r, const char* call) {
  if (pf::gfx::failed(r))
    Engine::debugPrint("[EE] Call %s with error %d", call, static_cast<int>(r));
}

}  // namespace

gfxDeveloperMode* gfxRenderer::getDeveloperMode() {
  gfxRenderer* renderer = getInstance();
  return renderer ? renderer->m_developerMode : nullptr;
}

void gfxRenderer::destroyInstance() { delete getInstance(); }

std::int32_t gfxRenderer::screenWidth() {
  const gfxRenderer* renderer = getInstance();
  return renderer ? renderer->m_screenWidth : kDefaultScreenWidth;
}

std::int32_t gfxRenderer::screenHeight() {
  const gfxRenderer* renderer = getInstance();
  return renderer ? renderer->m_screenHeight : kDefaultScreenHeight;
}

bool gfxRenderer::screenSizeChanged() {
  const gfxRenderer* renderer = getInstance();
  return renderer && renderer->m_screenSizeChanged;
}

gfxRenderer::gfxRenderer(pf::gfx::Device* device) : m_device(device) {
  // With neither a given device nor a graphics service m_device may stay null, which the drawing
  // methods check for.
  if (!m_device)
    if (auto* g = Engine::iGraphics::getInstance()) m_device = g->getDevice();
  m_developerMode = new gfxDeveloperMode();
}

// The vertices were allocated as raw memory in init(), so they must be released by the matching
// raw operator and not by a delete expression.
gfxRenderer::~gfxRenderer() {
  ::operator delete[](m_vertices);
  delete[] m_indices;
  delete m_developerMode;
}

// May be called again: it replaces both arrays and drops the queued quads. A width or height of -1
// keeps the present size.
bool gfxRenderer::init(int quadCapacity, int width, int height) {
  m_vertexCapacity = 4 * quadCapacity;
  m_indexCapacity = 6 * quadCapacity;
  ::operator delete[](m_vertices);
  // Cleared before the allocation, so that if it throws the destructor doesn't free the old array
  // twice.
  m_vertices = nullptr;
  // Left unfilled: each batch writes the vertices it draws, and the pages
  // of the array that no batch reaches are never touched.
  m_vertices = static_cast<gfxVertex*>(
      ::operator new[](sizeof(gfxVertex) * static_cast<std::size_t>(m_vertexCapacity)));
  delete[] m_indices;
  m_indices = nullptr;
  m_indices = new std::uint16_t[static_cast<std::size_t>(m_indexCapacity)];
  for (int i = 0; i < quadCapacity; ++i) {
    // The indices never change, so they are written once for every quad. Quad 1 has base 4 and
    // gets 4, 5, 6 and 5, 6, 7: the triangles share the edge between the second and third vertex,
    // so a quad's vertices run in zigzag order, not around its outline. Bases too large for 16
    // bits wrap, but batchFull() ends a batch before those entries are needed.
    const std::uint32_t base = 4u * static_cast<std::uint32_t>(i);
    std::uint16_t* q = m_indices + 6 * i;
    q[0] = static_cast<std::uint16_t>(base);
    q[1] = static_cast<std::uint16_t>(base + 1);
    q[2] = static_cast<std::uint16_t>(base + 2);
    q[3] = static_cast<std::uint16_t>(base + 1);
    q[4] = static_cast<std::uint16_t>(base + 2);
    q[5] = static_cast<std::uint16_t>(base + 3);
  }
  m_vertexCount = 0;
  m_indexCount = 0;
  dropHeld();
  if (width != -1) m_screenWidth = width;
  if (height != -1) m_screenHeight = height;
  if (m_device) {
    m_device->setRenderState(RenderState::Lighting, 0);
    m_device->setRenderState(RenderState::CullMode,
                             static_cast<std::uint32_t>(pf::gfx::Cull::None));
  }
  setAlphaBlending(true);
  setBlendPair(kGfxBlendSrcAlpha, kGfxBlendInvSrcAlpha);
  clear(0.0f, 0.0f, 0.0f, 1.0f);
  return true;
}

bool gfxRenderer::beginFrame() {
  // Quads still queued from before are discarded here, not drawn.
  m_vertexCount = 0;
  m_indexCount = 0;
  dropHeld();
  Engine::iGraphics* g = Engine::iGraphics::getInstance();
  if (g) {
    const auto w = static_cast<std::int32_t>(g->getPictureWidth());
    const auto h = static_cast<std::int32_t>(g->getPictureHeight());
    if (w != m_screenWidth || h != m_screenHeight) {
      m_screenWidth = w;
      m_screenHeight = h;
      // Stays set until endFrame(), so that everything drawn in this frame can see the change.
      m_screenSizeChanged = true;
    }
  }
  if (m_device) {
    m_device->beginScene();
    // Only the graphics service's own device shows its placed picture; its
    // projection spans the picture (a reset leaves the logical screen's).
    if (g && g->getDevice() == m_device) {
      placePicture(g->getPictureArea());
      applyViewTransform();
    }
  }
  return true;
}

void gfxRenderer::placePicture(const pf::gfx::Rect& area) {
  const pf::gfx::PresentParams& params = m_device->presentParams();
  const auto backW = static_cast<std::int32_t>(params.backBufferWidth);
  const auto backH = static_cast<std::int32_t>(params.backBufferHeight);
  pf::gfx::Rect a;
  a.left = std::clamp(area.left, 0, backW);
  a.top = std::clamp(area.top, 0, backH);
  // Clamped from a.left upwards, so the width can't be negative. On a back buffer 800 wide, 100 to
  // 900 becomes 100 to 800, and 850 to 900 becomes empty and falls back to the whole buffer below.
  a.right = std::clamp(area.right, a.left, backW);
  a.bottom = std::clamp(area.bottom, a.top, backH);
  if (a.right == a.left || a.bottom == a.top) a = pf::gfx::Rect{0, 0, backW, backH};
  pf::gfx::Viewport viewport;
  viewport.x = static_cast<std::uint32_t>(a.left);
  viewport.y = static_cast<std::uint32_t>(a.top);
  viewport.width = static_cast<std::uint32_t>(a.right - a.left);
  viewport.height = static_cast<std::uint32_t>(a.bottom - a.top);
  const bool whole = a.left == 0 && a.top == 0 && a.right == backW && a.bottom == backH;
  if (!whole) {
    // Around the picture the back buffer is black in every frame, so
    // nothing an earlier screen drew there stays.
    pf::gfx::Viewport all;
    all.width = params.backBufferWidth;
    all.height = params.backBufferHeight;
    // Clears are limited to the viewport, so it must span the whole back buffer before the bands
    // are cleared.
    m_device->setViewport(all);
    pf::gfx::Rect bands[4];
    std::uint32_t count = 0;
    // The side bands take the full height and the other two fit between them, so none overlap. A
    // picture from (100,50) to (700,550) on 800 by 600 gives left 0 to 100, right 700 to 800, and
    // strips 0 to 50 and 550 to 600 between them.
    if (a.left > 0) bands[count++] = pf::gfx::Rect{0, 0, a.left, backH};
    if (a.right < backW) bands[count++] = pf::gfx::Rect{a.right, 0, backW, backH};
    if (a.top > 0) bands[count++] = pf::gfx::Rect{a.left, 0, a.right, a.top};
    if (a.bottom < backH) bands[count++] = pf::gfx::Rect{a.left, a.bottom, a.right, backH};
    m_device->clear(count, bands, pf::gfx::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  }
  // Read after the bands, which may have left the full viewport set; an unchanged viewport is not
  // set again.
  const pf::gfx::Viewport current = m_device->getViewport();
  if (current.x != viewport.x || current.y != viewport.y || current.width != viewport.width ||
      current.height != viewport.height || current.minZ != viewport.minZ ||
      current.maxZ != viewport.maxZ)
    m_device->setViewport(viewport);
}

void gfxRenderer::endFrame() {
  // Quads go out before the particles, so remaining particles are drawn over them.
  flush();
  flushParticles();
  const float t = Engine::iTime::exists() ? Engine::iTime::getInstance()->getTotalTime() : 0.0f;
  ++m_fpsFrames;
  if (t - m_fpsTime >= 1.0f) {
    // Averaged over at least one second: 61 frames in 1.02 seconds give about 59.8.
    m_fps = static_cast<float>(m_fpsFrames) / (t - m_fpsTime);
    m_fpsTime = t;
    m_fpsFrames = 0;
  }
  // Draws any quads queued since the first flush, while the scene is still open.
  flush();
  setTexture(nullptr, 0);
  if (m_device) m_device->endScene();
  m_screenSizeChanged = false;
}

void gfxRenderer::clear(float r, float g, float b, float a) {
  auto channel = [](float v) {
    // Fractions are cut off and the result is masked, not clamped: 0.5 gives 127, 1.0 gives 255,
    // but 2.0 gives 510 and wraps to 254. Pass values from 0 to 1.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(v * 255.0f)) & 0xFFu;
  };
  const std::uint32_t argb = channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
  if (m_device) m_device->clear(0, nullptr, pf::gfx::CLEAR_TARGET, argb, 1.0f, 0);
}

void gfxRenderer::flushParticles(const Box* area) {
  if (s_particleFlushHook) s_particleFlushHook(area);
}

bool gfxRenderer::batchFull(std::int32_t vertexCount) const {
  // The index array addresses at most 65536 vertices per draw.
  return vertexCount + 8 >= m_vertexCapacity || vertexCount + 4 > kMaxBatchVertices;
}

// Tells whether the box touches a quad in the held batches from index first on. Shared edges count
// as touching. The current batch is not looked at, since it is drawn before the held ones.
bool gfxRenderer::coversHeld(const Box& box, std::size_t first) const {
  const auto touches = [&box](const Box& other) {
    return box.left <= other.right && other.left <= box.right && box.top <= other.bottom &&
           other.top <= box.bottom;
  };
  std::size_t checked = 0;
  for (std::size_t i = first; i < m_heldCount; ++i) {
    if (!touches(m_held[i].bounds)) continue;
    checked += m_held[i].boxes.size();
    // Too many boxes to compare: answering true costs a shared batch but never the drawing order.
    if (checked > kMaxHeldBoxes) return true;
    for (const Box& held : m_held[i].boxes)
      if (touches(held)) return true;
  }
  return false;
}

// Empties the batches but keeps the entries and their storage for the next ones; m_heldCount alone
// says how many are in use.
void gfxRenderer::dropHeld() {
  for (std::size_t i = 0; i < m_heldCount; ++i) {
    m_held[i].vertices.clear();
    m_held[i].boxes.clear();
  }
  m_heldCount = 0;
}

std::int32_t gfxRenderer::getVertexCount() const {
  std::size_t count = static_cast<std::size_t>(m_vertexCount);
  for (std::size_t i = 0; i < m_heldCount; ++i) count += m_held[i].vertices.size();
  return static_cast<std::int32_t>(count);
}

// Queues the quad in the newest batch it can join without changing what is drawn over what, or
// opens a new batch. The quad is copied, but its texture is kept as a pointer until the batch is
// drawn, so the texture must live that long.
void gfxRenderer::addQuad(const gfxQuad& quad) {
  Box box{quad.vertex[0].x, quad.vertex[0].y, quad.vertex[0].x, quad.vertex[0].y};
  for (const gfxVertex& v : quad.vertex) {
    box.left = std::min(box.left, v.x);
    box.right = std::max(box.right, v.x);
    box.top = std::min(box.top, v.y);
    box.bottom = std::max(box.bottom, v.y);
  }
  // Comes before the early returns, so the hook runs even for a quad that is then dropped.
  flushParticles(&box);
  if (!m_vertices) {
    if (!m_loggedEarlyQuad) Engine::debugPrint("(WW) gfxRenderer: quad added before init, dropped");
    m_loggedEarlyQuad = true;
    return;
  }
  const auto src = static_cast<std::int32_t>(quad.srcBlend);
  const auto dst = static_cast<std::int32_t>(quad.dstBlend);
  // Taken now, so a later change of glow doesn't reach quads already queued.
  const std::uint32_t glow = m_glowColor;
  const auto sameKey = [&](Engine::cTexture* texture, std::int32_t s, std::int32_t d, bool f,
                           std::uint32_t g) {
    return quad.texture == texture && src == s && dst == d && quad.useFilter == f && glow == g;
  };
  // A quad flattened to a line or a point (a picture scaled to nothing)
  // covers no pixel: drawing it would only split the batches around it.
  if (!(box.left < box.right && box.top < box.bottom)) return;
  const auto grow = [](Box& bounds, const Box& b) {
    bounds.left = std::min(bounds.left, b.left);
    bounds.top = std::min(bounds.top, b.top);
    bounds.right = std::max(bounds.right, b.right);
    bounds.bottom = std::max(bounds.bottom, b.bottom);
  };
  const bool current =
      sameKey(m_batchTexture, m_batchSrcBlend, m_batchDstBlend, m_batchFilter, m_batchGlow);
  // Held batches exist only behind a current batch with quads in it, so with an empty one there is
  // nothing to join.
  if (m_indexCount > 0) {
    // The last open batch of this key, when the quad may join it: drawn
    // before the batches after it, it must touch none of their quads.
    for (std::size_t i = m_heldCount; i > 0; --i) {
      HeldBatch& held = m_held[i - 1];
      if (!sameKey(held.texture, held.srcBlend, held.dstBlend, held.filter, held.glow)) continue;
      // Only batches after this one, from index i, matter; overlap inside it is harmless because
      // the quad is appended last. Older batches of the same key aren't tried, as the quad would
      // have to pass this batch too.
      if (batchFull(static_cast<std::int32_t>(held.vertices.size())) || coversHeld(box, i)) break;
      held.vertices.insert(held.vertices.end(), quad.vertex, quad.vertex + 4);
      held.boxes.push_back(box);
      grow(held.bounds, box);
      return;
    }
    // The current batch is drawn before all held ones, so the quad must touch none of them.
    if (current && !batchFull(m_vertexCount) && !coversHeld(box, 0)) {
      std::memcpy(m_vertices + m_vertexCount, quad.vertex, sizeof(quad.vertex));
      m_vertexCount += 4;
      m_indexCount += 6;
      return;
    }
    // A new batch after the open ones, held back while there is room.
    if (!(current && m_heldCount == 0) && m_heldCount < kMaxHeldBatches) {
      // Entries left by an earlier flush are reused with their storage; the list grows only when
      // all are in use.
      if (m_heldCount == m_held.size()) m_held.emplace_back();
      HeldBatch& held = m_held[m_heldCount++];
      held.texture = quad.texture;
      held.srcBlend = src;
      held.dstBlend = dst;
      held.filter = quad.useFilter;
      held.glow = glow;
      held.bounds = box;
      held.vertices.assign(quad.vertex, quad.vertex + 4);
      held.boxes.assign(1, box);
      return;
    }
  }
  // Reached when nothing is open, when the current batch is full with none held, or when the held
  // batches have run out. In the last two cases everything queued is drawn, and the quad starts a
  // new current batch.
  if (m_heldCount > 0 || !current || batchFull(m_vertexCount)) {
    drawPending();
    // The key is set after drawPending(), which overwrites these fields with those of each held
    // batch it draws.
    m_batchTexture = quad.texture;
    m_batchSrcBlend = src;
    m_batchDstBlend = dst;
    m_batchFilter = quad.useFilter;
    m_batchGlow = glow;
  }
  // A capacity of 0 quads leaves no room at all.
  if (m_vertexCount + 4 > m_vertexCapacity) return;
  std::memcpy(m_vertices + m_vertexCount, quad.vertex, sizeof(quad.vertex));
  m_vertexCount += 4;
  m_indexCount += 6;
}

void gfxRenderer::flush() {
  drawPending();
  // Whatever draws next on the device directly is inside the current glow.
  applyGlow(m_glowColor);
}

void gfxRenderer::drawPending() {
  // The current batch was opened first, so it is drawn first.
  drawBatch();
  // Each held batch in turn becomes the current one and is drawn.
  for (std::size_t i = 0; i < m_heldCount; ++i) {
    HeldBatch& held = m_held[i];
    m_batchTexture = held.texture;
    m_batchSrcBlend = held.srcBlend;
    m_batchDstBlend = held.dstBlend;
    m_batchFilter = held.filter;
    m_batchGlow = held.glow;
    const auto count = static_cast<std::int32_t>(held.vertices.size());
    // Fits because batchFull() holds these batches to the same vertex capacity as the array. The
    // current batch has just been drawn, so its vertices may be overwritten.
    std::memcpy(m_vertices, held.vertices.data(), sizeof(gfxVertex) * held.vertices.size());
    m_vertexCount = count;
    // Six indices for four vertices: 12 vertices are 3 quads and need 18.
    m_indexCount = count / 4 * 6;
    drawBatch();
  }
  dropHeld();
}

// Adds a constant colour to the result of texture stage 0 by means of stage 1; colour 0 switches
// stage 1 off. Values are read first and written only when they differ.
void gfxRenderer::applyGlow(std::uint32_t color) {
  if (!m_device) return;
  using pf::gfx::StageState;
  constexpr std::uint32_t kStage = 1;
  const auto op = static_cast<std::uint32_t>(color ? pf::gfx::TexOp::Add : pf::gfx::TexOp::Disable);
  if (color) {
    if (m_device->getRenderState(RenderState::TextureFactor) != color)
      m_device->setRenderState(RenderState::TextureFactor, color);
    if (m_device->getTextureStageState(kStage, StageState::ColorArg1) != pf::gfx::TA_CURRENT)
      m_device->setTextureStageState(kStage, StageState::ColorArg1, pf::gfx::TA_CURRENT);
    if (m_device->getTextureStageState(kStage, StageState::ColorArg2) != pf::gfx::TA_TFACTOR)
      m_device->setTextureStageState(kStage, StageState::ColorArg2, pf::gfx::TA_TFACTOR);
  }
  if (m_device->getTextureStageState(kStage, StageState::ColorOp) != op)
    m_device->setTextureStageState(kStage, StageState::ColorOp, op);
}

void gfxRenderer::drawBatch() {
  // Leaves the batch key alone, so an empty batch costs no state changes.
  if (m_indexCount <= 0) return;
  setTexture(m_batchTexture ? m_batchTexture->getTexture() : nullptr, 0);
  setAlphaBlending(true);
  setBlendPair(m_batchSrcBlend, m_batchDstBlend);
  applyGlow(m_batchGlow);
  if (m_device) {
    const auto linear = static_cast<std::uint32_t>(pf::gfx::Filter::Linear);
    m_device->setTextureStageState(0, pf::gfx::StageState::MagFilter, linear);
    m_device->setTextureStageState(0, pf::gfx::StageState::MinFilter, linear);
  }
  // Must describe gfxVertex, because drawPrimitives() passes this format on to the device.
  m_vertexFormat = kGfxVertexFormat;
  drawPrimitives(static_cast<int>(pf::gfx::PrimitiveType::TriangleList), m_indexCount,
                 static_cast<int>(sizeof(gfxVertex)), m_vertices, m_indices);
  // Reset even when there was no device to draw on, so the array can't overrun.
  m_vertexCount = 0;
  m_indexCount = 0;
}

// The three state setters ask the device what it holds; it is the only record
// of its state, whoever else has drawn on it since.
void gfxRenderer::setTexture(pf::gfx::Texture* _tex, int _stage) {
  // Keeps only the lowest bit, so the stage is 0 or 1 whatever is passed.
  const auto stage = static_cast<std::uint32_t>(_stage & 1);
  if (!m_device || m_device->getTexture(stage) == _tex) return;
  reportFailure(m_device->setTexture(stage, _tex), "m_device->SetTexture(_stage, _tex)");
}

void gfxRenderer::setAlphaBlending(bool enable) {
  if (!m_device || m_device->getRenderState(RenderState::AlphaBlendEnable) == u32(enable)) return;
  m_device->setRenderState(RenderState::AlphaBlendEnable, u32(enable));
}

void gfxRenderer::setBlendPair(int src, int dst) {
  if (!m_device) return;
  const auto s = static_cast<std::uint32_t>(src), d = static_cast<std::uint32_t>(dst);
  if (m_device->getRenderState(RenderState::SrcBlend) == s &&
      m_device->getRenderState(RenderState::DestBlend) == d)
    return;
  m_device->setRenderState(RenderState::SrcBlend, s);
  m_device->setRenderState(RenderState::DestBlend, d);
}

// With indices, _count is the number of indices of a quad list; without them it is the number of
// primitives.
void gfxRenderer::drawPrimitives(int _type, int _count, int _stride, const void* _vb,
                                 const std::uint16_t* _ib) {
  if (_count == 0 || !m_device) return;
  m_device->setVertexShader(m_vertexFormat);
  const auto type = static_cast<pf::gfx::PrimitiveType>(_type);
  const auto count = static_cast<std::uint32_t>(_count);
  if (_ib) {
    // Vertices and triangles follow from the quad layout: 18 indices mean 12 vertices and 6
    // triangles. Other index layouts would give a wrong vertex count.
    reportFailure(m_device->drawIndexedPrimitiveUP(type, 0, count * 4 / 6, count / 3, _ib,
                                                   pf::gfx::IndexFormat::Index16, _vb,
                                                   static_cast<std::uint32_t>(_stride)),
                  "m_device->DrawIndexedPrimitiveUP((D3DPRIMITIVETYPE)_type, 0, (_count * 4) / "
                  "6, _count / 3, _ib, D3DFMT_INDEX16, _vb, _stride)");
  } else {
    reportFailure(m_device->drawPrimitiveUP(type, count, _vb, static_cast<std::uint32_t>(_stride)),
                  "m_device->DrawPrimitiveUP((D3DPRIMITIVETYPE)_type, _count,_vb, _stride)");
  }
}

// Only stores the offset; it takes effect at the next applyViewTransform().
void gfxRenderer::setViewOffset(float x, float y) {
  m_viewOffset[0] = x;
  m_viewOffset[1] = y;
}

void gfxRenderer::getViewOffset(float* x, float* y) const {
  *x = m_viewOffset[0];
  *y = m_viewOffset[1];
}

void gfxRenderer::applyViewTransform() {
  const float left = m_viewOffset[0];
  const float top = m_viewOffset[1];
  // The scale divides the visible span: offset 100, width 800 and scale 2 show 100 to 500. The
  // scale must not be 0. Passing bottom before top to the projection keeps y growing downwards.
  const float right = left + static_cast<float>(m_screenWidth) / m_viewScale;
  const float bottom = top + static_cast<float>(m_screenHeight) / m_viewScale;
  const pf::gfx::Matrix projection = pf::gfx::matrixOrthoOffCenterLH(
      left, right, bottom, top, Engine::kProjectionNear, Engine::kProjectionFar);
  // The device is the record: a reset (or drawing that bypassed the
  // renderer) may have put another projection there.
  if (m_viewApplied && m_viewScale == m_appliedViewScale &&
      m_viewOffset[0] == m_appliedViewOffset[0] && m_viewOffset[1] == m_appliedViewOffset[1] &&
      m_screenWidth == m_appliedScreen[0] && m_screenHeight == m_appliedScreen[1]) {
    if (!m_device) return;
    const pf::gfx::Matrix held = m_device->getTransform(pf::gfx::TransformState::Projection);
    // Compared bit by bit, so even the smallest difference sets the projection again.
    if (std::memcmp(&held, &projection, sizeof projection) == 0) return;
  }
  m_viewApplied = true;
  m_appliedViewScale = m_viewScale;
  m_appliedViewOffset[0] = m_viewOffset[0];
  m_appliedViewOffset[1] = m_viewOffset[1];
  m_appliedScreen[0] = m_screenWidth;
  m_appliedScreen[1] = m_screenHeight;
  // Quads and particles queued so far belong to the old projection and must be drawn before it is
  // replaced.
  flush();
  flushParticles();
  if (m_device) m_device->setTransform(pf::gfx::TransformState::Projection, projection);
}

// Clips through the stencil buffer: the rectangle is filled with a number and drawing passes only
// where that number stands. Null turns clipping off. Queued quads are not flushed here and would
// be drawn under the new clip, so a caller that wants them under the old one must flush first.
void gfxRenderer::setClipRect(const cRect* r) {
  if (!m_device) return;
  if (!r) {
    m_device->setRenderState(RenderState::StencilEnable, 0);
    return;
  }
  m_device->setRenderState(RenderState::StencilEnable, 1);
  // A new number for each rectangle makes older ones stop matching without a clear. After 254 the
  // numbers run out, so the stencil is cleared to 0 and counting restarts at 1.
  if (s_stencilRef == 255) {
    m_device->clear(0, nullptr, pf::gfx::CLEAR_STENCIL, 0, 1.0f, 0);
    s_stencilRef = 1;
  }
  // The screen's units to back-buffer pixels: across the viewport, which the
  // frame set to the placed picture.
  const pf::gfx::Viewport viewport = m_device->getViewport();
  float logicalW = static_cast<float>(viewport.width);
  float logicalH = static_cast<float>(viewport.height);
  if (auto* g = Engine::iGraphics::getInstance()) {
    logicalW = static_cast<float>(g->getPictureWidth());
    logicalH = static_cast<float>(g->getPictureHeight());
  }
  // Units scale to the viewport and shift by its corner: a viewport 1600 wide at x = 160 showing
  // 800 units gives sx = 2, so left = 100 lands on pixel 360.
  const float sx = logicalW > 0.0f ? static_cast<float>(viewport.width) / logicalW : 1.0f;
  const float sy = logicalH > 0.0f ? static_cast<float>(viewport.height) / logicalH : 1.0f;
  const float ox = static_cast<float>(viewport.x), oy = static_cast<float>(viewport.y);
  pf::gfx::Rect rect;
  rect.left = static_cast<std::int32_t>(ox + r->left * sx);
  rect.top = static_cast<std::int32_t>(oy + r->top * sy);
  rect.right = static_cast<std::int32_t>(ox + r->right * sx);
  rect.bottom = static_cast<std::int32_t>(oy + r->bottom * sy);
  // Writes the number inside the rectangle only; the stencil elsewhere keeps older numbers, which
  // don't match.
  m_device->clear(1, &rect, pf::gfx::CLEAR_STENCIL, 0, 1.0f, s_stencilRef);
  m_device->setRenderState(RenderState::StencilRef, s_stencilRef);
  m_device->setRenderState(RenderState::StencilFunc,
                           static_cast<std::uint32_t>(pf::gfx::Cmp::Equal));
  // Keep leaves the number in place where pixels are drawn, so later draws inside the rectangle
  // still pass.
  m_device->setRenderState(RenderState::StencilPass,
                           static_cast<std::uint32_t>(pf::gfx::StencilOp::Keep));
  ++s_stencilRef;
}
