// Where the player is, for the analytics reports: a place code set by the
// screens (1 shop, 2 a wave of a battle, 3 the shop right after a mission) and
// the short texts naming it and the current world, mission and wave. Without
// a game state every number in them is 0.
#pragma once

#include <string>

namespace App {

enum EventPlace : int {
  kPlaceShop = 1,
  kPlaceWave = 2,
  kPlaceShopAfterMission = 3,
};

// Stores the place and a detail value that no name uses.
void setEventPlace(int place, int detail);
int getEventPlaceDetail();
// "Shop_<finished missions>", "wave_<world>_<mission>_<wave>",
// "shop_after_<world>_<mission>", or "Unknown" for any other place.
std::string getEventPlaceName();
// "<world>_<mission>".
std::string getWorldMissionId();
// "<world>_<mission>_<wave>".
std::string getWorldMissionWaveId();
// Reports "use_supply_<name>" with the current "world_mission_wave_id" for
// one consumable spent in a battle; the counter keys of the consumables are
// 28 to 33.
void reportSupplyUse(const int* counterKey);

}  // namespace App
