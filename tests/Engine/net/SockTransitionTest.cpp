// The socket transport against a loopback peer, with time on an injected clock.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Engine/cError.h"
#include "Engine/net/cSockTransition.h"
#include "LoopbackPeer.h"
#include "Platform/pfSystem.h"

namespace {

using Engine::cSockTransition;

struct Answer {
  int id;
  int parameter;
  int status;
  std::string rest;  // the reply after its kind byte; "<null>" without one
};

std::vector<Answer> g_answers;
std::vector<std::string> g_pushes;
std::vector<int> g_requeued;
std::vector<bool> g_errors;

void onAnswer(int id, int parameter, cSockTransition::cRecvPacket* reply, int status) {
  std::string rest = "<null>";
  if (reply) {
    rest.clear();
    while (reply->getPosition() < reply->getSize()) {
      char c = 0;
      Engine::transfer(*reply, c);
      rest.push_back(c);
    }
  }
  g_answers.push_back({id, parameter, status, rest});
}

void onPush(unsigned char kind, cSockTransition::cRecvPacket* message) {
  std::string text(1, static_cast<char>('0' + kind));
  while (message->getPosition() < message->getSize()) {
    char c = 0;
    Engine::transfer(*message, c);
    text.push_back(c);
  }
  g_pushes.push_back(text);
}

void onRequeue(cSockTransition::SockRequest* copy) {
  g_requeued.push_back(copy->requestPacket.requestId);
}

void onError(bool lost) { g_errors.push_back(lost); }

class SockTransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_answers.clear();
    g_pushes.clear();
    g_requeued.clear();
    g_errors.clear();
    pf::setClock([this] { return m_nowMs; });
    m_transport = std::make_unique<cSockTransition>();
    m_transport->pushHandler = &onPush;
    m_transport->requeueHandler = &onRequeue;
    m_transport->errorHandler = &onError;
    m_transport->connectTo("127.0.0.1", m_peer.port());
  }
  void TearDown() override {
    m_transport.reset();
    pf::setClock(nullptr);
  }

  void add(int id, const std::string& bytes, bool requeue = false) {
    cSockTransition::SockRequest& request =
        m_transport->addRequest(id, id * 10, requeue, &onAnswer, false);
    request.requestPacket.transfer(const_cast<char*>(bytes.data()),
                                   static_cast<unsigned>(bytes.size()));
  }
  // A few frames with a little real time for the loopback traffic.
  void pump(int frames = 5) {
    for (int i = 0; i < frames; ++i) {
      m_transport->poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // Polls until the answers reach `count` (or two seconds pass).
  void pumpUntilAnswers(std::size_t count) {
    for (int i = 0; i < 400 && g_answers.size() < count; ++i) pump(1);
  }
  void advanceSeconds(int seconds) { m_nowMs += seconds * 1000LL; }
  // One frame with the peer's bytes already waiting: the socket is readable
  // at every poll.
  void busyPoll(const std::string& traffic) {
    m_peer.send(traffic);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    m_transport->poll();
  }
  // A fresh transport and answers for the next row of a table.
  void restart() {
    m_peer.closeClient();
    TearDown();
    SetUp();
  }

  // The first request of the connection, answered with one byte.
  void completeHandshake() {
    add(1, "HELLO");
    m_transport->poll();
    ASSERT_TRUE(m_peer.accept());
    pump();
    ASSERT_EQ(m_peer.receive(), "HELLO");
    m_peer.sendMessage("\x01");
    pumpUntilAnswers(1);
    ASSERT_EQ(g_answers.size(), 1u);
    g_answers.clear();
  }

  std::int64_t m_nowMs = 1700000000000LL;
  test::LoopbackPeer m_peer;
  std::unique_ptr<cSockTransition> m_transport;
};

TEST_F(SockTransitionTest, HandshakeThenFramedRepliesWithPushesInBetween) {
  add(1, "HELLO");
  add(2, "REQ2");
  m_transport->poll();
  ASSERT_TRUE(m_peer.accept());
  pump();
  EXPECT_EQ(m_peer.receive(), "HELLO");
  m_peer.sendMessage(
      std::string("\x00"
                  "ignored",
                  8));
  pumpUntilAnswers(1);
  ASSERT_EQ(g_answers.size(), 1u);
  EXPECT_EQ(g_answers[0].id, 1);
  EXPECT_EQ(g_answers[0].parameter, 10);
  EXPECT_EQ(g_answers[0].status, 1);
  EXPECT_EQ(g_answers[0].rest, "<null>");  // the handshake hears no reply
  EXPECT_TRUE(m_transport->isHandshakeDone());

  pump();
  EXPECT_EQ(m_peer.receive(), "REQ2");
  // A push of kind 3 while the request waits; the request keeps waiting.
  m_peer.sendMessage("\x03news");
  pump(10);
  EXPECT_EQ(g_pushes, std::vector<std::string>{"3news"});
  EXPECT_EQ(g_answers.size(), 1u);
  EXPECT_EQ(m_transport->getQueueSize(), 1u);
  m_peer.sendMessage(
      std::string("\x00"
                  "ok",
                  3));
  pumpUntilAnswers(2);
  ASSERT_EQ(g_answers.size(), 2u);
  EXPECT_EQ(g_answers[1].id, 2);
  EXPECT_EQ(g_answers[1].status, 1);
  EXPECT_EQ(g_answers[1].rest, "ok");
  EXPECT_EQ(m_transport->getQueueSize(), 0u);

  // Idle: pushes still arrive.
  m_peer.sendMessage("\x05idle");
  pump(10);
  EXPECT_EQ(g_pushes.back(), "5idle");
}

TEST_F(SockTransitionTest, AnAnswerTakingFifteenSecondsTimesOut) {
  completeHandshake();
  add(2, "SLOW");
  pump();
  EXPECT_EQ(m_peer.receive(), "SLOW");
  advanceSeconds(14);
  pump();
  EXPECT_TRUE(g_answers.empty());
  advanceSeconds(1);
  pump(1);
  ASSERT_EQ(g_answers.size(), 1u);
  EXPECT_EQ(g_answers[0].id, 2);
  EXPECT_EQ(g_answers[0].status, -1);
  EXPECT_EQ(m_transport->getQueueSize(), 0u);
  EXPECT_FALSE(m_transport->getSocket().isOpen());
  EXPECT_TRUE(g_requeued.empty());
}

TEST_F(SockTransitionTest, ATimeOutWithRequeueDropsTheQueueAndHandsOverACopy) {
  completeHandshake();
  add(3, "AGAIN", true);
  add(4, "BEHIND");
  pump();
  EXPECT_EQ(m_peer.receive(), "AGAIN");
  advanceSeconds(15);
  pump(1);
  ASSERT_EQ(g_answers.size(), 1u);
  EXPECT_EQ(g_answers[0].id, 3);
  EXPECT_EQ(g_answers[0].status, -1);
  EXPECT_EQ(g_requeued, std::vector<int>{3});
  EXPECT_EQ(m_transport->getQueueSize(), 0u);  // request 4 went without a word
}

TEST_F(SockTransitionTest, AnEmptyAnswerIsNoAnswer) {
  completeHandshake();
  add(2, "Q");
  pump();
  EXPECT_EQ(m_peer.receive(), "Q");
  m_peer.closeClient();
  pumpUntilAnswers(1);
  ASSERT_EQ(g_answers.size(), 1u);
  EXPECT_EQ(g_answers[0].status, -1);
  pump();
  EXPECT_EQ(g_answers.size(), 1u);  // heard once
  EXPECT_EQ(m_transport->getQueueSize(), 0u);
}

TEST_F(SockTransitionTest, AConnectionResetDropsTheQueueAndTellsTheErrorHandler) {
  completeHandshake();
  add(2, "UNREAD");
  add(3, "NEXT");
  pump();
  m_peer.resetClient();  // the request's bytes are still unread: a reset
  for (int i = 0; i < 100 && g_errors.empty(); ++i) pump(1);
  EXPECT_EQ(g_errors, std::vector<bool>{true});
  EXPECT_TRUE(g_answers.empty());
  EXPECT_EQ(m_transport->getQueueSize(), 0u);
}

TEST_F(SockTransitionTest, HandshakeFailuresAreReportedAsFailures) {
  // No answer to the first request within fifteen seconds.
  add(1, "HELLO");
  m_transport->poll();
  ASSERT_TRUE(m_peer.accept());
  pump();
  advanceSeconds(15);
  pump(1);
  ASSERT_EQ(g_answers.size(), 1u);
  EXPECT_EQ(g_answers[0].status, -1);
  EXPECT_FALSE(m_transport->isHandshakeDone());

  // The server closes instead of answering.
  m_peer.closeClient();
  add(2, "HELLO");
  m_transport->poll();
  ASSERT_TRUE(m_peer.accept());
  pump();
  m_peer.closeClient();
  pumpUntilAnswers(2);
  ASSERT_EQ(g_answers.size(), 2u);
  EXPECT_EQ(g_answers[1].status, -1);

  // Nobody listens.
  m_transport->connectTo("127.0.0.1", 1);
  add(3, "HELLO");
  pumpUntilAnswers(3);
  ASSERT_EQ(g_answers.size(), 3u);
  EXPECT_EQ(g_answers[2].id, 3);
  EXPECT_EQ(g_answers[2].status, -1);
}

TEST_F(SockTransitionTest, AHostThatIsNotADottedAddressThrowsWhenItIsDue) {
  m_transport->connectTo("localhost", m_peer.port());
  m_transport->poll();  // nothing queued: nothing to connect
  add(1, "HELLO");
  try {
    m_transport->poll();
    FAIL();
  } catch (const Engine::cError& error) {
    EXPECT_STREQ(error.what(), "0 == EDefaultAddress for cNetAddrIn");
  }
  EXPECT_FALSE(m_transport->getSocket().isOpen());
}

// A push handler that shuts the transport down, or reconnects and queues a
// new request, while a request waits: its reply packet goes with the queue.
cSockTransition* g_owner = nullptr;
int g_peerPort = 0;
void pushShutsDown(unsigned char, cSockTransition::cRecvPacket*) { g_owner->shutdown(); }
void pushReconnects(unsigned char, cSockTransition::cRecvPacket*) {
  g_owner->connectTo("127.0.0.1", g_peerPort);
  cSockTransition::SockRequest& request = g_owner->addRequest(9, 0, false, &onAnswer, false);
  request.requestPacket.transfer(const_cast<char*>("AGAIN"), 5);
}

TEST_F(SockTransitionTest, APushHandlerMayShutTheTransportDownOrReconnect) {
  for (const bool reconnect : {false, true}) {
    SCOPED_TRACE(reconnect ? "reconnect" : "shut down");
    g_owner = m_transport.get();
    g_peerPort = m_peer.port();
    m_transport->pushHandler = reconnect ? &pushReconnects : &pushShutsDown;
    completeHandshake();
    add(2, "WAITING");
    pump();
    EXPECT_EQ(m_peer.receive(), "WAITING");
    m_peer.sendMessage("\x03push");
    pump(10);
    EXPECT_TRUE(g_answers.empty());  // dropped requests hear nothing
    EXPECT_EQ(m_transport->isEnabled(), reconnect);
    if (reconnect) {
      // The new request goes out over a new connection, as its handshake.
      EXPECT_EQ(m_transport->getQueueSize(), 1u);
      m_peer.closeClient();
      ASSERT_TRUE(m_peer.accept());
      pump();
      EXPECT_EQ(m_peer.receive(), "AGAIN");
    } else {
      EXPECT_EQ(m_transport->getQueueSize(), 0u);
    }
    restart();
  }
}

TEST_F(SockTransitionTest, APeerKeepingTheSocketBusyStillRunsIntoTheTimeOut) {
  struct Row {
    const char* what;
    std::string traffic;  // waiting before every poll while the request waits
  };
  const Row rows[] = {
      {"empty messages", std::string(2, '\0')},
      {"pushes", std::string("\x02\x00\x04x", 4)},
      {"a trickle", std::string("\x10")},  // a message announced, never whole
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    completeHandshake();
    add(2, "WAIT");
    pump();
    EXPECT_EQ(m_peer.receive(), "WAIT");
    for (int second = 0; second < 15; ++second) {
      busyPoll(row.traffic);
      busyPoll(row.traffic);
      advanceSeconds(1);
    }
    EXPECT_TRUE(g_answers.empty());
    busyPoll(row.traffic);
    ASSERT_EQ(g_answers.size(), 1u);
    EXPECT_EQ(g_answers[0].id, 2);
    EXPECT_EQ(g_answers[0].status, -1);
    EXPECT_FALSE(m_transport->getSocket().isOpen());
    restart();
  }
}

TEST_F(SockTransitionTest, APushUnderWayHoldsTheQueueBackOnlyUntilTheTimeOut) {
  completeHandshake();
  // Empty messages while idle hold nothing back.
  busyPoll(std::string(2, '\0'));
  add(2, "FIRST");
  for (int i = 0; i < 5; ++i) busyPoll(std::string(2, '\0'));
  EXPECT_EQ(m_peer.receive(), "FIRST");
  m_peer.sendMessage(std::string("\x00one", 4));
  pumpUntilAnswers(1);
  ASSERT_EQ(g_answers.size(), 1u);

  // A pushed message that starts and never ends: the request behind it
  // waits the time-out at most, then goes out over a new connection.
  m_peer.send(std::string("\x40\x00\x05", 3));
  pump();
  add(3, "SECOND");
  for (int second = 0; second < 14; ++second) {
    m_peer.send("x");
    pump(2);
    advanceSeconds(1);
  }
  EXPECT_EQ(m_peer.receive(100), "");
  advanceSeconds(1);
  pump(2);
  m_peer.closeClient();
  ASSERT_TRUE(m_peer.accept());
  pump();
  EXPECT_EQ(m_peer.receive(), "SECOND");
}

TEST_F(SockTransitionTest, ResponseTimesAreAveraged) {
  m_transport->addSample(2.0f);
  m_transport->addSample(4.0f);
  m_transport->recomputeAverage();
  EXPECT_FLOAT_EQ(m_transport->getAverageResponseTime(), 3.0f);
  m_transport->recomputeAverage();
  EXPECT_FLOAT_EQ(m_transport->getAverageResponseTime(), 3.0f);
  EXPECT_ANY_THROW(cSockTransition());  // one instance at a time
}

}  // namespace
