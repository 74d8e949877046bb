/*
 * Turns text and numbers into IPv4 socket addresses and moves data over sockets through the pf
 * platform layer. An address is filled through cNetAddrIn, which holds host and port in network
 * byte order, and is then handed to cSocket, whose calls read its raw block and length or, when a
 * peer or local address comes back, write both. The cSocket calls share one handle, which open or
 * an accept has to supply before any traffic. They also share m_lastError, so a caller must read
 * it before the next call on the same socket replaces it. The readiness queries all go through
 * wait.
 */
#include "Engine/net/cSocket.h"

#include "Engine/cError.h"
#include "Platform/pfSystem.h"

namespace Engine {

namespace {

constexpr const char* kBadAddressText = "0 == EDefaultAddress for cNetAddrIn";
// All bits set reads the same in either byte order, so setHost can store it in the network-order
// field without converting it.
constexpr std::uint32_t kNoAddress = 0xffffffffu;
// How long the blocking loops sleep when a call would block.
constexpr std::uint32_t kRetrySleepMs = 1;

// Empty text passes this test, so callers handle the empty case themselves before they rely on it.
bool onlyCharactersOf(const std::string& text, const char* allowed) {
  return text.find_first_not_of(allowed) == std::string::npos;
}

// A decimal number 0..65535 that makes up the whole text.
bool parsePortNumber(const std::string& text, int& port) {
  // The limit of five digits keeps std::stoi from throwing: the largest text that gets through is
  // 99999, which fits an int and is then refused by the 65535 test. Leading zeros are accepted, so
  // "00080" gives 80. On failure port keeps its old value.
  if (text.empty() || text.size() > 5 || !onlyCharactersOf(text, "0123456789")) return false;
  const int value = std::stoi(text);
  if (value > 65535) return false;
  port = value;
  return true;
}

// Widens the seconds before multiplying, because long may have 32 bits: 3000 seconds is
// 3,000,000,000 microseconds, more than such a long can hold. Note the argument order,
// microseconds first.
std::int64_t toMicroseconds(long microseconds, long seconds) {
  return static_cast<std::int64_t>(seconds) * 1000000 + microseconds;
}

}  // namespace

// ---- address checks -------------------------------------------------------

bool isDottedAddress(const std::string& text) {
  std::uint32_t address = 0;
  return !text.empty() && onlyCharactersOf(text, "0123456789.") && pf::parseIPv4(text, address);
}

bool isDottedAddressWithPort(const std::string& text) {
  if (text.empty() || !onlyCharactersOf(text, "0123456789.:")) return false;
  const std::size_t colon = text.find(':');
  // Refuses text without a colon and text that ends in one, so the port part has at least one
  // character.
  if (colon == std::string::npos || colon + 1 >= text.size()) return false;
  int port = 0;
  if (!parsePortNumber(text.substr(colon + 1), port)) return false;
  std::uint32_t address = 0;
  return pf::parseIPv4(text.substr(0, colon), address);
}

bool isSevenBitText(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) & 0x80) return false;
  return true;
}

void getTimeOfDay(long& seconds, long& microseconds) {
  // The platform clock counts in units of 100 ns, ten to a microsecond.
  const std::int64_t us = pf::currentTime100ns() / 10;
  seconds = static_cast<long>(us / 1000000);
  microseconds = static_cast<long>(us % 1000000);
}

// ---- cNetAddrIn -----------------------------------------------------------

cNetAddrIn::cNetAddrIn() {
  // The base class reaches the address through this pointer, so it must point at this object's own
  // m_in. The other constructors delegate here to get that.
  m_address = &m_in;
  resetLength();
}

cNetAddrIn::cNetAddrIn(unsigned long address, int port) : cNetAddrIn() {
  setAddressNumber(address);
  setPortNumber(port);
}

cNetAddrIn::cNetAddrIn(const std::string& text, int port) : cNetAddrIn() {
  setPortNumber(port);
  // isDottedAddress refuses empty text, so the case in which setHost turns empty text into
  // kNoAddress cannot arise here.
  if (!isDottedAddress(text) || !setHost(text)) throw cError(kBadAddressText);
}

cNetAddrIn::cNetAddrIn(const std::string& text) : cNetAddrIn() {
  if (!isDottedAddressWithPort(text)) throw cError(kBadAddressText);
  const std::size_t colon = text.find(':');
  if (!setHost(text.substr(0, colon)) || !setPort(text.substr(colon + 1)))
    throw cError(kBadAddressText);
}

// Copies the address block and its length but not m_address. A copied pointer would refer to the
// other object's m_in and dangle once that object is gone.
cNetAddrIn::cNetAddrIn(const cNetAddrIn& other) : cNetAddrIn() {
  m_in = other.m_in;
  m_length = other.m_length;
}

// m_address stays as it is for the same reason as in the copy constructor. Assigning an object to
// itself does no harm, since the members are plainly copied.
cNetAddrIn& cNetAddrIn::operator=(const cNetAddrIn& other) {
  m_in = other.m_in;
  m_length = other.m_length;
  return *this;
}

// Takes dotted numbers and does no name lookup; resolveHost is the one for names. Empty text is
// accepted and stores kNoAddress, while text that fails to parse leaves the old address in place.
bool cNetAddrIn::setHost(const std::string& text) {
  if (text.empty()) {
    m_in.address = kNoAddress;
    return true;
  }
  std::uint32_t address = 0;
  if (!onlyCharactersOf(text, "0123456789.") || !pf::parseIPv4(text, address)) return false;
  m_in.address = address;
  return true;
}

bool cNetAddrIn::setHostAndPort(const std::string& host, const std::string& port) {
  // The port goes first, and a bad port leaves the address untouched. If the host fails, the new
  // port is already stored, so the object must not be taken as unchanged after a false result.
  return setPort(port) && setHost(host);
}

bool cNetAddrIn::setHostAndPortNumber(const std::string& host, int port) {
  setPortNumber(port);
  return setHost(host);
}

bool cNetAddrIn::resolveHost(const std::string& name) {
  // Text with a byte above 127 is refused before any lookup is tried.
  if (!isSevenBitText(name)) return false;
  std::uint32_t address = 0;
  if (!pf::resolveIPv4(name, address)) return false;
  m_in.address = address;
  return true;
}

bool cNetAddrIn::resolveHostAndPort(const std::string& name, const std::string& port) {
  // The order is the reverse of setHostAndPort: here a bad port is found after the new address has
  // been stored.
  return resolveHost(name) && setPort(port);
}

bool cNetAddrIn::resolveHostWithPort(const std::string& name, int port) {
  setPortNumber(port);
  return resolveHost(name);
}

bool cNetAddrIn::resolveAddress(const std::string& nameColonPort) {
  const std::size_t colon = nameColonPort.find(':');
  if (colon == std::string::npos || colon + 1 >= nameColonPort.size()) return false;
  // Setting the port first means that a bad port ends the call before the name lookup, which can
  // take long.
  return setPort(nameColonPort.substr(colon + 1)) && resolveHost(nameColonPort.substr(0, colon));
}

bool cNetAddrIn::setPort(const std::string& text) {
  if (text.empty()) return false;
  int port = 0;
  // Digits are tried first and anything else goes to the service lookup, so both "80" and a
  // service name such as "http" can work. A number out of range, such as "70000", also falls
  // through to the lookup.
  if (!parsePortNumber(text, port) && !pf::servicePort(text, nullptr, port)) return false;
  setPortNumber(port);
  return true;
}

bool cNetAddrIn::setPortWithProtocol(const std::string& text, const std::string& protocol) {
  if (text.empty()) return false;
  int port = 0;
  // Same steps as setPort, but the service lookup is tied to the given protocol. Plain digits are
  // taken without looking at the protocol.
  if (!parsePortNumber(text, port) && !pf::servicePort(text, protocol.c_str(), port)) return false;
  setPortNumber(port);
  return true;
}

void cNetAddrIn::setPortNumber(int port) {
  // The cast keeps the low 16 bits, so 65616 is stored as port 80. Callers that need a range check
  // go through the text setters.
  m_in.port = pf::hostToNetwork16(static_cast<std::uint16_t>(port));
}

int cNetAddrIn::getPortNumber() const { return pf::networkToHost16(m_in.port); }

void cNetAddrIn::setAddressNumber(unsigned long address) {
  m_in.address = pf::hostToNetwork32(static_cast<std::uint32_t>(address));
}

unsigned long cNetAddrIn::getAddressNumber() const { return pf::networkToHost32(m_in.address); }

std::string cNetAddrIn::getHostText() const { return pf::formatIPv4(m_in.address); }

// ---- cSocket --------------------------------------------------------------

bool cSocket::open(int family, int type, int protocol) {
  m_handle = pf::socketOpen(family, type, protocol, m_lastError);
  return m_handle != pf::kInvalidSocket;
}

cSocket cSocket::accept() {
  cSocket accepted;
  // A failure is recorded in the listening socket's m_lastError, not in the returned one, whose
  // handle then tells that nothing was accepted.
  accepted.m_handle = pf::socketAccept(m_handle, nullptr, nullptr, m_lastError);
  return accepted;
}

cSocket cSocket::acceptFrom(cNetAddr& address) {
  cSocket accepted;
  // Goes in as the room available and comes back as the length used. It is copied to the address
  // just on success, so a failed call leaves the old length.
  int length = address.getLength();
  accepted.m_handle = pf::socketAccept(m_handle, address.getAddress(), &length, m_lastError);
  if (accepted.isOpen()) address.setLength(length);
  return accepted;
}

bool cSocket::bind(cNetAddr& address) {
  return pf::socketBind(m_handle, *address.getAddress(), address.getLength(), m_lastError);
}

bool cSocket::connect(cNetAddr& address) {
  return pf::socketConnect(m_handle, *address.getAddress(), address.getLength(), m_lastError);
}

bool cSocket::listen(int backlog) { return pf::socketListen(m_handle, backlog, m_lastError); }

bool cSocket::close() {
  const bool ok = pf::socketClose(m_handle, m_lastError);
  // The handle is dropped even when closing fails, so a second close cannot hit a descriptor that
  // the system has since given to someone else.
  m_handle = pf::kInvalidSocket;
  return ok;
}

bool cSocket::setNonBlocking(unsigned value) {
  return pf::socketIoctl(m_handle, pf::kIoctlNonBlocking, &value, m_lastError);
}

bool cSocket::ioctl(long command, unsigned* argument) {
  return pf::socketIoctl(m_handle, command, argument, m_lastError);
}

bool cSocket::shutdown(int how) { return pf::socketShutdown(m_handle, how, m_lastError); }

int cSocket::receive(char* buffer, int size, int flags) {
  return pf::socketReceive(m_handle, buffer, size, flags, m_lastError);
}

bool cSocket::receiveAll(char* buffer, int size, int flags) {
  int total = 0;
  for (;;) {
    const int n = pf::socketReceive(m_handle, buffer + total, size - total, flags, m_lastError);
    if (n > 0) {
      total += n;
      if (total > size) return false;
      continue;
    }
    // This is the one way to succeed: a call that returns 0 while the buffer is exactly full. A 0
    // that comes earlier means the peer closed with data still owed.
    if (n == 0) return total == size;
    // On a non-blocking socket "would block" means no data yet, so the loop sleeps briefly and
    // tries again, with no limit on the total time. Other errors end it, and the bytes already
    // received are not reported.
    if (m_lastError != pf::sockerr::kWouldBlock) return false;
    pf::sleepMs(kRetrySleepMs);
  }
}

int cSocket::receiveFrom(char* buffer, int size, int flags, cNetAddr& address) {
  int length = address.getLength();
  const int n = pf::socketReceiveFrom(m_handle, buffer, size, flags, address.getAddress(), &length,
                                      m_lastError);
  // Zero counts as success because an empty datagram is valid and still has a sender.
  if (n >= 0) address.setLength(length);
  return n;
}

int cSocket::send(const char* data, int size, int flags) {
  return pf::socketSend(m_handle, data, size, flags, m_lastError);
}

// Repeats until the whole block is handed over, since one send may take just a part: with 1000
// bytes and a first send of 600, the next starts at offset 600. A size of 0 returns true without a
// call. After a false result some of the data may already have gone out.
bool cSocket::sendAll(const char* data, int size, int flags) {
  int total = 0;
  while (total < size) {
    const int n = pf::socketSend(m_handle, data + total, size - total, flags, m_lastError);
    if (n > 0) {
      total += n;
    } else if (n == 0) {
      return false;
    } else if (m_lastError == pf::sockerr::kWouldBlock) {
      pf::sleepMs(kRetrySleepMs);
    } else {
      return false;
    }
  }
  return true;
}

int cSocket::sendTo(cNetAddr& address, const char* data, int size, int flags) {
  return pf::socketSendTo(m_handle, *address.getAddress(), address.getLength(), data, size, flags,
                          m_lastError);
}

bool cSocket::getOption(int level, int name, char* value) {
  int out = 0;
  if (!pf::socketGetOption(m_handle, level, name, out, m_lastError)) return false;
  // Writes the option as four bytes, lowest first, whatever the host byte order, so value needs
  // room for four: 0x00010002 becomes 2, 0, 1, 0.
  for (int i = 0; i < 4; ++i)
    value[i] = static_cast<char>((static_cast<unsigned>(out) >> (8 * i)) & 0xff);
  return true;
}

bool cSocket::setOption(int level, int name, int value) {
  return pf::socketSetOption(m_handle, level, name, value, m_lastError);
}

int cSocket::getReceiveBufferSize() {
  int value = 0;
  return pf::socketGetOption(m_handle, pf::kLevelSocket, pf::kOptionReceiveBuffer, value,
                             m_lastError)
             ? value
             : 0;
}

int cSocket::getSendBufferSize() {
  int value = 0;
  return pf::socketGetOption(m_handle, pf::kLevelSocket, pf::kOptionSendBuffer, value, m_lastError)
             ? value
             : 0;
}

int cSocket::setReceiveBufferSize(int size) {
  pf::socketSetOption(m_handle, pf::kLevelSocket, pf::kOptionReceiveBuffer, size, m_lastError);
  return m_lastError;
}

int cSocket::setSendBufferSize(int size) {
  pf::socketSetOption(m_handle, pf::kLevelSocket, pf::kOptionSendBuffer, size, m_lastError);
  return m_lastError;
}

int cSocket::getReuseAddress() {
  int value = 0;
  return pf::socketGetOption(m_handle, pf::kLevelSocket, pf::kOptionReuseAddress, value,
                             m_lastError)
             ? value
             : 0;
}

bool cSocket::setReuseAddress(int value) {
  return pf::socketSetOption(m_handle, pf::kLevelSocket, pf::kOptionReuseAddress, value,
                             m_lastError);
}

bool cSocket::getPeerName(cNetAddr& address) {
  int length = address.getLength();
  if (!pf::socketPeerName(m_handle, address.getAddress(), &length, m_lastError)) return false;
  address.setLength(length);
  return true;
}

bool cSocket::getSockName(cNetAddr& address) {
  int length = address.getLength();
  if (!pf::socketLocalName(m_handle, address.getAddress(), &length, m_lastError)) return false;
  address.setLength(length);
  return true;
}

int cSocket::wait(int wanted, std::int64_t timeoutMicroseconds) {
  const int bits = pf::socketWait(m_handle, wanted, timeoutMicroseconds, m_lastError);
  // An error and a timeout both come back as 0, so callers can test the bits directly.
  return bits < 0 ? 0 : bits;
}

int cSocket::getStatus(long microseconds, long seconds) {
  return wait(pf::kReadable | pf::kWritable | pf::kException,
              toMicroseconds(microseconds, seconds));
}

int cSocket::isReadable() { return (wait(pf::kReadable, 0) & pf::kReadable) ? 1 : 0; }

int cSocket::waitWritable(long microseconds, long seconds) {
  return (wait(pf::kWritable, toMicroseconds(microseconds, seconds)) & pf::kWritable) ? 1 : 0;
}

int cSocket::waitException(long microseconds, long seconds) {
  return (wait(pf::kException, toMicroseconds(microseconds, seconds)) & pf::kException) ? 1 : 0;
}

// Both arguments are input and output: they bring the timeout and leave with the time spent
// waiting, not the time remaining. A timeout of 500000 microseconds that ends after 120000 leaves
// 120000, so a caller that loops must set them again.
int cSocket::waitReadable(long& microseconds, long& seconds) {
  long startS = 0, startUs = 0;
  getTimeOfDay(startS, startUs);
  const int ready =
      (wait(pf::kReadable, toMicroseconds(microseconds, seconds)) & pf::kReadable) ? 1 : 0;
  long endS = 0, endUs = 0;
  getTimeOfDay(endS, endUs);
  std::int64_t took = toMicroseconds(endUs, endS) - toMicroseconds(startUs, startS);
  // The clock may be set back during the wait, which would make the difference negative.
  if (took < 0) took = 0;
  seconds = static_cast<long>(took / 1000000);
  microseconds = static_cast<long>(took % 1000000);
  return ready;
}

int cSocket::waitReadableForever() { return (wait(pf::kReadable, -1) & pf::kReadable) ? 1 : 0; }

}  // namespace Engine
