// cLessonHold: a lesson that stops the battle says why for exactly as long as
// the battle stands still for it. The lesson begins the hold right after it
// paused the battle and tells where its tip points; from then on the tip
// stays on screen: the player's clicks and drops do not close it, and when a
// dialog or a new window size took it away it is asked for again once no
// dialog is up. The hold ends when the player resumes the battle (the tip
// goes with it), or when the lesson ends it (done, or its tower gone): the tip
// goes and the battle runs again. A step deleted while it holds (the profile
// reloaded, the window resized, the battle left) only lets its tip go.
#pragma once

#include "Engine/cVector2.h"

class cLessonHold {
 public:
  explicit cLessonHold(unsigned tip) : m_tip(tip) {}
  ~cLessonHold() { forget(); }
  cLessonHold(const cLessonHold&) = delete;
  cLessonHold& operator=(const cLessonHold&) = delete;

  // The lesson has just paused the battle (nothing when it is not paused).
  void begin();
  // Where the tip points, in screen coordinates; until then it waits.
  void pointAt(const Engine::cVector2& point);
  // Every update of the lesson: follows the pause, keeps the tip up.
  void update();
  // The lesson lets the battle go: the tip goes and the battle runs again.
  void end();
  // The tip goes and the hold is forgotten; the battle is not touched.
  void forget();

 private:
  void releaseTip();

  unsigned m_tip;
  bool m_holding = false;
  bool m_hasPoint = false;
  Engine::cVector2 m_point{0.0f, 0.0f};
};
