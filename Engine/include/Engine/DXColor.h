// The engine's colour: four float channels r, g, b, a, nominally 0..1.
//
// Channels outside 0..1 are kept as they are and clamped only when packed into
// a 32-bit colour. Unpacking multiplies each byte by the float nearest 1/255,
// so unpack-then-pack returns every byte value unchanged.
#pragma once

#include <cstdint>

struct DXColor {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  DXColor() = default;
  DXColor(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

  // The float nearest 1/255 (bits 0x3B808081).
  static constexpr float kByteScale = 1.0f / 255.0f;

  // One channel as a byte: 255 at 1.0 and above, 0 at 0.0 and below (and for
  // NaN), otherwise truncate(c * 255 + 0.5) in single precision.
  static std::uint32_t packChannel(float c);

  // Packed as A R G B from the high byte down (the device colour).
  std::uint32_t toARGB() const;
  std::uint32_t toD3DColor() const { return toARGB(); }
  // Packed as A B G R from the high byte down.
  std::uint32_t toABGR() const;
  // All four channels from an ARGB value.
  void setARGB(std::uint32_t argb);
  // Red, green and blue from the low three bytes; alpha is kept.
  void setRGB(std::uint32_t rgb);

  bool operator==(const DXColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const DXColor& o) const { return !(*this == o); }
  DXColor operator+(const DXColor& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  DXColor operator-(const DXColor& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  DXColor operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  DXColor operator/(float s) const { return *this * (1.0f / s); }
  DXColor& operator+=(const DXColor& o) { return *this = *this + o; }
  DXColor& operator-=(const DXColor& o) { return *this = *this - o; }
  DXColor& operator*=(float s) { return *this = *this * s; }
  DXColor& operator/=(float s) { return *this = *this / s; }
};

inline DXColor operator*(float s, const DXColor& c) { return c * s; }
