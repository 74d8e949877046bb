/*
 * Holds the global settings and callbacks through which particle code learns about the game.
 * Without a reader there is no game state, and without a lookup the holiday is 0, so callers need
 * not check for either.
 */
#include "Gfx/particles/ParticleHooks.h"

float g_particleTimeScale = 1.0f;
int g_devicePerformanceLevel = PERFOMANCE_NORMAL;

namespace {
ParticleGameStateReader g_gameStateReader;
HolidayWorldLookup g_holidayLookup;
}  // namespace

void setParticleGameStateReader(ParticleGameStateReader reader) {
  g_gameStateReader = std::move(reader);
}

bool readParticleGameState(ParticleGameState& out) {
  return g_gameStateReader && g_gameStateReader(out);
}

void setHolidayWorldLookup(HolidayWorldLookup lookup) { g_holidayLookup = std::move(lookup); }

int lookupHolidayWorld(int world) { return g_holidayLookup ? g_holidayLookup(world) : 0; }

void resetParticleHooks() {
  g_gameStateReader = nullptr;
  g_holidayLookup = nullptr;
  g_particleTimeScale = 1.0f;
  g_devicePerformanceLevel = PERFOMANCE_NORMAL;
}
