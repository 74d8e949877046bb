// cMissionManager: what a mission holds beside its geometry: the waves with
// the wave clock, the player's base, the decorative objects and the screen
// background's particles. The world makes a new one at every mission load and
// owns it; it owns its waves.
//
// The wave clock counts seconds since the current wave started, scaled by the
// clock factor (the battle's freeze factor while the freeze supply is on).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Battle/cBox.h"
#include "Engine/cVector2.h"
#include "Progress/iSerializable.h"

namespace Engine {
class iXML;
}
class cBackground;
class cWave;
class cWaveTrails;
class gfxAnimation2;
class cSaveReader;

class cMissionManager : public iSerializable {
 public:
  struct sObject {
    unsigned id = 0;
    Engine::cVector2 position;  // with the field offset
  };

  cMissionManager();
  virtual ~cMissionManager();

  // "objectslist", "objects" and "base" of the background element.
  void load(Engine::iXML* background, const Engine::cVector2& fieldOffset);
  // The screen background's particles, placed with the screen offset.
  void loadBackground(Engine::iXML* background, const Engine::cVector2& screenOffset);

  void addWave(cWave* wave);  // takes ownership
  // The index wraps at the wave count unless a tournament runs.
  void startWave(int index, cWaveTrails* trails = nullptr);
  void update(float dt);
  void draw(bool ruined);
  void setTint(std::uint32_t color);

  int getCurrentWaveIndex() const { return m_current; }
  int getWaveCount() const { return static_cast<int>(m_waves.size()); }
  cWave* getWave(int index) const;
  const float& getWaveClock() const { return m_clock; }
  bool isAllReleased() const { return m_allReleased; }
  void setClockFactor(float factor) { m_clockFactor = factor; }
  cBox& getBox() { return m_box; }
  const std::vector<sObject>& getObjects() const { return m_objects; }
  std::size_t getPaletteSize() const { return m_palette.size(); }

  // Stream: float32 the base's health fraction.
  void save(Engine::iFile* file) override;
  void restore(Engine::iFile* file) override;
  static bool check(cSaveReader& reader);

 private:
  std::vector<std::unique_ptr<cWave>> m_waves;
  std::vector<std::unique_ptr<gfxAnimation2>> m_palette;
  std::vector<sObject> m_objects;
  std::unique_ptr<cBackground> m_background;
  cBox m_box;
  int m_current = 0;
  float m_clock = 0.0f;
  float m_clockFactor = 1.0f;
  bool m_allReleased = false;
};
