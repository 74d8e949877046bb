// gfxLayerCache: the layers a screen draws first in every frame, kept as a
// picture between frames.
//
// Promises: a screen whose first layers come out the same from frame to
// frame (a battle's map with the dots of its paths) draws them through
// draw(key, layers). While the key and the device's view stay the same, the
// layers are drawn, the back buffer is saved by the device, and later frames
// get the saved picture copied back instead of drawing the layers again. The
// copy overwrites the whole back buffer, so a picture is kept only when the
// layers alone decide every pixel: before keeping one, the layers are drawn
// over an all-black and over an all-white back buffer, and the picture stays
// only when both come out the same (otherwise that key draws directly every
// frame). The frame that makes a picture still shows the layers drawn over
// what the back buffer held, so no frame differs from direct drawing.
//
// Traps: the key must change whenever the layers would come out different
// for a reason the device cannot see (what they show, their colours); the
// device's view, projection and world transforms, viewport and back-buffer
// size are added to the key here. A key is drawn directly on the first frame
// it shows up, and a picture is made on the second, so a key that changes
// every frame (a view being dragged) costs nothing extra. Making a picture
// draws the layers three times and reads the back buffer four times.
// Devices that keep no pixels (the recording device) always get the layers
// drawn, and so does a key whose picture was to be made while the back
// buffer did not take drawing (a clear that left it unchanged).
//
// A cache uses the device's saved back-buffer slots `slot` and `slot + 1`
// (the second only while it makes a picture) and frees them when deleted or
// told to forget. The renderer (gfxRenderer) must exist while draw runs.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace pf::gfx {
class Device;
}  // namespace pf::gfx

class gfxLayerCache {
 public:
  using Key = std::vector<std::uint32_t>;

  // Uses the device slots `slot` and `slot + 1`.
  explicit gfxLayerCache(unsigned slot = 0);
  ~gfxLayerCache();
  gfxLayerCache(const gfxLayerCache&) = delete;
  gfxLayerCache& operator=(const gfxLayerCache&) = delete;

  // Draws the layers (drawLayers) or copies the saved picture of them, as the
  // key says. Whatever was queued on the renderer before is drawn first.
  void draw(const Key& key, const std::function<void()>& drawLayers);
  // Drops the picture and frees the device slots; the next frames draw
  // directly until a picture is made again.
  void forget();
  // True while a picture is kept (the next draw with the same key copies it).
  bool holdsPicture() const { return m_state == State::Saved; }

 private:
  enum class State {
    Fresh,     // the key showed up this frame; draw directly
    Saved,     // the picture in m_slot stands for the layers
    Rejected,  // the layers do not decide every pixel; draw directly
  };

  Key fullKey(pf::gfx::Device* device, const Key& key) const;
  // Draws the layers twice over known back buffers and keeps the picture when
  // they agree; leaves the back buffer as drawing the layers would.
  void makePicture(pf::gfx::Device* device, const std::function<void()>& drawLayers);
  void release();

  unsigned m_slot;
  pf::gfx::Device* m_device = nullptr;  // the device the slots were used on
  Key m_key;
  State m_state = State::Fresh;
  bool m_unavailable = false;  // the device keeps no pixels
};
