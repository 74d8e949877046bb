// cKatysha: the rocket launcher of a type-2 tower. Instead of shooting at a
// unit it bombards a stretch of the unit's path: it picks the stretch where
// the unit will be when the shells land, marks every impact point for the
// aiming time, turns toward it and fires a salvo: the middle shell first,
// then pairs further out on both sides, each pair timed to land together.
// A launcher whose bullet has no definition never fires.
#pragma once

#include <string>

#include "Progress/cArray.h"
#include "Battle/towers/cGun.h"

class cPath;

class cKatysha : public cGun {
 public:
  // World distance to path samples.
  static constexpr float kSamplesPerUnit = 1.9230769f;
  // World units across the impact marker effect at scale 1; it is scaled to
  // the shells' blast (2 x range).
  static constexpr float kMarkerEffectSize = 106.0f;

  cKatysha(Engine::iXML* element, cTowerBase* tower);
  ~cKatysha() override;

  float getReloadTimeLeft() override { return m_reloadLeft; }
  void setTarget(cEnemyBase* unit) override;
  void draw(int part, float alpha) override;
  float update(float dt) override;
  // Announces a salvo at the unit (nothing for null).
  void launchShells(cEnemyBase* unit);

  bool isSalvoActive() const { return m_salvoActive; }
  std::uint32_t getSalvoStep() const { return m_salvoStep; }
  float getShellTimer() const { return m_shellTimer; }
  float getAreaPosition() const { return m_areaPosition; }
  cPath* getAreaPath() const { return m_areaPath; }
  cEmitter* getAreaMarker() const { return m_areaMarker; }
  bool hasDefinition() const { return m_hasDefinition; }

 private:
  void fireStep();
  bool pathPoint(float position, Engine::cVector2& out) const;
  void launchShell(const Engine::cVector2& launch, const Engine::cVector2& impact,
                   const Engine::cVector2& exhaust, float speed);

  bool m_salvoActive = false;
  float m_shellTimer = 0.0f;
  std::uint32_t m_salvoStep = 0;
  float m_reloadLeft = 0.0f;
  cArray<float, 3> m_aimingTimes;
  cArray<unsigned int, 3> m_shells;
  cArray<float, 3> m_stepDelays;
  cArray<float, 3> m_blastRanges;
  cArray<float, 3> m_shellSpeeds;
  cPath* m_areaPath = nullptr;
  float m_areaPosition = 0.0f;
  std::string m_exhaustEffectName;
  cEmitter* m_areaMarker = nullptr;
  bool m_hasDefinition = false;
};
