/*
 * Runs a marker sprite that counts down to a release and changes between a big and a small size on
 * the way. The constructor takes the time left and starts at the big size. Each updateSize call
 * lowers the time, shrinks the marker while the release is far off and grows it back once the
 * warning time is reached. The size changes are tweens that this object owns and two tweeners
 * step, so clearTweens must detach them before they are freed.
 */
#include "Battle/hud/cTypeMarker.h"

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/tween/Easing.h"
#include "Gfx/tween/TweenSize.h"
#include "Progress/cGameState.h"

namespace {

// Exact comparison is enough here, because m_currentSize is only assigned copies of m_bigSize or
// m_smallSize.
bool sameSize(const Engine::cVector2& a, const Engine::cVector2& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

cTypeMarker::cTypeMarker(Engine::iXML* description) : gfxSprite(description) {}

cTypeMarker::cTypeMarker(Engine::iXML* description, const cWave::sGroupInfo& group,
                         float elapsed)
    : gfxSprite(description),
      m_key(group.startTime),
      m_timeLeft(group.nextRelease - elapsed),
      m_kind(group.unitKind),
      m_growDuration(kSizeTweenTime),
      m_shrinkDuration(kSizeTweenTime) {
  if (description) {
    Engine::parseVector2W(m_bigSize, description->getAttribute("big_size"));
    Engine::parseVector2W(m_smallSize, description->getAttribute("small_size"));
    Engine::parseFloatW(m_warningDelta, description->getAttribute("warning_delta"));
  }
  m_currentSize = m_bigSize;
}

cTypeMarker::~cTypeMarker() {
  clearTweens();
  m_ownedTweens.clear();
}

void cTypeMarker::clearTweens() {
  for (const std::unique_ptr<TweenAutoParam>& tween : m_ownedTweens) {
    // The list does not record which tweener holds a tween, so both are asked to let go of it.
    for (tween::Tweener* tweener : {&m_shrinkTweener, &m_growTweener}) {
      tweener->removeTween(tween.get());
      tweener->removeListener(tween.get());
    }
  }
}

Engine::cVector2 cTypeMarker::sizeRatio(const Engine::cVector2& size) const {
  // Without a big size there is nothing to scale against: scale 1.
  return Engine::cVector2(m_bigSize.x != 0.0f ? size.x / m_bigSize.x : 1.0f,
                          m_bigSize.y != 0.0f ? size.y / m_bigSize.y : 1.0f);
}

void cTypeMarker::startSizeTween(tween::Tweener& tweener, const Engine::cVector2& from,
                                 const Engine::cVector2& to, float time) {
  auto* size = new TweenSize<cTypeMarker>(this, from, to, time, tween::kExpo, tween::kEaseOut, 0.0f,
                                          false);
  m_ownedTweens.emplace_back(size);
  size->attach(&tweener);
}

bool cTypeMarker::updateSize(float dt) {
  // Once the time has run out no new tween starts, but one still under way is stepped to its end.
  if (m_timeLeft <= 0.0f) {
    m_shrinkTweener.step(dt);
    m_growTweener.step(dt);
    return false;
  }
  const cGameState* state = cGameState::getInstance();
  // A pause stops the countdown only; the tweens below are stepped all the same.
  if (!state || !state->m_paused) m_timeLeft -= dt;
  // With a warning delta of 3, a marker that starts at 10 shrinks on its first update and grows
  // when 3 or less is left; one that starts at 2 stays big. Equal sizes are ruled out, as they
  // would start a tween on every call.
  if (m_timeLeft <= m_warningDelta && sameSize(m_currentSize, m_smallSize) &&
      !sameSize(m_smallSize, m_bigSize)) {
    startSizeTween(m_growTweener, sizeRatio(m_currentSize), Engine::cVector2(1.0f, 1.0f),
                   m_growDuration);
    m_currentSize = m_bigSize;
    return true;
  }
  if (m_timeLeft > m_warningDelta && sameSize(m_currentSize, m_bigSize) &&
      !sameSize(m_smallSize, m_bigSize)) {
    startSizeTween(m_shrinkTweener, Engine::cVector2(1.0f, 1.0f), sizeRatio(m_smallSize),
                   m_shrinkDuration);
    m_currentSize = m_smallSize;
    return true;
  }
  m_shrinkTweener.step(dt);
  m_growTweener.step(dt);
  return false;
}

void cTypeMarker::drawAt(Engine::cVector2 position) {
  drawTransformed(position, 0.0f, m_drawScale.x, m_drawScale.y);
}
