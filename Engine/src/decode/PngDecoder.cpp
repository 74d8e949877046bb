// PNG decoding over zlib.
//
// libmng draws a PNG onto its canvas by compositing, which skips every pixel
// whose alpha is 0 and so leaves it transparent black: under linear filtering
// the black bleeds into the edges of every sprite as a dark fringe. This
// reader hands out the stored samples unchanged instead.
//
// One walk over the chunks checks every frame and checksum, reads the header,
// palette and transparency, and notes where the image data lies; nothing is
// allocated for the pixels before the stream has proven complete (IEND
// reached). The image data is then inflated whole in one call, and each row
// unfiltered in place and written into the output, pass by pass for
// interlaced images.
// Colour-space chunks are ignored: textures hold the values as painted.
#include "decode/PngDecoder.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "Engine/ImageDecoders.h"

namespace Engine {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Longest chunk the format allows.
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;

std::uint32_t be32(const unsigned char* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
std::uint16_t be16(const unsigned char* p) { return std::uint16_t(p[0] << 8 | p[1]); }

bool isType(const unsigned char* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

struct PngStream {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  unsigned depth = 0;       // bits per sample
  unsigned colourType = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
  bool interlaced = false;
  unsigned channels = 0;
  unsigned char palette[256][3] = {};
  unsigned paletteCount = 0;
  unsigned char paletteAlpha[256];
  bool hasKey = false;  // a grey or RGB sample value that stands for alpha 0
  std::uint16_t key[3] = {0, 0, 0};
  std::vector<std::pair<const unsigned char*, std::uint32_t>> data;  // IDAT contents
};

unsigned channelsOf(unsigned colourType, unsigned depth) {
  switch (colourType) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 ? 1 : 0;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 ? 1 : 0;
    case 2:
      return depth == 8 || depth == 16 ? 3 : 0;
    case 4:
      return depth == 8 || depth == 16 ? 2 : 0;
    case 6:
      return depth == 8 || depth == 16 ? 4 : 0;
    default:
      return 0;
  }
}

bool readHeader(const unsigned char* body, std::uint32_t length, PngStream& png) {
  if (length != 13) return false;
  png.width = be32(body);
  png.height = be32(body + 4);
  png.depth = body[8];
  png.colourType = body[9];
  png.channels = channelsOf(png.colourType, png.depth);
  png.interlaced = body[12] == 1;
  const bool sizeAllowed = png.width > 0 && png.height > 0 && png.width <= kMaxImageSide &&
                           png.height <= kMaxImageSide &&
                           std::uint64_t(png.width) * png.height <= kMaxImagePixels;
  return sizeAllowed && png.channels != 0 && body[10] == 0 && body[11] == 0 && body[12] <= 1;
}

void readTransparency(const unsigned char* body, std::uint32_t length, PngStream& png) {
  if (png.colourType == 3) {
    for (std::uint32_t i = 0; i < length && i < png.paletteCount; ++i)
      png.paletteAlpha[i] = body[i];
  } else if (png.colourType == 0 && length == 2) {
    png.hasKey = true;
    png.key[0] = be16(body);
  } else if (png.colourType == 2 && length == 6) {
    png.hasKey = true;
    for (int c = 0; c < 3; ++c) png.key[c] = be16(body + 2 * c);
  }
}

// Walks the chunks from the signature to IEND. False for a stream that is cut
// short, damaged in a chunk the image needs, or carries a critical chunk this
// reader does not know.
bool readChunks(const unsigned char* data, std::size_t size, PngStream& png) {
  if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
    return false;
  std::memset(png.paletteAlpha, 255, sizeof png.paletteAlpha);
  bool haveHeader = false;
  std::size_t pos = sizeof kSignature;
  for (;;) {
    if (size - pos < 12) return false;
    const std::uint32_t length = be32(data + pos);
    if (length > kMaxChunkLength || length > size - pos - 12) return false;
    const unsigned char* type = data + pos + 4;
    const unsigned char* body = type + 4;
    pos += 12 + std::size_t(length);
    const bool critical = (type[0] & 0x20) == 0;
    const bool intact = crc32(crc32(0, nullptr, 0), type, length + 4) == be32(body + length);
    if (!intact) {
      if (critical) return false;
      continue;
    }
    if (!haveHeader) {
      if (!isType(type, "IHDR") || !readHeader(body, length, png)) return false;
      haveHeader = true;
    } else if (isType(type, "IDAT")) {
      png.data.emplace_back(body, length);
    } else if (isType(type, "PLTE")) {
      if (length % 3 != 0 || length == 0 || length > 256 * 3 || !png.data.empty()) return false;
      png.paletteCount = length / 3;
      std::memcpy(png.palette, body, length);
    } else if (isType(type, "tRNS")) {
      readTransparency(body, length, png);
    } else if (isType(type, "IEND")) {
      return !png.data.empty() && (png.colourType != 3 || png.paletteCount > 0);
    } else if (critical) {
      return false;  // a second IHDR, or a critical chunk unknown here
    }
  }
}

// Inflates the image data, spread over the IDAT chunks, into `out` in one
// go: exactly n bytes; false when the data ends first or is damaged. (Row by
// row the inflater would copy every row through its window once more.)
bool inflateAll(const PngStream& png, unsigned char* out, std::size_t n) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  std::size_t next = 0;
  bool ok = true;
  while (n > 0) {
    if (z.avail_in == 0) {
      if (next == png.data.size()) {
        ok = false;
        break;
      }
      z.next_in = const_cast<unsigned char*>(png.data[next].first);
      z.avail_in = uInt(png.data[next].second);
      ++next;
      continue;
    }
    // zlib counts in 32 bits: larger outputs go in slices.
    const uInt slice = n > 0x40000000u ? uInt(0x40000000u) : uInt(n);
    z.next_out = out;
    z.avail_out = slice;
    const int result = inflate(&z, Z_NO_FLUSH);
    const std::size_t written = slice - z.avail_out;
    out += written;
    n -= written;
    if (result == Z_STREAM_END) {
      ok = n == 0;
      break;
    }
    if (result != Z_OK && result != Z_BUF_ERROR) {
      ok = false;
      break;
    }
  }
  inflateEnd(&z);
  return ok;
}

unsigned char paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = p > a ? p - a : a - p;
  const int pb = p > b ? p - b : b - p;
  const int pc = p > c ? p - c : c - p;
  if (pa <= pb && pa <= pc) return static_cast<unsigned char>(a);
  return static_cast<unsigned char>(pb <= pc ? b : c);
}

// Undoes the row's filter in place; `previous` is the unfiltered row above
// (zeros for the first row of a pass). False for an unknown filter.
bool unfilter(unsigned filter, unsigned char* row, const unsigned char* previous, std::size_t n,
              std::size_t unit) {
  switch (filter) {
    case 0:
      return true;
    case 1:
      for (std::size_t i = unit; i < n; ++i)
        row[i] = static_cast<unsigned char>(row[i] + row[i - unit]);
      return true;
    case 2:
      for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<unsigned char>(row[i] + previous[i]);
      return true;
    case 3:
      for (std::size_t i = 0; i < n; ++i) {
        const unsigned left = i >= unit ? row[i - unit] : 0;
        row[i] = static_cast<unsigned char>(row[i] + (left + previous[i]) / 2);
      }
      return true;
    case 4:
      for (std::size_t i = 0; i < n; ++i) {
        const int left = i >= unit ? row[i - unit] : 0;
        const int upperLeft = i >= unit ? previous[i - unit] : 0;
        row[i] = static_cast<unsigned char>(row[i] + paeth(left, previous[i], upperLeft));
      }
      return true;
    default:
      return false;
  }
}

// Sample `index` of an unfiltered row, at the stored depth.
std::uint16_t sampleAt(const unsigned char* row, std::size_t index, unsigned depth) {
  if (depth == 16) return be16(row + 2 * index);
  if (depth == 8) return row[index];
  const std::size_t bit = index * depth;
  const unsigned shift = 8 - depth - unsigned(bit % 8);
  return std::uint16_t((row[bit / 8] >> shift) & ((1u << depth) - 1));
}

// A sample widened or narrowed to 8 bits (the high byte of a 16-bit sample).
unsigned char to8(std::uint16_t v, unsigned depth) {
  switch (depth) {
    case 16:
      return static_cast<unsigned char>(v >> 8);
    case 4:
      return static_cast<unsigned char>(v * 17);
    case 2:
      return static_cast<unsigned char>(v * 85);
    case 1:
      return static_cast<unsigned char>(v * 255);
    default:
      return static_cast<unsigned char>(v);
  }
}

// Writes pixel `i` of an unfiltered row as blue, green, red, alpha. False for
// a palette index past the palette.
bool storePixel(const PngStream& png, const unsigned char* row, std::size_t i, unsigned char* out) {
  const unsigned d = png.depth;
  const std::size_t first = i * png.channels;
  unsigned char r, g, b, a = 255;
  switch (png.colourType) {
    case 0: {
      const std::uint16_t v = sampleAt(row, first, d);
      r = g = b = to8(v, d);
      if (png.hasKey && v == png.key[0]) a = 0;
      break;
    }
    case 2: {
      const std::uint16_t sr = sampleAt(row, first, d), sg = sampleAt(row, first + 1, d),
                          sb = sampleAt(row, first + 2, d);
      r = to8(sr, d);
      g = to8(sg, d);
      b = to8(sb, d);
      if (png.hasKey && sr == png.key[0] && sg == png.key[1] && sb == png.key[2]) a = 0;
      break;
    }
    case 3: {
      const unsigned index = sampleAt(row, first, d);
      if (index >= png.paletteCount) return false;
      r = png.palette[index][0];
      g = png.palette[index][1];
      b = png.palette[index][2];
      a = png.paletteAlpha[index];
      break;
    }
    case 4:
      r = g = b = to8(sampleAt(row, first, d), d);
      a = to8(sampleAt(row, first + 1, d), d);
      break;
    default:  // 6
      r = to8(sampleAt(row, first, d), d);
      g = to8(sampleAt(row, first + 1, d), d);
      b = to8(sampleAt(row, first + 2, d), d);
      a = to8(sampleAt(row, first + 3, d), d);
      break;
  }
  out[0] = b;
  out[1] = g;
  out[2] = r;
  out[3] = a;
  return true;
}

struct Pass {
  std::uint32_t x0, y0, dx, dy;
};
constexpr Pass kWholeImage[] = {{0, 0, 1, 1}};
constexpr Pass kInterlacePasses[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

struct PassShape {
  std::uint32_t columns = 0, rows = 0;
  std::size_t rowBytes = 0;  // without the filter byte
};

PassShape shapeOf(const PngStream& png, const Pass& pass, std::size_t bits) {
  PassShape shape;
  if (png.width <= pass.x0 || png.height <= pass.y0) return shape;
  shape.columns = (png.width - pass.x0 + pass.dx - 1) / pass.dx;
  shape.rows = (png.height - pass.y0 + pass.dy - 1) / pass.dy;
  shape.rowBytes = (std::size_t(shape.columns) * bits + 7) / 8;
  return shape;
}

// One unfiltered row of a pass into the output, pixel by pixel.
bool storeRow(const PngStream& png, const unsigned char* row, const Pass& pass,
              std::uint32_t columns, std::size_t outY, unsigned char* pixels) {
  unsigned char* out = pixels + (outY * png.width + pass.x0) * 4;
  const std::size_t step = std::size_t(pass.dx) * 4;
  if (png.depth == 8 && png.colourType == 6) {
    // The common case of painted art: RGBA to BGRA.
    for (std::uint32_t x = 0; x < columns; ++x, row += 4, out += step) {
      out[0] = row[2];
      out[1] = row[1];
      out[2] = row[0];
      out[3] = row[3];
    }
    return true;
  }
  if (png.depth == 8 && png.colourType == 2 && !png.hasKey) {
    for (std::uint32_t x = 0; x < columns; ++x, row += 3, out += step) {
      out[0] = row[2];
      out[1] = row[1];
      out[2] = row[0];
      out[3] = 255;
    }
    return true;
  }
  for (std::uint32_t x = 0; x < columns; ++x, out += step)
    if (!storePixel(png, row, x, out)) return false;
  return true;
}

bool decodeRows(const PngStream& png, unsigned char* pixels) {
  const std::size_t bits = std::size_t(png.channels) * png.depth;
  const std::size_t unit = bits >= 8 ? bits / 8 : 1;  // bytes a filter looks back
  const Pass* passes = png.interlaced ? kInterlacePasses : kWholeImage;
  const int passCount = png.interlaced ? 7 : 1;
  // Every pass's rows, each led by its filter byte, lie one after the other
  // in the inflated data.
  std::size_t total = 0;
  for (int p = 0; p < passCount; ++p) {
    const PassShape shape = shapeOf(png, passes[p], bits);
    total += std::size_t(shape.rows) * (shape.rowBytes + 1);
  }
  std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[total]);
  if (!data || !inflateAll(png, data.get(), total)) return false;
  unsigned char* at = data.get();
  for (int p = 0; p < passCount; ++p) {
    const Pass& pass = passes[p];
    const PassShape shape = shapeOf(png, pass, bits);
    if (shape.rows == 0) continue;
    // The row above the first one of a pass counts as zeros.
    const std::vector<unsigned char> zeros(shape.rowBytes, 0);
    const unsigned char* previous = zeros.data();
    for (std::uint32_t y = 0; y < shape.rows; ++y, at += shape.rowBytes + 1) {
      unsigned char* row = at + 1;
      if (!unfilter(at[0], row, previous, shape.rowBytes, unit)) return false;
      const std::size_t outY = pass.y0 + std::size_t(y) * pass.dy;
      if (!storeRow(png, row, pass, shape.columns, outY, pixels)) return false;
      previous = row;
    }
  }
  return true;
}

}  // namespace

bool decodePng(const unsigned char* data, std::size_t size, unsigned& width, unsigned& height,
               std::unique_ptr<unsigned char[]>& pixels) {
  if (data == nullptr) return false;
  PngStream png;
  if (!readChunks(data, size, png)) return false;
  std::unique_ptr<unsigned char[]> out(
      new (std::nothrow) unsigned char[std::size_t(png.width) * png.height * 4]());
  if (!out || !decodeRows(png, out.get())) return false;
  width = png.width;
  height = png.height;
  pixels = std::move(out);
  return true;
}

}  // namespace Engine
