// BSD sockets behind a small call-per-operation interface: every call reports
// its failure as one of our socket error numbers (below), mapped from errno,
// and never raises SIGPIPE. IPv4 only; addresses travel in the classic
// 16-byte layout (family, port and address in network byte order).
#pragma once

#include <cstdint>
#include <string>

namespace pf {

using SocketHandle = int;
constexpr SocketHandle kInvalidSocket = -1;

// Socket error numbers the transport logic is written against. `errorFromErrno`
// maps the system's errno onto them; 0 means no error.
namespace sockerr {
constexpr int kInterrupted = 10004;
constexpr int kAccessDenied = 10013;
constexpr int kBadAddress = 10014;
constexpr int kInvalidArgument = 10022;
constexpr int kTooManyFiles = 10024;
constexpr int kWouldBlock = 10035;  // also a connect that is still in progress
constexpr int kInProgress = 10036;
constexpr int kAlready = 10037;
constexpr int kNotSocket = 10038;
constexpr int kMessageSize = 10040;
constexpr int kProtocolType = 10041;
constexpr int kProtocolOption = 10042;
constexpr int kProtocolNotSupported = 10043;
constexpr int kNotSupported = 10045;
constexpr int kFamilyNotSupported = 10047;
constexpr int kAddressInUse = 10048;
constexpr int kAddressNotAvailable = 10049;
constexpr int kNetworkDown = 10050;
constexpr int kNetworkUnreachable = 10051;
constexpr int kNetworkReset = 10052;
constexpr int kConnectionAborted = 10053;
constexpr int kConnectionReset = 10054;  // also a send to a peer that has gone
constexpr int kNoBuffers = 10055;
constexpr int kIsConnected = 10056;
constexpr int kNotConnected = 10057;
constexpr int kShutDown = 10058;
constexpr int kTimedOut = 10060;
constexpr int kConnectionRefused = 10061;
constexpr int kHostUnreachable = 10065;
constexpr int kNotInitialised = 10093;
constexpr int kOther = 10000;  // any errno without an equivalent above
}  // namespace sockerr

int errorFromErrno(int err);

// Creation arguments, options and flags (our own numbering).
constexpr int kFamilyInet = 2;
constexpr int kTypeStream = 1;
constexpr int kTypeDatagram = 2;
constexpr int kLevelSocket = 0xffff;
constexpr int kLevelTcp = 6;
constexpr int kOptionReuseAddress = 0x0004;
constexpr int kOptionSendBuffer = 0x1001;
constexpr int kOptionReceiveBuffer = 0x1002;
constexpr int kOptionError = 0x1007;
constexpr int kOptionTcpNoDelay = 0x0001;  // at kLevelTcp
constexpr int kFlagOutOfBand = 0x1;
constexpr int kFlagPeek = 0x2;
constexpr int kFlagWaitAll = 0x8;
constexpr long kIoctlNonBlocking = 1;   // argument: 0 blocking, else non-blocking
constexpr long kIoctlBytesPending = 2;  // argument receives the bytes readable now

// The 16-byte IPv4 socket address; port and address in network byte order.
struct SockAddrIn {
  std::uint16_t family = kFamilyInet;
  std::uint16_t port = 0;
  std::uint32_t address = 0xffffffffu;
  std::uint8_t reserved[8] = {};
};
static_assert(sizeof(SockAddrIn) == 16);

// Every call stores 0 or the failure's socket error number in `error`.
// Addresses are SockAddrIn; `length` is in bytes and is updated on output.
SocketHandle socketOpen(int family, int type, int protocol, int& error);
bool socketClose(SocketHandle handle, int& error);
SocketHandle socketAccept(SocketHandle handle, SockAddrIn* address, int* length, int& error);
bool socketBind(SocketHandle handle, const SockAddrIn& address, int length, int& error);
// On a non-blocking socket a connect still under way fails with kWouldBlock.
bool socketConnect(SocketHandle handle, const SockAddrIn& address, int length, int& error);
bool socketListen(SocketHandle handle, int backlog, int& error);
bool socketIoctl(SocketHandle handle, long command, unsigned* argument, int& error);
bool socketShutdown(SocketHandle handle, int how, int& error);
// Byte count, 0 when the peer closed, -1 on failure.
int socketReceive(SocketHandle handle, char* buffer, int size, int flags, int& error);
int socketReceiveFrom(SocketHandle handle, char* buffer, int size, int flags, SockAddrIn* address,
                      int* length, int& error);
int socketSend(SocketHandle handle, const char* data, int size, int flags, int& error);
int socketSendTo(SocketHandle handle, const SockAddrIn& address, int length, const char* data,
                 int size, int flags, int& error);
bool socketGetOption(SocketHandle handle, int level, int name, int& value, int& error);
bool socketSetOption(SocketHandle handle, int level, int name, int value, int& error);
bool socketPeerName(SocketHandle handle, SockAddrIn* address, int* length, int& error);
bool socketLocalName(SocketHandle handle, SockAddrIn* address, int* length, int& error);

// Readiness bits of socketWait.
constexpr int kReadable = 1;
constexpr int kWritable = 2;
constexpr int kException = 4;
// Waits until one of the asked conditions holds or the time-out passes
// (negative: no time-out). Returns the bits that hold, 0 on time-out, -1 on
// failure. A socket with a pending error is never writable: asked about
// writing only, it reports kException and stores the error (a connect that
// failed); asked about reading, it reports readable and the next receive
// fails with the error.
int socketWait(SocketHandle handle, int wanted, std::int64_t timeoutMicroseconds, int& error);

// Dotted IPv4 text to a network-order address, with the classic parser's
// rules (so "255.255.255.255" counts as a failure); false when rejected.
bool parseIPv4(const std::string& text, std::uint32_t& networkAddress);
std::string formatIPv4(std::uint32_t networkAddress);
// The first IPv4 address of a host name (network order); false when unknown.
bool resolveIPv4(const std::string& name, std::uint32_t& networkAddress);
// A service's port (host order) by name, for the protocol when one is given.
bool servicePort(const std::string& name, const char* protocol, int& port);

std::uint16_t hostToNetwork16(std::uint16_t value);
std::uint32_t hostToNetwork32(std::uint32_t value);
inline std::uint16_t networkToHost16(std::uint16_t value) { return hostToNetwork16(value); }
inline std::uint32_t networkToHost32(std::uint32_t value) { return hostToNetwork32(value); }

// The proxy for a connection to `host`, from all_proxy, https_proxy or
// http_proxy (either case), unless no_proxy names the host or "*". Accepts
// "[scheme://]host:port[/...]". False when no proxy applies.
bool proxyForHost(const std::string& host, std::string& proxyHost, int& proxyPort);

}  // namespace pf
