// cTournamentEventManager: the state of the tournament among friends (the
// player's record, the friends who play, everyone's score, the player's
// place, the tournament's id and end) and the one place that pays for it:
// stars for new friends, for a place in the first three of an ended
// tournament, and for gifts. It runs the operations that fetch the data
// (one at a time), submits the player's score, and posts notifications to
// the tournament notification queue.
//
// Promises: new friends are paid once (the rewarded count survives restarts
// and only grows); each ended tournament is paid once, and its id stays in
// the game state until its standings were handled, so a failure or a quit
// in between asks for them again; a pending score stays until the server
// took a score not below it for a known player id, with one request of the
// manager's own in flight and retries spaced from kFirstScoreRetry up to
// kLastScoreRetry seconds.
//
// One instance, reached through getInstance (the last one made; null once
// it is deleted). Whoever runs tournaments makes
// it after cServerScore and the notification queue, calls update once a
// frame, and deletes it before cServerScore. While it lives the social
// network's answers reach it (the player's record, gifts, friends lists).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Social/socialUserRecord.h"
#include "Social/tournament/TournamentTypes.h"

class iOperation;

class cTournamentEventManager {
 public:
  static constexpr const char* kConfigFile = "game/tournament_event_manager.xml";
  static constexpr const char* kMessagesFile = "common/messages.xml";
  // Seconds between two refreshes while logged in.
  static constexpr float kRefreshInterval = 15.0f;
  // Seconds before a new attempt after an operation failed.
  static constexpr float kRetryDelay = 15.0f;
  // Spacing of the manager's own score retries: doubles from the first to the last.
  static constexpr float kFirstScoreRetry = 15.0f;
  static constexpr float kLastScoreRetry = 600.0f;
  // Tournament battles are played on missions 0 .. kTournamentMissions - 1.
  static constexpr int kTournamentMissions = 6;
  // Leading rows of the leaderboard.
  static constexpr int kLeaderboardRows = 20;
  // The social network's logged-in state.
  static constexpr int kLoggedInState = 2;

  // Game-state keys.
  static constexpr const char* kTournamentIdKey = "last_tournament_period_number";
  static constexpr const char* kFriendsCountKey = "friends_count";
  static constexpr const char* kPlayedDayKey = "last_time_played_tournament";
  static constexpr const char* kGiftDayKey = "last_time_gift_sended";
  static constexpr const char* kPendingScoreKey = "tournament_score_for_send";
  static constexpr const char* kFinishTimeKey = "tournament_finish_time";
  static constexpr const char* kRewardedTournamentKey = "last_rewarded_tournament";

  // The manager, or null.
  static cTournamentEventManager* getInstance() { return s_instance; }

  cTournamentEventManager();
  virtual ~cTournamentEventManager();
  cTournamentEventManager(const cTournamentEventManager&) = delete;
  cTournamentEventManager& operator=(const cTournamentEventManager&) = delete;

  // Once a frame; dt in seconds.
  void update(float dt);
  // Starts the operation that fits the login state (nothing while offline).
  void refresh();
  // Logs in and fetches the player's record; reloads the day marks.
  void startAuthorization();
  // Drops the running operation; the next update while logged in refreshes.
  void resetRefresh();

  // From the operations' processors.
  void setSecondsToFinish(float seconds);
  void setPlayer(const socialUserRecord& player);
  void setTournamentId(const std::string& id);
  // An ended tournament whose standings are still to come ("" none).
  void setEndedTournamentId(const std::string& id) { m_endedTournamentId = id; }
  const std::string& getEndedTournamentId() const { return m_endedTournamentId; }
  // Deletes a battle save of the tournament world.
  void dropTournamentSave();

  // Queries.
  bool isLoggedIn() const;
  int getTournamentMission() const;
  // 1 when a tournament battle was played today, else 3.
  int getDailyPlayState() const;
  bool isGiftSentToday() const;
  bool isTournamentAvailable() const;
  const std::string& getPlayerId() const { return m_player.id; }
  const socialUserRecord& getPlayer() const { return m_player; }
  const std::string& getTournamentId() const { return m_tournamentId; }
  int getTournamentWorld() const { return m_tournamentWorld; }
  const std::wstring& getTournamentWorldTitle() const { return m_tournamentWorldTitle; }
  int getGiftAmount() const { return m_giftAmount; }
  const std::wstring& getGiftMessage() const { return m_giftMessage; }
  // Whole seconds and parts until the tournament ends, by the wall clock; 0 when over.
  float getSecondsToFinish() const;
  int getCurrentPlace() const { return m_currentPlace; }
  int getLastPlace() const { return m_lastPlace; }
  int getFriendsCount() const { return m_friendsCount; }
  const std::map<std::string, int>& getScores() const { return m_scores; }
  const std::vector<socialUserRecord>& getFriends() const { return m_friends; }
  const iOperation* getOperation() const { return m_operation; }
  int getAward(int place) const { return place >= 0 && place < 3 ? m_awards[place] : 0; }
  int getStarsPerFriend() const { return m_starsPerFriend; }

  // Day marks: 0 a tournament battle today, 1 a gift today.
  void markToday(int what);
  void markTournamentPlayed() { markToday(0); }
  void markGiftSent() { markToday(1); }
  // The send-gift button's call; the gift itself goes out elsewhere.
  void sendGift() {}

  // The mission of a tournament id: its last ':'-separated part, modulo the
  // tournament missions, never negative.
  static int missionFromTournamentId(const std::string& id);
  // Today's local day, counted from 1 January 1970 (the engine clock).
  static std::int64_t todayStamp();

  // Standings and rewards.
  void setFriends(const std::vector<socialUserRecord>& friends);
  void updateScores(const std::vector<tournamentScoreEntry>& scores);
  void checkChangePlaces();
  void finishTournament(std::map<std::string, int>& finalScores);
  std::vector<tournamentScoreEntry> getSortedScores(const std::map<std::string, int>& scores) const;
  // The player's index in the table; the table's size when absent.
  int findPlayerIndex(const std::vector<tournamentScoreEntry>& table) const;
  int updatePlaces(const std::vector<tournamentScoreEntry>& table);
  void getScoreTable(std::vector<tournamentScoreEntry>& table, int& playerIndex,
                     std::string& playerId) const;
  std::string getAvatarUrl(const std::string& id) const;
  void getLeaderboard(std::vector<tournamentFriendEntry>& out, std::string& playerId);
  void submitScore(int score);
  // Every "UpdateScore" result, whoever sent it; the user data is the score sent.
  void onScoreSent(bool success, void* userData, int);
  static void receiveGift(const std::string& friendId, int stars);
  void postNetworkUnavailable();

 private:
  static inline cTournamentEventManager* s_instance = nullptr;

  void loadConfiguration();
  void attachOperation(iOperation* operation);
  void refreshSelector();
  void fillEndedNotification(tournamentNotificationData& out,
                             std::map<std::string, int>& finalScores,
                             const std::vector<tournamentScoreEntry>& table);
  void sendPendingScore();
  void updateScoreRetry(float dt);

  float m_refreshTimer = 0.0f;
  std::int64_t m_finishTimeMs = 0;  // engine clock; 0 unknown
  int m_currentPlace = -1;
  int m_lastPlace = -1;
  socialUserRecord m_player{socialUserRecord::kPlaceholder};
  std::map<std::string, int> m_scores;
  std::map<std::string, socialUserRecord> m_friendsById;
  std::vector<socialUserRecord> m_friends;
  std::string m_tournamentId;
  std::string m_endedTournamentId;
  int m_friendsCount = 0;
  std::int64_t m_lastPlayedDay = -1;
  std::int64_t m_lastGiftDay = -1;
  int m_tournamentWorld = 2;
  iOperation* m_operation = nullptr;  // owned
  int m_awards[3] = {0, 0, 0};
  int m_starsPerFriend = 0;
  int m_giftAmount = 0;
  std::wstring m_newFriendsText;
  std::wstring m_giftMessage;
  std::wstring m_giftText;
  std::wstring m_tournamentWorldTitle;
  std::wstring m_networkUnavailableText;
  float m_retryWait = 0.0f;  // after a failed operation, no refresh until it runs out
  bool m_scoreInFlight = false;
  float m_scoreRetryWait = -1.0f;  // below 0: no retry planned
  float m_scoreRetryDelay = kFirstScoreRetry;
};
