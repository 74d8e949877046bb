/*
 * Keeps the device's performance level in the global g_devicePerformanceLevel and turns a measured
 * draw rate into a level without storing it.
 */
#include "Menus/PerformanceLevel.h"

#include "Engine/PlatformHelpers.h"
#include "Gfx/particles/ParticleHooks.h"

void setPerformanceLevel(int level) {
  g_devicePerformanceLevel = level;
  switch (level) {
    case PERFOMANCE_LOW:
      Engine::debugPrint("(II) PERFOMANCE_LOW");
      break;
    case PERFOMANCE_NORMAL:
      Engine::debugPrint("(II) PERFOMANCE_NORMAL");
      break;
    case PERFOMANCE_MAX:
      Engine::debugPrint("(II) PERFOMANCE_MAX");
      break;
    default:
      Engine::debugPrint("(II) PERFOMANCE_UNKNOWN!");
      break;
  }
}

int getPerformanceLevel() { return g_devicePerformanceLevel; }

int performanceLevelForRate(float drawsPerSecond) {
  // The upper bounds are exclusive: 15.9 is low, 16 is already normal, and 25 is already the
  // maximum.
  if (drawsPerSecond < 16.0f) return PERFOMANCE_LOW;
  if (drawsPerSecond < 25.0f) return PERFOMANCE_NORMAL;
  return PERFOMANCE_MAX;
}
