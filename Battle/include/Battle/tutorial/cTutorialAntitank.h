// cTutorialAntitank: the anti-tank lesson (type 1, three stages). The enemy
// manager moves it to stage 1 when the first tank appears; the world moves
// it to 2 (pausing the battle and pointing at the third tower slot) five
// seconds of battle time later and to 3 thirty seconds after that; building
// the anti-tank tower ends it. The step keeps the battle time in its stage
// (scaled by the speed-up factor, standing still while paused), runs the
// world's glow, and keeps its tip at the slot while the battle stands still
// for it (cLessonHold): the lesson ended, the tip goes and the battle runs
// again.
#pragma once

#include "Battle/towers/cTowersBarV1.h"
#include "Battle/tutorial/cLessonHold.h"
#include "Progress/cTutorial.h"

class cTutorialAntitank : public cTutorial {
 public:
  // The hint that points at the anti-tank slot while the lesson holds the
  // battle.
  static constexpr unsigned kTip = 10;
  // The towers bar's slot of the anti-tank tower (the third), the one the
  // bar lights for this lesson.
  static constexpr int kAntitankSlot = cTowersBarV1::kAntitankSlot;
  explicit cTutorialAntitank(Engine::iXML* document) : cTutorial(1, document), m_hold(kTip) {}
  // The world's glow goes with the lesson.
  ~cTutorialAntitank() override;
  void update(float dt) override;
  // The lesson has just paused the battle (stage 2).
  void onBattleStopped() { m_hold.begin(); }
  // The towers bar has the anti-tank slot and the battle money covers it:
  // the lesson calls only then, and lets the battle go when the money is
  // spent elsewhere while it holds (back to stage 1, to call again).
  static bool isGunAffordable();

 private:
  bool m_tipAsked = false;
  cLessonHold m_hold;
};
