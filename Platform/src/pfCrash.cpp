// Crash reports with the C library's backtrace. The report is plain text;
// backtrace_symbols_fd writes frames straight to the file without allocating,
// the rest uses ordinary buffered output, which is good enough for a process
// that is going down anyway.
#include "Platform/pfCrash.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace pf {

namespace {

// Deepest backtrace a report shows.
constexpr int kMaxFrames = 128;
// Size of the alternate signal stack.
constexpr std::size_t kAltStackSize = 64 * 1024;
const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void (*g_handler)(const CrashContext&) = nullptr;
bool g_installed = false;
volatile sig_atomic_t g_reporting = 0;  // one report even when faults repeat
struct sigaction g_previous[sizeof kFatalSignals / sizeof kFatalSignals[0]];
std::vector<char> g_altStack;

struct Mapping {
  std::uintptr_t start = 0;
  std::uintptr_t end = 0;
  bool executable = false;
  std::string path;
};

std::vector<Mapping> readMappings(std::string& raw) {
  std::ifstream in("/proc/self/maps");
  std::stringstream all;
  all << in.rdbuf();
  raw = all.str();
  std::vector<Mapping> mappings;
  std::istringstream lines(raw);
  std::string line;
  while (std::getline(lines, line)) {
    Mapping m;
    char perms[8] = {};
    unsigned long start = 0, end = 0;
    int pathStart = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx %7s %*s %*s %*s %n", &start, &end, perms, &pathStart) <
        3)
      continue;
    m.start = start;
    m.end = end;
    m.executable = perms[2] == 'x';
    if (pathStart > 0 && std::size_t(pathStart) < line.size()) m.path = line.substr(pathStart);
    mappings.push_back(m);
  }
  return mappings;
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += std::size_t(n);
  }
  return true;
}

void onFatalSignal(int signal, siginfo_t* info, void*) {
  // Restore what was there before, so a second fault (or the re-raise) ends
  // the process the usual way.
  removeFatalSignalHandler();
  CrashContext context;
  context.signal = signal;
  context.faultAddress = info ? info->si_addr : nullptr;
  if (!g_reporting) {
    g_reporting = 1;
    if (auto* handler = g_handler) handler(context);
  }
  ::raise(signal);
}

}  // namespace

CrashReportResult writeCrashReport(const std::string& path, bool full, const CrashContext* context,
                                   CrashModuleFilter filter, void* user, int& error) {
  error = 0;
  // Always a new file of our own: an old report (or a link, or a second name
  // of someone else's file) standing at the name is unlinked, never followed
  // or emptied in place.
  const int flags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0 && errno == EEXIST) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && ::unlink(path.c_str()) == 0)
      fd = ::open(path.c_str(), flags, 0600);
    else
      errno = EEXIST;
  }
  if (fd < 0) {
    error = errno;
    return CrashReportResult::CannotCreate;
  }
  void* frames[kMaxFrames];
  const int frameCount = ::backtrace(frames, kMaxFrames);

  std::ostringstream head;
  head << (full ? "Crash report (full)\n" : "Crash report (small)\n");
  head << "Process: " << ::getpid() << "\n";
  if (context && context->signal) {
    head << "Signal: " << context->signal << " (" << strsignal(context->signal) << ")\n";
    head << "Fault address: " << context->faultAddress << "\n";
  } else {
    head << "Signal: none (written on request)\n";
  }
  head << "Backtrace:\n";
  bool ok = writeAll(fd, head.str());
  if (ok) ::backtrace_symbols_fd(frames, frameCount, fd);

  std::string raw;
  const std::vector<Mapping> mappings = readMappings(raw);
  std::map<std::string, bool> modules;  // path -> referenced by a frame
  for (const Mapping& m : mappings) {
    if (!m.executable || m.path.empty() || m.path[0] != '/') continue;
    bool& referenced = modules[m.path];
    for (int i = 0; i < frameCount && !referenced; ++i) {
      const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
      referenced = address >= m.start && address < m.end;
    }
  }
  std::string text = "Modules:\n";
  for (const auto& [modulePath, referenced] : modules) {
    CrashModule module{modulePath, referenced};
    if (!full && filter && !filter(user, module)) continue;
    text += modulePath + (referenced ? " (on the stack)\n" : "\n");
  }
  if (full) text += "Memory map:\n" + raw;
  ok = ok && writeAll(fd, text);
  if (!ok) error = errno;
  ::close(fd);
  return ok ? CrashReportResult::Written : CrashReportResult::WriteFailed;
}

void installFatalSignalHandler(void (*handler)(const CrashContext& context)) {
  removeFatalSignalHandler();
  g_handler = handler;
  g_installed = true;
  g_reporting = 0;
  if (g_altStack.empty()) g_altStack.resize(kAltStackSize);
  stack_t stack{};
  stack.ss_sp = g_altStack.data();
  stack.ss_size = g_altStack.size();
  ::sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = &onFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
    ::sigaction(kFatalSignals[i], &action, &g_previous[i]);
}

void removeFatalSignalHandler() {
  if (!g_installed) return;
  g_installed = false;
  for (std::size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
    ::sigaction(kFatalSignals[i], &g_previous[i], nullptr);
}

}  // namespace pf
