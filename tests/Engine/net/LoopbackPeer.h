// A TCP peer on 127.0.0.1 for the socket tests, driven from the test's own
// thread: it listens on a free port, accepts when asked and sends raw bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Engine/net/cSocket.h"

namespace test {

class LoopbackPeer {
 public:
  LoopbackPeer() {
    m_listener.open(pf::kFamilyInet, pf::kTypeStream, 0);
    m_listener.setReuseAddress(1);
    Engine::cNetAddrIn address("127.0.0.1", 0);
    EXPECT_TRUE(m_listener.bind(address));
    EXPECT_TRUE(m_listener.listen(4));
    Engine::cNetAddrIn bound;
    m_listener.getSockName(bound);
    m_port = bound.getPortNumber();
  }
  ~LoopbackPeer() {
    closeClient();
    m_listener.close();
  }
  int port() const { return m_port; }

  // Waits for a connection, up to a minute so that a busy machine never
  // fails a test that expects one; returns as soon as it comes.
  bool accept() {
    long us = 0, s = 60;
    if (!m_listener.waitReadable(us, s)) return false;
    m_client = m_listener.accept();
    return m_client.isOpen();
  }
  void send(const std::string& bytes) {
    ASSERT_TRUE(m_client.sendAll(bytes.data(), static_cast<int>(bytes.size()), 0));
  }
  // A message with its 2-byte little-endian length.
  void sendMessage(const std::string& body) {
    std::string framed;
    framed.push_back(static_cast<char>(body.size() & 0xff));
    framed.push_back(static_cast<char>(body.size() >> 8));
    send(framed + body);
  }
  // What has arrived within `ms` milliseconds (at most 4096 bytes).
  std::string receive(long ms = 500) {
    std::string out;
    long us = ms * 1000, s = 0;
    while (m_client.waitReadable(us, s)) {
      char buffer[4096];
      const int n = m_client.receive(buffer, sizeof(buffer), 0);
      if (n <= 0) break;
      out.append(buffer, n);
      us = 20000;
      s = 0;
    }
    return out;
  }
  void closeClient() {
    if (m_client.isOpen()) m_client.close();
  }
  // Closing with unread bytes waiting makes the system answer with a reset.
  void resetClient() { closeClient(); }
  Engine::cSocket& client() { return m_client; }

 private:
  Engine::cSocket m_listener;
  Engine::cSocket m_client;
  int m_port = 0;
};

}  // namespace test
