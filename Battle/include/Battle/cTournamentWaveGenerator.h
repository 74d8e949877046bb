// cTournamentWaveGenerator: makes the waves of a tournament battle different
// on every play and harder as the battle goes on. It fills wave templates
// (a mission's wave elements whose enemy groups hold "%" placeholders) with
// units drawn from the battle's seeded generator and tuning read from
// "game/tournament_wave_generator.xml", scaled by the wave's number, and it
// derives a harder wave from a built one.
//
// Tuning: "enemy_count" "delta" (units added by makeNextWave),
// "enemy_frequece" "multiplier" (interval factor), "units_params" (per unit:
// count, delta_time, factor_health, factor_money) and "waves_params" (the
// health factor of each wave from 0). Waves past the list use its last
// factor (1 when it is empty); a health factor not above 0 counts as 1;
// counts stay between 0 and kMaxCount.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

class cWave;

namespace Engine {
class iXML;
}

class cTournamentWaveGenerator {
 public:
  static constexpr const char* kTuningFile = "game/tournament_wave_generator.xml";
  // The most units one group may hold.
  static constexpr int kMaxCount = 10000;

  // Reads the tuning file; without it the defaults stay and the lists are empty.
  cTournamentWaveGenerator();
  // Reads the tuning from a document (null keeps the defaults).
  explicit cTournamentWaveGenerator(Engine::iXML* tuning);
  virtual ~cTournamentWaveGenerator() = default;

  // Replaces the placeholders of one wave template in place.
  void fillWaveTemplate(Engine::iXML* wave, int waveNumber);
  // A harder copy of the wave, owned by the caller.
  cWave* makeNextWave(const cWave& wave) const;

  float getCountDelta() const { return m_countDelta; }
  float getIntervalMultiplier() const { return m_intervalMultiplier; }
  const std::map<std::string, std::array<float, 4>>& getUnitParams() const { return m_unitParams; }
  const std::vector<float>& getWaveHealthFactors() const { return m_waveHealthFactors; }
  // The health factor of a wave number, as the templates get it.
  float waveHealthFactor(int waveNumber) const;

 private:
  void loadWaveGeneratorParams(Engine::iXML* tuning);

  float m_countDelta = 5.0f;
  float m_intervalMultiplier = 0.01f;
  std::map<std::string, std::array<float, 4>> m_unitParams;
  std::vector<float> m_waveHealthFactors;
};
