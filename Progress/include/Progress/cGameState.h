// cGameState: the one store of the player's progress and of the battle's
// shared position. Lasting progress (stars, coins, world, mission, difficulty,
// world scores, the hero-tower deck and collection) lives in fields that
// loadGame fills from the current profile and saveGame writes back; every
// other counter lives in the profile's value maps under the names of
// GameStateKey.h, read with a default (a read never inserts) and written in
// memory only until saveGame.
//
// Promises: stars, coins and money never go below 0 and never wrap (sums
// saturate at the int range); a damaged profile loads what is sound and logs
// "(WW) " for the rest; a save followed by a load gives back every field,
// collection order included.
//
// The application creates one instance after the engine services (the file
// and resource managers, the constants) and deletes it before them; it is
// reached through cGameState::getInstance(), null before.
#pragma once

#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Engine/cSingleton.h"
#include "Progress/cHeroTowerProperties.h"

namespace Engine {
class cProfile;
}
class cTutorialManager;

class cGameState : public Engine::cSingleton<cGameState> {
 public:
  // Difficulty rows (complexity 0 easy, 1 hard) and their four factors.
  static constexpr int kComplexityCount = 2;
  enum Factor {
    kFactorHealth,
    kFactorHitPower,
    kFactorSpeedAttack,
    kFactorSpeedMove,
    kFactorCount
  };
  // Default volume when the profile holds none, or holds one that is not a number.
  static constexpr float kDefaultVolume = 0.7f;
  // The profile name used when the list names none.
  static constexpr const char* kDefaultProfileName = "user";

  // Reads the difficulty factors and score ranges, builds the world table,
  // creates the tutorial manager and installs the profile callbacks.
  cGameState();
  virtual ~cGameState();

  // Named values (see GameStateKey.h). Reads never insert.
  int getIntValue(const char* name, int defaultValue) const;
  void setIntValue(const char* name, int value);
  // Saturates at the int range.
  void addIntValue(const char* name, int delta);
  long getLongValue(const char* name, long defaultValue) const;
  void setLongValue(const char* name, long value);
  float getFloatValue(const char* name, float defaultValue) const;
  void setFloatValue(const char* name, float value);
  // The stored text (valid until the next call that finds a value), or the
  // default pointer itself (which may be null).
  const char* getStringValue(const char* name, const char* defaultValue) const;
  void setStringValue(const char* name, const char* value);
  // No setting is configured in this build: always empty.
  std::string getSettingString(const char* name) const { return std::string(); }

  // Currencies: negative requests store 0 and answer false.
  bool setStars(int value);
  bool setCoins(int value);
  bool setMoney(int value);
  int getStars() const { return m_stars; }
  int getCoins() const { return m_coins; }
  int getMoney() const { return m_money; }
  void setPaused(bool paused) { m_paused = paused; }

  // Hero-tower deck (slot ids from 1). Reading a slot leaves an entry for it.
  cHeroTowerProperties* getSlotHeroTower(int slotId);
  cHeroTowerProperties setSlotHeroTower(int slotId, const cHeroTowerProperties& record);
  int getSlotHeroTowersCount() const;
  const std::map<int, cHeroTowerProperties>& getDeck() const { return m_deck; }

  // Hero-tower collection, in display order.
  cHeroTowerProperties* getCollectionHeroTower(unsigned index);
  void insertCollectionHeroTower(unsigned position, const cHeroTowerProperties& record);
  void removeCollectionHeroTower(const unsigned& index);
  std::size_t getCollectionSize() const { return m_collection.size(); }

  // Extra deck slots that can be bought: the flag list holds no more. A
  // seller checks the index before it takes the price.
  static constexpr int kMaxAdditionalHeroSlots = 64;
  static bool isAdditionalHeroSlotIndex(int slotIndex) {
    return slotIndex >= 0 && slotIndex < kMaxAdditionalHeroSlots;
  }
  // Sets the slot's bought flag; an index outside the list changes nothing.
  void unlockAdditionalHeroSlot(const int& slotIndex, const int& slotCount);

  // World scores by world index. Past the world count a read gives 0 and a
  // write does nothing, so a bad index never grows the list.
  int getWorldScore(unsigned worldIndex);
  void setWorldScore(unsigned worldIndex, int score);
  const std::vector<int>& getWorldScores() const { return m_worldScores; }
  int getWorldsCount() const;
  void getWorldMissionsCount(int worldIndex, int& count) const;
  bool isWorldComingSoon(int worldIndex) const;

  // Difficulty and score ranges.
  int getComplexity() const { return m_complexity; }
  // Other values than 0 and 1 select row 0.
  void setComplexity(int complexity);
  // A factor the difficulty table lacks, or gives unusable, is 1 ("(WW) ").
  float getFactor(Factor factor) const { return m_factors[m_complexity][factor]; }
  const std::vector<std::pair<int, int>>& getScoreRanges() const { return m_scoreRanges; }
  // The first range whose maximum reaches the score, among the ranges present
  // (at most five); above them all 4; with no ranges 0.
  int getScoreRank(int score) const;
  // The widths of ranges 1, 2 and 3 (the last plus 2); an absent range or a
  // width that is not positive counts as 1.
  void getScoreRangeWidths(int& a, int& b, int& c) const;

  // Profile (see GameStateSave.cpp).
  void loadGame();
  void saveGame();
  void initNewProfile();
  Engine::cProfile* ensureProfile();
  bool isProfileMissingOrDamaged();
  void recreateProfile();

  // The battle registers its hero-slot records while it is loaded; saveGame
  // writes those in place of the deck. Null when no battle runs.
  void setBattleHeroSlots(const std::vector<cHeroTowerProperties>* slots) {
    m_battleHeroSlots = slots;
  }

  cTutorialManager* getTutorialManager() const { return m_tutorials; }

  // Position and flags of the running battle, set by the battle code.
  int m_complexity = 0;
  float m_factors[kComplexityCount][kFactorCount] = {};
  int m_money = 0;
  int m_stars = 0;
  int m_coins = 0;
  int m_lives = 0;
  int m_currentWorld = 0;
  int m_currentMission = 0;
  int m_currentWave = 0;
  int m_speedUpFactor = 6;
  bool m_speedUp = false;
  bool m_paused = false;
  bool m_heroManagement = false;
  int m_draggedHeroSlot = 0;
  bool m_tournamentBattle = false;
  bool m_skipNextBattleSave = true;
  int m_enemiesDestroyed = 0;
  int m_moneySpent = 0;

 private:
  void loadDifficulty();
  void loadScoreRanges();
  void storeWorldMissionCounts();
  void loadDeck();
  void loadCollection();
  void saveDeck();

  std::map<int, cHeroTowerProperties> m_deck;
  std::list<cHeroTowerProperties> m_collection;
  cTutorialManager* m_tutorials = nullptr;
  std::vector<int> m_worldScores;
  std::vector<std::pair<int, int>> m_scoreRanges;
  const std::vector<cHeroTowerProperties>* m_battleHeroSlots = nullptr;
  // The lost profile file of the listed player has been named in a line.
  bool m_missingProfileSaid = false;
};

// Adds to currency 1 (stars) or 2 (coins) of the store; the sum saturates and
// is clamped at 0; false when it was negative or the currency is another.
bool addCurrency(const int& currency, const int& amount);
// Adds stars, logs "(II) Stars added: %d" and saves at once.
void addStars(int amount);
// The tutorial manager of the store; null when no store exists.
cTutorialManager* getTutorialManager();
// a + b saturated at the int range.
int saturatingAdd(int a, int b);

// The profile store's callbacks, installed by the constructor.
void onNewProfileCreated();
void onProfileDamaged();
// What a backup loaded in a damaged profile file's place costs the player,
// in the profile store's terms (see Engine::ProfileLossCallback): the
// stars, coins and missions won the damaged file holds and the backup does
// not; and, where only some values come from the backup, a mission state
// taken from it is made to agree with the missions the file records won.
using StoredProfileValues = std::map<std::pair<std::string, std::string>, std::string>;
std::string describeBackupLoss(const StoredProfileValues* damaged, StoredProfileValues& loaded,
                               const std::vector<std::string>* taken);
// The menus install what a damaged profile list shows (the damaged-profile
// dialog); null logs the damage only.
void setDamagedProfileHandler(void (*handler)());
// The menus install what a lost profile shows (the listed player whose file
// and backup are both gone, by name; `others`: other listed players have
// files to choose from); null logs the loss only.
void setLostProfileHandler(void (*handler)(const std::string& name, bool others));
// The application installs what follows a profile's recreation (its events
// start again from the defaults); null does nothing more.
void setProfileRecreatedHandler(void (*handler)());
// What follows every profile load and every new profile, once the state is
// read (the hint manager re-reads its shown flags); null does nothing more.
void setProfileLoadedHandler(void (*handler)());
