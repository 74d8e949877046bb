// gfxAnimation2: a frame animation whose frames are equal cells of one
// texture. The texture rectangle as loaded is frame 0; the first row runs
// from there to the image's right edge, and every further row starts at the
// image's left edge with as many cells as fit. A frame change only moves the
// texture rectangle. The owner calls update every frame; see
// AnimationTiming.h for the mode bits.
//
// XML: the sprite attributes, then "fps" (default 30), "mode" (default 0) and
// "frames" (default 1; fewer than 1 is reported and taken as 1).
#pragma once

#include <cstdint>

#include "Gfx/sprite/AnimationTiming.h"
#include "Gfx/sprite/gfxSprite.h"

class gfxAnimation2 : public gfxSprite {
 public:
  // Reads the element as a sprite, then the animation settings.
  explicit gfxAnimation2(Engine::iXML* node);
  // The sprite from the named child (or the node when it is missing); the
  // animation settings only when the child exists.
  gfxAnimation2(Engine::iXML* node, const char* childName);

  // Reads only the animation settings; frame 0 is the current rectangle.
  void load(Engine::iXML* node) override;

  void update(float elapsed);
  // Ignored for an animation of one frame.
  void setPlaying(bool playing);
  bool isPlaying() const { return m_clock.playing; }
  std::uint32_t getMode() const { return m_clock.mode; }
  void setMode(std::uint32_t mode);
  std::int32_t getFrameCount() const { return m_clock.frameCount; }
  std::int32_t getFrame() const { return m_clock.frame; }
  float getFrameElapsed() const { return m_clock.elapsed; }
  void setFrameElapsed(float elapsed) { m_clock.elapsed = elapsed; }
  // Wraps f into 0 .. frame count - 1 (negative values count from the end).
  void setFrame(std::int32_t frame);

 private:
  gfxAnimationTiming::Clock m_clock;
  cRect m_firstRect;
  bool m_reportedLayout = false;
};
