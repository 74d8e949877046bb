/*
 * Turns a list of base points into a dense row of samples and answers position, angle and
 * nearest-point queries on it. build() runs a B-spline over each four neighbouring base points and
 * appends the results to m_samples, skipping those too close to the last one kept. The queries
 * read only m_samples, so edited base points show after rebuild(), and their t counts samples, not
 * distance.
 */
#include "Gfx/path/cSplinePath.h"

#include <cmath>

#include "Engine/MathHelpers.h"
#include "Engine/PlatformHelpers.h"

namespace {

float squaredDistance(const Engine::cVector2& p, float x, float y) {
  const float dx = p.x - x;
  const float dy = p.y - y;
  return dx * dx + dy * dy;
}

}  // namespace

cSplinePath::cSplinePath(unsigned reserve) {
  if (reserve) m_basePoints.reserve(reserve);
}

void cSplinePath::addBasePoint(const Engine::cVector2& point) { m_basePoints.push_back(point); }

int cSplinePath::insertBasePoint(const Engine::cVector2& point) {
  float best = 1e12f;
  int bestIndex = -1;
  for (std::size_t i = 0; i < m_basePoints.size(); ++i) {
    const float d = (m_basePoints[i] - point).getLength();
    if (d < best) {
      best = d;
      bestIndex = int(i);
    }
  }
  // No nearest point was found, as with an empty list, so the point becomes the last one.
  if (bestIndex < 0) {
    m_basePoints.push_back(point);
    return int(m_basePoints.size()) - 1;
  }
  // The point goes right after its nearest neighbour, whichever side it lies on; on equal
  // distances the earlier neighbour wins.
  m_basePoints.insert(m_basePoints.begin() + bestIndex + 1, point);
  return bestIndex + 1;
}

void cSplinePath::removeBasePoint(unsigned index) {
  if (index < m_basePoints.size()) m_basePoints.erase(m_basePoints.begin() + index);
}

void cSplinePath::setBasePoint(unsigned index, float x, float y) {
  if (index < m_basePoints.size()) m_basePoints[index] = Engine::cVector2(x, y);
}

bool cSplinePath::build() {
  if (m_basePoints.size() >= 3) {
    const Engine::cVector2 first = m_basePoints[0];
    const Engine::cVector2 second = m_basePoints[1];
    const Engine::cVector2 last = m_basePoints.back();
    const Engine::cVector2 beforeLast = m_basePoints[m_basePoints.size() - 2];
    // Extends both ends by mirroring: points (0,0) and (10,0) at the start put (-10,0) in front.
    // This changes m_basePoints itself, so a second build() would extend them again; rebuild()
    // restores the list for that reason.
    m_basePoints.insert(m_basePoints.begin(), first * 2.0f - second);
    m_basePoints.push_back(last * 2.0f - beforeLast);
  }
  const std::size_t want = std::size_t(kSamplesPerBasePoint) * m_basePoints.size();
  if (m_samples.capacity() < want) m_samples.reserve(want);

  const std::size_t count = m_basePoints.size();
  // Three base points have become five by now, so only lists of fewer than three stop here, with
  // no samples and still a true result.
  if (count < 4) {
    Engine::debugPrint("(EE) ** Path should contain 4 or more base points!");
    return true;
  }
  for (std::size_t i = 0; i + 3 < count; ++i) {
    for (float t = 0.0f; t <= 1.0f; t += 0.0005f) {
      Engine::cVector2 point;
      Engine::bsplinePoint(point, m_basePoints[i], m_basePoints[i + 1], m_basePoints[i + 2],
                           m_basePoints[i + 3], t);
      if (!m_samples.empty()) {
        const Engine::cVector2& prev = m_samples.back();
        // Each axis is tested alone, and one large enough step suffices. The negated form also
        // skips a NaN point once a sample exists.
        if (!(std::fabs(point.x - prev.x) >= kMinSampleDistance ||
              std::fabs(point.y - prev.y) >= kMinSampleDistance)) {
          continue;
        }
      }
      m_samples.push_back(point);
    }
  }
  return true;
}

void cSplinePath::rebuild() {
  const std::vector<Engine::cVector2> bases = m_basePoints;
  m_samples.clear();
  build();
  m_basePoints = bases;
}

bool cSplinePath::getSample(unsigned index, Engine::cVector2* out) const {
  if (index >= m_samples.size()) return false;
  *out = m_samples[index];
  return true;
}

bool cSplinePath::getPointAt(float t, Engine::cVector2* out) const {
  // Checked as floats first, so a huge or NaN t never reaches the conversion.
  if (!(t >= 0.0f) || !(t < float(m_samples.size()))) return false;
  const std::size_t i = std::size_t(t);
  // For very large counts the float conversion above can round up, so the index is checked again
  // as an integer.
  if (i >= m_samples.size()) return false;
  // The last sample has no successor and blends with itself: with 10 samples, t = 9.5 gives sample
  // 9, while t = 3.25 lies a quarter of the way from 3 to 4.
  const std::size_t j = i + 1 < m_samples.size() ? i + 1 : i;
  const float f = t - std::floor(t);
  *out = m_samples[i] + (m_samples[j] - m_samples[i]) * f;
  return true;
}

float cSplinePath::getAngleAt(unsigned index) const {
  if (m_samples.size() < 2) return 0.0f;
  // The angle is that of the step arriving at the sample; index 0 borrows the step to sample 1,
  // and an index past the end uses the last step.
  std::size_t k = index == 0 ? 1 : index;
  if (m_samples.size() - 1 < k) k = m_samples.size() - 1;
  return (m_samples[k] - m_samples[k - 1]).getAngle(nullptr);
}

unsigned cSplinePath::findNearestSample(float x, float y) const {
  float best = 1e13f;
  unsigned bestIndex = 0;
  for (std::size_t i = 0; i < m_samples.size(); ++i) {
    const float d = squaredDistance(m_samples[i], x, y);
    if (d < best) {
      best = d;
      bestIndex = unsigned(i);
    }
  }
  // Also 0 when there are no samples, so callers must check for that themselves.
  return bestIndex;
}

unsigned cSplinePath::findNearestSampleFrom(float x, float y, unsigned start) const {
  if (m_samples.empty()) return 0;
  if (start > m_samples.size() - 1) start = unsigned(m_samples.size() - 1);
  float best = 1e13f;
  unsigned bestIndex = 0;
  for (std::size_t i = start; i < m_samples.size(); ++i) {
    const float d = squaredDistance(m_samples[i], x, y);
    // Stops at the first sample that is no nearer, so the result is a local minimum around start.
    // Squared distances 9, 4, 1, 6 with start 1 take 4, then 1, stop at 6, and the backward walk
    // stops at 9: index 2.
    if (!(d < best)) break;
    best = d;
    bestIndex = unsigned(i);
  }
  for (std::size_t i = start; i-- > 0;) {
    const float d = squaredDistance(m_samples[i], x, y);
    if (!(d < best)) break;
    best = d;
    bestIndex = unsigned(i);
  }
  return bestIndex;
}
