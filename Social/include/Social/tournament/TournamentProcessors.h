// What the tournament's operations do with their results: each processor
// copies the result of the one kind of operation it is written for into the
// tournament manager. Attached to another kind of operation, or run while no
// manager exists, a processor does nothing.
#pragma once

#include "Social/iDataProcessor.h"

// cGetTournamentDataOperation: the seconds left always; the tournament id
// only while the player is logged in.
class cSaveTournamentDataProcessor : public iDataProcessor {
 public:
  void process(iOperation* operation) override;
};

// cGetFriendsListOperation: the friends.
class cUpdateFriendsListProcessor : public iDataProcessor {
 public:
  void process(iOperation* operation) override;
};

// cUpdateFriendScoreOperation: the friends, then their scores, then the
// player's place among them (in that order, so the place check sees the
// whole new table).
class cUpdateFriendScoreProcessor : public iDataProcessor {
 public:
  void process(iOperation* operation) override;
};
