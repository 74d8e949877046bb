/*
 * Starts a child process with its standard output on a pipe and blocks until a line with the
 * wanted prefix arrives, the output ends or the time limit passes. The constructor reports trouble
 * through m_failure instead of throwing, so callers check ready() before using the ports. m_pid is
 * positive only while there is a child to reap; both the wait and stop() set it to -1 after
 * reaping, which keeps a stale pid from being signalled.
 */
#include "LocalServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

namespace test {

namespace {

// How long a stopped server gets to exit on SIGTERM before it is killed.
constexpr auto kStopGrace = std::chrono::seconds(5);

std::vector<int> numbersIn(const std::string& text) {
  std::vector<int> numbers;
  for (std::size_t i = 0; i < text.size();) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    int value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
      value = value * 10 + (text[i++] - '0');
    numbers.push_back(value);
  }
  return numbers;
}

}  // namespace

LocalServer::LocalServer(const std::vector<std::string>& command, const std::string& readyPrefix,
                         std::chrono::seconds limit) {
  if (command.empty()) {
    m_failure = "no command";
    return;
  }
  // Everything the child needs is made before the fork: after it, only calls
  // that are safe in a copy of a threaded process.
  std::vector<char*> argv;
  // The pointers refer to the caller's strings, which outlive the constructor; execvp needs the
  // null that ends the list.
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    m_failure = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  // Taken before the fork so the child can notice a parent that died before prctl took effect,
  // when no death signal would come.
  const pid_t parent = ::getpid();
  m_pid = ::fork();
  if (m_pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);  // the copy on 1 is not close-on-exec
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(126);  // the test already ended
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  // The parent's write end is closed by now; if it stayed open, read would never see end of file
  // when the server exits.
  m_output = fds[0];
  if (m_pid < 0) {
    m_failure = std::string("fork: ") + std::strerror(errno);
    return;
  }
  waitForReadiness(readyPrefix, limit);
}

LocalServer::~LocalServer() {
  stop();
  if (m_output >= 0) ::close(m_output);
}

void LocalServer::waitForReadiness(const std::string& readyPrefix, std::chrono::seconds limit) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + limit;
  std::string pending;
  for (;;) {
    // Only whole lines are compared. A line split over two reads stays in pending until its
    // newline comes.
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (line.compare(0, readyPrefix.size(), readyPrefix) == 0) {
        m_ports = numbersIn(line.substr(readyPrefix.size()));
        m_ready = true;
        return;
      }
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      m_failure = "no \"" + readyPrefix + "\" line within " + std::to_string(limit.count()) + " s";
      return;
    }
    pollfd p{m_output, POLLIN, 0};
    const int n = ::poll(&p, 1, static_cast<int>(left.count()));
    if (n < 0 && errno != EINTR) {
      m_failure = std::string("poll: ") + std::strerror(errno);
      return;
    }
    if (n <= 0) continue;  // interrupted, or the deadline (checked above)
    char buffer[512];
    const ssize_t got = ::read(m_output, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      int status = 0;
      ::waitpid(m_pid, &status, 0);
      m_pid = -1;
      // This is the raw wait status, not the exit code: a command that could not be executed exits
      // with 127 and shows here as 32512 (127 * 256).
      m_failure = "the server ended before it was ready (status " + std::to_string(status) + ")";
      return;
    }
    pending.append(buffer, std::size_t(got));
  }
}

void LocalServer::stop() {
  // Besides having nothing to stop, kill with 0 or -1 would signal a whole process group or every
  // process it may reach.
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
  // With WNOHANG, 0 means still running; the pid (now reaped) or an error ends the loop.
  while (::waitpid(m_pid, nullptr, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  m_pid = -1;
}

}  // namespace test
