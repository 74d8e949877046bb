// Where social answers meet the tournament manager: the player's record
// after an authorization, a gift that went out, and a friends list for the
// operation that asked for it. The tournament manager and its friends-list
// operation attach themselves here (setTournamentLink); while nothing is
// attached each call does nothing (a friends answer then reaches no one).
#pragma once

#include <functional>
#include <vector>

#include "Social/socialUserRecord.h"

class iOperation;

struct TournamentLink {
  // The player's own record, as the network delivered it.
  std::function<void(const socialUserRecord& player)> setPlayer;
  // A gift was sent today.
  std::function<void()> markGiftSent;
  // A friends answer for the operation registered under the request's id;
  // returns false when that operation is not one that asks for friends.
  std::function<bool(iOperation* operation, bool success,
                     const std::vector<socialUserRecord>& friends)>
      deliverFriendsList;
};

// Replaces the whole link; an empty TournamentLink detaches.
void setTournamentLink(TournamentLink link);
const TournamentLink& tournamentLink();
