// A small built-in bitmap font for the statistics overlay.
//
// Printable ASCII (space to '~') from a 5x7 glyph set of our own, scaled by a
// whole factor to roughly the asked line height; other characters show as '?',
// tabs as a space. Text is drawn top-left aligned in a rectangle, one line per
// '\n', and clipped to the rectangle glyph by glyph. Drawing sets the states it
// needs and restores every state it touched afterwards.
#pragma once

#include <string>

#include "Platform/device/gfxDevice.h"

namespace pf::gfx {

class OverlayFont {
 public:
  // The device must outlive the font.
  static Result create(Device& device, unsigned lineHeight, OverlayFont** out);
  ~OverlayFont();
  OverlayFont(const OverlayFont&) = delete;
  OverlayFont& operator=(const OverlayFont&) = delete;

  // Draws the text in the colour (0xAARRGGBB); returns the height of the lines drawn.
  int drawText(const std::wstring& text, const Rect& rect, std::uint32_t argb);
  // Pixels from one line to the next, and the advance of one character.
  unsigned lineHeight() const { return m_scale * kCellHeight; }
  unsigned charWidth() const { return m_scale * kCellWidth; }

 private:
  OverlayFont(Device& device, Texture* texture, unsigned scale);
  static constexpr unsigned kCellWidth = 6;   // glyph and one column of spacing
  static constexpr unsigned kCellHeight = 9;  // glyph and two rows of spacing

  Device& m_device;
  Texture* m_texture;
  unsigned m_scale;
};

}  // namespace pf::gfx
