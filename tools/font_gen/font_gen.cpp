// Bitmap-font generator: rasterises a TrueType font at one pixel size into a
// glyph atlas (PNG, white with the coverage as alpha) and a font file in the
// engine's binary format (FontFile.h).
//
//   font_gen --bundled <folder>            the game's fonts: small (16 px), main (24 px),
//                                          large (36 px, bold, for titles)
//   font_gen <font.ttf> <pixels> <out.font> <out.png>
//
// Every glyph cell is one line high (ascender to descender), so a glyph drawn
// with its cell's bottom on the pen's line sits on a common baseline. Cells
// are packed in rows with a one-pixel gap, the atlas sides are powers of two,
// and the output depends only on the font file and the FreeType build.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/FontFile.h"
#include "PngWriter.h"

#ifndef FONT_GEN_DEFAULT_TTF
#define FONT_GEN_DEFAULT_TTF "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif
#ifndef FONT_GEN_BOLD_TTF
#define FONT_GEN_BOLD_TTF "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace {

// ASCII without the space (drawn as a gap, never a glyph), Latin-1 without
// the no-break space (its U+00A9 and U+00AE drawn as the star and the coin), dashes, quotes,
// bullet, ellipsis and the euro sign.
const std::vector<Engine::FontRange> kCharacterSet = {
    {33, 126, 0},        {161, 255, 0},       {0x2013, 0x2014, 0}, {0x2018, 0x2019, 0},
    {0x201C, 0x201D, 0}, {0x2022, 0x2022, 0}, {0x2026, 0x2026, 0}, {0x20AC, 0x20AC, 0},
};

constexpr int kAtlasWidth = 512;
constexpr int kGap = 1;  // empty pixels around each cell, against filtering bleed

struct Cell {
  int width = 0;
  int left = 0;  // bitmap offset inside the cell
  int advance = 0;
  std::vector<unsigned char> coverage;  // bitmap rows, `bitmapWidth` wide
  int bitmapWidth = 0;
  int bitmapRows = 0;
  int bitmapTop = 0;
  int x = 0, y = 0;  // place in the atlas
};

class FreeType {
 public:
  FreeType() {
    if (FT_Init_FreeType(&m_library)) throw std::runtime_error("FreeType did not start");
  }
  ~FreeType() {
    if (m_face) FT_Done_Face(m_face);
    FT_Done_FreeType(m_library);
  }
  FT_Face open(const std::string& path, int pixels) {
    if (FT_New_Face(m_library, path.c_str(), 0, &m_face))
      throw std::runtime_error("cannot open font " + path);
    if (FT_Set_Pixel_Sizes(m_face, 0, FT_UInt(pixels)))
      throw std::runtime_error("cannot use the size " + std::to_string(pixels));
    return m_face;
  }

 private:
  FT_Library m_library = nullptr;
  FT_Face m_face = nullptr;
};

int nextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// The game writes the coin as U+00AE and the star as U+00A9 (rewards, prices):
// the fonts draw those two codes as a coin and a star, as high as a capital.
constexpr unsigned kCoinCode = 0xAE;
constexpr unsigned kStarCode = 0xA9;

// How much of the pixel (x, y) the symbol covers, 0..1; u and v run 0..1
// over its square.
float symbolCover(unsigned code, float u, float v) {
  const float dx = u - 0.5f, dy = v - 0.5f;
  const float r = std::sqrt(dx * dx + dy * dy);
  if (code == kCoinCode) {
    if (r > 0.5f) return 0.0f;
    // A rim: the face inside it shows a little lighter through the colour.
    return (r > 0.34f && r < 0.40f) ? 0.45f : 1.0f;
  }
  // A five-pointed star: inside when the radius is within the outline at
  // that angle (points at 0.5, the notches between them at 0.2).
  const float pi = 3.14159265f;
  float a = std::atan2(dx, -dy);  // 0 at the top point
  if (a < 0) a += 2 * pi;
  const float sector = 2 * pi / 5;
  const float t =
      std::fabs(std::fmod(a, sector) / sector - 0.5f) * 2.0f;  // 1 at a point, 0 between
  const float outline = 0.2f + 0.3f * t * t * t;
  return r <= outline + 0.02f ? 1.0f : 0.0f;
}

// Replaces the glyph of the coin or star code by the drawn symbol.
void drawSymbol(unsigned code, int ascent, Cell& cell) {
  const int size = std::max(4, int(std::lround(ascent * 0.78)));
  constexpr int kSamples = 4;
  cell.left = 1;
  cell.advance = size + 2;
  cell.bitmapWidth = size;
  cell.bitmapRows = size;
  cell.bitmapTop = size;
  cell.width = cell.advance;
  cell.coverage.assign(std::size_t(size) * size, 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float sum = 0.0f;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          sum += symbolCover(code, (x + (sx + 0.5f) / kSamples) / size,
                             (y + (sy + 0.5f) / kSamples) / size);
      cell.coverage[std::size_t(y) * size + x] =
          static_cast<unsigned char>(std::lround(255.0f * sum / (kSamples * kSamples)));
    }
}

void generate(const std::string& ttf, int pixels, const std::string& fontPath,
              const std::string& pngPath) {
  FreeType freetype;
  FT_Face face = freetype.open(ttf, pixels);
  const int ascent = int(std::ceil(face->size->metrics.ascender / 64.0));
  const int descent = int(std::ceil(-face->size->metrics.descender / 64.0));
  const int lineHeight = ascent + descent;

  // Records go in ascending order of the ranges' last codes: that is the
  // order in which the reader hands out codes.
  std::vector<Engine::FontRange> ranges = kCharacterSet;
  std::sort(ranges.begin(), ranges.end(),
            [](const auto& a, const auto& b) { return a.last < b.last; });

  std::vector<Cell> cells;
  for (const auto& range : ranges) {
    for (unsigned code = range.first; code <= range.last; ++code) {
      if (FT_Load_Char(face, code, FT_LOAD_RENDER))
        throw std::runtime_error("cannot render code " + std::to_string(code));
      const FT_GlyphSlot slot = face->glyph;
      Cell cell;
      cell.advance = int(std::lround(slot->advance.x / 64.0));
      cell.left = std::max(0, slot->bitmap_left);
      cell.bitmapWidth = int(slot->bitmap.width);
      cell.bitmapRows = int(slot->bitmap.rows);
      cell.bitmapTop = slot->bitmap_top;
      cell.width = std::max({1, cell.advance, cell.left + cell.bitmapWidth});
      cell.coverage.resize(std::size_t(cell.bitmapWidth) * cell.bitmapRows);
      for (int row = 0; row < cell.bitmapRows; ++row)
        for (int col = 0; col < cell.bitmapWidth; ++col)
          cell.coverage[std::size_t(row) * cell.bitmapWidth + col] =
              slot->bitmap.buffer[row * slot->bitmap.pitch + col];
      if (code == kCoinCode || code == kStarCode) drawSymbol(code, ascent, cell);
      cells.push_back(std::move(cell));
    }
  }

  int x = kGap, y = kGap;
  for (Cell& cell : cells) {
    if (x + cell.width + kGap > kAtlasWidth) {
      x = kGap;
      y += lineHeight + kGap;
    }
    cell.x = x;
    cell.y = y;
    x += cell.width + kGap;
  }
  const int width = kAtlasWidth;
  const int height = nextPowerOfTwo(y + lineHeight + kGap);

  std::vector<unsigned char> rgba(std::size_t(width) * height * 4, 0);
  for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
  std::vector<Engine::FontGlyphRecord> records;
  for (const Cell& cell : cells) {
    const int baseline = cell.y + ascent;
    for (int row = 0; row < cell.bitmapRows; ++row) {
      const int py = baseline - cell.bitmapTop + row;
      if (py < cell.y || py >= cell.y + lineHeight) continue;  // beyond the line: clipped
      for (int col = 0; col < cell.bitmapWidth; ++col) {
        const int px = cell.x + cell.left + col;
        if (px >= cell.x + cell.width) continue;
        rgba[(std::size_t(py) * width + px) * 4 + 3] =
            cell.coverage[std::size_t(row) * cell.bitmapWidth + col];
      }
    }
    // v runs upward from the atlas's bottom edge in the file.
    Engine::FontGlyphRecord r;
    r.uLeft = float(cell.x) / width;
    r.uRight = float(cell.x + cell.width) / width;
    r.vBottom = 1.0f - float(cell.y + lineHeight) / height;
    r.vTop = 1.0f - float(cell.y) / height;
    r.advance = float(cell.advance) / width;
    records.push_back(r);
  }

  writeBytes(fontPath, Engine::writeFontFile(ranges, records));
  writeBytes(pngPath, fontgen::encodePng(rgba, std::uint32_t(width), std::uint32_t(height)));
}

int usage() {
  std::fprintf(stderr,
               "usage: font_gen --bundled <folder>\n"
               "       font_gen <font.ttf> <pixels> <out.font> <out.png>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && std::string(argv[1]) == "--bundled") {
      const std::string folder = std::string(argv[2]) + "/";
      generate(FONT_GEN_DEFAULT_TTF, 24, folder + "main.font", folder + "main.png");
      generate(FONT_GEN_DEFAULT_TTF, 16, folder + "small.font", folder + "small.png");
      generate(FONT_GEN_BOLD_TTF, 36, folder + "large.font", folder + "large.png");
      return 0;
    }
    if (argc != 5) return usage();
    const int pixels = std::atoi(argv[2]);
    if (pixels < 4 || pixels > 256) return usage();
    generate(argv[1], pixels, argv[3], argv[4]);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "font_gen: %s\n", e.what());
    return 1;
  }
}
