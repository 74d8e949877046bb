// The send and receive packets of the socket transport.
#include <algorithm>
#include <cstring>

#include "Engine/PlatformHelpers.h"
#include "Engine/net/cSockRecvPacket.h"
#include "Engine/net/cSockSendPacket.h"

namespace Engine {

namespace {

// Starting size of a packet's buffer.
constexpr std::size_t kInitialBuffer = 1024;
// Extra room a send packet's buffer grows by.
constexpr std::size_t kGrowSlack = 256;

}  // namespace

// ---- send packet ----------------------------------------------------------

cSockSendPacket::cSockSendPacket() : iArch(kStoring), m_buffer(kInitialBuffer, '\0') {}

// Writes at the cursor, which setPosition may have moved back over earlier bytes. The length is
// the furthest end written, so patching an early field does not shorten the message. Writing 10
// bytes at position 1020 ends at 1030, past the 1024 bytes held, so the buffer grows to 1286.
void cSockSendPacket::transfer(void* data, unsigned size) {
  if (size == 0) return;
  const std::size_t end = static_cast<std::size_t>(m_position) + size;
  if (m_buffer.size() < end) m_buffer.resize(end + kGrowSlack, '\0');
  std::memcpy(m_buffer.data() + m_position, data, size);
  m_length = std::max(m_length, static_cast<int>(end));
  m_position = static_cast<int>(end);
}

// Moves the cursor alone: a skipped gap counts towards the length only once something is written
// after it.
void cSockSendPacket::setPosition(unsigned position) {
  if (position >= m_buffer.size())
    m_buffer.resize(static_cast<std::size_t>(position) + kGrowSlack, '\0');
  m_position = static_cast<int>(position);
}

void cSockSendPacket::reset() {
  m_buffer.assign(kInitialBuffer, '\0');
  m_position = 0;
  m_sent = 0;
  m_length = 0;
}

// The packet keeps its own socket object, so closing the connection must also pass null here, as
// closeSocket does.
void cSockSendPacket::attachSocket(const cSocket* socket) {
  if (socket)
    m_socket = *socket;
  else
    m_socket.reset();
}

bool cSockSendPacket::isWritable() {
  // Asked about writing alone, so a failed connect records its error.
  return m_socket.isOpen() && m_socket.waitWritable(0, 0) != 0;
}

// Returns 1 when everything is out, 0 to try again later, -1 when the connection is gone. `m_sent`
// survives between calls, so a partial send resumes where it stopped.
int cSockSendPacket::sendPending() {
  while (m_sent < m_length) {
    const int n = m_socket.send(m_buffer.data() + m_sent, m_length - m_sent, 0);
    if (n > 0) {
      m_sent += n;
      continue;
    }
    if (n == 0) return 0;
    const int error = m_socket.getLastError();
    return (error == pf::sockerr::kNotConnected || error == pf::sockerr::kConnectionReset) ? -1 : 0;
  }
  return 1;
}

// ---- receive packet -------------------------------------------------------

cSockRecvPacket::cSockRecvPacket() : iArch(kLoading), m_buffer(kInitialBuffer, '\0') {}

// A read past the end yields zeros rather than stale memory: with 3 bytes left, a 4-byte read
// copies 3 and clears the last.
void cSockRecvPacket::transfer(void* data, unsigned size) {
  const int left = m_length - m_position;
  const int count = std::min<long long>(size, left > 0 ? left : 0);
  if (count > 0) {
    std::memcpy(data, m_buffer.data() + m_position, static_cast<std::size_t>(count));
    m_position += count;
  }
  if (count < static_cast<int>(size))
    std::memset(static_cast<char*>(data) + count, 0, size - static_cast<unsigned>(count));
  if (m_position >= m_length) m_state = kReadToEnd;
}

// Clamps to the last byte: position 10 in a 10-byte message becomes 9.
void cSockRecvPacket::setPosition(unsigned position) {
  if (static_cast<long long>(position) < m_length)
    m_position = static_cast<int>(position);
  else
    m_position = m_length > 0 ? m_length - 1 : 0;
}

// Needed before the next message: complete leaves the length set, and receiveStep expects a prefix
// only while it is 0.
void cSockRecvPacket::reset() {
  m_buffer.assign(kInitialBuffer, '\0');
  m_received = 0;
  m_length = 0;
  m_position = 0;
  m_state = 0;
  m_prefixBytes = 0;
}

void cSockRecvPacket::attachSocket(const cSocket* socket) {
  if (socket)
    m_socket = *socket;
  else
    m_socket.reset();
}

bool cSockRecvPacket::isReadable() { return m_socket.isOpen() && m_socket.isReadable() != 0; }

void cSockRecvPacket::complete(int length) {
  m_length = length;
  m_position = 0;
  m_received = 0;
  m_prefixBytes = 0;
  m_state = kReadable;
}

// Makes one receive call per step, so a message takes at least two. Returns 1 for a whole message
// or a close (size 0), 0 for more to come, -1 for a reset connection.
int cSockRecvPacket::receiveStep() {
  const bool awaitingPrefix = m_length == 0;
  int n = 0;
  if (awaitingPrefix) {
    n = m_socket.receive(reinterpret_cast<char*>(m_prefix) + m_prefixBytes, 2 - m_prefixBytes, 0);
  } else {
    n = m_socket.receive(m_buffer.data() + m_received, m_length - m_received, 0);
  }
  if (n < 0) return m_socket.getLastError() == pf::sockerr::kConnectionReset ? -1 : 0;
  if (n == 0) {
    // The peer closed. Between messages that is an empty message; inside one,
    // what arrived is not a message, so it is dropped the same way.
    if (m_prefixBytes != 0 || m_received != 0)
      debugPrint("(WW) The peer closed the connection inside a message; %d bytes dropped.",
                 m_prefixBytes + m_received);
    complete(0);
    return 1;
  }
  if (awaitingPrefix) {
    m_prefixBytes += n;
    if (m_prefixBytes < 2) return 0;
    m_prefixBytes = 0;
    // Low byte first: 0x2C, 0x01 gives 300. Two bytes cap a body at 65535.
    m_length = m_prefix[0] | (m_prefix[1] << 8);
    // A zero prefix announces nothing; the next step reads a new prefix.
    if (m_length > 0) m_buffer.assign(static_cast<std::size_t>(m_length), '\0');
    m_received = 0;
    return 0;
  }
  m_received += n;
  if (m_received < m_length) return 0;
  complete(m_received);
  return 1;
}

// Ends the message at the bytes that have arrived, whatever length was announced.
void cSockRecvPacket::takeReceivedAsMessage() { complete(m_received); }

}  // namespace Engine
