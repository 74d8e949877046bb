#include "pfBoxSignals.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>

namespace pf {

namespace {

// Only calls that are safe in a signal handler: open, read, close, kill,
// getdents64, sigaction, raise.

// "/proc/self/task/<tid>/children" for the task named `tid`.
void childrenPath(const char* tid, char* out, std::size_t size) {
  static const char kHead[] = "/proc/self/task/";
  static const char kTail[] = "/children";
  std::size_t n = 0;
  for (const char* p = kHead; *p && n + 1 < size; ++p) out[n++] = *p;
  for (const char* p = tid; *p && n + 1 < size; ++p) out[n++] = *p;
  for (const char* p = kTail; *p && n + 1 < size; ++p) out[n++] = *p;
  out[n] = '\0';
}

// Ends the children the task `tid` started (their ids, spaces between).
void killChildrenOf(const char* tid) {
  char path[96];
  childrenPath(tid, path, sizeof path);
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char text[512];
  long pid = 0;
  bool inNumber = false;
  for (;;) {
    const ssize_t got = ::read(fd, text, sizeof text);
    if (got <= 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      if (text[i] >= '0' && text[i] <= '9') {
        pid = pid * 10 + (text[i] - '0');
        inNumber = true;
      } else if (inNumber) {
        if (pid > 1) ::kill(pid_t(pid), SIGKILL);
        pid = 0;
        inNumber = false;
      }
    }
  }
  if (inNumber && pid > 1) ::kill(pid_t(pid), SIGKILL);
  ::close(fd);
}

// The children of every thread of this process.
void killChildren() {
  const int fd = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  alignas(8) char buffer[4096];
  for (;;) {
    const long got = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (got <= 0) break;
    for (long at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
      if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9') killChildrenOf(entry->d_name);
      at += entry->d_reclen;
    }
  }
  ::close(fd);
}

extern "C" void onTerminateDuringBox(int signal) {
  killChildren();
  // The handler was installed to reset itself: the signal raised again ends
  // the process once this handler returns.
  ::raise(signal);
}

}  // namespace

TerminationEndsBox::TerminationEndsBox() {
  struct sigaction current {};
  if (::sigaction(SIGTERM, nullptr, &current) != 0) return;
  if (current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO)) return;
  struct sigaction action {};
  action.sa_handler = &onTerminateDuringBox;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  m_installed = ::sigaction(SIGTERM, &action, &m_previous) == 0;
}

TerminationEndsBox::~TerminationEndsBox() {
  if (m_installed) ::sigaction(SIGTERM, &m_previous, nullptr);
}

}  // namespace pf
