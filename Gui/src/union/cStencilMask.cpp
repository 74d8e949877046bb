#include "Gui/union/cStencilMask.h"

#include "Engine/PlatformHelpers.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/render/gfxVertex.h"
#include "Platform/device/gfxDevice.h"

namespace {

using pf::gfx::RenderState;

// Alpha a mask pixel must exceed to mark the stencil.
constexpr std::uint32_t kMaskAlphaRef = 0x88;
constexpr std::uint32_t kAllColorChannels = pf::gfx::COLORWRITE_RED | pf::gfx::COLORWRITE_GREEN |
                                            pf::gfx::COLORWRITE_BLUE | pf::gfx::COLORWRITE_ALPHA;
// Half the side of the quad that gives marked pixels back to the clip: beyond
// any view the renderer sets.
constexpr float kCover = 65536.0f;

std::uint32_t u32(auto v) { return static_cast<std::uint32_t>(v); }

void report(pf::gfx::Result result) {
  if (static_cast<std::int32_t>(result) < 0)
    Engine::debugPrint("(EE) cStencilMask: Error: %d", static_cast<int>(result));
}

void set(pf::gfx::Device* device, RenderState state, std::uint32_t value) {
  report(device->setRenderState(state, value));
}

void clearStencil(pf::gfx::Device* device) {
  report(device->clear(0, nullptr, pf::gfx::CLEAR_STENCIL, 0, 0.0f, 0));
}

}  // namespace

cStencilMask::cStencilMask() {
  gfxRenderer* renderer = gfxRenderer::getInstance();
  pf::gfx::Device* device = renderer ? renderer->getDevice() : nullptr;
  if (device && device->getRenderState(RenderState::StencilEnable) != 0 &&
      device->getRenderState(RenderState::StencilFunc) == u32(pf::gfx::Cmp::Equal))
    m_clipRef = device->getRenderState(RenderState::StencilRef) & 0xFF;
  // Inside a clip the mask is the clip's value plus one: no pixel holds it,
  // since the renderer hands out clip values in rising order.
  if (m_clipRef != 0) m_maskRef = m_clipRef < 255 ? m_clipRef + 1 : 255;
}

pf::gfx::Device* cStencilMask::begin() {
  gfxRenderer* renderer = gfxRenderer::getInstance();
  if (!renderer) return nullptr;
  renderer->flush();
  return renderer->getDevice();
}

void cStencilMask::clear() {
  pf::gfx::Device* device = begin();
  if (!device) return;
  set(device, RenderState::AlphaRef, 0);
  if (m_clipRef != 0) return;  // clearing would erase the clip
  set(device, RenderState::StencilEnable, 0);
  clearStencil(device);
  // The whole buffer is 0 now; the mask takes the next value no clip has
  // used, so a later clip rectangle never shares it.
  if (gfxRenderer::s_stencilRef >= 255) gfxRenderer::s_stencilRef = 1;
  m_maskRef = gfxRenderer::s_stencilRef++;
}

void cStencilMask::beginMaskWrite() {
  pf::gfx::Device* device = begin();
  if (!device) return;
  set(device, RenderState::StencilEnable, 1);
  if (m_clipRef == 0) {
    clearStencil(device);
    set(device, RenderState::StencilFunc, u32(pf::gfx::Cmp::Always));
    set(device, RenderState::StencilRef, m_maskRef);
  } else {
    // Only the clip's pixels: they go up by one to the mask's value.
    set(device, RenderState::StencilFunc, u32(pf::gfx::Cmp::Equal));
    set(device, RenderState::StencilRef, m_clipRef);
  }
  set(device, RenderState::StencilMask, 0xFFFFFFFFu);
  set(device, RenderState::StencilWriteMask, 0xFFFFFFFFu);
  set(device, RenderState::StencilZFail, u32(pf::gfx::StencilOp::Keep));
  set(device, RenderState::StencilFail, u32(pf::gfx::StencilOp::Keep));
  set(device, RenderState::StencilPass,
      u32(m_clipRef == 0 ? pf::gfx::StencilOp::Replace : pf::gfx::StencilOp::Incr));
  set(device, RenderState::AlphaTestEnable, 1);
  set(device, RenderState::AlphaFunc, u32(pf::gfx::Cmp::Greater));
  set(device, RenderState::AlphaRef, kMaskAlphaRef);
  set(device, RenderState::ColorWriteEnable, 0);
  gfxRenderer::getInstance()->setAlphaBlending(false);
}

void cStencilMask::endMaskWrite() {
  pf::gfx::Device* device = begin();
  if (!device) return;
  set(device, RenderState::AlphaRef, 0);
  set(device, RenderState::StencilEnable, 0);
  set(device, RenderState::AlphaTestEnable, 0);
  set(device, RenderState::ColorWriteEnable, kAllColorChannels);
}

void cStencilMask::beginMaskedDraw() {
  pf::gfx::Device* device = begin();
  if (!device) return;
  set(device, RenderState::StencilEnable, 1);
  set(device, RenderState::StencilRef, m_maskRef);
  set(device, RenderState::StencilFunc, u32(pf::gfx::Cmp::Equal));
  set(device, RenderState::StencilPass, u32(pf::gfx::StencilOp::Keep));
}

void cStencilMask::endMaskedDraw() {
  pf::gfx::Device* device = begin();
  if (!device) return;
  set(device, RenderState::AlphaRef, 0);
  if (m_clipRef == 0) {
    set(device, RenderState::StencilRef, 0);
    set(device, RenderState::StencilEnable, 0);
    return;
  }
  // The marked pixels go back down to the clip's value (one quad over
  // everything, colour writes off), and the clip's test is on again.
  set(device, RenderState::ColorWriteEnable, 0);
  set(device, RenderState::StencilPass, u32(pf::gfx::StencilOp::Decr));
  gfxQuad cover;
  const float xs[4] = {-kCover, kCover, -kCover, kCover};
  const float ys[4] = {-kCover, -kCover, kCover, kCover};
  for (int i = 0; i < 4; ++i) {
    cover.vertex[i].x = xs[i];
    cover.vertex[i].y = ys[i];
    cover.vertex[i].color = 0xFFFFFFFFu;
  }
  gfxRenderer* renderer = gfxRenderer::getInstance();
  renderer->addQuad(cover);
  renderer->flush();
  set(device, RenderState::ColorWriteEnable, kAllColorChannels);
  set(device, RenderState::StencilRef, m_clipRef);
  set(device, RenderState::StencilPass, u32(pf::gfx::StencilOp::Keep));
}
