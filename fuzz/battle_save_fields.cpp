// The mid-mission save's range checks, reached past the check sum: a sound
// save of the battle's own record and the statistics panel's (the real
// checks of both) is edited field by field as the input says, and the check
// sum recomputed, as someone editing a save by hand would. The input is a
// list of 5-byte edits: a field number and the new 32-bit value.
//
// Whatever the edits, the save is accepted exactly when every field is one a
// battle can reach: wave 0 to the last, wave countdown -1 to 2, base health
// 0 to 1, finite effect values, money, money spent, lives and enemies
// destroyed not below 0. Anything else is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Battle/BattleSave.h"
#include "Battle/cGame.h"
#include "Battle/cSaveReader.h"
#include "Battle/hud/cStatistic.h"

namespace {

constexpr std::int32_t kWorld = 3, kMission = 0, kWaves = 12;

// The fields of the save, in file order after the 8-byte header.
enum Field {
  kState,
  kWave,
  kCountdown,
  kHealth,
  kFirstTowers,
  kSecondTowers,
  kEffect0,
  kEffect1,
  kEffect2,
  kEffect3,
  kMoney,
  kMoneySpent,
  kLives,
  kDestroyed,
  kFieldCount
};

std::size_t offsetOf(int field) { return 8 + 4 * std::size_t(field); }

std::vector<std::uint8_t> soundSave() {
  const std::int32_t ints[] = {kWorld, kMission, 0, 4, 1};
  std::vector<std::uint8_t> bytes(offsetOf(kFieldCount) + 4);
  std::memcpy(bytes.data(), ints, sizeof ints);
  auto put = [&](int field, auto value) { std::memcpy(&bytes[offsetOf(field)], &value, 4); };
  put(kHealth, 0.5f);
  put(kMoney, std::int32_t(250));
  put(kLives, std::int32_t(20));
  put(kDestroyed, std::int32_t(31));
  return bytes;
}

std::int32_t intAt(const std::vector<std::uint8_t>& bytes, int field) {
  std::int32_t value;
  std::memcpy(&value, &bytes[offsetOf(field)], 4);
  return value;
}

float floatAt(const std::vector<std::uint8_t>& bytes, int field) {
  float value;
  std::memcpy(&value, &bytes[offsetOf(field)], 4);
  return value;
}

// What the checks must accept, field by field.
bool reachable(const std::vector<std::uint8_t>& bytes) {
  const float health = floatAt(bytes, kHealth);
  for (int effect = kEffect0; effect <= kEffect3; ++effect)
    if (!std::isfinite(floatAt(bytes, effect))) return false;
  const std::int32_t wave = intAt(bytes, kWave), countdown = intAt(bytes, kCountdown);
  return wave >= 0 && wave < kWaves && countdown >= -1 && countdown <= 2 && health >= 0.0f &&
         health <= 1.0f && intAt(bytes, kMoney) >= 0 && intAt(bytes, kMoneySpent) >= 0 &&
         intAt(bytes, kLives) >= 0 && intAt(bytes, kDestroyed) >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes = soundSave();
  for (std::size_t at = 0; at + 5 <= size; at += 5) {
    const int field = data[at] % kFieldCount;
    // The tower lists stay empty: their records are the towers' own fuzzer's.
    if (field == kFirstTowers || field == kSecondTowers) continue;
    std::memcpy(&bytes[offsetOf(field)], data + at + 1, 4);
  }
  const std::size_t body = bytes.size() - 4;
  const std::uint32_t sum = battleSaveChecksum(getBattleSaveProfileId(), bytes.data(), body);
  std::memcpy(&bytes[body], &sum, 4);

  const std::vector<sBattleSaveSection> sections = {
      {nullptr, [](cSaveReader& reader) { return cGame::check(reader, kWaves - 1); }},
      {nullptr, &cStatistic::check}};
  const bool accepted = checkBattleSave(bytes.data(), bytes.size(), kWorld, kMission, sections);
  if (accepted != reachable(bytes)) __builtin_trap();
  return 0;
}
