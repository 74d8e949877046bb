// The game executable as a user starts it: single instance across processes
// and start-up errors reported with a non-zero exit.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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
  Process(const fs::path& program, const fs::path& stderrFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    if (posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv, environ) != 0) m_pid = -1;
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
    if (line.size() >= name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0)
      return true;
  return false;
}

class GameProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kGame)) << kGame;
    setenv("XDG_DATA_HOME", (m_dir.path() / "user").c_str(), 1);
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
      fs::create_directory_symlink(fs::path(GAME_SOURCE_DIR) / "data", program.parent_path() / "data");
    return program;
  }
  static std::string classNameOf(const fs::path& program) {
    return "tarvosh_" + program.filename().string();
  }

  test::TempDir m_dir;
};

TEST_F(GameProcess, SecondCopyHandsOverAndExitsZero) {
  const fs::path game = installCopy("handover");
  const std::string className = classNameOf(game);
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
  // A copy with no data folder beside it cannot find its constants.
  const fs::path lonely = m_dir.path() / "lonely" / "game-lonely";
  fs::create_directories(lonely.parent_path());
  fs::copy_file(kGame, lonely);
  Process game(lonely, m_dir.path() / "lonely.err");
  const std::optional<int> code = game.waitExit(20s);
  ASSERT_TRUE(code);
  EXPECT_NE(*code, 0);
  EXPECT_NE(readFile(m_dir.path() / "lonely.err").find("Error: "), std::string::npos);
}

}  // namespace
