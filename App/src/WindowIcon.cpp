// The icon is drawn by code rather than stored: a stone tower with a red
// pennant on a blue field, at each size the window system may ask for.
#include "App/WindowIcon.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace App {

namespace {

constexpr std::array<int, 7> kIconSizes = {256, 128, 96, 64, 48, 32, 16};

struct IconStore {
  std::vector<std::vector<std::uint8_t>> pixels;
  pf::Icon icon;
};
IconStore g_store;

void put(std::vector<std::uint8_t>& image, int size, int x, int y, std::uint32_t rgba) {
  if (x < 0 || y < 0 || x >= size || y >= size) return;
  std::uint8_t* p = &image[(static_cast<std::size_t>(y) * size + x) * 4];
  p[0] = static_cast<std::uint8_t>(rgba >> 24);
  p[1] = static_cast<std::uint8_t>(rgba >> 16);
  p[2] = static_cast<std::uint8_t>(rgba >> 8);
  p[3] = static_cast<std::uint8_t>(rgba);
}

std::vector<std::uint8_t> drawIcon(int size) {
  std::vector<std::uint8_t> image(static_cast<std::size_t>(size) * size * 4, 0);
  const float s = static_cast<float>(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) / s, v = (y + 0.5f) / s;
      const float dx = u - 0.5f, dy = v - 0.5f;
      if (std::sqrt(dx * dx + dy * dy) > 0.48f) continue;
      std::uint32_t colour = 0x2F5FA8FF;  // field
      const bool body = u > 0.34f && u < 0.66f && v > 0.38f && v < 0.86f;
      const bool top = u > 0.28f && u < 0.72f && v > 0.30f && v < 0.40f;
      const bool merlon = top && v < 0.34f && static_cast<int>((u - 0.28f) / 0.088f) % 2 == 1;
      const bool gate = u > 0.45f && u < 0.55f && v > 0.70f && v < 0.86f;
      const bool pole = u > 0.49f && u < 0.52f && v > 0.12f && v < 0.30f;
      const bool pennant = u >= 0.52f && u < 0.70f && v > 0.12f && v < 0.22f - (u - 0.52f) * 0.5f;
      if ((body || top) && !merlon) colour = 0xC8C0B0FF;
      if (gate) colour = 0x3A2A1AFF;
      if (pole) colour = 0x303030FF;
      if (pennant) colour = 0xD02020FF;
      put(image, size, x, y, colour);
    }
  }
  return image;
}

}  // namespace

const pf::Icon& windowIcon() {
  if (g_store.icon.images.empty()) {
    for (int size : kIconSizes) g_store.pixels.push_back(drawIcon(size));
    for (std::size_t i = 0; i < kIconSizes.size(); ++i)
      g_store.icon.images.push_back({kIconSizes[i], g_store.pixels[i].data()});
  }
  return g_store.icon;
}

}  // namespace App
