// The engine's clock and frame limiter. Stepped once per frame tick: measures
// the frame, sleeps so frames come no faster than MaxFps, caps the delta at
// 1/MinFps, scales it for the game and decides whether the engine may draw.
// Times are seconds unless named otherwise.
#pragma once

#include "Engine/cSingleton.h"

namespace Engine {

class iTime : public cSingleton<iTime> {
 public:
  virtual ~iTime() = default;
  virtual void tick() = 0;
  // The frame of the reset and the next one report zero deltas.
  virtual void reset() = 0;
  virtual float getDelta() = 0;  // scaled
  virtual float getRealDelta() = 0;
  virtual float getTimeScale() = 0;
  virtual void setTimeScale(float scale) = 0;  // from the next tick on
  virtual float getMinFps() = 0;
  virtual void setMinFps(float fps) = 0;
  virtual float getDelta2() = 0;  // the same as getDelta
  virtual float getFps() = 0;
  virtual float getTotalTime() = 0;
  // Returns the draw permission and clears it.
  virtual bool takeDrawPermission() = 0;
  // Sets the draw permission and returns the previous value.
  virtual bool setDrawPermission(bool permission) = 0;
};

}  // namespace Engine
