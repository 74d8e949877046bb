/*
 * Links sampled paths to one another and marks stretches of them as bridges. A link is stored on
 * both sides, in m_satellites of one path and m_holders of the other, so a path being destroyed
 * can take itself out of its neighbours' lists. Bridges are pairs of sample indices, so the
 * samples must be built before addBridge() is called.
 */
#include "Gfx/path/cPath.h"

#include <algorithm>

#include "Engine/MathHelpers.h"

namespace {

// Removes the first occurrence.
void eraseOne(std::vector<cPath*>& list, const cPath* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

cPath::cPath(unsigned reserve) : cSplinePath(reserve) {}

cPath::~cPath() {
  // A satellite linked twice is visited twice, and each visit removes one matching holder entry.
  for (cPath* satellite : m_satellites) eraseOne(satellite->m_holders, this);
  for (cPath* holder : m_holders) {
    // Drops all entries for this path at once, so a holder listed twice has nothing left to remove
    // on the second visit.
    holder->m_satellites.erase(
        std::remove(holder->m_satellites.begin(), holder->m_satellites.end(), this),
        holder->m_satellites.end());
  }
}

void cPath::addSatellitePath(cPath* satellite) {
  if (!satellite) return;
  // Duplicates are accepted: a path linked twice has two entries on both sides and twice the
  // chance in pickRandomSatellite().
  m_satellites.push_back(satellite);
  satellite->m_holders.push_back(this);
}

void cPath::removeSatellitePath(cPath* satellite) {
  auto it = std::find(m_satellites.begin(), m_satellites.end(), satellite);
  if (it == m_satellites.end()) return;
  m_satellites.erase(it);
  // A pointer that isn't linked has returned above without being dereferenced.
  eraseOne(satellite->m_holders, this);
}

bool cPath::hasSatellitePath(const cPath* satellite) const {
  return std::find(m_satellites.begin(), m_satellites.end(), satellite) != m_satellites.end();
}

cPath* cPath::pickRandomSatellite(unsigned sampleIndex, unsigned* outIndex) const {
  if (m_satellites.empty() || sampleIndex >= m_samples.size()) return nullptr;
  cPath* satellite = m_satellites[unsigned(Engine::nextRandom()) % m_satellites.size()];
  const Engine::cVector2& here = m_samples[sampleIndex];
  // The index on this path is only the starting guess on the satellite, which clamps it to its own
  // length. A satellite without samples yields index 0.
  const unsigned index = satellite->findNearestSampleFrom(here.x, here.y, sampleIndex);
  if (outIndex) *outIndex = index;
  return satellite;
}

void cPath::addBridge(float enterX, float enterY, float exitX, float exitY) {
  std::vector<const cPath*> visited;
  addBridgeOnce(enterX, enterY, exitX, exitY, visited);
}

void cPath::addBridgeOnce(float enterX, float enterY, float exitX, float exitY,
                          std::vector<const cPath*>& visited) {
  // Satellite links from a world file may form cycles: each path once.
  if (std::find(visited.begin(), visited.end(), this) != visited.end()) return;
  visited.push_back(this);
  // Satellites come before the checks below, so a path that is empty or too far away still passes
  // the bridge on.
  for (cPath* satellite : m_satellites) {
    satellite->addBridgeOnce(enterX, enterY, exitX, exitY, visited);
  }
  if (m_samples.empty()) return;
  const unsigned a = findNearestSample(enterX, enterY);
  const unsigned b = findNearestSample(exitX, exitY);
  const Engine::cVector2 enter(enterX, enterY), exit(exitX, exitY);
  if ((m_samples[a] - enter).getLength() > kBridgeSnapDistance) return;
  if ((m_samples[b] - exit).getLength() > kBridgeSnapDistance) return;
  // Smaller index first, as isOnBridge() expects: a = 40 and b = 12 are stored as (12, 40), so t =
  // 40 is on the bridge and t = 40.5 is not.
  m_bridges.emplace_back(std::min(a, b), std::max(a, b));
}

bool cPath::isOnBridge(float t) const {
  for (const auto& bridge : m_bridges) {
    if (float(bridge.first) <= t && t <= float(bridge.second)) return true;
  }
  return false;
}

bool cPath::isNearBridgeEnd(float t) const {
  if (m_bridges.empty()) return false;
  Engine::cVector2 point;
  if (!getPointAt(t, &point)) point = Engine::cVector2();
  const auto near = [&point](unsigned index, const std::vector<Engine::cVector2>& samples) {
    const Engine::cVector2 end = index < samples.size() ? samples[index] : Engine::cVector2();
    const float dx = point.x - end.x;
    const float dy = point.y - end.y;
    // Compares squares to avoid a root: the limit is 50 units, itself excluded. dx = 30 and dy =
    // 40 give exactly 2500, which is not near.
    return double(dx) * double(dx) + double(dy) * double(dy) < 2500.0;
  };
  for (const auto& bridge : m_bridges) {
    if (near(bridge.first, m_samples) || near(bridge.second, m_samples)) return true;
  }
  return false;
}
