// TweenAutoParam: a tween that listens to its own tweener and pushes its value
// to a target object when it starts and at every step. On completion it leaves
// the tweener's listener list and, when created with deleteOnComplete, is
// deleted by that tweener as soon as the step ends (Tweener::deleteAfterWalk);
// otherwise its owner deletes it (after it has left the tweener).
#pragma once

#include "Gfx/tween/Tweener.h"
#include "Gfx/tween/TweenerListener.h"
#include "Gfx/tween/TweenerParam.h"

class TweenAutoParam : public tween::TweenerParam, public tween::TweenerListener {
 public:
  TweenAutoParam(float time, int transition, int easeType, float delay, bool deleteOnComplete);
  ~TweenAutoParam() override = default;

  // Adds the property records that move the value towards its destination.
  virtual void initProperties() = 0;
  // Adds the records of the way back.
  virtual void initReturnProperties() = 0;
  // Pushes the current value to the target.
  virtual void applyToTarget() = 0;

  void onStart(tween::TweenerParam* tween) override;
  void onStep(tween::TweenerParam* tween) override;
  void onComplete(tween::TweenerParam* tween) override;

  tween::Tweener* getTweener() const { return m_tweener; }
  bool deletesOnComplete() const { return m_deleteOnComplete; }

 protected:
  tween::Tweener* m_tweener = nullptr;  // null until attached; not owned
  bool m_deleteOnComplete;
};
