// The clock is read as 64-bit milliseconds and differences are taken in 64
// bits, so a run of any length reads right whenever it is asked, and an end
// time stored weeks ago still names the same moment.
#include "Widgets/cRealTimeCountDown.h"

#include <cmath>

#include "Engine/PlatformHelpers.h"
#include "Gfx/draw/Anchors.h"

void cRealTimeCountDown::start(float seconds) {
  m_startMs = Engine::getCurrentTimeMs();
  m_duration = seconds;
}

void cRealTimeCountDown::restart() { m_startMs = Engine::getCurrentTimeMs(); }

float cRealTimeCountDown::getRemaining() const {
  const std::int64_t elapsedMs = Engine::getCurrentTimeMs() - m_startMs;
  return static_cast<float>(m_duration - static_cast<double>(elapsedMs) * 0.001);
}

std::wstring cRealTimeCountDown::getRemainingText() const {
  const float remaining = getRemaining();
  return remaining > 0.0f ? formatTimeHMSW(remaining) : std::wstring();
}

std::string cRealTimeCountDown::getRemainingString() const {
  const float remaining = getRemaining();
  return remaining > 0.0f ? formatTimeHMS(remaining) : std::string();
}

std::int64_t cRealTimeCountDown::getEndTime() const {
  return m_startMs + static_cast<std::int64_t>(std::llround(m_duration * 1000.0));
}

void cRealTimeCountDown::setEndTime(std::int64_t endMs) {
  m_startMs = Engine::getCurrentTimeMs();
  m_duration = static_cast<double>(endMs - m_startMs) * 0.001;
}
