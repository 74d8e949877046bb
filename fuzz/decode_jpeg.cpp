// Fuzzes the JPEG decoder: any bytes give pixels or a clean failure.
#include <cstddef>
#include <cstdint>

#include "Engine/ImageDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 24)) return 0;
  unsigned w = 0, h = 0;
  unsigned char* pixels = nullptr;
  if (Engine::decodeJpeg(data, static_cast<unsigned>(size), &w, &h, &pixels)) {
    // Touch the first and last pixel so a short block shows.
    volatile unsigned char sink = pixels[0] ^ pixels[std::size_t(w) * h * 4 - 1];
    (void)sink;
    delete[] pixels;
  }
  return 0;
}
