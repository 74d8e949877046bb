// The device's performance level as the whole game reads it: 0 low, 1 normal,
// 2 max (1 at start). The main menu sets it from the settings ("device" /
// "performance") or from its own drawing rate, measured once per run.
#pragma once

// Stores the level where particles, loading and units read it and logs its
// name ("PERFOMANCE_LOW", ...; "PERFOMANCE_UNKNOWN!" for another value).
void setPerformanceLevel(int level);
int getPerformanceLevel();
// The level for a measured rate of draws per second: below 16 low, below 25
// normal, else max.
int performanceLevelForRate(float drawsPerSecond);
