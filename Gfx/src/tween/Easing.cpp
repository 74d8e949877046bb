/*
 * Calculates eased values from the elapsed time t, the start value b, the total change c and the
 * duration d, which must not be zero. Ease-in curves start slowly, ease-out curves end slowly, and
 * the in-out forms join two halves at the middle. The curve objects hold no changing state, so
 * getTransition hands out shared constant instances chosen by number. Callers then call the easing
 * methods through the common base type.
 */
#include "Gfx/tween/Easing.h"

#include <cmath>

namespace tween {

namespace {

// These helpers calculate in double and round once to float at the end.
float fsqrt(float x) { return float(std::sqrt(double(x))); }
float fsin(float x) { return float(std::sin(double(x))); }
float fcos(float x) { return float(std::cos(double(x))); }
float pow2(float x) { return float(std::pow(2.0, double(x))); }

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 2.0f * 3.1415927f;

// The four parabolas of the bounce, with the coefficient k (7.5625 for Bounce).
float bounceOut(float t, float b, float c, float d, float k) {
  const float p = t / d;
  // For the pieces to meet, k must be 2.75 squared, which is 7.5625: at p = 1 / 2.75 the first
  // parabola then reaches exactly 1, and so does the second.
  if (p < 1.0f / 2.75f) return ((p * k) * p + 0.0f) * c + b;
  if (p < 2.0f / 2.75f) {
    const float q = p - 1.5f / 2.75f;
    // At p = 0.5 q is about -0.04545, and with k = 7.5625 the result is 0.015625 + 0.75 = 0.765625
    // of c.
    return ((q * k) * q + 0.75f) * c + b;
  }
  if (double(p) < 2.5 / 2.75) {
    const float q = p - 2.25f / 2.75f;
    return ((q * k) * q + 0.9375f) * c + b;
  }
  const float q = p - 2.625f / 2.75f;
  return ((q * k) * q + 0.984375f) * c + b;
}

}  // namespace

// Linear ------------------------------------------------------------------
float Linear::easeIn(float t, float b, float c, float d) const { return c * t / d + b; }
float Linear::easeOut(float t, float b, float c, float d) const { return c * t / d + b; }
float Linear::easeInOut(float t, float b, float c, float d) const { return c * t / d + b; }

// Quad --------------------------------------------------------------------
float Quad::easeIn(float t, float b, float c, float d) const {
  const float p = t / d;
  return c * p * p + b;
}
float Quad::easeOut(float t, float b, float c, float d) const {
  const float p = t / d;
  // This is p * (2 - p) with the signs turned: halfway it gives 0.75 of c.
  return b - c * p * (p - 2.0f);
}
float Quad::easeInOut(float t, float b, float c, float d) const {
  // q runs from 0 to 2, so each half of the time covers one unit and half of the change. At q =
  // 1.5 the second branch gives 0.875 of c.
  const float q = t / (d * 0.5f);
  const float h = c * 0.5f;
  if (q < 1.0f) return h * q * q + b;
  return b - h * ((q - 1.0f) * (q - 3.0f) - 1.0f);
}

// Cubic -------------------------------------------------------------------
float Cubic::easeIn(float t, float b, float c, float d) const {
  const float p = t / d;
  return c * p * p * p + b;
}
float Cubic::easeOut(float t, float b, float c, float d) const {
  // p runs from -1 to 0, which uses the ease-in curve from its far end: halfway, -0.125 + 1 gives
  // 0.875 of c.
  const float p = t / d - 1.0f;
  return c * (p * p * p + 1.0f) + b;
}
float Cubic::easeInOut(float t, float b, float c, float d) const {
  float q = t / (d * 0.5f);
  const float h = c * 0.5f;
  if (q < 1.0f) return h * q * q * q + b;
  // Moves the second half to the range -1 to 0. For q = 1.5 this gives -0.5, and the result is
  // 1.875 * h, or 0.9375 of c.
  q -= 2.0f;
  return h * (q * q * q + 2.0f) + b;
}

// Quart -------------------------------------------------------------------
float Quart::easeIn(float t, float b, float c, float d) const {
  const float p = t / d;
  return c * p * p * p * p + b;
}
float Quart::easeOut(float t, float b, float c, float d) const {
  const float p = t / d - 1.0f;
  // An even power loses the sign of p, so the term is subtracted here where Cubic and Quint add
  // it. Halfway it gives 0.9375 of c.
  return b - c * (p * p * p * p - 1.0f);
}
float Quart::easeInOut(float t, float b, float c, float d) const {
  float q = t / (d * 0.5f);
  const float h = c * 0.5f;
  if (q < 1.0f) return h * q * q * q * q + b;
  q -= 2.0f;
  return b - h * (q * q * q * q - 2.0f);
}

// Quint -------------------------------------------------------------------
float Quint::easeIn(float t, float b, float c, float d) const {
  const float p = t / d;
  return c * p * p * p * p * p + b;
}
float Quint::easeOut(float t, float b, float c, float d) const {
  const float p = t / d - 1.0f;
  return c * (p * p * p * p * p + 1.0f) + b;
}
float Quint::easeInOut(float t, float b, float c, float d) const {
  float q = t / (d * 0.5f);
  const float h = c * 0.5f;
  if (q < 1.0f) return h * q * q * q * q * q + b;
  q -= 2.0f;
  return h * (q * q * q * q * q + 2.0f) + b;
}

// Sine --------------------------------------------------------------------
float Sine::easeIn(float t, float b, float c, float d) const {
  // A quarter of a cosine wave: halfway, 1 - 0.7071 gives about 0.293 of c.
  return c - c * fcos(t / d * kHalfPi) + b;
}
float Sine::easeOut(float t, float b, float c, float d) const {
  return c * fsin(t / d * kHalfPi) + b;
}
float Sine::easeInOut(float t, float b, float c, float d) const {
  // Half a cosine wave, falling from 1 to -1, so one formula serves both halves without a branch.
  return b - c * 0.5f * (fcos(kPi * (t / d)) - 1.0f);
}

// Expo --------------------------------------------------------------------
float Expo::easeIn(float t, float b, float c, float d) const {
  // The power is 1/1024 at t = 0, not zero, so without this the curve would start slightly away
  // from b.
  if (t == 0.0f) return b;
  return c * pow2(10.0f * (t / d - 1.0f)) + b;
}
float Expo::easeOut(float t, float b, float c, float d) const {
  // For the same reason the end is returned directly: the formula would stop c/1024 short.
  if (t == d) return b + c;
  return c * (1.0f - pow2(-10.0f * t / d)) + b;
}
float Expo::easeInOut(float t, float b, float c, float d) const {
  if (t == 0.0f) return b;
  if (t == d) return b + c;
  const float q = t / (d * 0.5f);
  const float h = c * 0.5f;
  if (q < 1.0f) return h * pow2(10.0f * (q - 1.0f)) + b;
  return h * (2.0f - pow2(-10.0f * (q - 1.0f))) + b;
}

// Circ --------------------------------------------------------------------
float Circ::easeIn(float t, float b, float c, float d) const {
  const float p = t / d;
  // t must stay within 0 to d, or the root gets a negative number and the result is NaN.
  return b - c * (fsqrt(1.0f - p * p) - 1.0f);
}
float Circ::easeOut(float t, float b, float c, float d) const {
  const float p = t / d - 1.0f;
  return c * fsqrt(1.0f - p * p) + b;
}
float Circ::easeInOut(float t, float b, float c, float d) const {
  float q = t / (d * 0.5f);
  const float h = c * 0.5f;
  if (q < 1.0f) return b - h * (fsqrt(1.0f - q * q) - 1.0f);
  q -= 2.0f;
  return h * (fsqrt(1.0f - q * q) + 1.0f) + b;
}

// Back --------------------------------------------------------------------
float Back::easeIn(float t, float b, float c, float d) const {
  const float p = t / d;
  // The two factors differ by one, so p = 1 gives exactly c. Below p of about 0.63 the bracket is
  // negative and the value first moves backwards: halfway it is about -0.088 of c.
  return c * p * p * (2.70158f * p - 1.70158f) + b;
}
float Back::easeOut(float t, float b, float c, float d) const {
  const float p = t / d - 1.0f;
  return c * (p * p * (2.70158f * p + 1.70158f) + 1.0f) + b;
}
float Back::easeInOut(float t, float b, float c, float d) const {
  float q = t / (d * 0.5f);
  const float h = c * 0.5f;
  // These factors also differ by one, so both halves give h at q = 1 and meet there.
  if (q < 1.0f) return h * q * q * (3.5949094f * q - 2.5949094f) + b;
  q -= 2.0f;
  return h * (q * q * (3.5949094f * q + 2.5949094f) + 2.0f) + b;
}

// Elastic -----------------------------------------------------------------
float Elastic::easeIn(float t, float b, float c, float d) const {
  if (t == 0.0f) return b;
  const float p = t / d;
  if (p == 1.0f) return b + c;
  const float period = d * 0.3f;
  // A quarter period of shift puts the sine at -1 where q is 0, so the wave arrives at b + c in
  // step with the direct return above.
  const float s = period * 0.25f;
  const float q = p - 1.0f;
  return b - c * pow2(10.0f * q) * fsin((q * d - s) * kTwoPi / period);
}
float Elastic::easeOut(float t, float b, float c, float d) const {
  if (t == 0.0f) return b;
  const float p = t / d;
  if (p == 1.0f) return b + c;
  const float period = d * 0.3f;
  const float s = period * 0.25f;
  // At p = 0 the sine is -1 and cancels the added c, so the curve starts at b. The power then
  // damps the swings around b + c.
  return c * pow2(-10.0f * p) * fsin((p * d - s) * kTwoPi / period) + c + b;
}
float Elastic::easeInOut(float t, float b, float c, float d) const {
  if (t == 0.0f) return b;
  const float q = t / (d * 0.5f);
  if (q == 2.0f) return b + c;
  const float period = d * 0.45f;
  const float s = period * 0.25f;
  // r is 0 in the middle, where the wave is -1 and both branches give b + 0.5 * c.
  const float r = q - 1.0f;
  const float wave = fsin((r * d - s) * kTwoPi / period);
  if (q < 1.0f) return b - 0.5f * c * pow2(10.0f * r) * wave;
  return 0.5f * c * pow2(-10.0f * r) * wave + c + b;
}

// Bounce ------------------------------------------------------------------
float Bounce::easeOut(float t, float b, float c, float d) const {
  return bounceOut(t, b, c, d, 7.5625f);
}
float Bounce::easeIn(float t, float b, float c, float d) const {
  // Plays easeOut backwards in time and value. It runs from zero, and b is added only once at the
  // end.
  return c - easeOut(d - t, 0.0f, c, d) + b;
}
float Bounce::easeInOut(float t, float b, float c, float d) const {
  if (t < d * 0.5f) return easeIn(t * 2.0f, 0.0f, c, d) * 0.5f + b;
  // The second half runs at double speed and half height: at t = 0.75 * d, 0.765625 / 2 + 0.5
  // gives about 0.883 of c.
  return easeOut(t * 2.0f - d, 0.0f, c, d) * 0.5f + c * 0.5f + b;
}

float MyTest::easeOut(float t, float b, float c, float d) const {
  // A smaller k makes flatter arcs: the first ends at about 0.74 of c, where Bounce reaches the
  // whole.
  return bounceOut(t, b, c, d, 5.5625f);
}

// Transition table ----------------------------------------------------------
namespace {
const Linear kLinearCurve;
const Sine kSineCurve;
const Quint kQuintCurve;
const Quart kQuartCurve;
const Quad kQuadCurve;
const Expo kExpoCurve;
const Elastic kElasticCurve;
const Cubic kCubicCurve;
const Circ kCircCurve;
const Bounce kBounceCurve;
const Back kBackCurve;
const MyTest kMyTestCurve;

// The position is the transition number callers pass, so reordering changes existing curves. With
// fewer entries than kTransitionCount the rest would be null and getTransition would dereference
// them.
const Easing* const kTransitions[kTransitionCount] = {
    &kLinearCurve,  &kSineCurve,  &kQuintCurve, &kQuartCurve,  &kQuadCurve, &kExpoCurve,
    &kElasticCurve, &kCubicCurve, &kCircCurve,  &kBounceCurve, &kBackCurve, &kMyTestCurve};
}  // namespace

const Easing& getTransition(int transition) {
  // An unknown number falls back to linear, so the caller gets a usable curve.
  if (transition < 0 || transition >= kTransitionCount) return kLinearCurve;
  return *kTransitions[transition];
}

}  // namespace tween
