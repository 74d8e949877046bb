// Stepping walks a snapshot of the tween list and, before touching a tween,
// checks that it is still listed: a callback may remove (and delete) any tween,
// not only the one it was told about. Notifications do the same with the
// listener list. Tweens added during a step first move in the next step.
#include "Gfx/tween/Tweener.h"

#include <algorithm>
#include <vector>

#include "Engine/iTime.h"

namespace tween {

void Tweener::update() {
  if (Engine::iTime* time = Engine::iTime::getInstance()) step(time->getDelta());
}

void Tweener::step(float dt) {
  const std::vector<TweenerParam*> snapshot(m_tweens.begin(), m_tweens.end());
  for (TweenerParam* tween : snapshot) {
    if (!hasTween(tween)) continue;
    if (!tween->m_started) {
      notify(tween, kStart);
      if (!hasTween(tween)) continue;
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
    if (!done || !hasTween(tween)) continue;
    notify(tween, kComplete);
    // The tween may have deleted itself: only its address is used from here.
    removeTween(tween);
  }
}

void Tweener::addTween(TweenerParam* tween) { m_tweens.push_back(tween); }

void Tweener::removeTween(TweenerParam* tween) { m_tweens.remove(tween); }

void Tweener::addListener(TweenerListener* listener) { m_listeners.push_back(listener); }

void Tweener::removeListener(TweenerListener* listener) { m_listeners.remove(listener); }

void Tweener::notify(TweenerParam* tween, int kind) {
  const std::vector<TweenerListener*> snapshot(m_listeners.begin(), m_listeners.end());
  for (TweenerListener* listener : snapshot) {
    if (!hasListener(listener)) continue;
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
  return std::find(m_tweens.begin(), m_tweens.end(), tween) != m_tweens.end();
}

bool Tweener::hasListener(const TweenerListener* listener) const {
  return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

}  // namespace tween
