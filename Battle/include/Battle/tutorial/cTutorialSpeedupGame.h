// cTutorialSpeedupGame: the speed-up lesson (type 11). After the unpause
// lesson was seen, once a tower stands on the field it lights the speed-up
// button (with tip 9) while the battle runs, until speed-up is on. It never
// speaks of ">>" over a battle that stands still: while the player keeps the
// battle paused it lights the pause button with its words (tip 2) instead,
// the way on, and while another lesson holds the battle it lights neither.
// A battle that waits paused before anything is built (a retried or a later
// mission) gets the pause button's words too, unless the first lesson's hand
// is showing how to build.
#pragma once

#include "Progress/cTutorial.h"

class cGame;

class cTutorialSpeedupGame : public cTutorial {
 public:
  explicit cTutorialSpeedupGame(Engine::iXML* document) : cTutorial(11, document) {}
  void update(float dt) override;

 private:
  enum Lit { kNone, kPauseButton, kSpeedUpButton };
  // Lights that button (and no other) with its words.
  void light(cGame& game, Lit lit);

  Lit m_lit = kNone;
};
