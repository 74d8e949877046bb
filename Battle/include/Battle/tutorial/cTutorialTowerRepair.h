// cTutorialTowerRepair: the repair lesson (type 7), the upgrade lesson's
// twin: a badly damaged tower glows with tip 6; while it is selected the
// panel's repair button glows; the lesson ends when the selected tower is
// back at full health or the repair button is pressed. A lesson deleted
// unfinished switches its glows off.
#pragma once

#include "Battle/tutorial/cTutorialTowerLesson.h"

class cTutorialTowerRepair : public cTutorialTowerLesson {
 public:
  static constexpr unsigned kTip = 6;

  explicit cTutorialTowerRepair(Engine::iXML* document) : cTutorialTowerLesson(7, kTip, document) {}
  ~cTutorialTowerRepair() override;

  // The player pressed the repair button: the glows go and the lesson ends.
  void onTowerRepaired();
  void update(float dt) override;

 protected:
  bool canPayFor(cTowerBase& tower) const override;

 private:
  void setRepairGlow(bool on) const;
};
