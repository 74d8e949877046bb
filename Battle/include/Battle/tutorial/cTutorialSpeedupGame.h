// cTutorialSpeedupGame: the speed-up lesson (type 11). After the unpause
// lesson was seen, once a tower stands on the field and the battle runs,
// the speed-up button is highlighted (with tip 9) until speed-up is on.
#pragma once

#include "Progress/cTutorial.h"

class cTutorialSpeedupGame : public cTutorial {
 public:
  explicit cTutorialSpeedupGame(Engine::iXML* document) : cTutorial(11, document) {}
  void update(float dt) override;
};
