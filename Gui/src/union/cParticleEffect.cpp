#include "Gui/union/cParticleEffect.h"

#include <string>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Platform/device/gfxDevice.h"

namespace {
constexpr std::uint32_t kAllColorChannels = pf::gfx::COLORWRITE_RED | pf::gfx::COLORWRITE_GREEN |
                                            pf::gfx::COLORWRITE_BLUE | pf::gfx::COLORWRITE_ALPHA;
}  // namespace

cParticleEffect::cParticleEffect(std::int32_t id, Engine::iXML* node,
                                 const Engine::cVector2* offset, bool force)
    : guiObject(id) {
  if (!node) return;
  std::string name;
  Engine::parseStringW(name, node->getAttribute("name"));
  if (name.empty()) return;
  Engine::parseFloatW(m_depth, node->getAttribute("deep"));
  Engine::parseVector2W(m_position, node->getAttribute("position"));
  if (offset) {
    m_position.x += offset->x;
    m_position.y += offset->y;
  }
  Engine::parseIntW(m_anchor, node->getAttribute("anchor"));
  Engine::parseBoolW(m_visible, node->getAttribute("visible"));
  Engine::parseBoolW(m_enabled, node->getAttribute("enable"));
  Engine::iXML* mask = nullptr;
  if (node->getChild("mask", mask)) m_mask = new gfxSprite(mask, nullptr);

  if (cExplodingManager* manager = getExplodingManager()) {
    const Engine::cVector2 point = getEmitPoint();
    m_emitter = manager->createExternalEmitter(name.c_str(), &point, force);
  }
}

cParticleEffect::~cParticleEffect() {
  delete m_mask;
  delete m_emitter;
}

Engine::cVector2 cParticleEffect::getEmitPoint() {
  float x = m_position.x;
  float y = m_position.y;
  if (!m_anchorRelativeParent) {
    int anchor = m_anchor;
    resolveScreenAnchor(&anchor, &x, &y);
  }
  return Engine::cVector2(x + m_origin.x, y + m_origin.y);
}

void cParticleEffect::moveEmitter() {
  if (!m_emitter) return;
  const Engine::cVector2 point = getEmitPoint();
  m_emitter->setPosition(&point);
}

void cParticleEffect::setOrigin(const Engine::cVector2& origin) {
  m_origin = origin;
  moveEmitter();
}

void cParticleEffect::setPosition(const Engine::cVector2& position) {
  m_position = position;
  moveEmitter();
}

void cParticleEffect::setAnchor(std::int32_t anchor) {
  m_anchor = anchor;
  moveEmitter();
}

void cParticleEffect::setAnchorRelativeParent(bool relative) {
  m_anchorRelativeParent = relative;
  moveEmitter();
}

void cParticleEffect::refreshResources() {
  if (m_mask) m_mask->reload();
}

void cParticleEffect::draw() {
  if (!m_visible || !m_emitter) return;
  gfxRenderer* renderer = gfxRenderer::getInstance();
  pf::gfx::Device* device = renderer ? renderer->getDevice() : nullptr;
  if (!m_mask || !device) {
    m_emitter->draw(-1);
    return;
  }
  using pf::gfx::RenderState;
  // What was queued before must not be masked.
  renderer->flush();
  if (gfxRenderer::s_stencilRef == 255) {
    device->clear(0, nullptr, pf::gfx::CLEAR_STENCIL, 0, 1.0f, 0);
    gfxRenderer::s_stencilRef = 1;
  }
  const std::uint32_t ref = gfxRenderer::s_stencilRef++;
  // The mask's opaque pixels write the reference into the stencil only.
  device->setRenderState(RenderState::StencilEnable, 1);
  device->setRenderState(RenderState::StencilRef, ref);
  device->setRenderState(RenderState::StencilFunc, std::uint32_t(pf::gfx::Cmp::Always));
  device->setRenderState(RenderState::StencilPass, std::uint32_t(pf::gfx::StencilOp::Replace));
  device->setRenderState(RenderState::ColorWriteEnable, 0);
  device->setRenderState(RenderState::AlphaTestEnable, 1);
  device->setRenderState(RenderState::AlphaRef, 1);
  device->setRenderState(RenderState::AlphaFunc, std::uint32_t(pf::gfx::Cmp::GreaterEqual));
  Engine::cVector2 maskPoint = *m_mask->getPosition();
  maskPoint.x += m_origin.x;
  maskPoint.y += m_origin.y;
  m_mask->drawAt(maskPoint);
  renderer->flush();
  device->setRenderState(RenderState::AlphaTestEnable, 0);
  device->setRenderState(RenderState::ColorWriteEnable, kAllColorChannels);
  // The particles only where the mask was drawn; they must reach the device
  // before the stencil test goes.
  device->setRenderState(RenderState::StencilFunc, std::uint32_t(pf::gfx::Cmp::Equal));
  device->setRenderState(RenderState::StencilPass, std::uint32_t(pf::gfx::StencilOp::Keep));
  m_emitter->draw(-1);
  if (cExplodingManager* manager = getExplodingManager()) manager->flushParticles();
  renderer->flush();
  device->setRenderState(RenderState::StencilEnable, 0);
}
