// The icon is the game's emblem, drawn from art/icons/window_icon.svg by
// tools/make_data at each size the window system may ask for and built into
// the executable as PNG bytes; the images are decoded on first use.
#include "App/WindowIcon.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "Engine/ImageDecoders.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/cError.h"

namespace App {

namespace {

struct EmbeddedIcon {
  int size;
  const unsigned char* png;
  std::size_t bytes;
};

#include "WindowIconImages.inc"

struct IconStore {
  std::vector<std::vector<std::uint8_t>> pixels;
  pf::Icon icon;
};
IconStore g_store;

// The decoder hands out blue, green, red, alpha; the icon wants red first.
// An image that does not decode to its stated size is left out.
bool decodeIcon(const EmbeddedIcon& source, std::vector<std::uint8_t>& rgba) {
  unsigned width = 0, height = 0;
  unsigned char* bgra = nullptr;
  try {
    Engine::decodeMng(source.png, static_cast<unsigned>(source.bytes), &width, &height, &bgra);
  } catch (const Engine::cError& error) {
    Engine::debugPrint("(WW) Window icon %d: %s", source.size, error.what());
    return false;
  }
  const bool fits = width == unsigned(source.size) && height == unsigned(source.size);
  if (fits) {
    rgba.assign(bgra, bgra + std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
  } else {
    Engine::debugPrint("(WW) Window icon %d decoded as %ux%u", source.size, width, height);
  }
  delete[] bgra;
  return fits;
}

}  // namespace

const pf::Icon& windowIcon() {
  if (g_store.icon.images.empty()) {
    // Reserved, so the pointers handed to the icon stay where they are.
    g_store.pixels.reserve(std::size(kEmbeddedIcons));
    for (const EmbeddedIcon& source : kEmbeddedIcons) {
      std::vector<std::uint8_t> rgba;
      if (!decodeIcon(source, rgba)) continue;
      g_store.pixels.push_back(std::move(rgba));
      g_store.icon.images.push_back({source.size, g_store.pixels.back().data()});
    }
  }
  return g_store.icon;
}

}  // namespace App
