// The engine object end to end on the headless window backend: start-up over
// a temporary data folder, the message loop, and the window procedure's rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "../core/Fakes.h"
#include "Engine/PlatformHelpers.h"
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
#include "Platform/pfSystem.h"
#include "Platform/pfWindow.h"
#include "TestSupport.h"
#include "input/cInput.h"
#include "logic/cEngine.h"
#include "logic/cLogic.h"

namespace fs = std::filesystem;

namespace {

using test::callLog;

const std::uint8_t kIconPixels[16 * 16 * 4] = {};
const pf::Icon kIcon{{{16, kIconPixels}}};

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::selectBackend(pf::Backend::Headless);
    pf::clearMessageQueue();
    callLog().clear();
    writeConstants("0");
    setenv("XDG_DATA_HOME", (m_dir.path() / "user").c_str(), 1);
    m_instance.icons.push_back({101, &kIcon});
  }
  void TearDown() override {
    delete Engine::getEngine();
    pf::clearMessageQueue();
    Engine::setCloseHandler(nullptr);
  }

  void writeConstants(const char* onlyWindowed) {
    fs::create_directories(m_dir.path() / "data/sys");
    std::ofstream(m_dir.path() / "data/sys/constants.xml")
        << "<c><game window_title=\"Test Title\" app_directory=\"TestApp\"/>"
        << "<graphics only_windowed=\"" << onlyWindowed << "\"/></c>";
  }
  void writeSettings(const std::string& graphicsAttributes) {
    std::ofstream(m_dir.path() / "data/sys/settings.xml")
        << "<main><graphics " << graphicsAttributes << "/></main>";
  }

  EngineStartupRecord makeRecord() {
    const fs::path exeFolder = fs::read_symlink("/proc/self/exe").parent_path();
    EngineStartupRecord record(fs::relative(m_dir.path(), exeFolder).string() + "/", &m_instance,
                               nullptr, nullptr, nullptr, nullptr);
    record.singleInstance = false;
    record.noSound = true;
    return record;
  }

  Engine::cEngine* start() {
    EngineStartupRecord record = makeRecord();
    auto* engine = static_cast<Engine::cEngine*>(Engine::createEngine(&record));
    EXPECT_EQ(record.window, engine->getWindow());
    return engine;
  }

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
  delete Engine::getEngine();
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
  try {
    Engine::createEngine(&record);
    FAIL() << "no throw";
  } catch (const char* text) {
    EXPECT_STREQ(text, "Object already exist.");
  }
}

TEST_F(EngineFixture, MissingIconIsAnEngineError) {
  m_instance.icons.clear();
  EngineStartupRecord record = makeRecord();
  EXPECT_THROW(Engine::createEngine(&record), std::string);
  EXPECT_EQ(Engine::getEngine(), nullptr);
  // Services made before the window stay; clean them up for the next test.
  delete Engine::iSettings::getInstance();
  delete Engine::iConstants::getInstance();
  delete Engine::iResourceManager::getInstance();
  delete Engine::iFileManager::getInstance();
}

TEST_F(EngineFixture, RunLoopsUntilQuitAndReturnsTheShutdownHooksResult) {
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
  const char* sound;
};

class WndProcRows : public EngineFixture, public ::testing::WithParamInterface<WndProcRow> {};

TEST_P(WndProcRows, ReachTheRightServices) {
  const WndProcRow& row = GetParam();
  start();
  auto sound = std::make_unique<test::FakeSound>();
  auto* input = static_cast<Engine::cInput*>(Engine::iInput::getInstance());
  Engine::iLogic* logic = Engine::iLogic::getInstance();
  // A known starting point opposite to every expectation.
  if (row.acquired == 1)
    input->unacquireAll();
  else
    input->acquireAll();
  logic->setPaused(row.paused != 1);
  logic->setFlag(row.suspended != 1);
  callLog().clear();

  send(row.message, row.wParam);

  if (row.acquired >= 0) EXPECT_EQ(input->isAcquired(), row.acquired == 1) << row.name;
  if (row.paused >= 0) EXPECT_EQ(logic->isPaused(), row.paused == 1) << row.name;
  if (row.suspended >= 0) EXPECT_EQ(logic->getFlag(), row.suspended == 1) << row.name;
  const std::vector<std::string> expectSound =
      row.sound ? std::vector<std::string>{row.sound} : std::vector<std::string>{};
  EXPECT_EQ(callLog(), expectSound) << row.name;
}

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
      std::string name = info.param.name;
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(EngineFixture, SmallRowsReturnTheirFixedResults) {
  start();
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
  bool quit = false;
  while (pf::peekMessage(message, true)) quit |= message.message == pf::MSG_QUIT;
  EXPECT_TRUE(quit);
}

bool fullscreenSetting() {
  bool fullscreen = false;
  Engine::iSettings::getInstance()->getBool("graphics", "fullscreen", &fullscreen);
  return fullscreen;
}

TEST_F(EngineFixture, AltEnterTogglesBothWaysWhenTheWindowFits) {
  start();
  send(pf::MSG_SYSKEYDOWN, pf::VKEY_RETURN);
  EXPECT_TRUE(fullscreenSetting());
  EXPECT_TRUE(Engine::iGraphics::getInstance()->getFlag());
  Engine::iGraphics::getInstance()->present();
  send(pf::MSG_SYSKEYDOWN, pf::VKEY_RETURN);
  EXPECT_FALSE(fullscreenSetting());
}

TEST_F(EngineFixture, AltEnterDoesNothingWhenTheWindowDoesNotFit) {
  // A window larger than the work area starts in fullscreen and cannot go back.
  writeSettings("width=\"4000\" height=\"3000\"");
  start();
  ASSERT_TRUE(fullscreenSetting());
  send(pf::MSG_SYSKEYDOWN, pf::VKEY_RETURN);
  EXPECT_TRUE(fullscreenSetting());
  EXPECT_FALSE(Engine::iGraphics::getInstance()->getFlag());
}

TEST_F(EngineFixture, OnlyWindowedOnlyEverSwitchesBack) {
  writeConstants("1");
  writeSettings("fullscreen=\"1\"");
  start();
  send(pf::MSG_SYSKEYDOWN, pf::VKEY_RETURN);
  EXPECT_FALSE(fullscreenSetting());
  Engine::iGraphics::getInstance()->present();
  send(pf::MSG_SYSKEYDOWN, pf::VKEY_RETURN);
  EXPECT_FALSE(fullscreenSetting());
  send(pf::MSG_SYSCOMMAND, pf::SYSCMD_MAXIMIZE);
  EXPECT_FALSE(fullscreenSetting());
}

TEST_F(EngineFixture, MaximiseGoesFullscreenWithoutTheFitTest) {
  start();
  Engine::iGraphics::getInstance()->setFlag(false);
  // The maximise box does not ask whether the window fits the work area.
  pf::setHeadlessDesktop({0, 0, 640, 480}, {0, 0, 640, 440});
  Engine::iLogic::getInstance()->setFlag(true);
  send(pf::MSG_SYSCOMMAND, pf::SYSCMD_MAXIMIZE);
  EXPECT_TRUE(fullscreenSetting());
  EXPECT_TRUE(Engine::iGraphics::getInstance()->getFlag());
  EXPECT_FALSE(Engine::iLogic::getInstance()->getFlag());
  pf::setHeadlessDesktop({0, 0, 1920, 1080}, {0, 0, 1920, 1040});
}

TEST_F(EngineFixture, OnlineCheckFollowsThePlatformSeam) {
  Engine::cEngine* engine = start();
  pf::setOnlineCheck([] { return false; });
  EXPECT_FALSE(engine->isOnline());
  pf::setOnlineCheck([] { return true; });
  EXPECT_TRUE(engine->isOnline());
  pf::setOnlineCheck({});
}

}  // namespace
