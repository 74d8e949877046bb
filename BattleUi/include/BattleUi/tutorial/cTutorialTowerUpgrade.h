// cTutorialTowerUpgrade: the upgrade lesson (type 6). The towers manager
// points it at a tower ready for an upgrade the player can pay: the tower
// glows and tip 5 points at it; once selected, the tower panel's upgrade
// buttons glow instead; the lesson ends when the selected tower is upgraded.
// The tower is named by its target id and the panel is used only while it
// is the battle's, so a tower gone or a battle unloaded is never touched.
#pragma once

#include "Progress/cTutorial.h"

class cTowerBase;
class cTowerInfo;

class cTutorialTowerUpgrade : public cTutorial {
 public:
  static constexpr unsigned kTip = 5;

  explicit cTutorialTowerUpgrade(Engine::iXML* document) : cTutorial(6, document) {}

  // Points the lesson at the tower (null: none) and the panel.
  void setTargetTower(cTowerBase* tower, cTowerInfo* panel);
  // The player upgraded a tower: the lesson ends.
  void onTowerUpgraded();
  void update(float dt) override;
  void onTowerRemoved(const cTowerBase* tower) override;
  void onBattleUnloaded() override;

  cTowerBase* getTargetTower() const;
  cTowerInfo* getTowerInfo() const { return m_tower_info; }

 private:
  int m_target_tower = -1;
  cTowerInfo* m_tower_info = nullptr;
};
