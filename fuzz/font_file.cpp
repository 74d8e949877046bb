// Font files of any bytes: the reader must reject or read them without
// reading past the end, and giving codes to records must end.
#include <cstddef>
#include <cstdint>

#include "Engine/FontFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine::FontFileData font;
  if (Engine::parseFontFile(data, size, font) != Engine::FontFileStatus::Ok) return 0;
  std::size_t given = 0;
  Engine::forEachGlyphCode(font, [&](std::uint16_t, std::size_t index) {
    if (index >= font.glyphs.size()) __builtin_trap();
    ++given;
  });
  if (given > font.glyphs.size()) __builtin_trap();
  return 0;
}
