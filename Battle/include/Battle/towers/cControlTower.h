// cControlTower: the tower that owns interceptor fighters. It waves a flag,
// shows an aiming effect when its gun hands an aircraft to its interceptors,
// and keeps its interceptor count in step with its level. The interceptors
// themselves live in the interceptors manager (cInterceptorsManager), filed
// under the tower's target id; without that manager the tower has none.
#pragma once

#include <string>

#include "Battle/towers/cTowerBase.h"

class gfxAnimation2;

class cControlTower : public cTowerBase {
 public:
  // Save records a control tower may carry; more means the save is damaged.
  static constexpr int kMaxSavedInterceptors = 64;

  cControlTower(Engine::iXML* world, int type, cNode* node, bool noInterceptors);
  ~cControlTower() override;

  // The base record, then int32 n and n interceptor records.
  void save(Engine::iFile* file) override;
  void restore(Engine::iFile* file) override;
  static bool checkRecord(cSaveReader& reader);

  void takeDamage(const float& damage, const Engine::cVector2& hitPoint,
                  const int& damageKind) override;
  void drawPlatform(float alpha) override;
  bool update(float dt, bool fire) override;
  void setPosition(const Engine::cVector2& position) override;
  void copyState(cTowerBase* source) override;
  void restoreHealth() override;
  void setLevel(std::int32_t level) override;
  void playAimEffect() override;

  bool hasNoInterceptors() const { return m_noInterceptors; }
  gfxAnimation2* getFlag() const { return m_flag; }
  const std::string& getAimingEffectName() const { return m_aimingEffectName; }

 private:
  void topUpInterceptors();

  gfxAnimation2* m_flag = nullptr;
  Engine::cVector2 m_flagOffset;
  bool m_noInterceptors;
  std::string m_aimingEffectName;
};
