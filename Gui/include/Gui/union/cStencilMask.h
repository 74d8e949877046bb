// cStencilMask: the stencil states of one masked draw, made on the stack for
// it. In order: clear, beginMaskWrite, draw the mask picture (its pixels of
// alpha above 0x88 mark the stencil, nothing reaches the colour buffer),
// endMaskWrite, beginMaskedDraw, draw what the mask cuts, endMaskedDraw. Each
// step first flushes the renderer, so what was queued before is drawn under
// the states that were in force.
//
// The renderer's clip rectangle also lives in the stencil buffer. Made while a
// clip is active, the mask keeps it: only pixels inside the clip are marked,
// and the last step gives the marked pixels back to the clip, so drawing
// after the mask is still clipped. Without a clip, the mask's pixels keep a
// stencil value no later clip rectangle takes (the renderer's counter moves
// on), so they cannot open a hole in a later clip.
//
// After endMaskedDraw: alpha test off with reference 0, colour writes on,
// and the stencil test as it was (off, or the clip's).
#pragma once

#include <cstdint>

namespace pf::gfx {
class Device;
}

class cStencilMask {
 public:
  // Notes whether a clip rectangle is active on the renderer's device.
  cStencilMask();

  void clear();
  void beginMaskWrite();
  void endMaskWrite();
  void beginMaskedDraw();
  void endMaskedDraw();

  // The stencil value the mask writes; the clip's value, 0 when none.
  std::uint32_t getMaskRef() const { return m_maskRef; }
  std::uint32_t getClipRef() const { return m_clipRef; }

 private:
  // Flushes the renderer; the device to talk to (null: none).
  pf::gfx::Device* begin();

  std::uint32_t m_clipRef = 0;
  std::uint32_t m_maskRef = 1;
};
