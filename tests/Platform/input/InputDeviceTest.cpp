// Input devices: buffering, acquisition, state reads and the scan-code table,
// fed by script and, with the SDL backend, by real SDL events through the
// message pump. SDL is used only to push the events a desktop would send.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/pfInput.h"
#include "Platform/pfWindow.h"

namespace {

// Checks the input devices by feeding them made-up events and comparing what the two read paths
// return: buffered records from getDeviceData, and the current state from the keyboard, mouse and
// joystick reads. Devices made through this helper get the headless backend and a record buffer,
// and each test then acquires its device, since reads are refused before that. The last test makes
// its devices itself under the SDL backend and fills them by pumping SDL events. It puts the
// headless backend back when it ends, because the selection outlives a test.
std::unique_ptr<pf::InputDevice> headless(pf::InputDeviceKind kind) {
  pf::selectBackend(pf::Backend::Headless);
  auto device = pf::createInputDevice(kind, nullptr);
  device->setBufferSize(pf::kInputBufferSize);
  return device;
}

TEST(InputDevice, RecordsArriveOnlyWhileAcquired) {
  auto keyboard = headless(pf::InputDeviceKind::Keyboard);
  pf::InputRecord records[4];
  std::uint32_t count = 4;
  keyboard->feedKey(pf::SCAN_A, true);
  EXPECT_EQ(keyboard->getDeviceData(records, count), pf::INPUT_NOT_ACQUIRED);
  EXPECT_EQ(count, 0u);
  ASSERT_EQ(keyboard->acquire(), pf::INPUT_OK);
  // count goes in as the room in the array and comes back as the number of records, so it must be
  // set again before each read; the refused read above left it at 0.
  count = 4;
  EXPECT_EQ(keyboard->getDeviceData(records, count), pf::INPUT_OK);
  EXPECT_EQ(count, 0u);  // the press came before the acquisition

  keyboard->feedKey(pf::SCAN_RALT, true);
  keyboard->feedKey(pf::SCAN_RALT, false);
  count = 4;
  EXPECT_EQ(keyboard->getDeviceData(records, count), pf::INPUT_OK);
  ASSERT_EQ(count, 2u);
  // A key record's offset is its scan code, here the 184 that the scan-code table below expects
  // for the right Alt key.
  EXPECT_EQ(records[0].offset, 184u);
  EXPECT_EQ(records[0].data, pf::kInputPressed);
  EXPECT_EQ(records[1].data, 0u);

  // The immediate state follows the keys; reading it needs the acquisition.
  std::array<std::uint8_t, 256> keys{};
  keyboard->feedKey(pf::SCAN_LALT, true);
  EXPECT_EQ(keyboard->getKeyboardState(keys), pf::INPUT_OK);
  EXPECT_EQ(keys[56], pf::kInputPressed);
  keyboard->unacquire();
  EXPECT_EQ(keyboard->getKeyboardState(keys), pf::INPUT_NOT_ACQUIRED);
}

TEST(InputDevice, BufferOverflowIsReportedWithTheRecordsKept) {
  auto keyboard = headless(pf::InputDeviceKind::Keyboard);
  keyboard->acquire();
  // Even values of i press and odd ones release, so 1030 feeds are 6 more than the 1024 records
  // expected back.
  for (int i = 0; i < 1030; ++i) keyboard->feedKey(pf::SCAN_SPACE, i % 2 == 0);
  std::vector<pf::InputRecord> records(2000);
  std::uint32_t count = 2000;
  EXPECT_EQ(keyboard->getDeviceData(records.data(), count), pf::INPUT_BUFFER_OVERFLOW);
  EXPECT_EQ(count, 1024u);
  EXPECT_EQ(records[1023].data, 0u);  // the 1024th record, a release
  // The overflow is reported by one read only, and that read also emptied the buffer.
  count = 2000;
  EXPECT_EQ(keyboard->getDeviceData(records.data(), count), pf::INPUT_OK);
  EXPECT_EQ(count, 0u);
}

TEST(InputDevice, MouseStateIsMovementSinceTheLastRead) {
  auto mouse = headless(pf::InputDeviceKind::Mouse);
  mouse->acquire();
  mouse->feedMouseMotion(3, 4);
  mouse->feedMouseMotion(-1, 0);
  mouse->feedMouseWheel(-pf::kWheelNotch);
  mouse->feedMouseButton(2, true);
  pf::MouseState state;
  ASSERT_EQ(mouse->getMouseState(state), pf::INPUT_OK);
  // Movements add up between reads: x is 3 - 1 = 2 and y is 4 + 0 = 4.
  EXPECT_EQ(state.x, 2);
  EXPECT_EQ(state.y, 4);
  EXPECT_EQ(state.z, -120);
  EXPECT_EQ(state.buttons[2], pf::kInputPressed);
  ASSERT_EQ(mouse->getMouseState(state), pf::INPUT_OK);
  // Movement starts again from 0 after a read, while a held button stays pressed.
  EXPECT_EQ(state.x, 0);
  EXPECT_EQ(state.buttons[2], pf::kInputPressed);

  pf::InputRecord records[8];
  std::uint32_t count = 8;
  mouse->getDeviceData(records, count);
  // State reads leave the buffer alone. The five records are x and y of the first motion, x alone
  // of the second (its y of 0 makes none), the wheel and the button.
  ASSERT_EQ(count, 5u);
  EXPECT_EQ(records[3].offset, pf::MOUSE_OFFSET_Z);
  EXPECT_EQ(static_cast<std::int32_t>(records[3].data), -120);
  EXPECT_EQ(records[4].offset, pf::MOUSE_OFFSET_BUTTON + 2);
}

TEST(InputDevice, JoystickAxesUseTheRangeAndLossIsReportedOnce) {
  // The switch matters when the device is created, so it goes off again at once; the test that
  // expects no joystick depends on that.
  pf::setVirtualJoystick(true);
  auto joystick = headless(pf::InputDeviceKind::Joystick);
  pf::setVirtualJoystick(false);
  ASSERT_NE(joystick, nullptr);
  joystick->setAxisRange(-32768, 32768);
  joystick->acquire();
  joystick->feedJoystickAxis(0, 32767);
  joystick->feedJoystickAxis(1, -32768);
  joystick->feedJoystickAxis(7, 0);
  joystick->feedJoystickHat(0, 27000);
  joystick->feedJoystickButton(31, true);
  pf::JoystickState state;
  ASSERT_EQ(joystick->getJoystickState(state), pf::INPUT_OK);
  // The ends of the raw axis map to the ends of the range, so a raw 32767 gives 32768.
  EXPECT_EQ(state.axes[0], 32768);
  EXPECT_EQ(state.axes[1], -32768);
  // The axis fed as number 7 is read back as the second slider.
  EXPECT_EQ(state.sliders[1], 0);
  EXPECT_EQ(state.hats[0], 27000u);
  EXPECT_EQ(state.hats[1], pf::kHatCentred);
  EXPECT_EQ(state.buttons[31], pf::kInputPressed);

  joystick->feedDeviceLost();
  // The first read after the loss reports it and drops the acquisition, so the next read only says
  // not acquired; acquiring again fails while the device is gone.
  EXPECT_EQ(joystick->getJoystickState(state), pf::INPUT_LOST);
  EXPECT_EQ(joystick->getJoystickState(state), pf::INPUT_NOT_ACQUIRED);
  EXPECT_EQ(joystick->acquire(), pf::INPUT_LOST);
}

TEST(InputDevice, NoJoystickWithoutADevice) {
  pf::selectBackend(pf::Backend::Headless);
  EXPECT_EQ(pf::createInputDevice(pf::InputDeviceKind::Joystick, nullptr), nullptr);
}

TEST(InputDevice, ScanCodesOfTheKeysTheEngineWatches) {
  struct Row {
    SDL_Scancode sdl;
    int scan;
  };
  for (const Row& row :
       {Row{SDL_SCANCODE_LALT, 56}, Row{SDL_SCANCODE_RALT, 184}, Row{SDL_SCANCODE_PRINTSCREEN, 183},
        Row{SDL_SCANCODE_RETURN, 28}, Row{SDL_SCANCODE_KP_ENTER, 156}, Row{SDL_SCANCODE_A, 30},
        Row{SDL_SCANCODE_ESCAPE, 1}, Row{SDL_SCANCODE_UP, 200}, Row{SDL_SCANCODE_F12, 88},
        Row{SDL_SCANCODE_UNKNOWN, 0}})
    EXPECT_EQ(pf::scanCodeFromSdl(row.sdl), row.scan) << SDL_GetScancodeName(row.sdl);
}

TEST(InputDevice, SdlEventsFeedTheDevicesThroughThePump) {
  if (!std::getenv("SDL_VIDEODRIVER")) GTEST_SKIP() << "needs SDL_VIDEODRIVER (CTest sets it)";
  pf::selectBackend(pf::Backend::Sdl);
  ASSERT_EQ(pf::activeBackend(), pf::Backend::Sdl);
  auto keyboard = pf::createInputDevice(pf::InputDeviceKind::Keyboard, nullptr);
  auto mouse = pf::createInputDevice(pf::InputDeviceKind::Mouse, nullptr);
  for (auto* device : {keyboard.get(), mouse.get()}) {
    device->setBufferSize(pf::kInputBufferSize);
    device->acquire();
  }
  pf::Message message;
  // Empties the queue first, so that what is read below comes from the events pushed here.
  while (pf::peekMessage(message, true)) {
  }
  // SDL copies the event into its queue, so e can be changed and pushed again.
  auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_RALT;
  push(e);
  e.key.repeat = 1;  // auto-repeat: no record
  push(e);
  e = SDL_Event{};
  e.type = SDL_KEYUP;
  e.key.keysym.scancode = SDL_SCANCODE_RALT;
  push(e);
  e = SDL_Event{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 2;
  push(e);
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  push(e);
  while (pf::peekMessage(message, true)) {
  }

  pf::InputRecord records[8];
  std::uint32_t count = 8;
  ASSERT_EQ(keyboard->getDeviceData(records, count), pf::INPUT_OK);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(records[0].offset, 184u);
  EXPECT_EQ(records[0].data, pf::kInputPressed);
  EXPECT_EQ(records[1].data, 0u);

  pf::MouseState state;
  ASSERT_EQ(mouse->getMouseState(state), pf::INPUT_OK);
  EXPECT_EQ(state.z, 240);
  // SDL numbers the right button 3 and the middle one 2, but the right one lands at index 1 here,
  // so the mapping is more than subtracting one.
  EXPECT_EQ(state.buttons[1], pf::kInputPressed);
  // The devices go while the backend they were made under is still selected.
  keyboard.reset();
  mouse.reset();
  pf::selectBackend(pf::Backend::Headless);
}

}  // namespace
