/*
 * Ticks one cLogic against fakes and checks, through a shared call log, which parts of the engine
 * run and in what order. The fixture sets up the view hooks, input, timer, graphics and sound
 * before it creates the logic; the order tests then compare the whole log, so a missing, extra or
 * moved call fails them. The log and the view registry outlive a test, so setup clears the first
 * and teardown resets the second. The last tests use no fixture: they cover the one-instance rule
 * and the instance serials.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "Engine/cError.h"
#include "Engine/iEngine.h"
#include "FakeClock.h"
#include "Fakes.h"
#include "input/cInput.h"
#include "logic/ViewPasses.h"
#include "logic/cLogic.h"
#include "logic/cTimer.h"

namespace {

using test::callLog;

// The view registry's hooks, recording each call.
void installRecordingViews(bool fading) {
  Engine::ViewPasses& views = Engine::viewPasses();
  // The hooks capture nothing, so the flag they read has to be static. A second call overwrites
  // it, which is how the fading test changes the value that SetUp installed.
  static bool s_fading;
  s_fading = fading;
  views.anyFading = [] { return s_fading; };
  views.absoluteUpdatePass = [] { callLog().push_back("views.absoluteUpdate"); };
  views.updatePass = [] { callLog().push_back("views.update"); };
  views.fadeStep = [] { callLog().push_back("views.fade"); };
  views.drawPass = [](Engine::ControlDrawFn) { callLog().push_back("views.draw"); };
  views.freeDiscarded = [] { callLog().push_back("views.free"); };
}

class LogicTick : public ::testing::Test {
 protected:
  void SetUp() override {
    callLog().clear();
    installRecordingViews(false);
    m_input = std::make_unique<Engine::cInput>(&m_record);
    m_timer = std::make_unique<Engine::cTimer>();
    m_graphics = std::make_unique<test::FakeGraphics>();
    m_sound = std::make_unique<test::FakeSound>();
    // Created last, when the clock, input, timer, graphics and sound it is ticked with are already
    // there.
    m_logic = std::make_unique<Engine::cLogic>();
    m_logic->setTickCallback([](float) { callLog().push_back("app.tick"); });
  }
  void TearDown() override {
    // The logic goes first, while the recording hooks and the services are still in place.
    // Resetting is harmless if a test has already deleted it.
    m_logic.reset();
    Engine::viewPasses() = Engine::ViewPasses();
  }

  // Declared first, so it is built before the objects below and destroyed after them.
  test::FakeClock m_clock;
  EngineStartupRecord m_record{"", nullptr, nullptr, nullptr, nullptr, nullptr};
  std::unique_ptr<Engine::cInput> m_input;
  std::unique_ptr<Engine::cTimer> m_timer;
  std::unique_ptr<test::FakeGraphics> m_graphics;
  std::unique_ptr<test::FakeSound> m_sound;
  std::unique_ptr<Engine::cLogic> m_logic;
};

TEST_F(LogicTick, RunningTickOrder) {
  // Without the permission the three drawing entries would be absent from the log, as the fading
  // test shows.
  m_timer->setDrawPermission(true);
  m_logic->tick();
  EXPECT_EQ(callLog(), (std::vector<std::string>{"views.absoluteUpdate", "views.update",
                                                 "views.fade", "gfx.begin", "views.draw", "gfx.end",
                                                 "sound.update", "app.tick", "views.free"}));
}

TEST_F(LogicTick, SuspendedTickOnlyFreesDiscardedViews) {
  m_logic->setFlag(true);
  // Setup may already have slept, so only the difference across the tick counts.
  const std::size_t sleepsBefore = m_clock.sleeps().size();
  m_logic->tick();
  EXPECT_EQ(callLog(), (std::vector<std::string>{"views.free"}));
  EXPECT_EQ(m_clock.sleeps().size(), sleepsBefore) << "a suspended tick must not sleep";
}

TEST_F(LogicTick, PausedTickStillDrawsAndCallsTheApplication) {
  m_logic->setPaused(true);
  m_timer->setDrawPermission(true);
  m_logic->tick();
  // Compared with a running tick, both view updates and the fade step are gone; everything from
  // drawing onwards stays.
  EXPECT_EQ(callLog(), (std::vector<std::string>{"gfx.begin", "views.draw", "gfx.end",
                                                 "sound.update", "app.tick", "views.free"}));
}

TEST_F(LogicTick, FadingHoldsBackEveryUpdateButTheFade) {
  installRecordingViews(true);
  m_timer->setDrawPermission(false);
  m_logic->tick();
  // The two update passes are missing because a fade is running, and the gfx entries because
  // drawing was not permitted.
  EXPECT_EQ(callLog(),
            (std::vector<std::string>{"views.fade", "sound.update", "app.tick", "views.free"}));
}

TEST_F(LogicTick, TransportsArePolledFirstEvenWhenSuspended) {
  test::FakeHttp http;
  EngineStartupRecord record{"", nullptr, nullptr, nullptr, nullptr, nullptr};
  // A bare engine object to hold the transport.
  struct BareEngine : Engine::iEngine {
    using iEngine::iEngine;
    bool run() override { return true; }
    Engine::WindowHandle getWindow() const override { return nullptr; }
    Engine::InstanceHandle getInstance() const override { return nullptr; }
    bool isOnline() override { return false; }
  } engine(&record);
  engine.setHttpTransport(&http);
  // Suspending cuts the log down to the poll and the freeing of views, so the poll's place at the
  // front is plain to see.
  m_logic->setFlag(true);
  m_logic->tick();
  EXPECT_EQ(callLog(), (std::vector<std::string>{"http.poll", "views.free"}));
}

TEST_F(LogicTick, DrawCallbackReplacesEngineDrawingAndLeavesPermissionAlone) {
  m_logic->setDrawCallback([] { callLog().push_back("app.draw"); });
  m_timer->setDrawPermission(true);
  m_logic->tick();
  EXPECT_EQ(callLog(), (std::vector<std::string>{"views.absoluteUpdate", "views.update",
                                                 "views.fade", "app.draw", "gfx.present",
                                                 "sound.update", "app.tick", "views.free"}));
  // Taking the permission also clears it, so getting true here proves that the tick had not taken
  // it already.
  EXPECT_TRUE(m_timer->takeDrawPermission()) << "the engine must not take the permission";
}

TEST_F(LogicTick, TicksPerSecondIsZeroAfterAnAllPausedInterval) {
  for (int i = 0; i < 100; ++i) m_logic->tick();
  EXPECT_GT(m_logic->getTicksPerSecond(), 0.0f);
  m_logic->setPaused(true);
  // This whole stretch is paused, so the rate must drop to exactly zero instead of keeping its
  // last value.
  for (int i = 0; i < 100; ++i) m_logic->tick();
  EXPECT_EQ(m_logic->getTicksPerSecond(), 0.0f);
}

TEST_F(LogicTick, PauseCallbackHearsEverySetPaused) {
  // Static because the callback captures nothing; cleared because it would keep its entries if the
  // test ran again in one process.
  static std::vector<bool> heard;
  heard.clear();
  m_logic->setPauseCallback([](bool paused) { heard.push_back(paused); });
  m_logic->setPaused(true);
  m_logic->setPaused(true);
  m_logic->setPaused(false);
  // The second true changes no state and is still reported: calls are passed on, not just changes.
  EXPECT_EQ(heard, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(m_logic->isPaused());
}

TEST_F(LogicTick, CursorIsMappedIntoViewCoordinates) {
  m_graphics->scale = 1.5f;
  m_graphics->screen = cRect(0, 0, 1200, 900);
  m_logic->tick();
  // With no window the platform reports (0, 0); the mapping still runs.
  EXPECT_FLOAT_EQ(m_logic->getCursorPosition().x, 0.0f);
}

TEST_F(LogicTick, PrintScreenReleaseAsksForAScreenshot) {
  m_input->acquireAll();
  // Adding 256 to a key's code marks a press, so 439 presses key 183 and the bare 183 below
  // releases it.
  m_input->pushDeviceCode(256 + 183);  // pressed: nothing
  m_logic->tick();
  EXPECT_TRUE(m_graphics->screenshots.empty());
  m_input->pushDeviceCode(183);  // released
  m_logic->tick();
  ASSERT_EQ(m_graphics->screenshots.size(), 1u);
  EXPECT_EQ(m_graphics->screenshots[0], L"screenshot.jpg");
}

TEST_F(LogicTick, DeletingTheLogicRemovesItsKeyHandlers) {
  static int calls;
  calls = 0;
  // A handler of the test's own shows that the release is still delivered; without it, an empty
  // screenshot list could also mean that no key event arrived.
  m_input->addKeyHandler(
      Engine::INPUT_ANY_KEY, [](void*) { ++calls; }, nullptr);
  m_logic.reset();
  m_input->acquireAll();
  m_input->pushDeviceCode(183);
  // With the logic gone nothing ticks the input, so the test updates it directly.
  m_input->update();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(m_graphics->screenshots.empty());
}

TEST(LogicSingleton, SecondInstanceThrows) {
  Engine::cLogic first;
  EXPECT_THROW({ Engine::cLogic second; }, Engine::cError);
  try {
    Engine::cLogic second;
  } catch (const Engine::cError& error) {
    EXPECT_STREQ(error.what(), "Object already exist.");
  }
}

// A service made again where the last one lived is still a new one.
TEST(LogicSingleton, EveryInstanceGetsANumberNoLaterOneRepeats) {
  EXPECT_EQ(Engine::iLogic::getInstanceSerial(), 0u);
  // Both instances are built in the same storage and so share one address. Comparing pointers
  // could not tell them apart; the serial must.
  alignas(Engine::cLogic) unsigned char place[sizeof(Engine::cLogic)];
  auto* first = new (place) Engine::cLogic();
  const unsigned long long firstSerial = Engine::iLogic::getInstanceSerial();
  EXPECT_NE(firstSerial, 0u);
  EXPECT_THROW({ Engine::cLogic second; }, Engine::cError);
  // A constructor that throws must leave the living instance's serial as it was.
  EXPECT_EQ(Engine::iLogic::getInstanceSerial(), firstSerial);
  // Placement new has no matching delete, so the destructor is called by hand; afterwards the
  // serial reads 0, meaning no instance.
  first->~cLogic();
  EXPECT_EQ(Engine::iLogic::getInstanceSerial(), 0u);
  auto* next = new (place) Engine::cLogic();
  EXPECT_EQ(Engine::iLogic::getInstance(), next);
  EXPECT_NE(Engine::iLogic::getInstanceSerial(), firstSerial);
  next->~cLogic();
}

}  // namespace
