// Frame pacing. Each tick measures the work done since the previous tick,
// sleeps the rest of a 1/MaxFps frame, and then measures the whole frame,
// sleep included, as the real delta (capped at 1/MinFps, never exactly 0).
// Drawing is paced separately: the draw rate (MaxFps, at most 200) divided by
// the measured frame rate is accumulated each tick, and each whole frame owed
// grants one draw.
#include "logic/cTimer.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/iConstants.h"

namespace Engine {

namespace {
// Drawn frames per second never exceed this, however fast the loop runs.
constexpr float kMaxDrawRate = 200.0f;
// Frames per second are measured over intervals at least this long (s).
constexpr float kFpsInterval = 0.1f;
}  // namespace

cTimer::cTimer() {
  if (iConstants* constants = iConstants::getInstance()) {
    constants->getFloat("Time", "MinFps", &m_minFps, 15.0f);
    constants->getFloat("Time", "MaxFps", &m_maxFps, 200.0f);
  }
  // A rate of zero or below would divide by zero: keep the defaults then.
  if (!(m_minFps > 0.0f)) m_minFps = 15.0f;
  if (!(m_maxFps > 0.0f)) m_maxFps = 200.0f;
  m_minFrameTime = 1.0f / m_maxFps;
  m_maxDelta = 1.0f / m_minFps;
  m_drawRate = m_maxFps < kMaxDrawRate ? m_maxFps : kMaxDrawRate;
  m_lastClock = static_cast<std::uint32_t>(getCurrentTimeMs());
}

cTimer::~cTimer() = default;

void cTimer::readClock() {
  std::uint32_t now = static_cast<std::uint32_t>(getCurrentTimeMs());
  std::uint32_t elapsed = now < m_lastClock ? 1u : now - m_lastClock;
  m_lastClock = now;
  m_totalTime += static_cast<float>(elapsed) * 0.001f;
}

void cTimer::tick() {
  const float t0 = m_totalTime;
  ++m_frameCount;
  readClock();

  if (m_totalTime - m_lastMeasurement > kFpsInterval) {
    m_fps = static_cast<float>(m_frameCount) / (m_totalTime - m_lastMeasurement);
    m_lastMeasurement = m_totalTime;
    m_frameCount = 0;
  }

  if (m_fps > 0.0f) {
    m_drawAccumulator += m_drawRate / m_fps;
    if (m_drawAccumulator >= 1.0f) {
      m_drawPermission = true;
      m_drawAccumulator -= 1.0f;
      if (m_drawAccumulator > 1.0f) m_drawAccumulator = 0.0f;
    }
  }

  const float spent = m_totalTime - t0;
  if (m_minFrameTime > spent) {
    sleepMs(static_cast<std::uint32_t>((m_minFrameTime - spent) * 1000.0f));
  } else {
    yieldThread();
  }

  readClock();
  m_realDelta = m_totalTime - t0;
  if (m_realDelta > m_maxDelta) {
    m_realDelta = m_maxDelta;
    m_drawPermission = true;
  }
  if (m_realDelta == 0.0f) m_realDelta = 0.000001f;
  m_scaledDelta = m_timeScale * m_realDelta;
  if (m_resetPending) {
    m_resetPending = false;
    m_realDelta = 0.0f;
    m_scaledDelta = 0.0f;
  }
}

void cTimer::reset() {
  tick();
  m_resetPending = true;
  m_realDelta = 0.0f;
  m_scaledDelta = 0.0f;
}

void cTimer::setMinFps(float fps) {
  if (!(fps > 0.0f)) return;
  m_minFps = fps;
  m_maxDelta = 1.0f / fps;
}

bool cTimer::takeDrawPermission() {
  bool permission = m_drawPermission;
  m_drawPermission = false;
  return permission;
}

bool cTimer::setDrawPermission(bool permission) {
  bool previous = m_drawPermission;
  m_drawPermission = permission;
  return previous;
}

}  // namespace Engine
