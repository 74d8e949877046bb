// cHeroTowerProperties: the record of one hero tower the player owns across
// battles: its tower type (the root of its world's tower tree), the highest
// experience reached, how deep it has been upgraded and along which branches,
// and the world whose tree it belongs to. Held and copied by value (deck,
// collection, hero slots). Its text form is stored in the profile; its save
// record (length, then the text) goes into the mid-mission save.
#pragma once

#include <cstdint>
#include <string>

#include "Progress/iSerializable.h"

class cHeroTowerProperties final : public iSerializable {
 public:
  // The longest save-record text restore accepts: a real record is a few
  // dozen bytes, a longer length means the save is damaged.
  static constexpr std::uint32_t kMaxRecordText = 4096;

  // An empty record is type -1 with zeros.
  explicit cHeroTowerProperties(int type = -1, float experience = 0.0f, int depth = 0,
                                int sublevel = 0);
  cHeroTowerProperties(const cHeroTowerProperties&) = default;
  cHeroTowerProperties& operator=(const cHeroTowerProperties&) = default;
  bool operator==(const cHeroTowerProperties& other) const {
    return m_type == other.m_type && m_experience == other.m_experience &&
           m_depth == other.m_depth && m_sublevel == other.m_sublevel && m_path == other.m_path &&
           m_flag == other.m_flag && m_world == other.m_world;
  }

  // "type experience depth sublevel flag world path": six numbers each
  // followed by one space, then the path; experience as printf's %g.
  std::string toString() const;
  // Reads the text form over the record. Null changes nothing; the first
  // read that fails leaves its field and every later one unchanged (the type
  // alone becomes 0 when the text does not start with a number).
  void fromString(const char* text);
  // Whether the text is a record the game writes: its six numbers all there
  // (the flag 0 or 1), the path after them optional.
  static bool isRecordText(const char* text);

  void save(Engine::iFile* file) override;
  // Reads a save record. A length above kMaxRecordText or beyond the bytes
  // that follow fails: the record is unchanged, "(WW) " is logged and the
  // result is false (restoreChecked), so the caller can refuse the save.
  void restore(Engine::iFile* file) override;
  bool restoreChecked(Engine::iFile* file);

  // The branch chosen at a depth: 0 or 1; -1 past the path or for a filler.
  int getBranch(unsigned depth) const;
  // Records the branch at a depth, filling shorter paths with "/".
  void setBranch(unsigned depth, int branch);

  int m_type = -1;
  float m_experience = 0.0f;
  int m_depth = 0;
  int m_sublevel = 0;
  std::string m_path;
  bool m_flag = false;
  unsigned m_world = 0;
};
