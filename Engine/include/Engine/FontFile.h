// The binary bitmap-font file: little-endian, a 32-bit magic 0x666F6E74, a
// range count with 6-byte ranges (first code, last code, an unused value),
// a glyph count with 20-byte glyph records (five floats: u left, v bottom,
// u right, v top, advance as a fraction of the texture width; v runs upward
// from the texture's bottom edge, all coordinates 0..1).
//
// The reader checks every count against the bytes present: a file that
// promises more than it holds is rejected whole, never read past its end.
// Glyph codes are not stored; they follow from the ranges (glyphCodes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Engine {

constexpr std::uint32_t kFontFileMagic = 0x666F6E74u;
constexpr std::size_t kFontRangeBytes = 6;
constexpr std::size_t kFontGlyphBytes = 20;

struct FontRange {
  std::uint16_t first = 0;
  std::uint16_t last = 0;
  std::uint16_t extra = 0;  // stored and written back, never used
};

// One glyph record exactly as stored.
struct FontGlyphRecord {
  float uLeft = 0;
  float vBottom = 0;
  float uRight = 0;
  float vTop = 0;
  float advance = 0;
};

struct FontFileData {
  // Keyed by each range's last code; a later range with the same last code
  // replaced the earlier one.
  std::map<std::uint16_t, FontRange> ranges;
  std::vector<FontGlyphRecord> glyphs;
};

enum class FontFileStatus {
  Ok,
  BadMagic,   // fewer than four bytes, or not the magic
  Truncated,  // a count promises more than the file holds
};

// Parses the whole file. On failure `out` is left empty and, when `fault` is
// given, it receives what is wrong in words for a log line ("the file ends at
// byte 3000 inside its glyph records: glyph count 198 needs 3960 bytes from
// byte 60", "it begins with 0x746E6F66, not the font magic 0x666F6E74").
FontFileStatus parseFontFile(const unsigned char* data, std::size_t size, FontFileData& out,
                             std::string* fault = nullptr);

// Calls `visit(code, record index)` for each glyph record that receives a
// code, in record order: records take the codes of the ranges in ascending
// order of their last codes. A range whose first code lies above its last
// gives no codes; records past the last covered code get none.
void forEachGlyphCode(const FontFileData& font,
                      const std::function<void(std::uint16_t code, std::size_t index)>& visit);

// The file bytes for the ranges (written in the given order) and records.
std::vector<unsigned char> writeFontFile(const std::vector<FontRange>& ranges,
                                         const std::vector<FontGlyphRecord>& glyphs);

}  // namespace Engine
