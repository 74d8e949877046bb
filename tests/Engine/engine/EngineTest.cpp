// The engine object end to end on the headless window backend: start-up over
// a temporary data folder, the message loop, and the window procedure's rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

#include "../core/Fakes.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/cError.h"
#include "Engine/cInAppPurchase.h"
#include "Engine/cServiceTable.h"
#include "Engine/iConstants.h"
#include "Engine/iEngine.h"
#include "Engine/iFileManager.h"
#include "Engine/iGraphics.h"
#include "Engine/iInput.h"
#include "Engine/iLogic.h"
#include "Engine/iResourceManager.h"
#include "Engine/iSettings.h"
#include "Engine/iSoundManager.h"
#include "Engine/iTime.h"
#include "Platform/pfSingleInstance.h"
#include "Platform/pfSystem.h"
#include "Platform/pfWindow.h"
#include "TestSupport.h"
#include "config/cConstants.h"
#include "config/cSettings.h"
#include "file/cFileManager.h"
#include "input/cInput.h"
#include "logic/cEngine.h"
#include "logic/cLogic.h"
#include "services/cAchievementsSystem.h"
#include "services/cReportSystem.h"

namespace fs = std::filesystem;

namespace {

using test::callLog;

// 16 by 16 pixels at four bytes each. The picture's content is irrelevant, but kIcon needs static
// storage because each test's instance keeps a pointer to it.
const std::uint8_t kIconPixels[16 * 16 * 4] = {};
const pf::Icon kIcon{{{16, kIconPixels}}};

// Gives each test its own data folder, user folder and program instance. A test may adjust the XML
// files or m_instance first and then call start(), or build a record with makeRecord() and create
// the engine itself.
class EngineFixture : public ::testing::Test {
 protected:
  // All of this must be in place before an engine is created, since start-up reads the constants,
  // the user folder's location and the icon. Pointing XDG_DATA_HOME into the temporary folder
  // keeps saved settings out of the real home directory.
  void SetUp() override {
    pf::selectBackend(pf::Backend::Headless);
    pf::clearMessageQueue();
    callLog().clear();
    writeConstants("0");
    setenv("XDG_DATA_HOME", (m_dir.path() / "user").c_str(), 1);
    m_instance.icons.push_back({101, &kIcon});
  }
  // Tests may leave their engine running or delete it themselves: getEngine() is null once it is
  // gone, and deleting null does nothing. The queue is emptied after the deletion so that messages
  // posted while the engine closes cannot reach the next test.
  void TearDown() override {
    delete Engine::getEngine();
    pf::clearMessageQueue();
    Engine::setCloseHandler(nullptr);
  }

  // Opening the stream truncates the file, so a test can call this again to replace what SetUp
  // wrote, as long as it does so before the engine starts. The temporary stream closes at the end
  // of the statement, so the file is complete on return.
  void writeConstants(const char* onlyWindowed) {
    fs::create_directories(m_dir.path() / "data/sys");
    std::ofstream(m_dir.path() / "data/sys/constants.xml")
        << "<c><game window_title=\"Test Title\" app_directory=\"TestApp\"/>"
        << "<graphics only_windowed=\"" << onlyWindowed << "\"/></c>";
  }
  // Relies on data/sys, which writeConstants made during SetUp. The attributes go into the XML
  // unescaped, so callers pass them already quoted.
  void writeSettings(const std::string& graphicsAttributes) {
    std::ofstream(m_dir.path() / "data/sys/settings.xml")
        << "<main><graphics " << graphicsAttributes << "/></main>";
  }

  // The data folder is passed relative to the executable's folder, which Linux gives through
  // /proc/self/exe, and ends in a slash. The single-copy lock and sound are off by default, so
  // tests running side by side don't meet at the lock and need no audio device; tests that want
  // either switch it on in the returned record.
  EngineStartupRecord makeRecord() {
    const fs::path exeFolder = fs::read_symlink("/proc/self/exe").parent_path();
    EngineStartupRecord record(fs::relative(m_dir.path(), exeFolder).string() + "/", &m_instance,
                               nullptr, nullptr, nullptr, nullptr);
    record.singleInstance = false;
    record.noSound = true;
    return record;
  }

  // createEngine also writes the window handle back into the record. The record is a local and
  // ends with this call, so nothing a test does afterwards may depend on it. The caller need not
  // delete the engine, as TearDown does.
  Engine::cEngine* start() {
    EngineStartupRecord record = makeRecord();
    auto* engine = static_cast<Engine::cEngine*>(Engine::createEngine(&record));
    EXPECT_EQ(record.window, engine->getWindow());
    return engine;
  }

  // Runs the window procedure before returning, so a test can check the effects on the next line.
  // postMessage, in contrast, only queues the message for the loop.
  pf::LResult send(unsigned message, pf::WParam wParam) {
    return pf::sendMessage(Engine::getEngine()->getWindow(), message, wParam, 0);
  }

  test::TempDir m_dir;
  pf::Instance m_instance;
};

TEST_F(EngineFixture, CreatesEveryServiceAndItsWindow) {
  Engine::cEngine* engine = start();
  EXPECT_NE(Engine::iFileManager::getInstance(), nullptr);
  EXPECT_NE(Engine::iConstants::getInstance(), nullptr);
  EXPECT_NE(Engine::iSettings::getInstance(), nullptr);
  EXPECT_NE(Engine::iGraphics::getInstance(), nullptr);
  EXPECT_NE(Engine::iInput::getInstance(), nullptr);
  EXPECT_NE(Engine::iTime::getInstance(), nullptr);
  EXPECT_NE(Engine::iLogic::getInstance(), nullptr);
  ASSERT_TRUE(pf::isWindow(engine->getWindow()));
  EXPECT_EQ(pf::getWindowText(engine->getWindow()), L"Test Title");
  EXPECT_EQ(engine->getClassName(), L"tarvosh_test_engine");
  EXPECT_TRUE(pf::isVisible(engine->getWindow())) << "the graphics device shows the window";
}

TEST_F(EngineFixture, TheNoSoundFlagDecidesWhetherASoundManagerExists) {
  start();
  EXPECT_EQ(Engine::iSoundManager::getInstance(), nullptr);
  // One process can hold only one engine, so the first must go before the second is created.
  delete Engine::getEngine();
  // Makes OpenAL Soft use its silent output, so the sound manager can start on a machine without
  // an audio device. It must be set before the engine opens the device.
  setenv("ALSOFT_DRIVERS", "null", 1);
  EngineStartupRecord record = makeRecord();
  record.noSound = false;
  Engine::createEngine(&record);
  EXPECT_NE(Engine::iSoundManager::getInstance(), nullptr);
  delete Engine::getEngine();
  EXPECT_EQ(Engine::iSoundManager::getInstance(), nullptr);
}

TEST_F(EngineFixture, DeletingTheEngineDeletesEverythingAndTheWindow) {
  Engine::cEngine* engine = start();
  // Kept aside because the engine can't be asked for its window after the deletion.
  pf::WindowHandle window = engine->getWindow();
  delete engine;
  EXPECT_EQ(Engine::getEngine(), nullptr);
  EXPECT_EQ(Engine::iFileManager::getInstance(), nullptr);
  EXPECT_EQ(Engine::iConstants::getInstance(), nullptr);
  EXPECT_EQ(Engine::iSettings::getInstance(), nullptr);
  EXPECT_EQ(Engine::iGraphics::getInstance(), nullptr);
  EXPECT_EQ(Engine::iInput::getInstance(), nullptr);
  EXPECT_EQ(Engine::iTime::getInstance(), nullptr);
  EXPECT_EQ(Engine::iLogic::getInstance(), nullptr);
  EXPECT_FALSE(pf::isWindow(window));
  // The same class can be registered again by the next engine.
  start();
}

TEST_F(EngineFixture, SecondEngineInOneProcessThrows) {
  start();
  EngineStartupRecord record = makeRecord();
  // The text is compared as well as the type, which EXPECT_THROW alone would not do. The first
  // engine is still there and TearDown deletes it.
  try {
    Engine::createEngine(&record);
    FAIL() << "no throw";
  } catch (const Engine::cError& error) {
    EXPECT_STREQ(error.what(), "Object already exist.");
  }
}

TEST_F(EngineFixture, MissingIconIsAnEngineError) {
  m_instance.icons.clear();
  EngineStartupRecord record = makeRecord();
  EXPECT_THROW(Engine::createEngine(&record), Engine::cError);
  EXPECT_EQ(Engine::getEngine(), nullptr);
  // The failed start deleted what it had made; deleting again finds nothing.
  delete Engine::iSettings::getInstance();
  delete Engine::iConstants::getInstance();
  delete Engine::iResourceManager::getInstance();
  delete Engine::iFileManager::getInstance();
}

TEST(ServiceTable, CreatesInOrderAndDeletesInReverseAlsoWhenARowThrowsHalfway) {
  std::vector<std::string> log;
  // Builds seven rows that log "+n" when made and "-n" when deleted. Row numbers start at 1, so
  // passing 0 means that no row throws.
  auto rows = [&log](int throwing) {
    std::vector<Engine::cServiceTable::Row> out;
    for (int i = 1; i <= 7; ++i) {
      const std::string n = std::to_string(i);
      out.push_back({"row",
                     [&log, n, i, throwing] {
                       // Throws before logging, so a failed row leaves no "+n". It must leave no
                       // "-n" either, because a row that was never made must not be deleted.
                       if (i == throwing) throw Engine::cError("row " + n);
                       log.push_back("+" + n);
                     },
                     [&log, n] { log.push_back("-" + n); }});
    }
    return out;
  };
  {
    Engine::cServiceTable table(rows(0));
    table.create();
    table.destroy();
    table.destroy();  // once only; the destructor finds nothing either
  }
  EXPECT_EQ(log, (std::vector<std::string>{"+1", "+2", "+3", "+4", "+5", "+6", "+7", "-7", "-6",
                                           "-5", "-4", "-3", "-2", "-1"}));
  log.clear();
  Engine::cServiceTable failing(rows(6));
  try {
    failing.create();
    FAIL() << "no throw";
  } catch (const Engine::cError& error) {
    EXPECT_STREQ(error.what(), "row 6");
  }
  // Row 6 throws, so rows 5 to 1 are deleted again and row 7 is never tried. create() undoes
  // everything before it passes the error on.
  EXPECT_EQ(log,
            (std::vector<std::string>{"+1", "+2", "+3", "+4", "+5", "-5", "-4", "-3", "-2", "-1"}));
  EXPECT_EQ(failing.createdCount(), 0u);
}

TEST(ServiceTable, RowsMadeOneAtATimeGoInReverseAndAThrowKeepsTheRowsBefore) {
  std::vector<std::string> log;
  bool failOnce = true;
  std::vector<Engine::cServiceTable::Row> rows;
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    rows.push_back({"row",
                    [&log, &failOnce, n, i] {
                      // The test on i comes first, so rows 1 and 2 don't use up the flag. exchange
                      // returns true once and leaves false behind: row 3 throws on its first try
                      // and succeeds on the second.
                      if (i == 3 && std::exchange(failOnce, false)) throw Engine::cError("row 3");
                      log.push_back("+" + n);
                    },
                    [&log, n] { log.push_back("-" + n); }});
  }
  Engine::cServiceTable table(std::move(rows));
  EXPECT_TRUE(table.createNext());
  EXPECT_TRUE(table.createNext());
  // Unlike create(), createNext() does not undo earlier rows when one throws. The table stays at
  // two rows, and the create() below goes on with row 3, so "+1" and "+2" appear only once in the
  // log.
  EXPECT_THROW(table.createNext(), Engine::cError);
  EXPECT_EQ(table.createdCount(), 2u) << "the throwing row is not made, the two before stay";
  // The rest, the failed row again first.
  table.create();
  EXPECT_FALSE(table.createNext()) << "every row exists";
  table.destroy();
  EXPECT_EQ(log, (std::vector<std::string>{"+1", "+2", "+3", "+4", "-4", "-3", "-2", "-1"}));
}

TEST_F(EngineFixture, ASubsetOfServicesComesFromATableToo) {
  const std::wstring root = m_dir.path().wstring() + L"/";
  {
    // Files come first because the constants are read from below root through them. Leaving the
    // block runs the table's destructor, which deletes the three services in reverse order; the
    // checks after it depend on that.
    Engine::cServiceTable services({Engine::serviceRow<Engine::cFileManager, Engine::iFileManager>(
                                        "files", root, std::string("pack")),
                                    Engine::serviceRow<Engine::cConstants, Engine::iConstants>(
                                        "constants", std::string("sys/constants.xml")),
                                    Engine::serviceRow<Engine::cSettings, Engine::iSettings>(
                                        "settings", std::string("sys/settings.xml"))});
    services.create();
    std::wstring title;
    Engine::iConstants::getInstance()->getWString("game", "window_title", &title);
    EXPECT_EQ(title, L"Test Title");
    // This test wrote no settings file, yet the service must exist.
    ASSERT_NE(Engine::iSettings::getInstance(), nullptr);
  }
  EXPECT_EQ(Engine::iSettings::getInstance(), nullptr);
  EXPECT_EQ(Engine::iConstants::getInstance(), nullptr);
  EXPECT_EQ(Engine::iFileManager::getInstance(), nullptr);
}

TEST_F(EngineFixture, ASixthServiceThatThrowsLeavesNothingBehind) {
  // The graphics device, sixth in line, cannot make a back buffer as large as
  // this desktop in fullscreen.
  pf::setHeadlessDesktop({0, 0, 10000, 10000}, {0, 0, 10000, 9960});
  writeSettings("fullscreen=\"1\"");
  EngineStartupRecord record = makeRecord();
  try {
    Engine::createEngine(&record);
    FAIL() << "no throw";
  } catch (const Engine::cError& error) {
    EXPECT_STREQ(error.what(), "Can't create Direct3D.");
  }
  // The desktop is shared by the whole process. It has to shrink again before the last start(), as
  // the settings written above still ask for fullscreen and the same failure would come back.
  pf::setHeadlessDesktop({0, 0, 1920, 1080}, {0, 0, 1920, 1040});
  EXPECT_EQ(Engine::getEngine(), nullptr);
  EXPECT_EQ(Engine::iFileManager::getInstance(), nullptr);
  EXPECT_EQ(Engine::iResourceManager::getInstance(), nullptr);
  EXPECT_EQ(Engine::iConstants::getInstance(), nullptr);
  EXPECT_EQ(Engine::iSettings::getInstance(), nullptr);
  EXPECT_EQ(Engine::iGraphics::getInstance(), nullptr);
  EXPECT_EQ(Engine::iInput::getInstance(), nullptr);
  ASSERT_NE(record.window, nullptr) << "the fifth, the window, was made";
  EXPECT_FALSE(pf::isWindow(record.window));
  // The settings were deleted as at shut-down: they saved themselves.
  EXPECT_TRUE(fs::exists(m_dir.path() / "user" / "TestApp" / "sys" / "settings.xml"));
  // The window class is free again, and the next start works.
  start();
}

TEST_F(EngineFixture, TheStoreAchievementsAndReportsReplaceOnesMadeBefore) {
  // Member functions of a local class can't use the automatic variables around them, so the log is
  // static. Clearing it keeps a repeated run in the same process from seeing old entries.
  static std::vector<std::string> deleted;
  deleted.clear();
  struct OldStore : Engine::cDummyInAppPurchase {
    ~OldStore() override { deleted.push_back("store"); }
  };
  struct OldAchievements : Engine::cAchievementsSystem {
    ~OldAchievements() override { deleted.push_back("achievements"); }
  };
  struct OldReports : Engine::cReportSystem {
    ~OldReports() override { deleted.push_back("reports"); }
  };
  // The pointers are dropped on purpose: each object registers itself as the current instance, and
  // the engine finds and deletes it there when it makes its own.
  new OldStore();
  new OldAchievements();
  new OldReports();
  start();
  EXPECT_EQ(deleted, (std::vector<std::string>{"store", "achievements", "reports"}));
  EXPECT_NE(Engine::cInAppPurchase::getInstance(), nullptr);
  EXPECT_NE(Engine::cAchievementsSystem::getInstance(), nullptr);
  EXPECT_NE(Engine::cReportSystem::getInstance(), nullptr);
  delete Engine::getEngine();
  EXPECT_EQ(Engine::cInAppPurchase::getInstance(), nullptr);
  EXPECT_EQ(Engine::cAchievementsSystem::getInstance(), nullptr);
  EXPECT_EQ(Engine::cReportSystem::getInstance(), nullptr);
}

// One copy of the program: the instance lock in a runtime folder of the test's
// own (test cases run side by side under the same class name).
class SingleCopyFixture : public EngineFixture {
 protected:
  // The lock's path depends on XDG_RUNTIME_DIR, so the variable is set before the path is asked
  // for. The folder is open to its owner only, as the XDG rules demand of a runtime folder.
  void SetUp() override {
    EngineFixture::SetUp();
    const fs::path runtime = m_dir.path() / "run";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    m_lock = pf::instanceLockPath(L"tarvosh_test_engine");
    ASSERT_FALSE(m_lock.empty());
  }
  // The engine goes first, while the variable still names the folder with its lock. After that the
  // variable is removed, so later tests don't look in a folder that no longer exists.
  void TearDown() override {
    EngineFixture::TearDown();
    unsetenv("XDG_RUNTIME_DIR");
  }
  // The hook fails the test if it ever runs, which suits a second copy. A test that expects to be
  // the first copy must clear it.
  EngineStartupRecord singleRecord() {
    EngineStartupRecord record = makeRecord();
    record.singleInstance = true;
    record.initHook = [](void*) {
      ADD_FAILURE() << "a second copy ran its hooks";
      return true;
    };
    return record;
  }
  std::string m_lock;
};

TEST_F(SingleCopyFixture, ASecondCopyCreatesNothingAndSaysSo) {
  test::HeldLock firstCopy(m_lock);  // another copy, still starting or busy
  ASSERT_TRUE(firstCopy.held());
  EngineStartupRecord record = singleRecord();
  // Even a second copy gets an engine object, which the caller owns. It only answers
  // isSecondInstance() and returns from run().
  std::unique_ptr<Engine::iEngine> engine(Engine::createEngine(&record));
  EXPECT_TRUE(engine->isSecondInstance());
  EXPECT_EQ(record.window, nullptr);
  EXPECT_EQ(Engine::iFileManager::getInstance(), nullptr);
  EXPECT_EQ(Engine::iSettings::getInstance(), nullptr);
  EXPECT_TRUE(engine->run()) << "returns at once";
  // Deleted before the folder is checked, because settings save themselves on deletion. A second
  // copy that had made them would create the user folder at this point.
  engine.reset();
  EXPECT_FALSE(fs::exists(m_dir.path() / "user")) << "nothing written to the user folder";
}

TEST_F(SingleCopyFixture, TheRunningCopyHoldsTheLockFromStartToDeletion) {
  EngineStartupRecord record = singleRecord();
  record.initHook = nullptr;
  Engine::iEngine* engine = Engine::createEngine(&record);
  EXPECT_FALSE(engine->isSecondInstance());
  EXPECT_NE(Engine::iLogic::getInstance(), nullptr);
  EXPECT_FALSE(test::lockIsFree(m_lock));
  delete engine;
  EXPECT_TRUE(test::lockIsFree(m_lock));
}

TEST_F(SingleCopyFixture, AFailedStartLetsTheLockGo) {
  // Without an icon the start fails after the lock was asked for. If the lock stayed held, a later
  // start would take itself for a second copy.
  m_instance.icons.clear();
  EngineStartupRecord record = singleRecord();
  EXPECT_THROW(Engine::createEngine(&record), Engine::cError);
  EXPECT_TRUE(test::lockIsFree(m_lock));
}

TEST_F(EngineFixture, DrainingWaitsForThePlatformUntilTheQuitMessage) {
  start();
  // Queued before the drain begins, so it has to be handled before the first wait.
  pf::postMessage(Engine::getEngine()->getWindow(), pf::MSG_CHAR, 'a', 0);
  // The headless platform has no outside events: each wait is a sleep.
  std::vector<std::uint32_t> waits;
  // Replaces the real sleep, so the test takes no time. The third call posts the quit message,
  // without which the drain would never end.
  pf::setSleeper([&waits](std::uint32_t ms) {
    waits.push_back(ms);
    if (waits.size() == 3) pf::postQuitMessage(0);
  });
  Engine::getEngine()->drainMessages();
  // The sleeper refers to the local vector waits, so it must be taken out before the test returns.
  pf::setSleeper({});
  EXPECT_EQ(waits, (std::vector<std::uint32_t>{50, 50, 50}));
  pf::Message message;
  EXPECT_FALSE(pf::peekMessage(message, true)) << "the character was handled, the quit consumed";
}

TEST_F(EngineFixture, RunLoopsUntilQuitAndReturnsTheShutdownHooksResult) {
  // Static because the hooks and the tick callback are lambdas without captures. The third tick
  // posts quit, and a count of exactly 3 shows that no further tick follows.
  static int ticks;
  ticks = 0;
  EngineStartupRecord record = makeRecord();
  record.initHook = [](void*) {
    Engine::iLogic::getInstance()->setTickCallback([](float) {
      if (++ticks == 3) pf::postQuitMessage(0);
    });
    return false;  // ignored: the loop runs anyway
  };
  record.shutdownHook = [](void*) { return false; };
  Engine::iEngine* engine = Engine::createEngine(&record);
  EXPECT_FALSE(engine->run());
  EXPECT_EQ(ticks, 3);
}

TEST_F(EngineFixture, QueuedMessagesAreAllHandledBeforeTheNextTick) {
  static std::vector<std::string> seen;
  seen.clear();
  EngineStartupRecord record = makeRecord();
  record.initHook = [](void*) {
    Engine::iInput::getInstance()->addCharHandler(
        [](std::uint32_t c, void*) { seen.push_back(std::string(1, char(c))); }, nullptr);
    Engine::iLogic::getInstance()->setTickCallback([](float) {
      seen.push_back("tick");
      // After "a", "b" and the first "tick" the size is 3, so the loop goes on; the second tick
      // makes it 4 and quits. A loop that handled one message per tick would put "tick" in second
      // place and fail below.
      if (seen.size() > 3) pf::postQuitMessage(0);
    });
    pf::WindowHandle window = Engine::getEngine()->getWindow();
    pf::postMessage(window, pf::MSG_CHAR, 'a', 0);
    pf::postMessage(window, pf::MSG_CHAR, 'b', 0);
    return true;
  };
  Engine::iEngine* engine = Engine::createEngine(&record);
  engine->run();
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], "a");
  EXPECT_EQ(seen[1], "b");
  EXPECT_EQ(seen[2], "tick");
}

// One row of the window procedure's table: a message and what it must leave.
struct WndProcRow {
  const char* name;
  unsigned message;
  pf::WParam wParam;
  int acquired;   // -1: untouched
  int paused;     // -1: untouched
  int suspended;  // -1: untouched
  // The one call the sound manager must receive, or null if it must receive none.
  const char* sound;
};

class WndProcRows : public EngineFixture, public ::testing::WithParamInterface<WndProcRow> {};

TEST_P(WndProcRows, ReachTheRightServices) {
  const WndProcRow& row = GetParam();
  start();
  // The engine was started without sound, so the place of the sound manager is free for the fake,
  // which writes its calls to callLog(). It is a local and is gone before TearDown deletes the
  // engine.
  auto sound = std::make_unique<test::FakeSound>();
  auto* input = static_cast<Engine::cInput*>(Engine::iInput::getInstance());
  Engine::iLogic* logic = Engine::iLogic::getInstance();
  // A known starting point opposite to every expectation.
  if (row.acquired == 1)
    input->unacquireAll();
  else
    input->acquireAll();
  // Starts from the opposite of what is expected: a row with 1 begins at false and a row with 0 at
  // true. A message that does nothing therefore can't pass by luck.
  logic->setPaused(row.paused != 1);
  logic->setFlag(row.suspended != 1);
  // Drops whatever start-up and the calls above logged, so that only the message's own effect
  // remains.
  callLog().clear();

  send(row.message, row.wParam);

  // Fields of -1 are not compared. The sound log further down is compared for each row, and
  // exactly, so an extra call fails as well as a missing one.
  if (row.acquired >= 0) {
    EXPECT_EQ(input->isAcquired(), row.acquired == 1) << row.name;
  }
  if (row.paused >= 0) {
    EXPECT_EQ(logic->isPaused(), row.paused == 1) << row.name;
  }
  if (row.suspended >= 0) {
    EXPECT_EQ(logic->getFlag(), row.suspended == 1) << row.name;
  }
  const std::vector<std::string> expectSound =
      row.sound ? std::vector<std::string>{row.sound} : std::vector<std::string>{};
  EXPECT_EQ(callLog(), expectSound) << row.name;
}

// An activate message carries its state in the low word and more in the high word. 0x00200001 has
// low word 1 but high word 0x20 and must act like a deactivation, while 0x00010001, with high word
// 1, must change nothing. Minimise and restore touch only the suspended flag and, for restore, the
// sound.
INSTANTIATE_TEST_SUITE_P(
    Table, WndProcRows,
    ::testing::Values(
        WndProcRow{"activate", pf::MSG_ACTIVATE, 1, 1, 0, 0, "sound.pause(0)"},
        WndProcRow{"click-activate", pf::MSG_ACTIVATE, 2, 1, 0, 0, "sound.pause(0)"},
        WndProcRow{"deactivate", pf::MSG_ACTIVATE, 0, 0, 1, -1, "sound.pause(1)"},
        WndProcRow{"minimised activate", pf::MSG_ACTIVATE, 0x00200001, 0, 1, -1, "sound.pause(1)"},
        WndProcRow{"other high word", pf::MSG_ACTIVATE, 0x00010001, -1, -1, -1, nullptr},
        WndProcRow{"app active", pf::MSG_ACTIVATEAPP, 1, 1, 0, 0, "sound.pause(0)"},
        WndProcRow{"app inactive", pf::MSG_ACTIVATEAPP, 0, 0, 1, -1, "sound.pause(1)"},
        WndProcRow{"minimise", pf::MSG_SYSCOMMAND, pf::SYSCMD_MINIMIZE, -1, -1, 1, nullptr},
        WndProcRow{"restore", pf::MSG_SYSCOMMAND, pf::SYSCMD_RESTORE, -1, -1, 0, "sound.pause(0)"},
        WndProcRow{"key menu", pf::MSG_SYSCOMMAND, pf::SYSCMD_KEYMENU, -1, -1, -1, nullptr}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores here, so "click-activate" becomes
      // "click_activate". Row names must still differ after the replacement, because test names
      // have to be unique.
      std::string name = info.param.name;
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(EngineFixture, SmallRowsReturnTheirFixedResults) {
  start();
  // 1 tells the platform that the cursor has been dealt with, so it does not set its own.
  EXPECT_EQ(send(pf::MSG_SETCURSOR, 0), 1);
  EXPECT_EQ(send(pf::MSG_NCLBUTTONDBLCLK, 0), 0);
  EXPECT_EQ(send(pf::MSG_MOUSEMOVE, 0), 0);
  EXPECT_EQ(send(pf::MSG_SYSCOMMAND, pf::SYSCMD_KEYMENU), 0);
}

TEST_F(EngineFixture, KeyAndCharacterMessagesReachTheInputQueues) {
  start();
  static std::vector<std::uint32_t> keys, chars;
  keys.clear();
  chars.clear();
  Engine::iInput* input = Engine::iInput::getInstance();
  input->addKeyMessageHandler([](std::uint32_t v, void*) { keys.push_back(v); }, nullptr);
  input->addCharHandler([](std::uint32_t c, void*) { chars.push_back(c); }, nullptr);
  EXPECT_EQ(send(pf::MSG_KEYDOWN, pf::VKEY_LEFT), 0);
  EXPECT_EQ(send(pf::MSG_CHAR, L'z'), 0);
  EXPECT_EQ(send(pf::MSG_CHAR, 0x1F600), 0);  // beyond U+FFFF: whole, not cut to 0xF600
  // The handlers are checked only after update(), which passes on what the window procedure put
  // into the queues.
  input->update();
  EXPECT_EQ(keys, (std::vector<std::uint32_t>{pf::VKEY_LEFT}));
  EXPECT_EQ(chars, (std::vector<std::uint32_t>{L'z', 0x1F600}));
  EXPECT_TRUE(input->hadKeyMessage());
}

TEST_F(EngineFixture, ClosingRunsTheCloseHandlerAndKeepsTheWindow) {
  start();
  static int closes;
  closes = 0;
  Engine::setCloseHandler([] { ++closes; });
  // The message is handed to the close handler, which decides what happens; by itself it neither
  // destroys the window nor ends the loop. The peek loop below empties the queue to show that no
  // quit was posted.
  EXPECT_EQ(send(pf::MSG_CLOSE, 0), 0);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(pf::isWindow(Engine::getEngine()->getWindow()));
  pf::Message message;
  while (pf::peekMessage(message, true)) EXPECT_NE(message.message, pf::MSG_QUIT);
}

TEST_F(EngineFixture, DestroyingTheWindowPostsQuit) {
  start();
  send(pf::MSG_DESTROY, 0);
  pf::Message message;
  // Set if a quit message turns up anywhere in the queue, since other messages may lie before or
  // after it.
  bool quit = false;
  while (pf::peekMessage(message, true)) quit |= message.message == pf::MSG_QUIT;
  EXPECT_TRUE(quit);
}

// The variable starts at false, so the result is defined even if getBool finds no such setting and
// writes nothing. An engine must be running.
bool fullscreenSetting() {
  bool fullscreen = false;
  Engine::iSettings::getInstance()->getBool("graphics", "fullscreen", &fullscreen);
  return fullscreen;
}

TEST_F(EngineFixture, AltEnterTogglesBothWaysWhenTheWindowFits) {
  start();
  send(pf::MSG_SYSKEYDOWN, pf::VKEY_RETURN);
  EXPECT_TRUE(fullscreenSetting());
  // The graphics flag shows that a switch really took place: the test below, where Alt+Enter is
  // refused, expects it to stay down. A frame is presented before the next toggle.
  EXPECT_TRUE(Engine::iGraphics::getInstance()->getFlag());
  Engine::iGraphics::getInstance()->present();
  send(pf::MSG_SYSKEYDOWN, pf::VKEY_RETURN);
  EXPECT_FALSE(fullscreenSetting());
}

TEST_F(EngineFixture, AltEnterDoesNothingWhenTheWindowDoesNotFit) {
  // A window larger than the work area starts in fullscreen and cannot go back.
  writeSettings("width=\"4000\" height=\"3000\"");
  start();
  // The settings file asks only for a size, so fullscreen was chosen by the start itself. Without
  // this check the test could pass with a window that was never fullscreen.
  ASSERT_TRUE(fullscreenSetting());
  send(pf::MSG_SYSKEYDOWN, pf::VKEY_RETURN);
  EXPECT_TRUE(fullscreenSetting());
  EXPECT_FALSE(Engine::iGraphics::getInstance()->getFlag());
}

TEST_F(EngineFixture, OnlyWindowedOnlyEverSwitchesBack) {
  // Replaces the "0" from SetUp. Both files must be written before start(), which reads them.
  writeConstants("1");
  writeSettings("fullscreen=\"1\"");
  start();
  send(pf::MSG_SYSKEYDOWN, pf::VKEY_RETURN);
  EXPECT_FALSE(fullscreenSetting());
  Engine::iGraphics::getInstance()->present();
  // The window is no longer fullscreen, so this toggle would have to enter it, and that is
  // forbidden here. The maximise command below has to respect the same rule.
  send(pf::MSG_SYSKEYDOWN, pf::VKEY_RETURN);
  EXPECT_FALSE(fullscreenSetting());
  send(pf::MSG_SYSCOMMAND, pf::SYSCMD_MAXIMIZE);
  EXPECT_FALSE(fullscreenSetting());
}

TEST_F(EngineFixture, MaximiseGoesFullscreenWithoutTheFitTest) {
  start();
  // Lowered first, so that finding it raised later proves that maximising did it.
  Engine::iGraphics::getInstance()->setFlag(false);
  // The maximise box does not ask whether the window fits the work area.
  pf::setHeadlessDesktop({0, 0, 640, 480}, {0, 0, 640, 440});
  // Raised so that the test can see maximising clear it, just as restoring a minimised window
  // does.
  Engine::iLogic::getInstance()->setFlag(true);
  send(pf::MSG_SYSCOMMAND, pf::SYSCMD_MAXIMIZE);
  EXPECT_TRUE(fullscreenSetting());
  EXPECT_TRUE(Engine::iGraphics::getInstance()->getFlag());
  EXPECT_FALSE(Engine::iLogic::getInstance()->getFlag());
  // Later tests in this process expect the larger desktop.
  pf::setHeadlessDesktop({0, 0, 1920, 1080}, {0, 0, 1920, 1040});
}

TEST_F(EngineFixture, OnlineCheckFollowsThePlatformSeam) {
  Engine::cEngine* engine = start();
  // Installed after the start and swapped once more below. The second answer differs from the
  // first, so the engine must ask on each call and not keep an old result.
  pf::setOnlineCheck([] { return false; });
  EXPECT_FALSE(engine->isOnline());
  pf::setOnlineCheck([] { return true; });
  EXPECT_TRUE(engine->isOnline());
  // An empty function takes the test's check out again, so it does not affect later tests.
  pf::setOnlineCheck({});
}

}  // namespace
