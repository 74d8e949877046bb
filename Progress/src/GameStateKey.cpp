#include "Progress/GameStateKey.h"

#include <cstdio>

namespace {

// The patterns of the named values, by key index.
const char* const kGameStateKey[GameStateKeys::kCount] = {
    "not_first_time_game_started",
    "world_%d_tower_%d_level_%d_max_sublevel",
    "world_%d_mission_%d_state",
    "world_%d_mission_%d_replay",
    "unlocked_worlds",
    "hero_towers_count",
    "hero_tower_%d_slot",
    "hero_tower_%d_slot_id",
    "hero_towers_additional",
    "shop_last_opened_page",
    "shop_last_opened_tower_upgrade",
    "mission_lives_start",
    "is_tip_%d_shown",
    "enemy_soldiers_died_from_fire",
    "security_strike_used_count",
    "tutorial_already_shown",
    "tutorial_available",
    "world_%d_stars",
    "world_%d_mission_%d_stars",
    "worlds_score_count",
    "world_%d_score",
    "world_%d_missions_count",
    "world_%d_mission_%d_score",
    "is_world_%d_comming_soon",
    "finish_missions_count",
    "buy_stars_count",
    "buy_coins_count",
    "purchase_count",
    "autorepairs",
    "ressurections",
    "securitystrikes",
    "godhands",
    "freeze",
    "level_up_to_max",
    "newby_chest",
    "warrior_chest",
    "veteran_chest",
    "elite_chest",
    "new_packs_already_shown",
    "beginer_dialog_pushed",
    "hero_towers_in_collection",
    "hero_towers_in_collection_%d_slot",
    "hero_towers_in_collection_additional",
    "page_upgrades_locked_state",
    "page_supplies_locked_state",
    "page_collections_locked_state",
    "page_base_upgrades_locked_state",
    "bonus_effective_defence_countdown",
    "is_active_effective_defence_action",
    "prev_mission",
    "prev_world",
    "continuos_defeat_count",
    "is_active_bonus_action",
    "bonus_action_countdown",
    "ads_disabled",
    "upgrades_count",
    "last_played_mission_in_world_%d",
    "v_1_01_compensation_recieved",
    "tournament_score_for_send",
};

// One buffer per key: forming a name allocates nothing. The longest pattern
// with three ints of eleven characters each stays well below the size.
char g_buffers[GameStateKeys::kCount][GameStateKeys::kBufferSize];

}  // namespace

const char* getGameStateKeyName(unsigned index) {
  return index < GameStateKeys::kCount ? kGameStateKey[index] : nullptr;
}

// The patterns are our own constants (never text from data), so handing
// them to snprintf is safe; a pattern with fewer conversions ignores the
// extra arguments.
const char* formatGameStateKey1(unsigned index, int a) {
  return formatGameStateKey3(index, a, 0, 0);
}

const char* formatGameStateKey2(unsigned index, int a, int b) {
  return formatGameStateKey3(index, a, b, 0);
}

const char* formatGameStateKey3(unsigned index, int a, int b, int c) {
  if (index >= GameStateKeys::kCount) return nullptr;
  std::snprintf(g_buffers[index], GameStateKeys::kBufferSize, kGameStateKey[index], a, b, c);
  return g_buffers[index];
}
