// The score-server client against the real score server on loopback: the
// bytes of each request, every form of reply reported exactly once, and the
// failures that never reach the server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ScoreServerFixture.h"
#include "Social/tournament/cServerScore.h"

namespace {

using socialtest::ScoreServerFixture;

// Hears every result of the three signals.
struct ScoreListener {
  // Each entry keeps the success flag and the pointer that was handed to the sending call, in
  // order of arrival. The signals' last int is dropped by all three handlers.
  std::vector<std::pair<bool, void*>> updates;
  std::vector<std::tuple<bool, std::vector<tournamentScoreEntry>, void*>> users;
  std::vector<std::tuple<bool, tournamentInfo, void*>> ids;

  void onUpdate(bool ok, void* data, int) { updates.emplace_back(ok, data); }
  void onUsers(bool ok, const std::vector<tournamentScoreEntry>& list, void* data, int) {
    users.emplace_back(ok, list, data);
  }
  void onId(bool ok, const tournamentInfo& info, void* data, int) {
    ids.emplace_back(ok, info, data);
  }
  // The client is given this listener's address, so the listener has to be alive at every update
  // that can still emit.
  void connect(cServerScore& client) {
    client.m_onUpdateScore.connect(this, &ScoreListener::onUpdate);
    client.m_onGetUsersScore.connect(this, &ScoreListener::onUsers);
    client.m_onGetTournamentId.connect(this, &ScoreListener::onId);
  }
  // Summing over all three signals means that a result sent on the wrong signal is counted too,
  // which the checks for exactly one emission rely on.
  std::size_t count() const { return updates.size() + users.size() + ids.size(); }
};

// The text of the form part of that name in a recorded request; "<none>"
// when it has none.
std::string formPart(const std::string& request, const std::string& name) {
  const std::string head = "name=\"" + name + "\"\r\n\r\n";
  const std::size_t at = request.find(head);
  if (at == std::string::npos) return "<none>";
  const std::size_t start = at + head.size();
  // The value runs to the next line break, so this suits single-line values only. Without a
  // closing line break the count becomes huge and substr returns the rest of the request.
  return request.substr(start, request.find("\r\n", start) - start);
}

class ServerScoreTest : public ScoreServerFixture {
 protected:
  // Sends one request of the type with a fresh client configured by the
  // caller, waits for its emission and a few more updates, and checks that
  // exactly one emission came.
  void sendOne(ScoreListener& listener, int type) {
    // The client stays alive when the helper returns. pumpUntil finds it through getInstance(),
    // and so can the caller, who has to delete it before making another; the fixture's TearDown
    // deletes one that is left.
    auto* client = new cServerScore();
    listener.connect(*client);
    if (type == cServerScore::UpdateScore) client->updateScore("42", 10, &m_tag);
    if (type == cServerScore::GetUsersScore) client->getUsersScore({"7", "12"}, 0, &m_tag);
    if (type == cServerScore::GetTournamentId) client->getTournamentId(&m_tag);
    // A failed ASSERT returns from this helper only and the test goes on. That is why callers
    // check the size of a result list before they index into it.
    ASSERT_TRUE(pumpUntil([&] { return listener.count() > 0; }));
    // These updates come after the first result, so that a second emission for the same request
    // would have a chance to show up in the count.
    for (int i = 0; i < 5; ++i) client->update();
    EXPECT_EQ(listener.count(), 1u);
    EXPECT_EQ(client->getPendingCount(), 0u);
  }
  // Only the address matters: it travels with the request and has to come back unchanged with the
  // result.
  int m_tag = 0;
};

TEST_F(ServerScoreTest, EachRequestIsAPostOfItsFieldsInOrder) {
  configureReference();
  // A client on the stack is also the one getInstance() returns. It is destroyed when the test
  // body ends, which clears the instance, so the delete in TearDown then gets a null pointer.
  cServerScore client;
  ScoreListener listener;
  listener.connect(client);
  // The log folder is shared by the whole suite and may already hold requests of earlier tests, so
  // only what comes after this count belongs to this test.
  const std::size_t before = recordedRequests().size();
  // A negative score, zero and the largest int show that the number is written out in full with
  // its sign.
  for (int score : {-5, 0, 2147483647}) client.updateScore("player 1", score, nullptr);
  client.getUsersScore({"7", "12", "30"}, 0, nullptr);
  client.getUsersScore({"7"}, 1, nullptr);
  client.getTournamentId(nullptr);
  ASSERT_TRUE(pumpUntil([&] { return listener.count() == 6; }));

  std::vector<std::string> requests = requestsSince(before);
  ASSERT_EQ(requests.size(), 6u);
  std::vector<std::string> updates, users, ids;
  for (const std::string& request : requests) {
    // rfind with position 0 matches only at the start, so this is a prefix test. A request with
    // another method or path lands in none of the lists and shows up as a wrong count below.
    if (request.rfind("POST /api/UpdateScore HTTP/1.1\r\n", 0) == 0) updates.push_back(request);
    if (request.rfind("POST /api/GetUsersScore HTTP/1.1\r\n", 0) == 0) users.push_back(request);
    if (request.rfind("POST /api/GetTournamentId HTTP/1.1\r\n", 0) == 0) ids.push_back(request);
  }
  ASSERT_EQ(updates.size(), 3u);
  std::vector<std::string> scores;
  for (const std::string& request : updates) {
    EXPECT_EQ(formPart(request, "user_id"), "player 1");
    EXPECT_LT(request.find("name=\"user_id\""), request.find("name=\"score\""));
    scores.push_back(formPart(request, "score"));
  }
  // The requests are in flight together, so the test does not rely on their order of arrival. As
  // text "-5" sorts before "0", because '-' has a lower code than the digits.
  std::sort(scores.begin(), scores.end());
  EXPECT_EQ(scores, (std::vector<std::string>{"-5", "0", "2147483647"}));

  ASSERT_EQ(users.size(), 2u);
  std::vector<std::pair<std::string, std::string>> asked;
  for (const std::string& request : users) {
    EXPECT_LT(request.find("name=\"user_id\""), request.find("name=\"tournament_shift\""));
    asked.emplace_back(formPart(request, "user_id"), formPart(request, "tournament_shift"));
  }
  // "7" is a prefix of "7,12,30" and so sorts first, although it was sent second. The ids of one
  // request travel as a single field, joined by commas in the order given.
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked,
            (std::vector<std::pair<std::string, std::string>>{{"7", "1"}, {"7,12,30", "0"}}));

  ASSERT_EQ(ids.size(), 1u);
  // A request without fields is still a POST: it states a length of zero, and nothing follows the
  // blank line after its headers. The 4 skips that blank line's own "\r\n\r\n".
  EXPECT_NE(ids[0].find("\r\nContent-Length: 0\r\n"), std::string::npos) << ids[0];
  EXPECT_EQ(ids[0].substr(ids[0].find("\r\n\r\n") + 4), "");
}

TEST_F(ServerScoreTest, EveryFormOfReplyIsReportedOnce) {
  using Entries = std::vector<tournamentScoreEntry>;
  // One reply and what must be reported for it. The users are compared only for GetUsersScore and
  // the id only for GetTournamentId; other rows leave them empty.
  struct Row {
    int type;
    const char* canned;
    bool success;
    Entries users;
    tournamentInfo id;
  };
  // The same reply can mean different things: "empty_object" fails an UpdateScore but is a
  // successful, empty list for GetUsersScore. A user listed twice is kept twice, in order, as "7"
  // is with 120 and 2147483647. A failed id request reports an empty id and 0. The smallest int is
  // written as -2147483647 - 1 because 2147483648 does not fit an int.
  const std::vector<Row> rows = {
      {cServerScore::UpdateScore, "rs1", true, {}, {}},
      {cServerScore::UpdateScore, "rs0", false, {}, {}},
      {cServerScore::UpdateScore, "rs2", false, {}, {}},
      {cServerScore::UpdateScore, "empty_object", false, {}, {}},
      {cServerScore::UpdateScore, "error_code", false, {}, {}},
      {cServerScore::UpdateScore, "malformed", false, {}, {}},
      {cServerScore::UpdateScore, "html", false, {}, {}},
      {cServerScore::UpdateScore, "array", false, {}, {}},
      {cServerScore::GetUsersScore, "users", true, {{"7", 120}, {"12", -5}, {"7", 2147483647}}, {}},
      {cServerScore::GetUsersScore, "users_empty", true, {}, {}},
      {cServerScore::GetUsersScore, "empty_object", true, {}, {}},
      {cServerScore::GetUsersScore, "users_broken", true, {{"12", 4}, {"30", -2147483647 - 1}}, {}},
      {cServerScore::GetUsersScore, "error_code", false, {}, {}},
      {cServerScore::GetUsersScore, "malformed", false, {}, {}},
      {cServerScore::GetUsersScore, "html", false, {}, {}},
      {cServerScore::GetTournamentId, "tid_string", true, {}, {"period:125", 3600.0f}},
      {cServerScore::GetTournamentId, "tid_int", true, {}, {"125", 3600.5f}},
      {cServerScore::GetTournamentId, "tid_zero", true, {}, {"period:3", 0.0f}},
      {cServerScore::GetTournamentId, "tid_broken", false, {}, {"", 0.0f}},
      {cServerScore::GetTournamentId, "array", false, {}, {"", 0.0f}},
      {cServerScore::GetTournamentId, "error_code", false, {}, {"", 0.0f}},
      {cServerScore::GetTournamentId, "html", false, {}, {"", 0.0f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.canned) + " for request type " + std::to_string(row.type));
    const std::string path = std::string("/canned/") + row.canned;
    // All three requests point at the same path, so whichever type the row sends gets this row's
    // reply.
    configure(path, path, path);
    ScoreListener listener;
    sendOne(listener, row.type);
    // The client made by sendOne has to go before the next row writes its configuration and makes
    // a new one. This line also runs when sendOne gave up early.
    delete cServerScore::getInstance();
    if (row.type == cServerScore::UpdateScore && listener.updates.size() == 1) {
      EXPECT_EQ(listener.updates[0].first, row.success);
      EXPECT_EQ(listener.updates[0].second, &m_tag);
    }
    if (row.type == cServerScore::GetUsersScore && listener.users.size() == 1) {
      EXPECT_EQ(std::get<0>(listener.users[0]), row.success);
      EXPECT_EQ(std::get<1>(listener.users[0]), row.users);
      EXPECT_EQ(std::get<2>(listener.users[0]), &m_tag);
    }
    if (row.type == cServerScore::GetTournamentId && listener.ids.size() == 1) {
      EXPECT_EQ(std::get<0>(listener.ids[0]), row.success);
      EXPECT_EQ(std::get<1>(listener.ids[0]), row.id);
    }
  }
}

TEST_F(ServerScoreTest, AFailedTournamentIdKeepsTheLastOne) {
  configure("/canned/rs1", "/canned/users", "/canned/tid_string");
  ScoreListener listener;
  sendOne(listener, cServerScore::GetTournamentId);
  // This is the client that sendOne made and left alive.
  cServerScore* client = cServerScore::getInstance();
  EXPECT_EQ(client->getLastTournamentId(), "period:125");
  // The same client, now pointed at an error page.
  delete client;
  configure("/canned/rs1", "/canned/users", "/canned/html");
  // From here on getInstance() returns this client, so pumpUntil updates it and TearDown deletes
  // it. The last id belongs to the client object: the failed request leaves it at the empty string
  // it started with.
  client = new cServerScore();
  ScoreListener second;
  second.connect(*client);
  client->getTournamentId(nullptr);
  ASSERT_TRUE(pumpUntil([&] { return second.count() == 1; }));
  EXPECT_FALSE(std::get<0>(second.ids[0]));
  EXPECT_EQ(client->getLastTournamentId(), "");  // a new client knew none
}

TEST_F(ServerScoreTest, TransfersThatCannotStartOrConnectFailOnce) {
  // No address at all, an address the transport refuses, and a port where
  // nobody listens.
  writeData("game/tournament_cfg.xml",
            "<root><requests>"
            "<a name=\"GetUsersScore\" url=\"ftp://127.0.0.1/scores\"/>"
            "<b name=\"GetTournamentId\" url=\"http://127.0.0.1:1/id\"/>"
            "</requests></root>");
  cServerScore client;
  ScoreListener listener;
  listener.connect(client);
  client.updateScore("42", 1, nullptr);
  client.getUsersScore({"42"}, 0, nullptr);
  EXPECT_EQ(listener.count(), 0u);  // never from inside the sending call
  // A single update is enough for these two, since neither gets as far as a connection:
  // UpdateScore has no entry in the file and the other has an ftp address. The refused port below
  // needs a real attempt, hence the wait.
  client.update();
  EXPECT_EQ(listener.updates.size(), 1u);
  EXPECT_EQ(listener.users.size(), 1u);
  client.getTournamentId(nullptr);
  ASSERT_TRUE(pumpUntil([&] { return listener.ids.size() == 1; }));
  for (int i = 0; i < 5; ++i) client.update();
  EXPECT_EQ(listener.count(), 3u);
  EXPECT_FALSE(listener.updates[0].first);
  EXPECT_FALSE(std::get<0>(listener.users[0]));
  EXPECT_TRUE(std::get<1>(listener.users[0]).empty());
  EXPECT_FALSE(std::get<0>(listener.ids[0]));
  EXPECT_EQ(client.getPendingCount(), 0u);
}

TEST_F(ServerScoreTest, AnAnswerThatNeverComesFailsAfterTheTimeLimit) {
  // The client's clock reads this variable by reference and stands still until the test moves it.
  // pumpUntil measures its own deadline with the real steady clock, so it still ends.
  std::int64_t now = 1'000'000;
  pf::setClock([&now] { return now; });
  configure("/canned/silent", "/canned/users", "/canned/tid_string");
  cServerScore client;
  ScoreListener listener;
  listener.connect(client);
  client.updateScore("42", 1, &m_tag);
  client.getUsersScore({"42"}, 0, nullptr);
  // The second request is answered while the first stays open, so the silence comes from the
  // server and not from a client that is not being updated.
  ASSERT_TRUE(pumpUntil([&] { return listener.users.size() == 1; }));
  for (int i = 0; i < 20; ++i) client.update();
  EXPECT_TRUE(listener.updates.empty());
  // Both requests were sent at 1,000,000, so this stops one millisecond short of the limit and
  // nothing may be reported yet. The next millisecond reaches the limit exactly, and that already
  // counts as too late.
  now += cServerScore::kReplyTimeLimitMs - 1;
  client.update();
  EXPECT_TRUE(listener.updates.empty());
  now += 1;
  client.update();
  ASSERT_EQ(listener.updates.size(), 1u);
  EXPECT_FALSE(listener.updates[0].first);
  EXPECT_EQ(listener.updates[0].second, &m_tag);
  for (int i = 0; i < 5; ++i) client.update();
  EXPECT_EQ(listener.updates.size(), 1u);
}

TEST_F(ServerScoreTest, DeletingTheClientInFlightReportsNothing) {
  configure("/canned/rs1", "/canned/silent", "/canned/tid_string");
  ScoreListener listener;
  auto* client = new cServerScore();
  listener.connect(*client);
  client->updateScore("42", 1, nullptr);
  client->getUsersScore({"42"}, 0, nullptr);
  client->getTournamentId(nullptr);
  // One update gives the transfers a chance to get going before the client is deleted. The
  // "silent" one has no answer to deliver, so at least that request is still open.
  client->update();
  delete client;
  EXPECT_EQ(listener.count(), 0u);
  EXPECT_EQ(cServerScore::getInstance(), nullptr);
}

// A listener that leaves, or sends again, from inside its own result.
struct SelfRemovingListener {
  cServerScore* client = nullptr;
  int calls = 0;
  bool sendAgain = false;
  void onUsers(bool, const std::vector<tournamentScoreEntry>&, void*, int) {
    ++calls;
    if (sendAgain) {
      // The flag is cleared before sending, so only one extra request is made. Left set, each
      // result would send another and the test would not come to rest.
      sendAgain = false;
      client->getUsersScore({"7"}, 0, nullptr);
    } else {
      // This removes the listener from the very signal that is calling it, so the emission has to
      // cope with its list changing underway.
      client->m_onGetUsersScore.disconnect(this, &SelfRemovingListener::onUsers);
    }
  }
};

TEST_F(ServerScoreTest, ListenersMayLeaveOrSendFromInsideAResult) {
  configure("/canned/rs1", "/canned/users", "/canned/tid_string");
  cServerScore client;
  ScoreListener everyone;
  everyone.connect(client);
  SelfRemovingListener leaver{&client};
  leaver.sendAgain = true;
  client.m_onGetUsersScore.connect(&leaver, &SelfRemovingListener::onUsers);
  client.getUsersScore({"7"}, 0, nullptr);
  client.getUsersScore({"12"}, 0, nullptr);
  // The wait counts the results of the listener that stays, because the other one has left after
  // its second.
  ASSERT_TRUE(pumpUntil([&] { return everyone.users.size() == 3; }));
  for (int i = 0; i < 5; ++i) client.update();
  // Two sent, one more from inside a result: three results for those who
  // stay; the leaver heard one to send again and one to leave.
  EXPECT_EQ(everyone.users.size(), 3u);
  EXPECT_EQ(leaver.calls, 2);
  EXPECT_EQ(client.getPendingCount(), 0u);
}

TEST_F(ServerScoreTest, ConfigurationKeepsTheFirstEntryOfAName) {
  // Names are matched by exact case, so "updatescore" is not an UpdateScore but falls under Other.
  // The second "b" entry of the same name is ignored, spaces around an address are dropped, and a
  // request without an entry has an empty address.
  writeData("game/tournament_cfg.xml",
            "<root><requests>"
            "<b name=\"UpdateScore\" url=\"http://example.invalid/b1\"/>"
            "<a name=\"updatescore\" url=\"http://example.invalid/lower\"/>"
            "<b name=\"UpdateScore\" url=\"http://example.invalid/b2 trailing words\"/>"
            "<c name=\"GetUsersScore\" url=\"  http://example.invalid/users  \"/>"
            "<c url=\"http://example.invalid/nameless\"/>"
            "</requests></root>");
  cServerScore client;
  EXPECT_EQ(client.getUrl(cServerScore::UpdateScore), "http://example.invalid/b1");
  EXPECT_EQ(client.getUrl(cServerScore::GetUsersScore), "http://example.invalid/users");
  EXPECT_EQ(client.getUrl(cServerScore::GetTournamentId), "");
  // Element names order the visit: of the others, "a" comes first.
  EXPECT_EQ(client.getUrl(cServerScore::Other), "http://example.invalid/lower");
}

TEST_F(ServerScoreTest, AMissingConfigurationLeavesEveryRequestToFail) {
  // The data folder is new for each test and nothing was written to it here, so there is no
  // tournament_cfg.xml for the client to find.
  cServerScore client;
  ScoreListener listener;
  listener.connect(client);
  EXPECT_EQ(client.getUrl(cServerScore::UpdateScore), "");
  client.getTournamentId(nullptr);
  client.update();
  ASSERT_EQ(listener.ids.size(), 1u);
  EXPECT_FALSE(std::get<0>(listener.ids[0]));
}

TEST_F(ServerScoreTest, ReferenceServerKeepsTheBestScorePerTournament) {
  configureReference();
  cServerScore client;
  ScoreListener listener;
  listener.connect(client);
  // The server runs for the whole suite and keeps its scores, so this test uses ids of its own.
  client.updateScore("ref-a", 300, nullptr);
  client.updateScore("ref-b", 50, nullptr);
  // The higher score has to be stored before the lower one is sent. Sent together, 100 could
  // arrive first, and the 300 would then win without showing that a lower score is refused.
  ASSERT_TRUE(pumpUntil([&] { return listener.updates.size() == 2; }));
  client.updateScore("ref-a", 100, nullptr);  // lower: the 300 stays
  ASSERT_TRUE(pumpUntil([&] { return listener.updates.size() == 3; }));
  client.getUsersScore({"ref-b", "ref-a", "ref-unknown"}, 0, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return listener.users.size() == 1; }));
  // The list follows the order asked for, not the order of scores, and leaves out the id the
  // server does not know.
  EXPECT_EQ(std::get<1>(listener.users[0]),
            (std::vector<tournamentScoreEntry>{{"ref-b", 50}, {"ref-a", 300}}));
  client.getTournamentId(nullptr);
  ASSERT_TRUE(pumpUntil([&] { return listener.ids.size() == 1; }));
  EXPECT_TRUE(std::get<0>(listener.ids[0]));
  // The number after the prefix is up to the running server, so only the prefix is checked.
  EXPECT_EQ(std::get<1>(listener.ids[0]).first.rfind("period:", 0), 0u);
  EXPECT_GT(std::get<1>(listener.ids[0]).second, 0.0f);
}

}  // namespace
