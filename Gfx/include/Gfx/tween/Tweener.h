// tween::Tweener: steps a list of tweens and tells its listeners about them.
//
// It owns neither the tweens nor the listeners. A listener may add or remove
// tweens and listeners (itself included) and delete them from inside its
// callbacks: removed entries are skipped for the rest of the step, and added
// ones take part in it (a tween added during a step starts and moves in that
// step; a listener added during a notification hears it).
//
// A tween that deletes itself on completion hands itself to deleteAfterWalk:
// it is deleted when the walk ends, so its address stays its own while the
// walk still passes it to the remaining listeners and drops it from the list
// (a tween made in a callback, the next one of a chain, cannot take that
// address and be mistaken for the finished one).
#pragma once

#include <list>
#include <vector>

#include "Gfx/tween/TweenerListener.h"
#include "Gfx/tween/TweenerParam.h"

namespace tween {

class Tweener {
 public:
  enum Notification { kStart = 0, kStep = 1, kComplete = 2 };

  Tweener() = default;
  virtual ~Tweener();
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
  // Deletes the tween when the walk under way ends; at once when none is.
  void deleteAfterWalk(TweenerParam* tween);

  bool hasTween(const TweenerParam* tween) const;
  bool hasListener(const TweenerListener* listener) const;
  std::size_t getTweenCount() const;

 private:
  class WalkGuard;

  // Entries removed during a walk are null until the walk ends.
  std::list<TweenerParam*> m_tweens;
  std::list<TweenerListener*> m_listeners;
  int m_walks = 0;
  // Tweens given to deleteAfterWalk during the walk; owned.
  std::vector<TweenerParam*> m_toDelete;
};

}  // namespace tween
