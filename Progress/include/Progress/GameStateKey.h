// The names under which the player's progress lives in the profile's value
// maps. Every reader and writer forms a name from one fixed table of 59
// patterns by index, so the battle, the shop, the selectors and the events
// agree on each name. A formatted name lives in its key's own buffer until
// the next formatting of the same key: hand it straight to a value access.
#pragma once

namespace GameStateKeys {
// Number of patterns in the table; an index at or above it names no key.
constexpr unsigned kCount = 59;
// Size of each key's formatting buffer, terminator included.
constexpr unsigned kBufferSize = 100;
// Index of the first supply counter ("autorepairs"); supply type t is kFirstSupply + t.
constexpr unsigned kFirstSupply = 28;
// Index of each key in the table, named after its pattern.
enum Key : unsigned {
  kNotFirstTimeGameStarted = 0,  // "not_first_time_game_started"
  kWorldTowerLevelMaxSublevel = 1,  // "world_%d_tower_%d_level_%d_max_sublevel"
  kWorldMissionState = 2,  // "world_%d_mission_%d_state"
  kWorldMissionReplay = 3,  // "world_%d_mission_%d_replay"
  kUnlockedWorlds = 4,  // "unlocked_worlds"
  kHeroTowersCount = 5,  // "hero_towers_count"
  kHeroTowerSlot = 6,  // "hero_tower_%d_slot"
  kHeroTowerSlotId = 7,  // "hero_tower_%d_slot_id"
  kHeroTowersAdditional = 8,  // "hero_towers_additional"
  kShopLastOpenedPage = 9,  // "shop_last_opened_page"
  kShopLastOpenedTowerUpgrade = 10,  // "shop_last_opened_tower_upgrade"
  kMissionLivesStart = 11,  // "mission_lives_start"
  kIsTipShown = 12,  // "is_tip_%d_shown"
  kEnemySoldiersDiedFromFire = 13,  // "enemy_soldiers_died_from_fire"
  kSecurityStrikeUsedCount = 14,  // "security_strike_used_count"
  kTutorialAlreadyShown = 15,  // "tutorial_already_shown"
  kTutorialAvailable = 16,  // "tutorial_available"
  kWorldStars = 17,  // "world_%d_stars"
  kWorldMissionStars = 18,  // "world_%d_mission_%d_stars"
  kWorldsScoreCount = 19,  // "worlds_score_count"
  kWorldScore = 20,  // "world_%d_score"
  kWorldMissionsCount = 21,  // "world_%d_missions_count"
  kWorldMissionScore = 22,  // "world_%d_mission_%d_score"
  kIsWorldCommingSoon = 23,  // "is_world_%d_comming_soon"
  kFinishMissionsCount = 24,  // "finish_missions_count"
  kBuyStarsCount = 25,  // "buy_stars_count"
  kBuyCoinsCount = 26,  // "buy_coins_count"
  kPurchaseCount = 27,  // "purchase_count"
  kAutorepairs = 28,  // "autorepairs"
  kRessurections = 29,  // "ressurections"
  kSecuritystrikes = 30,  // "securitystrikes"
  kGodhands = 31,  // "godhands"
  kFreeze = 32,  // "freeze"
  kLevelUpToMax = 33,  // "level_up_to_max"
  kNewbyChest = 34,  // "newby_chest"
  kWarriorChest = 35,  // "warrior_chest"
  kVeteranChest = 36,  // "veteran_chest"
  kEliteChest = 37,  // "elite_chest"
  kNewPacksAlreadyShown = 38,  // "new_packs_already_shown"
  kBeginerDialogPushed = 39,  // "beginer_dialog_pushed"
  kHeroTowersInCollection = 40,  // "hero_towers_in_collection"
  kHeroTowersInCollectionSlot = 41,  // "hero_towers_in_collection_%d_slot"
  kHeroTowersInCollectionAdditional = 42,  // "hero_towers_in_collection_additional"
  kPageUpgradesLockedState = 43,  // "page_upgrades_locked_state"
  kPageSuppliesLockedState = 44,  // "page_supplies_locked_state"
  kPageCollectionsLockedState = 45,  // "page_collections_locked_state"
  kPageBaseUpgradesLockedState = 46,  // "page_base_upgrades_locked_state"
  kBonusEffectiveDefenceCountdown = 47,  // "bonus_effective_defence_countdown"
  kIsActiveEffectiveDefenceAction = 48,  // "is_active_effective_defence_action"
  kPrevMission = 49,  // "prev_mission"
  kPrevWorld = 50,  // "prev_world"
  kContinuosDefeatCount = 51,  // "continuos_defeat_count"
  kIsActiveBonusAction = 52,  // "is_active_bonus_action"
  kBonusActionCountdown = 53,  // "bonus_action_countdown"
  kAdsDisabled = 54,  // "ads_disabled"
  kUpgradesCount = 55,  // "upgrades_count"
  kLastPlayedMissionInWorld = 56,  // "last_played_mission_in_world_%d"
  kV101CompensationRecieved = 57,  // "v_1_01_compensation_recieved"
  kTournamentScoreForSend = 58,  // "tournament_score_for_send"
};
}  // namespace GameStateKeys

// The unformatted pattern of a key; null for an index above 58.
const char* getGameStateKeyName(unsigned index);
// The pattern filled with one, two or three ints; null for an index above 58.
const char* formatGameStateKey1(unsigned index, int a);
const char* formatGameStateKey2(unsigned index, int a, int b);
const char* formatGameStateKey3(unsigned index, int a, int b, int c);
