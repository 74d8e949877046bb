#include "Gfx/tween/TweenAutoParam.h"

TweenAutoParam::TweenAutoParam(float time, int transition, int easeType, float delay,
                               bool deleteOnComplete)
    : tween::TweenerParam(time, transition, easeType, delay),
      m_deleteOnComplete(deleteOnComplete) {}

void TweenAutoParam::onStart(tween::TweenerParam* tween) {
  if (tween == static_cast<tween::TweenerParam*>(this)) applyToTarget();
}

void TweenAutoParam::onStep(tween::TweenerParam* tween) {
  if (tween == static_cast<tween::TweenerParam*>(this)) applyToTarget();
}

void TweenAutoParam::onComplete(tween::TweenerParam* tween) {
  if (tween != static_cast<tween::TweenerParam*>(this)) return;
  if (m_tweener) m_tweener->removeListener(this);
  if (!m_deleteOnComplete) return;
  // Deleted by the tweener once its walk ends, so that the address is not
  // reused while the tweener still compares it.
  if (m_tweener)
    m_tweener->deleteAfterWalk(this);
  else
    delete this;
}
