// The tournament manager's standings and rewards: the score table and the
// player's place, lead and overtake notifications, the friends list with its
// new-friend reward, the final standings of an ended tournament with its
// award, the leaderboard, the pending score, gifts.
//
// Money: every payment adds to the game state's stars (saturating) and is
// saved with whatever it was paid for (the rewarded friends count, the
// rewarded tournament) in one save, so a quit in between cannot pay twice.
#include <algorithm>
#include <cstdint>

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/iReportSystem.h"
#include "Progress/Currencies.h"
#include "Progress/cGameState.h"
#include "Social/cFacebookComponent.h"
#include "Social/tournament/ScoreServerOperations.h"
#include "Social/tournament/cServerScore.h"
#include "Social/tournament/cTournamentEventManager.h"
#include "Social/tournament/cTournamentNotificationQueue.h"
#include "TournamentHelpers.h"

namespace {

// Without a queue the notification is dropped. Callers pay and record rewards separately, so only
// the message is lost.
void post(tournamentNotificationKind kind, tournamentNotificationData data) {
  if (cTournamentNotificationQueue* queue = cTournamentNotificationQueue::getInstance())
    queue->postTournamentNotification(kind, std::move(data));
}

// Adds to the stars without saving; a negative amount (from the data or a
// peer) takes nothing.
void addStarsUnsaved(int stars) { currency::earn(ePlayerCurrency::kStars, stars); }

// The places reported are "1" to "3" for an awarded finish and "4" for every other outcome, so "4"
// does not mean fourth place.
void reportPlace(const std::string& place) {
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance())
    reports->reportEvent("tournament_place", "place", place.c_str(), nullptr);
}

}  // namespace

std::vector<tournamentScoreEntry> cTournamentEventManager::getSortedScores(
    const std::map<std::string, int>& scores) const {
  std::vector<tournamentScoreEntry> table;
  table.reserve(scores.size());
  for (const auto& [id, score] : scores) table.push_back({id, score});
  // Stable: equal scores keep the ascending-id order of the map.
  std::stable_sort(table.begin(), table.end(),
                   [](const tournamentScoreEntry& a, const tournamentScoreEntry& b) {
                     // Strictly greater, as a sort comparison must be: equal scores have to
                     // compare as equivalent. Scores a=10, b=30, c=10 give the order b, a, c.
                     return a.score > b.score;
                   });
  return table;
}

// Returns a zero-based index, or the table's size when the player is not listed. Callers must
// compare the result with the size before using it as an index.
int cTournamentEventManager::findPlayerIndex(const std::vector<tournamentScoreEntry>& table) const {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].id == m_player.id) return static_cast<int>(i);
  return static_cast<int>(table.size());
}

int cTournamentEventManager::updatePlaces(const std::vector<tournamentScoreEntry>& table) {
  // The old place has to be saved before it is overwritten, as checkChangePlaces() compares the
  // two. Both are zero-based.
  m_lastPlace = m_currentPlace;
  m_currentPlace = findPlayerIndex(table);
  return m_currentPlace;
}

void cTournamentEventManager::getScoreTable(std::vector<tournamentScoreEntry>& table,
                                            int& playerIndex, std::string& playerId) const {
  table = getSortedScores(m_scores);
  playerIndex = findPlayerIndex(table);
  playerId = m_player.id;
}

std::string cTournamentEventManager::getAvatarUrl(const std::string& id) const {
  const auto found = m_friendsById.find(id);
  return found == m_friendsById.end() ? std::string() : found->second.avatar;
}

// Compares the player's place with the one from the previous check and posts at most one
// notification. It relies on the scores being complete: run between setFriends() and
// updateScores(), it would rank everyone at 0.
void cTournamentEventManager::checkChangePlaces() {
  if (m_scores.size() < 2) return;
  const std::vector<tournamentScoreEntry> table = getSortedScores(m_scores);
  const int size = static_cast<int>(table.size());
  // The remembered place no longer fits the table, so both places are forgotten. The next check
  // only records a new place, because -1 counts as no earlier place; the one after it can report a
  // change again.
  if (m_lastPlace >= size) {
    m_lastPlace = m_currentPlace = -1;
    return;
  }
  updatePlaces(table);
  const int before = m_lastPlace;
  const int now = m_currentPlace;
  // A place outside the table (it shrank, or the player is not in it) is no change.
  if (before < 0 || now == before || before >= size || now >= size) return;
  // Two zero scores are ordered by id alone, so a move between them is no achievement worth a
  // message.
  if (table[now].score == 0 && table[before].score == 0) return;

  Engine::debugPrint("(II) checkChangePlaces m_current_place != m_last_place");
  tournamentNotificationData data;
  tournamentFriendEntry passed;
  // The friend named is whoever now holds the player's former place. If the player falls from
  // index 1 to 2, table[1] is the friend who moved ahead, and the dialog shows places 2 and 3.
  passed.user = m_friendsById[table[before].id];
  passed.score = table[before].score;
  passed.place = before + 1;
  data.friends.push_back(passed);
  data.player = m_player;
  data.playerPlace = now + 1;
  data.playerScore = table[now].score;
  // A smaller index is a better place, so moving down in number means taking the lead over that
  // friend.
  post(now < before ? tournamentNotificationKind::lead : tournamentNotificationKind::overtake,
       std::move(data));
}

void cTournamentEventManager::setFriends(const std::vector<socialUserRecord>& friends) {
  // The cap keeps the conversion to int in range for a huge list.
  const int count = static_cast<int>(std::min<std::size_t>(friends.size(), 1 << 30));
  const int added = count - m_friendsCount;
  if (added > 0) {
    // Multiplied as long long, then clamped, so a large friend count cannot overflow an int. Three
    // new friends at 50 stars each give 150; the text gets 3 for its first "%d" and 150 for the
    // second.
    const int stars = currency::clampAmount(static_cast<long long>(added) * m_starsPerFriend);
    tournamentNotificationData data;
    data.text = fillPlaceholders(
        m_newFriendsText, {{L"%d", std::to_wstring(added)}, {L"%d", std::to_wstring(stars)}});
    // The count is only ever raised here, so it keeps the highest number rewarded. Going from 10
    // friends to 8 and back to 10 pays nothing; the eleventh pays for one.
    m_friendsCount = count;
    addStarsUnsaved(stars);
    if (cGameState* state = cGameState::getInstance()) {
      state->setIntValue(kFriendsCountKey, count);
      state->saveGame();
    }
    post(tournamentNotificationKind::newFriends, std::move(data));
  }
  m_friends = friends;
  // Scores and records are rebuilt from the list, with every score at 0 until updateScores() runs.
  // emplace() keeps the first entry for an id, so duplicates are ignored, and a player who is also
  // in the list keeps the record from there.
  m_scores.clear();
  m_friendsById.clear();
  for (const socialUserRecord& user : m_friends) {
    m_friendsById.emplace(user.id, user);
    m_scores.emplace(user.id, 0);
  }
  m_scores.emplace(m_player.id, 0);
  m_friendsById.emplace(m_player.id, m_player);
}

void cTournamentEventManager::updateScores(const std::vector<tournamentScoreEntry>& scores) {
  for (const tournamentScoreEntry& entry : scores) {
    // Ids that are not in the map are ignored, so a reply cannot add strangers to the table.
    const auto found = m_scores.find(entry.id);
    if (found != m_scores.end()) found->second = entry.score;
  }
}

void cTournamentEventManager::finishTournament(std::map<std::string, int>& finalScores) {
  // Puts the player into the final table with 0 if the scores lack one; an existing score is kept.
  // The caller's map is changed.
  finalScores.emplace(m_player.id, 0);
  cGameState* state = cGameState::getInstance();
  const std::string ended = m_endedTournamentId;
  // Payment is blocked only for a known tournament already recorded as rewarded. An empty id never
  // matches and is not recorded below.
  const bool paidBefore =
      !ended.empty() && state && ended == state->getStringValue(kRewardedTournamentKey, "");
  if (!paidBefore) {
    const std::vector<tournamentScoreEntry> table = getSortedScores(finalScores);
    const int index = findPlayerIndex(table);
    // An award needs one of the first three places and a score other than 0, so an all-zero
    // tournament pays nobody. Index 1 with a score of 300 is reported as place 2 and earns
    // m_awards[1].
    if (index <= 2 && index < static_cast<int>(table.size()) && table[index].score != 0) {
      tournamentNotificationData data;
      data.playerPlace = index + 1;
      data.playerScore = finalScores[m_player.id];
      data.award = m_awards[index];
      addStarsUnsaved(data.award);
      reportPlace(std::to_string(index + 1));
      post(tournamentNotificationKind::win, std::move(data));
    } else {
      reportPlace("4");
      tournamentNotificationData data;
      fillEndedNotification(data, finalScores, table);
      post(tournamentNotificationKind::ended, std::move(data));
    }
    if (state && !ended.empty()) state->setStringValue(kRewardedTournamentKey, ended.c_str());
  }
  // Handled: from now on the game state names the current tournament.
  m_endedTournamentId.clear();
  if (state) {
    // The save after this line also stores the stars and the rewarded id set above, so payment and
    // record reach the disk together.
    state->setStringValue(kTournamentIdKey, m_tournamentId.c_str());
    state->saveGame();
  }
}

void cTournamentEventManager::fillEndedNotification(
    tournamentNotificationData& out, std::map<std::string, int>& finalScores,
    const std::vector<tournamentScoreEntry>& table) {
  // Collects up to three friends and skips the player. Places and awards count the friends taken
  // so far, not table rows: for the order A, player, B, friend B gets place 2 and m_awards[1].
  for (std::size_t i = 0; i < table.size() && out.friends.size() < 3; ++i) {
    const socialUserRecord& user = m_friendsById[table[i].id];
    if (user.id == m_player.id) continue;
    tournamentFriendEntry entry;
    entry.user = user;
    entry.score = table[i].score;
    entry.place = static_cast<int>(out.friends.size()) + 1;
    entry.award = m_awards[out.friends.size()];
    out.friends.push_back(entry);
  }
  out.player = m_player;
  out.playerPlace = m_currentPlace + 1;
  out.playerScore = finalScores[m_player.id];
  out.award = 0;
}

void cTournamentEventManager::getLeaderboard(std::vector<tournamentFriendEntry>& out,
                                             std::string& playerId) {
  out.clear();
  playerId = m_player.id;
  const std::vector<tournamentScoreEntry> table = getSortedScores(m_scores);
  bool listed = false;
  // Takes the top kLeaderboardRows rows. A player below them is appended as one extra row with the
  // real place, so the result may hold one row more than the limit.
  const std::size_t rows = std::min<std::size_t>(table.size(), kLeaderboardRows);
  for (std::size_t i = 0; i < rows; ++i) {
    tournamentFriendEntry entry;
    entry.user = m_friendsById[table[i].id];
    entry.score = table[i].score;
    entry.place = static_cast<int>(i) + 1;
    if (table[i].id == playerId) listed = true;
    out.push_back(entry);
  }
  if (!listed) {
    tournamentFriendEntry entry;
    entry.user = m_friendsById[playerId];
    entry.score = m_scores[playerId];
    // The index is zero-based, so index 14 shows as place 15. A player absent from the table gets
    // the place after its last row.
    entry.place = findPlayerIndex(table) + 1;
    out.push_back(entry);
  }
}

void cTournamentEventManager::submitScore(int score) {
  if (!m_player.id.empty()) {
    // Raises the player's own entry at once, without waiting for the server; a lower score leaves
    // it alone.
    int& mine = m_scores[m_player.id];
    if (mine < score) mine = score;
  }
  if (cGameState* state = cGameState::getInstance()) {
    // Keeps the best unsent score: with 800 stored, a new 500 changes nothing. It is stored even
    // without a player id, so it can be sent once there is one.
    const int pending = std::max(state->getIntValue(kPendingScoreKey, score), score);
    state->setIntValue(kPendingScoreKey, pending);
    state->saveGame();
  }
  sendPendingScore();
}

void cTournamentEventManager::sendPendingScore() {
  // Only with a player id: a score sent for nobody would be cleared and lost.
  if (m_scoreInFlight || m_player.id.empty() || !tournamentOnline()) return;
  cServerScore* client = cServerScore::getInstance();
  const cGameState* state = cGameState::getInstance();
  if (!client || !state) return;
  const int pending = state->getIntValue(kPendingScoreKey, 0);
  if (pending == 0) return;
  // Allows one request at a time until onScoreSent() clears the flag. A negative wait means that
  // no retry is planned.
  m_scoreInFlight = true;
  m_scoreRetryWait = -1.0f;
  // The score also travels as the user data, which lets onScoreSent() tell which score was
  // accepted.
  client->updateScore(m_player.id, pending, scoreAsUserData(pending));
  cFacebookComponent::setUserScore(m_player.id, pending, 0, 0);
}

void cTournamentEventManager::onScoreSent(bool success, void* userData, int) {
  cGameState* state = cGameState::getInstance();
  const int stored = state ? state->getIntValue(kPendingScoreKey, 0) : 0;
  // Taken as the manager's own request while one is in flight. The answers
  // carry only the score, so another sender's answer may be taken for it;
  // a failure therefore plans a retry whoever sent it, unless one is
  // planned already.
  const bool mine = m_scoreInFlight;
  m_scoreInFlight = false;
  if (!success) {
    // The delay doubles with every planned retry up to kLastScoreRetry, and a success sets it back
    // to the first value.
    if (stored != 0 && m_scoreRetryWait < 0.0f) {
      m_scoreRetryWait = m_scoreRetryDelay;
      m_scoreRetryDelay = std::min(m_scoreRetryDelay * 2.0f, kLastScoreRetry);
    }
    return;
  }
  m_scoreRetryDelay = kFirstScoreRetry;
  if (stored == 0) return;
  // Clears the stored score only if the accepted one covers it. If 500 was sent and 800 was stored
  // meanwhile, 800 stays and is sent next. A nonzero stored value implies that state is not null.
  if (scoreFromUserData(userData) >= stored && !m_player.id.empty()) {
    state->setIntValue(kPendingScoreKey, 0);
    state->saveGame();
    m_scoreRetryWait = -1.0f;
  } else if (mine) {
    sendPendingScore();  // a higher score came meanwhile
  }
}

void cTournamentEventManager::updateScoreRetry(float dt) {
  // A negative wait means nothing is planned. Otherwise the wait runs down, and the step that
  // takes it below zero triggers one send.
  if (m_scoreRetryWait < 0.0f) return;
  m_scoreRetryWait -= dt;
  if (m_scoreRetryWait < 0.0f) sendPendingScore();
}

void cTournamentEventManager::receiveGift(const std::string& friendId, int stars) {
  cTournamentEventManager* manager = s_instance;
  // While logged in, a gift from an id that is not in the friends map is dropped, stars included.
  // When not logged in, the stars are credited without a message, since there is no friend to
  // name.
  if (manager && manager->isLoggedIn()) {
    const auto found = manager->m_friendsById.find(friendId);
    if (found == manager->m_friendsById.end()) return;
    tournamentNotificationData data;
    data.text = fillPlaceholders(
        manager->m_giftText,
        {{L"%s", Engine::utf8StringToWide(found->second.name)}, {L"%d", std::to_wstring(stars)}});
    post(tournamentNotificationKind::gift, std::move(data));
  }
  addStarsUnsaved(stars);
  if (cGameState* state = cGameState::getInstance()) state->saveGame();
}

void cTournamentEventManager::postNetworkUnavailable() {
  tournamentNotificationData data;
  data.text = m_networkUnavailableText;
  post(tournamentNotificationKind::networkUnavailable, std::move(data));
}
