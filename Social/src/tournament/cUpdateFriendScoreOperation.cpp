/*
 * Brings the tournament up to date with the server in two stages. The constructor sets up the
 * tournament data, the friends list and, when a score is still pending, its sending; update steps
 * these together and waits until they are done. askForScores then starts one score request for the
 * player and the friends. If that request was for an ended tournament, finishEndedTournament
 * settles it and clears m_usersScore, so the next update asks again for the current one before the
 * result becomes kDone.
 */
#include "Social/tournament/cUpdateFriendScoreOperation.h"

#include <map>

#include "Progress/cGameState.h"
#include "Social/tournament/TournamentProcessors.h"
#include "Social/tournament/cTournamentEventManager.h"

cUpdateFriendScoreOperation::cUpdateFriendScoreOperation() : m_tournamentData(nullptr) {
  cTournamentEventManager* manager = cTournamentEventManager::getInstance();
  if (manager) m_player = manager->getPlayer();
  m_tournamentData.setDataProcessor(new cSaveTournamentDataProcessor());
  m_friendsList.setDataProcessor(new cUpdateFriendsListProcessor());
  const cGameState* state = cGameState::getInstance();
  const int pending = state ? state->getIntValue(cTournamentEventManager::kPendingScoreKey, 0) : 0;
  if (pending != 0) m_sendScore = new cSendPlayerScoreOperation(m_player.id, pending);
}

cUpdateFriendScoreOperation::~cUpdateFriendScoreOperation() {
  delete m_sendScore;
  delete m_usersScore;
}

int cUpdateFriendScoreOperation::update(float dt) {
  if (m_result != kRunning) return m_result;
  const int tournament = m_tournamentData.update(dt);
  const int friends = m_friendsList.update(dt);
  // Without a pending score there is nothing to send, and the missing part counts as done so it
  // cannot hold up the others.
  const int send = m_sendScore ? m_sendScore->update(dt) : kDone;
  // A part that failed fails the whole: the owner starts again later.
  if (tournament == kFailed || friends == kFailed || send == kFailed) return m_result = kFailed;
  if (tournament != kDone || friends != kDone || send != kDone) return m_result;

  if (!m_usersScore) {
    askForScores();
    return m_result;
  }
  const int scores = m_usersScore->update(dt);
  if (scores == kFailed) return m_result = kFailed;
  if (scores != kDone) return m_result;
  if (m_previousTournament == 1) {
    finishEndedTournament();
  } else {
    m_result = kDone;
  }
  return m_result;
}

void cUpdateFriendScoreOperation::askForScores() {
  cTournamentEventManager* manager = cTournamentEventManager::getInstance();
  if (manager) {
    // An ended tournament: the one whose standings were still awaited, or
    // the one the manager knew when the server names another.
    std::string ended = manager->getEndedTournamentId();
    // Compared before finish() below gives the manager the new tournament; after that the two ids
    // would agree and the ended one would be missed.
    const std::string& known = manager->getTournamentId();
    if (ended.empty() && !known.empty() && known != m_tournamentData.getTournamentId())
      ended = known;
    if (!ended.empty()) {
      m_previousTournament = 1;
      manager->setEndedTournamentId(ended);
    }
  }
  m_friends = m_friendsList.getFriends();
  std::vector<std::string> ids{m_friendsList.getUserId()};
  for (const socialUserRecord& user : m_friends) ids.push_back(user.id);
  m_usersScore = new cGetUserScoreOperation(ids, m_previousTournament);
  // The manager learns the time left, the new tournament and the friends.
  m_tournamentData.finish();
  m_friendsList.finish();
}

void cUpdateFriendScoreOperation::finishEndedTournament() {
  std::map<std::string, int> standings;
  // Everybody starts at 0, so a friend for whom no score came still has a place; scores for ids
  // outside this map are dropped below.
  for (const socialUserRecord& user : m_friends) standings.emplace(user.id, 0);
  standings.emplace(m_player.id, 0);
  for (const tournamentScoreEntry& entry : m_usersScore->getScores()) {
    const auto found = standings.find(entry.id);
    if (found != standings.end()) found->second = entry.score;
  }
  if (cTournamentEventManager* manager = cTournamentEventManager::getInstance()) {
    manager->finishTournament(standings);
    manager->dropTournamentSave();
  }
  delete m_usersScore;
  // Null makes update call askForScores again instead of polling a finished request.
  m_usersScore = nullptr;
  m_previousTournament = 0;
}
