// tween::Tweener: steps a list of tweens and tells its listeners about them.
//
// It owns neither the tweens nor the listeners. A listener may add or remove
// tweens and listeners (itself included) and delete them from inside its
// callbacks: removed entries are skipped for the rest of the step, and added
// ones take part in it (a tween added during a step starts and moves in that
// step; a listener added during a notification hears it).
#pragma once

#include <list>

#include "Gfx/tween/TweenerListener.h"
#include "Gfx/tween/TweenerParam.h"

namespace tween {

class Tweener {
 public:
  enum Notification { kStart = 0, kStep = 1, kComplete = 2 };

  Tweener() = default;
  virtual ~Tweener() = default;
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;

  // Steps by the engine timer's frame time; nothing when there is no timer.
  virtual void update();
  // Advances every tween by dt seconds, in list order: start, delay, apply,
  // step and completion. A completed tween leaves the list; it is never
  // deleted here.
  void step(float dt);

  void addTween(TweenerParam* tween);
  // Removes every occurrence.
  void removeTween(TweenerParam* tween);
  void addListener(TweenerListener* listener);
  // Removes every occurrence.
  void removeListener(TweenerListener* listener);
  // Calls onStart, onStep or onComplete of every listener in list order.
  void notify(TweenerParam* tween, int kind);

  bool hasTween(const TweenerParam* tween) const;
  bool hasListener(const TweenerListener* listener) const;
  std::size_t getTweenCount() const;

 private:
  class WalkGuard;

  // Entries removed during a walk are null until the walk ends.
  std::list<TweenerParam*> m_tweens;
  std::list<TweenerListener*> m_listeners;
  int m_walks = 0;
};

}  // namespace tween
