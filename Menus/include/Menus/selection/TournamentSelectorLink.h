// TournamentSelectorLink: what the tournament panel of the selection screen
// asks of the tournament manager, which stands above the menus. The manager
// fills the hooks while it lives and empties them when it goes; an empty
// hook answers as if no tournament ran (not logged in, mission 0, no time
// left, an empty leaderboard) or does nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Progress/TournamentTypes.h"

struct TournamentSelectorLink {
  std::function<bool()> isLoggedIn;
  // 3 when no tournament battle was played today, else 1.
  std::function<int()> getDailyPlayState;
  std::function<bool()> isGiftSentToday;
  std::function<int()> getTournamentMission;
  // The leading participants (places from 1), then the player when not among them.
  std::function<void(std::vector<tournamentFriendEntry>& entries, std::string& playerId)>
      getLeaderboard;
  std::function<void()> startAuthorization;
  std::function<void()> sendGift;
  // Seconds until the period ends; 0 when over.
  std::function<float()> getSecondsToFinish;
  // The world number tournament battles are played in.
  std::function<int()> getTournamentWorld;
};

TournamentSelectorLink& tournamentSelectorLink();

// The hooks' answers, with the defaults of an empty hook.
namespace tournamentpanel {
bool isLoggedIn();
int dailyPlayState();
bool isGiftSentToday();
int tournamentMission();
float secondsToFinish();
int tournamentWorld();
}  // namespace tournamentpanel
