/*
 * Reads a font file from memory into code ranges and glyph records, and writes the same layout
 * back: magic, range count, ranges, glyph count, glyphs, with the low byte first. The parser
 * checks both counts against the file size before it converts a record. Glyph records do not name
 * their character; forEachGlyphCode finds it by walking the ranges and counting glyphs along the
 * way, so the order of both matters.
 */
#include "Engine/FontFile.h"

#include <bit>
#include <cstdio>
#include <utility>

namespace Engine {

namespace {

// Builds the number byte by byte, so neither the host byte order nor the alignment of p matters:
// 01 02 00 00 gives 0x201.
std::uint32_t readU32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

std::uint16_t readU16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

// Takes the four bytes as the bit pattern of a float, not as a number to convert.
float readFloat(const unsigned char* p) { return std::bit_cast<float>(readU32(p)); }

std::string hex32(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(v));
  return text;
}

void putU32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void putU16(std::vector<unsigned char>& out, std::uint16_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

}  // namespace

FontFileStatus parseFontFile(const unsigned char* data, std::size_t size, FontFileData& out,
                             std::string* fault) {
  // Clearing first means that a failed parse leaves out empty and not holding an earlier font.
  out.ranges.clear();
  out.glyphs.clear();
  // The caller may pass no fault string; the status is returned either way.
  auto fail = [fault](FontFileStatus status, std::string text) {
    if (fault) *fault = std::move(text);
    return status;
  };
  if (!data || size == 0) return fail(FontFileStatus::BadMagic, "the file is empty");
  if (size < 4)
    return fail(FontFileStatus::BadMagic,
                "the file ends at byte " + std::to_string(size) + ", inside the font magic");
  if (readU32(data) != kFontFileMagic)
    return fail(FontFileStatus::BadMagic, "it begins with " + hex32(readU32(data)) +
                                              ", not the font magic " + hex32(kFontFileMagic));

  // Sizes are compared in 64 bits: a count near 2^32 times 20 must not wrap.
  std::uint64_t pos = 4;
  // The magic check has shown that size is at least 4, so this unsigned subtraction cannot wrap.
  // Each later check protects the next subtraction in the same way.
  if (size - pos < 4)
    return fail(FontFileStatus::Truncated,
                "the file ends at byte " + std::to_string(size) + ", inside its range count");
  const std::uint64_t rangeCount = readU32(data + pos);
  pos += 4;
  // Two ranges of 6 bytes need 12 bytes from byte 8, which puts the glyph count at byte 20.
  if (rangeCount * kFontRangeBytes > size - pos)
    return fail(FontFileStatus::Truncated, "range count " + std::to_string(rangeCount) + " needs " +
                                               std::to_string(rangeCount * kFontRangeBytes) +
                                               " bytes from byte 8, but the file ends at byte " +
                                               std::to_string(size));
  // Just the place is noted here; the ranges are converted once the glyph part has passed its
  // checks too.
  const unsigned char* rangeBytes = data + pos;
  pos += rangeCount * kFontRangeBytes;

  if (size - pos < 4)
    return fail(FontFileStatus::Truncated, "the file ends at byte " + std::to_string(size) +
                                               ", inside its glyph count (range count " +
                                               std::to_string(rangeCount) + ")");
  const std::uint64_t glyphCount = readU32(data + pos);
  pos += 4;
  if (glyphCount * kFontGlyphBytes > size - pos)
    return fail(FontFileStatus::Truncated,
                "glyph count " + std::to_string(glyphCount) + " needs " +
                    std::to_string(glyphCount * kFontGlyphBytes) + " bytes from byte " +
                    std::to_string(pos) + ", but the file ends at byte " + std::to_string(size) +
                    " (range count " + std::to_string(rangeCount) + ")");
  const unsigned char* glyphBytes = data + pos;

  for (std::uint64_t i = 0; i < rangeCount; ++i) {
    const unsigned char* p = rangeBytes + i * kFontRangeBytes;
    FontRange range{readU16(p), readU16(p + 2), readU16(p + 4)};
    // Ranges are keyed by their last code, so a later range with the same last code replaces the
    // earlier one.
    out.ranges.insert_or_assign(range.last, range);
  }
  // The check above ties the count to bytes really present, so a false count cannot cause a huge
  // allocation.
  out.glyphs.resize(glyphCount);
  for (std::uint64_t i = 0; i < glyphCount; ++i) {
    const unsigned char* p = glyphBytes + i * kFontGlyphBytes;
    out.glyphs[i] = {readFloat(p), readFloat(p + 4), readFloat(p + 8), readFloat(p + 12),
                     readFloat(p + 16)};
  }
  return FontFileStatus::Ok;
}

void forEachGlyphCode(const FontFileData& font,
                      const std::function<void(std::uint16_t, std::size_t)>& visit) {
  std::size_t index = 0;
  const std::size_t count = font.glyphs.size();
  for (const auto& [last, range] : font.ranges) {
    // A reversed range uses up no glyphs, so the following ranges keep their indexes.
    if (range.first > range.last) continue;
    // The counter is wider than the codes: a 16-bit one would wrap from 65535 to 0 and never leave
    // a range ending there.
    for (std::uint32_t code = range.first; code <= range.last; ++code) {
      if (index >= count) return;
      visit(static_cast<std::uint16_t>(code), index++);
    }
  }
}

std::vector<unsigned char> writeFontFile(const std::vector<FontRange>& ranges,
                                         const std::vector<FontGlyphRecord>& glyphs) {
  std::vector<unsigned char> out;
  // The 12 covers the magic and the two counts, four bytes each. One range and two glyphs make 12
  // + 6 + 40 = 58 bytes.
  out.reserve(12 + ranges.size() * kFontRangeBytes + glyphs.size() * kFontGlyphBytes);
  putU32(out, kFontFileMagic);
  putU32(out, static_cast<std::uint32_t>(ranges.size()));
  for (const FontRange& r : ranges) {
    putU16(out, r.first);
    putU16(out, r.last);
    putU16(out, r.extra);
  }
  putU32(out, static_cast<std::uint32_t>(glyphs.size()));
  for (const FontGlyphRecord& g : glyphs) {
    // This order is the file format and must match the five offsets that parseFontFile reads.
    for (float f : {g.uLeft, g.vBottom, g.uRight, g.vTop, g.advance})
      putU32(out, std::bit_cast<std::uint32_t>(f));
  }
  return out;
}

}  // namespace Engine
