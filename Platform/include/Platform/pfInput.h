// Keyboard, mouse and joystick devices.
//
// Each device keeps a buffer of records (an object offset and a data word) of
// at most 1024 entries, filled only while the device is acquired; a read while
// unacquired answers `INPUT_NOT_ACQUIRED` and delivers nothing. Immediate state
// reads give the keys held, the mouse movement since the last state read and
// the joystick's axes, hats and buttons. With the SDL window backend the
// devices are fed from SDL events; the `feed...` operations feed them directly
// (tests and headless runs need no SDL).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/pfWindow.h"

namespace pf {

// Results of device calls.
enum : std::int32_t {
  INPUT_OK = 0,
  INPUT_BUFFER_OVERFLOW = 1,  // success, but records were dropped since the last read
  INPUT_NOT_ACQUIRED = static_cast<std::int32_t>(0x8007000C),
  INPUT_LOST = static_cast<std::int32_t>(0x8007001E),  // the device went away or lost focus
  INPUT_NO_DEVICE = static_cast<std::int32_t>(0x80040154),
};

// Records a device buffers between reads (the buffer holds this many; more are
// dropped and the next read answers INPUT_BUFFER_OVERFLOW).
constexpr std::size_t kInputBufferSize = 1024;
// Bit 7 of a button or key record's data: pressed.
constexpr std::uint32_t kInputPressed = 0x80;
// One wheel notch, in wheel units.
constexpr std::int32_t kWheelNotch = 120;
// Hat value when centred.
constexpr std::uint32_t kHatCentred = 0xFFFFFFFFu;

struct InputRecord {
  std::uint32_t offset = 0;  // keyboard: scan code; mouse and joystick: offset in the state
  std::uint32_t data = 0;    // buttons: bit 7 pressed; axes: movement or position
};

// Keyboard scan codes (the keyboard's record offsets and state indexes).
// Keys behind the extended prefix have 128 added (right Alt is 56 + 128).
enum : std::uint8_t {
  SCAN_ESCAPE = 1,
  SCAN_1 = 2,  // .. SCAN_1 + 8 is "9", then 11 is "0"
  SCAN_0 = 11,
  SCAN_MINUS = 12,
  SCAN_EQUALS = 13,
  SCAN_BACK = 14,
  SCAN_TAB = 15,
  SCAN_Q = 16,
  SCAN_W = 17,
  SCAN_E = 18,
  SCAN_R = 19,
  SCAN_T = 20,
  SCAN_Y = 21,
  SCAN_U = 22,
  SCAN_I = 23,
  SCAN_O = 24,
  SCAN_P = 25,
  SCAN_LBRACKET = 26,
  SCAN_RBRACKET = 27,
  SCAN_RETURN = 28,
  SCAN_LCONTROL = 29,
  SCAN_A = 30,
  SCAN_S = 31,
  SCAN_D = 32,
  SCAN_F = 33,
  SCAN_G = 34,
  SCAN_H = 35,
  SCAN_J = 36,
  SCAN_K = 37,
  SCAN_L = 38,
  SCAN_SEMICOLON = 39,
  SCAN_APOSTROPHE = 40,
  SCAN_GRAVE = 41,
  SCAN_LSHIFT = 42,
  SCAN_BACKSLASH = 43,
  SCAN_Z = 44,
  SCAN_X = 45,
  SCAN_C = 46,
  SCAN_V = 47,
  SCAN_B = 48,
  SCAN_N = 49,
  SCAN_M = 50,
  SCAN_COMMA = 51,
  SCAN_PERIOD = 52,
  SCAN_SLASH = 53,
  SCAN_RSHIFT = 54,
  SCAN_MULTIPLY = 55,
  SCAN_LALT = 56,
  SCAN_SPACE = 57,
  SCAN_CAPSLOCK = 58,
  SCAN_F1 = 59,  // .. SCAN_F10 = 68
  SCAN_F10 = 68,
  SCAN_NUMLOCK = 69,
  SCAN_SCROLL = 70,
  SCAN_NUMPAD7 = 71,
  SCAN_NUMPAD8 = 72,
  SCAN_NUMPAD9 = 73,
  SCAN_SUBTRACT = 74,
  SCAN_NUMPAD4 = 75,
  SCAN_NUMPAD5 = 76,
  SCAN_NUMPAD6 = 77,
  SCAN_ADD = 78,
  SCAN_NUMPAD1 = 79,
  SCAN_NUMPAD2 = 80,
  SCAN_NUMPAD3 = 81,
  SCAN_NUMPAD0 = 82,
  SCAN_DECIMAL = 83,
  SCAN_OEM_102 = 86,
  SCAN_F11 = 87,
  SCAN_F12 = 88,
  SCAN_F13 = 100,
  SCAN_F14 = 101,
  SCAN_F15 = 102,
  SCAN_INTL_RO = 115,
  SCAN_YEN = 125,
  SCAN_NUMPAD_EQUALS = 141,
  SCAN_NEXT_TRACK = 153,
  SCAN_NUMPAD_ENTER = 156,
  SCAN_RCONTROL = 157,
  SCAN_MUTE = 160,
  SCAN_CALCULATOR = 161,
  SCAN_PLAY_PAUSE = 162,
  SCAN_MEDIA_STOP = 164,
  SCAN_VOLUME_DOWN = 174,
  SCAN_VOLUME_UP = 176,
  SCAN_WEB_HOME = 178,
  SCAN_DIVIDE = 181,
  SCAN_SYSRQ = 183,
  SCAN_RALT = 184,
  SCAN_PAUSE = 197,
  SCAN_HOME = 199,
  SCAN_UP = 200,
  SCAN_PRIOR = 201,
  SCAN_LEFT = 203,
  SCAN_RIGHT = 205,
  SCAN_END = 207,
  SCAN_DOWN = 208,
  SCAN_NEXT = 209,
  SCAN_INSERT = 210,
  SCAN_DELETE = 211,
  SCAN_LWIN = 219,
  SCAN_RWIN = 220,
  SCAN_APPS = 221,
  SCAN_POWER = 222,
  SCAN_SLEEP = 223,
  SCAN_WEB_SEARCH = 229,
  SCAN_WEB_FAVORITES = 230,
  SCAN_WEB_REFRESH = 231,
  SCAN_WEB_STOP = 232,
  SCAN_WEB_FORWARD = 233,
  SCAN_WEB_BACK = 234,
  SCAN_MY_COMPUTER = 235,
  SCAN_MAIL = 236,
  SCAN_MEDIA_SELECT = 237,
};

// Mouse state: relative X, Y and wheel at offsets 0, 4, 8, then eight button
// bytes at offsets 12 to 19.
struct MouseState {
  std::int32_t x = 0, y = 0, z = 0;
  std::array<std::uint8_t, 8> buttons{};
};
enum : std::uint32_t {
  MOUSE_OFFSET_X = 0,
  MOUSE_OFFSET_Y = 4,
  MOUSE_OFFSET_Z = 8,
  MOUSE_OFFSET_BUTTON = 12
};

// Joystick state: six axes (X, Y, Z, rotation X, Y, Z) at offsets 0 to 20, two
// sliders at 24 and 28, four hats at 32 to 44 (hundredths of a degree
// clockwise from up, kHatCentred when centred), 32 button bytes at 48 to 79.
struct JoystickState {
  std::array<std::int32_t, 6> axes{};
  std::array<std::int32_t, 2> sliders{};
  std::array<std::uint32_t, 4> hats{kHatCentred, kHatCentred, kHatCentred, kHatCentred};
  std::array<std::uint8_t, 32> buttons{};
};
enum : std::uint32_t {
  JOY_OFFSET_AXIS = 0,
  JOY_OFFSET_SLIDER = 24,
  JOY_OFFSET_HAT = 32,
  JOY_OFFSET_BUTTON = 48,
};

enum class InputDeviceKind { Keyboard, Mouse, Joystick };

// Cooperative levels. Exclusive mode is kept as a flag; nothing here grabs the
// device from other programs.
enum : unsigned { COOP_EXCLUSIVE = 1, COOP_NONEXCLUSIVE = 2, COOP_FOREGROUND = 4 };

class InputDevice {
 public:
  virtual ~InputDevice();
  InputDeviceKind kind() const { return m_kind; }

  std::int32_t acquire();
  std::int32_t unacquire();
  bool isAcquired() const { return m_acquired; }
  std::int32_t setCooperativeLevel(WindowHandle window, unsigned flags);
  bool isExclusive() const { return (m_coopFlags & COOP_EXCLUSIVE) != 0; }
  // Records kept between reads (at most kInputBufferSize).
  std::int32_t setBufferSize(std::size_t records);
  // Joystick axes and sliders are reported within [minimum, maximum].
  std::int32_t setAxisRange(std::int32_t minimum, std::int32_t maximum);

  // Moves up to `count` buffered records into `out` in arrival order and sets
  // `count` to the number moved. A null `out` drops up to `count` records.
  // INPUT_BUFFER_OVERFLOW when records were dropped since the previous read.
  std::int32_t getDeviceData(InputRecord* out, std::uint32_t& count);
  // Immediate state. The mouse's movement is what arrived since the previous
  // state read.
  std::int32_t getKeyboardState(std::array<std::uint8_t, 256>& keys);
  std::int32_t getMouseState(MouseState& state);
  std::int32_t getJoystickState(JoystickState& state);

  // Feeding (the SDL hook calls these; tests call them directly). Nothing is
  // buffered while the device is unacquired.
  void feedKey(std::uint8_t scanCode, bool pressed);
  void feedMouseMotion(std::int32_t dx, std::int32_t dy);
  // In wheel units: one notch is kWheelNotch, positive away from the user.
  void feedMouseWheel(std::int32_t delta);
  void feedMouseButton(unsigned button, bool pressed);  // 0..7
  // Axis 0..5 (X, Y, Z, rotation X, Y, Z), 6 and 7 the sliders; `value` from
  // -32768 to 32767, mapped onto the axis range.
  void feedJoystickAxis(unsigned axis, std::int32_t value);
  void feedJoystickHat(unsigned hat, std::uint32_t value);
  void feedJoystickButton(unsigned button, bool pressed);  // 0..31
  // The device went away (joystick unplugged): every later call answers
  // INPUT_LOST once, then INPUT_NOT_ACQUIRED and acquire fails.
  void feedDeviceLost();
  // Focus left the window: an acquired foreground device answers INPUT_LOST
  // on its next read and is unacquired.
  void feedFocusLost();

 protected:
  explicit InputDevice(InputDeviceKind kind) : m_kind(kind) {}

 private:
  void push(std::uint32_t offset, std::uint32_t data);
  std::int32_t checkReadable();

  InputDeviceKind m_kind;
  bool m_acquired = false;
  bool m_lost = false;     // report INPUT_LOST on the next read
  bool m_removed = false;  // the physical device is gone
  bool m_overflow = false;
  unsigned m_coopFlags = COOP_NONEXCLUSIVE | COOP_FOREGROUND;
  std::size_t m_bufferSize = 0;
  std::vector<InputRecord> m_records;
  std::int32_t m_axisMin = -32768, m_axisMax = 32767;
  std::array<std::uint8_t, 256> m_keys{};
  MouseState m_mouse;
  JoystickState m_joystick;
  std::array<std::int32_t, 8> m_rawAxes{};
};

// Creates the system keyboard or mouse, or the first joystick. Null for the
// joystick when none is attached (and no virtual joystick is enabled).
std::unique_ptr<InputDevice> createInputDevice(InputDeviceKind kind, WindowHandle window);
// Tests: make `createInputDevice(Joystick)` give a device fed only by script.
void setVirtualJoystick(bool enabled);

// Scan code for an SDL scan code value (USB usage numbering); 0 when the key
// has none.
std::uint8_t scanCodeFromSdl(int sdlScancode);

// Whether the primary and secondary mouse buttons are swapped. The desktop
// already swaps the buttons it reports on this platform, so this starts false;
// the setting exists for left-handed players who want it in the game itself.
bool mouseButtonsSwapped();
void setMouseButtonsSwapped(bool swapped);

// System cursor: an opaque handle. With the SDL backend these are SDL cursors;
// without it the handle is only remembered.
using SystemCursor = void*;
SystemCursor getSystemCursor();
void setSystemCursor(SystemCursor cursor);

}  // namespace pf
