/*
 * Fills in the random groups of tournament wave templates and derives a next wave from a given
 * one. The constructors load the tuning: values per unit, health factors per wave, and the changes
 * makeNextWave applies. fillWaveTemplate writes concrete values over the "%" attributes of an XML
 * wave, while makeNextWave works on a cWave object and touches no XML. Without tuning, unit values
 * fall back to 0 and the wave health factor to 1.
 */
#include "Battle/cTournamentWaveGenerator.h"

#include <algorithm>
#include <sstream>

#include "Battle/cWave.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Engine/MathHelpers.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Engine/iXML.h"
#include "Widgets/XmlDocument.h"

namespace {

// Unit ids the generator draws from, and the first one that walks path 2.
constexpr int kFirstPathTwoUnit = 6;

std::string firstWord(Engine::iXML* node, const char* attribute) {
  std::string word;
  Engine::parseStringW(word, node->getAttribute(attribute));
  return word;
}

bool isPlaceholder(Engine::iXML* node, const char* attribute) {
  return firstWord(node, attribute) == "%";
}

std::wstring floatText(float value) {
  std::wostringstream out;
  out << value;
  return out.str();
}

int clampCount(long long count) {
  // A count driven below zero becomes 0, and the clamp comes before the narrowing to int.
  return int(std::clamp<long long>(count, 0, cTournamentWaveGenerator::kMaxCount));
}

// Engine draw without reseeding: the battle's seed decides the waves.
int draw(int min, int max) { return Engine::randomInt(min, max, 0); }

}  // namespace

cTournamentWaveGenerator::cTournamentWaveGenerator() {
  const XmlHandle tuning = adoptXml(openLayout(kTuningFile));
  if (!tuning) {
    Engine::debugPrint("(WW) cTournamentWaveGenerator: no %s; default tuning.get()", kTuningFile);
    return;
  }
  loadWaveGeneratorParams(tuning.get());
}

cTournamentWaveGenerator::cTournamentWaveGenerator(Engine::iXML* tuning) {
  if (tuning) loadWaveGeneratorParams(tuning);
}

void cTournamentWaveGenerator::loadWaveGeneratorParams(Engine::iXML* tuning) {
  Engine::iXML* node = nullptr;
  if (tuning->getChild("enemy_count", node)) Engine::parseFloatW(m_countDelta, node->getAttribute("delta"));
  if (tuning->getChild("enemy_frequece", node))
    Engine::parseFloatW(m_intervalMultiplier, node->getAttribute("multiplier"));
  // Seeds the wave list below: if the first wave has no factor_health, it takes that of the last
  // unit listed.
  float lastHealth = 0.0f;
  if (tuning->getChild("units_params", node)) {
    Engine::iXML* unit = nullptr;
    for (int i = 0; node->getChildAt(i, unit, nullptr); ++i) {
      std::array<float, 4>& params = m_unitParams[firstWord(unit, "enemy_id")];
      int count = 0, delta = 0;
      float health = 0.0f, money = 0.0f;
      Engine::parseIntW(count, unit->getAttribute("count"));
      Engine::parseIntW(delta, unit->getAttribute("delta_time"));
      Engine::parseFloatW(health, unit->getAttribute("factor_health"));
      Engine::parseFloatW(money, unit->getAttribute("factor_money"));
      // fillWaveTemplate reads these by position: 0 count, 1 delta_time, 2 factor_health, 3
      // factor_money.
      params = {float(count), float(delta), health, money};
      lastHealth = health;
    }
  }
  if (tuning->getChild("waves_params", node)) {
    Engine::iXML* wave = nullptr;
    for (int i = 0; node->getChildAt(i, wave, nullptr); ++i) {
      // A wave without its own factor repeats the one before it.
      Engine::parseFloatW(lastHealth, wave->getAttribute("factor_health"));
      m_waveHealthFactors.push_back(lastHealth);
    }
  }
}

float cTournamentWaveGenerator::waveHealthFactor(int waveNumber) const {
  if (m_waveHealthFactors.empty()) return 1.0f;
  if (waveNumber < 0) waveNumber = 0;
  // Waves past the end of the list keep its last factor: with 3 factors, wave 7 uses index 2.
  const std::size_t index =
      std::min<std::size_t>(std::size_t(waveNumber), m_waveHealthFactors.size() - 1);
  return m_waveHealthFactors[index];
}

void cTournamentWaveGenerator::fillWaveTemplate(Engine::iXML* wave, int waveNumber) {
  Engine::iXML* enemies = nullptr;
  if (!wave || !wave->getChild("enemies", enemies)) return;
  const std::map<std::string, int> unitIds = cEnemyManager::getEnemyUnitIds();
  Engine::iXML* group = nullptr;
  for (int i = 0; enemies->getChildAt(i, group, nullptr); ++i) {
    Engine::cXML* writable = group ? group->asXml() : nullptr;
    if (!writable) continue;
    int random = -1;
    Engine::parseIntW(random, group->getAttribute("random"));
    // Groups without a random value of 1 or more are left as written, placeholders included.
    if (random < 1) continue;
    // Value 1 draws with bounds 0 and 6, value 2 with 6 and 7, larger values with 0 and 7.
    const int rangeMin = random == 2 ? kFirstPathTwoUnit : 0;
    const int rangeMax = random == 1 ? kFirstPathTwoUnit : kFirstPathTwoUnit + 1;
    std::string name = firstWord(group, "enemy_id");
    int id = 0;
    if (name == "%") {
      id = draw(rangeMin, rangeMax);
      name = cEnemyManager::getEnemyUnitName(id);
      writable->setAttribute("enemy_id", Engine::utf8StringToWide(name));
    } else {
      auto found = unitIds.find(name);
      // An unknown name counts as id 0, so its path is drawn as for the other ids below 6.
      id = found != unitIds.end() ? found->second : 0;
    }
    const auto params = m_unitParams.find(name);
    const std::array<float, 4> unit =
        params != m_unitParams.end() ? params->second : std::array<float, 4>{0, 0, 0, 0};
    if (isPlaceholder(group, "path_id"))
      writable->setAttribute("path_id",
                             std::to_wstring(id < kFirstPathTwoUnit ? draw(0, 2) : 2));
    if (isPlaceholder(group, "count")) {
      long long count = static_cast<long long>(unit[0]);
      // From wave 21 on the count doubles: 5 becomes 10.
      if (waveNumber > 20) count *= 2;
      writable->setAttribute("count", std::to_wstring(clampCount(count)));
    }
    if (isPlaceholder(group, "delta_time"))
      writable->setAttribute("delta_time", std::to_wstring(static_cast<long long>(unit[1])));
    if (isPlaceholder(group, "factor_health")) {
      // A wave factor of 1.5 and a unit factor of 2 give health 3; a money value of 6 is then
      // written as 6 / 3 = 2, so tougher units get a smaller money factor.
      const float health = waveHealthFactor(waveNumber) * unit[2];
      // A factor of 0 would pay without bound per unit.
      const float divisor = health > 0.0f ? health : 1.0f;
      writable->setAttribute("factor_health", floatText(health));
      writable->setAttribute("factor_money", floatText(unit[3] / divisor));
    }
  }
}

cWave* cTournamentWaveGenerator::makeNextWave(const cWave& wave) const {
  // The caller owns the copy; wave itself stays as it was.
  auto* next = new cWave(wave);
  for (cWave::sEnemyGroup& group : next->getGroups()) {
    // The fraction is dropped: 5 + 1.5 gives 6.
    const long long count = static_cast<long long>(float(group.count) + m_countDelta);
    // Must be read before count changes. A group that has released nothing gets the whole new
    // count to release, while one under way keeps its remaining.
    const bool untouched = group.remaining == group.count;
    group.count = std::uint32_t(clampCount(count));
    if (untouched) group.remaining = group.count;
    group.deltaTime = m_intervalMultiplier * group.deltaTime;
  }
  return next;
}
