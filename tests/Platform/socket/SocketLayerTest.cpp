// The POSIX socket layer: error numbers, non-blocking connect, readiness,
// sends to a vanished peer without SIGPIPE, address text and proxies.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "Platform/pfSocket.h"

namespace {

using namespace pf;

// A listening loopback socket on a free port.
struct Listener {
  // Binding to port 0 lets the system pick a free port. socketLocalName then reads back the one it
  // chose, and it is kept in host byte order for address() and the tests to use.
  Listener() {
    int error = 0;
    handle = socketOpen(kFamilyInet, kTypeStream, 0, error);
    SockAddrIn address;
    parseIPv4("127.0.0.1", address.address);
    address.port = 0;
    EXPECT_TRUE(socketBind(handle, address, sizeof(address), error));
    EXPECT_TRUE(socketListen(handle, 4, error));
    int length = sizeof(address);
    socketLocalName(handle, &address, &length, error);
    port = networkToHost16(address.port);
  }
  ~Listener() {
    int error = 0;
    socketClose(handle, error);
  }
  // Builds a fresh address on each call from the host-order port, so the conversion here undoes
  // the one in the constructor.
  SockAddrIn address() const {
    SockAddrIn a;
    parseIPv4("127.0.0.1", a.address);
    a.port = hostToNetwork16(static_cast<std::uint16_t>(port));
    return a;
  }
  SocketHandle handle = kInvalidSocket;
  int port = 0;
};

// The socket is switched to non-blocking before the caller connects, so the connect can return
// while it is still under way. The caller owns the handle and has to close it.
SocketHandle nonBlockingClient(int& error) {
  SocketHandle h = socketOpen(kFamilyInet, kTypeStream, 0, error);
  unsigned on = 1;
  socketIoctl(h, kIoctlNonBlocking, &on, error);
  return h;
}

TEST(SocketLayer, ErrnoMapsOntoTheTransportsErrorNumbers) {
  // Several errno values may share one result: EAGAIN and EINPROGRESS both become kWouldBlock, so
  // a connect in progress looks like a receive with no data. EDOM is a maths error with no row of
  // its own meaning, so it shows the fallback, kOther.
  const std::pair<int, int> rows[] = {{0, 0},
                                      {EAGAIN, sockerr::kWouldBlock},
                                      {EINPROGRESS, sockerr::kWouldBlock},
                                      {ECONNRESET, sockerr::kConnectionReset},
                                      {EPIPE, sockerr::kConnectionReset},
                                      {ENOTCONN, sockerr::kNotConnected},
                                      {ECONNABORTED, sockerr::kConnectionAborted},
                                      {ENETDOWN, sockerr::kNetworkDown},
                                      {ESHUTDOWN, sockerr::kShutDown},
                                      {ECONNREFUSED, sockerr::kConnectionRefused},
                                      {EBADF, sockerr::kNotSocket},
                                      {ETIMEDOUT, sockerr::kTimedOut},
                                      {EDOM, sockerr::kOther}};
  for (const auto& [err, expected] : rows) EXPECT_EQ(errorFromErrno(err), expected) << err;
  // The literals pin the numeric values themselves. The table above would still pass if the
  // constants were renumbered.
  EXPECT_EQ(sockerr::kWouldBlock, 10035);
  EXPECT_EQ(sockerr::kConnectionReset, 10054);
}

TEST(SocketLayer, NonBlockingConnectBecomesWritableAndDataFlows) {
  Listener listener;
  int error = 0;
  SocketHandle client = nonBlockingClient(error);
  const bool immediate = socketConnect(client, listener.address(), sizeof(SockAddrIn), error);
  // A loopback connect may finish at once or still be pending, so both outcomes are accepted.
  EXPECT_TRUE(immediate || error == sockerr::kWouldBlock) << error;
  EXPECT_EQ(socketWait(client, kWritable, 2000000, error) & kWritable, kWritable);
  SockAddrIn peer;
  int length = sizeof(peer);
  // The client is already writable, so its connection is waiting in the listener's backlog and
  // this accept has something to take.
  SocketHandle server = socketAccept(listener.handle, &peer, &length, error);
  ASSERT_NE(server, kInvalidSocket);
  EXPECT_EQ(formatIPv4(peer.address), "127.0.0.1");

  char buffer[8] = {};
  // Nothing has been sent yet. The result must be -1 with kWouldBlock, because 0 is how a stream
  // socket reports that the peer has closed.
  EXPECT_EQ(socketReceive(client, buffer, sizeof(buffer), 0, error), -1);
  EXPECT_EQ(error, sockerr::kWouldBlock);
  EXPECT_EQ(socketSend(server, "ping", 4, 0, error), 4);
  EXPECT_EQ(socketWait(client, kReadable, 2000000, error), kReadable);
  EXPECT_EQ(socketReceive(client, buffer, sizeof(buffer), 0, error), 4);
  EXPECT_EQ(std::string(buffer, 4), "ping");

  // The peer goes away: sends fail with a reset instead of raising SIGPIPE.
  socketClose(server, error);
  int result = 0;
  // The first send after the close can still succeed, since the reset arrives only in reply to it.
  // The loop therefore sends up to 50 times, pausing after each success, and stops at the first
  // failure.
  for (int i = 0; i < 50 && result >= 0; ++i) {
    result = socketSend(client, "xxxxxxxx", 8, 0, error);
    if (result >= 0) socketWait(client, kReadable, 10000, error);
  }
  EXPECT_EQ(result, -1);
  // The wait is skipped once a send fails, so error still holds what that send reported.
  EXPECT_EQ(error, sockerr::kConnectionReset);
  socketClose(client, error);
}

TEST(SocketLayer, ARefusedConnectIsAnExceptionWithItsError) {
  int port = 0;
  {
    Listener closed;  // take a free port, then free it again
    // Copied out before the brace ends the scope, where the destructor closes the socket and
    // leaves the port with no listener.
    port = closed.port;
  }
  int error = 0;
  SocketHandle client = nonBlockingClient(error);
  SockAddrIn address;
  parseIPv4("127.0.0.1", address.address);
  address.port = hostToNetwork16(static_cast<std::uint16_t>(port));
  socketConnect(client, address, sizeof(address), error);
  // Asked about writing: never writable, the refusal is the exception's error.
  EXPECT_EQ(socketWait(client, kWritable | kException, 2000000, error), kException);
  // The wait itself delivers the refusal here, with no receive needed.
  EXPECT_EQ(error, sockerr::kConnectionRefused);
  socketClose(client, error);
  // Asked about reading: readable, and the receive fails with the refusal.
  client = nonBlockingClient(error);
  socketConnect(client, address, sizeof(address), error);
  // Without kException in the request, the same refusal shows up as kReadable. The exact
  // comparison, with no mask, also proves that kWritable is held back.
  EXPECT_EQ(socketWait(client, kReadable | kWritable, 2000000, error), kReadable);
  char byte = 0;
  EXPECT_EQ(socketReceive(client, &byte, 1, 0, error), -1);
  EXPECT_EQ(error, sockerr::kConnectionRefused);
  socketClose(client, error);
  // An invalid handle gives false and the same number that EBADF maps to.
  EXPECT_FALSE(socketClose(kInvalidSocket, error));
  EXPECT_EQ(error, sockerr::kNotSocket);
}

TEST(SocketLayer, AddressTextAndNames) {
  std::uint32_t address = 0;
  EXPECT_TRUE(parseIPv4("10.0.0.1", address));
  EXPECT_EQ(formatIPv4(address), "10.0.0.1");
  // Refused although it is well-formed dotted text, so the broadcast address cannot be obtained by
  // parsing.
  EXPECT_FALSE(parseIPv4("255.255.255.255", address));
  EXPECT_FALSE(parseIPv4("10.0.0.x", address));
  EXPECT_TRUE(resolveIPv4("localhost", address));
  // rfind with position 0 returns 0 just when the text starts with "127.", so any address in that
  // range passes.
  EXPECT_EQ(formatIPv4(address).rfind("127.", 0), 0u);
  int port = 0;
  EXPECT_TRUE(servicePort("ftp", nullptr, port));
  // The port comes back in host order: 21, not its byte-swapped form.
  EXPECT_EQ(port, 21);
  EXPECT_FALSE(servicePort("no-such-service-here", nullptr, port));
}

TEST(SocketLayer, ProxyComesFromTheEnvironment) {
  const char* names[] = {"all_proxy",  "ALL_PROXY",  "https_proxy", "HTTPS_PROXY",
                         "http_proxy", "HTTP_PROXY", "no_proxy",    "NO_PROXY"};
  // The machine running the test may have any of these set, so both spellings are removed before
  // the first check and again at the end.
  for (const char* name : names) unsetenv(name);
  std::string host;
  int port = 0;
  EXPECT_FALSE(proxyForHost("10.0.0.1", host, port));

  setenv("http_proxy", "http://user:pw@proxy.lan:3128/", 1);
  // The scheme, the user:pw@ part and the trailing slash are stripped, leaving proxy.lan and 3128.
  ASSERT_TRUE(proxyForHost("10.0.0.1", host, port));
  EXPECT_EQ(host, "proxy.lan");
  EXPECT_EQ(port, 3128);
  // http_proxy is still set, so this shows that HTTPS_PROXY takes precedence, and that a bare
  // host:port is accepted.
  setenv("HTTPS_PROXY", "10.1.1.1:8080", 1);
  ASSERT_TRUE(proxyForHost("10.0.0.1", host, port));
  EXPECT_EQ(host, "10.1.1.1");
  EXPECT_EQ(port, 8080);
  setenv("no_proxy", "example.org, 10.0.0.1", 1);
  EXPECT_FALSE(proxyForHost("10.0.0.1", host, port));
  EXPECT_TRUE(proxyForHost("10.0.0.2", host, port));
  // An entry with a leading dot matches as a suffix, so game.lan bypasses the proxy.
  setenv("no_proxy", ".lan", 1);
  EXPECT_FALSE(proxyForHost("game.lan", host, port));
  setenv("HTTPS_PROXY", "no-port-here", 1);
  // Removed so that it cannot stand in for the HTTPS_PROXY value that lacks a port.
  unsetenv("http_proxy");
  EXPECT_FALSE(proxyForHost("10.0.0.1", host, port));
  for (const char* name : names) unsetenv(name);
}

}  // namespace
