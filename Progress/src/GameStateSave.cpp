// Moving the game state between its fields and the player profile: load,
// save, the new-profile defaults and the start-up checks.
//
// A profile file is outside input: it may have been edited, cut short or
// written by an older version. Every count read back is bounded by what can
// really be there (world scores by the world count, deck and collection
// entries by the texts stored), volumes are brought into 0..1, an unknown
// difficulty becomes easy, and an entry without its record text is skipped
// rather than turned into an empty tower. Each such repair logs "(WW) ".
//
// Collection entries are saved with their own index as insert position, so
// the order survives a save and load; a file without positions loads in file
// order.
#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/ProfileQueries.h"
#include "Engine/TextUtils.h"
#include "Engine/cProfile.h"
#include "Engine/cXML.h"
#include "Engine/iSoundManager.h"
#include "Progress/GameStateKey.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/WorldsTable.h"
#include "Progress/cHeroTowerProperties.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"

using Engine::cProfile;

namespace {

void (*g_damagedProfileHandler)() = nullptr;
void (*g_lostProfileHandler)(const std::string&, bool) = nullptr;
void (*g_profileRecreatedHandler)() = nullptr;
void (*g_profileLoadedHandler)() = nullptr;

// The file the current profile's values came from, for the warnings.
std::string profileFileName() {
  try {
    if (cProfile* profile = cProfile::getInstance())
      return Engine::getProfilesFolder() + profile->getProfileId() + ".xml";
  } catch (...) {
  }
  return "(no profile file)";
}

float readVolume(const cGameState& state, const char* name) {
  float volume = state.getFloatValue(name, cGameState::kDefaultVolume);
  if (std::isnan(volume)) {
    Engine::debugPrint("(WW) Profile file '%s': volume '%s' is not a number, %.1f is used",
                       profileFileName().c_str(), name, cGameState::kDefaultVolume);
    return cGameState::kDefaultVolume;
  }
  if (volume < 0.0f || volume > 1.0f) {
    Engine::debugPrint("(WW) Profile file '%s': volume '%s' %g brought into 0..1",
                       profileFileName().c_str(), name, volume);
    volume = std::clamp(volume, 0.0f, 1.0f);
  }
  return volume;
}

// A stored count of entries, bounded by how many could really be stored.
int boundedCount(const cGameState& state, unsigned key, int bound, const char* what) {
  const int stored = state.getIntValue(getGameStateKeyName(key), 0);
  if (stored < 0 || stored > bound) {
    Engine::debugPrint("(WW) Profile file '%s': %s count %d bounded to %d",
                       profileFileName().c_str(), what, stored, std::clamp(stored, 0, bound));
    return std::clamp(stored, 0, bound);
  }
  return stored;
}

int storedTextBound() {
  return static_cast<int>(std::min<std::size_t>(cProfile::countValues<std::string>(), 1u << 30));
}

// Mission states: 0 locked, 1 open, 2 to 4 won with that rank, 5 won with a
// low rank or lost.
constexpr int kLockedMission = 0;
constexpr int kLowOrLostMission = 5;

// A count of the player's that cannot be below 0 (stars, coins).
int readAmount(cGameState& state, const char* name) {
  const int stored = state.getIntValue(name, 0);
  if (stored >= 0) return stored;
  Engine::debugPrint("(WW) Profile file '%s': %s %d is below 0; 0 is used",
                     profileFileName().c_str(), name, stored);
  state.setIntValue(name, 0);
  return 0;
}

// Calls `visit(name, stored, world, mission)` for each stored mission state
// outside 0..5, until it returns false.
template <class Visit>
void forEachOutOfRangeMissionState(const cGameState& state, Visit visit) {
  for (int w = 0; w < getWorldsTableCount(); ++w) {
    const int world = getWorldNumber(w);
    for (int m = 0; m < getWorldMissionCount(w); ++m) {
      const char* key = formatGameStateKey2(GameStateKeys::kWorldMissionState, world, m);
      if (!cProfile::hasValue<int>(key)) continue;
      const std::string name = key;
      const int stored = state.getIntValue(name.c_str(), 0);
      if (stored >= kLockedMission && stored <= kLowOrLostMission) continue;
      if (!visit(name, stored, world, m)) return;
    }
  }
}

// A mission state the game never writes becomes the nearest one it does,
// keeping what was earned: above 5 (or below 0 for a mission that has paid
// stars) it is 5, finished with a low rank, so a later win pays what the
// mission has left and nothing is paid twice; below 0 otherwise it is locked.
void repairMissionStates(cGameState& state) {
  forEachOutOfRangeMissionState(state, [&](const std::string& name, int stored, int world, int m) {
    const int paid =
        state.getIntValue(formatGameStateKey2(GameStateKeys::kWorldMissionStars, world, m), 0);
    const int sound = stored > kLowOrLostMission || paid > 0 ? kLowOrLostMission : kLockedMission;
    Engine::debugPrint("(WW) Profile file '%s': %s %d is not a mission state; %d is used",
                       profileFileName().c_str(), name.c_str(), stored, sound);
    state.setIntValue(name.c_str(), sound);
    return true;
  });
}

// Whether the text is the extra hero slots' flags the game writes: "0 " or
// "1 " for each slot, no more slots than there can be.
bool isSlotFlagsText(const std::string& flags) {
  if (flags.size() % 2 != 0 || flags.size() > std::size_t(cGameState::kMaxAdditionalHeroSlots) * 2)
    return false;
  for (std::size_t at = 0; at < flags.size(); at += 2)
    if ((flags[at] != '0' && flags[at] != '1') || flags[at + 1] != ' ') return false;
  return true;
}

// A value the game never writes, where the backup may hold the sound one:
// stars, coins or a mission's stars below 0, a mission state outside 0..5,
// an unknown difficulty, a count below 0 or above what is stored, a deck or
// collection record that is not one, a collection position past the
// entries before it, a deck slot id below 0 or extra slots' flags that are
// not flags. The first found, said as the reason; empty when all are sound.
std::string unsoundValue(const cGameState& state) {
  auto said = [](const std::string& name, const std::string& value, const char* why) {
    std::string text = name;
    text += ' ';
    text += value;
    text += ' ';
    text += why;
    return text;
  };
  auto quoted = [](const char* text) {
    std::string out(1, '\'');
    out += Engine::logExcerpt(text);
    out += '\'';
    return out;
  };
  for (const char* name : {"stars", "coins"})
    if (cProfile::hasValue<int>(name) && state.getIntValue(name, 0) < 0)
      return said(name, std::to_string(state.getIntValue(name, 0)), "is below 0");
  std::string found;
  forEachOutOfRangeMissionState(state, [&](const std::string& name, int stored, int, int) {
    found = said(name, std::to_string(stored), "is not a mission state");
    return false;
  });
  if (!found.empty()) return found;
  for (int w = 0; w < getWorldsTableCount(); ++w)
    for (int m = 0; m < getWorldMissionCount(w); ++m) {
      const std::string name =
          formatGameStateKey2(GameStateKeys::kWorldMissionStars, getWorldNumber(w), m);
      if (cProfile::hasValue<int>(name) && state.getIntValue(name.c_str(), 0) < 0)
        return said(name, std::to_string(state.getIntValue(name.c_str(), 0)), "is below 0");
    }
  if (cProfile::hasValue<int>("complexity")) {
    const int complexity = state.getIntValue("complexity", 0);
    if (complexity < 0 || complexity >= cGameState::kComplexityCount)
      return said("complexity", std::to_string(complexity), "is not a difficulty");
  }
  const int bound = storedTextBound();
  for (unsigned key : {GameStateKeys::kHeroTowersCount, GameStateKeys::kHeroTowersInCollection,
                       GameStateKeys::kWorldsScoreCount}) {
    const char* name = getGameStateKeyName(key);
    if (!cProfile::hasValue<int>(name)) continue;
    const int count = state.getIntValue(name, 0);
    const int most = key == GameStateKeys::kWorldsScoreCount ? getWorldsTableCount() : bound;
    if (count < 0 || count > most) return said(name, std::to_string(count), "is not a count");
  }
  const int deck = std::clamp(state.getIntValue(getGameStateKeyName(GameStateKeys::kHeroTowersCount), 0), 0, bound);
  for (int i = 0; i < deck; ++i) {
    const std::string name = formatGameStateKey1(GameStateKeys::kHeroTowerSlotId, i);
    if (cProfile::hasValue<int>(name) && state.getIntValue(name.c_str(), 0) < 0)
      return said(name, std::to_string(state.getIntValue(name.c_str(), 0)), "is not a slot id");
    const std::string record = formatGameStateKey1(GameStateKeys::kHeroTowerSlot, i);
    const char* text = state.getStringValue(record.c_str(), nullptr);
    if (text && !cHeroTowerProperties::isRecordText(text))
      return said(record, quoted(text), "is not a tower record");
  }
  const int collection = std::clamp(
      state.getIntValue(getGameStateKeyName(GameStateKeys::kHeroTowersInCollection), 0), 0, bound);
  for (int j = 0; j < collection; ++j) {
    const std::string name = formatGameStateKey1(GameStateKeys::kHeroTowersInCollectionSlot, j);
    const char* text = state.getStringValue(name.c_str(), nullptr);
    if (text && !cHeroTowerProperties::isRecordText(text))
      return said(name, quoted(text), "is not a tower record");
    if (cProfile::hasValue<int>(name)) {
      const int position = state.getIntValue(name.c_str(), 0);
      if (position < 0 || position > j)
        return said(name, std::to_string(position), "is not a collection position");
    }
  }
  const char* flags = getGameStateKeyName(GameStateKeys::kHeroTowersAdditional);
  if (const char* text = state.getStringValue(flags, nullptr); text && !isSlotFlagsText(text))
    return said(flags, quoted(text), "is not the slots' flags");
  return {};
}

std::string profileName() {
  std::string name;
  Engine::readCurrentProfileName(name, nullptr, nullptr, "");
  return name.empty() ? std::string(cGameState::kDefaultProfileName) : name;
}

}  // namespace

void setDamagedProfileHandler(void (*handler)()) { g_damagedProfileHandler = handler; }

void setLostProfileHandler(void (*handler)(const std::string&, bool)) {
  g_lostProfileHandler = handler;
}

void setProfileRecreatedHandler(void (*handler)()) { g_profileRecreatedHandler = handler; }

void setProfileLoadedHandler(void (*handler)()) { g_profileLoadedHandler = handler; }

// The profile store has named the damaged file (the list or a profile's
// file) in its own line.
void onProfileDamaged() {
  if (g_damagedProfileHandler) g_damagedProfileHandler();
}

void onNewProfileCreated() {
  cGameState* state = cGameState::getInstance();
  if (!state) return;
  state->initNewProfile();
}

void cGameState::storeWorldMissionCounts() {
  for (int i = 0; i < getWorldsTableCount(); ++i)
    setIntValue(formatGameStateKey1(GameStateKeys::kWorldMissionsCount, getWorldNumber(i)), getWorldMissionCount(i));
}

Engine::cProfile* cGameState::ensureProfile() {
  const std::string name = profileName();
  if (cProfile* existing = cProfile::getInstance()) return existing;
  // Making the profile object runs the new-profile reset (the store emptied,
  // the fields below set to their defaults) before it reads the file. On a
  // first run there is no file: what the game has stored and holds until now
  // is the player's, so it is put back over the new-profile defaults.
  const std::string storedBefore = cProfile::renderProps();
  const int money = m_money, stars = m_stars, coins = m_coins, lives = m_lives;
  const int world = m_currentWorld, mission = m_currentMission, wave = m_currentWave;
  const int complexity = m_complexity, speedUpFactor = m_speedUpFactor;
  const int draggedHeroSlot = m_draggedHeroSlot;
  const bool speedUp = m_speedUp, paused = m_paused, heroManagement = m_heroManagement;
  const std::vector<int> worldScores = m_worldScores;
  const std::map<int, cHeroTowerProperties> deck = m_deck;
  const std::list<cHeroTowerProperties> collection = m_collection;
  cProfile* profile = new cProfile(name);
  bool listed = false;
  bool fileExists = false;
  std::string current;
  Engine::readCurrentProfileName(current, &listed, &fileExists, "");
  // A first run leaves a complete profile on disk at once.
  if (!fileExists) {
    Engine::cXML kept(storedBefore.data(), storedBefore.size());
    cProfile::readProps(kept);
    m_money = money, m_stars = stars, m_coins = coins, m_lives = lives;
    m_currentWorld = world, m_currentMission = mission, m_currentWave = wave;
    m_complexity = complexity, m_speedUpFactor = speedUpFactor;
    m_draggedHeroSlot = draggedHeroSlot;
    m_speedUp = speedUp, m_paused = paused, m_heroManagement = heroManagement;
    m_worldScores = worldScores;
    m_deck = deck;
    m_collection = collection;
    try {
      profile->saveAll();
    } catch (const std::exception& error) {
      Engine::debugPrint("(EE) cGameState: the new profile could not be saved: %s", error.what());
    }
  }
  return profile;
}

void cGameState::loadGame() {
  ensureProfile();
  loadTowersHierarchy();
  if (Engine::iSoundManager* sound = Engine::iSoundManager::getInstance()) {
    sound->setMusicVolume(readVolume(*this, "Music"));
    sound->setSoundVolume(readVolume(*this, "Sound"));
  }
  if (const std::string why = unsoundValue(*this); !why.empty())
    if (cProfile* profile = cProfile::getInstance()) profile->loadBackupInstead(why);
  setStars(readAmount(*this, "stars"));
  setCoins(readAmount(*this, "coins"));
  repairMissionStates(*this);
  m_currentWorld = getIntValue("last_world", 0);
  m_currentMission = getIntValue("last_mission", 0);
  const int complexity = getIntValue("complexity", 0);
  if (complexity < 0 || complexity >= kComplexityCount) {
    Engine::debugPrint("(WW) Profile file '%s': complexity %d is not 0 or 1; easy is used",
                       profileFileName().c_str(), complexity);
    setComplexity(0);
  } else {
    setComplexity(complexity);
  }

  const int scores = boundedCount(*this, GameStateKeys::kWorldsScoreCount, getWorldsCount(), "world score");
  for (int i = 0; i < scores; ++i)
    setWorldScore(i, getIntValue(formatGameStateKey1(GameStateKeys::kWorldScore, i), 0));

  loadDeck();
  loadCollection();
  if (m_tutorials) m_tutorials->loadTutorialState();
  if (g_profileLoadedHandler) g_profileLoadedHandler();
  storeWorldMissionCounts();
  Engine::debugPrint("(II) --- Profile has been loaded.");
}

void cGameState::loadDeck() {
  m_deck.clear();
  const int count = boundedCount(*this, GameStateKeys::kHeroTowersCount, storedTextBound(), "hero tower");
  int shift = 0;
  for (int i = 0; i < count; ++i) {
    const char* text = getStringValue(formatGameStateKey1(GameStateKeys::kHeroTowerSlot, i), nullptr);
    const int id = getIntValue(formatGameStateKey1(GameStateKeys::kHeroTowerSlotId, i), 0);
    // Lists saved with slot ids from 0 move up by one from the first 0 on.
    if (id == 0) shift = 1;
    if (!text) {
      Engine::debugPrint("(WW) Profile file '%s': hero tower %d has no record, skipped",
                         profileFileName().c_str(), i);
      continue;
    }
    cHeroTowerProperties record;
    record.fromString(text);
    const int slot = saturatingAdd(id, shift);
    if (slot < 1) {
      Engine::debugPrint("(WW) Profile file '%s': hero tower %d has slot id %d, skipped",
                         profileFileName().c_str(), i, id);
      continue;
    }
    setSlotHeroTower(slot, record);
  }
}

void cGameState::loadCollection() {
  m_collection.clear();
  const int count = boundedCount(*this, GameStateKeys::kHeroTowersInCollection, storedTextBound(), "collection");
  for (int j = 0; j < count; ++j) {
    const char* name = formatGameStateKey1(GameStateKeys::kHeroTowersInCollectionSlot, j);
    const char* text = getStringValue(name, nullptr);
    if (!text) {
      Engine::debugPrint("(WW) Profile file '%s': collection entry %d has no record, skipped",
                         profileFileName().c_str(), j);
      continue;
    }
    cHeroTowerProperties record;
    record.fromString(text);
    const unsigned position =
        static_cast<unsigned>(getIntValue(name, static_cast<int>(m_collection.size())));
    if (position > m_collection.size()) {
      Engine::debugPrint("(WW) Profile file '%s': collection entry %d at %u dropped",
                         profileFileName().c_str(), j, position);
      continue;
    }
    insertCollectionHeroTower(position, record);
  }
}

void cGameState::saveDeck() {
  if (m_battleHeroSlots) {
    // The battle's records are the ones the player may have changed in it.
    for (std::size_t i = 0; i < m_battleHeroSlots->size(); ++i) {
      setIntValue(formatGameStateKey1(GameStateKeys::kHeroTowerSlotId, static_cast<int>(i)), static_cast<int>(i) + 1);
      setStringValue(formatGameStateKey1(GameStateKeys::kHeroTowerSlot, static_cast<int>(i)),
                     (*m_battleHeroSlots)[i].toString().c_str());
    }
    setIntValue(getGameStateKeyName(GameStateKeys::kHeroTowersCount), static_cast<int>(m_deck.size()));
    return;
  }
  setIntValue(getGameStateKeyName(GameStateKeys::kHeroTowersCount), static_cast<int>(m_deck.size()));
  int i = 0;
  for (const auto& [slot, record] : m_deck) {
    setIntValue(formatGameStateKey1(GameStateKeys::kHeroTowerSlotId, i), slot);
    setStringValue(formatGameStateKey1(GameStateKeys::kHeroTowerSlot, i), record.toString().c_str());
    ++i;
  }
}

void cGameState::saveGame() {
  Engine::debugPrint("(II) --- SaveGame ---");
  cProfile* profile = ensureProfile();
  setIntValue("stars", m_stars);
  setIntValue("coins", m_coins);
  setIntValue("last_world", m_currentWorld);
  setIntValue("last_mission", m_currentMission);
  setIntValue("complexity", m_complexity);
  setIntValue(getGameStateKeyName(GameStateKeys::kWorldsScoreCount), static_cast<int>(m_worldScores.size()));
  for (std::size_t i = 0; i < m_worldScores.size(); ++i)
    setIntValue(formatGameStateKey1(GameStateKeys::kWorldScore, static_cast<int>(i)), m_worldScores[i]);
  saveDeck();
  setIntValue(getGameStateKeyName(GameStateKeys::kHeroTowersInCollection), static_cast<int>(m_collection.size()));
  int j = 0;
  for (const cHeroTowerProperties& record : m_collection) {
    const char* name = formatGameStateKey1(GameStateKeys::kHeroTowersInCollectionSlot, j);
    setStringValue(name, record.toString().c_str());
    setIntValue(name, j);
    ++j;
  }
  if (m_tutorials) m_tutorials->saveTutorialState();
  if (profile) {
    try {
      profile->saveAll();
    } catch (const std::exception& error) {
      Engine::debugPrint("(EE) cGameState: the profile could not be saved: %s", error.what());
    }
  }
}

void cGameState::initNewProfile() {
  m_money = m_stars = m_coins = m_lives = 0;
  m_currentWorld = m_currentMission = m_currentWave = 0;
  m_worldScores.clear();
  m_speedUpFactor = 6;
  m_speedUp = m_paused = m_heroManagement = false;
  m_draggedHeroSlot = 0;
  m_complexity = 0;
  m_deck.clear();
  m_collection.clear();

  setIntValue("stars", 0);
  setIntValue("last_world", 0);
  setIntValue("last_mission", 0);
  setIntValue(getGameStateKeyName(GameStateKeys::kUnlockedWorlds), 1);
  setIntValue(getGameStateKeyName(GameStateKeys::kHeroTowersCount), 0);
  setIntValue(getGameStateKeyName(GameStateKeys::kHeroTowersInCollection), 0);
  setStringValue(getGameStateKeyName(GameStateKeys::kShopLastOpenedPage), "towers");
  for (unsigned key :
       {GameStateKeys::kEnemySoldiersDiedFromFire, GameStateKeys::kSecurityStrikeUsedCount, GameStateKeys::kPageUpgradesLockedState, GameStateKeys::kPageSuppliesLockedState,
        GameStateKeys::kPageBaseUpgradesLockedState, GameStateKeys::kPageCollectionsLockedState, GameStateKeys::kTutorialAvailable})
    setIntValue(getGameStateKeyName(key), 0);
  setIntValue(getGameStateKeyName(GameStateKeys::kAdsDisabled), 1);
  storeWorldMissionCounts();
  if (m_tutorials) m_tutorials->loadTutorialState();
  if (g_profileLoadedHandler) g_profileLoadedHandler();
  Engine::debugPrint("(II) --- New profile has been created.");
}

bool cGameState::isProfileMissingOrDamaged() {
  // A damaged list is mended from its backup or the profile files first, so
  // that the player's progress loads rather than a new profile being asked for.
  Engine::repairProfileList();
  if (!Engine::isProfileListPresent()) return true;
  bool readable = false;
  bool fileExists = false;
  std::string name;
  Engine::readCurrentProfileName(name, &readable, &fileExists, "");
  if (!readable) {
    Engine::debugPrint("(WW) cGameState: the profile list cannot be read");
    if (g_damagedProfileHandler) g_damagedProfileHandler();
    return true;
  }
  if (!fileExists && !m_missingProfileSaid) {
    // A listed player whose file and backup are both gone: his progress is
    // lost. He is told so on screen and chooses another listed player, or
    // makes a new profile. Said once per game state.
    const std::string file = Engine::listedProfileFile(name);
    if (!file.empty()) {
      const bool others = !Engine::listedProfilesWithFiles(name).empty();
      Engine::debugPrint(
          "(WW) cGameState: the profile file '%s' of '%s' is missing, and so is its backup; "
          "the player is told so and %s",
          file.c_str(), name.c_str(),
          others ? "chooses another listed profile or makes a new one" : "asked for a new profile");
      m_missingProfileSaid = true;
      if (g_lostProfileHandler) g_lostProfileHandler(name, others);
    }
  }
  return !fileExists;
}

void cGameState::recreateProfile() {
  if (!cProfile::getInstance()) new cProfile(kDefaultProfileName);
  const std::string kept = cProfile::getInstance()->getName();
  try {
    cProfile::getInstance()->deleteProfile(profileName());
  } catch (const std::exception& error) {
    Engine::debugPrint("(WW) cGameState: the old profile could not be deleted: %s", error.what());
  }
  delete cProfile::getInstance();
  cProfile* profile = new cProfile(kept);
  initNewProfile();
  try {
    profile->saveAll();
  } catch (const std::exception& error) {
    Engine::debugPrint("(EE) cGameState: the new profile could not be saved: %s", error.what());
  }
  if (g_profileRecreatedHandler) g_profileRecreatedHandler();
}
