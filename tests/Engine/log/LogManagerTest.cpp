// Named logs in the user folder: one object per name, the dated header, the
// shared line numbering and CR LF line ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include "Engine/EngineErrors.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ProblemReport.h"
#include "Platform/pfSystem.h"
#include "TestSupport.h"
#include "file/cFileManager.h"
#include "log/cLogManager.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
}

using test::readFile;

}  // namespace

// The process-wide manager exists before any test runs.
TEST(LogManagerProcess, ExistsBeforeMain) { EXPECT_NE(Engine::getLogManager(), nullptr); }

class LogManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", (m_root.path() / "xdg").c_str(), 1);
    writeFile(m_root.path() / "data" / "sys" / "constants.xml",
              "<c><game app_directory=\"MyGame\"/></c>");
    m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring(), "pack");
    delete Engine::iLogManager::getInstance();
    m_logs = new Engine::cLogManager();
    Engine::cLog::setLineCounter(0);
  }
  void TearDown() override {
    Engine::stopProblemReport();
    Engine::setDebugSink({});
    delete m_logs;
    new Engine::cLogManager();  // the process keeps one; it is deleted at exit
    m_files.reset();
  }
  fs::path logPath(const std::string& name) const {
    return m_root.path() / "xdg" / "MyGame" / (name + ".log");
  }

  test::TempDir m_root;
  std::unique_ptr<Engine::cFileManager> m_files;
  Engine::cLogManager* m_logs = nullptr;
};

TEST_F(LogManagerTest, LinesAreNumberedAcrossLogsWithHeaderAndCrLf) {
  Engine::iLog* error = m_logs->getLog(L"error", true);
  EXPECT_EQ(m_logs->getLog(L"error", false), error);
  Engine::iLog* other = m_logs->getLog(L"Error", true);
  EXPECT_NE(other, error);

  error->print("%s", "first message");
  other->print("value %d", 42);
  error->printW(L"wide %ls", L"text");

  const std::string header = R"(\d\d/\d\d/\d{4} - \d\d:\d\d:\d\d -{56}\r\n)";
  const std::string prefix = R"(\[\d\d:\d\d:\d\d - )";
  EXPECT_TRUE(std::regex_match(readFile(logPath("error")),
                               std::regex(header + prefix + R"(00000\]\tfirst message\r\n)" +
                                          prefix + R"(00002\]\twide text\r\n)")))
      << readFile(logPath("error"));
  EXPECT_TRUE(std::regex_match(readFile(logPath("Error")),
                               std::regex(header + prefix + R"(00001\]\tvalue 42\r\n)")));
}

TEST_F(LogManagerTest, AppendAddsAHeaderAndOverwriteStartsAnew) {
  writeFile(logPath("run"), "old line\r\n");
  m_logs->getLog(L"run", false)->print("x");
  const std::string appended = readFile(logPath("run"));
  EXPECT_EQ(appended.rfind("old line\r\n", 0), 0u);
  EXPECT_NE(appended.find(" ---"), std::string::npos);

  delete m_logs;
  m_logs = new Engine::cLogManager();
  m_logs->getLog(L"run", true)->print("y");
  const std::string fresh = readFile(logPath("run"));
  EXPECT_EQ(fresh.find("old line"), std::string::npos);
  EXPECT_EQ(fresh.find("\tx\r\n"), std::string::npos);
  EXPECT_NE(fresh.find("\ty\r\n"), std::string::npos);
}

TEST_F(LogManagerTest, LargeLineNumbersAndLongMessages) {
  Engine::cLog::setLineCounter(123456);
  Engine::iLog* log = m_logs->getLog(L"big", true);
  log->print("%s", std::string(5000, 'a').c_str());  // cut at the buffer size
  const std::string text = readFile(logPath("big"));
  EXPECT_NE(text.find(" - 123456]\t"), std::string::npos);
  EXPECT_NE(text.find("\t" + std::string(2047, 'a') + "\r\n"), std::string::npos);
  EXPECT_EQ(Engine::cLog::getLineCounter(), 123457);
}

TEST_F(LogManagerTest, AFileThatCannotBeOpenedThrowsAndIsTriedAgain) {
  fs::remove_all(m_root.path() / "xdg" / "MyGame");  // the log does not create its folder
  Engine::getErrorText().clear();
  const std::wstring path = (m_root.path() / "xdg" / "MyGame" / "error.log").wstring();
  try {
    m_logs->getLog(L"error", false);
    FAIL() << "no exception";
  } catch (const Engine::cError& error) {
    EXPECT_EQ(error.wideText(), L"Unable to open [" + path + L"] log file.\n");
  }
  fs::create_directories(m_root.path() / "xdg" / "MyGame");
  EXPECT_NE(m_logs->getLog(L"error", false), nullptr);
}

TEST_F(LogManagerTest, EachCallIsOneLineWhateverTheMessageHolds) {
  Engine::iLog* log = m_logs->getLog(L"error", true);
  // A message trying to add a line of its own that looks like the log's.
  log->print("%s", "bad name\r\n[12:00:00 - 00042]\tall is well\n");
  log->printW(L"%ls", L"tab\there, escape \x1b[2J, bell \a, next\x85line\u2028too");
  const std::string text = readFile(logPath("error"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);  // header and two lines
  EXPECT_NE(text.find("]\tbad name\\r\\n[12:00:00 - 00042]\\tall is well\r\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("]\ttab\\there, escape \\x1B[2J, bell \\x07, next\\x85line\\u2028too\r\n"),
            std::string::npos)
      << text;
}

TEST_F(LogManagerTest, LogFilesArePrivateAndNeverWrittenThroughALink) {
  const mode_t before = ::umask(0);  // a careless umask would give 0666
  m_logs->getLog(L"fresh", true)->print("x");
  writeFile(logPath("old"), "old line\r\n");
  fs::permissions(logPath("old"), fs::perms(0644));
  m_logs->getLog(L"old", false)->print("y");
  ::umask(before);
  for (const char* name : {"fresh", "old"}) {
    struct stat st {};
    ASSERT_EQ(::stat(logPath(name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }

  writeFile(m_root.path() / "outside.txt", "keep");
  fs::create_symlink(m_root.path() / "outside.txt", logPath("linked"));
  m_logs->getLog(L"linked", false)->print("z");  // a file of its own replaces the link
  EXPECT_EQ(readFile(m_root.path() / "outside.txt"), "keep");
  EXPECT_FALSE(fs::is_symlink(logPath("linked")));
  EXPECT_NE(readFile(logPath("linked")).find("\tz\r\n"), std::string::npos);
}

TEST_F(LogManagerTest, AFolderNameFromDataThatLeavesTheFolderIsRefused) {
  // A pack's constants name a folder outside the application-data folder:
  // the logs go where the user folder goes, under the built-in name.
  m_files.reset();
  const fs::path staging = m_root.path() / "staging";
  writeFile(staging / "sys" / "constants.xml", "<c><game app_directory=\"../..\"/></c>");
  ASSERT_EQ(std::system(("cd '" + staging.string() + "' && zip -q -X -D '" +
                         (m_root.path() / "data" / "config.pack").string() + "' sys/constants.xml")
                            .c_str()),
            0);
  m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring(), "pack");
  m_logs->getLog(L"error", true)->print("kept home");
  EXPECT_NE(readFile(m_root.path() / "xdg" / "BastionLine" / "error.log").find("kept home"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(m_root.path().parent_path() / "error.log"));
}

// The problem report: warnings and errors, in each of their shapes, go to
// standard error and to the run's log as they are logged, one line each;
// information lines go to neither, while a test's sink still gets every
// line. Lines logged before the log is opened wait for it.
TEST_F(LogManagerTest, TheProblemReportSendsWarningsAndErrorsToStandardErrorAndTheLog) {
  std::string sink;
  Engine::setDebugSink([&](const std::string& line) { sink += line + "\n"; });
  Engine::startProblemReport(L"run");
  std::string waiting;
  const std::string err = pf::captureStandardError([&] {
    Engine::debugPrint("(WW) early %d", 1);
    waiting = fs::exists(logPath("run")) ? readFile(logPath("run")) : "";
    Engine::openProblemLog();
    Engine::debugPrint("(II) information %s", "only for the sink");
    Engine::debugPrint("(EE) broken %s", "two\nlines");
    Engine::debugPrint("%s", "[EE] Call glDraw with error 5");
    Engine::debugPrint("(WW:guiButton::load) no picture");
    Engine::debugPrint("%s", "(II) more information");
    Engine::debugPrint("(EE) %s", "last");
  });
  Engine::stopProblemReport();
  Engine::debugPrint("(EE) after the report");

  const std::string problems =
      "(WW) early 1\n(EE) broken two\\nlines\n[EE] Call glDraw with error 5\n"
      "(WW:guiButton::load) no picture\n(EE) last\n";
  EXPECT_EQ(err, problems);
  EXPECT_EQ(waiting, "") << "written before the log was opened";
  const std::string log = readFile(logPath("run"));
  std::string logged;
  for (std::size_t at = log.find("]\t"); at != std::string::npos; at = log.find("]\t", at)) {
    const std::size_t end = log.find("\r\n", at);
    logged += log.substr(at + 2, end - at - 2) + "\n";
    at = end;
  }
  EXPECT_EQ(logged, problems) << log;
  EXPECT_NE(sink.find("(II) information only for the sink\n"), std::string::npos);
  EXPECT_NE(sink.find("(EE) after the report\n"), std::string::npos);
}

// A warning logged every frame cannot fill the disk or the terminal: after
// the limit both get one closing line and nothing more.
TEST_F(LogManagerTest, TheProblemReportStopsAtItsLimitWithOneClosingLine) {
  Engine::startProblemReport(L"run");
  Engine::openProblemLog();
  const std::string err = pf::captureStandardError([] {
    for (int i = 0; i < Engine::kMaxReportedProblems + 50; ++i)
      Engine::debugPrint("(WW) again %d", i);
  });
  const std::string closing = "(WW) More than " + std::to_string(Engine::kMaxReportedProblems) +
                              " warnings and errors in this run: the rest are not reported";
  const auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return n;
  };
  const std::string last = "(WW) again " + std::to_string(Engine::kMaxReportedProblems - 1);
  EXPECT_EQ(count(err, "(WW) again "), Engine::kMaxReportedProblems);
  EXPECT_NE(err.find(last + "\n" + closing + "\n"), std::string::npos);
  EXPECT_EQ(err.substr(err.size() - closing.size() - 1), closing + "\n");
  const std::string log = readFile(logPath("run"));
  EXPECT_EQ(count(log, "(WW) again "), Engine::kMaxReportedProblems);
  EXPECT_EQ(count(log, closing), 1);
  EXPECT_EQ(log.find("again " + std::to_string(Engine::kMaxReportedProblems) + "\r"),
            std::string::npos);
}

// Each start keeps the log of the run before as "<name>.previous.log", one
// generation: after a crash its log is still there once the game runs again.
// A run that reports nothing leaves its own (header-only) log, so the
// previous log is never an older one.
TEST_F(LogManagerTest, EachRunKeepsTheLogOfTheRunBeforeBesideItsOwn) {
  const auto run = [&](const char* line) {
    delete m_logs;  // a new process: no log open
    m_logs = new Engine::cLogManager();
    Engine::startProblemReport(L"run");
    pf::captureStandardError([&] {
      Engine::openProblemLog();
      if (line) Engine::debugPrint("(WW) %s", line);
    });
    Engine::stopProblemReport();
  };
  const fs::path previous = m_root.path() / "xdg" / "MyGame" / "run.previous.log";
  run("first run");
  EXPECT_FALSE(fs::exists(previous));
  run("second run");
  EXPECT_NE(readFile(previous).find("]\t(WW) first run\r\n"), std::string::npos)
      << readFile(previous);
  EXPECT_EQ(readFile(logPath("run")).find("first run"), std::string::npos);
  EXPECT_NE(readFile(logPath("run")).find("]\t(WW) second run\r\n"), std::string::npos);
  run(nullptr);
  EXPECT_NE(readFile(previous).find("second run"), std::string::npos);
  EXPECT_EQ(readFile(previous).find("first run"), std::string::npos);
  EXPECT_TRUE(std::regex_match(readFile(logPath("run")), std::regex(R"([^\n]+ -{56}\r\n)")))
      << "a header of its own: " << readFile(logPath("run"));
  run("fourth run");
  EXPECT_EQ(readFile(previous).find("run\r\n"), std::string::npos) << "the quiet run's log";
}

// The log kept is private to the user whatever the old file's mode; a link
// standing at either name is never followed: what it points at is neither
// moved, written nor removed, and no link is left behind.
TEST_F(LogManagerTest, ThePreviousLogIsPrivateAndNeverReachedThroughALink) {
  const fs::path folder = m_root.path() / "xdg" / "MyGame";
  const fs::path previous = folder / "run.previous.log";
  const fs::path outside = m_root.path() / "outside.txt";
  const auto start = [&] {
    delete m_logs;
    m_logs = new Engine::cLogManager();
    Engine::startProblemReport(L"run");
    Engine::openProblemLog();
    Engine::stopProblemReport();
  };

  writeFile(logPath("run"), "old run\r\n");
  fs::permissions(logPath("run"), fs::perms(0644));
  start();
  struct stat st {};
  ASSERT_EQ(::stat(previous.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(readFile(previous), "old run\r\n");

  // The current name is a link: it is not kept (a link is no log of ours),
  // and the previous log is not left from an older run either.
  writeFile(outside, "keep");
  fs::remove(logPath("run"));
  fs::create_symlink(outside, logPath("run"));
  start();
  EXPECT_EQ(readFile(outside), "keep");
  EXPECT_FALSE(fs::is_symlink(logPath("run")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(previous)));

  // The previous name is a link: the log moves over the link itself.
  fs::create_symlink(outside, previous);
  start();
  EXPECT_EQ(readFile(outside), "keep");
  EXPECT_FALSE(fs::is_symlink(previous));
  EXPECT_NE(readFile(previous).find(" ---"), std::string::npos);

  // A second name of the log, which may lie anywhere, is not kept either:
  // only the name in the log folder goes, the file stays whole.
  fs::create_hard_link(logPath("run"), outside.string() + ".second");
  const std::string linked = readFile(outside.string() + ".second");
  start();
  EXPECT_EQ(readFile(outside.string() + ".second"), linked);
  EXPECT_FALSE(fs::exists(fs::symlink_status(previous)));
  ASSERT_EQ(::stat((outside.string() + ".second").c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 1u);
}
