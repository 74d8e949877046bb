// The single-instance handshake between real processes: the test process
// listens and pumps its messages while a forked child plays the second copy.
// The instance lock against real lock holders (the `flock` tool, a forked
// copy).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Platform/pfSingleInstance.h"
#include "Platform/pfWindow.h"
#include "TestSupport.h"

namespace {

std::vector<pf::Message> g_seen;

pf::LResult recordingProc(pf::WindowHandle w, unsigned msg, pf::WParam wp, pf::LParam lp) {
  g_seen.push_back(pf::Message{w, msg, wp, lp});
  return pf::defWindowProc(w, msg, wp, lp);
}

// Runs `body` in a child process; its result becomes the exit code.
pid_t runChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}

// Pumps our messages until the child ends; its exit code, or -1 on a time-out.
int pumpUntilExit(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    pf::Message m;
    while (pf::peekMessage(m)) {
      pf::translateMessage(m);
      pf::dispatchMessage(m);
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    usleep(2000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::selectBackend(pf::Backend::Headless);
    pf::clearMessageQueue();
    g_seen.clear();
    // Unique per process: CTest runs test cases side by side.
    m_class = L"Instance_Test_" + std::to_wstring(getpid());
    ASSERT_TRUE(
        pf::registerClass(pf::WindowClass{0, recordingProc, &m_instance, nullptr, m_class}));
    m_window = pf::createWindow(m_class, L"first copy", pf::STYLE_CAPTION);
    ASSERT_NE(m_window, nullptr);
    pf::showWindow(m_window, pf::Show::Normal);
    ASSERT_TRUE(pf::listenForInstances(m_class, m_window));
  }
  void TearDown() override {
    pf::stopListening(m_class);
    pf::destroyWindow(m_window);
    pf::unregisterClass(m_class, &m_instance);
    pf::clearMessageQueue();
  }

  int activateFromChild(const std::wstring& className) {
    const pid_t pid = runChild([&] { return pf::activateRunningInstance(className) ? 0 : 1; });
    EXPECT_GT(pid, 0);
    return pumpUntilExit(pid);
  }

  pf::Instance m_instance;
  std::wstring m_class;
  pf::WindowHandle m_window = nullptr;
};

TEST_F(SingleInstanceTest, MinimisedWindowIsRestoredThroughItsProcedure) {
  pf::showWindow(m_window, pf::Show::Minimise);
  EXPECT_EQ(activateFromChild(m_class), 0);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].message, pf::MSG_SYSCOMMAND);
  EXPECT_EQ(g_seen[0].wParam, pf::SYSCMD_RESTORE);
  EXPECT_FALSE(pf::isMinimised(m_window));
}

TEST_F(SingleInstanceTest, ShownWindowIsBroughtToTheFront) {
  pf::WindowHandle other = pf::createWindow(m_class, L"other", 0);
  ASSERT_TRUE(pf::setForeground(other));
  EXPECT_EQ(activateFromChild(m_class), 0);
  EXPECT_TRUE(pf::isForeground(m_window));
  EXPECT_TRUE(g_seen.empty());  // nothing is sent when it is not minimised
  pf::destroyWindow(other);
}

TEST_F(SingleInstanceTest, OtherClassNamesAndOtherListenersAreSeparate) {
  // A copy of a differently named program gets no answer from us...
  EXPECT_EQ(activateFromChild(m_class + L"_other"), 1);
  // ...and the name we hold cannot be taken by another process.
  const pid_t pid = runChild([&] {
    pf::stopListening(m_class);  // forget the record forked from us; the socket stays ours
    return pf::listenForInstances(m_class, nullptr) ? 0 : 1;
  });
  EXPECT_EQ(pumpUntilExit(pid), 1);
  EXPECT_TRUE(g_seen.empty());
}

TEST_F(SingleInstanceTest, NamesOfStoppedOrDeadListenersAnswerFalseAtOnce) {
  pf::stopListening(m_class);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(pf::activateRunningInstance(m_class));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));

  // A copy that died holding the name leaves nothing behind.
  const std::wstring dead = m_class + L"_dead";
  const pid_t pid = runChild([&] { return pf::listenForInstances(dead, nullptr) ? 0 : 1; });
  ASSERT_EQ(pumpUntilExit(pid), 0);
  start = std::chrono::steady_clock::now();
  EXPECT_FALSE(pf::activateRunningInstance(dead));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_TRUE(pf::listenForInstances(dead, m_window));
  pf::stopListening(dead);
}

TEST_F(SingleInstanceTest, LongClassNamesStillWork) {
  const std::wstring longName = m_class + std::wstring(300, L'x') + L"\u00e9.exe";
  ASSERT_TRUE(pf::registerClass(pf::WindowClass{0, recordingProc, &m_instance, nullptr, longName}));
  pf::WindowHandle w = pf::createWindow(longName, L"long", 0);
  pf::showWindow(w, pf::Show::Minimise);
  ASSERT_TRUE(pf::listenForInstances(longName, w));
  EXPECT_EQ(activateFromChild(longName), 0);
  EXPECT_FALSE(pf::isMinimised(w));
  pf::stopListening(longName);
  pf::destroyWindow(w);
  pf::unregisterClass(longName, &m_instance);
}

// The lock of one class name, in a runtime folder of the test's own.
class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_runtime = m_root.path() / "run";
    std::filesystem::create_directory(m_runtime);
    ::chmod(m_runtime.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    ::setenv("TMPDIR", m_root.path().c_str(), 1);
    m_class = L"Lock_Test_" + std::to_wstring(getpid());
  }
  void TearDown() override {
    pf::unlockInstance(m_class);
    ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("TMPDIR");
  }

  test::TempDir m_root;
  std::filesystem::path m_runtime;
  std::wstring m_class;
};

TEST_F(InstanceLockTest, OneHolderAtATimeUntilItLetsGoOrEnds) {
  const std::string path = pf::instanceLockPath(m_class);
  EXPECT_EQ(path,
            m_runtime.string() + "/pf-instance-lock_test_" + std::to_string(getpid()) + ".lock");
  EXPECT_EQ(pf::lockInstance(m_class), pf::InstanceLock::Taken);
  EXPECT_EQ(pf::lockInstance(m_class), pf::InstanceLock::Taken) << "ours already";
  EXPECT_FALSE(test::lockIsFree(path));
  pf::unlockInstance(m_class);
  EXPECT_TRUE(test::lockIsFree(path));

  // Held by another copy: refused without waiting, taken once that copy ends.
  {
    test::HeldLock other(path);
    ASSERT_TRUE(other.held());
    EXPECT_EQ(pf::lockInstance(m_class), pf::InstanceLock::HeldElsewhere);
  }
  EXPECT_EQ(pf::lockInstance(m_class), pf::InstanceLock::Taken);
}

TEST_F(InstanceLockTest, ProgramsStartedByTheHolderDoNotKeepTheLock) {
  ASSERT_EQ(pf::lockInstance(m_class), pf::InstanceLock::Taken);
  test::ChildProcess started({"sleep", "600"});  // as a web page opener would be
  ASSERT_TRUE(started.started());
  pf::unlockInstance(m_class);
  EXPECT_TRUE(test::lockIsFree(pf::instanceLockPath(m_class)));
}

TEST_F(InstanceLockTest, WithoutAPrivateRuntimeFolderAPrivateFolderOfOurOwnIsUsed) {
  const std::string fallback =
      (m_root.path() / ("pf-runtime-" + std::to_string(getuid()))).string();
  const std::string file = "/pf-instance-lock_test_" + std::to_string(getpid()) + ".lock";
  ::chmod(m_runtime.c_str(), 0755);  // open to others: not a runtime folder
  for (const char* runtime : {"", "relative/run", m_runtime.c_str()}) {
    SCOPED_TRACE(runtime);
    ::setenv("XDG_RUNTIME_DIR", runtime, 1);
    EXPECT_EQ(pf::instanceLockPath(m_class), fallback + file);
  }
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(pf::lockInstance(m_class), pf::InstanceLock::Taken);
  struct stat st {};
  ASSERT_EQ(::lstat(fallback.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(InstanceLockTest, AFallbackFolderSomeoneElseCouldEnterIsNeverUsed) {
  ::unsetenv("XDG_RUNTIME_DIR");
  const std::filesystem::path fallback = m_root.path() / ("pf-runtime-" + std::to_string(getuid()));
  // Made before us and left open, or a link planted in its place.
  std::filesystem::create_directory(fallback);
  ::chmod(fallback.c_str(), 0777);
  EXPECT_EQ(pf::instanceLockPath(m_class), "");
  EXPECT_EQ(pf::lockInstance(m_class), pf::InstanceLock::Unavailable);
  std::filesystem::remove(fallback);
  std::filesystem::create_directory_symlink(m_runtime, fallback);
  EXPECT_EQ(pf::lockInstance(m_class), pf::InstanceLock::Unavailable);
  EXPECT_TRUE(std::filesystem::is_empty(m_runtime));
}

TEST_F(InstanceLockTest, NamesThatCannotBeFileNamesAreHashed) {
  for (const std::wstring& name : {m_class + L"/../escape", m_class + std::wstring(300, L'x')}) {
    const std::string path = pf::instanceLockPath(name);
    EXPECT_EQ(path.rfind(m_runtime.string() + "/pf-instance-#", 0), 0u) << path;
    EXPECT_EQ(path.find('/', m_runtime.string().size() + 1), std::string::npos) << path;
    EXPECT_EQ(pf::lockInstance(name), pf::InstanceLock::Taken);
    pf::unlockInstance(name);
  }
}

}  // namespace
