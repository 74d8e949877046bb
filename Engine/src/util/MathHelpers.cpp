/*
 * Provides scalar maths, random draws, fast approximations and 2D geometry. Two generators keep
 * separate global state, so visualRandomInt never shifts the sequence behind the other draws. In
 * those, a positive seed argument restarts the main generator first, while zero or a negative one
 * continues it. The fast roots share one bit-pattern estimate, and fastSqrt in turn serves
 * fastAcos, fastAsin and the circle test. The states have no lock, so draws must not run
 * concurrently.
 */
#include "Engine/MathHelpers.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Engine {

namespace {

// 64-bit linear congruential generator; the draw is 15 bits from the middle
// of the state, which are well mixed.
std::uint64_t g_randomState = 1;

float bitsToFloat(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

std::uint32_t floatToBits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

void reseedIfPositive(int seed) {
  if (seed > 0) seedRandom(unsigned(seed));
}

void reseedIfPositive(float seed) {
  // Limits the seed before the cast, which is undefined for floats beyond the int range. A seed
  // between 0 and 1 becomes 0.
  if (seed > 0.0f) seedRandom(seed >= 2147483648.0f ? 0x7FFFFFFFu : unsigned(int(seed)));
}

// Coarse estimate of 1/sqrt(x) from the bit pattern.
float invSqrtEstimate(float x) { return bitsToFloat((0xBE800000u - floatToBits(x)) >> 1); }

// One refinement step with the factors 1.47 and 0.47, sign removed.
float refinedEstimate(float x) {
  const float y0 = invSqrtEstimate(x);
  return std::fabs(y0 * (1.47f - 0.47f * x * (y0 * y0)));
}

}  // namespace

void seedRandom(unsigned seed) { g_randomState = seed; }

// Unsigned arithmetic wraps modulo 2^64 by definition. The result lies in 0..32767.
int nextRandom() {
  g_randomState = g_randomState * 6364136223846793005ull + 1442695040888963407ull;
  return int((g_randomState >> 33) & 0x7FFF);
}

namespace {
std::uint64_t g_visualRandomState = 0x853c49e6748fea9bull;
}

void seedVisualRandom(unsigned seed) { g_visualRandomState = seed; }

int visualRandomInt(int min, int max) {
  g_visualRandomState = g_visualRandomState * 6364136223846793005ull + 1442695040888963407ull;
  const long long range = (long long)max - (long long)min;
  if (range == 0) return min;
  // The upper bound is excluded: 10 and 13 give 10, 11 or 12. A draw is at most 32767, so no
  // result exceeds min by more than that.
  return int((long long)min + (long long)((g_visualRandomState >> 33) & 0x7FFF) % range);
}

float mathSin(float x) { return float(std::sin(double(x))); }
float mathCos(float x) { return float(std::cos(double(x))); }
float mathTan(float x) { return float(std::tan(double(x))); }
float mathAcos(float x) { return float(std::acos(double(x))); }
float mathAtan(float x) { return float(std::atan(double(x))); }
float mathExp(float x) { return float(std::exp(double(x))); }
float mathLog(float x) { return float(std::log(double(x))); }
float mathPow(float base, float exponent) {
  return float(std::pow(double(base), double(exponent)));
}
float mathFmod(float x, float y) { return float(std::fmod(double(x), double(y))); }
float mathFloor(float x) { return float(std::floor(double(x))); }
float mathCeil(float x) { return float(std::ceil(double(x))); }
float mathAbs(float x) { return std::fabs(x); }

int randomInt(int min, int max, int seed) {
  reseedIfPositive(seed);
  const long long range = (long long)max - (long long)min;
  // Drawn before the empty-range test, so each call advances the sequence by one step whatever the
  // bounds.
  const long long draw = nextRandom();
  if (range == 0) return min;
  return int((long long)min + draw % range);
}

// Both bounds can be returned, since the largest draw divided by 32767 is exactly 1.
float randomFloat(float min, float max, float seed) {
  reseedIfPositive(seed);
  return (float(nextRandom()) * (max - min)) / 32767.0f + min;
}

int randomRaw(int seed) {
  reseedIfPositive(seed);
  return nextRandom();
}

float randomUnit(float seed) {
  reseedIfPositive(seed);
  return float(nextRandom()) / 32767.0f;
}

float randomSigned(float seed) {
  reseedIfPositive(seed);
  return float(nextRandom()) * 2.0f / 32767.0f - 1.0f;
}

int roundToInt(const float& x) { return int(x + 0.5f); }

float safeAcos(float x) {
  // The negated test catches NaN as well as values at or below -1, so the result is always a
  // number.
  if (!(x > -1.0f)) return 3.1415927f;
  if (x >= 1.0f) return 0.0f;
  return float(std::acos(double(x)));
}

float safeAsin(float x) {
  if (!(x > -1.0f)) return -1.5707964f;
  if (x >= 1.0f) return 1.5707964f;
  return float(std::asin(double(x)));
}

int signInt(int a) { return a > 0 ? 1 : (a < 0 ? -1 : 0); }
float signFloat(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }
float square(float x) { return x * x; }
// Meant for single-bit flags: with several bits, one already set leaves the value unchanged.
int addFlag(int value, int flag) { return (value & flag) ? value : (value | flag); }
// Subtraction clears the flag only if all its bits are set, so pass a single bit.
int removeFlag(int value, int flag) { return (value & flag) ? value - flag : value; }
float determinant2(float a, float b, float c, float d) { return a * d - b * c; }

float orientation(const cVector2& p, const cVector2& q, const cVector2& r) {
  return q.x * r.y + p.x * q.y + r.x * p.y - r.x * q.y - p.y * q.x - r.y * p.x;
}

// For x = 2 the estimate is 0.75 and the correction makes it about 0.706, against a true 0.7071.
float fastInvSqrt(float x) {
  const float y0 = invSqrtEstimate(x);
  return (1.47f - (x * 0.47f) * y0 * y0) * y0;
}

float fastInvSqrtPrecise(float x) {
  const float y1 = refinedEstimate(x);
  // (y1 * x) * y1 rather than (y1 * y1) * x: the huge estimate for 0 would
  // overflow to infinity and turn the result into NaN.
  return (3.0f - (y1 * x) * y1) * y1 * 0.5f;
}

// Multiplies the refined inverse root by x, as x / sqrt(x) is sqrt(x): for 4, 0.5 * 4 = 2. For 0
// the last factor makes the result 0.
float fastSqrt(float x) {
  const float y1 = refinedEstimate(x);
  return (3.0f - (y1 * x) * y1) * y1 * 0.5f * x;
}

// No range reduction is done: pi/2 gives about 1, but pi gives about 0.32 instead of 0. Callers
// must bring the angle within a quarter turn of zero.
float fastSin(float x) {
  const float a = x * x;
  return (a * (a * 0.00761f - 0.16605f) + 1.0f) * x;
}

float polySin(float x) {
  const float a = x * x;
  return (((((a * -2.39e-8f + 2.7526e-6f) * a - 1.98409e-4f) * a + 0.008333332f) * a -
           0.16666667f) *
              a +
          1.0f) *
         x;
}

float fastCos(float x) {
  const float a = x * x;
  return a * (a * 0.03705f - 0.4967f) + 1.0f;
}

float polyCos(float x) {
  const float a = x * x;
  return ((((a * -2.605e-7f + 2.47609e-5f) * a - 0.0013888397f) * a + 0.04166664f) * a - 0.5f) * a +
         1.0f;
}

// Accurate up to about pi/4, where it gives 1; at pi/2 it stays finite, unlike the tangent.
float fastTan(float x) {
  const float a = x * x;
  return (a * (a * 0.2033f + 0.31755f) + 1.0f) * x;
}

float polyTan(float x) {
  const float a = x * x;
  return ((((((a * 0.009516809f + 0.002900525f) * a + 0.02456509f) * a + 0.05337406f) * a +
            0.1333924f) *
               a +
           0.3333314f) *
              a +
          1.0f) *
         x;
}

// Fits -1..1, giving about 0.7854 at 1; larger arguments need reducing first.
float fastAtan(float x) {
  const float a = x * x;
  return ((((a * 0.0208351f - 0.085133f) * a + 0.180141f) * a - 0.3302995f) * a + 0.999866f) * x;
}

float polyAtan(float x) {
  const float a = x * x;
  return ((((((((a * 0.0028662258f - 0.016165737f) * a + 0.042909615f) * a - 0.07528964f) * a +
              0.10656264f) *
                 a -
             0.142089f) *
                a +
            0.19993551f) *
               a -
           0.33333147f) *
              a +
          1.0f) *
         x;
}

namespace {
// This cubic times sqrt(1 - x) approximates acos for x in 0..1. Negative x is not mirrored: at -1
// the product is about 2.65, not pi.
float acosPoly(float x) {
  return ((x * -0.0187293f + 0.074261f) * x - 0.2121144f) * x + 1.5707288f;
}
}  // namespace

float fastAcos(float x) { return fastSqrt(1.0f - x) * acosPoly(x); }
float fastAsin(float x) { return 1.5707964f - fastSqrt(1.0f - x) * acosPoly(x); }

bool intersectSegmentCircle(const cVector2& c, float radius, const cVector2& p, const cVector2& q,
                            cVector2& out) {
  const cVector2 pq = q - p;
  const float length = float(std::sqrt(double(pq.x * pq.x + pq.y * pq.y)));
  // Rejects a zero-length segment, which has no direction, and NaN.
  if (!(length > 0.0f)) return false;
  const cVector2 d(pq.x / length, pq.y / length);
  const cVector2 pc = p - c;
  const float beta = 2.0f * (d.x * pc.x + d.y * pc.y);
  const float gamma = (pc.x * pc.x + pc.y * pc.y) - radius * radius;
  // d has length 1, so the quadratic in the distance t has leading coefficient 1. Radius 1 at the
  // origin and a segment from (-2,0) to (2,0) give beta -4, gamma 3 and delta 4, hence t = 3 and
  // 1.
  const float delta = beta * beta - 4.0f * gamma;
  if (delta < 0.0f) return false;
  const float s = fastSqrt(delta);
  const float t1 = (s - beta) * 0.5f;
  const float t2 = (-beta - s) * 0.5f;
  const bool on1 = t1 >= 0.0f && t1 <= length;
  const bool on2 = t2 >= 0.0f && t2 <= length;
  // Two hits yield the middle of the chord, (0,0) in that example. A segment wholly inside the
  // circle has no hit and returns false.
  if (on1 && on2) {
    out = p + d * ((t1 + t2) * 0.5f);
  } else if (on1) {
    out = p + d * t1;
  } else if (on2) {
    out = p + d * t2;
  } else {
    return false;
  }
  return true;
}

bool intersectSegments(const cVector2& a1, const cVector2& a2, const cVector2& b1,
                       const cVector2& b2, cVector2& out) {
  // Each segment must have the other's ends on different sides. An end lying on the line has sign
  // 0 and differs from either side, so touching counts; collinear segments give equal zeros and
  // fail.
  if (signFloat(orientation(a1, a2, b1)) == signFloat(orientation(a1, a2, b2))) return false;
  if (signFloat(orientation(b1, b2, a1)) == signFloat(orientation(b1, b2, a2))) return false;
  // Determinant of the two line equations, near zero for parallel lines. Segments (0,0)-(2,2) and
  // (0,2)-(2,0) give e = -8, g = 0, h = 4 and the point (1,1).
  const float e = (b2.x - b1.x) * (a1.y - a2.y) - (b1.y - b2.y) * (a2.x - a1.x);
  if (std::fabs(e) < 1e-5f) return false;
  const float g = a1.y * (a2.x - a1.x) + a1.x * (a1.y - a2.y);
  const float h = b1.x * (b1.y - b2.y) + b1.y * (b2.x - b1.x);
  out.x = (g * (b2.x - b1.x) - h * (a2.x - a1.x)) / e;
  out.y = (h * (a1.y - a2.y) - g * (b1.y - b2.y)) / e;
  return true;
}

cVector2& bsplinePoint(cVector2& out, const cVector2& p0, const cVector2& p1, const cVector2& p2,
                       const cVector2& p3, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  const float w0 = -t3 + 3.0f * t2 - 3.0f * t + 1.0f;
  const float w1 = 3.0f * t3 - 6.0f * t2 + 4.0f;
  const float w2 = -3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f;
  const float w3 = t3;
  // The weights add up to 6 for every t, hence the division. At t = 0 the point is (p0 + 4*p1 +
  // p2) / 6, so the curve generally passes near p1, not through it; the next four points, shifted
  // by one, continue where t = 1 ends.
  out.x = (p0.x * w0 + p1.x * w1 + p2.x * w2 + p3.x * w3) / 6.0f;
  out.y = (p0.y * w0 + p1.y * w1 + p2.y * w2 + p3.y * w3) / 6.0f;
  return out;
}

cVector2& bsplinePoint(cVector2& out, const cVector2 points[4], float t) {
  return bsplinePoint(out, points[0], points[1], points[2], points[3], t);
}

}  // namespace Engine
