// tween::TweenerListener: told when a tween of its tweener starts, steps and
// completes. A listener hears every tween of the tweener, so it compares the
// pointer it is given. On completion a tween that deletes itself is still
// alive (its tweener deletes it when the step ends), but another tween a
// listener owns may be gone: compare the pointer there, never read through it.
#pragma once

namespace tween {

class TweenerParam;

class TweenerListener {
 public:
  virtual ~TweenerListener() = default;
  virtual void onStart(TweenerParam* tween) = 0;
  virtual void onStep(TweenerParam* tween) = 0;
  virtual void onComplete(TweenerParam* tween) = 0;
};

}  // namespace tween
