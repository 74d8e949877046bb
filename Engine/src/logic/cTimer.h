// The engine's frame timer: see iTime.h. Reads "Time"/"MinFps" and
// "Time"/"MaxFps" from the constants (defaults 15 and 200). The clock is the
// platform's millisecond wall clock; a reading that goes backwards counts as
// one millisecond.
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
  float getTotalTime() override { return m_totalTime; }
  bool takeDrawPermission() override;
  bool setDrawPermission(bool permission) override;

  float getMaxFps() const { return m_maxFps; }
  float getDrawRate() const { return m_drawRate; }

 private:
  void readClock();

  std::uint32_t m_lastClock = 0;
  bool m_resetPending = false;
  float m_totalTime = 0.0f;
  float m_timeScale = 1.0f;
  float m_realDelta = 0.0f;
  float m_scaledDelta = 0.0f;
  float m_minFrameTime = 0.0f;
  float m_maxDelta = 0.0f;
  float m_minFps = 15.0f;
  float m_maxFps = 200.0f;
  float m_fps = 0.0f;
  std::uint32_t m_frameCount = 0;
  float m_lastMeasurement = 0.0f;
  bool m_drawPermission = true;
  float m_drawAccumulator = 0.0f;
  float m_drawRate = 200.0f;
};

}  // namespace Engine
