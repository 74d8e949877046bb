// Clock and sleep seams, folders, language, the web opener and the online check.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/pfSystem.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Sets (or with nullopt removes) an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is copied before the change, because setenv may invalidate the pointer getenv
  // returned. An empty string sets the variable to empty, which differs from removing it with
  // nullopt.
  ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  // An empty m_old means the variable did not exist before, so it is removed again instead of
  // being left as an empty string.
  ~ScopedEnv() {
    if (m_old)
      setenv(m_name.c_str(), m_old->c_str(), 1);
    else
      unsetenv(m_name.c_str());
  }

 private:
  std::string m_name;
  std::optional<std::string> m_old;
};

TEST(SystemClock, SeamsReplaceClockSleepYieldAndOnlineCheck) {
  pf::setClock([] { return std::int64_t{1234567}; });
  EXPECT_EQ(pf::currentTimeMs(), 1234567);
  // Both time functions read the one replaced clock: 1234567 ms times 10000 units of 100 ns is
  // 12345670000.
  EXPECT_EQ(pf::currentTime100ns(), 12345670000);

  std::vector<std::uint32_t> slept;
  int yields = 0;
  // This lambda and the yielder capture locals by reference, so they must be taken out again
  // before the test returns.
  pf::setSleeper([&](std::uint32_t ms) { slept.push_back(ms); });
  pf::setYielder([&] { ++yields; });
  pf::sleepMs(5);
  pf::sleepMs(0);
  pf::yieldThread();
  // A sleep of 0 still reaches the sleeper and is not turned into a yield, which is why yields
  // stays at 1.
  EXPECT_EQ(slept, (std::vector<std::uint32_t>{5, 0}));
  EXPECT_EQ(yields, 1);

  pf::setOnlineCheck([] { return false; });
  EXPECT_FALSE(pf::isNetworkAlive());
  pf::setOnlineCheck([] { return true; });
  EXPECT_TRUE(pf::isNetworkAlive());

  // An empty function puts the real implementation back. The checks that follow depend on this, as
  // do later tests in the same process.
  pf::setClock({});
  pf::setSleeper({});
  pf::setYielder({});
  pf::setOnlineCheck({});
  const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
  // The real clock counts from the same epoch as system_clock, and the 1000 ms tolerance absorbs
  // the time between the two readings.
  EXPECT_NEAR(static_cast<double>(pf::currentTimeMs()), static_cast<double>(wall), 1000.0);
  EXPECT_NEAR(static_cast<double>(pf::currentTime100ns() / 10000), static_cast<double>(wall),
              1000.0);

  const auto before = std::chrono::steady_clock::now();
  pf::sleepMs(20);
  // Measured on the steady clock, which wall-clock adjustments cannot move. There is no upper
  // bound, because a busy machine may oversleep.
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(20));
  pf::yieldThread();
  pf::isNetworkAlive();  // answers from the real interfaces without failing
}

TEST(SystemPaths, ExecutablePathIsThisTestProgram) {
  const fs::path path(pf::executablePath());
  EXPECT_TRUE(path.is_absolute());
  // Tied to the name of the test binary, so renaming that target means changing this line.
  EXPECT_EQ(path.filename(), "test_Platform");
  EXPECT_TRUE(fs::exists(path));
}

TEST(SystemPaths, AppDataFolderFollowsXdgAndIsCreatedPrivate) {
  test::TempDir temp;
  // With a mask of 022 a folder created with default permissions would end up 0755, so the 0700
  // checks prove that the private mode is asked for. The mask belongs to the whole process and is
  // restored at the end.
  const mode_t oldMask = umask(022);
  {
    const fs::path wanted = temp.path() / "data" / "home";
    ScopedEnv xdg("XDG_DATA_HOME", wanted.string() + "//");
    EXPECT_EQ(fs::path(pf::appDataFolder()), wanted);  // no trailing separator
    struct stat st {};
    ASSERT_EQ(stat(wanted.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The missing parent is created on the way and has to be just as private as the folder itself.
    ASSERT_EQ(stat((temp.path() / "data").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(fs::path(pf::appDataFolder()), wanted);  // an existing folder is fine
  }
  {
    // A relative XDG_DATA_HOME is ignored in favour of ~/.local/share.
    ScopedEnv xdg("XDG_DATA_HOME", std::string("relative/share"));
    ScopedEnv home("HOME", temp.path().string() + "/");
    EXPECT_EQ(fs::path(pf::appDataFolder()), temp.path() / ".local" / "share");
    EXPECT_TRUE(fs::is_directory(temp.path() / ".local" / "share"));
  }
  {
    // A file in the way: no folder, and the reason is recorded.
    std::ofstream(temp.path() / "file") << "x";
    // No directory can be created beneath a regular file, so creation fails here whatever rights
    // the user has.
    ScopedEnv xdg("XDG_DATA_HOME", (temp.path() / "file" / "sub").string());
    // Cleared first, so any text found afterwards was recorded by this call.
    pf::setLastErrorText("");
    EXPECT_EQ(pf::appDataFolder(), L"");
    EXPECT_FALSE(pf::lastErrorText().empty());
    EXPECT_EQ(pf::lastErrorText().back(), '\n');
  }
  umask(oldMask);
}

TEST(SystemLanguage, PrimaryLanguageFromTheLocaleVariables) {
  struct Row {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    int expected;
  };
  // The region and encoding do not affect the number: zh_TW and zh_CN both give 4, de_DE and de_AT
  // both 7. C, POSIX, an unknown language and no variable at all fall back to 9, the same as
  // en_GB.
  const Row rows[] = {
      {nullptr, nullptr, "de_DE.UTF-8", 7},
      {nullptr, nullptr, "en_GB.UTF-8", 9},
      {nullptr, nullptr, "fr_CA", 12},
      {nullptr, nullptr, "zh_TW.UTF-8", 4},
      {nullptr, nullptr, "zh_CN.GB18030", 4},
      {nullptr, nullptr, "pt_BR.UTF-8", 22},
      {nullptr, nullptr, "es_ES@euro", 10},
      {nullptr, nullptr, "ja_JP.eucJP", 17},
      {nullptr, nullptr, "ko_KR", 18},
      {nullptr, nullptr, "ru_RU.KOI8-R", 25},
      {nullptr, nullptr, "hu_HU", 14},
      {nullptr, nullptr, "it", 16},
      {nullptr, nullptr, "C", 9},
      {nullptr, nullptr, "POSIX", 9},
      {nullptr, nullptr, "xx_YY", 9},
      {nullptr, nullptr, nullptr, 9},
      {"de_AT.UTF-8", "fr_FR", "it_IT", 7},  // LC_ALL first
      {"", "fr_FR.UTF-8", "it_IT", 12},      // an empty value is skipped
      {nullptr, "ru_RU", "ja_JP", 25},       // then LC_MESSAGES
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << (row.lcAll ? row.lcAll : "-") << " / "
                                    << (row.lcMessages ? row.lcMessages : "-") << " / "
                                    << (row.lang ? row.lang : "-"));
    // A null entry removes the variable and "" sets it to empty, two cases that the table keeps
    // apart.
    auto value = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
    // All three variables are controlled in each row, so the locale of the machine cannot leak in.
    // They are restored when the row ends.
    ScopedEnv a("LC_ALL", value(row.lcAll));
    ScopedEnv m("LC_MESSAGES", value(row.lcMessages));
    ScopedEnv l("LANG", value(row.lang));
    EXPECT_EQ(pf::userPrimaryLanguage(), row.expected);
  }
}

TEST(SystemWeb, OnlyHttpAndHttpsAddressesReachTheOpener) {
  std::vector<std::vector<std::string>> launched;
  // The replacement records the argument list and reports success, so no browser starts and a
  // refused address shows up as an empty list.
  pf::setWebOpener([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  struct Row {
    std::string url;
    bool accepted;
  };
  const Row rows[] = {
      {"http://example.com/page?a=1&b=2", true},
      {"HTTPS://Example.com/x y;$(id)`id`", true},  // passed on as one argument
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/", false},
      {"http://example.com/\nsecond line", false},
      {"http://example.com/\r", false},
      {std::string("http://a\0b", 10), false},
      {"http://a\x7f", false},
      {"https://", false},
      {" http://example.com", false},
      {"-http://example.com", false},
      {"", false},
      {"mailto:someone@example.com", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url);
    launched.clear();
    EXPECT_EQ(pf::openWebAddress(row.url), row.accepted);
    if (row.accepted) {
      ASSERT_EQ(launched.size(), 1u);
      // The address arrives exactly as given, capitals and spaces included, as a single element
      // after the program name.
      EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", row.url}));
    } else {
      EXPECT_TRUE(launched.empty());
    }
  }
  pf::setWebOpener({});
}

TEST(SystemWeb, SystemOpenerRunsDetachedWithTheAddressAsOneArgument) {
  test::TempDir temp;
  const fs::path out = temp.path() / "args.txt";
  const fs::path script = temp.path() / "xdg-open";
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$"
                           "PF_TEST_OUT.tmp\"\nmv \"$PF_TEST_OUT.tmp\" \"$PF_TEST_OUT\"\n";
  fs::permissions(script, fs::perms::owner_all);
  // The script's folder comes first so that it is found before a real xdg-open. The system folders
  // stay on the path because the script needs mv.
  ScopedEnv path("PATH", temp.path().string() + ":/usr/bin:/bin");
  ScopedEnv outVar("PF_TEST_OUT", out.string());

  const std::string url = "https://example.com/a b;$(touch x)";
  ASSERT_TRUE(pf::openWebAddress(url));
  // The opener runs detached, so openWebAddress can return before the script has finished. The
  // test polls for its output for up to 10 seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(fs::exists(out));
  std::stringstream text;
  text << std::ifstream(out).rdbuf();
  // One bracketed line means one argument. Splitting at the space would have produced two lines.
  EXPECT_EQ(text.str(), "[" + url + "]\n");
  EXPECT_FALSE(fs::exists(temp.path() / "x"));

  // Nothing is left for us to reap: the opener belonged to init, not to us.
  errno = 0;
  // waitpid fails with ECHILD only when the process has no children at all. A child still running
  // would give 0, and a finished but unreaped one would give its id.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);

  // No opener on the path: a failure, not a success.
  ScopedEnv emptyPath("PATH", (temp.path() / "nothing").string());
  pf::setLastErrorText("");
  EXPECT_FALSE(pf::openWebAddress("http://example.com/"));
  EXPECT_FALSE(pf::lastErrorText().empty());
}

}  // namespace
