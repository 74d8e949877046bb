// A thin socket record and IPv4 addresses for the socket transport.
//
// `cSocket` performs one socket call per operation and remembers that call's
// error (our socket error numbers, Platform/pfSocket.h; 0 after a success).
// It never closes on destruction: it is a plain value, copied freely, and the
// handle is closed only by `close`. Operations never throw.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/pfSocket.h"

namespace Engine {

// A socket address of some family: the derived object holds the bytes.
class cNetAddr {
 public:
  virtual ~cNetAddr() = default;
  virtual void resetLength() = 0;
  int getLength() const { return m_length; }
  void setLength(int length) { m_length = length; }
  pf::SockAddrIn* getAddress() const { return m_address; }

 protected:
  pf::SockAddrIn* m_address = nullptr;
  int m_length = 0;
};

// An IPv4 address and port, kept in network byte order. Unset: the address
// 255.255.255.255 and port 0.
class cNetAddrIn : public cNetAddr {
 public:
  cNetAddrIn();
  // Address and port in host order.
  cNetAddrIn(unsigned long address, int port);
  // `text` must be a dotted address; else throws "0 == EDefaultAddress for cNetAddrIn".
  cNetAddrIn(const std::string& text, int port);
  // `text` is "a.b.c.d:port"; else throws "0 == EDefaultAddress for cNetAddrIn".
  explicit cNetAddrIn(const std::string& text);
  cNetAddrIn(const cNetAddrIn& other);
  cNetAddrIn& operator=(const cNetAddrIn& other);

  void resetLength() override { m_length = 16; }

  // Empty text: 255.255.255.255. Only digits and dots; no name lookup.
  bool setHost(const std::string& text);
  bool setHostAndPort(const std::string& host, const std::string& port);
  bool setHostAndPortNumber(const std::string& host, int port);
  // Name lookups (7-bit names only).
  bool resolveHost(const std::string& name);
  bool resolveHostAndPort(const std::string& name, const std::string& port);
  bool resolveHostWithPort(const std::string& name, int port);
  // "name:port"; false without a port.
  bool resolveAddress(const std::string& nameColonPort);
  // A decimal 0..65535, else a service name.
  bool setPort(const std::string& text);
  bool setPortWithProtocol(const std::string& text, const std::string& protocol);
  void setPortNumber(int port);
  int getPortNumber() const;
  void setAddressNumber(unsigned long address);
  unsigned long getAddressNumber() const;
  std::string getHostText() const;

 private:
  pf::SockAddrIn m_in;
};

bool isDottedAddress(const std::string& text);
bool isDottedAddressWithPort(const std::string& text);
bool isSevenBitText(const std::string& text);
// The wall clock (or the injected one) as seconds and microseconds since 1970.
void getTimeOfDay(long& seconds, long& microseconds);

class cSocket {
 public:
  bool open(int family, int type, int protocol);
  cSocket accept();
  cSocket acceptFrom(cNetAddr& address);
  bool bind(cNetAddr& address);
  bool connect(cNetAddr& address);
  bool listen(int backlog);
  // The handle becomes -1 whatever the outcome.
  bool close();
  void reset() {
    m_handle = pf::kInvalidSocket;
    m_lastError = 0;
  }
  bool setNonBlocking(unsigned value);
  bool ioctl(long command, unsigned* argument);
  bool shutdown(int how);
  // Byte count; 0 when the peer closed; -1 on failure.
  int receive(char* buffer, int size, int flags);
  // Blocks until the peer closes; true when exactly `size` bytes arrived.
  bool receiveAll(char* buffer, int size, int flags);
  int receiveFrom(char* buffer, int size, int flags, cNetAddr& address);
  int send(const char* data, int size, int flags);
  // Blocks until everything is sent; true when it was.
  bool sendAll(const char* data, int size, int flags);
  int sendTo(cNetAddr& address, const char* data, int size, int flags);
  bool getOption(int level, int name, char* value);  // `value`: 4 bytes
  bool setOption(int level, int name, int value);
  int getReceiveBufferSize();
  int getSendBufferSize();
  int setReceiveBufferSize(int size);  // the error number, 0 on success
  int setSendBufferSize(int size);
  int getReuseAddress();
  bool setReuseAddress(int value);
  bool getPeerName(cNetAddr& address);
  bool getSockName(cNetAddr& address);
  int getLastError() const { return m_lastError; }
  // Bits 1 readable, 2 writable, 4 exception; 0 on failure or nothing ready.
  int getStatus(long microseconds, long seconds);
  int isReadable();
  int waitWritable(long microseconds, long seconds);
  int waitException(long microseconds, long seconds);
  // Afterwards the arguments hold how long the wait took.
  int waitReadable(long& microseconds, long& seconds);
  int waitReadableForever();

  pf::SocketHandle getHandle() const { return m_handle; }
  void setHandle(pf::SocketHandle handle) { m_handle = handle; }
  bool isOpen() const { return m_handle != pf::kInvalidSocket; }

 private:
  int wait(int wanted, std::int64_t timeoutMicroseconds);

  pf::SocketHandle m_handle = pf::kInvalidSocket;
  int m_lastError = 0;
};

}  // namespace Engine
