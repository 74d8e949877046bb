// Crash reports written by the dump writers into the current folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>

#include "TestSupport.h"
#include "logic/CrashDump.h"

namespace fs = std::filesystem;

namespace {

using test::readFile;

// Calls the dump writers directly, and once through a real fatal signal, then checks the report
// files and the messages on standard output. The writers are given no path and write to the
// current folder, so the fixture moves the process into a temporary folder and moves it back in
// TearDown, before that folder object is destroyed. Standard output is captured around each direct
// call to a writer, and the report is then read back from disk. Full reports get a dated name and
// are found by pattern, while the small one has the fixed name MiniDump.dmp.
class CrashDumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previous = fs::current_path();
    fs::current_path(m_dir.path());
  }
  void TearDown() override { fs::current_path(m_previous); }
  // The pattern must match the whole file name, and subfolders are not searched.
  std::vector<fs::path> files(const std::string& pattern) const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(m_dir.path()))
      if (std::regex_match(entry.path().filename().string(), std::regex(pattern)))
        out.push_back(entry.path());
    return out;
  }

  test::TempDir m_dir;
  fs::path m_previous;
};

TEST_F(CrashDumpTest, FullReportIsTimeStampedWithBacktraceAndMemoryMap) {
  testing::internal::CaptureStdout();
  Engine::writeMaxiDump(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Minidump created.\n");
  const auto found = files(R"(MaxiDump\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.dmp)");
  ASSERT_EQ(found.size(), 1u);
  const std::string text = readFile(found[0]);
  EXPECT_NE(text.find("Crash report (full)"), std::string::npos);
  // A null context is allowed and means that no signal led to the report.
  EXPECT_NE(text.find("Signal: none"), std::string::npos);
  EXPECT_NE(text.find("Backtrace:\n"), std::string::npos);
  EXPECT_NE(text.find("Memory map:\n"), std::string::npos);
  EXPECT_NE(text.find("test_Engine"), std::string::npos);  // a frame of this program
}

TEST_F(CrashDumpTest, SmallReportReplacesTheLastAndKeepsOnlyModulesOnTheStack) {
  std::ofstream("MiniDump.dmp") << "old";
  // A made-up context: no signal is raised, and the number only has to turn up in the report as
  // Signal: 11.
  const pf::CrashContext context{11, reinterpret_cast<void*>(0x10)};
  testing::internal::CaptureStdout();
  Engine::writeMiniDump(&context);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Excluding module: "), std::string::npos);  // libc's maths, for one
  EXPECT_NE(out.find("Minidump created.\n"), std::string::npos);

  const std::string text = readFile(m_dir.path() / "MiniDump.dmp");
  EXPECT_EQ(text.find("old"), std::string::npos);
  EXPECT_NE(text.find("Signal: 11"), std::string::npos);
  // The memory map belongs to the full report alone.
  EXPECT_EQ(text.find("Memory map:"), std::string::npos);
  // Every module listed is on the stack.
  const std::string modules = text.substr(text.find("Modules:\n") + 9);
  // The text taken starts after the 9 characters of the heading and runs to the end of the report,
  // so the module list has to stay its last section: any line after it without the mark would
  // fail.
  std::istringstream lines(modules);
  for (std::string line; std::getline(lines, line);)
    EXPECT_NE(line.find("(on the stack)"), std::string::npos) << line;
}

// A name planted where the report goes (a link to another file, or a second
// name of one) is replaced by a new report; the other file keeps its bytes.
TEST_F(CrashDumpTest, APlantedLinkOrSecondNameIsNeitherFollowedNorEmptied) {
  for (const bool symbolic : {true, false}) {
    SCOPED_TRACE(symbolic ? "symbolic link" : "hard link");
    const fs::path victim = m_dir.path() / "victim.txt";
    std::ofstream(victim) << "precious";
    // Clears the report left by the round before, since a link cannot be created over an existing
    // name; in the first round there is nothing to remove, which is no error.
    fs::remove("MiniDump.dmp");
    if (symbolic)
      fs::create_symlink(victim, "MiniDump.dmp");
    else
      fs::create_hard_link(victim, "MiniDump.dmp");
    testing::internal::CaptureStdout();
    Engine::writeMiniDump(nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Minidump created."), std::string::npos);
    // In the hard link round both names share one file, so opening the report for overwriting
    // would have emptied this one too. Unchanged bytes show that the name was given a new file.
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_FALSE(fs::is_symlink("MiniDump.dmp"));
    EXPECT_NE(readFile(m_dir.path() / "MiniDump.dmp").find("Crash report"), std::string::npos);
    fs::remove(victim);
  }
}

TEST_F(CrashDumpTest, CallbackRefusesMissingItems) {
  bool write = true;
  pf::CrashModule module{"/lib/x.so", true};
  // The context is null in all three calls and does not matter; the module and the write flag are
  // both required.
  EXPECT_FALSE(Engine::miniDumpCallback(nullptr, nullptr, &write));
  EXPECT_FALSE(Engine::miniDumpCallback(nullptr, &module, nullptr));
  EXPECT_TRUE(Engine::miniDumpCallback(nullptr, &module, &write));
  EXPECT_TRUE(write);
}

TEST_F(CrashDumpTest, AFileThatCannotBeCreatedIsReported) {
  // A folder cannot be opened as a file for writing, so creation fails whatever rights the user
  // running the test has.
  fs::create_directory("MiniDump.dmp");  // a folder in the way
  testing::internal::CaptureStdout();
  Engine::writeMiniDump(nullptr);
  // The pattern has to match the entire output, so the success message must be absent as well; the
  // error number itself is left open.
  EXPECT_TRUE(std::regex_match(testing::internal::GetCapturedStdout(),
                               std::regex(R"(CreateFile failed\. Error: \d+ \n)")));
}

TEST_F(CrashDumpTest, AFatalSignalWritesTheSmallReportAndStillEndsTheProcess) {
  // The statement runs in a child process, so neither the installed handler nor the signal touches
  // the test program. The child must die from SIGILL itself: a handler that wrote the report and
  // then exited normally would fail here.
  EXPECT_EXIT(
      {
        Engine::installCrashDumpHandler();
        std::raise(SIGILL);
      },
      testing::KilledBySignal(SIGILL), "");
  // The child worked in the same temporary folder, so its report can be read here after its death.
  const std::string text = readFile(m_dir.path() / "MiniDump.dmp");
  EXPECT_NE(text.find("Signal: " + std::to_string(SIGILL)), std::string::npos) << text;
}

}  // namespace
