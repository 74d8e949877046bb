// The game executable as a user starts it: single instance across processes
// (also when both copies start at once, or the first is busy) and start-up
// errors reported with a non-zero exit, a missing display among them; a
// data error of the running game reaches standard error and the run's log;
// SIGTERM ends the game and its error box while the box is up, whichever
// kind of box SDL shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"

extern char** environ;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const fs::path kGame = fs::path(GAME_BINARY_DIR) / "bin" / "game";

class Process {
 public:
  // `environment` adds to (or replaces in) this process's environment.
  Process(const fs::path& program, const fs::path& stderrFile,
          const std::map<std::string, std::string>& environment = {},
          const std::vector<std::string>& arguments = {}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (!environment.count(entry.substr(0, entry.find('=')))) variables.push_back(entry);
    }
    for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string path = program.string();
    std::vector<std::string> words = arguments;
    std::vector<char*> argv{path.data()};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
      m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Process() { kill(); }
  // The exit code once the process ended within `wait`, else nothing.
  std::optional<int> waitExit(std::chrono::milliseconds wait) {
    if (m_exit) return m_exit;
    const auto end = std::chrono::steady_clock::now() + wait;
    do {
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return m_exit;
      }
      std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
  }
  void kill() {
    if (m_pid > 0 && !m_exit) {
      ::kill(m_pid, SIGKILL);
      waitExit(5s);
    }
  }
  bool started() const { return m_pid > 0; }
  pid_t pid() const { return m_pid; }
  // Stops or continues the process (SIGSTOP, SIGCONT): a stopped copy answers nobody.
  void pause(bool stopped) { ::kill(m_pid, stopped ? SIGSTOP : SIGCONT); }

 private:
  pid_t m_pid = -1;
  std::optional<int> m_exit;
};

using test::readFile;

// True once some process listens for copies of the game named `className`.
bool instanceListening(const std::string& className) {
  const std::string name = "@pf-instance/" + std::to_string(getuid()) + "/" + className;
  std::ifstream table("/proc/net/unix");
  std::string line;
  while (std::getline(table, line))
    if (line.size() >= name.size() &&
        line.compare(line.size() - name.size(), name.size(), name) == 0)
      return true;
  return false;
}

class GameProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kGame)) << kGame;
    setenv("XDG_DATA_HOME", (m_dir.path() / "user").c_str(), 1);
    // The copies of one test share an instance lock folder of their own.
    fs::create_directory(m_dir.path() / "run");
    ::chmod((m_dir.path() / "run").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", (m_dir.path() / "run").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
  }

  // A copy of the game under a name no other test uses (the name decides
  // which copies count as the same program), with the data folder beside it.
  fs::path installCopy(const std::string& name) {
    const fs::path program = m_dir.path() / "bin" / (name + "-" + std::to_string(getpid()));
    fs::create_directories(program.parent_path());
    fs::copy_file(kGame, program);
    if (!fs::exists(program.parent_path() / "data"))
      fs::create_directory_symlink(fs::path(GAME_SOURCE_DIR) / "data",
                                   program.parent_path() / "data");
    return program;
  }
  // A copy of the game with a data folder of its own whose main menu names
  // its own layout as a picture: the run ends in an engine error.
  fs::path installFailingCopy(const std::string& name) {
    const fs::path folder = m_dir.path() / name;
    const fs::path program = folder / ("game-" + name + "-" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::copy_file(kGame, program);
    fs::copy(fs::path(GAME_SOURCE_DIR) / "data", folder / "data", fs::copy_options::recursive);
    const fs::path menu = folder / "data" / "mainmenu" / "mainmenu.xml";
    std::string layout = readFile(menu);
    const std::string logo = "texture=\"icons/logo.png\"";
    EXPECT_NE(layout.find(logo), std::string::npos);
    if (layout.find(logo) != std::string::npos)
      layout.replace(layout.find(logo), logo.size(), "texture=\"mainmenu/mainmenu.xml\"");
    fs::remove(menu);
    test::writeFile(menu, layout);
    return program;
  }
  static std::string classNameOf(const fs::path& program) {
    return "tarvosh_" + program.filename().string();
  }

  test::TempDir m_dir;
};

// The copy that runs keeps the log of the run before as the previous one;
// a second copy touches neither log.
TEST_F(GameProcess, SecondCopyHandsOverAndExitsZero) {
  const fs::path game = installCopy("handover");
  const std::string className = classNameOf(game);
  const fs::path logs = m_dir.path() / "user" / "BastionLine";
  test::writeFile(logs / "startup.log", "the run before\r\n");
  Process first(game, m_dir.path() / "first.err");
  ASSERT_TRUE(first.started());
  // The first copy answers once its window exists: wait for its listener.
  for (int i = 0; i < 600 && !instanceListening(className); ++i) {
    ASSERT_FALSE(first.waitExit(0ms)) << readFile(m_dir.path() / "first.err");
    std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(instanceListening(className));
  Process second(game, m_dir.path() / "second.err");
  const std::optional<int> code = second.waitExit(60s);
  ASSERT_TRUE(code) << "the second copy kept running";
  EXPECT_EQ(*code, 0) << readFile(m_dir.path() / "second.err");
  EXPECT_EQ(readFile(m_dir.path() / "second.err"),
            "The game is already running: its window was brought to the front.\n")
      << "the second copy says why it ends";
  EXPECT_FALSE(first.waitExit(0ms)) << "the first copy keeps running";
  EXPECT_EQ(readFile(logs / "startup.previous.log"), "the run before\r\n");
  const std::string log = readFile(logs / "startup.log");
  EXPECT_NE(log.find(" ---"), std::string::npos) << "the running copy's own log: " << log;
  EXPECT_EQ(log.find("the run before"), std::string::npos) << log;
}

TEST_F(GameProcess, TwoCopiesStartedAtOnceLeaveOneRunningAndOneUserFolderWriter) {
  const fs::path game = installCopy("together");
  // Each copy gets a user folder of its own: what is in them shows who wrote.
  const fs::path userA = m_dir.path() / "user-a", userB = m_dir.path() / "user-b";
  Process a(game, m_dir.path() / "a.err", {{"XDG_DATA_HOME", userA.string()}});
  Process b(game, m_dir.path() / "b.err", {{"XDG_DATA_HOME", userB.string()}});
  ASSERT_TRUE(a.started() && b.started());
  std::optional<int> exitA, exitB;
  for (int i = 0; i < 600 && !exitA && !exitB; ++i) {
    exitA = a.waitExit(0ms);
    exitB = b.waitExit(0ms);
    std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(exitA || exitB) << "both copies kept running";
  ASSERT_FALSE(exitA && exitB) << readFile(m_dir.path() / "a.err")
                               << readFile(m_dir.path() / "b.err");
  const bool aRuns = !exitA;
  EXPECT_EQ(aRuns ? *exitB : *exitA, 0) << readFile(m_dir.path() / (aRuns ? "b.err" : "a.err"));
  const fs::path running = aRuns ? userA : userB, stopped = aRuns ? userB : userA;
  // The running copy makes its user folder at start-up; the other made nothing.
  for (int i = 0; i < 600 && !fs::exists(running); ++i) std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(fs::exists(running));
  EXPECT_FALSE(fs::exists(stopped));
  EXPECT_FALSE((aRuns ? a : b).waitExit(500ms)) << "the first copy keeps running";
}

TEST_F(GameProcess, ASecondCopyExitsWhileTheFirstIsTooBusyToAnswer) {
  const fs::path game = installCopy("busy");
  const std::string className = classNameOf(game);
  Process first(game, m_dir.path() / "first.err");
  ASSERT_TRUE(first.started());
  for (int i = 0; i < 600 && !instanceListening(className); ++i) {
    ASSERT_FALSE(first.waitExit(0ms)) << readFile(m_dir.path() / "first.err");
    std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(instanceListening(className));
  first.pause(true);  // busy for as long as the second copy cares to wait
  Process second(game, m_dir.path() / "second.err");
  const std::optional<int> code = second.waitExit(60s);
  first.pause(false);
  ASSERT_TRUE(code) << "the second copy kept running";
  EXPECT_EQ(*code, 0) << readFile(m_dir.path() / "second.err");
  EXPECT_NE(readFile(m_dir.path() / "second.err").find("already running (still starting, or busy)"),
            std::string::npos)
      << readFile(m_dir.path() / "second.err");
  EXPECT_FALSE(first.waitExit(0ms)) << "the first copy keeps running";
}

TEST_F(GameProcess, DifferentlyNamedExecutablesBothRun) {
  const fs::path one = installCopy("named-one");
  const fs::path other = installCopy("named-two");
  Process first(one, m_dir.path() / "first.err");
  std::this_thread::sleep_for(500ms);
  Process second(other, m_dir.path() / "second.err");
  EXPECT_FALSE(second.waitExit(2s)) << readFile(m_dir.path() / "second.err");
  EXPECT_FALSE(first.waitExit(0ms)) << readFile(m_dir.path() / "first.err");
}

TEST_F(GameProcess, StartupErrorIsReportedWithNonZeroExit) {
  // A copy with no data folder beside it has no game to start.
  const fs::path lonely = m_dir.path() / "lonely" / "game-lonely";
  fs::create_directories(lonely.parent_path());
  fs::copy_file(kGame, lonely);
  Process game(lonely, m_dir.path() / "lonely.err");
  const std::optional<int> code = game.waitExit(20s);
  ASSERT_TRUE(code);
  EXPECT_NE(*code, 0);
  EXPECT_NE(readFile(m_dir.path() / "lonely.err").find("Error: No game data in "),
            std::string::npos)
      << readFile(m_dir.path() / "lonely.err");
}

// An X display number that nothing serves: no socket file and no abstract
// socket of that name.
std::string unservedDisplay() {
  std::ifstream table("/proc/net/unix");
  const std::string sockets((std::istreambuf_iterator<char>(table)),
                            std::istreambuf_iterator<char>());
  for (int number = 4242;; ++number) {
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
    if (!fs::exists(name) && sockets.find(name + "\n") == std::string::npos)
      return ":" + std::to_string(number);
  }
}

TEST_F(GameProcess, WithoutADisplayTheGameSaysSoAndExitsNonZero) {
  // A display that cannot be reached (no server, or one that refuses the
  // connection) must not leave a game running on with no window.
  Process game(kGame, m_dir.path() / "game.err",
               {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", unservedDisplay()}});
  const std::optional<int> code = game.waitExit(20s);
  ASSERT_TRUE(code) << "still running, with no window: " << readFile(m_dir.path() / "game.err");
  EXPECT_NE(*code, 0);
  const std::string err = readFile(m_dir.path() / "game.err");
  EXPECT_NE(err.find("Error: Can't open a window: "), std::string::npos) << err;
  // Said once: with no display there is no message box to stand in for.
  EXPECT_EQ(err.find("Can't open a window"), err.rfind("Can't open a window")) << err;
}

// An error that ends the run (a main menu that names its own layout as a
// picture) exits non-zero with the error said, and the game's objects are
// released cleanly on the way out: nothing a sanitizer build reports.
TEST_F(GameProcess, AnErrorThatEndsTheRunExitsCleanly) {
  fs::path program;
  ASSERT_NO_FATAL_FAILURE(program = installFailingCopy("failing"));

  // SDL keeps a little of its video set-up until SDL_Quit, which nothing
  // calls: the library's own, as the test programs count it.
  const fs::path suppressions = m_dir.path() / "leaks.supp";
  test::writeFile(suppressions, "leak:libSDL2\n");
  const fs::path err = m_dir.path() / "failing.err";
  Process game(program, err, {{"LSAN_OPTIONS", "suppressions=" + suppressions.string()}});
  ASSERT_TRUE(game.started());
  // A sanitizer build on a busy machine may take its time.
  const std::optional<int> code = game.waitExit(180s);
  ASSERT_TRUE(code) << readFile(err);
  EXPECT_EQ(*code, 1) << readFile(err);
  const std::string text = readFile(err);
  EXPECT_NE(text.find("Error: Wrong resource type."), std::string::npos) << text;
  EXPECT_EQ(text.find("Sanitizer"), std::string::npos) << text;
}

// The run's log the game writes below the user folder; empty while none.
std::string runLog(const fs::path& user) {
  if (!fs::exists(user)) return std::string();
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(user))
    if (entry.path().filename() == "startup.log") return readFile(entry.path());
  return std::string();
}

// A picture of the data that cannot be decoded (the menu's art): the running
// game says so, as an error line, on standard error and in its log in the
// user folder, while the run goes on. Information lines stay off standard
// error, and the log keeps its start-up lines.
TEST_F(GameProcess, ABrokenPictureIsReportedOnStandardErrorAndInTheRunLog) {
  const fs::path folder = m_dir.path() / "broken";
  const fs::path program = folder / ("game-broken-" + std::to_string(getpid()));
  fs::create_directories(folder);
  fs::copy_file(kGame, program);
  fs::copy(fs::path(GAME_SOURCE_DIR) / "data", folder / "data", fs::copy_options::recursive);
  const fs::path picture = folder / "data" / "atlases" / "ui.png";
  ASSERT_TRUE(fs::exists(picture));
  fs::remove(picture);
  test::writeFile(picture, std::string("\x89PNG\r\n\x1a\n", 8) + "not the rest of a picture");

  const fs::path err = m_dir.path() / "broken.err";
  Process game(program, err);
  ASSERT_TRUE(game.started());
  const std::string line = "(EE) Texture 'atlases/ui.png' cannot be decoded";
  const fs::path user = m_dir.path() / "user";
  // The main menu's start-up line comes after the atlas has been loaded (a
  // sanitizer build on a busy machine may take its time).
  for (int i = 0; i < 1800; ++i) {
    if (readFile(err).find(line) != std::string::npos &&
        runLog(user).find("Main menu first frame") != std::string::npos)
      break;
    ASSERT_FALSE(game.waitExit(0ms)) << readFile(err);
    std::this_thread::sleep_for(100ms);
  }
  const std::string errText = readFile(err), log = runLog(user);
  EXPECT_NE(errText.find(line), std::string::npos) << errText;
  EXPECT_EQ(errText.find("(II) "), std::string::npos) << errText;
  EXPECT_NE(log.find("]\t" + line), std::string::npos) << log;
  EXPECT_NE(log.find("]\t(II) Main menu first frame"), std::string::npos) << log;
  EXPECT_FALSE(game.waitExit(0ms)) << "the game runs on";
}

// True while the process `pid` runs (neither gone nor a zombie).
bool running(pid_t pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// The children of the process `pid` (of any of its threads) that run the
// program `program` themselves: copies of it made by fork.
std::vector<pid_t> forkedCopies(pid_t pid, const fs::path& program) {
  std::vector<pid_t> copies;
  std::error_code error;
  const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const fs::directory_entry& task : fs::directory_iterator(tasks, error)) {
    std::istringstream children(readFile(task.path() / "children"));
    for (pid_t child = 0; children >> child;) {
      const fs::path exe = fs::read_symlink("/proc/" + std::to_string(child) + "/exe", error);
      if (!error && fs::equivalent(exe, program, error) && running(child)) copies.push_back(child);
    }
  }
  return copies;
}

// A folder of core X fonts for a virtual display: one bitmap font of plain
// boxes at 12 points, named for the two character sets a message box asks
// for (Latin-1 and Unicode). With it on the font path SDL draws its own box.
void writeBoxFont(const fs::path& folder) {
  const std::string name = "-test-boxes-medium-r-normal--12-120-75-75-c-80-";
  std::ostringstream bdf;
  bdf << "STARTFONT 2.1\nFONT " << name << "iso10646-1\nSIZE 12 75 75\n"
      << "FONTBOUNDINGBOX 8 12 0 -2\nSTARTPROPERTIES 3\nFONT_ASCENT 10\nFONT_DESCENT 2\n"
      << "DEFAULT_CHAR 32\nENDPROPERTIES\nCHARS 95\n";
  for (int code = 32; code < 127; ++code) {
    bdf << "STARTCHAR c" << code << "\nENCODING " << code
        << "\nSWIDTH 480 0\nDWIDTH 8 0\nBBX 8 12 0 -2\nBITMAP\n";
    for (int row = 0; row < 12; ++row) bdf << (row == 0 || row == 11 ? "FF\n" : "81\n");
    bdf << "ENDCHAR\n";
  }
  bdf << "ENDFONT\n";
  test::writeFile(folder / "boxes.bdf", bdf.str());
  test::writeFile(folder / "fonts.dir",
                  "2\nboxes.bdf " + name + "iso10646-1\nboxes.bdf " + name + "iso8859-1\n");
}

// An error that ends the run is shown in a message box, and SDL waits for
// it. SDL draws the box itself, in a copy of the game it forks, when the
// display has core fonts for its text; without them it starts a dialog
// program. A SIGTERM while either box is up ends the game and its box, as it
// ends the game at any other time. Each row chooses the display's fonts
// itself, so the row's kind of box does not depend on what the machine has
// installed. The dialog program is a stand-in found first on the PATH in
// both rows: it says who it is and waits, as a box nobody answers does.
TEST_F(GameProcess, SigtermEndsTheGameWhileItsErrorBoxIsUp) {
  const fs::path xvfb = "/usr/bin/Xvfb";
  if (!fs::exists(xvfb)) GTEST_SKIP() << "no Xvfb";
  const fs::path fonts = m_dir.path() / "fonts";
  writeBoxFont(fonts);
  struct Row {
    const char* what;
    std::string fontPath;  // the display's core fonts
    bool dialogProgram;    // else SDL's own box
  };
  const Row rows[] = {
      // The server's two built-in fonts ("fixed", "cursor") only.
      {"no core fonts: a dialog program's box", "built-ins", true},
      {"core fonts: SDL's own box", "built-ins," + fonts.string(), false},
  };
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string tag = "boxed" + std::to_string(index++);
    const std::string display = unservedDisplay();
    Process server(
        xvfb, m_dir.path() / (tag + "-xvfb.err"), {},
        {display, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-fp", row.fontPath});
    const fs::path socket = "/tmp/.X11-unix/X" + display.substr(1);
    for (int i = 0; i < 100 && !fs::exists(socket); ++i) std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(fs::exists(socket)) << readFile(m_dir.path() / (tag + "-xvfb.err"));

    // A main menu that names its own layout as a picture ends the run.
    fs::path program;
    ASSERT_NO_FATAL_FAILURE(program = installFailingCopy(tag));

    const fs::path dialogs = m_dir.path() / (tag + "-dialogs");
    const fs::path boxPid = m_dir.path() / (tag + "-box.pid");
    fs::create_directories(dialogs);
    test::writeFile(dialogs / "zenity", "#!/bin/sh\necho $$ > '" + boxPid.string() + ".new'\nmv '" +
                                            boxPid.string() + ".new' '" + boxPid.string() +
                                            "'\nexec sleep 600\n");
    fs::permissions(dialogs / "zenity", fs::perms::owner_all);

    const fs::path err = m_dir.path() / (tag + ".err");
    Process game(program, err,
                 {{"SDL_VIDEODRIVER", "x11"},
                  {"DISPLAY", display},
                  {"PATH", dialogs.string() + ":" + std::string(getenv("PATH"))}});
    ASSERT_TRUE(game.started());
    // Start-up, the failing menu and the box (a sanitizer build on a busy
    // machine may take its time). Either kind of box ends the wait: the
    // dialog program, or a forked copy of the game that stays for 5 s (SDL
    // also forks a short-lived copy that finds no fonts, before it starts
    // the dialog program).
    std::vector<pid_t> copies;
    for (int i = 0, steady = 0; i < 1800 && !fs::exists(boxPid) && steady < 50; ++i) {
      ASSERT_FALSE(game.waitExit(0ms)) << readFile(err);
      std::this_thread::sleep_for(100ms);
      const std::vector<pid_t> now = forkedCopies(game.pid(), program);
      steady = now.size() == 1 && now == copies ? steady + 1 : 0;
      copies = now;
    }
    pid_t box = 0;
    if (row.dialogProgram) {
      ASSERT_TRUE(fs::exists(boxPid)) << "no dialog program\n" << readFile(err);
      box = pid_t(std::stol(readFile(boxPid)));
    } else {
      ASSERT_FALSE(fs::exists(boxPid)) << "a dialog program instead of SDL's own box";
      // SDL's box is drawn by a copy of the game it forked.
      ASSERT_EQ(copies.size(), 1u) << readFile(err);
      box = copies.front();
    }
    EXPECT_NE(readFile(err).find("Error: Wrong resource type."), std::string::npos)
        << readFile(err);
    ASSERT_TRUE(running(box));

    ::kill(game.pid(), SIGTERM);
    const std::optional<int> code = game.waitExit(20s);
    EXPECT_EQ(code, std::optional<int>(128 + SIGTERM)) << readFile(err);
    // The box went with it (its orphan is reaped by whoever adopts it).
    for (int i = 0; i < 100 && running(box); ++i) std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(running(box)) << "the box stays on screen";
    if (running(box)) ::kill(box, SIGKILL);
  }
}

}  // namespace
