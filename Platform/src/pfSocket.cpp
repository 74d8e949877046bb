// BSD sockets with our error numbers. Readiness is asked with poll(); a
// connect that failed shows POLLERR, which is reported as an exception with
// the connect's own error, so callers never mistake it for a writable socket.
#include "Platform/pfSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pfText.h"

namespace pf {

namespace {

// Copies port and address with no byte swap, so both fields of SockAddrIn must already be in
// network order. fromSystem is the reverse and leaves them in that order too.
sockaddr_in toSystem(const SockAddrIn& address) {
  sockaddr_in out{};
  out.sin_family = AF_INET;
  out.sin_port = address.port;
  out.sin_addr.s_addr = address.address;
  return out;
}

// A null address skips everything, length included. The length is only written, never read as a
// capacity, so the caller must supply room for a whole SockAddrIn.
void fromSystem(const sockaddr_in& in, SockAddrIn* address, int* length) {
  if (!address) return;
  address->family = kFamilyInet;
  address->port = in.sin_port;
  address->address = in.sin_addr.s_addr;
  if (length) *length = static_cast<int>(sizeof(SockAddrIn));
}

// Translates an option pair for socketGetOption and socketSetOption, and acts as their list of
// permitted options. On false, sysLevel may already have been changed, so the outputs count only
// when the result is true.
bool mapLevelAndName(int level, int name, int& sysLevel, int& sysName) {
  if (level == kLevelSocket) {
    sysLevel = SOL_SOCKET;
    switch (name) {
      case kOptionReuseAddress:
        sysName = SO_REUSEADDR;
        return true;
      case kOptionSendBuffer:
        sysName = SO_SNDBUF;
        return true;
      case kOptionReceiveBuffer:
        sysName = SO_RCVBUF;
        return true;
      case kOptionError:
        sysName = SO_ERROR;
        return true;
      default:
        return false;
    }
  }
  if (level == kLevelTcp && name == kOptionTcpNoDelay) {
    sysLevel = IPPROTO_TCP;
    sysName = TCP_NODELAY;
    return true;
  }
  return false;
}

// Bits other than these three are dropped without an error.
int mapFlags(int flags) {
  int out = 0;
  if (flags & kFlagOutOfBand) out |= MSG_OOB;
  if (flags & kFlagPeek) out |= MSG_PEEK;
  if (flags & kFlagWaitAll) out |= MSG_WAITALL;
  return out;
}

// The -1 for an unknown type is what socketOpen tests before it asks the system for a socket.
int mapType(int type) {
  if (type == kTypeStream) return SOCK_STREAM;
  if (type == kTypeDatagram) return SOCK_DGRAM;
  return -1;
}

// Turns errno into our number and hands back the caller's failure value, so a wrapper can fail in
// one return statement. It must run straight after the failing call, because another library call
// in between could overwrite errno.
template <class T>
T fail(int& error, T value) {
  error = errorFromErrno(errno);
  return value;
}

}  // namespace

// Several system errors share one of our numbers, so the mapping can't be reversed. Anything not
// listed becomes kOther, and 0 stays 0, which lets socketGetOption pass a clear SO_ERROR through
// here.
int errorFromErrno(int err) {
  switch (err) {
    case 0:
      return 0;
    case EINTR:
      return sockerr::kInterrupted;
    case EACCES:
    case EPERM:
      return sockerr::kAccessDenied;
    case EFAULT:
      return sockerr::kBadAddress;
    case EINVAL:
      return sockerr::kInvalidArgument;
    case EMFILE:
    case ENFILE:
      return sockerr::kTooManyFiles;
#if EAGAIN != EWOULDBLOCK
    case EWOULDBLOCK:
#endif
    case EAGAIN:
    // A non-blocking connect that has started but not finished gives EINPROGRESS. Callers of
    // socketConnect therefore see kWouldBlock and can use socketWait to learn the outcome.
    case EINPROGRESS:
      return sockerr::kWouldBlock;
    case EALREADY:
      return sockerr::kAlready;
    case EBADF:
    case ENOTSOCK:
      return sockerr::kNotSocket;
    case EMSGSIZE:
      return sockerr::kMessageSize;
    case EPROTOTYPE:
      return sockerr::kProtocolType;
    case ENOPROTOOPT:
      return sockerr::kProtocolOption;
    case EPROTONOSUPPORT:
      return sockerr::kProtocolNotSupported;
    case EOPNOTSUPP:
      return sockerr::kNotSupported;
    case EAFNOSUPPORT:
      return sockerr::kFamilyNotSupported;
    case EADDRINUSE:
      return sockerr::kAddressInUse;
    case EADDRNOTAVAIL:
      return sockerr::kAddressNotAvailable;
    case ENETDOWN:
      return sockerr::kNetworkDown;
    case ENETUNREACH:
      return sockerr::kNetworkUnreachable;
    case ENETRESET:
      return sockerr::kNetworkReset;
    case ECONNABORTED:
      return sockerr::kConnectionAborted;
    // A send to a peer that has closed its end fails with EPIPE here; the
    // transport treats it as the reset it is.
    case EPIPE:
    case ECONNRESET:
      return sockerr::kConnectionReset;
    case ENOBUFS:
    case ENOMEM:
      return sockerr::kNoBuffers;
    case EISCONN:
      return sockerr::kIsConnected;
    case ENOTCONN:
      return sockerr::kNotConnected;
    case ESHUTDOWN:
      return sockerr::kShutDown;
    case ETIMEDOUT:
      return sockerr::kTimedOut;
    case ECONNREFUSED:
      return sockerr::kConnectionRefused;
    case EHOSTUNREACH:
    case EHOSTDOWN:
      return sockerr::kHostUnreachable;
    default:
      return sockerr::kOther;
  }
}

// The family is judged before the type, so when both are wrong the error is kFamilyNotSupported.
SocketHandle socketOpen(int family, int type, int protocol, int& error) {
  const int sysType = mapType(type);
  if (family != kFamilyInet || sysType < 0) {
    error = family != kFamilyInet ? sockerr::kFamilyNotSupported : sockerr::kProtocolType;
    return kInvalidSocket;
  }
  // Close-on-exec is set in the same call that creates the socket, so a fork and exec on another
  // thread can't slip in between and inherit it.
  const int handle = ::socket(AF_INET, sysType | SOCK_CLOEXEC, protocol);
  if (handle < 0) return fail(error, kInvalidSocket);
  error = 0;
  return handle;
}

// On Linux the descriptor is released even when close reports an error such as EINTR. The handle
// must not be closed again, since its number may already belong to something else.
bool socketClose(SocketHandle handle, int& error) {
  if (::close(handle) != 0) return fail(error, false);
  error = 0;
  return true;
}

SocketHandle socketAccept(SocketHandle handle, SockAddrIn* address, int* length, int& error) {
  sockaddr_in in{};
  socklen_t len = sizeof(in);
  // Linux doesn't pass the listening socket's non-blocking mode on to the accepted one. It starts
  // out blocking, and only close-on-exec is requested here.
  const int accepted = ::accept4(handle, reinterpret_cast<sockaddr*>(&in), &len, SOCK_CLOEXEC);
  if (accepted < 0) return fail(error, kInvalidSocket);
  fromSystem(in, address, length);
  error = 0;
  return accepted;
}

bool socketBind(SocketHandle handle, const SockAddrIn& address, int length, int& error) {
  // The length has to cover our own structure, not the system's. A larger value is accepted and
  // the surplus ignored, because the system call gets the size of the converted copy.
  if (length < static_cast<int>(sizeof(SockAddrIn))) {
    error = sockerr::kBadAddress;
    return false;
  }
  const sockaddr_in in = toSystem(address);
  if (::bind(handle, reinterpret_cast<const sockaddr*>(&in), sizeof(in)) != 0)
    return fail(error, false);
  error = 0;
  return true;
}

// On a non-blocking socket false with kWouldBlock means the attempt is still running. Wait with
// socketWait for kWritable and kException together, so that success and failure can be told apart.
bool socketConnect(SocketHandle handle, const SockAddrIn& address, int length, int& error) {
  if (length < static_cast<int>(sizeof(SockAddrIn))) {
    error = sockerr::kBadAddress;
    return false;
  }
  const sockaddr_in in = toSystem(address);
  if (::connect(handle, reinterpret_cast<const sockaddr*>(&in), sizeof(in)) != 0)
    return fail(error, false);
  error = 0;
  return true;
}

bool socketListen(SocketHandle handle, int backlog, int& error) {
  if (::listen(handle, backlog) != 0) return fail(error, false);
  error = 0;
  return true;
}

// The argument's direction depends on the command: it is read as an on/off switch for
// kIoctlNonBlocking and written with a byte count for kIoctlBytesPending.
bool socketIoctl(SocketHandle handle, long command, unsigned* argument, int& error) {
  if (!argument) {
    error = sockerr::kBadAddress;
    return false;
  }
  if (command == kIoctlNonBlocking) {
    // The current flags are fetched first because F_SETFL replaces the whole set. Writing
    // O_NONBLOCK alone would clear others such as O_APPEND.
    const int flags = ::fcntl(handle, F_GETFL, 0);
    if (flags < 0) return fail(error, false);
    const int wanted = *argument ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (::fcntl(handle, F_SETFL, wanted) != 0) return fail(error, false);
    error = 0;
    return true;
  }
  if (command == kIoctlBytesPending) {
    int pending = 0;
    if (::ioctl(handle, FIONREAD, &pending) != 0) return fail(error, false);
    *argument = static_cast<unsigned>(pending);
    error = 0;
    return true;
  }
  error = sockerr::kInvalidArgument;
  return false;
}

bool socketShutdown(SocketHandle handle, int how, int& error) {
  // 0 stops receiving and 1 stops sending; every other value, not just 2, stops both.
  const int sysHow = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
  if (::shutdown(handle, sysHow) != 0) return fail(error, false);
  error = 0;
  return true;
}

int socketReceive(SocketHandle handle, char* buffer, int size, int flags, int& error) {
  // A negative size would turn into a huge count when cast to size_t, so it is refused before the
  // call. The same check guards the other transfer functions.
  if (size < 0) {
    error = sockerr::kInvalidArgument;
    return -1;
  }
  // A result of 0 is not an error: on a stream it means the peer finished sending, or that size
  // was 0. The count can't exceed size, so it fits an int.
  const ssize_t n = ::recv(handle, buffer, static_cast<size_t>(size), mapFlags(flags));
  if (n < 0) return fail(error, -1);
  error = 0;
  return static_cast<int>(n);
}

int socketReceiveFrom(SocketHandle handle, char* buffer, int size, int flags, SockAddrIn* address,
                      int* length, int& error) {
  if (size < 0) {
    error = sockerr::kInvalidArgument;
    return -1;
  }
  sockaddr_in in{};
  socklen_t len = sizeof(in);
  const ssize_t n = ::recvfrom(handle, buffer, static_cast<size_t>(size), mapFlags(flags),
                               reinterpret_cast<sockaddr*>(&in), &len);
  if (n < 0) return fail(error, -1);
  // The sender's address is filled in only after a successful receive; on failure the caller's
  // address and length keep their old contents.
  fromSystem(in, address, length);
  error = 0;
  return static_cast<int>(n);
}

int socketSend(SocketHandle handle, const char* data, int size, int flags, int& error) {
  if (size < 0) {
    error = sockerr::kInvalidArgument;
    return -1;
  }
  // Without MSG_NOSIGNAL, sending to a closed stream would raise SIGPIPE, which ends the process
  // by default. With it the call fails with EPIPE, reported as kConnectionReset. A stream may take
  // fewer bytes than asked, so callers must check the count and send the rest.
  const ssize_t n = ::send(handle, data, static_cast<size_t>(size), mapFlags(flags) | MSG_NOSIGNAL);
  if (n < 0) return fail(error, -1);
  error = 0;
  return static_cast<int>(n);
}

int socketSendTo(SocketHandle handle, const SockAddrIn& address, int length, const char* data,
                 int size, int flags, int& error) {
  // A short address length gives kInvalidArgument here, while socketBind and socketConnect answer
  // kBadAddress for the same mistake.
  if (size < 0 || length < static_cast<int>(sizeof(SockAddrIn))) {
    error = sockerr::kInvalidArgument;
    return -1;
  }
  const sockaddr_in in = toSystem(address);
  const ssize_t n =
      ::sendto(handle, data, static_cast<size_t>(size), mapFlags(flags) | MSG_NOSIGNAL,
               reinterpret_cast<const sockaddr*>(&in), sizeof(in));
  if (n < 0) return fail(error, -1);
  error = 0;
  return static_cast<int>(n);
}

bool socketGetOption(SocketHandle handle, int level, int name, int& value, int& error) {
  int sysLevel = 0, sysName = 0;
  if (!mapLevelAndName(level, name, sysLevel, sysName)) {
    error = sockerr::kProtocolOption;
    return false;
  }
  int out = 0;
  socklen_t len = sizeof(out);
  if (::getsockopt(handle, sysLevel, sysName, &out, &len) != 0) return fail(error, false);
  // SO_ERROR yields an errno value, so it is translated like any other error; other options pass
  // through as they are. Reading SO_ERROR also clears it in the system, so a second query returns
  // 0 unless something new has failed.
  value = (level == kLevelSocket && name == kOptionError) ? errorFromErrno(out) : out;
  error = 0;
  return true;
}

// Linux doubles a buffer size when storing it, so setting kOptionSendBuffer to 8192 normally reads
// back as 16384 through socketGetOption.
bool socketSetOption(SocketHandle handle, int level, int name, int value, int& error) {
  int sysLevel = 0, sysName = 0;
  if (!mapLevelAndName(level, name, sysLevel, sysName)) {
    error = sockerr::kProtocolOption;
    return false;
  }
  if (::setsockopt(handle, sysLevel, sysName, &value, sizeof(value)) != 0)
    return fail(error, false);
  error = 0;
  return true;
}

bool socketPeerName(SocketHandle handle, SockAddrIn* address, int* length, int& error) {
  sockaddr_in in{};
  socklen_t len = sizeof(in);
  if (::getpeername(handle, reinterpret_cast<sockaddr*>(&in), &len) != 0) return fail(error, false);
  fromSystem(in, address, length);
  error = 0;
  return true;
}

// After binding to port 0 this is how to learn which port the system picked.
bool socketLocalName(SocketHandle handle, SockAddrIn* address, int* length, int& error) {
  sockaddr_in in{};
  socklen_t len = sizeof(in);
  if (::getsockname(handle, reinterpret_cast<sockaddr*>(&in), &len) != 0) return fail(error, false);
  fromSystem(in, address, length);
  error = 0;
  return true;
}

// Returns -1 on failure, 0 when nothing asked for happened in time, or otherwise a mix of the
// kReadable, kWritable and kException bits. A failed connect sets error without returning -1, so
// error needs checking as well as the result.
int socketWait(SocketHandle handle, int wanted, std::int64_t timeoutMicroseconds, int& error) {
  if (handle < 0) {
    error = sockerr::kNotSocket;
    return -1;
  }
  pollfd entry{};
  entry.fd = handle;
  if (wanted & kReadable) entry.events |= POLLIN;
  if (wanted & kWritable) entry.events |= POLLOUT;
  if (wanted & kException) entry.events |= POLLPRI;
  // poll treats -1 as no time limit, and any negative timeout ends up as that.
  int timeoutMs = -1;
  if (timeoutMicroseconds >= 0) {
    // Rounds up to whole milliseconds, so a short wait doesn't become a busy loop: 1 microsecond
    // gives 1 ms and 1500 give 2 ms, while 0 stays 0 and returns at once. Longer waits are capped
    // at the largest int.
    const std::int64_t ms = (timeoutMicroseconds + 999) / 1000;
    timeoutMs = ms > 0x7fffffff ? 0x7fffffff : static_cast<int>(ms);
  }
  int n = 0;
  do {
    n = ::poll(&entry, 1, timeoutMs);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return fail(error, -1);
  error = 0;
  if (n == 0) return 0;
  // poll reports a closed or invalid descriptor as an event, not as a failure, so it has to be
  // turned into an error here.
  if (entry.revents & POLLNVAL) {
    error = sockerr::kNotSocket;
    return -1;
  }
  int bits = 0;
  // A failed connect shows POLLERR (often with POLLOUT and POLLHUP). When only
  // writing was asked about, take the pending error and report it as an
  // exception. Otherwise leave the error pending for the next receive, which
  // then fails with it (a reset reads as a reset), and report readable.
  if (entry.revents & POLLERR) {
    if (!(wanted & kReadable)) {
      int pending = 0;
      socklen_t len = sizeof(pending);
      // Reading SO_ERROR consumes the pending error, so this is the one chance to hand it to the
      // caller.
      if (::getsockopt(handle, SOL_SOCKET, SO_ERROR, &pending, &len) == 0 && pending != 0)
        error = errorFromErrno(pending);
      return (wanted & kException) ? kException : 0;
    }
    // Writable is left out even if it was asked for, and kException is added only when the caller
    // wanted it.
    bits |= kReadable | (wanted & kException);
    return bits;
  }
  // A hang-up counts as readable because the next receive won't block: it returns the remaining
  // data or the end of the stream.
  if ((wanted & kReadable) && (entry.revents & (POLLIN | POLLHUP | POLLERR))) bits |= kReadable;
  if ((wanted & kWritable) && (entry.revents & POLLOUT)) bits |= kWritable;
  if ((wanted & kException) && (entry.revents & POLLPRI)) bits |= kException;
  return bits;
}

// inet_addr gives the value in network order, ready for SockAddrIn. It also takes shortened forms,
// so "127.1" parses as 127.0.0.1. The output is untouched on failure.
bool parseIPv4(const std::string& text, std::uint32_t& networkAddress) {
  const in_addr_t value = ::inet_addr(text.c_str());
  if (value == INADDR_NONE) return false;
  networkAddress = value;
  return true;
}

std::string formatIPv4(std::uint32_t networkAddress) {
  in_addr in{};
  in.s_addr = networkAddress;
  char text[INET_ADDRSTRLEN] = {};
  if (!::inet_ntop(AF_INET, &in, text, sizeof(text))) return std::string();
  return text;
}

// Takes the first IPv4 address found and leaves the output alone when there is none. The lookup
// may query name servers, so it can block the calling thread.
bool resolveIPv4(const std::string& name, std::uint32_t& networkAddress) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Without a socket type, getaddrinfo would list each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  if (::getaddrinfo(name.c_str(), nullptr, &hints, &result) != 0 || !result) return false;
  bool found = false;
  for (const addrinfo* it = result; it && !found; it = it->ai_next) {
    if (it->ai_family == AF_INET && it->ai_addr) {
      networkAddress = reinterpret_cast<const sockaddr_in*>(it->ai_addr)->sin_addr.s_addr;
      found = true;
    }
  }
  ::freeaddrinfo(result);
  return found;
}

bool servicePort(const std::string& name, const char* protocol, int& port) {
  servent entry{};
  servent* found = nullptr;
  char buffer[1024];
  if (::getservbyname_r(name.c_str(), protocol, &entry, buffer, sizeof(buffer), &found) != 0 ||
      !found)
    return false;
  // The database holds the port in network order inside an int; the swap makes it an ordinary
  // number, such as 80 for "http". Unlike SockAddrIn's port, this result is in host order.
  port = ntohs(static_cast<std::uint16_t>(found->s_port));
  return true;
}

std::uint16_t hostToNetwork16(std::uint16_t value) { return htons(value); }
std::uint32_t hostToNetwork32(std::uint32_t value) { return htonl(value); }

namespace {

std::string envValue(const char* lower, const char* upper) {
  // The lower-case name wins, and an empty value counts as unset, so the upper-case one is then
  // tried.
  const char* value = std::getenv(lower);
  if (!value || !*value) value = std::getenv(upper);
  return value ? std::string(value) : std::string();
}

// Entries match without regard to case, either exactly or as a parent domain, and "*" matches
// every host. A leading dot is dropped, so ".example.com" also covers example.com itself.
bool excludedByNoProxy(const std::string& host) {
  const std::string list = envValue("no_proxy", "NO_PROXY");
  const std::string target = asciiLower(host);
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    std::string entry = list.substr(start, end - start);
    while (!entry.empty() && entry.front() == ' ') entry.erase(0, 1);
    while (!entry.empty() && entry.back() == ' ') entry.pop_back();
    entry = asciiLower(entry);
    if (!entry.empty() && entry.front() == '.') entry.erase(0, 1);
    if (entry == "*" || entry == target) return true;
    if (!entry.empty() && target.size() > entry.size() &&
        target.compare(target.size() - entry.size(), entry.size(), entry) == 0 &&
        target[target.size() - entry.size() - 1] == '.')
      return true;
    // For the last entry end equals the list's size, so this steps past it and ends the loop.
    start = end + 1;
  }
  return false;
}

}  // namespace

// The first non-empty variable decides; if it turns out malformed, the later ones aren't tried.
// The outputs are written only on success.
bool proxyForHost(const std::string& host, std::string& proxyHost, int& proxyPort) {
  std::string value = envValue("all_proxy", "ALL_PROXY");
  if (value.empty()) value = envValue("https_proxy", "HTTPS_PROXY");
  if (value.empty()) value = envValue("http_proxy", "HTTP_PROXY");
  if (value.empty() || excludedByNoProxy(host)) return false;
  const std::size_t scheme = value.find("://");
  if (scheme != std::string::npos) value.erase(0, scheme + 3);
  const std::size_t slash = value.find('/');
  if (slash != std::string::npos) value.erase(slash);
  const std::size_t at = value.rfind('@');
  if (at != std::string::npos) value.erase(0, at + 1);
  const std::size_t colon = value.rfind(':');
  // There is no default port: a missing host, colon or port means no proxy.
  if (colon == std::string::npos || colon == 0 || colon + 1 >= value.size()) return false;
  int port = 0;
  for (std::size_t i = colon + 1; i < value.size(); ++i) {
    if (value[i] < '0' || value[i] > '9') return false;
    port = port * 10 + (value[i] - '0');
    // Checking after every digit keeps the number below 655360, so a long run of digits can't
    // overflow the int.
    if (port > 65535) return false;
  }
  proxyHost = value.substr(0, colon);
  proxyPort = port;
  return true;
}

}  // namespace pf
