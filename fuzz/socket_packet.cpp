// A peer that sends any bytes and then closes: the receive packet frames them
// into messages (2-byte length, then the bytes), and each message is read
// back through the archive as the values its own bytes choose, until the
// peer's close arrives as an empty message.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "Engine/net/cSockRecvPacket.h"

namespace {

void readMessage(Engine::cSockRecvPacket& packet) {
  using Engine::transfer;
  // Each value costs at least its one code byte, so this ends.
  while (packet.getState() != Engine::cSockRecvPacket::kReadToEnd) {
    unsigned char code = 0;
    transfer(packet, code);
    switch (code % 16) {
      case 0: {
        bool v;
        transfer(packet, v);
        break;
      }
      case 1: {
        short v;
        transfer(packet, v);
        break;
      }
      case 2: {
        unsigned short v;
        transfer(packet, v);
        break;
      }
      case 3: {
        int v;
        transfer(packet, v);
        break;
      }
      case 4: {
        long v;
        transfer(packet, v);
        break;
      }
      case 5: {
        unsigned long v;
        transfer(packet, v);
        break;
      }
      case 6: {
        float v;
        transfer(packet, v);
        break;
      }
      case 7: {
        double v;
        transfer(packet, v);
        break;
      }
      case 8: {
        long long v;
        transfer(packet, v);
        break;
      }
      case 9: {
        std::pair<std::int32_t, std::int32_t> v;
        transfer(packet, v);
        break;
      }
      case 10: {
        std::pair<float, float> v;
        transfer(packet, v);
        break;
      }
      case 11: {
        std::string v;
        transfer(packet, v);
        if (v.size() > 0xFFFF) __builtin_trap();  // more than a message holds
        break;
      }
      case 12: {
        std::wstring v;
        transfer(packet, v);
        if (v.size() > 0xFFFF) __builtin_trap();
        break;
      }
      case 13: {
        char text[8] = "abcdefg";
        Engine::transferText(packet, text);
        break;
      }
      case 14: {
        wchar_t text[4] = L"xyz";
        Engine::transferText(packet, text);
        break;
      }
      default:
        packet.setPosition(static_cast<unsigned>(packet.getPosition()) + code);
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 0;
  ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
  ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
  Engine::cSocket socket;
  socket.setHandle(ends[0]);
  Engine::cSockRecvPacket packet;
  packet.attachSocket(&socket);

  std::size_t sent = 0;
  int writer = ends[1];
  // Every step either moves bytes or ends a message; a stall is a hang.
  for (int steps = 0; steps < 1000000; ++steps) {
    if (writer >= 0) {
      if (sent < size) {
        const ssize_t n = ::send(writer, data + sent, size - sent, MSG_NOSIGNAL);
        if (n > 0) sent += std::size_t(n);
      }
      if (sent == size) {
        ::close(writer);
        writer = -1;
      }
    }
    const int result = packet.receiveStep();
    if (result == -1) break;
    if (result == 1) {
      if (packet.getSize() == 0) break;  // the peer closed
      readMessage(packet);
      packet.reset();
    }
    if (steps == 999999) __builtin_trap();
  }
  if (writer >= 0) ::close(writer);
  socket.close();
  return 0;
}
