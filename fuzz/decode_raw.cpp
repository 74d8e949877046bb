// Fuzzes image sniffing and the RAW header: the pixels it accepts lie in the buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/ImageDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine::classifyImage(data, size);
  Engine::isImageData(data, size);
  Engine::cRawImage image;
  if (Engine::parseRawImage(data, size, image)) {
    const std::size_t n = std::size_t(image.width) * image.height * image.bytesPerPixel;
    std::vector<unsigned char> copy(image.pixels, image.pixels + n);
    (void)copy;
  }
  return 0;
}
