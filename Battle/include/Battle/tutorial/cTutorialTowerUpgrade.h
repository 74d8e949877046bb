// cTutorialTowerUpgrade: the upgrade lesson (type 6). The towers manager
// points it at a tower ready for an upgrade the player can pay: the tower
// glows and tip 5 points at it; once selected, the tower panel's upgrade
// buttons glow instead; the lesson ends when the selected tower is upgraded.
// A lesson deleted unfinished switches its glows off.
#pragma once

#include "Battle/tutorial/cTutorialTowerLesson.h"

class cTutorialTowerUpgrade : public cTutorialTowerLesson {
 public:
  static constexpr unsigned kTip = 5;

  explicit cTutorialTowerUpgrade(Engine::iXML* document)
      : cTutorialTowerLesson(6, kTip, document) {}
  ~cTutorialTowerUpgrade() override;

  // The player upgraded a tower: the lesson ends.
  void onTowerUpgraded();
  void update(float dt) override;

 protected:
  bool canPayFor(cTowerBase& tower) const override;
};
