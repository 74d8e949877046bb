// A small PNG encoder: 8-bit RGBA, no interlace, filter 0 on every row,
// compressed through zlib at a fixed level, so equal pixels give equal bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

// `rgba` holds width x height pixels, 4 bytes each (R, G, B, A), rows top down.
std::vector<unsigned char> encodePng(const std::vector<unsigned char>& rgba, std::uint32_t width,
                                     std::uint32_t height);

}  // namespace fontgen
