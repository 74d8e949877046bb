// cTutorialUnpauseGame: the unpause lesson (type 2). Once a tower stands on
// the field while the battle is paused, the pause button is highlighted
// (with tip 2) until the pause state changes. Runs whenever a battle is
// loaded; draws nothing of its own.
#pragma once

#include "Progress/cTutorial.h"

class cTutorialUnpauseGame : public cTutorial {
 public:
  explicit cTutorialUnpauseGame(Engine::iXML* document) : cTutorial(2, document) {}
  void update(float dt) override;

 private:
  // The pause flag as the step saw it when it highlighted the button.
  bool m_pause_seen = false;
};
