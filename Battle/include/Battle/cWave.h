// cWave: one wave of a mission, a list of enemy groups. Each group releases
// `count` units of one unit type onto one path, the first at `start_time`
// seconds of the wave clock and then every `delta_time` seconds, at most one
// per group and step; a tank or motorcycle still standing on the entry point
// holds the group back by one interval per step in which it is due.
//
// Units are released through iWaveSpawner; while none is registered the wave
// loads no group and releases nothing. The difficulty's factors are folded
// into health, hit power, attack and movement speed at load; the factors as
// the file gives them are kept beside, for a writer of the level.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Battle/sWaveModifiers.h"

namespace Engine {
class iXML;
}
class cWaveTrails;

class cWave {
 public:
  // How far around an entry point constructions and vehicles block it (units).
  static constexpr float kEntryRadius = 45.0f;

  struct sEnemyGroup {
    int unitType = -1;
    std::uint32_t color = 0;
    std::uint32_t remaining = 0;
    std::uint32_t pathId = 0;
    std::uint32_t boss = 0;  // cleared once the boss is announced
    float nextRelease = 0.0f;
    float deltaTime = 0.0f;
    sWaveModifiers modifiers;  // with the difficulty folded in
    std::uint32_t order = 0;
    std::uint32_t count = 0;
    float startTime = 0.0f;
    // As the file gives them.
    int kind = -1;
    std::string enemyName;
    std::uint32_t fileBoss = 0;
    sWaveModifiers fileModifiers;
  };
  struct sGroupInfo {
    float nextRelease = 0.0f;
    float startTime = 0.0f;
    float healthFactor = 1.0f;
    int unitKind = -1;
  };

  cWave() = default;
  virtual ~cWave() = default;

  void load(Engine::iXML* waveElement);
  void reset();
  // Hands the wave's paths to the trails, when there are trails.
  void start(cWaveTrails* trails = nullptr);
  // Releases what is due at this wave time; true when no group has units left.
  bool update(float waveTime);
  void collectGroupsByPath(std::map<std::uint32_t, std::vector<sGroupInfo>>& out,
                           const float& time) const;
  int getGroupCount() const { return static_cast<int>(m_groups.size()); }
  const std::vector<sEnemyGroup>& getGroups() const { return m_groups; }
  std::vector<sEnemyGroup>& getGroups() { return m_groups; }
  bool hasUnitKind(int kind) const { return kind >= 0 && kind < 4 && m_kindFlags[kind] != 0; }

 private:
  void release(sEnemyGroup& group);

  std::uint8_t m_kindFlags[4] = {0, 0, 0, 0};
  std::vector<sEnemyGroup> m_groups;
};
