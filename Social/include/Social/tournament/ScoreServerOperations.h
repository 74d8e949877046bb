// The operations that ask the score server (and the social network, for the
// friends) for what a tournament needs. Each one listens to one signal of
// cServerScore from its construction and takes the first result that
// arrives while it listens, whoever sent the request; deleting it drops the
// result still to come.
//
// Every operation here that waits for an answer gives up after
// kAnswerTimeLimit seconds of update time, so a lost answer never holds its
// owner. Without a cServerScore the score-server operations fail at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Social/cOperation.h"
#include "Social/socialUserRecord.h"
#include "Social/tournament/TournamentTypes.h"

// Seconds an operation waits for its answer once the request went out.
constexpr float kAnswerTimeLimit = 20.0f;

// The current tournament's id and its seconds left ("GetTournamentId"). An
// answer with no time left is asked again kAskAgainDelay seconds later.
class cGetTournamentDataOperation : public cOperation {
 public:
  static constexpr float kAskAgainDelay = 5.0f;

  explicit cGetTournamentDataOperation(void* userData);
  ~cGetTournamentDataOperation() override;

  int update(float dt) override;
  void reset() override;
  void onTournamentId(bool success, const tournamentInfo& info, void* userData, int);

  const std::string& getTournamentId() const { return m_tournamentId; }
  float getSecondsToFinish() const { return m_secondsToFinish; }

 private:
  std::string m_tournamentId;
  float m_secondsToFinish = 0.0f;
  void* m_userData;
  int m_result = kRunning;
  bool m_started = false;
  float m_delay = 0.0f;
  float m_timeout = kAnswerTimeLimit;
};

// The player's friends who play the game, from the social network. The
// answer comes through the social-network delegate (onFriendsList), maybe
// inside the request call.
class cGetFriendsListOperation : public cOperation {
 public:
  // Asks for the friends of the tournament manager's player.
  cGetFriendsListOperation();

  int update(float dt) override;
  void onFriendsList(bool success, const std::vector<socialUserRecord>& friends);

  const std::vector<socialUserRecord>& getFriends() const { return m_friends; }
  const std::string& getUserId() const { return m_userId; }

 private:
  std::vector<socialUserRecord> m_friends;
  std::string m_userId;
  bool m_started = false;
  int m_result = kRunning;
  float m_timeout = kAnswerTimeLimit;
};

// The scores of a list of users ("GetUsersScore"), in reply order.
class cGetUserScoreOperation : public cOperation {
 public:
  // tournamentShift 0 the current tournament, 1 the one before.
  cGetUserScoreOperation(const std::vector<std::string>& userIds, int tournamentShift);
  ~cGetUserScoreOperation() override;

  int update(float dt) override;
  void onUsersScore(bool success, const std::vector<tournamentScoreEntry>& scores, void* userData,
                    int);

  const std::vector<tournamentScoreEntry>& getScores() const { return m_scores; }
  const std::vector<std::string>& getUserIds() const { return m_userIds; }
  int getTournamentShift() const { return m_tournamentShift; }

 private:
  std::vector<tournamentScoreEntry> m_scores;
  std::vector<std::string> m_userIds;
  int m_tournamentShift;
  bool m_started = false;
  int m_result = kRunning;
  float m_timeout = kAnswerTimeLimit;
};

// Stores the player's pending score ("UpdateScore", and the social
// network's score). A success for a score not below the pending one clears
// it; a larger score stored meanwhile stays pending.
class cSendPlayerScoreOperation : public cOperation {
 public:
  cSendPlayerScoreOperation(std::string userId, int score);
  ~cSendPlayerScoreOperation() override;

  int update(float dt) override;
  void onScoreUpdated(bool success, void* userData, int);

  int getScore() const { return m_score; }

 private:
  bool m_started = false;
  int m_result = kRunning;
  int m_score;
  std::string m_userId;
  float m_timeout = kAnswerTimeLimit;
};

// The user data a score request carries: the score itself.
inline void* scoreAsUserData(int score) {
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(score));
}
inline int scoreFromUserData(void* userData) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(userData));
}
