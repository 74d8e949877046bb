// An incoming message: a 2-byte little-endian length, then that many bytes,
// received from a non-blocking socket one call per step and then read back
// through the archive. A prefix that arrives in two pieces is put together;
// a peer that closes before a message is whole completes an empty message
// (the partial bytes are dropped), the same as a peer that closes between
// messages.
#pragma once

#include <vector>

#include "Engine/net/cSocket.h"
#include "Engine/net/iArch.h"

namespace Engine {

class cSockRecvPacket : public iArch {
 public:
  // Values of getState.
  static constexpr int kReadable = 1;  // a whole message is here
  static constexpr int kReadToEnd = 2;

  cSockRecvPacket();

  // Reads at most the bytes left; reaching the end sets the state to 2.
  void transfer(void* data, unsigned size) override;
  int getPosition() override { return m_position; }
  int getSize() override { return m_length; }
  // Past the end: the last byte.
  void setPosition(unsigned position) override;

  void reset();
  void attachSocket(const cSocket* socket);
  bool isReadable();
  // 1: a message is complete (possibly empty when the peer closed); 0: not
  // yet, or a failure other than a reset; -1: the connection was reset.
  int receiveStep();
  // Takes everything received so far as the whole message.
  void takeReceivedAsMessage();

  // True once any byte of a message (prefix included) has arrived.
  bool hasLength() const { return m_length != 0 || m_prefixBytes != 0; }
  int getState() const { return m_state; }
  int getReceived() const { return m_received; }
  cSocket& getSocket() { return m_socket; }
  const std::vector<char>& getBuffer() const { return m_buffer; }

 private:
  void complete(int length);

  std::vector<char> m_buffer;
  int m_received = 0;
  int m_length = 0;
  int m_position = 0;
  int m_state = 0;
  cSocket m_socket;
  unsigned char m_prefix[2] = {0, 0};
  int m_prefixBytes = 0;
};

}  // namespace Engine
