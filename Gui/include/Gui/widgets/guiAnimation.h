// guiAnimation: an image widget holding a frame animation that starts playing
// when it is built and advances with the widget's update (so it stands still
// while its manager is not updated).
#pragma once

#include "Gui/widgets/guiImage.h"

class gfxAnimation2;

class guiAnimation : public guiImage {
 public:
  guiAnimation(std::int32_t id, Engine::iXML* node);
  guiAnimation(std::int32_t id, Engine::iXML* parent, const char* childName);

  std::int32_t update(float elapsed) override;
  // The animation, or null when the sprite was replaced by a plain one.
  gfxAnimation2* getAnimation() const;
};
