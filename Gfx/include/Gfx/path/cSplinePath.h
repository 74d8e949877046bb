// cSplinePath: base (control) points turned into a dense polyline of samples
// along a uniform cubic B-spline. A position on the path is a fractional
// sample index: t = 3.25 lies a quarter of the way from sample 3 to sample 4.
//
// build() appends two phantom end points to the base points (when there are at
// least 3) and appends its samples to those already held; rebuild() starts
// from fresh samples and keeps the base points as they were.
#pragma once

#include <vector>

#include "Engine/cVector2.h"

class cSplinePath {
 public:
  // Curve evaluations per segment (t steps of 0.0005 from 0 while below 1).
  static constexpr unsigned kStepsPerSegment = 2000;
  // A new sample is kept only when it moved at least this far in x or in y.
  static constexpr float kMinSampleDistance = 0.5f;
  // Room reserved for samples, per base point.
  static constexpr unsigned kSamplesPerBasePoint = 150;

  explicit cSplinePath(unsigned reserve = 0);
  virtual ~cSplinePath() = default;

  void addBasePoint(const Engine::cVector2& point);
  // Inserts `point` right after the nearest base point (the first of equals)
  // and returns its index; appends it when there is none.
  int insertBasePoint(const Engine::cVector2& point);
  // Nothing when `index` is out of range.
  void removeBasePoint(unsigned index);
  // Moves that base point (the curve is not rebuilt); nothing out of range.
  void setBasePoint(unsigned index, float x, float y);
  unsigned getBasePointCount() const { return unsigned(m_basePoints.size()); }
  const std::vector<Engine::cVector2>& getBasePoints() const { return m_basePoints; }

  // Fewer than 3 base points make no samples (logged). Always true.
  bool build();
  void rebuild();

  unsigned getSampleCount() const { return unsigned(m_samples.size()); }
  // False when `index` is out of range.
  bool getSample(unsigned index, Engine::cVector2* out) const;
  // The point at the fractional sample index t; false when t is negative or
  // not below the sample count. The last sample repeats past its own index.
  bool getPointAt(float t, Engine::cVector2* out) const;
  // Direction (radians, atan2) of the step into sample `index` (index 0 uses
  // the step into sample 1). 0 when the path has fewer than 2 samples.
  float getAngleAt(unsigned index) const;
  // The nearest sample by squared distance, the first of equals; 0 when empty.
  unsigned findNearestSample(float x, float y) const;
  // A local search from `start`: forward while samples get closer, then
  // backward from start - 1 against the best so far. 0 when empty.
  unsigned findNearestSampleFrom(float x, float y, unsigned start) const;

 protected:
  std::vector<Engine::cVector2> m_basePoints;
  std::vector<Engine::cVector2> m_samples;
};
