// cPath: a level path. A spline path with an identity, alternative
// ("satellite") paths that enemies may switch to, and the sample ranges that
// run over bridges.
//
// Satellites are not owned. The links are kept on both sides, so paths of a
// world may be destroyed in any order: a destroyed path drops out of the
// satellite lists of the paths that held it and releases its own satellites.
#pragma once

#include <utility>
#include <vector>

#include "Gfx/path/cSplinePath.h"

class cPath : public cSplinePath {
 public:
  // A bridge end counts as on the path within this distance (units).
  static constexpr float kBridgeSnapDistance = 50.0f;

  explicit cPath(unsigned reserve = 0);
  ~cPath() override;
  cPath(const cPath&) = delete;
  cPath& operator=(const cPath&) = delete;

  int getId() const { return m_id; }
  void setId(int id) { m_id = id; }
  // The number of paths that list this one among their satellites.
  int getHolderCount() const { return int(m_holders.size()); }

  void addSatellitePath(cPath* satellite);
  // Removes the first occurrence; nothing when it is not there.
  void removeSatellitePath(cPath* satellite);
  bool hasSatellitePath(const cPath* satellite) const;
  const std::vector<cPath*>& getSatellites() const { return m_satellites; }

  // A satellite picked with the engine's generator and, in outIndex, its
  // sample nearest to this path's sample `sampleIndex` (a local search from
  // the same index). Null when there are no satellites or the index is not a
  // sample of this path.
  cPath* pickRandomSatellite(unsigned sampleIndex, unsigned* outIndex) const;

  // Records the bridge on every satellite (and theirs, each path once), then on
  // this path when both ends lie within kBridgeSnapDistance of its samples.
  void addBridge(float enterX, float enterY, float exitX, float exitY);
  // True when first <= t <= second for one of the bridges.
  bool isOnBridge(float t) const;
  // True when the point at t is within 50 units of either end of a bridge.
  bool isNearBridgeEnd(float t) const;
  const std::vector<std::pair<unsigned, unsigned>>& getBridges() const { return m_bridges; }

 private:
  void addBridgeOnce(float enterX, float enterY, float exitX, float exitY,
                     std::vector<const cPath*>& visited);

  int m_id = -1;
  std::vector<cPath*> m_holders;                         // paths listing this one as a satellite
  std::vector<cPath*> m_satellites;                      // not owned
  std::vector<std::pair<unsigned, unsigned>> m_bridges;  // sample ranges, first <= second
};
