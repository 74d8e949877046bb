// The input service over scripted devices (headless backend, no SDL): the
// codes each device produces, the fixed dispatch order, acquisition, the
// queues' limits and the pointer position in view coordinates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/cRect.h"
#include "Engine/cVector2.h"
#include "Engine/iEngine.h"
#include "Engine/iGraphics.h"
#include "Platform/pfInput.h"
#include "Platform/pfWindow.h"
#include "ScaledGraphics.h"
#include "input/cInput.h"

namespace {

// Feeds made-up keyboard, mouse and joystick events to an input service, runs its update and
// compares the handler calls that follow with a written-out list. The fixture builds a new service
// for each of its tests over process-wide platform settings, which it puts back afterwards. Pushed
// codes wait until an update reads them, and the devices must be acquired first, so many tests
// begin with acquireAll. The log functions append text to g_log, which SetUp empties, while
// CodeLog gathers bare code numbers. Keyboard releases use codes 0 to 255 and presses 256 to 511;
// mouse buttons release at 512 to 519 and press at 520 to 527.
std::vector<std::string> g_log;

void logKey(void* instance) {
  g_log.push_back("key:" + std::string(static_cast<const char*>(instance)));
}
void logAny(void*) { g_log.push_back("any"); }
void logChar(std::uint32_t c, void*) { g_log.push_back("char:" + std::to_string(c)); }
void logKeyMessage(std::uint32_t v, void*) { g_log.push_back("msg:" + std::to_string(v)); }
void logMouse(std::uint32_t code, std::int32_t value, void*) {
  g_log.push_back("mouse:" + std::to_string(code) + "=" + std::to_string(value));
}
void logJoystick(std::uint32_t code, std::uint32_t value, void*) {
  // The handler receives an unsigned value; the cast makes a negative reading print as one instead
  // of as a number near 4 billion.
  g_log.push_back("joy:" + std::to_string(code) + "=" +
                  std::to_string(static_cast<std::int32_t>(value)));
}

// Key handlers that record which code fired (the instance names it).
struct CodeLog {
  std::vector<std::uint32_t> codes;
  // Each tag is a separate heap object because its address is handed to the input as the handler's
  // instance. Pairs held directly in the vector would move when it grows and leave the input with
  // stale addresses.
  std::vector<std::unique_ptr<std::pair<CodeLog*, std::uint32_t>>> tags;
  // Registers one handler per code, both ends included. The input holds plain pointers to the
  // tags, and these point back here, so this object must stay alive and in place for as long as an
  // update can fire them.
  void watch(Engine::cInput& input, std::uint32_t first, std::uint32_t last) {
    for (std::uint32_t code = first; code <= last; ++code) {
      tags.push_back(std::make_unique<std::pair<CodeLog*, std::uint32_t>>(this, code));
      input.addKeyHandler(code, &CodeLog::fired, tags.back().get());
    }
  }
  // Static because a handler is a plain function with a void pointer; the tag supplies both the
  // log to write to and the code that fired.
  static void fired(void* tag) {
    auto* t = static_cast<std::pair<CodeLog*, std::uint32_t>*>(tag);
    t->first->codes.push_back(t->second);
  }
};

using test::ScaledGraphics;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::selectBackend(pf::Backend::Headless);
    pf::setVirtualJoystick(true);
    pf::setMouseButtonsSwapped(false);
    g_log.clear();
    // Built after the backend and the virtual joystick are set, so that it finds a joystick;
    // InputWithoutJoystick shows the result when none is switched on.
    m_input = std::make_unique<Engine::cInput>(&m_record);
  }
  void TearDown() override {
    m_input.reset();
    pf::setVirtualJoystick(false);
    // The swap setting belongs to the process, not to m_input, so MouseButtonsWithAndWithoutSwap
    // would otherwise hand it on to later tests.
    pf::setMouseButtonsSwapped(false);
    Engine::setDebugSink(nullptr);
  }

  // Declared before m_input, which is given its address, so the record is also destroyed after it.
  EngineStartupRecord m_record{"", nullptr, nullptr, nullptr, nullptr, nullptr};
  std::unique_ptr<Engine::cInput> m_input;
};

TEST_F(InputTest, FirstReadAnswersNotAcquiredAndAcquires) {
  CodeLog log;
  // Stops one short of the any-key code, whose handler would add a second entry for every event.
  log.watch(*m_input, 0, Engine::INPUT_ANY_KEY - 1);
  EXPECT_FALSE(m_input->isAcquired());
  m_input->pushDeviceCode(256 + 30);  // arrives while unacquired: lost
  m_input->update();
  EXPECT_TRUE(log.codes.empty());
  EXPECT_TRUE(m_input->isAcquired());

  m_input->pushDeviceCode(256 + 30);
  m_input->update();
  EXPECT_EQ(log.codes, (std::vector<std::uint32_t>{256 + 30}));

  // Deactivation drops what arrives until the next read acquires again.
  m_input->unacquireAll();
  m_input->pushDeviceCode(30);
  m_input->update();
  // The update before this one found the devices released and only acquired them, losing 30; 31
  // now lands in an acquired device and is delivered.
  m_input->pushDeviceCode(31);
  m_input->update();
  EXPECT_EQ(log.codes, (std::vector<std::uint32_t>{256 + 30, 31}));
}

TEST_F(InputTest, OneUpdateCallsHandlersInTheFixedOrder) {
  m_input->acquireAll();
  m_input->addCharHandler(logChar, nullptr);
  m_input->addKeyMessageHandler(logKeyMessage, nullptr);
  // Writable arrays, since a string literal does not convert to the plain void pointer that a
  // handler's instance is.
  static char key[] = "A", mouse[] = "lmb", joy[] = "j3";
  m_input->addKeyHandler(256 + 30, logKey, key);
  m_input->addKeyHandler(520, logKey, mouse);
  m_input->addKeyHandler(1056 + 3, logKey, joy);
  m_input->addKeyHandler(Engine::INPUT_ANY_KEY, logAny, nullptr);
  m_input->addMouseHandler(logMouse, nullptr);
  m_input->addJoystickHandler(logJoystick, nullptr);

  // The real order of events is joystick, mouse, keyboard; devices are read
  // keyboard first all the same.
  m_input->joystickDevice()->feedJoystickButton(3, true);
  m_input->joystickDevice()->feedJoystickAxis(0, 32767);
  m_input->joystickDevice()->feedJoystickHat(1, 9000);
  m_input->pushMouseMotion(5, -3, 2 * pf::kWheelNotch);
  m_input->pushDeviceCode(520);
  m_input->pushDeviceCode(256 + 30);
  m_input->pushKeyMessage(65);
  m_input->pushChar(97);
  m_input->update();

  // Characters and key messages come first, then the button codes of keyboard, mouse and joystick,
  // each followed by its any-key call, then mouse movement and last the joystick's axes and hats.
  // Axis 0 was fed 32767 and arrives as 32768; the seven untouched axes still report 0, but of the
  // hats only the one that was moved appears.
  const std::vector<std::string> expected = {
      "char:97",       "msg:65",         "key:A",      "any",         "key:lmb",
      "any",           "key:j3",         "any",        "mouse:528=5", "mouse:529=-3",
      "mouse:530=240", "joy:1088=32768", "joy:1089=0", "joy:1090=0",  "joy:1091=0",
      "joy:1092=0",    "joy:1093=0",     "joy:1094=0", "joy:1095=0",  "joy:1097=9000"};
  EXPECT_EQ(g_log, expected);

  // Next frame: no movement, no mouse call; the joystick's axes come every
  // frame, a centred hat never.
  g_log.clear();
  m_input->joystickDevice()->feedJoystickHat(1, pf::kHatCentred);
  m_input->update();
  // Eight calls are the eight axes, 1088 to 1095. A hat call would share the prefix tested below,
  // so it is this count that shows the centred hat stayed silent.
  EXPECT_EQ(g_log.size(), 8u);
  for (const std::string& entry : g_log) EXPECT_EQ(entry.rfind("joy:10", 0), 0u) << entry;
}

TEST_F(InputTest, AnyKeyFiresOncePerEventPressAndRelease) {
  m_input->acquireAll();
  // Static so that the lambda needs no capture and still converts to a plain function pointer; it
  // is set to 0 by hand because a static keeps its value if the test is repeated.
  static int calls;
  calls = 0;
  const Engine::KeyHandler count = [](void*) { ++calls; };
  m_input->addKeyHandler(286, count, nullptr);
  m_input->addKeyHandler(Engine::INPUT_ANY_KEY, count, nullptr);
  m_input->addKeyHandler(286, count, nullptr);  // the same pair again: still once
  m_input->pushDeviceCode(286);
  m_input->update();
  // One call from the handler of 286 and one from the any-key handler; a stored duplicate would
  // make it 3.
  EXPECT_EQ(calls, 2);
  m_input->pushDeviceCode(30);
  m_input->update();
  // Code 30 is a release with no handler of its own, so only the any-key handler adds to the
  // count.
  EXPECT_EQ(calls, 3);
  m_input->removeKeyHandler(286, count, nullptr);
  m_input->pushDeviceCode(286);
  m_input->update();
  // One removal was enough for the pair added twice: 286 now reaches the any-key handler alone,
  // taking 3 to 4.
  EXPECT_EQ(calls, 4);
}

TEST_F(InputTest, HandlersOfOneCodeRunInAddressOrder) {
  m_input->acquireAll();
  static std::vector<int> order;
  order.clear();
  // Elements of one array have rising addresses, which makes the expected order certain. The
  // function is the same for all three handlers, so only the instance address can order them; they
  // are added as 2, 0, 1 and run as 0, 1, 2.
  int slots[3] = {0, 1, 2};
  const Engine::KeyHandler record = [](void* p) { order.push_back(*static_cast<int*>(p)); };
  m_input->addKeyHandler(256 + 1, record, &slots[2]);
  m_input->addKeyHandler(256 + 1, record, &slots[0]);
  m_input->addKeyHandler(256 + 1, record, &slots[1]);
  m_input->pushDeviceCode(256 + 1);
  m_input->update();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(InputTest, QueuesDropPastTheirSize) {
  m_input->addCharHandler(logChar, nullptr);
  m_input->addKeyMessageHandler(logKeyMessage, nullptr);
  for (int i = 0; i < 1025; ++i) m_input->pushChar(static_cast<std::uint16_t>('a' + i % 26));
  m_input->update();
  // The characters arrive in the very first update although nothing was acquired: this queue does
  // not depend on the devices.
  EXPECT_EQ(g_log.size(), 1024u);

  g_log.clear();
  for (int i = 0; i < 1025; ++i) m_input->pushKeyMessage(static_cast<std::uint32_t>(i));
  m_input->update();
  EXPECT_EQ(g_log.size(), 1024u);
  // Messages 0 to 1024 were pushed and the last one delivered is 1023, so a full queue refuses the
  // newcomer and keeps what it already holds.
  EXPECT_EQ(g_log.back(), "msg:1023");
  EXPECT_TRUE(m_input->hadKeyMessage());
  m_input->update();
  // The answer concerns the latest update only, and that one had no message to deliver.
  EXPECT_FALSE(m_input->hadKeyMessage());
}

// A handler that removes another (say, a dialog closing and deleting an edit
// box on Enter) means the removed one is not called for that character, even
// though the walk runs over a copy. Each of the two removes the other, so
// whichever runs first, the other must not run.
struct RemovingPair {
  Engine::cInput* input = nullptr;
  int calls = 0;
  static void a(std::uint32_t, void* p) { static_cast<RemovingPair*>(p)->hit(b); }
  static void b(std::uint32_t, void* p) { static_cast<RemovingPair*>(p)->hit(a); }
  void hit(Engine::CharHandler other) {
    ++calls;
    // Both handlers are registered with the same instance, so the function is what tells them
    // apart in the removal.
    input->removeCharHandler(other, this);
  }
};

TEST_F(InputTest, AHandlerRemovedByAnotherIsNotCalledAfterwards) {
  RemovingPair pair;
  pair.input = m_input.get();
  m_input->addCharHandler(RemovingPair::a, &pair);
  m_input->addCharHandler(RemovingPair::b, &pair);
  m_input->pushChar('a');
  m_input->update();
  EXPECT_EQ(pair.calls, 1);
  // One of the two handlers is still registered with the address of the local pair, so it is
  // dropped before pair goes out of scope.
  m_input->clearCharHandlers();
}

TEST_F(InputTest, CharactersWithoutAHandlerAreLost) {
  m_input->pushChar('x');
  m_input->update();
  m_input->addCharHandler(logChar, nullptr);
  // Had the first update left the character queued for lack of a handler, it would show up here as
  // char:120.
  m_input->update();
  EXPECT_TRUE(g_log.empty());
}

TEST_F(InputTest, DeviceBufferKeepsAtMost1024RecordsAndReportsOverflow) {
  std::vector<std::string> debug;
  Engine::setDebugSink([&debug](const std::string& text) { debug.push_back(text); });
  m_input->acquireAll();
  static int calls;
  calls = 0;
  m_input->addKeyHandler(
      Engine::INPUT_ANY_KEY, [](void*) { ++calls; }, nullptr);
  // Presses and releases alternate, 1100 events in all. The any-key handler counts both kinds, so
  // 1024 calls mean that 76 events were lost.
  for (int i = 0; i < 1100; ++i) m_input->pushDeviceCode(i % 2 ? 30 : 256 + 30);
  m_input->update();
  EXPECT_EQ(calls, 1024);
  // The whole overflow gives a single warning, not one for each lost event.
  ASSERT_EQ(debug.size(), 1u);
  EXPECT_EQ(debug[0].rfind("(WW) ", 0), 0u);
  m_input->update();
  // The 76 events past the limit are gone, not put off to the next frame.
  EXPECT_EQ(calls, 1024);
}

TEST_F(InputTest, MouseButtonsWithAndWithoutSwap) {
  m_input->acquireAll();
  CodeLog log;
  log.watch(*m_input, 512, 527);

  // Press and release of the primary button in one frame.
  m_input->pushDeviceCode(520);
  m_input->pushDeviceCode(512);
  m_input->update();
  EXPECT_EQ(log.codes, (std::vector<std::uint32_t>{520, 512}));
  // The state after an update is that of the last event, so a press released within the same frame
  // reaches the handlers but leaves nothing pressed.
  EXPECT_FALSE(m_input->isPointerPressed());

  // Primary held, then the secondary pressed: no longer "pointer pressed".
  log.codes.clear();
  m_input->pushDeviceCode(520);
  m_input->update();
  EXPECT_TRUE(m_input->isPointerPressed());
  m_input->pushDeviceCode(521);
  m_input->update();
  EXPECT_FALSE(m_input->isPointerPressed());

  // With the swap, the physical second button is the primary one.
  pf::setMouseButtonsSwapped(true);
  log.codes.clear();
  m_input->mouseDevice()->feedMouseButton(1, true);
  m_input->update();
  EXPECT_EQ(log.codes, (std::vector<std::uint32_t>{520}));
  EXPECT_TRUE(m_input->isPointerPressed());
  // Under the swap physical button 0 becomes the secondary press, 521. Button 7 is outside the
  // swapped pair, so its release stays 512 + 7 = 519.
  m_input->mouseDevice()->feedMouseButton(0, true);
  m_input->mouseDevice()->feedMouseButton(7, false);
  m_input->update();
  EXPECT_EQ(log.codes, (std::vector<std::uint32_t>{520, 521, 519}));
}

TEST_F(InputTest, ResetRequestsAreHonouredOnce) {
  m_input->acquireAll();
  CodeLog log;
  log.watch(*m_input, 512, 527);
  m_input->addMouseHandler(logMouse, nullptr);
  m_input->requestKeyReset();
  m_input->requestKeyReset();
  m_input->requestMouseReset();
  m_input->pushDeviceCode(522);
  m_input->pushMouseMotion(1, 0, 0);
  m_input->update();
  // The real event 522 comes first, then the reset adds a press and a release of the primary
  // button. Two requests before one update give one such pair, and because it ends with the
  // release the pointer does not count as pressed.
  EXPECT_EQ(log.codes, (std::vector<std::uint32_t>{522, 520, 512}));
  EXPECT_FALSE(m_input->isPointerPressed());
  // The mouse reset sends a wheel value of 0 ahead of the real movement; without a request, a
  // wheel that did not move makes no call.
  EXPECT_EQ(g_log, (std::vector<std::string>{"mouse:530=0", "mouse:528=1"}));
  log.codes.clear();
  g_log.clear();
  m_input->update();
  EXPECT_TRUE(log.codes.empty());
  EXPECT_TRUE(g_log.empty());
}

TEST_F(InputTest, KeyStateIsReadOncePerFrame) {
  m_input->acquireAll();
  m_input->pushDeviceCode(256 + 56);
  // The first query of a frame reads the keyboard state, and later queries answer from that
  // reading until update starts a new frame. The argument is the key without the 256 that marks a
  // press.
  EXPECT_TRUE(m_input->isKeyDown(56));
  m_input->pushDeviceCode(256 + 57);
  EXPECT_FALSE(m_input->isKeyDown(57));  // the state of this frame was read already
  m_input->update();
  EXPECT_TRUE(m_input->isKeyDown(57));
  // A number past the 256 keys is answered with false.
  EXPECT_FALSE(m_input->isKeyDown(300));
}

TEST_F(InputTest, PressedPointerPositionIsInViewUnits) {
  ScaledGraphics graphics;
  m_input->acquireAll();
  struct Row {
    float scale;
    int x, y;
    float ex, ey;
  };
  // The pixel position is divided by the scale and the fraction dropped: 100 / 1.5 = 66.7 gives
  // 66, 101 / 2 gives 50 and 51 / 2 gives 25.
  for (const Row& row :
       {Row{1.5f, 100, 100, 66, 66}, Row{2.0f, 101, 51, 50, 25}, Row{1.0f, 7, 9, 7, 9}}) {
    graphics.scale = row.scale;
    pf::setCursorPos(nullptr, row.x, row.y);
    Engine::cVector2 position(-1, -1);
    EXPECT_FALSE(m_input->getPressedPointerPosition(0, &position));
    m_input->pushDeviceCode(520);
    m_input->update();
    EXPECT_FALSE(m_input->getPressedPointerPosition(1, &position));
    // A refused query leaves the caller's vector as it was, which the starting value of -1 makes
    // visible.
    EXPECT_EQ(position.x, -1.0f);
    // The position is optional: with a null pointer the call still tells whether the button is
    // pressed.
    EXPECT_TRUE(m_input->getPressedPointerPosition(0, nullptr));
    ASSERT_TRUE(m_input->getPressedPointerPosition(0, &position));
    EXPECT_EQ(position.x, row.ex) << row.scale;
    EXPECT_EQ(position.y, row.ey) << row.scale;
    // No release is ever pushed, so without this the next row would start with the button pressed
    // and fail its first check.
    m_input->clearPointerPressed();
  }
}

TEST_F(InputTest, KeyNamesAndExclusiveFlags) {
  EXPECT_EQ(m_input->keyNameCount(), 144u);
  EXPECT_EQ(m_input->getKeyName(38), "L");
  EXPECT_EQ(m_input->getKeyName(184), "R Alt");
  EXPECT_EQ(m_input->getKeyName(179), m_input->getKeyName(83));
  EXPECT_EQ(m_input->getKeyName(300), "");
  // Asking for a code without a name returns an empty string but also adds an entry, so the count
  // grows from 144 to 145.
  EXPECT_EQ(m_input->keyNameCount(), 145u);

  EXPECT_TRUE(m_input->hasJoystick());
  m_input->setJoystickExclusive(true);
  EXPECT_TRUE(m_input->isJoystickExclusive());
  EXPECT_TRUE(m_input->joystickDevice()->isExclusive());
  m_input->setMouseExclusive(true);
  EXPECT_TRUE(m_input->mouseDevice()->isExclusive());
  // Nothing here called acquireAll or update, so it is the change of mode that leaves the mouse
  // acquired.
  EXPECT_TRUE(m_input->mouseDevice()->isAcquired());
}

// Not a fixture test, because SetUp would switch the virtual joystick on; g_log therefore has to
// be cleared by hand.
TEST(InputWithoutJoystick, JoystickPartsAreSkipped) {
  pf::selectBackend(pf::Backend::Headless);
  EngineStartupRecord record{"", nullptr, nullptr, nullptr, nullptr, nullptr};
  Engine::cInput input(&record);
  EXPECT_FALSE(input.hasJoystick());
  input.setJoystickExclusive(true);
  EXPECT_FALSE(input.isJoystickExclusive());
  EXPECT_TRUE(input.acquireAll());
  g_log.clear();
  input.addJoystickHandler(logJoystick, nullptr);
  input.update();
  // With a joystick present, this update would have logged its eight axes even without any
  // movement.
  EXPECT_TRUE(g_log.empty());
}

TEST_F(InputTest, LostDeviceIsReportedAndReacquiredNextFrame) {
  std::vector<std::string> debug;
  Engine::setDebugSink([&debug](const std::string& text) { debug.push_back(text); });
  CodeLog log;
  log.watch(*m_input, 0, 511);
  m_input->acquireAll();
  m_input->pushDeviceCode(256 + 2);
  // The loss also discards the press queued just before it. The next update reports the failed
  // read and delivers nothing, the one after that acquires, and only then does a pushed code get
  // through.
  m_input->keyboardDevice()->feedFocusLost();
  m_input->update();
  EXPECT_TRUE(log.codes.empty());
  ASSERT_FALSE(debug.empty());
  EXPECT_NE(debug[0].find("m_keyboard->GetDeviceData"), std::string::npos);
  m_input->update();  // not acquired: acquires
  m_input->pushDeviceCode(256 + 3);
  m_input->update();
  EXPECT_EQ(log.codes, (std::vector<std::uint32_t>{256 + 3}));
}

}  // namespace
