// One running copy per window-class name, over a Linux abstract-namespace
// UNIX socket named after the user id and the class name.
//
// Abstract names vanish with the process that holds them, so a crashed copy
// leaves nothing stale behind. They carry no file permissions either, so each
// side checks the other's user id (SO_PEERCRED): another user can neither
// raise our window nor, by taking the name first, make our copy quit.
//
// Protocol: the new copy connects and sends "activate\n"; the running copy
// answers "ok\n" from its message pump and then restores or raises its window.
//
// The socket alone cannot decide which copy runs: it exists only once the
// first copy's window does, and a copy too busy to answer within the reply
// time looks absent. So the decision is the instance lock's, an flock on a
// file in the runtime folder taken first thing at start-up. flock locks go
// with the open file, so a copy that dies for any reason frees its lock.
#include "Platform/pfSingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Platform/pfSystem.h"
#include "pfErrno.h"
#include "pfText.h"
#include "pfWindowInternal.h"

namespace pf {

namespace {

constexpr char kRequest[] = "activate\n";
constexpr char kAcknowledge[] = "ok\n";
// How long a new copy waits for the running copy's answer.
constexpr int kReplyTimeoutMs = 2000;
// A connection that has not sent its request by then is dropped.
constexpr int kPendingTimeoutMs = 2000;
// Connections waiting for their request, per listener.
constexpr std::size_t kMaxPending = 16;
constexpr int kBacklog = 8;

struct PendingConnection {
  int fd = -1;
  std::string received;
  std::int64_t since = 0;
};

struct Listener {
  std::string name;
  int fd = -1;
  WindowHandle window = nullptr;
  std::vector<PendingConnection> pending;
};

std::vector<Listener> g_listeners;
bool g_serving = false;
// Lock files held by this process, by lower-cased class name.
std::map<std::string, int> g_locks;

std::int64_t monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// "#" and a hash of the whole text, which stands in for a name too long (or,
// for a file, unfit) to be used as it is.
std::string hashedName(const std::string& utf8) {
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : utf8) hash = (hash ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::string("#") + hex;
}

std::string socketName(const std::wstring& className) {
  const std::string utf8 = wideToUtf8(asciiLower(className));
  std::string name = "pf-instance/" + std::to_string(getuid()) + "/";
  constexpr std::size_t kMaxName = sizeof(sockaddr_un::sun_path) - 1;  // after the leading 0
  if (name.size() + utf8.size() <= kMaxName) return name + utf8;
  return name + hashedName(utf8);
}

// A folder that only we can enter: ours, a real folder (`follow` false: not
// a symbolic link either) and closed to group and others.
bool isPrivateFolder(const std::string& path, bool follow) {
  struct stat st {};
  if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) {
    setLastErrorFromErrno(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0) {
    setLastErrorText("The folder \"" + path + "\" is not a private folder of this user.\n");
    return false;
  }
  return true;
}

// $XDG_RUNTIME_DIR when it is usable, else the private fallback folder (made
// here when missing); empty when neither can be used.
std::string runtimeFolder() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && xdg[0] == '/' && isPrivateFolder(xdg, true)) return xdg;
  const char* tmp = std::getenv("TMPDIR");
  const std::string base = tmp && tmp[0] == '/' ? tmp : "/tmp";
  const std::string folder = base + "/pf-runtime-" + std::to_string(getuid());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    setLastErrorFromErrno(errno);
    return std::string();
  }
  return isPrivateFolder(folder, false) ? folder : std::string();
}

socklen_t fillAddress(const std::string& name, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  addr.sun_path[0] = '\0';
  std::memcpy(addr.sun_path + 1, name.data(), name.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

bool peerIsUs(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == getuid();
}

void closeListener(Listener& listener) {
  for (auto& p : listener.pending) close(p.fd);
  listener.pending.clear();
  if (listener.fd >= 0) close(listener.fd);
  listener.fd = -1;
}

// Reads what a pending connection sent. True when it is finished with (and
// closed); `activate` is set when it was a valid request, which was answered.
bool servePending(PendingConnection& p, std::int64_t now, bool& activate) {
  char buffer[64];
  for (;;) {
    const ssize_t n = recv(p.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      p.received.append(buffer, static_cast<std::size_t>(n));
      if (p.received.size() > sizeof kRequest) break;  // more than any request
      if (p.received.find('\n') != std::string::npos) break;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (now - p.since <= kPendingTimeoutMs) return false;
    }
    close(p.fd);  // end of file, an error or too slow
    return true;
  }
  if (p.received == kRequest) {
    activate = true;
    [[maybe_unused]] auto sent =
        send(p.fd, kAcknowledge, sizeof kAcknowledge - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
  }
  close(p.fd);
  return true;
}

}  // namespace

std::string instanceLockPath(const std::wstring& className) {
  const std::string folder = runtimeFolder();
  if (folder.empty()) return folder;
  const std::string utf8 = wideToUtf8(asciiLower(className));
  // Room for the folder's own name limits; a name with a separator or a zero
  // byte could not be a file name at all.
  constexpr std::size_t kMaxFileName = 200;
  const bool usable = !utf8.empty() && utf8.size() <= kMaxFileName &&
                      utf8.find_first_of(std::string("/\0", 2)) == std::string::npos;
  return folder + "/pf-instance-" + (usable ? utf8 : hashedName(utf8)) + ".lock";
}

InstanceLock lockInstance(const std::wstring& className) {
  const std::string key = wideToUtf8(asciiLower(className));
  if (g_locks.count(key)) return InstanceLock::Taken;
  const std::string path = instanceLockPath(className);
  if (path.empty()) return InstanceLock::Unavailable;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    setLastErrorFromErrno(errno);
    return InstanceLock::Unavailable;
  }
  int rc;
  while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return InstanceLock::HeldElsewhere;
    setLastErrorFromErrno(err);
    return InstanceLock::Unavailable;
  }
  g_locks[key] = fd;
  return InstanceLock::Taken;
}

void unlockInstance(const std::wstring& className) {
  auto it = g_locks.find(wideToUtf8(asciiLower(className)));
  if (it == g_locks.end()) return;
  ::close(it->second);  // closing the only descriptor gives the lock up
  g_locks.erase(it);
}

bool activateRunningInstance(const std::wstring& className) {
  sockaddr_un addr{};
  const socklen_t len = fillAddress(socketName(className), addr);
  const std::int64_t deadline = monotonicMs() + kReplyTimeoutMs;

  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    setLastErrorFromErrno(errno);
    return false;
  }
  // A full backlog answers EAGAIN: the other copy is alive but busy.
  int rc;
  while ((rc = connect(fd, reinterpret_cast<const sockaddr*>(&addr), len)) != 0 &&
         (errno == EAGAIN || errno == EINTR) && monotonicMs() < deadline) {
    pollfd none{};
    poll(&none, 0, 20);
  }
  if (rc != 0 || !peerIsUs(fd)) {
    if (rc != 0) setLastErrorFromErrno(errno);
    close(fd);
    return false;
  }
  if (send(fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL) != sizeof kRequest - 1) {
    close(fd);
    return false;
  }
  std::string reply;
  for (;;) {
    const std::int64_t left = deadline - monotonicMs();
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[16];
    const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    reply.append(buffer, static_cast<std::size_t>(n));
    if (reply.find('\n') != std::string::npos) break;
  }
  close(fd);
  return reply == kAcknowledge;
}

bool listenForInstances(const std::wstring& className, WindowHandle window) {
  const std::string name = socketName(className);
  for (Listener& l : g_listeners) {
    if (l.name == name) {
      l.window = window;  // this process answers already
      return true;
    }
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    setLastErrorFromErrno(errno);
    return false;
  }
  sockaddr_un addr{};
  const socklen_t len = fillAddress(name, addr);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0 || listen(fd, kBacklog) != 0) {
    setLastErrorFromErrno(errno);
    close(fd);
    return false;
  }
  g_listeners.push_back(Listener{name, fd, window, {}});
  return true;
}

void stopListening(const std::wstring& className) {
  const std::string name = socketName(className);
  for (auto it = g_listeners.begin(); it != g_listeners.end(); ++it) {
    if (it->name == name) {
      closeListener(*it);
      g_listeners.erase(it);
      return;
    }
  }
}

void serveInstanceRequests() {
  // A window procedure called below may pump messages itself.
  if (g_serving || g_listeners.empty()) return;
  g_serving = true;
  const std::int64_t now = monotonicMs();
  std::vector<WindowHandle> toActivate;
  for (Listener& l : g_listeners) {
    while (l.pending.size() < kMaxPending) {
      const int client = accept4(l.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (client < 0) break;
      if (!peerIsUs(client)) {
        close(client);
        continue;
      }
      l.pending.push_back(PendingConnection{client, {}, now});
    }
    bool activate = false;
    std::erase_if(l.pending, [&](PendingConnection& p) { return servePending(p, now, activate); });
    if (activate) toActivate.push_back(l.window);
  }
  // The procedures run last: they may stop listening or destroy windows.
  for (WindowHandle window : toActivate) {
    if (!isWindow(window)) continue;
    if (isMinimised(window))
      sendMessage(window, MSG_SYSCOMMAND, SYSCMD_RESTORE, 0);
    else
      setForeground(window);
  }
  g_serving = false;
}

}  // namespace pf
