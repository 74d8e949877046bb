// Frame pacing. Each tick measures the work done since the previous tick,
// sleeps the rest of a 1/MaxFps frame, and then measures the whole frame,
// sleep included, as the real delta (capped at 1/MinFps, never exactly 0).
// The deltas count whole milliseconds; the sleep is measured and slept to the
// microsecond, and a frame that overslept its end by less than a frame starts
// the next one at that end, so that frames come at MaxFps on average rather
// than at the rate of whole-millisecond sleeps (62.5 for 60). An injected
// millisecond sleeper gets whole milliseconds, as before.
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
// Frames per second are measured over intervals longer than this (ms).
constexpr std::uint64_t kFpsIntervalMs = 100;
// The most frames per second the constants may ask for: a frame of at
// least a millisecond.
constexpr float kMostFps = 1000.0f;
// The fine clock counts 100 ns ticks.
constexpr std::int64_t kFineTicksPerMs = 10000;
constexpr std::int64_t kFineTicksPerUs = 10;

// The rate, or the default when frames cannot keep it: zero or below would
// divide by zero, more than `most` would never wait (frames at the top rate)
// or never let time pass (a longest frame shorter than a frame).
float usableRate(const char* name, float rate, float fallback, float most) {
  if (rate > 0.0f && rate <= most) return rate;
  debugPrint(
      "(WW) Time/%s %g of 'sys/constants.xml' is not a rate above 0 and at most %g; %g "
      "is used",
      name, double(rate), double(most), double(fallback));
  return fallback;
}
}  // namespace

cTimer::cTimer() {
  if (iConstants* constants = iConstants::getInstance()) {
    constants->getFloat("Time", "MinFps", &m_minFps, 15.0f);
    constants->getFloat("Time", "MaxFps", &m_maxFps, 200.0f);
  }
  m_maxFps = usableRate("MaxFps", m_maxFps, 200.0f, kMostFps);
  m_minFps = usableRate("MinFps", m_minFps, m_maxFps < 15.0f ? m_maxFps : 15.0f, m_maxFps);
  m_minFrameMs = 1000.0f / m_maxFps;
  m_maxDelta = 1.0f / m_minFps;
  m_drawRate = m_maxFps < kMaxDrawRate ? m_maxFps : kMaxDrawRate;
  m_lastFine = getSystemTime100ns();
  m_lastClock = m_lastFine / kFineTicksPerMs;
  m_frameStartFine = m_lastFine;
}

cTimer::~cTimer() = default;

void cTimer::readClock() {
  // One reading of the fine clock gives both: its whole milliseconds are the
  // millisecond clock's reading.
  m_lastFine = getSystemTime100ns();
  const std::int64_t now = m_lastFine / kFineTicksPerMs;
  const std::uint64_t elapsed = now < m_lastClock ? 1u : std::uint64_t(now - m_lastClock);
  m_lastClock = now;
  m_totalMs += elapsed;
}

void cTimer::tick() {
  const std::uint64_t t0 = m_totalMs;
  ++m_frameCount;
  readClock();

  const std::uint64_t interval = m_totalMs - m_lastMeasurementMs;
  if (interval > kFpsIntervalMs) {
    m_fps = static_cast<float>(m_frameCount) / seconds(interval);
    m_lastMeasurementMs = m_totalMs;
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

  // In microseconds since the frame began (whole milliseconds when the clock
  // went back), so that a 5 ms frame sleeps 5 ms and not the 4 that
  // (1/200 s) x 1000 gives in single precision.
  const std::int64_t spentFine = m_lastFine - m_frameStartFine;
  const double spentUs =
      spentFine >= 0 ? double(spentFine / kFineTicksPerUs) : double(m_totalMs - t0) * 1000.0;
  const double frameUs = double(m_minFrameMs) * 1000.0;
  const bool sleeps = frameUs > spentUs;
  if (sleeps) {
    sleepMicroseconds(static_cast<std::uint64_t>(frameUs - spentUs));
  } else {
    yieldThread();
  }

  readClock();
  // The next frame starts where this one was to end, when the sleep went a
  // little past it; otherwise now.
  const auto frameFine = static_cast<std::int64_t>(frameUs) * kFineTicksPerUs;
  const std::int64_t end = m_frameStartFine + frameFine;
  const bool overslept = sleeps && m_lastFine > end && m_lastFine - end < frameFine;
  m_frameStartFine = overslept ? end : m_lastFine;
  m_realDelta = seconds(m_totalMs - t0);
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
