// sWaveModifiers: what a wave group hands to each unit it releases. Six
// factors over the unit type's own values and the boss flag; every field is
// a 4-byte value so the record keeps one layout wherever it is copied.
#pragma once

#include <cstdint>

struct sWaveModifiers {
  float speedMove = 1.0f;    // movement speed factor
  float speedAttack = 1.0f;  // rate-of-fire factor
  float hitPower = 1.0f;     // damage factor of the unit's cannons
  float health = 1.0f;       // health factor
  float perk = 1.0f;         // perk factor
  float money = 1.0f;        // reward factor
  std::uint32_t isBoss = 0;  // non-zero: the unit belongs to a boss group
};

static_assert(sizeof(sWaveModifiers) == 7 * 4, "seven 32-bit fields");
