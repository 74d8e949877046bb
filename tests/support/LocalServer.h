// A server process for tests that talk to a real peer on loopback (HTTP and
// HTTPS servers in Python, socket peers). The server binds port 0 and, once it
// listens, prints one line naming its ports on standard output; the helper
// waits for that line, however long a busy machine takes to get there (up to
// a bound of a minute), instead of guessing with a timed retry loop.
//
// The process is stopped (SIGTERM, then SIGKILL) when the object goes, and by
// the system when the test process dies first.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace test {

class LocalServer {
 public:
  // Starts `command` (argument vector, no shell) and waits for the first line
  // of its standard output that begins with `readyPrefix`. Other lines are
  // skipped; standard error stays the test's.
  LocalServer(const std::vector<std::string>& command, const std::string& readyPrefix,
              std::chrono::seconds limit = std::chrono::seconds(60));
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // True once the readiness line came.
  bool ready() const { return m_ready; }
  // Why the server is not ready (it exited, or the limit passed).
  const std::string& failure() const { return m_failure; }
  // The numbers on the readiness line, in order (the bound ports).
  const std::vector<int>& ports() const { return m_ports; }
  int port(std::size_t index = 0) const { return index < m_ports.size() ? m_ports[index] : 0; }

 private:
  void waitForReadiness(const std::string& readyPrefix, std::chrono::seconds limit);
  void stop();

  pid_t m_pid = -1;
  int m_output = -1;  // read end of the server's standard output
  bool m_ready = false;
  std::string m_failure;
  std::vector<int> m_ports;
};

}  // namespace test
