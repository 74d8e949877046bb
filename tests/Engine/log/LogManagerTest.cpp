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
