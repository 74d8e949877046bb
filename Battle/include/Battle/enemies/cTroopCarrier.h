// cTroopCarrier: every unit has one. When a unit whose type carries troops
// dies, its carrier turns the wreck into a base that releases the carried
// units one after another onto the same path, with the owner's colour and
// wave factors.
#pragma once

#include <cstdint>
#include <memory>

#include "Battle/sWaveModifiers.h"
#include "Engine/cVector2.h"

class gfxAnimation2;
namespace Engine {
class iXML;
}

class cTroopCarrier {
 public:
  cTroopCarrier(Engine::iXML* unitNode, std::uint32_t color);
  virtual ~cTroopCarrier();

  void onUnitDestroyed(int pathId, float progress, bool killedByStrike);
  void storeWaveModifiers(const sWaveModifiers& modifiers) { m_waveModifiers = modifiers; }
  bool isActive() const { return m_active; }
  int getCount() const { return m_count; }
  int getContainedId() const { return m_containedId; }
  float getDeltaTime() const { return m_deltaTime; }
  const sWaveModifiers& getWaveModifiers() const { return m_waveModifiers; }

  void update(float dt);
  void draw(const Engine::cVector2& position, float angle);

 private:
  bool m_active = false;
  std::uint32_t m_color;
  int m_pathId = 0;
  float m_progress = 0.0f;
  bool m_killedByStrike = false;
  int m_containedId = -1;
  int m_count = 0;
  float m_deltaTime = 0.0f;
  float m_timer = 0.0f;
  std::unique_ptr<gfxAnimation2> m_animation;
  sWaveModifiers m_waveModifiers;
};
