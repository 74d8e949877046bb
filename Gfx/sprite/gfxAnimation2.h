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

#include "sprite/gfxSprite.h"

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
  bool isPlaying() const { return m_playing; }
  std::uint32_t getMode() const { return m_mode; }
  void setMode(std::uint32_t mode);
  std::int32_t getFrameCount() const { return m_frameCount; }
  std::int32_t getFrame() const { return m_frame; }
  float getFrameElapsed() const { return m_elapsed; }
  void setFrameElapsed(float elapsed) { m_elapsed = elapsed; }
  // Wraps f into 0 .. frame count - 1 (negative values count from the end).
  void setFrame(std::int32_t frame);

 private:
  bool m_playing = false;
  std::uint32_t m_mode = 0;
  std::int32_t m_frameCount = 1;
  std::int32_t m_frame = 0;
  std::int32_t m_step = 1;
  float m_frameTime = 30.0f;
  float m_elapsed = 0.0f;
  cRect m_firstRect;
  bool m_reportedLayout = false;
};
