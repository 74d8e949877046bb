// The reader for plain PNG streams behind decodeMng. It keeps every pixel's
// stored colour, also where the alpha is 0, so that linear filtering next to
// transparent pixels blends towards the painted colour and not towards black.
#pragma once

#include <cstddef>
#include <memory>

namespace Engine {

// Decodes a complete PNG stream (signature to IEND) into width x height BGRA
// pixels. False, with the outputs untouched, for anything it cannot read
// whole: a cut or damaged stream, a size beyond the decoder limits, or a
// critical chunk it does not know. Never reads past data + size.
bool decodePng(const unsigned char* data, std::size_t size, unsigned& width, unsigned& height,
               std::unique_ptr<unsigned char[]>& pixels);

}  // namespace Engine
