// Stepping walks the tween list itself from the front, so a tween added
// during a step (by a listener starting the next tween of a chain) is reached
// and moves in that same step; a listener added during a notification hears
// it too. Removal during a walk only blanks the entry (the walk skips blanks,
// and they are erased when the outermost walk ends), so a callback may remove
// and delete any tween or listener, not only the one it was told about.
// A tween deleting itself on completion is deleted only when the outermost
// walk ends (deleteAfterWalk): until then the walk still hands its address to
// the listeners after it and drops it from the list by that address, and a
// tween made meanwhile must not be given the same address.
#include "Gfx/tween/Tweener.h"

#include <algorithm>

#include "Engine/iTime.h"

namespace tween {

void Tweener::update() {
  if (Engine::iTime* time = Engine::iTime::getInstance()) step(time->getDelta());
}

Tweener::~Tweener() {
  for (TweenerParam* tween : m_toDelete) delete tween;
}

// Counts the walks under way; the outermost one erases the blanked entries
// and deletes the tweens given to deleteAfterWalk.
class Tweener::WalkGuard {
 public:
  explicit WalkGuard(Tweener& tweener) : m_tweener(tweener) { ++m_tweener.m_walks; }
  ~WalkGuard() {
    if (--m_tweener.m_walks > 0) return;
    m_tweener.m_tweens.remove(nullptr);
    m_tweener.m_listeners.remove(nullptr);
    std::vector<TweenerParam*> doomed;
    doomed.swap(m_tweener.m_toDelete);
    for (TweenerParam* tween : doomed) delete tween;
  }
  WalkGuard(const WalkGuard&) = delete;
  WalkGuard& operator=(const WalkGuard&) = delete;

 private:
  Tweener& m_tweener;
};

void Tweener::step(float dt) {
  WalkGuard walk(*this);
  for (auto it = m_tweens.begin(); it != m_tweens.end(); ++it) {
    TweenerParam* tween = *it;
    if (!tween) continue;
    if (!tween->m_started) {
      notify(tween, kStart);
      if (!*it) continue;
      tween->m_started = true;
    }
    tween->m_elapsed += dt;
    if (!tween->m_running) {
      if (tween->m_elapsed > tween->m_delay) {
        // The time past the delay is dropped: movement starts next step.
        tween->m_running = true;
        tween->m_elapsed = 0.0f;
      }
      continue;
    }
    if (tween->m_elapsed > tween->m_time) tween->m_elapsed = tween->m_time;
    tween->apply();
    const bool done = tween->m_elapsed == tween->m_time;
    notify(tween, kStep);
    if (!done || !*it) continue;
    notify(tween, kComplete);
    // A tween that deletes itself is still alive here (deleteAfterWalk).
    removeTween(tween);
  }
}

void Tweener::addTween(TweenerParam* tween) { m_tweens.push_back(tween); }

void Tweener::removeTween(TweenerParam* tween) {
  if (!tween) return;
  if (m_walks > 0) {
    std::replace(m_tweens.begin(), m_tweens.end(), tween, static_cast<TweenerParam*>(nullptr));
  } else {
    m_tweens.remove(tween);
  }
}

void Tweener::deleteAfterWalk(TweenerParam* tween) {
  if (!tween) return;
  if (m_walks > 0) {
    m_toDelete.push_back(tween);
  } else {
    delete tween;
  }
}

void Tweener::addListener(TweenerListener* listener) { m_listeners.push_back(listener); }

void Tweener::removeListener(TweenerListener* listener) {
  if (!listener) return;
  if (m_walks > 0) {
    std::replace(m_listeners.begin(), m_listeners.end(), listener,
                 static_cast<TweenerListener*>(nullptr));
  } else {
    m_listeners.remove(listener);
  }
}

void Tweener::notify(TweenerParam* tween, int kind) {
  WalkGuard walk(*this);
  for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
    TweenerListener* listener = *it;
    if (!listener) continue;
    switch (kind) {
      case kStart:
        listener->onStart(tween);
        break;
      case kStep:
        listener->onStep(tween);
        break;
      case kComplete:
        listener->onComplete(tween);
        break;
      default:
        break;
    }
  }
}

bool Tweener::hasTween(const TweenerParam* tween) const {
  return tween && std::find(m_tweens.begin(), m_tweens.end(), tween) != m_tweens.end();
}

bool Tweener::hasListener(const TweenerListener* listener) const {
  return listener &&
         std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

std::size_t Tweener::getTweenCount() const {
  return std::size_t(std::count_if(m_tweens.begin(), m_tweens.end(),
                                   [](const TweenerParam* t) { return t != nullptr; }));
}

}  // namespace tween
