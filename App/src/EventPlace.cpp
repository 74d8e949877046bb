/*
 * Builds the text labels that analytics reports use to say where the player is. The place code is
 * only stored here, while the world, mission and wave are read from the game state each time a
 * label is asked for, so a label follows the player's progress without a new setEventPlace call.
 * Supply-use reports take their id straight from those numbers and ignore the stored place.
 */
#include "App/EventPlace.h"

#include <sstream>

#include "Engine/iReportSystem.h"
#include "GameStateLink.h"
#include "Progress/GameStateKey.h"
#include "Progress/Supplies.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"

namespace App {

namespace {

// Both live for the whole run; nothing resets them.
int g_place = 0;
int g_detail = 0;

// The numbers the names show, from the game state: the world's number (not
// its index), the mission and the wave as stored, and the finished-missions
// counter.
struct PlaceNumbers {
  int world = 0;
  int mission = 0;
  int wave = 0;
  int finishedMissions = 0;
};

PlaceNumbers readPlaceNumbers() {
  PlaceNumbers n;
  // No game state: every number is 0.
  const cGameState* state = cGameState::getInstance();
  if (!state) return n;
  n.world = getWorldNumber(state->m_currentWorld);
  n.mission = state->m_currentMission;
  n.wave = state->m_currentWave;
  n.finishedMissions = state->getIntValue(getGameStateKeyName(GameStateKeys::kFinishMissionsCount), 0);
  return n;
}

}  // namespace

void setEventPlace(int place, int detail) {
  g_place = place;
  g_detail = detail;
}

int getEventPlaceDetail() { return g_detail; }

std::string getEventPlaceName() {
  const PlaceNumbers n = readPlaceNumbers();
  std::ostringstream name;
  // The classic locale keeps digits ungrouped: under a global locale with separators, 1234 could
  // come out as "1,234" and split one label into variants.
  name.imbue(std::locale::classic());
  switch (g_place) {
    case kPlaceShop:
      name << "Shop_" << n.finishedMissions;
      break;
    case kPlaceWave:
      name << "wave_" << n.world << '_' << n.mission << '_' << n.wave;
      break;
    case kPlaceShopAfterMission:
      name << "shop_after_" << n.world << '_' << n.mission;
      break;
    default:
      name << "Unknown";
      break;
  }
  return name.str();
}

std::string getWorldMissionId() {
  const PlaceNumbers n = readPlaceNumbers();
  return std::to_string(n.world) + "_" + std::to_string(n.mission);
}

std::string getWorldMissionWaveId() {
  const PlaceNumbers n = readPlaceNumbers();
  // World number 2, mission 3 and wave 5 give "2_3_5"; without a game state the result is "0_0_0".
  return getWorldMissionId() + "_" + std::to_string(n.wave);
}

void reportSupplyUse(const int* counterKey) {
  Engine::iReportSystem* reports = Engine::iReportSystem::getInstance();
  if (!reports) return;
  const unsigned key = counterKey ? static_cast<unsigned>(*counterKey) : 0u;
  // A null counter key is passed on as null, not as a pointer to the 0 above.
  const char* supply = getSupplyName(suppliesConst2Type(counterKey ? &key : nullptr));
  // A supply without a name adds nothing after the prefix, since appending a null pointer would be
  // undefined.
  const std::string event = std::string("use_supply_") + (supply ? supply : "");
  const std::string waveId = getWorldMissionWaveId();
  reports->reportEvent(event.c_str(), "world_mission_wave_id", waveId.c_str(), nullptr);
}

}  // namespace App
