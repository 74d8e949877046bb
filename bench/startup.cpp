// Start-up of the game executable on the bundled data, to the first frame of
// the main menu, read from the game's own "startup" log (its process-start
// and main-menu lines, App/StartupLog.h): each iteration starts the program
// with a fresh user folder, waits for the main menu's line, reads the
// milliseconds the game wrote there as the iteration's time, and ends the
// program.
//
// - BM_StartupUntouched: nobody touches the game; the splash shows its
//   pictures for as long as "splash/splash.xml" says.
// - BM_StartupSplashClicked: the player clicks the splash away as soon as it
//   shows (xdotool clicks into the window again and again under an Xvfb display
//   of its own), so the figure is the loading itself. Without Xvfb or
//   xdotool (scripts/install-deps.sh installs both) it cannot run, and the
//   program fails (BenchMain.h).
// Both also report the first frame drawn (its own line of the startup log),
// in milliseconds since the process start.
// - BM_MainMenuIdle: the main menu left alone in a real window (clicked
//   through the splash as above): the share of a core the whole process
//   burns, every thread counted, and its resident memory (rss_mb, and its
//   anonymous, file-backed and shared parts: rss_anon_mb, rss_file_mb,
//   rss_shmem_mb). Its user folder is fresh, so the menu shows the
//   New-profile dialog.
// - BM_MainMenuIdleReturning: the same for a returning player, whose profile
//   a first start made through that dialog (xdotool types a name and clicks
//   "Create"): the menu itself, with its smoke.
//
// Run: build with -DGAME_BENCH=ON (Release), then bench/bench_startup. The
// environment variable STARTUP_BENCH_GAME names another game executable to
// start instead (a build of an older version, for paired runs). The game
// lets one copy run per user: beside another running game, give the run a
// runtime folder of its own (XDG_RUNTIME_DIR) and a network namespace of
// its own (unshare -n).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchMain.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kMainMenuLine = "Main menu first frame at ";
constexpr const char* kFirstFrameLine = "First frame at ";

pid_t spawnProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                   bool quiet) {
  // An extra entry replaces the inherited one of the same name: a second
  // XDG_DATA_HOME after the caller's own would be ignored by getenv.
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& x : extraEnv) replaced = replaced || nameOf(x) == nameOf(entry);
    if (!replaced) envStrings.push_back(entry);
  }
  for (const std::string& e : extraEnv) envStrings.push_back(e);
  std::vector<char*> env, args;
  for (std::string& e : envStrings) env.push_back(e.data());
  env.push_back(nullptr);
  std::vector<std::string> argCopy = argv;
  for (std::string& a : argCopy) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for the program to end, for at most `limit`, then ends it for sure.
void waitOrKill(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(5ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

void endProgram(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitOrKill(pid, 2s);
}

// Runs a helper program (xdotool) to its end, or ends it after `limit`: a
// helper that blocks on the display must not hang the benchmark.
void runBounded(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                std::chrono::milliseconds limit = 10s) {
  const pid_t pid = spawnProgram(argv, env, true);
  if (pid > 0) waitOrKill(pid, limit);
}

bool onPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string list = path;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    if (fs::exists(fs::path(list.substr(start, end - start)) / program)) return true;
    start = end + 1;
  }
  return false;
}

// The milliseconds of a line of the startup log below `user` (the main
// menu's by default), or -1 when it is not there (yet).
long loggedMilliseconds(const fs::path& user, const char* lineStart = kMainMenuLine) {
  if (!fs::exists(user)) return -1;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(user)) {
    if (entry.path().filename() != "startup.log") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t at = line.find(lineStart);
      if (at == std::string::npos) continue;
      const std::size_t comma = line.find(", ", at);
      if (comma == std::string::npos) continue;
      return std::atol(line.c_str() + comma + 2);
    }
  }
  return -1;
}

// What a running process uses: its CPU seconds over every thread, and its
// resident memory. Negative when the process cannot be read.
struct ProcessUse {
  double cpuSeconds = -1.0;
  double residentMb = -1.0;
  // The resident memory's parts: anonymous (heap, stacks and the pages of
  // libraries written at load), file-backed (the libraries' code and data as
  // read from their files) and shared memory (the window's image).
  double anonMb = -1.0, fileMb = -1.0, shmemMb = -1.0;
};

ProcessUse processUse(pid_t pid) {
  ProcessUse use;
  const std::string base = "/proc/" + std::to_string(pid);
  std::ifstream stat(base + "/stat");
  std::string text;
  std::getline(stat, text);
  // The fields after the command's closing parenthesis start at field 3;
  // user and system time are fields 14 and 15, in clock ticks.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return use;
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  long ticks = 0;
  for (int number = 3; number <= 15 && fields >> field; ++number)
    if (number >= 14) ticks += std::atol(field.c_str());
  use.cpuSeconds = double(ticks) / double(sysconf(_SC_CLK_TCK));
  std::ifstream status(base + "/status");
  std::string line;
  auto value = [&line](const char* name, double& mb) {
    const std::size_t length = std::strlen(name);
    if (line.compare(0, length, name) == 0) mb = std::atof(line.c_str() + length) / 1024.0;
  };
  while (std::getline(status, line)) {
    value("VmRSS:", use.residentMb);
    value("RssAnon:", use.anonMb);
    value("RssFile:", use.fileMb);
    value("RssShmem:", use.shmemMb);
  }
  return use;
}

// One start; the milliseconds the game logged for its main menu, or -1 after
// 60 s without. `firstFrame`, when given, receives the milliseconds of the
// first frame drawn. `atMenu`, when given, runs with the game's process once
// the main menu is there, before the game is ended.
// `seed`, when given, is a user folder copied in before the start (a player
// who played before); `keep`, when given, receives the user folder as the
// game left it.
long startOnce(const std::vector<std::string>& env, const std::string& display,
               const std::function<void(pid_t)>& atMenu = {}, long* firstFrame = nullptr,
               const fs::path& seed = {}, const fs::path& keep = {}) {
  const fs::path user = fs::temp_directory_path() / ("startup_bench_" + std::to_string(getpid()));
  fs::remove_all(user);
  fs::create_directories(user);
  if (!seed.empty()) fs::copy(seed, user, fs::copy_options::recursive);
  std::vector<std::string> extra = env;
  extra.push_back("XDG_DATA_HOME=" + user.string());
  const char* other = std::getenv("STARTUP_BENCH_GAME");
  const pid_t game = spawnProgram({other && *other ? other : GAME_EXECUTABLE}, extra, true);
  long ms = -1;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  bool ended = false;  // the game ended by itself (no display, say): nothing to wait for
  while (game > 0 && std::chrono::steady_clock::now() < deadline) {
    ms = loggedMilliseconds(user);
    if (ms >= 0) break;
    if (waitpid(game, nullptr, WNOHANG) == game) {
      ended = true;
      break;
    }
    if (!display.empty()) {
      // Pressed and released a few frames apart: the game reads the button
      // once a frame.
      runBounded(
          {"xdotool", "mousemove", "512", "384", "mousedown", "1", "sleep", "0.05", "mouseup", "1"},
          {"DISPLAY=" + display});
    }
    std::this_thread::sleep_for(20ms);
  }
  if (ms >= 0 && firstFrame) *firstFrame = loggedMilliseconds(user, kFirstFrameLine);
  if (ms >= 0 && atMenu) atMenu(game);
  if (!ended) endProgram(game);
  if (!keep.empty()) {
    fs::remove_all(keep);
    fs::copy(user, keep, fs::copy_options::recursive);
  }
  fs::remove_all(user);
  return ms;
}

// Xvfb on a free display of its own, for the benchmarks that click: Xvfb
// picks the display and writes its number once it listens, so two runs side
// by side never share one. Empty when Xvfb or xdotool is missing or the
// server did not come up, after an error with the reason.
// The server must not reset when its last client leaves: before the game
// connects, every xdotool run is that last client, and a connection made
// while the server resets is refused or never answered (the game then had
// no display, and xdotool waited for ever for the server's greeting).
std::string startDisplay(benchmark::State& st, pid_t& server) {
  server = -1;
  if (!onPath("Xvfb") || !onPath("xdotool")) {
    st.SkipWithError("Xvfb or xdotool missing");
    return "";
  }
  int fds[2];
  if (pipe(fds) != 0) {
    st.SkipWithError("no pipe for Xvfb's display number");
    return "";
  }
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  server = spawnProgram({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                         "1280x800x24", "-nolisten", "tcp", "-noreset"},
                        {}, true);
  close(fds[1]);
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  char c = 0;
  while (server > 0 && poll(&ready, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(fds[0]);
  if (number.empty()) {
    endProgram(server);
    server = -1;
    st.SkipWithError("Xvfb did not start");
    return "";
  }
  return ":" + number;
}

// The first frame's milliseconds since the process start, the mean over the
// starts as the time is, and the slowest.
void reportFirstFrame(benchmark::State& st, const std::vector<double>& firstFrames) {
  if (firstFrames.empty()) return;
  double sum = 0.0;
  for (double ms : firstFrames) sum += ms;
  st.counters["first_frame_ms"] = sum / double(firstFrames.size());
  st.counters["first_frame_max_ms"] = *std::max_element(firstFrames.begin(), firstFrames.end());
}

void BM_StartupUntouched(benchmark::State& st) {
  std::vector<double> firstFrames;
  for (auto _ : st) {
    long firstFrame = -1;
    const long ms =
        startOnce({"SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null"}, "", {}, &firstFrame);
    if (ms < 0) {
      st.SkipWithError("no main menu line in the startup log");
      return;
    }
    st.SetIterationTime(double(ms) / 1000.0);
    firstFrames.push_back(double(firstFrame));
  }
  reportFirstFrame(st, firstFrames);
}

void BM_StartupSplashClicked(benchmark::State& st) {
  pid_t server = -1;
  const std::string display = startDisplay(st, server);
  if (display.empty()) return;
  std::vector<double> firstFrames;
  for (auto _ : st) {
    long firstFrame = -1;
    const long ms = startOnce({"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "ALSOFT_DRIVERS=null"},
                              display, {}, &firstFrame);
    if (ms < 0) {
      st.SkipWithError("no main menu line in the startup log");
      break;
    }
    st.SetIterationTime(double(ms) / 1000.0);
    firstFrames.push_back(double(firstFrame));
  }
  reportFirstFrame(st, firstFrames);
  endProgram(server);
}

// The main menu left alone in a real window, as a player who walked away
// sees it: the share of one core the whole process burns (every thread, the
// software rasteriser's included) over 5 s, and its resident memory. With
// `seed`, the game starts over that user folder.
void measureMenuIdle(benchmark::State& st, const std::string& display, const fs::path& seed) {
  constexpr auto kSpan = 5s;
  for (auto _ : st) {
    ProcessUse before, after;
    const long ms = startOnce(
        {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "ALSOFT_DRIVERS=null"}, display,
        [&](pid_t game) {
          std::this_thread::sleep_for(1s);  // the menu's opening animations
          before = processUse(game);
          std::this_thread::sleep_for(kSpan);
          after = processUse(game);
        },
        nullptr, seed);
    if (ms < 0 || before.cpuSeconds < 0 || after.cpuSeconds < 0) {
      st.SkipWithError("the game did not reach its main menu, or could not be read");
      break;
    }
    const double seconds = std::chrono::duration<double>(kSpan).count();
    st.counters["cpu_share"] = (after.cpuSeconds - before.cpuSeconds) / seconds;
    st.counters["rss_mb"] = after.residentMb;
    st.counters["rss_anon_mb"] = after.anonMb;
    st.counters["rss_file_mb"] = after.fileMb;
    st.counters["rss_shmem_mb"] = after.shmemMb;
  }
}

// A first start: the splash clicked away, the New-profile dialog that then
// shows gets a name typed and its "Create" button clicked, and the game is
// ended. `user` receives the user folder the game left (its start-up log
// taken out, so that the next start's log is the one read). False when no
// profile was made.
bool makeReturningPlayer(const std::string& display, const fs::path& user) {
  const std::string env = "DISPLAY=" + display;
  const long ms = startOnce(
      {env, "SDL_VIDEODRIVER=x11", "ALSOFT_DRIVERS=null"}, display,
      [&](pid_t game) {
        std::this_thread::sleep_for(2s);  // the dialog's opening
        auto run = [&](const std::vector<std::string>& argv) { runBounded(argv, {env}); };
        run({"xdotool", "type", "--delay", "60", "Ann"});
        // "Create", in the 1024 x 768 window: the 512 x 384 dialog is centred
        // and its button's middle is at (368, 320) in it.
        run({"xdotool", "search", "--sync", "--pid", std::to_string(game), ".", "mousemove",
             "--window", "%1", "624", "512", "mousedown", "1", "sleep", "0.1", "mouseup", "1"});
        std::this_thread::sleep_for(1s);
      },
      nullptr, {}, user);
  if (ms < 0) return false;
  bool profile = false;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(user)) {
    if (entry.path().filename() == "profiles.xml") profile = true;
  }
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(user)) {
    if (entry.path().filename() == "startup.log") {
      fs::remove(entry.path());
      break;
    }
  }
  return profile;
}

void BM_MainMenuIdle(benchmark::State& st) {
  pid_t server = -1;
  const std::string display = startDisplay(st, server);
  if (display.empty()) return;
  measureMenuIdle(st, display, {});
  endProgram(server);
}

// The same for a returning player: a profile exists (made through the game's
// own dialog in a first start), so the menu itself shows, with its smoke.
void BM_MainMenuIdleReturning(benchmark::State& st) {
  pid_t server = -1;
  const std::string display = startDisplay(st, server);
  if (display.empty()) return;
  const fs::path seed =
      fs::temp_directory_path() / ("startup_bench_player_" + std::to_string(getpid()));
  if (makeReturningPlayer(display, seed)) {
    measureMenuIdle(st, display, seed);
  } else {
    st.SkipWithError("no profile could be made through the New-profile dialog");
  }
  fs::remove_all(seed);
  endProgram(server);
}

BENCHMARK(BM_StartupUntouched)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupSplashClicked)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuIdle)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuIdleReturning)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

GAME_BENCHMARK_MAIN()
