// The overlay font's glyphs: printable ASCII from ' ' (32) to '~' (126).
#pragma once

namespace pf::gfx {

constexpr int kFirstGlyph = 32;
constexpr int kGlyphCount = 95;
// Seven rows of five columns each, top row first, rows separated by a space;
// '#' marks a set pixel.
extern const char* const kOverlayGlyphs[kGlyphCount];

}  // namespace pf::gfx
