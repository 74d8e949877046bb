// The tournament manager: configuration, life cycle, refresh, queries and
// day marks. Standings and rewards are in TournamentStandings.cpp.
//
// Refresh: while logged in the data are fetched kRefreshInterval seconds
// after the previous fetch ended, and at once when the tournament's time is
// up; while logged out only the tournament data are fetched, when the time
// is up. After a failed operation nothing starts for kRetryDelay seconds,
// then the next refresh comes at once.
//
// Time: the tournament's end is kept as engine-clock milliseconds (now plus
// the seconds the server gave), so the seconds left follow the wall clock
// and survive restarts (game-state LongLong). Day marks are local days since
// 1 January 1970, kept as LongLong; a value kept in another form before
// reads as "not today".
#include "Social/tournament/cTournamentEventManager.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "Battle/BattleSave.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cProfile.h"
#include "Engine/iEngine.h"
#include "Engine/iStringManager.h"
#include "Engine/iXML.h"
#include "Menus/selection/TournamentSelectorLink.h"
#include "Menus/selection/cTournamentSelector.h"
#include "Platform/pfSystem.h"
#include "Progress/GameStateKey.h"
#include "Progress/cGameState.h"
#include "Social/cFacebookAuthorizeOperation.h"
#include "Social/cFacebookComponent.h"
#include "Social/cSaveUserdDataProcessor.h"
#include "Social/iOperation.h"
#include "Social/tournament/ScoreServerOperations.h"
#include "Social/tournament/TournamentProcessors.h"
#include "Social/tournament/cServerScore.h"
#include "Social/tournament/cUpdateFriendScoreOperation.h"
#include "TournamentHelpers.h"
#include "Widgets/XmlDocument.h"

namespace {

// Without a string manager the text comes back as it was read, so callers get a string in either
// case.
std::wstring translated(const std::wstring& text) {
  if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
    return strings->translate(text);
  return text;
}

// A missing element leaves out untouched, so the caller's default survives. The same holds for
// readText().
void readInt(Engine::iXML* root, const char* element, const char* attribute, int& out) {
  Engine::iXML* node = nullptr;
  if (root->getChild(element, node)) Engine::parseIntW(out, node->getAttribute(attribute));
}

void readText(Engine::iXML* root, const char* element, const char* attribute, std::wstring& out) {
  Engine::iXML* node = nullptr;
  if (root->getChild(element, node)) out = translated(node->getAttribute(attribute));
}

// hasValue is asked for the long long type in particular, so the fallback is used whenever the
// profile has no long long under the key.
long long readLongLong(const char* key, long long fallback) {
  return Engine::cProfile::hasValue<long long>(key) ? Engine::cProfile::getValue<long long>(key)
                                                    : fallback;
}

}  // namespace

cTournamentEventManager::cTournamentEventManager() {
  loadConfiguration();
  // The newest manager takes over the instance pointer without a check; the destructor clears it
  // only while it still points to the object being destroyed.
  s_instance = this;

  if (const cGameState* state = cGameState::getInstance()) {
    m_tournamentId = state->getStringValue(kTournamentIdKey, "");
    if (m_tournamentId.empty()) {
      // Older profiles keep the tournament as a number.
      const int number = state->getIntValue(kTournamentIdKey, -1);
      // Only -1 means that there is no number, so 0 is a valid old id. A stored 12 becomes the
      // text id "12", and the number is set to -1 so that it is not taken over a second time.
      if (number >= 0) {
        const_cast<cGameState*>(state)->setIntValue(kTournamentIdKey, -1);
        m_tournamentId = std::to_string(number);
      }
    }
    m_friendsCount = state->getIntValue(kFriendsCountKey, 0);
    m_finishTimeMs = readLongLong(kFinishTimeKey, 0);
  }
  Engine::debugPrint(
      "(II) cTournamentEventManager::cTournamentEventManager() loaded params: "
      "last_tournament_id=%s, "
      "param friends_count=%d",
      m_tournamentId.c_str(), m_friendsCount);

  if (cServerScore* client = cServerScore::getInstance())
    client->m_onUpdateScore.connect(this, &cTournamentEventManager::onScoreSent);

  // The callbacks capture nothing and look up s_instance at each call. Without a manager they give
  // neutral answers: 3 for the day state (the same as not played today), 0 for the mission, no
  // seconds left and world -1.
  TournamentSelectorLink panel;
  panel.isLoggedIn = [] { return s_instance && s_instance->isLoggedIn(); };
  panel.getDailyPlayState = [] { return s_instance ? s_instance->getDailyPlayState() : 3; };
  panel.isGiftSentToday = [] { return s_instance && s_instance->isGiftSentToday(); };
  panel.getTournamentMission = [] { return s_instance ? s_instance->getTournamentMission() : 0; };
  panel.getLeaderboard = [](std::vector<tournamentFriendEntry>& entries, std::string& playerId) {
    if (s_instance) s_instance->getLeaderboard(entries, playerId);
  };
  panel.startAuthorization = [] {
    if (s_instance) s_instance->startAuthorization();
  };
  panel.sendGift = [] {
    if (s_instance) s_instance->sendGift();
  };
  panel.getSecondsToFinish = [] { return s_instance ? s_instance->getSecondsToFinish() : 0.0f; };
  panel.getTournamentWorld = [] { return s_instance ? s_instance->getTournamentWorld() : -1; };
  tournamentSelectorLink() = std::move(panel);
}

// The panel link is cleared only if this manager is still the current one; otherwise the callbacks
// of its successor would be lost. The score signal is disconnected so that it cannot call into a
// deleted object, and a running operation is dropped without its finish().
cTournamentEventManager::~cTournamentEventManager() {
  if (s_instance == this) {
    s_instance = nullptr;
    tournamentSelectorLink() = TournamentSelectorLink();
  }
  if (cServerScore* client = cServerScore::getInstance())
    client->m_onUpdateScore.disconnect(this, &cTournamentEventManager::onScoreSent);
  delete m_operation;
}

// Each value that the file does not hold keeps what the member had before, so the defaults must be
// set before this runs. The messages file is read on its own: the network text can load even if
// the main configuration is missing.
void cTournamentEventManager::loadConfiguration() {
  if (const XmlHandle document = adoptXml(openLayout(kConfigFile))) {
    Engine::iXML* root = document.get();
    readInt(root, "awards", "first_place", m_awards[0]);
    readInt(root, "awards", "second_place", m_awards[1]);
    readInt(root, "awards", "third_place", m_awards[2]);
    readInt(root, "awards", "stars_per_friend", m_starsPerFriend);
    readText(root, "text", "string", m_newFriendsText);
    readText(root, "tournament_world_title", "string", m_tournamentWorldTitle);
    readInt(root, "tournament_world_number", "value", m_tournamentWorld);
    readInt(root, "gift", "gift_amount", m_giftAmount);
    readText(root, "gift", "gift_message", m_giftMessage);
    readText(root, "gift", "gift_text", m_giftText);
  } else {
    Engine::debugPrint("(WW) cTournamentEventManager: %s not found", kConfigFile);
  }
  if (const XmlHandle messages = adoptXml(openLayout(kMessagesFile)))
    readText(messages.get(), "networkisnotawailable", "string", m_networkUnavailableText);
}

// Takes ownership of the operation and deletes the one it replaces, without calling its finish().
// Passing the current operation again must do nothing, or the manager would delete it and keep the
// dead pointer.
void cTournamentEventManager::attachOperation(iOperation* operation) {
  if (operation == m_operation) return;
  delete m_operation;
  m_operation = operation;
}

// At most one operation runs at a time. While there is one, the function returns before the
// timers, so neither the retry wait nor the refresh interval counts down; that is why the interval
// runs from the end of a fetch. The score retry comes first and goes on in every state.
void cTournamentEventManager::update(float dt) {
  updateScoreRetry(dt);
  if (m_operation) {
    const int status = m_operation->update(dt);
    if (status == iOperation::kDone) {
      iOperation* done = m_operation;
      done->finish();
      // finish() may lead to attachOperation() or resetRefresh(), which delete the old operation
      // themselves. The pointer is therefore compared before it is deleted, and an operation that
      // has taken its place stays for the next update.
      if (m_operation == done) {
        delete done;
        m_operation = nullptr;
      }
      refreshSelector();
    } else if (status == iOperation::kFailed) {
      // A failed operation is deleted without finish().
      delete m_operation;
      m_operation = nullptr;
      // Again after the delay, then at once (also while logged in).
      m_retryWait = kRetryDelay;
      m_refreshTimer = 0.0f;
      // The panel shows the failure too (an authorize button pressed in vain
      // becomes pressable again).
      refreshSelector();
    }
    return;
  }
  // In the frame where the wait runs out the code goes on below, so the refresh can start in that
  // same frame.
  if (m_retryWait > 0.0f) {
    m_retryWait -= dt;
    if (m_retryWait > 0.0f) return;
  }
  // No known finish time also gives 0 seconds, so a manager that has never received a tournament
  // counts as timed up and fetches one.
  const bool timeUp = getSecondsToFinish() <= 0.0f;
  if (isLoggedIn()) {
    if (timeUp) m_refreshTimer = 0.0f;
    // With the timer at 0 and a dt of 0.016 it drops to -0.016, which triggers the refresh and
    // restarts the interval. The timer restarts even if refresh() started nothing because there is
    // no network.
    if (m_refreshTimer >= 0.0f) {
      m_refreshTimer -= dt;
      if (m_refreshTimer < 0.0f) {
        refresh();
        m_refreshTimer = kRefreshInterval;
      }
    }
  } else if (timeUp) {
    refresh();
    m_refreshTimer = kRefreshInterval;
  }
}

// Starts at most one operation and does nothing offline. A logged-in player whose record is not
// here yet is authorized first, and friend scores wait for a later refresh. A logged-out player
// gets the tournament data alone.
void cTournamentEventManager::refresh() {
  if (!tournamentOnline()) return;
  if (isLoggedIn()) {
    if (m_player.id.empty()) {
      startAuthorization();
      return;
    }
    auto* operation = new cUpdateFriendScoreOperation();
    operation->setDataProcessor(new cUpdateFriendScoreProcessor());
    attachOperation(operation);
  } else {
    auto* operation = new cGetTournamentDataOperation(nullptr);
    operation->setDataProcessor(new cSaveTournamentDataProcessor());
    attachOperation(operation);
  }
}

void cTournamentEventManager::startAuthorization() {
  auto* operation = new cFacebookAuthorizeOperation();
  attachOperation(operation);
  operation->setDataProcessor(new cSaveUserdDataProcessor());
  // The kept day marks are read back here and not in the constructor. -1 stands for no mark and
  // never equals a present day, so the day then counts as unplayed and the gift as unsent.
  m_lastPlayedDay = readLongLong(kPlayedDayKey, -1);
  m_lastGiftDay = readLongLong(kGiftDayKey, -1);
}

// Drops the running operation and clears both waits. While logged in, the next update() then
// refreshes at once; while logged out it does so only if the tournament's time is up.
void cTournamentEventManager::resetRefresh() {
  delete m_operation;
  m_operation = nullptr;
  m_refreshTimer = 0.0f;
  m_retryWait = 0.0f;
}

void cTournamentEventManager::setSecondsToFinish(float seconds) {
  // The negated comparison also catches NaN, which would pass a plain "seconds < 0" test. With
  // 90.5 seconds the finish time becomes now plus 90500 ms.
  if (!(seconds > 0.0f)) seconds = 0.0f;
  m_finishTimeMs = Engine::getCurrentTimeMs() +
                   static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1000.0));
  // Kept with the next save; no save of its own every refresh.
  Engine::cProfile::setValue<long long>(kFinishTimeKey, m_finishTimeMs);
}

// 0 means either that the time is up or that no finish time is known; update() treats both alike.
// 1500 ms left give 1.5.
float cTournamentEventManager::getSecondsToFinish() const {
  if (m_finishTimeMs <= 0) return 0.0f;
  const std::int64_t left = m_finishTimeMs - Engine::getCurrentTimeMs();
  return left > 0 ? static_cast<float>(left) / 1000.0f : 0.0f;
}

void cTournamentEventManager::setPlayer(const socialUserRecord& player) { m_player = player; }

void cTournamentEventManager::setTournamentId(const std::string& id) {
  // The member changes in every case, so the mission shown is at once that of the new tournament,
  // even when the saved id below stays behind.
  m_tournamentId = id;
  // While an ended tournament still waits for its standings, the game state
  // keeps that one: a failure or a quit before they came asks again.
  if (!m_endedTournamentId.empty()) return;
  if (cGameState* state = cGameState::getInstance()) {
    state->setStringValue(kTournamentIdKey, id.c_str());
    state->saveGame();
  }
}

// Deletes the battle save only if its header names the tournament world, so a save from any other
// world is kept. An unreadable header also leaves the save alone.
void cTournamentEventManager::dropTournamentSave() {
  int world = 0, mission = 0;
  if (hasBattleSave() && readBattleSaveHeader(&world, &mission) && world == m_tournamentWorld)
    deleteBattleSave();
}

bool cTournamentEventManager::isLoggedIn() const {
  return cFacebookComponent::getLoginState() == kLoggedInState;
}

int cTournamentEventManager::getTournamentMission() const {
  return missionFromTournamentId(m_tournamentId);
}

// Uses the number after the last colon, or the whole id if there is no colon; text without a
// number counts as 0. The result lies between 0 and kTournamentMissions - 1. If there were 10
// missions, "7:23" would give 3. The % operator keeps the sign, so -3 needs the addition and gives
// 7.
int cTournamentEventManager::missionFromTournamentId(const std::string& id) {
  const std::size_t colon = id.rfind(':');
  const std::string last = colon == std::string::npos ? id : id.substr(colon + 1);
  const long number = std::strtol(last.c_str(), nullptr, 10);
  const long mission = number % kTournamentMissions;
  return static_cast<int>(mission < 0 ? mission + kTournamentMissions : mission);
}

std::int64_t cTournamentEventManager::todayStamp() {
  const std::time_t now = static_cast<std::time_t>(Engine::getCurrentTimeMs() / 1000);
  std::tm local{};
  localtime_r(&now, &local);
  // Adding the zone's offset makes the day change at local midnight. One second before midnight
  // UTC on the first day, 86399, is 89999 in a zone one hour ahead, so it is already day 1 there.
  const std::int64_t localSeconds = static_cast<std::int64_t>(now) + local.tm_gmtoff;
  // Floor division: days before 1970 stay negative.
  return localSeconds >= 0 ? localSeconds / 86400 : -((-localSeconds + 86399) / 86400);
}

int cTournamentEventManager::getDailyPlayState() const {
  return m_lastPlayedDay == todayStamp() ? 1 : 3;
}

bool cTournamentEventManager::isGiftSentToday() const { return m_lastGiftDay == todayStamp(); }

// Reads as unavailable without a game state, without a key, or if the value was never stored.
bool cTournamentEventManager::isTournamentAvailable() const {
  const cGameState* state = cGameState::getInstance();
  const char* key = formatGameStateKey2(GameStateKeys::kWorldMissionState, 0, 1);
  return state && key && state->getIntValue(key, 0) != 0;
}

// 0 marks the play and 1 the gift; any other value changes no mark but still saves. The member and
// the profile are set together so that queries see the mark at once, and the save comes last so
// that it follows the change.
void cTournamentEventManager::markToday(int what) {
  const std::int64_t today = todayStamp();
  if (what == 0) {
    m_lastPlayedDay = today;
    Engine::cProfile::setValue<long long>(kPlayedDayKey, today);
  } else if (what == 1) {
    m_lastGiftDay = today;
    Engine::cProfile::setValue<long long>(kGiftDayKey, today);
    refreshSelector();
  }
  if (cGameState* state = cGameState::getInstance()) state->saveGame();
}

// The engine's own answer goes first; the platform is asked only while there is no engine.
bool tournamentOnline() {
  if (Engine::iEngine* engine = Engine::getEngine()) return engine->isOnline();
  return pf::isNetworkAlive();
}

// Each pair fills one occurrence, in the order given: "%d of %d" with 3 and 10 becomes "3 of 10".
// Inserted values are marked false and never searched, so a value that itself contains "%d" stays
// as it is. A value whose placeholder is not found is left out.
std::wstring fillPlaceholders(
    const std::wstring& text,
    std::initializer_list<std::pair<const wchar_t*, std::wstring>> values) {
  // Pieces of the result; only pieces of the template are searched.
  std::vector<std::pair<std::wstring, bool>> pieces{{text, true}};
  for (const auto& [placeholder, value] : values) {
    const std::wstring mark(placeholder);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (!pieces[i].second) continue;
      const std::size_t at = pieces[i].first.find(mark);
      if (at == std::wstring::npos) continue;
      const std::wstring before = pieces[i].first.substr(0, at);
      const std::wstring after = pieces[i].first.substr(at + mark.size());
      // Both halves were copied out first, since this line overwrites the piece they come from.
      pieces[i] = {before, true};
      pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    {{value, false}, {after, true}});
      break;
    }
  }
  std::wstring out;
  for (const auto& piece : pieces) out += piece.first;
  return out;
}

void cTournamentEventManager::refreshSelector() {
  cTournamentSelector::refreshState();
}
