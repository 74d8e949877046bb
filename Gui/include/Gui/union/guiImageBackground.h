// guiImageBackground: an image that fades in when shown and out when hidden
// (alpha moves by 5 per second). With the instant flag a show or hide skips
// the fade and the image is already at its end alpha.
#pragma once

#include <cstdint>

#include "Gui/widgets/guiImage.h"

class guiImageBackground : public guiImage {
 public:
  enum FadeState : std::int32_t { kIdle = 0, kFadingIn = 1, kFadingOut = 2 };

  guiImageBackground(std::int32_t id, Engine::iXML* node);

  void onShow() override;
  void onHide() override;
  // Advances the fade and applies the alpha to the sprite; returns the id.
  std::int32_t update(float elapsed) override;

  void setInstant(bool instant) { m_instant = instant; }
  std::int32_t getFadeState() const { return m_fadeState; }
  float getAlpha() const { return m_alpha; }

 protected:
  std::int32_t m_fadeState = kIdle;
  float m_alpha = 1.0f;
  bool m_instant = false;
};
