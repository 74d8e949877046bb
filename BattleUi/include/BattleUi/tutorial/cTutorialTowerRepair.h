// cTutorialTowerRepair: the repair lesson (type 7), the upgrade lesson's
// twin: a badly damaged tower glows with tip 6; while it is selected the
// panel's repair button glows; the lesson ends when the selected tower is
// back at full health or the repair button is pressed. A lesson deleted
// unfinished switches its glows off. The tower is named by its target id and
// the panel used only while it is the battle's.
#pragma once

#include "Progress/cTutorial.h"

class cTowerBase;
class cTowerInfo;

class cTutorialTowerRepair : public cTutorial {
 public:
  static constexpr unsigned kTip = 6;

  explicit cTutorialTowerRepair(Engine::iXML* document) : cTutorial(7, document) {}
  ~cTutorialTowerRepair() override;

  void setTargetTower(cTowerBase* tower, cTowerInfo* panel);
  // The player pressed the repair button: the glows go and the lesson ends.
  void onTowerRepaired();
  void update(float dt) override;
  void onTowerRemoved(const cTowerBase* tower) override;
  void onBattleUnloaded() override;

  cTowerBase* getTargetTower() const;
  cTowerInfo* getTowerInfo() const { return m_tower_info; }

 private:
  void setRepairGlow(bool on) const;

  int m_target_tower = -1;
  cTowerInfo* m_tower_info = nullptr;
};
