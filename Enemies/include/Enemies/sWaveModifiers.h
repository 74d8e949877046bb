// sWaveModifiers: the factors a wave group hands to each of its units (and a
// unit to the troops it carries and to its cannons). Seven 32-bit fields.
#pragma once

#include <cstdint>

struct sWaveModifiers {
  float speedMove = 1.0f;
  float speedAttack = 1.0f;
  float hitPower = 1.0f;
  float health = 1.0f;
  float perk = 1.0f;
  float money = 1.0f;
  // A bool padded to four bytes.
  std::int32_t isBoss = 0;
};
static_assert(sizeof(sWaveModifiers) == 28, "seven 32-bit fields");
