// How a picture is made (makePicture), in one frame:
//   1. the back buffer as it is goes to the spare slot;
//   2. cleared to transparent black, the layers are drawn and read back;
//   3. cleared to opaque white and read back (the clear must show: a back
//      buffer that keeps its pixels, drawing switched off under the device
//      as a test driver does, would make every reading the same), then the
//      layers are drawn again and read back;
//   4. the picture is saved, the back buffer cleared, the picture copied
//      back and read, to see that the copies work;
//   5. the spare slot is copied back and the layers are drawn over it, as
//      the frame would have drawn them; the spare slot is freed.
// Blending is monotonic in the destination, so when the pixels of 2 and 3
// agree, no back buffer could have changed them: the picture is what
// drawing the layers gives over any back buffer. (Over a back buffer
// without alpha the read shows no alpha; the colour agreeing means the
// layers' coverage was opaque, which settles the alpha too for the blend
// pairs the renderer uses.)
#include "Gfx/render/gfxLayerCache.h"

#include <algorithm>
#include <cstring>

#include "Gfx/render/gfxRenderer.h"
#include "Platform/device/gfxDevice.h"
#include "Platform/pfSystem.h"

namespace {

using pf::gfx::RenderState;
using pf::gfx::StageState;

// Device states that change how the layers come out and that the renderer
// does not set for each batch itself.
constexpr RenderState kKeyRenderStates[] = {
    RenderState::ZEnable,     RenderState::ZFunc,      RenderState::FillMode,
    RenderState::ShadeMode,   RenderState::CullMode,   RenderState::AlphaTestEnable,
    RenderState::AlphaFunc,   RenderState::AlphaRef,   RenderState::StencilEnable,
    RenderState::StencilFunc, RenderState::StencilRef, RenderState::StencilMask,
    RenderState::Lighting,    RenderState::BlendOp,    RenderState::ColorWriteEnable,
};
constexpr StageState kKeyStageStates[] = {
    StageState::ColorOp,   StageState::ColorArg1,     StageState::ColorArg2, StageState::AlphaOp,
    StageState::AlphaArg1, StageState::AlphaArg2,     StageState::AddressU,  StageState::AddressV,
    StageState::MipFilter, StageState::TexCoordIndex,
};

void appendMatrix(gfxLayerCache::Key& key, const pf::gfx::Matrix& m) {
  for (const auto& row : m.m)
    for (float value : row) {
      std::uint32_t bits = 0;
      std::memcpy(&bits, &value, sizeof bits);
      key.push_back(bits);
    }
}

// Everything queued (the renderer's batches and the particle kit's) reaches
// the device.
void flushQueued(gfxRenderer* renderer) {
  if (gfxRenderer::FlushHook hook = gfxRenderer::getParticleFlushHook()) hook(nullptr);
  renderer->flush();
}

}  // namespace

gfxLayerCache::gfxLayerCache(unsigned slot) : m_slot(slot) {}

gfxLayerCache::~gfxLayerCache() { release(); }

void gfxLayerCache::forget() {
  release();
  m_state = State::Fresh;
  m_key.clear();
}

void gfxLayerCache::release() {
  if (!m_device) return;
  // The device may have been replaced meanwhile; only free slots on the one in use.
  gfxRenderer* renderer = gfxRenderer::getInstance();
  if (renderer && renderer->getDevice() == m_device) {
    m_device->releaseBackBuffer(m_slot);
    m_device->releaseBackBuffer(m_slot + 1);
  }
  m_device = nullptr;
}

gfxLayerCache::Key gfxLayerCache::fullKey(pf::gfx::Device* device, const Key& key) const {
  Key full = key;
  appendMatrix(full, device->getTransform(pf::gfx::TransformState::View));
  appendMatrix(full, device->getTransform(pf::gfx::TransformState::Projection));
  appendMatrix(full, device->getTransform(pf::gfx::worldMatrix(0)));
  const pf::gfx::Viewport viewport = device->getViewport();
  const pf::gfx::PresentParams& params = device->presentParams();
  full.insert(full.end(), {viewport.x, viewport.y, viewport.width, viewport.height,
                           params.backBufferWidth, params.backBufferHeight});
  for (RenderState state : kKeyRenderStates) full.push_back(device->getRenderState(state));
  for (StageState state : kKeyStageStates) full.push_back(device->getTextureStageState(0, state));
  return full;
}

void gfxLayerCache::draw(const Key& key, const std::function<void()>& drawLayers) {
  gfxRenderer* renderer = gfxRenderer::getInstance();
  pf::gfx::Device* device = renderer ? renderer->getDevice() : nullptr;
  if (!device || (m_unavailable && device == m_device)) {
    drawLayers();
    return;
  }
  if (device != m_device) {
    // A new device: nothing saved on it yet.
    m_device = device;
    m_unavailable = false;
    m_state = State::Fresh;
    m_key.clear();
  }
  flushQueued(renderer);
  Key full = fullKey(device, key);
  if (full != m_key) {
    m_key = std::move(full);
    if (m_state == State::Saved) device->releaseBackBuffer(m_slot);
    m_state = State::Fresh;
    drawLayers();
    return;
  }
  switch (m_state) {
    case State::Saved:
      if (pf::gfx::succeeded(device->restoreBackBuffer(m_slot))) return;
      // Gone with a reset: make it again.
      makePicture(device, drawLayers);
      return;
    case State::Fresh:
      makePicture(device, drawLayers);
      return;
    case State::Rejected:
      drawLayers();
      return;
  }
}

void gfxLayerCache::makePicture(pf::gfx::Device* device, const std::function<void()>& drawLayers) {
  gfxRenderer* renderer = gfxRenderer::getInstance();
  const unsigned spare = m_slot + 1;
  const pf::gfx::Result saved = device->saveBackBuffer(spare);
  if (!pf::gfx::succeeded(saved)) {
    if (saved == pf::gfx::Result::NotAvailable) m_unavailable = true;
    m_state = State::Rejected;
    drawLayers();
    return;
  }
  // Over a viewport smaller than the back buffer the copy brings back the
  // pixels around it as well. The renderer keeps those black in every frame
  // (gfxRenderer::beginFrame), so a picture whose surroundings are black
  // brings back nothing else; any other is not kept.
  const pf::gfx::Viewport viewport = device->getViewport();
  const pf::gfx::PresentParams& params = device->presentParams();
  const bool wholeViewport = viewport.x == 0 && viewport.y == 0 &&
                             viewport.width == params.backBufferWidth &&
                             viewport.height == params.backBufferHeight;
  bool keep = true;
  {
    // The layers over black are kept to compare with; the clear to white, the
    // layers over white and the copy brought back are read in turn into one
    // more screenful. Both live in this block only, so that they are gone
    // before the memory is handed back below.
    std::vector<std::uint32_t> overBlack, scratch;
    std::uint32_t width = 0, height = 0;
    auto read = [&](std::vector<std::uint32_t>& pixels) {
      return pf::gfx::succeeded(device->readBackBuffer(pixels, width, height));
    };
    auto clear = [&](std::uint32_t argb) {
      device->clear(0, nullptr, pf::gfx::CLEAR_TARGET, argb, 1.0f, 0);
    };
    auto drawLayersAndRead = [&](std::vector<std::uint32_t>& pixels) {
      drawLayers();
      flushQueued(renderer);
      return read(pixels);
    };
    // The clear reaches the viewport alone.
    auto allWhite = [&](const std::vector<std::uint32_t>& pixels) {
      if (pixels.empty() || pixels.size() != std::size_t(width) * height) return false;
      for (std::uint32_t y = viewport.y; y < std::min(height, viewport.y + viewport.height); ++y)
        for (std::uint32_t x = viewport.x; x < std::min(width, viewport.x + viewport.width); ++x)
          if ((pixels[std::size_t(y) * width + x] & 0x00FFFFFFu) != 0x00FFFFFFu) return false;
      return true;
    };
    auto blackAroundViewport = [&](const std::vector<std::uint32_t>& pixels) {
      if (wholeViewport) return true;
      if (pixels.size() != std::size_t(width) * height) return false;
      for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
          const bool inside = x >= viewport.x && x < viewport.x + viewport.width &&
                              y >= viewport.y && y < viewport.y + viewport.height;
          if (!inside && (pixels[std::size_t(y) * width + x] & 0x00FFFFFFu) != 0) return false;
        }
      return true;
    };
    if (keep) {
      clear(0x00000000u);
      keep = drawLayersAndRead(overBlack) && blackAroundViewport(overBlack);
    }
    if (keep) {
      clear(0xFFFFFFFFu);
      keep =
          read(scratch) && allWhite(scratch) && drawLayersAndRead(scratch) && overBlack == scratch;
    }
    if (keep) {
      keep = pf::gfx::succeeded(device->saveBackBuffer(m_slot));
      clear(0x00000000u);
      keep = keep && pf::gfx::succeeded(device->restoreBackBuffer(m_slot)) && read(scratch) &&
             scratch == overBlack;
    }
  }
  device->restoreBackBuffer(spare);
  device->releaseBackBuffer(spare);
  drawLayers();
  m_state = keep ? State::Saved : State::Rejected;
  if (!keep) device->releaseBackBuffer(m_slot);
  // The screenfuls read back (and the spare copy) are freed, but the
  // allocator keeps such blocks for reuse: hand them back now, once.
  pf::releaseFreeMemory();
}
