// Emitter prototypes as read from a particle library file (FORMAT.md), with
// the per-particle curves sampled into tables for the simulation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "particles/pfParticleXml.h"

namespace pf::particles {

// Piecewise-linear curve over 0..1; constant beyond its first and last keys.
struct Curve {
  std::vector<float> t, v;
  explicit Curve(float constant = 0.0f) : t{0.0f}, v{constant} {}
  float at(float x) const;
};

struct ColorCurve {
  std::vector<float> t;
  std::vector<float> r, g, b;  // 0..1
};

enum class BlendKind { Normal, Additive, Premultiplied };

// Table size of the curves over a particle's life.
constexpr int kLifeSteps = 64;

struct LayerDesc {
  int line = 0;
  std::uint32_t maxParticles = 500;
  BlendKind blend = BlendKind::Normal;
  std::string shape = "dot";  // built-in shape, used when no atlas is given
  std::string atlas, image;
  bool animate = false;
  std::uint32_t burst = 0;
  // Over the emitter's time (0..1 of its duration).
  Curve rate{20.0f}, life{1.0f}, speed{50.0f}, spread{6.2831853f};
  float lifeVar = 0.0f, speedVar = 0.0f, direction = 0.0f;  // direction in radians
  // Over the particle's life.
  Curve size{16.0f}, alpha{1.0f}, spin{0.0f};  // spin in radians per second
  ColorCurve color;
  float sizeVar = 0.0f, spinVar = 0.0f, angleVar = 0.0f;
  float gravityX = 0.0f, gravityY = 0.0f;
  // Sampled from the particle curves at kLifeSteps points.
  float sizeTable[kLifeSteps];
  float spinTable[kLifeSteps];
  std::uint32_t colorTable[kLifeSteps];  // 0xAARRGGBB, premultiplied for that blend
  bool rotates = false;                  // any spin or start angle
};

struct EmitterDesc {
  std::string name;
  int line = 0;
  float duration = 1.0f;
  bool loop = false;
  std::vector<LayerDesc> layers;
};

using Warn = std::function<void(const std::string&)>;

// The prototypes of a library; throws Error for a file that cannot be used,
// warns about what it repairs.
std::vector<EmitterDesc> readLibrary(const std::string& text, const Warn& warn);

}  // namespace pf::particles
