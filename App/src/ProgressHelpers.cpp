/*
 * Answers questions about the player's progress from the counters in the game state, and keeps the
 * backup summary and the ads state in the shared application state. The backup path runs from
 * runBackup through buildBackupSummary to sumMissionScores, which walks the world catalogue.
 * Nothing here creates the game state, so each function that reads it has its own answer for when
 * there is none.
 */
#include "App/ProgressHelpers.h"

#include <algorithm>
#include <cstdint>

#include "AppState.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Events/Notifications/cNotification.h"
#include "Progress/GameStateKey.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Widgets/XmlDocument.h"

namespace App {

namespace {

constexpr const char* kWorldCatalogue = "game/worlds.xml";

int counter(const cGameState& state, unsigned key) {
  return state.getIntValue(getGameStateKeyName(key), 0);
}

// The sum of the scores of every mission of every world the player can have
// played (the catalogue's worlds, no more than the game state counts).
std::int64_t sumMissionScores(const cGameState& state, Engine::iXML* catalogue) {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  Engine::iXML* worlds = nullptr;
  if (!resources || !catalogue->getChild("worlds", worlds) || !worlds) return 0;
  // The smaller count wins: with 5 worlds in the catalogue and 3 in the game state, only indices 0
  // to 2 are summed.
  const int count = std::min(worlds->getChildCount(), state.getWorldsCount());
  std::int64_t total = 0;
  for (int i = 0; i < count; ++i) {
    Engine::iXML* node = findWorldNode(catalogue, i);
    if (!node) continue;
    // The world's file is loaded only to learn how many missions it has. A world that does not
    // load adds nothing, and the others still count.
    const XmlHandle world = adoptXml(resources->getXML(getWorldPath(node)));
    if (!world) continue;
    const int missions = world->getChildCount();
    for (int j = 0; j < missions; ++j)
      total += state.getIntValue(
          formatGameStateKey2(GameStateKeys::kWorldMissionScore, getWorldNumber(i), j), 0);
  }
  return total;
}

}  // namespace

std::string buildBackupSummary() {
  const cGameState* state = cGameState::getInstance();
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!state || !resources) return std::string();
  const XmlHandle catalogue = adoptXml(resources->getXML(kWorldCatalogue));
  Engine::iXML* worlds = nullptr;
  if (!catalogue || !catalogue->getChild("worlds", worlds) || !worlds) return std::string();
  const std::int64_t total = sumMissionScores(*state, catalogue.get());
  // Two summaries are equal exactly when both numbers are, and runBackup relies on this to notice
  // progress.
  const std::string summary = "Missions: " + std::to_string(counter(*state, GameStateKeys::kFinishMissionsCount)) +
                              ", Score: " + std::to_string(total);
  Engine::debugPrint("(II) Backup %s", summary.c_str());
  return summary;
}

void runBackup(bool force) {
  if (!areBackupsEnabled()) return;
  const std::string summary = buildBackupSummary();
  // Without force, an unchanged summary ends the call here. A forced run stores its summary too,
  // so the next unforced run compares against it.
  if (!force && summary == state().lastBackupSummary) return;
  state().lastBackupSummary = summary;
  // This platform keeps no backup of its own: the summary goes to the log.
  Engine::debugPrint("(II) runBackup %s", summary.c_str());
}

const std::string& getLastBackupSummary() { return state().lastBackupSummary; }

void setBackupsEnabled(bool enabled) { state().backupsEnabled = enabled; }

bool areBackupsEnabled() { return state().backupsEnabled; }

cTowersHierarchy* getCurrentTowersHierarchy() {
  const cGameState* state = cGameState::getInstance();
  if (!state) return nullptr;
  // The trees are looked up by the world's number, which getWorldNumber derives from the stored
  // index.
  const unsigned number = static_cast<unsigned>(getWorldNumber(state->m_currentWorld));
  return getTowersHierarchy(number);
}

bool hasBoughtCurrency() {
  const cGameState* state = cGameState::getInstance();
  return state && (counter(*state, GameStateKeys::kBuyStarsCount) > 0 || counter(*state, GameStateKeys::kBuyCoinsCount) > 0);
}

void updateAdsState() {
  const cGameState* game = cGameState::getInstance();
  const cNotification* notifications = getNotifications();
  // The player's disabled flag outranks the notifications. Otherwise a queue that is not idle
  // makes the ads wait, and a missing queue counts as idle.
  if (game && counter(*game, GameStateKeys::kAdsDisabled) == 1)
    state().adsState = kAdsNone;
  else
    state().adsState = notifications && !notifications->isIdle() ? kAdsWaiting : kAdsReady;
}

void resetAdsState() { state().adsState = kAdsNone; }

void markAdsWaiting() { state().adsState = kAdsWaiting; }

bool areAdsAllowed() {
  const cGameState* state = cGameState::getInstance();
  // This reads the stored flag and not adsState, so resetAdsState does not change the answer.
  // Without a game state ads are allowed.
  return !state || counter(*state, GameStateKeys::kAdsDisabled) != 1;
}

int getAdsState() { return state().adsState; }

}  // namespace App
