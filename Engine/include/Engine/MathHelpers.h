// Single-precision maths helpers: run-time library wrappers, the engine's one
// seedable pseudo-random generator, fast approximations, 2D intersection tests
// and a uniform cubic B-spline point.
//
// Random numbers: every draw in the game comes from one generator with values
// 0..32767; a positive seed argument reseeds it first, which makes the
// following sequence repeatable (tests seed it through `seedRandom`).
#pragma once

#include "Engine/cVector2.h"

namespace Engine {

// The engine's generator ---------------------------------------------------
constexpr int kRandomMax = 32767;
void seedRandom(unsigned seed);
// Next value, 0..kRandomMax.
int nextRandom();

// The visual generator ----------------------------------------------------
// Draws that only change how things look or sound (particles, sound
// variants, loading tips) come from a second generator, so that they never
// move the battle's sequence: a mission with a fixed seed and the same input
// ends the same way however much is drawn.
void seedVisualRandom(unsigned seed);
// min + next mod (max - min): min..max-1. Equal bounds give min.
int visualRandomInt(int min, int max);

// Library wrappers: the argument widened to double, the result rounded back.
float mathSin(float x);
float mathCos(float x);
float mathTan(float x);
float mathAcos(float x);
float mathAtan(float x);
float mathExp(float x);
float mathLog(float x);
float mathPow(float base, float exponent);
float mathFmod(float x, float y);
float mathFloor(float x);
float mathCeil(float x);
float mathAbs(float x);

// min + next mod (max - min): min..max-1. Equal bounds give min.
int randomInt(int min, int max, int seed);
// next * (max - min) / 32767 + min: both bounds reachable.
float randomFloat(float min, float max, float seed);
int randomRaw(int seed);
float randomUnit(float seed);    // 0..1
float randomSigned(float seed);  // -1..1

// truncate(x + 0.5) towards zero: 2.5 -> 3, -2.5 -> -2.
int roundToInt(const float& x);
float safeAcos(float x);  // pi for x <= -1 or NaN, 0 for x >= 1
float safeAsin(float x);  // -pi/2 for x <= -1 or NaN, pi/2 for x >= 1
int signInt(int a);
float signFloat(float x);  // NaN gives 0
float square(float x);
int addFlag(int value, int flag);
int removeFlag(int value, int flag);
float determinant2(float a, float b, float c, float d);
// Twice the signed area of the triangle p, q, r.
float orientation(const cVector2& p, const cVector2& q, const cVector2& r);

// Approximations (a few parts in a thousand for the square roots; the
// polynomials assume arguments near 0 and do no range reduction).
float fastInvSqrt(float x);
float fastInvSqrtPrecise(float x);
float fastSqrt(float x);
float fastSin(float x);
float polySin(float x);
float fastCos(float x);
float polyCos(float x);
float fastTan(float x);
float polyTan(float x);
float fastAtan(float x);
float polyAtan(float x);
float fastAsin(float x);
float fastAcos(float x);

// Where the segment start..end crosses the circle: the crossing, or the middle
// of the chord when both crossings lie on the segment. A zero-length segment
// gives false.
bool intersectSegmentCircle(const cVector2& centre, float radius, const cVector2& start,
                            const cVector2& end, cVector2& out);
// Crossing of two segments; false for parallel or collinear segments and for
// segments that do not reach each other.
bool intersectSegments(const cVector2& a1, const cVector2& a2, const cVector2& b1,
                       const cVector2& b2, cVector2& out);
// Uniform cubic B-spline point at t (0..1) of four control points.
cVector2& bsplinePoint(cVector2& out, const cVector2& p0, const cVector2& p1, const cVector2& p2,
                       const cVector2& p3, float t);
cVector2& bsplinePoint(cVector2& out, const cVector2 points[4], float t);

}  // namespace Engine
