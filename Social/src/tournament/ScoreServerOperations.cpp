/*
 * Runs the tournament's requests as operations polled by update: the first call that is due sends
 * the request, later ones count down its time limit. Score server answers come through the
 * client's signals, to which an operation connects on construction and from which it disconnects
 * on success or destruction. The friends list instead comes through the Facebook delegate, by
 * operation id. A result other than kRunning is final for update, and answers arriving after it
 * are dropped.
 */
#include "Social/tournament/ScoreServerOperations.h"

#include <utility>

#include "Progress/cGameState.h"
#include "Social/cFacebookComponent.h"
#include "Social/tournament/cServerScore.h"
#include "Social/tournament/cTournamentEventManager.h"

namespace {

// Counts the answer's time limit down once the request is out; true when it ran out.
bool answerOverdue(float& timeout, float dt) {
  // A limit already below zero stays overdue. With 1.0 left and steps of 0.4 it falls to 0.6, 0.2
  // and -0.2, so the third call returns true.
  if (timeout < 0.0f) return true;
  timeout -= dt;
  return timeout < 0.0f;
}

}  // namespace

// --- cGetTournamentDataOperation

cGetTournamentDataOperation::cGetTournamentDataOperation(void* userData) : m_userData(userData) {
  if (cServerScore* client = cServerScore::getInstance())
    client->m_onGetTournamentId.connect(this, &cGetTournamentDataOperation::onTournamentId);
}

// Without this the client could call into a deleted operation, as a failed one is still connected.
cGetTournamentDataOperation::~cGetTournamentDataOperation() {
  if (cServerScore* client = cServerScore::getInstance())
    client->m_onGetTournamentId.disconnect(this, &cGetTournamentDataOperation::onTournamentId);
}

int cGetTournamentDataOperation::update(float dt) {
  if (m_result != kRunning) return m_result;
  if (!m_started) {
    // A negative delay means the request is due now. The step that takes it below zero also sends
    // the request.
    if (m_delay >= 0.0f) m_delay -= dt;
    if (m_delay < 0.0f) {
      cServerScore* client = cServerScore::getInstance();
      if (!client) return m_result = kFailed;
      // Both are set before the call, because onTournamentId ignores an answer while the operation
      // is not marked as started.
      m_started = true;
      m_timeout = kAnswerTimeLimit;
      client->getTournamentId(m_userData);
    }
  } else if (answerOverdue(m_timeout, dt)) {
    m_result = kFailed;
  }
  return m_result;
}

// The limit needs no reset here: update sets it again when the next request goes out.
void cGetTournamentDataOperation::reset() {
  m_started = false;
  m_result = kRunning;
  m_delay = kAskAgainDelay;
}

void cGetTournamentDataOperation::onTournamentId(bool success, const tournamentInfo& info, void*,
                                                 int) {
  // The signal may bring an answer before this operation has asked, or after it timed out; neither
  // may change it.
  if (m_result != kRunning || !m_started) return;
  if (!success) {
    m_result = kFailed;
    return;
  }
  m_tournamentId = info.first;
  m_secondsToFinish = info.second;
  if (m_secondsToFinish > 0.0f) {
    m_result = kDone;
    if (cServerScore* client = cServerScore::getInstance())
      client->m_onGetTournamentId.disconnect(this, &cGetTournamentDataOperation::onTournamentId);
  } else {
    // The connection is kept, so the next answer is heard. The operation stays kRunning, and each
    // new request gets a full time limit.
    reset();  // no time left: ask again a little later
  }
}

// --- cGetFriendsListOperation

cGetFriendsListOperation::cGetFriendsListOperation() {
  // Taken once, at construction: a player set later does not change whose friends are asked for.
  // Without a manager the id keeps its initial value.
  if (cTournamentEventManager* manager = cTournamentEventManager::getInstance())
    m_userId = manager->getPlayerId();
}

int cGetFriendsListOperation::update(float dt) {
  if (m_result != kRunning) return m_result;
  if (!m_started) {
    // The answer may come inside the call: mark the request first.
    m_started = true;
    m_timeout = kAnswerTimeLimit;
    cFacebookComponent::getUserGameFriends(m_userId, m_id, 0);
  } else if (answerOverdue(m_timeout, dt)) {
    m_result = kFailed;
  }
  return m_result;
}

void cGetFriendsListOperation::onFriendsList(bool success,
                                             const std::vector<socialUserRecord>& friends) {
  // An answer after the time limit must not turn a reported failure into success.
  if (m_result != kRunning) return;
  if (success) m_friends = friends;
  m_result = success ? kDone : kFailed;
}

// --- cGetUserScoreOperation

cGetUserScoreOperation::cGetUserScoreOperation(const std::vector<std::string>& userIds,
                                               int tournamentShift)
    : m_userIds(userIds), m_tournamentShift(tournamentShift) {
  if (cServerScore* client = cServerScore::getInstance())
    client->m_onGetUsersScore.connect(this, &cGetUserScoreOperation::onUsersScore);
}

cGetUserScoreOperation::~cGetUserScoreOperation() {
  if (cServerScore* client = cServerScore::getInstance())
    client->m_onGetUsersScore.disconnect(this, &cGetUserScoreOperation::onUsersScore);
}

int cGetUserScoreOperation::update(float dt) {
  if (m_result != kRunning) return m_result;
  if (!m_started) {
    cServerScore* client = cServerScore::getInstance();
    // Without a client no answer could come, so it fails at once.
    if (!client) return m_result = kFailed;
    m_started = true;
    // The shift travels along as user data, though onUsersScore does not read it back.
    client->getUsersScore(m_userIds, m_tournamentShift, scoreAsUserData(m_tournamentShift));
  } else if (answerOverdue(m_timeout, dt)) {
    m_result = kFailed;
  }
  return m_result;
}

void cGetUserScoreOperation::onUsersScore(bool success,
                                          const std::vector<tournamentScoreEntry>& scores, void*,
                                          int) {
  // The signal names no operation, so this check is what keeps out answers from before the request
  // or after its end.
  if (m_result != kRunning || !m_started) return;
  if (!success) {
    m_result = kFailed;
    return;
  }
  m_result = kDone;
  m_scores = scores;
  // Stops listening once the scores are stored, so an answer to another request is not delivered
  // here.
  if (cServerScore* client = cServerScore::getInstance())
    client->m_onGetUsersScore.disconnect(this, &cGetUserScoreOperation::onUsersScore);
}

// --- cSendPlayerScoreOperation

cSendPlayerScoreOperation::cSendPlayerScoreOperation(std::string userId, int score)
    : m_score(score), m_userId(std::move(userId)) {
  if (cServerScore* client = cServerScore::getInstance())
    client->m_onUpdateScore.connect(this, &cSendPlayerScoreOperation::onScoreUpdated);
}

cSendPlayerScoreOperation::~cSendPlayerScoreOperation() {
  if (cServerScore* client = cServerScore::getInstance())
    client->m_onUpdateScore.disconnect(this, &cSendPlayerScoreOperation::onScoreUpdated);
}

int cSendPlayerScoreOperation::update(float dt) {
  if (m_result != kRunning) return m_result;
  if (!m_started) {
    cServerScore* client = cServerScore::getInstance();
    if (!client) return m_result = kFailed;
    m_started = true;
    // The score goes along as user data, so the answer tells which score the server took.
    client->updateScore(m_userId, m_score, scoreAsUserData(m_score));
    // Request id 0 matches no waiting operation, so this result is ignored; only the score server
    // decides how the operation ends.
    cFacebookComponent::setUserScore(m_userId, m_score, 0, 0);
  } else if (answerOverdue(m_timeout, dt)) {
    m_result = kFailed;
  }
  return m_result;
}

void cSendPlayerScoreOperation::onScoreUpdated(bool success, void* userData, int) {
  if (m_result != kRunning || !m_started) return;
  // A failed send leaves the pending score stored, so it is still there for another try.
  if (!success) {
    m_result = kFailed;
    return;
  }
  // The server took this score: the pending one is cleared unless a higher
  // one was stored meanwhile (or nobody is known to have sent it).
  cGameState* state = cGameState::getInstance();
  if (state && !m_userId.empty()) {
    const int pending = state->getIntValue(cTournamentEventManager::kPendingScoreKey, 0);
    // With 120 pending, an accepted 150 or 120 clears it, while an accepted 100 leaves it to be
    // sent. Zero means nothing is pending and spares a needless save.
    if (pending != 0 && scoreFromUserData(userData) >= pending) {
      state->setIntValue(cTournamentEventManager::kPendingScoreKey, 0);
      // Saved at once, so the cleared score does not come back as pending after a restart.
      state->saveGame();
    }
  }
  m_result = kDone;
  if (cServerScore* client = cServerScore::getInstance())
    client->m_onUpdateScore.disconnect(this, &cSendPlayerScoreOperation::onScoreUpdated);
}
