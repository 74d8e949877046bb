// What the particle effects read of the game: the game state's world, pause
// and speed-up, the holiday number of a world, the particle time scale and
// the device performance level. The game sets these when its parts exist;
// until then the defaults hold (no game state, no holidays, scale 1.0,
// level 1). Main thread only.
#pragma once

#include <functional>

struct ParticleGameState {
  int currentWorld = 0;
  int speedUpFactor = 0;
  bool speedUp = false;
  bool paused = false;
};

// Fills the state and answers true while a game state exists. Empty: none.
using ParticleGameStateReader = std::function<bool(ParticleGameState&)>;
void setParticleGameStateReader(ParticleGameStateReader reader);
bool readParticleGameState(ParticleGameState& out);

// The world's holiday number (0: none). Empty: every world gives 0.
using HolidayWorldLookup = std::function<int(int world)>;
void setHolidayWorldLookup(HolidayWorldLookup lookup);
int lookupHolidayWorld(int world);

// Particle time scale: the battle sets it to frame time / (1/60 s) around its
// fixed steps and back to 1.0 after them.
extern float g_particleTimeScale;

// Device performance level: 0 low, 1 normal, 2 max.
constexpr int PERFOMANCE_LOW = 0;
constexpr int PERFOMANCE_NORMAL = 1;
constexpr int PERFOMANCE_MAX = 2;
extern int g_devicePerformanceLevel;

// Back to the defaults (tests).
void resetParticleHooks();
