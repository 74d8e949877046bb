// The engine's frame timer: see iTime.h. Reads "Time"/"MinFps" and
// "Time"/"MaxFps" from the constants (defaults 15 and 200). The clock is the
// platform's millisecond clock; a reading that goes backwards counts as one
// millisecond. Time is counted in whole milliseconds in 64 bits, so deltas and
// frame rates stay exact however long the game runs.
#pragma once

#include <cstdint>

#include "Engine/iTime.h"

namespace Engine {

class cTimer : public iTime {
 public:
  cTimer();
  ~cTimer() override;

  void tick() override;
  void reset() override;
  float getDelta() override { return m_scaledDelta; }
  float getRealDelta() override { return m_realDelta; }
  float getTimeScale() override { return m_timeScale; }
  void setTimeScale(float scale) override { m_timeScale = scale; }
  float getMinFps() override { return m_minFps; }
  void setMinFps(float fps) override;
  float getDelta2() override { return m_scaledDelta; }
  float getFps() override { return m_fps; }
  float getTotalTime() override { return float(double(m_totalMs) * 0.001); }
  bool takeDrawPermission() override;
  bool setDrawPermission(bool permission) override;

  float getMaxFps() const { return m_maxFps; }
  float getDrawRate() const { return m_drawRate; }

 private:
  void readClock();
  static float seconds(std::uint64_t ms) { return float(double(ms) / 1000.0); }

  std::int64_t m_lastClock = 0;
  // The clock's last reading in 100 ns units, and where the current frame
  // began on it (the sleep is measured to the microsecond from there).
  std::int64_t m_lastFine = 0;
  std::int64_t m_frameStartFine = 0;
  bool m_resetPending = false;
  std::uint64_t m_totalMs = 0;  // sum of all measured intervals
  float m_timeScale = 1.0f;
  float m_realDelta = 0.0f;
  float m_scaledDelta = 0.0f;
  float m_minFrameMs = 0.0f;  // frames shorter than this are lengthened by sleeping
  float m_maxDelta = 0.0f;
  float m_minFps = 15.0f;
  float m_maxFps = 200.0f;
  float m_fps = 0.0f;
  std::uint32_t m_frameCount = 0;
  std::uint64_t m_lastMeasurementMs = 0;  // start of the frame-rate interval
  bool m_drawPermission = true;
  float m_drawAccumulator = 0.0f;
  float m_drawRate = 200.0f;
};

}  // namespace Engine
