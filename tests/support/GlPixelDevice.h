// Pixel tests on the real OpenGL backend under SDL's offscreen driver:
// choosing that backend before the window and device are made, reading the
// back buffer, and comparing colours with room for blending's rounding.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Platform/device/gfxDevice.h"
#include "Platform/pfWindow.h"

namespace test {

// Call before the window is made. A driver already named in the environment
// (CTest sets one) is kept.
inline void useOffscreenGl() {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  pf::selectBackend(pf::Backend::Sdl);
}

// True when each colour channel of a and b (alpha ignored) differs by at most
// `tolerance`.
inline bool nearColor(std::uint32_t a, std::uint32_t b, int tolerance = 4) {
  for (int s = 0; s < 24; s += 8)
    if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tolerance) return false;
  return true;
}

// One read of the back buffer, ARGB rows top to bottom.
struct BackBuffer {
  std::vector<std::uint32_t> pixels;
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  // A point outside the buffer fails the test and reads as 0.
  std::uint32_t at(int x, int y) const {
    if (x < 0 || y < 0 || std::uint32_t(x) >= width || std::uint32_t(y) >= height ||
        pixels.size() < std::size_t(width) * height) {
      ADD_FAILURE() << "pixel (" << x << ", " << y << ") outside the " << width << "x" << height
                    << " back buffer";
      return 0;
    }
    return pixels[std::size_t(y) * width + std::size_t(x)];
  }
};

// Reads the device's back buffer; a failed read or a width other than
// `expectedWidth` fails the test.
inline BackBuffer readBackBuffer(pf::gfx::Device* device, std::uint32_t expectedWidth) {
  BackBuffer out;
  EXPECT_EQ(device->readBackBuffer(out.pixels, out.width, out.height), pf::gfx::Result::Ok);
  EXPECT_EQ(out.width, expectedWidth);
  return out;
}

// The back buffer of the frame just drawn, read at the first look and kept;
// a fixture drawing several frames reads each with readBackBuffer instead.
class FramePixels {
 public:
  std::uint32_t at(pf::gfx::Device* device, std::uint32_t expectedWidth, int x, int y) {
    if (m_buffer.pixels.empty()) m_buffer = readBackBuffer(device, expectedWidth);
    return m_buffer.at(x, y);
  }

 private:
  BackBuffer m_buffer;
};

}  // namespace test
