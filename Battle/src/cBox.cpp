/*
 * Shows a box as one of two animations, intact or ruined, and flashes it when its health drops.
 * Loading places both pictures at the given offset and reads the number and length of the flashes.
 * A health drop starts a row of fades, update counts them down, and draw turns the current one
 * into an opacity.
 */
#include "Battle/cBox.h"

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxAnimation2.h"

namespace {

// The lowest opacity of a flash.
constexpr float kFlashAlpha = 0.35f;

std::unique_ptr<gfxAnimation2> placedAnimation(Engine::iXML* node, const char* child,
                                               const Engine::cVector2& offset) {
  Engine::iXML* element = nullptr;
  // A missing element gives no animation, and the later update and draw skip it.
  if (!node->getChild(child, element) || !element) return nullptr;
  auto animation = std::make_unique<gfxAnimation2>(element);
  Engine::cVector2 position = *animation->getPosition();
  animation->setPosition(Engine::cVector2(position.x + offset.x, position.y + offset.y));
  animation->setPlaying(true);
  return animation;
}

}  // namespace

cBox::cBox() = default;
cBox::~cBox() = default;

void cBox::load(Engine::iXML* node, const Engine::cVector2& offset) {
  if (!node) return;
  Engine::parseInt(m_count, node->getAttributeUtf8("count"));
  Engine::parseFloat(m_timeout, node->getAttributeUtf8("timeout"));
  m_box = placedAnimation(node, "box", offset);
  m_ruins = placedAnimation(node, "ruins", offset);
}

void cBox::update(float dt) {
  if (m_box) m_box->update(dt);
  if (m_ruins) m_ruins->update(dt);
  if (m_fadesLeft <= 0) return;
  m_fadeTime += dt;
  // A long frame may finish several fades: with a timeout of 0.5, a time of 1.2 uses up two and
  // carries about 0.2 into the next.
  while (m_fadesLeft > 0 && m_fadeTime >= m_timeout) {
    m_fadeTime = m_timeout > 0.0f ? m_fadeTime - m_timeout : 0.0f;
    --m_fadesLeft;
  }
}

void cBox::draw(bool ruined) {
  gfxAnimation2* picture = ruined ? m_ruins.get() : m_box.get();
  if (!picture) return;
  float alpha = 1.0f;
  if (m_fadesLeft > 0 && m_timeout > 0.0f) {
    // Odd fades go out, even fades come back.
    const float t = m_fadeTime / m_timeout;
    // The count of fades left starts even, so an even count dims and an odd one brightens. Halfway
    // through, either gives 0.675.
    alpha = (m_fadesLeft % 2 == 0) ? 1.0f - t * (1.0f - kFlashAlpha)
                                   : kFlashAlpha + t * (1.0f - kFlashAlpha);
  }
  picture->setColor(m_tint);
  picture->setAlpha(alpha);
  picture->draw();
}

void cBox::setTint(std::uint32_t color) { m_tint = color; }

void cBox::setHealth(float fraction) {
  // A hit during a running flash does not restart it; it just lowers the stored health.
  if (m_fadesLeft <= 0 && fraction < m_health && m_count > 0 && m_timeout > 0.0f) {
    // Each flash is two fades, out and back, so a count of 3 gives 6.
    m_fadesLeft = m_count * 2;
    m_fadeTime = 0.0f;
  }
  m_health = fraction;
}
