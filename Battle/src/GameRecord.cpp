// The battle's own stream in the mid-mission save: the battle state, the
// wave being played, the world's stream and four timed-effect values. It is
// written at the start of every wave; reading it starts that wave again.
#include <cstdint>
#include <vector>

#include "Battle/BattleSave.h"
#include "Battle/cGame.h"
#include "Battle/cSaveReader.h"
#include "Battle/cWorld.h"
#include "Battle/hud/cStatistic.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Engine/iFile.h"
#include "Progress/cGameState.h"
#include "Battle/towers/cTowersManager.h"

namespace {

// The value goes out as its raw memory bytes, with no tag or length, so the callers cast to a
// fixed-width integer first.
template <class T>
void writeValue(Engine::iFile* file, const T& value) {
  file->write(&value, sizeof value);
}

template <class T>
bool readValue(Engine::iFile* file, T& value) {
  // Fewer bytes than the value's size count as a failure, which is how a stream that ends early is
  // noticed.
  return file->read(&value, sizeof value) == sizeof value;
}

}  // namespace

// The order of the writes is the format: restore and check have to take the same fields in the
// same order.
void cGame::save(Engine::iFile* file) {
  const cGameState* state = cGameState::getInstance();
  if (!file || !state || !m_world) return;
  writeValue(file, std::int32_t(m_state));
  writeValue(file, std::int32_t(state->m_currentWave));
  m_world->save(file);
  if (m_towers) m_towers->save(file);
  for (float value : m_timedEffects) writeValue(file, value);
}

void cGame::restore(Engine::iFile* file) {
  cGameState* state = cGameState::getInstance();
  if (!file || !m_world) return;
  std::int32_t savedState = 0, wave = 0;
  // Both numbers are read before anything is changed, so a stream too short for them leaves the
  // battle as it was.
  if (!readValue(file, savedState) || !readValue(file, wave)) return;
  m_state = savedState;
  m_world->restore(file);
  // Set before beginWave, so the flag is already in place when the wave starts.
  if (state) state->m_skipNextBattleSave = true;
  beginWave(wave);
  if (m_towers) m_towers->restore(file);
  for (float& value : m_timedEffects)
    if (!readValue(file, value)) break;
}

// Walks the stream in the order of save and drops the values it reads, so a failed check has
// changed no field of the battle.
bool cGame::check(cSaveReader& reader, std::int32_t lastWave) {
  std::int32_t state = 0, wave = 0;
  if (!reader.readInt(state) || !reader.readIntIn(wave, 0, lastWave)) return false;
  if (!cWorld::check(reader)) return false;
  if (!cTowersManager::check(reader)) return false;
  float effect = 0.0f;
  for (int i = 0; i < 4; ++i)
    if (!reader.readFloat(effect)) return false;
  return true;
}

std::vector<sBattleSaveSection> cGame::saveSections() {
  // A tournament battle plays on past the mission's waves.
  const cGameState* state = cGameState::getInstance();
  // Waves count from 0: ten waves give a last index of 9. Without a world it is -1, which leaves
  // no valid wave number.
  const std::int32_t lastWave = state && state->m_tournamentBattle
                                    ? INT32_MAX
                                    : std::int32_t(m_world ? m_world->getWaveCount() : 0) - 1;
  std::vector<sBattleSaveSection> sections = {
      {this, [lastWave](cSaveReader& reader) { return check(reader, lastWave); }},
      {m_statistic.get(), &cStatistic::check}};
  // The lambda keeps a bare pointer to the bar, so the sections must not outlive it.
  if (cTowersBarV1* bar = m_towersBar.get())
    sections.push_back({bar, [bar](cSaveReader& reader) { return bar->check(reader); }});
  return sections;
}

bool cGame::writeSave() { return writeBattleSave(saveSections()); }
