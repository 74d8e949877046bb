// cUpdateFriendScoreOperation: everything the tournament table needs, in one
// operation. Its parts run side by side: the tournament data, the friends
// list and, when a score is pending, sending it. Once all three are done it
// asks for the scores of the player and the friends. When the server's
// tournament differs from the one the manager knew (or the manager still
// waits for the standings of an ended one), it first asks for the ended
// tournament's scores and hands the final standings to the manager
// (finishTournament), then asks for the current tournament's.
//
// Any part that fails fails the whole, so the owner can start again. Its
// processor (cUpdateFriendScoreProcessor) reads getFriends and
// getUsersScore once it is done. The tournament manager must exist for the
// operation's whole life.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Social/cOperation.h"
#include "Social/socialUserRecord.h"
#include "Social/tournament/ScoreServerOperations.h"

class cUpdateFriendScoreOperation : public cOperation {
 public:
  cUpdateFriendScoreOperation();
  ~cUpdateFriendScoreOperation() override;

  int update(float dt) override;

  const std::vector<socialUserRecord>& getFriends() const { return m_friends; }
  // Null until the first users' scores were asked for.
  const cGetUserScoreOperation* getUsersScore() const { return m_usersScore; }
  const cGetTournamentDataOperation& getTournamentData() const { return m_tournamentData; }
  const cGetFriendsListOperation& getFriendsList() const { return m_friendsList; }
  const cSendPlayerScoreOperation* getSendScore() const { return m_sendScore; }

 private:
  // All parts done: ask for the users' scores, first of the ended tournament
  // when there is one.
  void askForScores();
  // The ended tournament's scores came: hand over the final standings.
  void finishEndedTournament();

  cGetTournamentDataOperation m_tournamentData;
  cGetFriendsListOperation m_friendsList;
  cGetUserScoreOperation* m_usersScore = nullptr;    // owned
  cSendPlayerScoreOperation* m_sendScore = nullptr;  // owned; null when nothing is pending
  int m_previousTournament = 0;
  int m_result = kRunning;
  std::vector<socialUserRecord> m_friends;
  socialUserRecord m_player;
};
