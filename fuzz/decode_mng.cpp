// Fuzzes the PNG/JNG/MNG decoder: any bytes give pixels or one of its thrown texts.
#include <cstddef>
#include <cstdint>

#include "Engine/ImageDecoders.h"
#include "Engine/cError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 24)) return 0;
  unsigned w = 0, h = 0;
  unsigned char* pixels = nullptr;
  try {
    Engine::decodeMng(data, static_cast<unsigned>(size), &w, &h, &pixels);
  } catch (const Engine::cError&) {
    return 0;
  }
  volatile unsigned char sink = pixels[0] ^ pixels[std::size_t(w) * h * 4 - 1];
  (void)sink;
  delete[] pixels;
  return 0;
}
