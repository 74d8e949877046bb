// cWave: one wave of a mission, a list of enemy groups. Each group releases
// `count` units of one unit type onto one path, the first at `start_time`
// seconds of the wave clock and then every `delta_time` seconds, at most one
// per group and step; a tank or motorcycle still standing on the entry point
// holds the group back by one interval per step in which it is due.
//
// Units are released through iWaveSpawner; while none is registered the wave
// loads no group and releases nothing. A group that cannot send a unit where
// the mission has a road is dropped at load with one "(WW) " line: an unknown
// unit type, a path id that names none of the mission's paths, or a count
// that is no number of units (negative, beyond kMaxGroupCount). The unknown
// unit types of a mission's waves may be gathered instead and said in one
// line for the mission (a units file that lost its units would otherwise
// give a line for nearly every group). The difficulty's factors are folded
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
  // The most units one group of a file may send: the campaign's largest
  // group has a few dozen; a count beyond this is a damaged number (a "-1"
  // read as four billion units), not a wave.
  static constexpr std::uint32_t kMaxGroupCount = 10000;

  // Where a wave is read from: named in the lines about dropped groups, with
  // the ids of the mission's paths a group may take. Without it (a wave read
  // alone) the lines name no file and every path id is taken.
  struct sSource {
    std::string file;
    int mission = -1;
    int wave = -1;
    const std::vector<int>* pathIds = nullptr;
    // When given, the enemy ids not in the unit table are added here (each
    // once) in place of a line per group, for sayUnknownEnemies.
    std::vector<std::string>* unknownEnemies = nullptr;
  };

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

  void load(Engine::iXML* waveElement, const sSource* source = nullptr);
  // One line for the groups of a mission of `file` dropped because their
  // enemy ids (`ids`) are not in the unit table, naming the table's file;
  // nothing when `ids` is empty.
  static void sayUnknownEnemies(const std::string& file, int mission,
                                const std::vector<std::string>& ids);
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
