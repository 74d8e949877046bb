/*
 * Moves a progress bar toward a target over time. A non-immediate setProgress stores the target
 * and a signed rate, and each update advances the shown value by that rate, then passes it to
 * cProgressBase. A rate of zero means no animation is running.
 */
#include "Gui/panels/cAnimatedProgress.h"

#include <cmath>

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"

void cAnimatedProgress::load(Engine::iXML* node) {
  cProgressBase::load(node);
  if (!node) return;
  float duration = m_duration;
  // The attribute holds a duration, so a larger number makes the bar slower.
  Engine::parseFloatW(duration, node->getAttribute("speed"));
  // The rate divides by the duration.
  if (!(duration > 0.0f)) {
    Engine::debugPrint("(WW) cAnimatedProgress: speed %g is not above 0; %g kept", double(duration),
                       double(m_duration));
    return;
  }
  m_duration = duration;
}

void cAnimatedProgress::draw() { cProgressBase::draw(); }

// Going from 20 to 80 with a duration of 2 gives a rate of 30.
void cAnimatedProgress::setProgress(float value, bool immediate) {
  if (immediate) {
    m_target = value;
    m_shown = value;
    m_rate = 0.0f;
    cProgressBase::setProgress(value, true);
    return;
  }
  if (value == m_target) return;
  m_target = value;
  // Measured from the shown value rounded up, so an animation takes about
  // the duration whatever its length.
  m_rate = (value - std::ceil(m_shown)) / m_duration;
}

void cAnimatedProgress::update(float elapsed) {
  if (m_rate == 0.0f) return;
  m_shown += m_rate * elapsed;
  if ((m_rate > 0.0f && m_shown >= m_target) || (m_rate < 0.0f && m_shown <= m_target)) {
    m_shown = m_target;
    m_rate = 0.0f;
  }
  cProgressBase::setProgress(m_shown, false);
}
