/*
 * Builds a PNG in memory: the signature, then the IHDR, IDAT and IEND chunks, all framed by one
 * helper. The pixel rows, each led by its filter byte, are compressed as a single zlib stream into
 * one IDAT. A wrong pixel count or a zlib failure throws, so no partial image is returned.
 */
#include "PngWriter.h"

#include <zlib.h>

#include <stdexcept>

namespace fontgen {

namespace {

// Most significant byte first, as PNG wants: 512 becomes 0, 0, 2, 0.
void putU32BE(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>(v >> shift));
}

// The length counts the body alone, but the CRC also covers the type: IHDR has length 13 and a CRC
// over 17 bytes.
void putChunk(std::vector<unsigned char>& out, const char type[4],
              const std::vector<unsigned char>& body) {
  putU32BE(out, static_cast<std::uint32_t>(body.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(body.size() + 4));
  putU32BE(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<unsigned char> encodePng(const std::vector<unsigned char>& rgba, std::uint32_t width,
                                     std::uint32_t height) {
  // The row copies below rely on this to stay inside the buffer.
  if (rgba.size() != std::size_t(width) * height * 4) throw std::runtime_error("pixel count");
  std::vector<unsigned char> raw;
  raw.reserve(std::size_t(height) * (width * 4 + 1));
  for (std::uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);  // filter type: none
    const auto row = rgba.begin() + std::ptrdiff_t(y) * width * 4;
    raw.insert(raw.end(), row, row + std::ptrdiff_t(width) * 4);
  }
  // Worst-case size at first; compress2 replaces it with the real one, and the resize drops the
  // unused tail.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    throw std::runtime_error("zlib compression failed");
  packed.resize(packedSize);

  std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> header;
  putU32BE(header, width);
  putU32BE(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filter 0, no interlace
  putChunk(out, "IHDR", header);
  putChunk(out, "IDAT", packed);
  putChunk(out, "IEND", {});
  return out;
}

}  // namespace fontgen
