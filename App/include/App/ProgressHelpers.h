// Application helpers over the player's progress: the progress backup and
// its switch, the tower trees of the current world, the ads state and
// whether the player ever bought currency. Without a game state each answers
// its "nothing" value (empty, null, false; ads allowed).
#pragma once

#include <string>

class cTowersHierarchy;

namespace App {

// Hands the progress summary to the backup when it changed since the last
// hand-over (or always with force); nothing while backups are switched off.
void runBackup(bool force);
// "Missions: <finished>, Score: <sum of every mission's score>"; empty
// without a game state or without the world catalogue.
std::string buildBackupSummary();
// The summary last handed to the backup.
const std::string& getLastBackupSummary();
// Whether progress summaries are handed to the backup (on at every start).
void setBackupsEnabled(bool enabled);
bool areBackupsEnabled();

// The tower trees of the game state's current world.
cTowersHierarchy* getCurrentTowersHierarchy();

// The player bought stars or coins at least once.
bool hasBoughtCurrency();

// Ads: 0 none, 1 ready, 2 waiting. Nothing in the game shows ads yet; the
// state follows the player's counters as the menus are entered.
enum AdsState : int { kAdsNone = 0, kAdsReady = 1, kAdsWaiting = 2 };
void updateAdsState();
void resetAdsState();
void markAdsWaiting();
bool areAdsAllowed();
int getAdsState();

}  // namespace App
