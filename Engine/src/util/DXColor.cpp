/*
 * Converts float channels to packed 32-bit colours, clamping and rounding, and back by kByteScale.
 */
#include "Engine/DXColor.h"

std::uint32_t DXColor::packChannel(float c) {
  if (c >= 1.0f) return 255;
  // The negated test also sends NaN to 0.
  if (!(c > 0.0f)) return 0;
  const float scaled = c * 255.0f;
  // The cast truncates, so adding a half rounds: 0.5 gives 127.5, then 128.
  const float rounded = scaled + 0.5f;
  return static_cast<std::uint32_t>(rounded);
}

std::uint32_t DXColor::toARGB() const {
  return (packChannel(a) << 24) | (packChannel(r) << 16) | (packChannel(g) << 8) | packChannel(b);
}

std::uint32_t DXColor::toABGR() const {
  return (packChannel(a) << 24) | (packChannel(b) << 16) | (packChannel(g) << 8) | packChannel(r);
}

void DXColor::setARGB(std::uint32_t argb) {
  a = float((argb >> 24) & 0xFF) * kByteScale;
  setRGB(argb);
}

// Leaves alpha unchanged.
void DXColor::setRGB(std::uint32_t rgb) {
  r = float((rgb >> 16) & 0xFF) * kByteScale;
  g = float((rgb >> 8) & 0xFF) * kByteScale;
  b = float(rgb & 0xFF) * kByteScale;
}
