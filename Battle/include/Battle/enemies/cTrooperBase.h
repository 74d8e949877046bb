// cTrooperBase: infantry. Barbed wire under its feet slows and then hurts
// it; a hedgehog or vehicle blocking its path sends it onto one of the
// path's satellite paths, and back once the way is clear. Its home path
// (getPath) never changes after setPath.
#pragma once

#include "Battle/enemies/cEnemyBase.h"

class cTrooperBase : public cEnemyBase {
 public:
  // Seconds between checks for barbed wire and for a blocked way.
  static constexpr float kWireCheckPeriod = 0.1f;
  static constexpr float kDetourCheckPeriod = 0.8f;
  // Samples ahead of and behind the unit at which the way is checked.
  static constexpr float kLookAhead = 80.0f;
  static constexpr float kLookBehind = 30.0f;

  cTrooperBase(Engine::iXML* node, int unitId);

  int update(float dt) override;
  void setPath(cPath* path, float progress) override;
  cPath* getPath() override { return m_homePath; }
  int getKind() override { return kInfantry; }
  bool moveAlongPath(const float& dt) override;
  void updateAppearance(const float& dt) override;

  bool isWalkingStraight() const { return m_walkingStraight; }
  float getWireSlowFactor() const { return m_wireSlowFactor; }
  // The path the unit is on now (a satellite while on a detour).
  cPath* getCurrentPath() const { return m_path; }

 private:
  void checkWire();
  void checkBlocking();
  bool isBlockedAt(cPath* path, float sample, bool compareBridge);

  bool m_walkingStraight = false;
  float m_wireSlowFactor = 1.0f;
  cPath* m_homePath = nullptr;
  float m_detourCheckTimer = 0.0f;
  float m_wireCheckTimer = 0.0f;
  float m_wireDamage = 0.0f;
  float m_wireSlowTime = 0.0f;
  float m_walkAngle = 0.0f;
};
