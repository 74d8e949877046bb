#include "Gui/widgets/cGlow.h"

#include <cmath>
#include <cstdint>

#include "Engine/DXColor.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/render/gfxRenderer.h"
#include "Platform/device/gfxDevice.h"

namespace {
constexpr unsigned kGlowStage = 1;
}  // namespace

cGlow::cGlow(float r, float g, float b) : m_r(r), m_g(g), m_b(b) {}

cGlow::cGlow(Engine::iXML* node) {
  if (!node) return;
  DXColor color{0.0f, 0.0f, 0.0f, 0.0f};
  Engine::parseColorW(color, node->getAttribute("color"));
  m_r = color.r;
  m_g = color.g;
  m_b = color.b;
  Engine::parseFloatW(m_speed, node->getAttribute("speed"));
}

cGlow::~cGlow() { setEnabled(false); }

void cGlow::disableStage() {
  gfxRenderer* renderer = gfxRenderer::getInstance();
  if (!renderer) return;
  renderer->flush();
  if (pf::gfx::Device* device = renderer->getDevice()) {
    device->setTextureStageState(kGlowStage, pf::gfx::StageState::ColorOp,
                                 static_cast<std::uint32_t>(pf::gfx::TexOp::Disable));
  }
}

void cGlow::setEnabled(bool on) {
  if (on == m_enabled) return;
  if (on) {
    m_enabled = true;
    m_phase = 0.0f;
    return;
  }
  disableStage();
  m_enabled = false;
}

void cGlow::update(float elapsed) {
  if (m_enabled) m_phase += m_speed * elapsed;
}

unsigned cGlow::getFactorColor() const {
  const float k = static_cast<float>(0.5 + 0.5 * std::sin(static_cast<double>(m_phase)));
  // Owners may write a channel above 1 (or below 0); the packed colour
  // holds 0..255, so each channel saturates rather than wrapping.
  const auto channel = [k](float c) {
    const float v = c * k * 255.0f;
    if (!(v > 0.0f)) return 0u;
    return v >= 255.0f ? 255u : static_cast<unsigned>(static_cast<int>(v));
  };
  return 0xFF000000u | (channel(m_r) << 16) | (channel(m_g) << 8) | channel(m_b);
}

void cGlow::beginDraw() {
  if (!m_enabled) return;
  gfxRenderer* renderer = gfxRenderer::getInstance();
  if (!renderer) return;
  renderer->flush();
  pf::gfx::Device* device = renderer->getDevice();
  if (!device) return;
  device->setRenderState(pf::gfx::RenderState::TextureFactor, getFactorColor());
  device->setTextureStageState(kGlowStage, pf::gfx::StageState::ColorArg1, pf::gfx::TA_CURRENT);
  device->setTextureStageState(kGlowStage, pf::gfx::StageState::ColorArg2, pf::gfx::TA_TFACTOR);
  device->setTextureStageState(kGlowStage, pf::gfx::StageState::ColorOp,
                               static_cast<std::uint32_t>(pf::gfx::TexOp::Add));
}

void cGlow::endDraw() {
  if (!m_enabled) return;
  disableStage();
}
