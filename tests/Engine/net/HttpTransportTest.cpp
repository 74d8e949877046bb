// The HTTP transport against real loopback servers (plain HTTP and HTTPS with
// certificates made by openssl at run time), started once for the suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/net/iHttpTransport.h"
#include "LocalServer.h"
#include "Platform/pfSystem.h"
#include "TestSupport.h"
#include "rapidjson/document.h"

namespace {

struct Completion {
  // The tests number their requests from 0, so -1 marks an entry that no request has filled.
  int requestId = -1;
  std::string body;
  std::string error;  // the request's error text
};

// Completions stand in order of arrival, which need not be the order of sending. Tests with
// several requests therefore match or sort them by requestId.
struct Collector {
  std::vector<Completion> done;
};

// The callback handed to each request, with the test's Collector as its context. It copies the
// body and the error text, so they can be checked after the callback has returned, whatever
// becomes of the request and its buffer.
void collect(Engine::HttpRequest* request, std::vector<char>* reply, void* context) {
  auto* collector = static_cast<Collector*>(context);
  collector->done.push_back(
      {request->requestId, std::string(reply->begin(), reply->end()), request->errorText});
}

// The server and its directory are shared by the whole suite, while each test gets a new
// transport, so no transfer is carried over from one test to the next.
class HttpTransportTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new test::TempDir();
    s_server =
        new test::LocalServer({"python3", test::sourceDir() + "/tests/fixtures/net/http_server.py",
                               s_dir->path().string()},
                              "ports ");
    ASSERT_TRUE(s_server->ready()) << s_server->failure();
    ASSERT_EQ(s_server->ports().size(), 4u);
    // The order of the ports is fixed by the server script: plain HTTP, then HTTPS with a good
    // certificate, with one for another host, and with one from an unknown CA.
    s_plain = s_server->port(0);
    s_trusted = s_server->port(1);
    s_wrongHost = s_server->port(2);
    s_unknownCa = s_server->port(3);
  }

  static void TearDownTestSuite() {
    // The server works in the temporary directory, so it is stopped before the directory is
    // deleted.
    delete s_server;
    s_server = nullptr;
    delete s_dir;
    s_dir = nullptr;
  }

  void SetUp() override {
    // A failed ASSERT in the suite's setup does not stop the tests from running, so each one
    // checks the server again before it uses a port.
    ASSERT_TRUE(s_server && s_server->ready());
    // Keeps the loopback requests away from a proxy that the machine's environment may name. Both
    // spellings are set because programs differ in which one they read.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    // Set before the transport is created, so the test CA is in place however early the variable
    // is read.
    setenv("GAME_HTTP_CA_BUNDLE", (s_dir->path() / "ca.pem").c_str(), 1);
    // Takes the machine's real network state out of the tests; loopback works without a
    // connection.
    pf::setOnlineCheck([] { return true; });
    m_http.reset(Engine::createHttpTransport());
    ASSERT_NE(m_http, nullptr);
  }

  void TearDown() override {
    // The transport goes while its settings are still in place.
    m_http.reset();
    unsetenv("GAME_HTTP_CA_BUNDLE");
    pf::setOnlineCheck(nullptr);
  }

  // Port 0 stands for the plain HTTP server.
  static std::string url(const std::string& path, int port = 0, const char* scheme = "http") {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port ? port : s_plain) + path;
  }

  // Polls until `count` completions arrived (a minute at most).
  void pollUntil(Collector& c, std::size_t count) {
    // When the time runs out this just returns, so the caller has to check the count itself. The
    // sleep is skipped once enough has arrived.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (c.done.size() < count && std::chrono::steady_clock::now() < deadline) {
      m_http->poll();
      if (c.done.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::unique_ptr<Engine::iHttpTransport> m_http;

  static inline test::TempDir* s_dir = nullptr;
  static inline test::LocalServer* s_server = nullptr;
  static inline int s_plain = 0, s_trusted = 0, s_wrongHost = 0, s_unknownCa = 0;
};

TEST_F(HttpTransportTest, GetAnd404BodiesReachTheirCallbacks) {
  Collector c;
  ASSERT_TRUE(m_http->sendGetRequest(url("/hello").c_str(), 7, &collect, &c));
  // An HTTP error status is not a failed transfer: the body of the 404 page arrives like any
  // other.
  ASSERT_TRUE(m_http->sendGetRequest(url("/nothing").c_str(), 8, &collect, &c));
  pollUntil(c, 2);
  ASSERT_EQ(c.done.size(), 2u);
  for (const Completion& done : c.done) {
    if (done.requestId == 7) {
      EXPECT_EQ(done.body, "hello");
    }
    if (done.requestId == 8) {
      EXPECT_EQ(done.body, "not here");
    }
  }
}

TEST_F(HttpTransportTest, SeveralTransfersCanCompleteInOnePoll) {
  Collector c;
  for (int id = 0; id < 3; ++id)
    ASSERT_TRUE(m_http->sendGetRequest(url("/hello").c_str(), id, &collect, &c));
  // Slow frames: the three transfers move in step and finish in one poll.
  int most = 0;
  for (int i = 0; i < 600 && c.done.size() < 3; ++i) {  // a minute at most
    // Sleeping before each poll lets data pile up for all three transfers, so one poll finds
    // several of them ready. 600 rounds of 100 ms make the minute.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::size_t before = c.done.size();
    m_http->poll();
    most = std::max(most, static_cast<int>(c.done.size() - before));
  }
  ASSERT_EQ(c.done.size(), 3u);
  // Two are enough to show it; asking for all three would make the test depend on exact timing.
  EXPECT_GE(most, 2);
}

TEST_F(HttpTransportTest, FormFieldsArePostedAsMultipartInOrderUpToTheFirstNull) {
  Collector c;
  // Names and values alternate after the context, and a null pointer ends the list.
  ASSERT_TRUE(m_http->sendRequest(url("/echo").c_str(), 1, &collect, &c, "device_id", "d-1",
                                  "app_id", "app", "locale", "en", nullptr));
  // A null where a value is due ends the list as well: the pair a=1 is sent, the name b is not.
  ASSERT_TRUE(m_http->sendRequest(url("/echo").c_str(), 2, &collect, &c, "a", "1", "b",
                                  static_cast<const char*>(nullptr)));
  ASSERT_TRUE(m_http->sendRequest(url("/hello").c_str(), 3, &collect, &c,
                                  static_cast<const char*>(nullptr)));
  pollUntil(c, 3);
  ASSERT_EQ(c.done.size(), 3u);
  for (const Completion& done : c.done) {
    if (done.requestId == 1) {
      // The echo starts with the request's content type. In the body each field has its name, an
      // empty line and its value, and comparing the positions shows that the order of the
      // arguments was kept.
      EXPECT_EQ(done.body.rfind("multipart/form-data; boundary=", 0), 0u) << done.body;
      const auto device = done.body.find("name=\"device_id\"\r\n\r\nd-1\r\n");
      const auto app = done.body.find("name=\"app_id\"\r\n\r\napp\r\n");
      const auto locale = done.body.find("name=\"locale\"\r\n\r\nen\r\n");
      ASSERT_NE(device, std::string::npos) << done.body;
      ASSERT_NE(app, std::string::npos);
      ASSERT_NE(locale, std::string::npos);
      EXPECT_LT(device, app);
      EXPECT_LT(app, locale);
    } else if (done.requestId == 2) {
      EXPECT_NE(done.body.find("name=\"a\"\r\n\r\n1\r\n"), std::string::npos) << done.body;
      EXPECT_EQ(done.body.find("name=\"b\""), std::string::npos);
    } else {
      EXPECT_EQ(done.body, "hello");  // no pairs: a GET
    }
  }
}

TEST_F(HttpTransportTest, HttpsVerifiesTheCertificateAndTheHostName) {
  struct Row {
    int port;
    const char* what;
    const char* expected;
  };
  // Each bad row fails for one reason only: the second certificate comes from the known CA but
  // names another host, and the third comes from a CA that is not in the bundle.
  const Row rows[] = {{s_trusted, "trusted CA, right host", "hello"},
                      {s_wrongHost, "trusted CA, other host name", ""},
                      {s_unknownCa, "unknown CA", ""}};
  for (const Row& row : rows) {
    Collector c;
    // A refused certificate shows up later, in the callback: sending still succeeds, and the
    // request completes with an empty body.
    ASSERT_TRUE(m_http->sendGetRequest(url("/hello", row.port, "https").c_str(), 0, &collect, &c));
    pollUntil(c, 1);
    ASSERT_EQ(c.done.size(), 1u) << row.what;
    EXPECT_EQ(c.done[0].body, row.expected) << row.what;
  }
}

TEST_F(HttpTransportTest, AnAnnouncedLengthIsNotTrustedForAllocation) {
  Collector c;
  ASSERT_TRUE(m_http->sendGetRequest(url("/lying-length").c_str(), 0, &collect, &c));
  pollUntil(c, 1);
  ASSERT_EQ(c.done.size(), 1u);
  // The request completes with the three bytes that really came.
  EXPECT_EQ(c.done[0].body, "abc");
}

TEST_F(HttpTransportTest, RepliesLongerThanTheLimitFailWithNothingKept) {
  std::string log;
  Engine::setDebugSink([&log](const std::string& line) { log += line + "\n"; });
  // A terabyte announced (the server then stalls: only failing at once ends
  // the request within the poll budget), and a body that never ends.
  for (const char* path : {"/huge-length", "/endless"}) {
    SCOPED_TRACE(path);
    Collector c;
    ASSERT_TRUE(m_http->sendGetRequest(url(path).c_str(), 0, &collect, &c));
    pollUntil(c, 1);
    ASSERT_EQ(c.done.size(), 1u);
    // Nothing is handed over from a reply that is too long, not even the part received before the
    // limit of 16777216 bytes (16 * 1024 * 1024).
    EXPECT_EQ(c.done[0].body, "");
    EXPECT_NE(c.done[0].error.find("longer than 16777216 bytes"), std::string::npos);
  }
  EXPECT_NE(log.find("(EE) HTTP reply from"), std::string::npos);
  // The sink writes to the local string, so it is removed before that string goes out of scope.
  Engine::setDebugSink({});

  // The endless body was cut off near the limit: the server got out little
  // more than that (plus what the sockets buffer), not the gigabytes that
  // a minute of loopback carries.
  long long sent = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  // A negative number means that the server has no final count yet, so the question is repeated
  // every 20 ms.
  while (sent < 0 && std::chrono::steady_clock::now() < deadline) {
    Collector c;
    ASSERT_TRUE(m_http->sendGetRequest(url("/endless-sent").c_str(), 0, &collect, &c));
    pollUntil(c, 1);
    ASSERT_EQ(c.done.size(), 1u);
    sent = std::stoll(c.done[0].body);
    if (sent < 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The lower bound is the limit itself, 16 MiB. The upper one leaves 48 MiB for what the sockets
  // buffer.
  EXPECT_GE(sent, 16ll << 20);
  EXPECT_LT(sent, 64ll << 20);
}

TEST_F(HttpTransportTest, OnlyHttpAndHttpsAddressesAreFetched) {
  Collector c;
  for (const std::string& address :
       {std::string("file:///etc/hostname"), "dict://127.0.0.1:" + std::to_string(s_plain) + "/",
        "gopher://127.0.0.1:" + std::to_string(s_plain) + "/", std::string("ftp://127.0.0.1/"),
        std::string("127.0.0.1/hello"), std::string("")}) {
    // These addresses are turned down at the call. The same collector is used further down, where
    // a count of exactly two also shows that no refused address reached the callback.
    EXPECT_FALSE(m_http->sendGetRequest(address.c_str(), 0, &collect, &c)) << address;
    EXPECT_FALSE(m_http->sendRequest(address.c_str(), 0, &collect, &c, "a", "1", nullptr))
        << address;
  }
  // The scheme's letter case does not matter; a redirect to a file is not
  // taken: the redirect's own body arrives.
  const std::string upper = "HTTP://127.0.0.1:" + std::to_string(s_plain);
  ASSERT_TRUE(m_http->sendGetRequest((upper + "/hello").c_str(), 1, &collect, &c));
  ASSERT_TRUE(m_http->sendGetRequest((upper + "/to-file").c_str(), 2, &collect, &c));
  pollUntil(c, 2);
  ASSERT_EQ(c.done.size(), 2u);
  std::sort(c.done.begin(), c.done.end(),
            [](const Completion& a, const Completion& b) { return a.requestId < b.requestId; });
  EXPECT_EQ(c.done[0].body, "hello");
  EXPECT_EQ(c.done[1].body, "moved");
}

TEST_F(HttpTransportTest, GoingOfflineCompletesEverythingPendingAtOnce) {
  Collector c;
  ASSERT_TRUE(m_http->sendGetRequest(url("/slow").c_str(), 1, &collect, &c));
  ASSERT_TRUE(m_http->sendGetRequest(url("/slow").c_str(), 2, &collect, &c));
  // This poll still sees the online check of SetUp, so both transfers are pending when the check
  // changes.
  m_http->poll();
  int checks = 0;
  pf::setOnlineCheck([&checks] {
    ++checks;
    return false;
  });
  m_http->poll();
  ASSERT_EQ(c.done.size(), 2u);
  EXPECT_EQ(c.done[0].body, "");
  EXPECT_EQ(c.done[1].body, "");
  // One question serves the whole poll, however many requests are pending.
  EXPECT_EQ(checks, 1);
  // Nothing pending: later polls return without asking.
  m_http->poll();
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(c.done.size(), 2u);
}

TEST_F(HttpTransportTest, DeletingTheTransportWithTransfersInFlightCallsNothing) {
  Collector c;
  ASSERT_TRUE(m_http->sendGetRequest(url("/slow").c_str(), 1, &collect, &c));
  ASSERT_TRUE(m_http->sendGetRequest(url("/hello").c_str(), 2, &collect, &c));
  pollUntil(c, 1);  // the quick one; the slow ones take a second
  // Emptied so that the last check sees only what arrives from here on.
  c.done.clear();
  // A newly sent slow request makes sure that a transfer is in flight at the deletion, even if the
  // first one has ended by then.
  ASSERT_TRUE(m_http->sendGetRequest(url("/slow").c_str(), 3, &collect, &c));
  m_http->poll();
  m_http.reset();
  EXPECT_TRUE(c.done.empty());
}

TEST_F(HttpTransportTest, ARefusedConnectionCompletesWithAnEmptyReply) {
  Collector c;
  // Port 1 on loopback: nothing listens there.
  ASSERT_TRUE(m_http->sendGetRequest("http://127.0.0.1:1/", 0, &collect, &c));
  pollUntil(c, 1);
  ASSERT_EQ(c.done.size(), 1u);
  EXPECT_EQ(c.done[0].body, "");
}

TEST(HttpJsonCheck, ChecksTheReplyAndKeepsItsLength) {
  struct Row {
    std::string reply;
    bool ok;
    const char* logged;
  };
  // A reply nested a million deep is read without recursion: it neither
  // exhausts the stack nor is refused.
  const std::size_t deep = 1000000;
  // A null `logged` means that no line may be written. Valid JSON is not enough: an object with
  // errorCode parses and is still refused, while a plain array passes.
  const Row rows[] = {{"{\"messages\":{}}", true, nullptr},
                      {"[1,2]", true, nullptr},
                      {"{\"errorCode\":5}", false, "(EE) Srv response error:{\"errorCode\":5}"},
                      {"", false, "(EE) JSON parse error:"},
                      {"<html>", false, "(EE) JSON parse error:"},
                      {std::string(deep, '[') + std::string(deep, ']'), true, nullptr},
                      {std::string(deep, '['), false, "(EE) JSON parse error:"}};
  for (const Row& row : rows) {
    std::vector<std::string> lines;
    Engine::setDebugSink([&lines](const std::string& line) { lines.push_back(line); });
    std::vector<char> reply(row.reply.begin(), row.reply.end());
    const std::size_t length = reply.size();
    rapidjson::Document document;
    EXPECT_EQ(Engine::isJsonReplyOk(reply, document), row.ok) << row.reply.substr(0, 40);
    // The buffer has to keep its size, whatever the check does to it while parsing.
    EXPECT_EQ(reply.size(), length);
    if (row.logged) {
      ASSERT_EQ(lines.size(), 1u) << row.reply.substr(0, 40);
      EXPECT_EQ(lines[0].rfind(row.logged, 0), 0u) << lines[0];
    } else {
      EXPECT_TRUE(lines.empty());
    }
    // The sink refers to `lines`, which ends with this round of the loop.
    Engine::setDebugSink(nullptr);
  }
}

TEST(HttpReplaceAll, ReplacesLeftToRightWithoutRescanningInsertedText) {
  std::wstring wide = L"aaa";
  // Each of the three letters is replaced once, which makes six. Searching the inserted text again
  // would find a new "a" each time and never end.
  EXPECT_EQ(Engine::replaceAllW(wide, L"a", L"aa"), -1);
  EXPECT_EQ(wide, L"aaaaaa");
  std::string narrow = "a&b&&c";
  // The replacement contains the searched character itself, and the two adjacent ones are replaced
  // separately.
  Engine::replaceAll(narrow, "&", "&amp;");
  EXPECT_EQ(narrow, "a&amp;b&amp;&amp;c");
  std::string unchanged = "abc";
  // An empty search text leaves the string as it is; it would otherwise match at every position.
  Engine::replaceAll(unchanged, "", "x");
  EXPECT_EQ(unchanged, "abc");
}

}  // namespace
