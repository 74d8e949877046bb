// An outgoing message: bytes collected through the archive, then handed to a
// non-blocking socket over as many frames as it takes. The packet adds no
// length prefix; a protocol that wants one writes it first.
#pragma once

#include <vector>

#include "Engine/net/cSocket.h"
#include "Engine/net/iArch.h"

namespace Engine {

class cSockSendPacket : public iArch {
 public:
  cSockSendPacket();

  void transfer(void* data, unsigned size) override;
  int getPosition() override { return m_position; }
  int getSize() override { return m_length; }
  // Past the buffer's end the buffer grows; the length does not change.
  void setPosition(unsigned position) override;

  // An empty message with a fresh buffer; the socket stays attached.
  void reset();
  // Back to the first byte, to send the whole message again.
  void rewind() {
    m_position = 0;
    m_sent = 0;
  }
  // Copies the socket record; null detaches (handle -1).
  void attachSocket(const cSocket* socket);
  bool isWritable();
  // 1: everything sent; 0: try again later; -1: the connection is gone
  // (not connected or reset).
  int sendPending();

  cSocket& getSocket() { return m_socket; }
  const std::vector<char>& getBuffer() const { return m_buffer; }
  int getSent() const { return m_sent; }

 private:
  std::vector<char> m_buffer;
  int m_position = 0;
  int m_sent = 0;
  int m_length = 0;
  cSocket m_socket;
};

}  // namespace Engine
