/*
 * Fades an image in when shown and out when hidden. The show and hide hooks set the starting alpha
 * and direction, and update moves the alpha by elapsed time until it reaches 1 or 0.
 */
#include "Gui/union/guiImageBackground.h"

#include "Gfx/sprite/gfxSprite.h"

namespace {
// Alpha change per second of a fade.
constexpr float kFadeSpeed = 5.0f;
}  // namespace

guiImageBackground::guiImageBackground(std::int32_t id, Engine::iXML* node) : guiImage(id, node) {}

void guiImageBackground::onShow() {
  // An instant change starts at its end value, so update(0) below finishes it at once.
  m_alpha = m_instant ? 1.0f : 0.0f;
  m_fadeState = kFadingIn;
  update(0.0f);
}

void guiImageBackground::onHide() {
  m_alpha = m_instant ? 0.0f : 1.0f;
  m_fadeState = kFadingOut;
  update(0.0f);
}

std::int32_t guiImageBackground::update(float elapsed) {
  if (m_fadeState == kFadingIn) {
    m_alpha += kFadeSpeed * elapsed;
    if (m_alpha >= 1.0f) {
      m_alpha = 1.0f;
      m_fadeState = kIdle;
    }
  } else if (m_fadeState == kFadingOut) {
    m_alpha -= kFadeSpeed * elapsed;
    if (m_alpha <= 0.0f) {
      m_alpha = 0.0f;
      m_fadeState = kIdle;
    }
  }
  if (m_sprite) m_sprite->setAlpha(m_alpha);
  return m_id;
}
