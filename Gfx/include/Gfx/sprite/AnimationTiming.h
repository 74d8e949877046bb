// Frame timing shared by the frame animations (gfxAnimation2, gfxAnimation).
//
// Mode bits: 1 "once" stops at either end and keeps the frame shown; 2
// "backwards" steps by -1 and wraps to the last frame; 4 "back and forth"
// turns round at either end without repeating the end frame. Without 1 or 4
// the animation wraps around; 1 takes precedence over 4.
#pragma once

#include <cmath>
#include <cstdint>

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"

namespace gfxAnimationTiming {

constexpr std::uint32_t kModeOnce = 1;
constexpr std::uint32_t kModeBackwards = 2;
constexpr std::uint32_t kModeBackAndForth = 4;

// Frame rate when "fps" is missing or unusable.
constexpr float kDefaultFps = 30.0f;
// Highest frame rate taken from data; keeps one update from looping for ever.
constexpr float kMaxFps = 1000.0f;

inline int stepForMode(std::uint32_t mode) { return (mode & kModeBackwards) ? -1 : 1; }

// 1 / "fps"; a missing value gives 1/30 s, an unusable one (0, negative, not a
// number) is reported and gives 1/30 s, one above kMaxFps is reported and clamped.
inline float readFrameTime(Engine::iXML* node) {
  float fps = kDefaultFps;
  Engine::parseFloatW(fps, node->getAttribute("fps"));
  if (!(fps > 0.0f) || !std::isfinite(fps)) {
    Engine::debugPrint("(WW) animation: fps %g is not usable, %g taken", double(fps),
                       double(kDefaultFps));
    fps = kDefaultFps;
  } else if (fps > kMaxFps) {
    Engine::debugPrint("(WW) animation: fps %g clamped to %g", double(fps), double(kMaxFps));
    fps = kMaxFps;
  }
  return 1.0f / fps;
}

// The playing state both frame animations keep: which frame shows, which way
// the next step goes and how long the current frame has been shown.
struct Clock {
  bool playing = false;
  std::uint32_t mode = 0;
  std::int32_t frameCount = 1;
  std::int32_t frame = 0;
  std::int32_t step = 1;
  float frameTime = 30.0f;
  float elapsed = 0.0f;

  void setMode(std::uint32_t newMode) {
    mode = newMode;
    step = stepForMode(newMode);
  }

  // Advances by dt seconds while playing: several frames when dt spans them,
  // through setFrame(int). A negative dt delays the next frame; a non-finite
  // dt changes nothing.
  template <class SetFrame>
  void advance(float dt, SetFrame setFrame) {
    if (!playing || frameCount <= 1) return;
    if (!std::isfinite(dt) || !(frameTime > 0.0f)) return;
    elapsed += dt;
    // A very long step: drop whole cycles, which end where they began, so one
    // call stays short. A "once" animation stops within one pass anyway.
    if (!(mode & kModeOnce)) {
      const double period =
          (mode & kModeBackAndForth) ? 2.0 * double(frameCount - 1) : double(frameCount);
      const double steps = std::floor(double(elapsed) / double(frameTime));
      if (steps > 2.0 * period) {
        const double cycles = std::floor(steps / period) - 1.0;
        elapsed = float(double(elapsed) - cycles * period * double(frameTime));
      }
    }
    while (elapsed >= frameTime) {
      elapsed -= frameTime;
      const std::int32_t next = frame + step;
      if (next == frameCount || next < 0) {
        if (mode & kModeOnce) {
          playing = false;
          return;
        }
        if (mode & kModeBackAndForth) {
          step = -step;
        } else {
          frame = (mode & kModeBackwards) ? frameCount : -1;
        }
      }
      setFrame(frame + step);
    }
  }
};

}  // namespace gfxAnimationTiming
