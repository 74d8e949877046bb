// The values the tournament features pass around: a participant's score, the
// tournament's id with its time left, a ranked participant, and what a
// tournament notification carries to its dialog.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Progress/socialUserRecord.h"

// One participant's score: a user id of the social network and its points.
struct tournamentScoreEntry {
  std::string id;
  int score = 0;

  bool operator==(const tournamentScoreEntry&) const = default;
};

// The tournament's id and the seconds until it ends.
using tournamentInfo = std::pair<std::string, float>;

// A ranked participant: place 1 is the first; award in stars.
struct tournamentFriendEntry {
  socialUserRecord user{socialUserRecord::kPlaceholder};
  int score = 0;
  int place = 0;
  int award = 0;
};

// What a notification shows. Which fields a kind fills is up to the poster;
// places count from 1.
struct tournamentNotificationData {
  std::vector<tournamentFriendEntry> friends;
  socialUserRecord player{socialUserRecord::kPlaceholder};
  int playerScore = 0;
  int playerPlace = 0;
  int award = 0;
  std::wstring text;
};

// The kinds of tournament notification, as the queue shows them.
enum class tournamentNotificationKind : int {
  ended = 0,
  win = 1,
  lead = 2,
  overtake = 3,
  newFriends = 4,
  gift = 5,
  networkUnavailable = 6,
};
