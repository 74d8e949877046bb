/*
 * Turns an image of blue, green, red, alpha bytes into a texture of a chosen size, format and
 * number of levels. createTextureFromPixels checks the input, settles the size and creates the
 * texture. A single A8R8G8B8 level is copied by storeSingleLevel; anything else is unpacked to
 * 0xAARRGGBB, written through storePixel and halved for each further level. The image is never
 * stretched: it sits in the top-left corner, cropped if the texture is smaller and padded with
 * zero pixels if it is larger. A texture whose lock fails is released, and *out stays null.
 */
#include "Platform/device/gfxTextureLoad.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pf::gfx {

namespace {

// Writes one 0xAARRGGBB pixel in the format's memory layout.
void storePixel(std::uint8_t* dst, std::uint32_t argb, Format format) {
  const std::uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF,
                      b = argb & 0xFF;
  std::uint16_t w = 0;
  switch (format) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
      dst[0] = static_cast<std::uint8_t>(b);
      dst[1] = static_cast<std::uint8_t>(g);
      dst[2] = static_cast<std::uint8_t>(r);
      // The fourth byte of X8R8G8B8 is written as opaque whatever the source alpha, even for a
      // pixel the colour key cleared.
      dst[3] = static_cast<std::uint8_t>(format == Format::X8R8G8B8 ? 0xFF : a);
      return;
    case Format::R5G6B5:
      // Low bits are dropped, not rounded: 0xFFFF8000 gives 31 << 11 | 32 << 5 | 0 = 0xFC00.
      w = static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
      break;
    case Format::A1R5G5B5:
      // One bit is left for alpha, so 128 and above counts as opaque and less as transparent.
      w = static_cast<std::uint16_t>(((a >= 128 ? 1u : 0u) << 15) | ((r >> 3) << 10) |
                                     ((g >> 3) << 5) | (b >> 3));
      break;
    case Format::A4R4G4B4:
      w = static_cast<std::uint16_t>(((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) |
                                     (b >> 4));
      break;
    case Format::A8:
      dst[0] = static_cast<std::uint8_t>(a);
      return;
    case Format::Unknown:
      return;
  }
  // The 16-bit formats share this store, low byte first.
  dst[0] = static_cast<std::uint8_t>(w & 0xFF);
  dst[1] = static_cast<std::uint8_t>(w >> 8);
}

// One level of 8-bit ARGB: the pixels go straight into the locked texture,
// which stores them in the same byte order (blue, green, red, alpha); what
// the image does not cover is transparent black. A keyed pixel only loses
// its alpha: its colour stays, as in every decoded image, so that filtering
// at the edge of a keyed area does not darken its neighbours.
Result storeSingleLevel(Texture& texture, const std::uint8_t* bgra, std::uint32_t width,
                        std::uint32_t height, std::uint32_t pitch, std::uint32_t colorKey) {
  SurfaceDesc desc;
  Result r = texture.getLevelDesc(0, desc);
  if (failed(r)) return r;
  LockedRect lock;
  r = texture.lockRect(0, lock, nullptr, 0);
  if (failed(r)) return r;
  // Only the part common to image and texture is copied, so neither buffer is overrun when their
  // sizes differ.
  const std::uint32_t cw = std::min(width, desc.width), ch = std::min(height, desc.height);
  for (std::uint32_t y = 0; y < desc.height; ++y) {
    auto* row = static_cast<std::uint8_t*>(lock.bits) + std::size_t(y) * lock.pitch;
    if (y >= ch) {
      std::memset(row, 0, std::size_t(desc.width) * 4);
      continue;
    }
    const std::uint8_t* src = bgra + std::size_t(y) * pitch;
    std::memcpy(row, src, std::size_t(cw) * 4);
    // A key of 0 means no key. The comparison includes alpha, so the key 0xFFFF00FF does not match
    // the same colour at alpha 0x80.
    if (colorKey != 0) {
      for (std::uint32_t x = 0; x < cw; ++x) {
        std::uint8_t* p = row + std::size_t(x) * 4;
        const std::uint32_t argb = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) |
                                   (std::uint32_t(p[1]) << 8) | p[0];
        if (argb == colorKey) p[3] = 0;
      }
    }
    std::memset(row + std::size_t(cw) * 4, 0, std::size_t(desc.width - cw) * 4);
  }
  texture.unlockRect(0);
  return Result::Ok;
}

}  // namespace

// 300 gives 512, and 0 or 1 gives 1. The loop stops at 0x80000000 because one more shift would
// make p zero and it would never end.
std::uint32_t nextPowerOfTwo(std::uint32_t n) {
  std::uint32_t p = 1;
  while (p < n && p < 0x80000000u) p <<= 1;
  return p;
}

Result createTextureFromPixels(Device& device, const std::uint8_t* bgra, std::uint32_t width,
                               std::uint32_t height, std::uint32_t pitch,
                               const TextureLoadOptions& o, Texture** out, ImageInfo* info) {
  if (!out) return Result::InvalidCall;
  *out = nullptr;
  if (!bgra || width == 0 || height == 0 || width > kMaxTextureSize || height > kMaxTextureSize)
    return Result::InvalidCall;
  // A pitch of 0 stands for tightly packed rows; one smaller than a row is refused, as rows would
  // overlap.
  if (pitch == 0) pitch = width * 4;
  if (pitch < width * 4) return Result::InvalidCall;
  if (bytesPerPixel(o.format) == 0) return Result::InvalidCall;
  // A zero option takes the image's own size. With powerOfTwo, a 300 x 200 image then gets a 512 x
  // 256 texture.
  std::uint32_t tw = o.width ? o.width : width;
  std::uint32_t th = o.height ? o.height : height;
  if (o.powerOfTwo) {
    tw = nextPowerOfTwo(tw);
    th = nextPowerOfTwo(th);
  }
  Texture* texture = nullptr;
  Result r = device.createTexture(tw, th, o.levels, 0, o.format, o.pool, &texture);
  if (failed(r)) return r;
  // The texture is asked for its level count, so the choice rests on what was really created.
  if (texture->levelCount() == 1 && o.format == Format::A8R8G8B8) {
    r = storeSingleLevel(*texture, bgra, width, height, pitch, o.colorKey);
    if (failed(r)) {
      texture->release();
      return r;
    }
    // Reports the size of the source image, which may differ from that of the texture.
    if (info) *info = ImageInfo{width, height};
    *out = texture;
    return Result::Ok;
  }

  // Level 0 as 0xAARRGGBB, then each further level box-filtered from the one above.
  std::vector<std::uint32_t> level(std::size_t(tw) * th, 0);
  const std::uint32_t cw = std::min(width, tw), ch = std::min(height, th);
  for (std::uint32_t y = 0; y < ch; ++y) {
    const std::uint8_t* src = bgra + std::size_t(y) * pitch;
    for (std::uint32_t x = 0; x < cw; ++x) {
      const std::uint8_t* p = src + std::size_t(x) * 4;
      std::uint32_t argb = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) |
                           (std::uint32_t(p[1]) << 8) | p[0];
      if (o.colorKey != 0 && argb == o.colorKey) argb &= 0x00FFFFFFu;
      level[std::size_t(y) * tw + x] = argb;
    }
  }
  std::uint32_t lw = tw, lh = th;
  const unsigned bpp = bytesPerPixel(o.format);
  for (unsigned l = 0; l < texture->levelCount(); ++l) {
    LockedRect lock;
    r = texture->lockRect(l, lock, nullptr, 0);
    if (failed(r)) {
      texture->release();
      return r;
    }
    for (std::uint32_t y = 0; y < lh; ++y) {
      auto* row = static_cast<std::uint8_t*>(lock.bits) + std::size_t(y) * lock.pitch;
      for (std::uint32_t x = 0; x < lw; ++x)
        storePixel(row + std::size_t(x) * bpp, level[std::size_t(y) * lw + x], o.format);
    }
    texture->unlockRect(l);
    if (l + 1 == texture->levelCount()) break;
    // Each side halves but stops at 1, so 8 x 2 is followed by 4 x 1, 2 x 1 and 1 x 1.
    const std::uint32_t nw = std::max<std::uint32_t>(1, lw / 2),
                        nh = std::max<std::uint32_t>(1, lh / 2);
    std::vector<std::uint32_t> next(std::size_t(nw) * nh);
    for (std::uint32_t y = 0; y < nh; ++y)
      for (std::uint32_t x = 0; x < nw; ++x) {
        std::uint32_t sum[4] = {0, 0, 0, 0};
        unsigned n = 0;
        for (std::uint32_t dy = 0; dy < 2; ++dy)
          for (std::uint32_t dx = 0; dx < 2; ++dx) {
            // Clamping keeps the 2 x 2 box inside a level one pixel wide or high, where the same
            // pixel is counted twice; n is thus always 4.
            const std::uint32_t sx = std::min(lw - 1, x * 2 + dx),
                                sy = std::min(lh - 1, y * 2 + dy);
            const std::uint32_t p = level[std::size_t(sy) * lw + sx];
            for (int c = 0; c < 4; ++c) sum[c] += (p >> (c * 8)) & 0xFF;
            ++n;
          }
        std::uint32_t p = 0;
        // Each channel is averaged on its own and rounded: 255, 255, 0, 0 gives (510 + 2) / 4 =
        // 128.
        for (int c = 0; c < 4; ++c) p |= ((sum[c] + n / 2) / n) << (c * 8);
        next[std::size_t(y) * nw + x] = p;
      }
    // The pixels and their size must change together, since lw is also the row stride of level.
    level.swap(next);
    lw = nw;
    lh = nh;
  }
  if (info) *info = ImageInfo{width, height};
  *out = texture;
  return Result::Ok;
}

}  // namespace pf::gfx
