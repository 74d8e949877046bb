// cServerScore: the client of the score server the tournaments run on. Three
// requests ("UpdateScore", "GetUsersScore", "GetTournamentId"), each an HTTP
// POST to the address "game/tournament_cfg.xml" names for it; each result
// reaches every listener of the request's signal.
//
// Promises: every request sent is reported exactly once, inside a later
// update, unless the client is deleted first (then never). A reply that is
// not JSON, carries "errorCode", breaks the reply format, never comes within
// kReplyTimeLimitMs of the engine clock, or a transfer that cannot start
// (no address, not http or https) is a failure: false with an empty payload.
// Listeners may send new requests from inside a signal; their results come
// in a later update.
//
// One instance (Engine::cSingleton). Whoever runs tournaments makes it before
// any score-server operation and the tournament manager, calls update once a
// frame, and deletes it after them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/Signals.h"
#include "Engine/cSingleton.h"
#include "Engine/net/iHttpTransport.h"
#include "Social/tournament/TournamentTypes.h"

class cServerScore : public Engine::cSingleton<cServerScore> {
 public:
  enum RequestType { UpdateScore = 0, GetUsersScore = 1, GetTournamentId = 2, Other = 3 };

  // One request on its way; the client owns it until it was reported.
  struct RequestTag {
    int type = Other;
    void* m_userData = nullptr;
    std::int64_t deadlineMs = 0;  // engine clock; past it the request fails
    bool startFailed = false;     // the transport refused it: fails in the next update
    bool reported = false;        // reported already (timed out); the reply is dropped
  };

  static constexpr const char* kConfigFile = "game/tournament_cfg.xml";
  // An answer that has not come this long after the request is a failure.
  static constexpr std::int64_t kReplyTimeLimitMs = 30000;

  // Reads the addresses and makes the transport. Throws "Object already
  // exist." while an instance exists.
  cServerScore();
  virtual ~cServerScore();

  // Polls the transport once; every result is reported from here.
  void update();

  void updateScore(const std::string& userId, int score, void* userData);
  // At least one id; tournamentShift 0 the current tournament, 1 the one before.
  void getUsersScore(const std::vector<std::string>& userIds, const int& tournamentShift,
                     void* userData);
  void getTournamentId(void* userData);

  // The address configured for a request type; empty when none.
  std::string getUrl(int type) const;
  // Of the last successful "GetTournamentId".
  const std::string& getLastTournamentId() const { return m_tournamentId; }
  float getLastSecondsToFinish() const { return m_secondsToFinish; }
  std::size_t getPendingCount() const { return m_pendingRequests.size(); }
  // Of one request type.
  std::size_t getPendingCount(int type) const;

  Engine::cSignal2<bool, void*> m_onUpdateScore;
  Engine::cSignal3<bool, const std::vector<tournamentScoreEntry>&, void*> m_onGetUsersScore;
  Engine::cSignal3<bool, const tournamentInfo&, void*> m_onGetTournamentId;

 private:
  void readConfiguration();
  void send(int type, void* userData, const Engine::HttpForm& form);
  static void onRequestComplete(Engine::HttpRequest* request, std::vector<char>* reply,
                                void* context);
  void complete(RequestTag* tag, std::vector<char>& reply);
  void onReply(RequestTag* tag, const rapidjson::Document& document);
  void onRequestFailed(RequestTag* tag);
  void release(RequestTag* tag);

  std::string m_tournamentId;
  float m_secondsToFinish = 0.0f;
  std::map<int, std::string> m_urls;
  std::vector<RequestTag*> m_pendingRequests;     // owned
  Engine::iHttpTransport* m_transport = nullptr;  // owned; null when none could be made
};
