// Texture creation from decoded pixels held in memory.
//
// The pixels are 4 bytes each in the order blue, green, red, alpha (what the
// image decoders deliver). They are copied unscaled into the top-left corner
// of the texture; the texture area the image does not cover is transparent
// black. Further mip levels are box-filtered from the first.
#pragma once

#include <cstdint>

#include "Platform/device/gfxDevice.h"

namespace pf::gfx {

struct TextureLoadOptions {
  std::uint32_t width = 0;   // texture width; 0: the image's width
  std::uint32_t height = 0;  // texture height; 0: the image's height
  bool powerOfTwo = false;   // round the texture size up to powers of two
  std::uint32_t levels = 1;  // mip levels; 0: a full chain
  Format format = Format::A8R8G8B8;
  Pool pool = Pool::Managed;
  // Pixels equal to this 0xAARRGGBB value become transparent (alpha 0, their
  // colour kept); 0: no key.
  std::uint32_t colorKey = 0;
};

struct ImageInfo {
  std::uint32_t width = 0, height = 0;
};

// `pitch` is the distance between image rows in bytes (0: width x 4).
// InvalidCall for a null or empty image or a pitch shorter than a row; a
// texture size smaller than the image keeps only the image's top-left part.
Result createTextureFromPixels(Device& device, const std::uint8_t* bgra, std::uint32_t width,
                               std::uint32_t height, std::uint32_t pitch,
                               const TextureLoadOptions& options, Texture** out,
                               ImageInfo* info = nullptr);

// The smallest power of two that is at least `n` (1 for 0).
std::uint32_t nextPowerOfTwo(std::uint32_t n);

}  // namespace pf::gfx
