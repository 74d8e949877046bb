// PNG decoding over libspng.
//
// libmng draws a PNG onto its canvas by compositing, which skips every pixel
// whose alpha is 0 and so leaves it transparent black: under linear filtering
// the black bleeds into the edges of every sprite as a dark fringe. libspng
// hands out the stored samples unchanged instead: palette and transparency
// expanded, 16-bit samples cut to their high byte, grey below 8 bits scaled
// up, interlaced images put together, and nothing composited.
//
// The stream must reach a whole IEND and the header lie within the decoder
// limits before any pixel memory is taken; every chunk the image needs must
// be intact. Colour-space
// chunks are ignored: textures hold the values as painted.
#include "decode/PngDecoder.h"

#include <spng.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "Engine/ImageDecoders.h"

namespace Engine {

namespace {

struct ContextFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

// Longest chunk read, and the most memory chunks other than the image data
// may hold: a PNG texture carries little beside its pixels.
constexpr std::size_t kMaxChunkBytes = std::size_t(1) << 26;
constexpr std::size_t kMaxChunkCache = std::size_t(1) << 26;

// True when the chunks, followed by their lengths from the signature on, end
// in a whole IEND inside `size` bytes. (libspng stops reading at IEND's type
// and would take a stream cut in its checksum.)
bool reachesEnd(const unsigned char* data, std::size_t size) {
  std::size_t pos = 8;
  while (size >= pos + 12) {
    const std::size_t length = std::size_t(data[pos]) << 24 | std::size_t(data[pos + 1]) << 16 |
                               std::size_t(data[pos + 2]) << 8 | data[pos + 3];
    if (length > size - pos - 12) return false;
    if (std::memcmp(data + pos + 4, "IEND", 4) == 0) return true;
    pos += 12 + length;
  }
  return false;
}

void swapRedBlue(unsigned char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; i += 4) std::swap(p[i], p[i + 2]);
}

bool sizeAllowed(const spng_ihdr& header) {
  return header.width > 0 && header.height > 0 && header.width <= kMaxImageSide &&
         header.height <= kMaxImageSide &&
         std::uint64_t(header.width) * header.height <= kMaxImagePixels;
}

}  // namespace

bool decodePng(const unsigned char* data, std::size_t size, unsigned& width, unsigned& height,
               std::unique_ptr<unsigned char[]>& pixels) {
  if (data == nullptr || !reachesEnd(data, size)) return false;
  Context ctx(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32));
  if (!ctx) return false;
  // Damaged critical chunks fail the image; damaged ancillary ones are
  // skipped. (Every chunk's checksum covers the image data already: the
  // second one inside the compressed stream is not computed.)
  if (spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_DISCARD) != 0 ||
      spng_set_image_limits(ctx.get(), kMaxImageSide, kMaxImageSide) != 0 ||
      spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkCache) != 0 ||
      spng_set_png_buffer(ctx.get(), data, size) != 0)
    return false;
  spng_ihdr header{};
  if (spng_get_ihdr(ctx.get(), &header) != 0 || !sizeAllowed(header)) return false;
  std::size_t bytes = 0;
  if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &bytes) != 0 ||
      bytes != std::size_t(header.width) * header.height * 4)
    return false;
  std::unique_ptr<unsigned char[]> out(new (std::nothrow) unsigned char[bytes]);
  if (!out || spng_decode_image(ctx.get(), nullptr, 0, SPNG_FMT_RGBA8,
                                SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE) != 0)
    return false;
  // Row by row, so that red and blue change places (the engine's images are
  // blue, green, red, alpha) while the row is still in the cache; an
  // interlaced image visits its rows several times and is turned at the end.
  const std::size_t rowBytes = std::size_t(header.width) * 4;
  for (;;) {
    spng_row_info row{};
    if (spng_get_row_info(ctx.get(), &row) != 0) return false;
    unsigned char* at = out.get() + std::size_t(row.row_num) * rowBytes;
    const int result = spng_decode_row(ctx.get(), at, rowBytes);
    if (result != 0 && result != SPNG_EOI) return false;
    if (!header.interlace_method) swapRedBlue(at, rowBytes);
    if (result == SPNG_EOI) break;
  }
  if (header.interlace_method) swapRedBlue(out.get(), bytes);
  // The chunks after the image data, up to IEND, are checked too.
  std::uint32_t textCount = 0;
  const int tail = spng_get_text(ctx.get(), nullptr, &textCount);
  if (tail != 0 && tail != SPNG_ECHUNKAVAIL) return false;
  width = header.width;
  height = header.height;
  pixels = std::move(out);
  return true;
}

}  // namespace Engine
