// cTutorialTowerLesson: what the upgrade and repair lessons share. The
// towers manager pauses the battle and points the lesson at a tower: it glows
// and the lesson's tip points at it, and stays while the battle stands still
// for the lesson (cLessonHold); the lesson done or its tower gone, the tip
// goes and the battle runs again; so it does when the money for what the
// lesson asks is spent elsewhere meanwhile. The tower is named by its target
// id and the tower panel is used only while it is the battle's, so a tower
// gone is never touched.
#pragma once

#include "Battle/tutorial/cLessonHold.h"
#include "Progress/cTutorial.h"

class cTowerBase;
class cTowerInfo;

class cTutorialTowerLesson : public cTutorial {
 public:
  // Points the lesson at the tower (null: none) and the panel.
  void setTargetTower(cTowerBase* tower, cTowerInfo* panel);
  void onTowerRemoved(const cTowerBase* tower) override;

  cTowerBase* getTargetTower() const;
  cTowerInfo* getTowerInfo() const { return m_tower_info; }

 protected:
  cTutorialTowerLesson(unsigned type, unsigned tip, Engine::iXML* document)
      : cTutorial(type, document), m_hold(tip) {}
  // The battle money covers what the lesson asks of that tower.
  virtual bool canPayFor(cTowerBase& tower) const = 0;
  // A lesson never holds the battle on an action the player cannot take:
  // with the money gone the hold ends (the lesson itself goes on).
  void letBattleGoWhenUnaffordable();

  int m_target_tower = -1;
  cTowerInfo* m_tower_info = nullptr;
  // The battle paused for this lesson, and its tip.
  cLessonHold m_hold;
};
