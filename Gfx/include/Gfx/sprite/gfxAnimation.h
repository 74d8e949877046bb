// gfxAnimation: a frame animation that keeps a whole sprite state per frame,
// read from the child elements of its element (each child is a sprite
// element: texture, rect, colour, hotspot, ...), so frames may differ in
// texture and size. Every frame is shown at the element's "position", with
// the element's "hotspot" added to the frame's own. See AnimationTiming.h
// for the mode bits.
//
// The animation holds one texture reference per frame element that named a
// texture, and gives them back when destroyed; it cannot be copied (clone
// gives a plain sprite of the current frame).
#pragma once

#include <cstdint>
#include <vector>

#include "Gfx/sprite/AnimationTiming.h"
#include "Gfx/sprite/gfxSprite.h"

// The part of a sprite's state one frame carries. The frame holds one
// reference on its texture; while the frame is shown the sprite part holds it.
struct gfxSpriteFrame {
  Engine::cResourceHandle<Engine::cTexture> texture;
  gfxQuad quad;
  cRect textureRect;
  Engine::cVector2 position{0.0f, 0.0f};
  Engine::cPoint hotspot;
};

class gfxAnimation : public gfxSprite {
 public:
  // The element itself is read as a sprite; the frames come from its child of
  // that name. Without the child: "Can't load '<name>' animation" in the debug
  // output, one frame, not playing.
  gfxAnimation(Engine::iXML* node, const char* childName);
  gfxAnimation(const gfxAnimation&) = delete;
  gfxAnimation& operator=(const gfxAnimation&) = delete;
  ~gfxAnimation() override;

  // "fps", "mode", "position", "hotspot", then one frame per child element
  // (by element name, then document order); shows frame 0.
  void load(Engine::iXML* node) override;

  void update(float elapsed);
  void setPlaying(bool playing) { m_clock.playing = playing; }
  bool isPlaying() const { return m_clock.playing; }
  std::uint32_t getMode() const { return m_clock.mode; }
  void setMode(std::uint32_t mode);
  std::int32_t getFrameCount() const { return m_clock.frameCount; }
  std::int32_t getFrame() const { return m_clock.frame; }
  // Clamps to the frame range; a negative frame selects the last one.
  void setFrame(std::int32_t frame);
  void setFramesFilter(bool filter) { m_framesFilter = filter; }
  bool getFramesFilter() const { return m_framesFilter; }

 private:
  // Hands the shown frame's texture reference from the sprite part back to
  // the frame's record.
  void returnShownTexture();

  gfxAnimationTiming::Clock m_clock;
  bool m_framesFilter = false;
  Engine::cVector2 m_animPosition{0.0f, 0.0f};
  Engine::cPoint m_hotspotOffset;
  std::vector<gfxSpriteFrame> m_frames;
  // The frame whose texture reference the sprite part holds; -1 for none.
  std::int32_t m_shownFrame = -1;
  // References of no current frame (the element's own texture, the frames of
  // an earlier load), given back by the destructor.
  std::vector<Engine::cResourceHandle<Engine::cTexture>> m_heldTextures;
};
