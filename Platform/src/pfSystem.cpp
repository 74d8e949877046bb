// Clock, sleep, folders, language, the web opener, the online check and the
// last error text.
#include "Platform/pfSystem.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <malloc.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "pfErrno.h"
#include "pfText.h"

namespace pf {

namespace {

// Longest web address handed to the opener.
constexpr std::size_t kMaxWebAddressLength = 8192;
// The language number when the locale names none we know.
constexpr int kEnglish = 9;

// Blocks up to this size come from the heap, not from their own mapping.
constexpr int kMmapThresholdBytes = 32 * 1024 * 1024;
// Free memory at the top of the heap is given back only above this.
constexpr int kTrimThresholdBytes = 64 * 1024 * 1024;
// Heaps shared by every thread. Each further heap keeps what its threads
// (the sound decoding helpers, the GL driver's) freed, megabytes of it, long
// after they have finished; the game's threads allocate rarely enough that
// sharing one costs nothing measurable.
constexpr int kArenaCount = 1;

ClockFn g_clock;
SleepFn g_sleeper;
FineClockFn g_fineClock;
FineSleepFn g_fineSleeper;
YieldFn g_yielder;
OnlineFn g_onlineCheck;
WebOpenerFn g_webOpener;
std::string g_lastError;

timespec realtimeNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts;
}

// Starts argv[0] from PATH in a grandchild process that init adopts, so no
// zombie is left and nothing waits for it. True when the program started.
bool launchDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // The grandchild writes its errno here when exec fails; a successful exec
  // closes the pipe (close-on-exec), which the parent reads as end of file.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    setLastErrorFromErrno(errno);
    return false;
  }
  const pid_t middle = fork();
  if (middle < 0) {
    setLastErrorFromErrno(errno);
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (middle == 0) {
    // Only async-signal-safe calls from here on.
    close(fds[0]);
    setsid();
    const pid_t child = fork();
    if (child < 0) {
      const int err = errno;
      [[maybe_unused]] auto n = write(fds[1], &err, sizeof err);
      _exit(1);
    }
    if (child == 0) {
      const int devNull = open("/dev/null", O_RDWR);
      if (devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        if (devNull > STDERR_FILENO) close(devNull);
      }
      // Nothing of ours (sockets, files) reaches the opener.
      if (fds[1] > 3) close_range(3, static_cast<unsigned>(fds[1]) - 1, 0);
      close_range(static_cast<unsigned>(fds[1]) + 1, ~0u, 0);
      execvp(args[0], args.data());
      const int err = errno;
      [[maybe_unused]] auto n = write(fds[1], &err, sizeof err);
      _exit(127);
    }
    _exit(0);
  }
  close(fds[1]);
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  int childErr = 0;
  ssize_t got;
  do {
    got = read(fds[0], &childErr, sizeof childErr);
  } while (got < 0 && errno == EINTR);
  close(fds[0]);
  if (got == static_cast<ssize_t>(sizeof childErr)) {
    setLastErrorFromErrno(childErr);
    return false;
  }
  return true;
}

bool isAcceptedWebAddress(const std::string& url) {
  if (url.empty() || url.size() > kMaxWebAddressLength) return false;
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7F) return false;
  auto startsWithNoCase = [&](const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (url.size() <= n) return false;  // a scheme with nothing after it
    return asciiLower(url.substr(0, n)) == prefix;
  };
  return startsWithNoCase("http://") || startsWithNoCase("https://");
}

struct LanguageEntry {
  const char* code;
  int number;
};
// ISO 639-1 code -> primary language number.
constexpr LanguageEntry kLanguages[] = {
    {"ar", 1},  {"bg", 2},  {"ca", 3},  {"zh", 4},  {"cs", 5},  {"da", 6},  {"de", 7},  {"el", 8},
    {"en", 9},  {"es", 10}, {"fi", 11}, {"fr", 12}, {"he", 13}, {"hu", 14}, {"is", 15}, {"it", 16},
    {"ja", 17}, {"ko", 18}, {"nl", 19}, {"nb", 20}, {"nn", 20}, {"no", 20}, {"pl", 21}, {"pt", 22},
    {"ro", 24}, {"ru", 25}, {"hr", 26}, {"sr", 26}, {"bs", 26}, {"sk", 27}, {"sq", 28}, {"sv", 29},
    {"th", 30}, {"tr", 31}, {"ur", 32}, {"id", 33}, {"uk", 34}, {"be", 35}, {"sl", 36}, {"et", 37},
    {"lv", 38}, {"lt", 39}, {"fa", 41}, {"vi", 42}, {"hy", 43}, {"az", 44}, {"eu", 45}, {"mk", 47},
    {"af", 54}, {"ka", 55}, {"fo", 56}, {"hi", 57}, {"ms", 62}, {"kk", 63}, {"sw", 65}, {"gl", 86},
};

}  // namespace

void setLastErrorFromErrno(int err) { g_lastError = std::string(std::strerror(err)) + "\n"; }

std::int64_t currentTimeMs() {
  if (g_fineClock) return g_fineClock() / 10000;
  if (g_clock) return g_clock();
  const timespec ts = realtimeNow();
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::int64_t currentTime100ns() {
  if (g_fineClock) return g_fineClock();
  if (g_clock) return g_clock() * 10000;
  const timespec ts = realtimeNow();
  return static_cast<std::int64_t>(ts.tv_sec) * 10000000 + ts.tv_nsec / 100;
}

void sleepMs(std::uint32_t milliseconds) {
  if (g_fineSleeper) {
    g_fineSleeper(std::uint64_t(milliseconds) * 1000);
    return;
  }
  if (g_sleeper) {
    g_sleeper(milliseconds);
    return;
  }
  timespec want{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000L};
  timespec left{};
  while (nanosleep(&want, &left) != 0 && errno == EINTR) want = left;
}

void sleepMicroseconds(std::uint64_t microseconds) {
  if (g_fineSleeper) {
    g_fineSleeper(microseconds);
    return;
  }
  if (g_sleeper) {
    g_sleeper(static_cast<std::uint32_t>(microseconds / 1000));
    return;
  }
  timespec want{static_cast<time_t>(microseconds / 1000000),
                static_cast<long>(microseconds % 1000000) * 1000L};
  timespec left{};
  while (nanosleep(&want, &left) != 0 && errno == EINTR) want = left;
}

void yieldThread() {
  if (g_yielder) {
    g_yielder();
    return;
  }
  sched_yield();
}

void setClock(ClockFn clock) { g_clock = std::move(clock); }
void setSleeper(SleepFn sleeper) { g_sleeper = std::move(sleeper); }
void setYielder(YieldFn yielder) { g_yielder = std::move(yielder); }
void setOnlineCheck(OnlineFn check) { g_onlineCheck = std::move(check); }
void setFineTiming(FineClockFn clock, FineSleepFn sleeper) {
  g_fineClock = std::move(clock);
  g_fineSleeper = std::move(sleeper);
}
void setWebOpener(WebOpenerFn opener) { g_webOpener = std::move(opener); }

std::wstring executablePath() {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) {
      setLastErrorFromErrno(errno);
      return {};
    }
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return utf8ToWide(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::wstring appDataFolder() {
  std::string folder;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') {  // relative values are ignored, as the XDG rules say
    folder = xdg;
  } else {
    const char* home = std::getenv("HOME");
    std::string homeText = home ? home : "";
    if (homeText.empty() || homeText[0] != '/') {
      if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) homeText = pw->pw_dir;
    }
    if (homeText.empty() || homeText[0] != '/') return {};
    while (homeText.size() > 1 && homeText.back() == '/') homeText.pop_back();
    folder = (homeText == "/" ? std::string() : homeText) + "/.local/share";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();

  // Create each missing level, private to the user.
  for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
    if (pos != folder.size() && folder[pos] != '/') continue;
    const std::string part = folder.substr(0, pos);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      setLastErrorFromErrno(errno);
      return {};
    }
  }
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0) {
    setLastErrorFromErrno(errno);
    return {};
  }
  if (!S_ISDIR(st.st_mode)) {
    setLastErrorFromErrno(ENOTDIR);
    return {};
  }
  return utf8ToWide(folder);
}

int userPrimaryLanguage() {
  const char* value = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && v[0]) {
      value = v;
      break;
    }
  }
  if (!value) return kEnglish;
  std::string code;
  for (const char* p = value; *p && *p != '_' && *p != '.' && *p != '@' && *p != '-'; ++p)
    code.push_back(*p);
  code = asciiLower(code);
  for (const LanguageEntry& entry : kLanguages)
    if (code == entry.code) return entry.number;
  return kEnglish;
}

bool openWebAddress(const std::string& url) {
  if (!isAcceptedWebAddress(url)) {
    g_lastError = "The web address was refused: only http and https addresses are opened.\n";
    return false;
  }
  const std::vector<std::string> argv{"xdg-open", url};
  if (g_webOpener) return g_webOpener(argv);
  return launchDetached(argv);
}

bool isNetworkAlive() {
  if (g_onlineCheck) return g_onlineCheck();
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    setLastErrorFromErrno(errno);
    return false;
  }
  bool alive = false;
  for (const ifaddrs* it = list; it && !alive; it = it->ifa_next) {
    if (!it->ifa_addr) continue;
    const unsigned flags = it->ifa_flags;
    if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
    const int family = it->ifa_addr->sa_family;
    alive = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return alive;
}

std::string lastErrorText() { return g_lastError; }
void setLastErrorText(const std::string& text) { g_lastError = text; }

namespace {
// Most of a captured standard error that is kept.
constexpr std::size_t kMaxCapturedErrorBytes = 64 * 1024;
}  // namespace

std::string captureStandardError(const std::function<void()>& work) {
  std::fflush(stderr);
  const int memory = ::memfd_create("captured-stderr", MFD_CLOEXEC);
  const int saved = memory >= 0 ? ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0) : -1;
  if (saved < 0 || ::dup2(memory, STDERR_FILENO) < 0) {
    if (saved >= 0) ::close(saved);
    if (memory >= 0) ::close(memory);
    work();
    return {};
  }
  struct CloseOnExit {
    int fd;
    ~CloseOnExit() { ::close(fd); }
  } closeMemory{memory};
  // Standard error comes back however `work` ends.
  struct Restore {
    int saved;
    ~Restore() {
      std::fflush(stderr);
      ::dup2(saved, STDERR_FILENO);
      ::close(saved);
    }
  };
  {
    Restore restore{saved};
    work();
  }
  std::string text;
  const off_t size = ::lseek(memory, 0, SEEK_END);
  if (size > 0) {
    text.resize(std::min<std::size_t>(std::size_t(size), kMaxCapturedErrorBytes));
    const ssize_t got = ::pread(memory, text.data(), text.size(), 0);
    text.resize(got > 0 ? std::size_t(got) : 0);
  }
  return text;
}

void tuneMemoryAllocator() {
  // Fixed thresholds also switch off the allocator's own adjustment, which
  // would only raise them after the first large block went back to the system.
  mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
  mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
  mallopt(M_ARENA_MAX, kArenaCount);
}

void releaseFreeMemory() { malloc_trim(0); }

void writeStandardOutput(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void writeStandardError(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace pf
