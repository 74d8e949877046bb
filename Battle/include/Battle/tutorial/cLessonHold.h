// cLessonHold: a lesson that stops the battle says why for exactly as long as
// the battle stands still for it. The lesson begins the hold right after it
// paused the battle and tells where its tip points (asked anew whenever the
// tip is asked for, so it follows a new window size); from then on the tip
// stays on screen: the player's clicks and drops do not close it, and when a
// dialog or a new window size took it away it is asked for again once no
// dialog is up. The hold ends when the player resumes the battle (the tip
// goes with it), or when the lesson ends it (done, its tower gone, or what
// it asks for out of reach): the tip goes and the battle runs again. A step
// deleted while it holds (the profile reloaded, the battle left) only lets
// its tip go. While any hold stands, the battle's other ways to start (the
// speed-up) wait: isAnyHolding.
#pragma once

#include <functional>

struct ToolTipTarget;

class cLessonHold {
 public:
  explicit cLessonHold(unsigned tip) : m_tip(tip) {}
  ~cLessonHold() { forget(); }
  cLessonHold(const cLessonHold&) = delete;
  cLessonHold& operator=(const cLessonHold&) = delete;

  // The lesson has just paused the battle (nothing when it is not paused).
  void begin();
  // What the tip names and what it leaves in view (the balloon goes beside
  // the target, clear of the rest), in screen coordinates, asked each time
  // the tip is asked for; false: nowhere now (the tip waits). Until given,
  // the tip waits.
  using TargetSource = std::function<bool(ToolTipTarget&)>;
  void pointAround(TargetSource where);
  // Every update of the lesson: follows the pause, keeps the tip up.
  void update();
  // The lesson lets the battle go: the tip goes and the battle runs again.
  void end();
  // The tip goes and the hold is forgotten; the battle is not touched.
  void forget();
  bool isHolding() const { return m_holding; }
  // Some lesson holds the battle now.
  static bool isAnyHolding() { return s_holding > 0; }

 private:
  void releaseTip();
  void setHolding(bool holding);
  void askTip();

  unsigned m_tip;
  bool m_holding = false;
  TargetSource m_around;
  // Holds standing now, in every lesson.
  static int s_holding;
};
