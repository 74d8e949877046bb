// Socket records, IPv4 addresses, the byte archive and the socket packets.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "Engine/cError.h"
#include "Engine/net/cSockRecvPacket.h"
#include "Engine/net/cSockSendPacket.h"
#include "Engine/net/cSocket.h"
#include "LoopbackPeer.h"

namespace {

using Engine::cNetAddrIn;
using Engine::cSocket;

TEST(NetAddr, PortsHostsAndTextForms) {
  struct PortRow {
    const char* text;
    bool ok;
    int port;
  };
  const PortRow ports[] = {{"80", true, 80},          {"65535", true, 65535}, {"65536", false, 0},
                           {"-1", false, 0},          {"", false, 0},         {"ftp", true, 21},
                           {"no-such-port", false, 0}};
  for (const PortRow& row : ports) {
    cNetAddrIn address;
    // Each row starts from a fresh address, so the port 0 after a refusal is not left over from
    // the row before. Plain numbers end at 65535, and "ftp" is looked up as a service name, which
    // gives 21.
    EXPECT_EQ(address.setPort(row.text), row.ok) << row.text;
    EXPECT_EQ(address.getPortNumber(), row.port) << row.text;
  }

  cNetAddrIn address;
  // All ones stands for no particular host: a fresh address holds it, and setting an empty host
  // below brings it back.
  EXPECT_EQ(address.getAddressNumber(), 0xffffffffu);
  EXPECT_TRUE(address.setHost("10.0.0.1"));
  // The number has the first part in its highest byte: 10 << 24 plus 1 is 0x0a000001.
  EXPECT_EQ(address.getAddressNumber(), 0x0a000001u);
  EXPECT_EQ(address.getHostText(), "10.0.0.1");
  EXPECT_TRUE(address.setHost(""));
  EXPECT_EQ(address.getAddressNumber(), 0xffffffffu);
  // setHost takes dotted text only; names need resolveHost, which does the lookup.
  EXPECT_FALSE(address.setHost("localhost"));
  EXPECT_TRUE(address.resolveHost("localhost"));
  // A match at position 0 means "starts with", so any loopback address the system gives for
  // localhost will do.
  EXPECT_EQ(address.getHostText().rfind("127.", 0), 0u);
  EXPECT_FALSE(address.resolveAddress("localhost:"));
  EXPECT_FALSE(address.resolveAddress("localhost"));
  EXPECT_TRUE(address.resolveAddress("localhost:8080"));
  EXPECT_EQ(address.getPortNumber(), 8080);
  EXPECT_FALSE(address.resolveHost("h\xc3\xa9te"));

  EXPECT_EQ(cNetAddrIn("10.1.2.3:70").getPortNumber(), 70);
  // In order: a port above 65535, an empty port, a name in place of a dotted host, and no port at
  // all. The constructor has no result to return, so it throws where the setters return false.
  const char* bad[] = {"10.0.0.1:70000", "10.0.0.1:", "host:80", "10.0.0.1"};
  for (const char* text : bad) EXPECT_ANY_THROW(cNetAddrIn{std::string(text)}) << text;
  try {
    cNetAddrIn("server.example", 80);
    FAIL();
  } catch (const Engine::cError& error) {
    EXPECT_STREQ(error.what(), "0 == EDefaultAddress for cNetAddrIn");
  }
  EXPECT_FALSE(Engine::isDottedAddress("255.255.255.255"));
  EXPECT_TRUE(Engine::isDottedAddressWithPort("1.2.3.4:0"));
  EXPECT_FALSE(Engine::isDottedAddressWithPort("1.2.3.4:80x"));
}

TEST(Socket, RecordsTheLastErrorOfEachCall) {
  cSocket never;
  EXPECT_FALSE(never.close());
  EXPECT_EQ(never.getHandle(), -1);
  EXPECT_EQ(never.getLastError(), pf::sockerr::kNotSocket);

  test::LoopbackPeer peer;
  cSocket unconnected;
  ASSERT_TRUE(unconnected.open(pf::kFamilyInet, pf::kTypeStream, 0));
  EXPECT_FALSE(unconnected.shutdown(2));
  EXPECT_EQ(unconnected.getLastError(), pf::sockerr::kNotConnected);
  // Closing and opening again gives the connection below a new handle after the failed shutdown.
  unconnected.close();
  ASSERT_TRUE(unconnected.open(pf::kFamilyInet, pf::kTypeStream, 0));

  cNetAddrIn address("127.0.0.1", peer.port());
  ASSERT_TRUE(unconnected.connect(address));
  ASSERT_TRUE(peer.accept());
  EXPECT_EQ(unconnected.getStatus(0, 0), 2);  // connected and idle: writable only
  EXPECT_GT(unconnected.getSendBufferSize(), 0);
  EXPECT_TRUE(unconnected.shutdown(1));
  // A call that succeeds records 0, so an error code read here always belongs to the latest call.
  EXPECT_EQ(unconnected.getLastError(), 0);
  EXPECT_TRUE(unconnected.close());
}

TEST(Archive, TypedValuesRoundTripWithFixedWidths) {
  Engine::cSockSendPacket out;
  bool b = true;
  short s = -2;
  long l = -5;
  double d = 2.5;
  long long ll = 1LL << 40;
  std::string text = "hi";
  // The first character takes one 16-bit unit and the second, beyond 0xFFFF, takes a surrogate
  // pair: three units, whatever the width of wchar_t.
  std::wstring wide = L"\u00e9\U0001F600";
  std::pair<std::int32_t, std::int32_t> pair{3, 4};
  Engine::transfer(out, b);
  Engine::transfer(out, s);
  Engine::transfer(out, l);
  Engine::transfer(out, d);
  Engine::transfer(out, ll);
  Engine::transfer(out, text);
  Engine::transfer(out, wide);
  Engine::transfer(out, pair);
  // 1 + 2 + 4 + 8 + 8 + (4 + 2) + (4 + 3 units * 2) + 8
  EXPECT_EQ(out.getSize(), 47);
  EXPECT_TRUE(out.isStoring());
  EXPECT_FALSE(out.isLoading());

  // Through a real connection, framed with its length.
  test::LoopbackPeer peer;
  cSocket socket;
  socket.open(pf::kFamilyInet, pf::kTypeStream, 0);
  cNetAddrIn address("127.0.0.1", peer.port());
  ASSERT_TRUE(socket.connect(address));
  ASSERT_TRUE(peer.accept());
  peer.sendMessage(std::string(out.getBuffer().data(), out.getSize()));
  Engine::cSockRecvPacket in;
  in.attachSocket(&socket);
  int result = 0;
  // receiveStep gives 0 while the message is incomplete, so the loop goes on until it is whole,
  // for at most 100 waits of a tenth of a second.
  for (int i = 0; i < 100 && result == 0; ++i) {
    long us = 100000, sec = 0;
    socket.waitReadable(us, sec);
    result = in.receiveStep();
  }
  ASSERT_EQ(result, 1);
  bool b2 = false;
  short s2 = 0;
  long l2 = 0;
  double d2 = 0;
  long long ll2 = 0;
  std::string text2;
  std::wstring wide2;
  std::pair<std::int32_t, std::int32_t> pair2;
  Engine::transfer(in, b2);
  Engine::transfer(in, s2);
  Engine::transfer(in, l2);
  Engine::transfer(in, d2);
  Engine::transfer(in, ll2);
  Engine::transfer(in, text2);
  Engine::transfer(in, wide2);
  Engine::transfer(in, pair2);
  EXPECT_TRUE(b2);
  EXPECT_EQ(s2, -2);
  EXPECT_EQ(l2, -5);
  EXPECT_EQ(d2, 2.5);
  EXPECT_EQ(ll2, 1LL << 40);
  EXPECT_EQ(text2, "hi");
  EXPECT_EQ(wide2, wide);
  EXPECT_EQ(pair2, pair);
  // The reads must use up exactly the 47 bytes written; a type read narrower than it was stored
  // would leave bytes over.
  EXPECT_EQ(in.getState(), Engine::cSockRecvPacket::kReadToEnd);
  socket.close();
}

TEST(SendPacket, GrowsOnDemandAndKeepsItsLength) {
  Engine::cSockSendPacket packet;
  EXPECT_EQ(packet.getBuffer().size(), 1024u);
  packet.setPosition(1022);
  char bytes[3] = {1, 2, 3};
  packet.transfer(bytes, 3);
  // The write ends at 1022 + 3 = 1025, one past the buffer, which grows to that end plus 256.
  EXPECT_EQ(packet.getBuffer().size(), 1281u);
  EXPECT_EQ(packet.getSize(), 1025);
  packet.setPosition(10);
  packet.transfer(bytes, 1);
  // Writing inside the existing content moves the position but does not cut the length back to 11.
  EXPECT_EQ(packet.getSize(), 1025);
  EXPECT_EQ(packet.getPosition(), 11);
  packet.setPosition(2000);
  // Moving the position past the buffer makes room as well, 2000 + 256, but the length counts
  // written bytes only and stays 1025.
  EXPECT_EQ(packet.getBuffer().size(), 2256u);
  EXPECT_EQ(packet.getSize(), 1025);
}

// A receive packet fed by a real loopback connection.
class RecvPacketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_socket.open(pf::kFamilyInet, pf::kTypeStream, 0);
    cNetAddrIn address("127.0.0.1", m_peer.port());
    ASSERT_TRUE(m_socket.connect(address));
    ASSERT_TRUE(m_peer.accept());
    // Switched only after connecting, since a non-blocking connect may return before the
    // connection stands.
    m_socket.setNonBlocking(1);
    m_packet.attachSocket(&m_socket);
  }
  void TearDown() override { m_socket.close(); }

  // Steps while data is readable; the last result.
  int drain() {
    int result = 0;
    for (int i = 0; i < 20; ++i) {
      long us = 50000, s = 0;
      // Silence for 50 ms ends the drain with the last result, so 0 means the message is still
      // incomplete.
      if (!m_socket.waitReadable(us, s)) break;
      result = m_packet.receiveStep();
      if (result != 0) break;
    }
    return result;
  }

  test::LoopbackPeer m_peer;
  // Declared before the packet, which holds a pointer to it, and so destroyed after it.
  cSocket m_socket;
  Engine::cSockRecvPacket m_packet;
};

TEST_F(RecvPacketTest, AFramedMessageCompletesAndReadsNoFurtherThanItsEnd) {
  m_peer.send(std::string("\x00\x00", 2));  // an empty prefix is skipped
  m_peer.send(
      std::string("\x05\x00"
                  "abcde",
                  7));
  ASSERT_EQ(drain(), 1);
  EXPECT_EQ(m_packet.getSize(), 5);
  EXPECT_EQ(m_packet.getState(), Engine::cSockRecvPacket::kReadable);
  char out[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  // Six bytes are asked for and five are there: the read stops at the end of the message.
  m_packet.transfer(out, 6);
  EXPECT_EQ(std::string(out, 5), "abcde");
  EXPECT_EQ(m_packet.getPosition(), 5);
  EXPECT_EQ(m_packet.getState(), Engine::cSockRecvPacket::kReadToEnd);
  m_packet.setPosition(99);
  // A position past the end is pulled back to the last byte, 5 - 1 = 4.
  EXPECT_EQ(m_packet.getPosition(), 4);
}

TEST_F(RecvPacketTest, ALengthPrefixSplitAcrossReadsIsPutTogether) {
  // 0x0103 = 259 bytes; the high byte arrives in a later read.
  m_peer.send(std::string("\x03", 1));
  // The packet has to keep this low byte between steps: 0x03 + 0x01 * 256 = 259.
  EXPECT_EQ(drain(), 0);
  m_peer.send(std::string("\x01", 1) + std::string(259, 'q'));
  ASSERT_EQ(drain(), 1);
  EXPECT_EQ(m_packet.getSize(), 259);
}

TEST_F(RecvPacketTest, APeerClosingMidMessageGivesAnEmptyMessage) {
  m_peer.send(
      std::string("\x0a\x00"
                  "abc",
                  5));
  EXPECT_EQ(drain(), 0);
  m_peer.closeClient();
  // The result is 1 as for a whole message, and the three bytes that came are dropped. Size 0
  // marks the close without doubt, because empty prefixes are skipped and never reported as
  // messages.
  ASSERT_EQ(drain(), 1);
  EXPECT_EQ(m_packet.getSize(), 0);
}

TEST_F(RecvPacketTest, APeerClosingBeforeAnythingGivesAnEmptyMessage) {
  m_peer.closeClient();
  // A closed connection counts as readable, so the drain gets to the step that notices it.
  ASSERT_EQ(drain(), 1);
  EXPECT_EQ(m_packet.getSize(), 0);
}

TEST_F(RecvPacketTest, StringLengthsFromThePeerAreBoundedByTheMessage) {
  // A string announcing 2^31-1 characters inside a 9-byte message.
  m_peer.sendMessage(
      std::string("\xff\xff\xff\x7f"
                  "abcde",
                  9));
  ASSERT_EQ(drain(), 1);
  std::string text;
  Engine::transfer(m_packet, text);
  // The length takes four of the nine bytes, so the string gets the five that are left.
  EXPECT_EQ(text, "abcde");
}

}  // namespace
