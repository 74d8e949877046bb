/*
 * Translates between achievement ids, achievement names and item names, and moves profile values
 * stored under item names to achievement names. One constant table feeds it all: lookups by id go
 * through a map built from it during static initialisation, while lookups by name scan the rows
 * directly. The move needs the profile to exist and can be run repeatedly, because a moved entry
 * is marked and skipped.
 */
#include "Events/AchievementNames.h"

#include <cstdint>
#include <utility>

#include "Engine/cProfile.h"
#include "Events/cAchievementEventInfo.h"

namespace {

struct AchievementRow {
  int id;
  const char* name;
  // The name notification items and older profiles used.
  const char* itemName;
};

constexpr AchievementRow kAchievements[] = {
    {0, "HeroOfStalingrad", "STALINGRAD_HERO"},
    {1, "HeroOfOperationCrusader", "CRUSADER_HERO"},
    {2, "HeroOfOperationOverlord", "OVERLORD_HERO"},
    {3, "GreatHeroOfStalingrad", "GREAT_STALINGRAD_HERO"},
    {4, "GreatHeroOfOperationCrusader", "GREAT_CRUSADER_HERO"},
    {5, "GreatHeroOfOperationOverlord", "GREAT_OVERLORD_HERO"},
    {6, "BurnBabyBurn", "GORI_GORI_CLEAR"},
    {7, "LineEmUp", "ON_FLIGHT"},
    {8, "SkyShield", "SKY_SHIELD"},
    {9, "InfantryRush", "INFANTRY_DISAGREE"},
    {10, "UnbeatableTeam", "UBREAKABLE_TEAM"},
    {11, "HoldTheLine", "ENEMY_WILL_BE_HELD"},
    {12, "MoneyCant", "10000_MONEY"},
    {13, "ThatsUs", "KNOW_US"},
    {14, "HonorableDefender", "HONORABLE_DEFENDER"},
    {15, "GreatBattleOfStalingrad", "GREAT_USSR"},
    {16, "GreatOperationCrusader", "GRAET_ENGLAND"},
    {17, "GreatOperationOverlord", "GREAT_USA"},
    {18, "TotalSupremacy", "SUPERIORITY"},
    {19, "AmongFriends", "WITH_FRIENDS"},
    {20, "TweetyBird", "CHIRIK_CHIRIK"},
    {21, "FrontLineBulletin", "FRONTLINE_MESSENGER"},
    {22, "SparrowMail", "PIGEON_POST"},
    {23, "Messenger", "MESSENGER"},
    {24, "StaunchDefender", "LOYAL_DEFENDER"},
    {25, "VictoryRush", "NOTIFICATION_DASH_TO_VICTORY"},
};

// A moved entry: its value now lives under the achievement name.
constexpr unsigned kMovedValue = 0xFFFFFFFFu;

std::map<int, std::string> makeTable() {
  std::map<int, std::string> table;
  // Ids must be unique: emplace keeps the first row of an id and drops later ones.
  for (const AchievementRow& row : kAchievements) table.emplace(row.id, row.name);
  return table;
}

// Built from the constants above; nothing changes it.
const std::map<int, std::string> g_achievementNames = makeTable();

}  // namespace

const std::map<int, std::string>& getAchievementNameTable() { return g_achievementNames; }

bool isAchievementId(int id) { return getAchievementNameTable().count(id) != 0; }

// An unknown id yields the name of the lowest id, "HeroOfStalingrad" for 99, so ask
// isAchievementId first where that matters.
const std::string& getAchievementName(int id) {
  const std::map<int, std::string>& table = getAchievementNameTable();
  auto it = table.find(id);
  return it != table.end() ? it->second : table.begin()->second;
}

int findAchievementId(const std::string& name) {
  for (const AchievementRow& row : kAchievements)
    if (name == row.name) return row.id;
  return cAchievementEventInfo::kNoAchievement;
}

// A name that is no item name comes back unchanged, so achievement names pass through: "ON_FLIGHT"
// gives "LineEmUp", and "LineEmUp" stays.
std::string toAchievementName(const std::string& name) {
  for (const AchievementRow& row : kAchievements)
    if (name == row.itemName) return row.name;
  return name;
}

void buildNotificationNameMap() {
  if (!Engine::getProfileInstance()) return;
  for (const AchievementRow& row : kAchievements) {
    if (!Engine::cProfile::hasValue<unsigned>(row.itemName)) continue;
    const unsigned old = Engine::cProfile::getValue<unsigned>(row.itemName);
    // Without this check a second run would copy the mark itself over the value moved earlier.
    if (old == kMovedValue) continue;
    Engine::cProfile::setValue<unsigned>(row.itemName, kMovedValue);
    // Replaces whatever the achievement name held before.
    Engine::cProfile::setValue<unsigned>(row.name, old);
  }
}
