// Input devices. A device is a buffer of records plus an immediate state;
// feeding updates the state always and appends records only while the device
// is acquired. With the SDL backend a device installs a hook on the message
// pump and feeds itself from SDL's keyboard, mouse and joystick events
// (key auto-repeat makes no record, as a held key is one press).
#include "Platform/pfInput.h"

#include <algorithm>

#include "pfSdlAccess.h"

namespace pf {

namespace {

// Keeps the state and record queue of keyboards, mice and joysticks, and hands them to callers
// that poll. Input enters through the feed methods, called by SdlDevice from its event hook or
// directly for a ScriptedDevice; they set the current state and pass changes to push, which queues
// them. Readers must call acquire first, and records also need a buffer size above zero. The
// getters go through checkReadable, so a lost device shows up there and must be acquired again.
// createInputDevice picks the device class by whether SDL video is up and whether the virtual
// joystick is on.
bool g_virtualJoystick = false;
// Only stored and reported here. mouseButtonFromSdl does not consult it, so the left button stays
// index 0 whatever the setting.
bool g_buttonsSwapped = false;
// The last cursor passed to setSystemCursor; it is what getSystemCursor returns while SDL video is
// not up.
SystemCursor g_cursor = nullptr;

struct ScanPair {
  SDL_Scancode sdl;
  // Must not be 0, because scanCodeFromSdl returns 0 to mean that a key has no entry.
  std::uint8_t scan;
};

// SDL's key positions to our scan codes.
constexpr ScanPair kScanTable[] = {
    {SDL_SCANCODE_ESCAPE, SCAN_ESCAPE},
    {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},
    {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, SCAN_0},
    {SDL_SCANCODE_MINUS, SCAN_MINUS},
    {SDL_SCANCODE_EQUALS, SCAN_EQUALS},
    {SDL_SCANCODE_BACKSPACE, SCAN_BACK},
    {SDL_SCANCODE_TAB, SCAN_TAB},
    {SDL_SCANCODE_Q, SCAN_Q},
    {SDL_SCANCODE_W, SCAN_W},
    {SDL_SCANCODE_E, SCAN_E},
    {SDL_SCANCODE_R, SCAN_R},
    {SDL_SCANCODE_T, SCAN_T},
    {SDL_SCANCODE_Y, SCAN_Y},
    {SDL_SCANCODE_U, SCAN_U},
    {SDL_SCANCODE_I, SCAN_I},
    {SDL_SCANCODE_O, SCAN_O},
    {SDL_SCANCODE_P, SCAN_P},
    {SDL_SCANCODE_LEFTBRACKET, SCAN_LBRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, SCAN_RBRACKET},
    {SDL_SCANCODE_RETURN, SCAN_RETURN},
    {SDL_SCANCODE_LCTRL, SCAN_LCONTROL},
    {SDL_SCANCODE_A, SCAN_A},
    {SDL_SCANCODE_S, SCAN_S},
    {SDL_SCANCODE_D, SCAN_D},
    {SDL_SCANCODE_F, SCAN_F},
    {SDL_SCANCODE_G, SCAN_G},
    {SDL_SCANCODE_H, SCAN_H},
    {SDL_SCANCODE_J, SCAN_J},
    {SDL_SCANCODE_K, SCAN_K},
    {SDL_SCANCODE_L, SCAN_L},
    {SDL_SCANCODE_SEMICOLON, SCAN_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, SCAN_APOSTROPHE},
    {SDL_SCANCODE_GRAVE, SCAN_GRAVE},
    {SDL_SCANCODE_LSHIFT, SCAN_LSHIFT},
    {SDL_SCANCODE_BACKSLASH, SCAN_BACKSLASH},
    {SDL_SCANCODE_NONUSHASH, SCAN_BACKSLASH},
    {SDL_SCANCODE_Z, SCAN_Z},
    {SDL_SCANCODE_X, SCAN_X},
    {SDL_SCANCODE_C, SCAN_C},
    {SDL_SCANCODE_V, SCAN_V},
    {SDL_SCANCODE_B, SCAN_B},
    {SDL_SCANCODE_N, SCAN_N},
    {SDL_SCANCODE_M, SCAN_M},
    {SDL_SCANCODE_COMMA, SCAN_COMMA},
    {SDL_SCANCODE_PERIOD, SCAN_PERIOD},
    {SDL_SCANCODE_SLASH, SCAN_SLASH},
    {SDL_SCANCODE_RSHIFT, SCAN_RSHIFT},
    {SDL_SCANCODE_KP_MULTIPLY, SCAN_MULTIPLY},
    {SDL_SCANCODE_LALT, SCAN_LALT},
    {SDL_SCANCODE_SPACE, SCAN_SPACE},
    {SDL_SCANCODE_CAPSLOCK, SCAN_CAPSLOCK},
    {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, SCAN_F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, SCAN_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, SCAN_SCROLL},
    {SDL_SCANCODE_KP_7, SCAN_NUMPAD7},
    {SDL_SCANCODE_KP_8, SCAN_NUMPAD8},
    {SDL_SCANCODE_KP_9, SCAN_NUMPAD9},
    {SDL_SCANCODE_KP_MINUS, SCAN_SUBTRACT},
    {SDL_SCANCODE_KP_4, SCAN_NUMPAD4},
    {SDL_SCANCODE_KP_5, SCAN_NUMPAD5},
    {SDL_SCANCODE_KP_6, SCAN_NUMPAD6},
    {SDL_SCANCODE_KP_PLUS, SCAN_ADD},
    {SDL_SCANCODE_KP_1, SCAN_NUMPAD1},
    {SDL_SCANCODE_KP_2, SCAN_NUMPAD2},
    {SDL_SCANCODE_KP_3, SCAN_NUMPAD3},
    {SDL_SCANCODE_KP_0, SCAN_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, SCAN_DECIMAL},
    {SDL_SCANCODE_NONUSBACKSLASH, SCAN_OEM_102},
    {SDL_SCANCODE_F11, SCAN_F11},
    {SDL_SCANCODE_F12, SCAN_F12},
    {SDL_SCANCODE_F13, SCAN_F13},
    {SDL_SCANCODE_F14, SCAN_F14},
    {SDL_SCANCODE_F15, SCAN_F15},
    {SDL_SCANCODE_INTERNATIONAL1, SCAN_INTL_RO},
    {SDL_SCANCODE_INTERNATIONAL3, SCAN_YEN},
    {SDL_SCANCODE_KP_EQUALS, SCAN_NUMPAD_EQUALS},
    {SDL_SCANCODE_AUDIONEXT, SCAN_NEXT_TRACK},
    {SDL_SCANCODE_KP_ENTER, SCAN_NUMPAD_ENTER},
    {SDL_SCANCODE_RCTRL, SCAN_RCONTROL},
    {SDL_SCANCODE_MUTE, SCAN_MUTE},
    {SDL_SCANCODE_AUDIOMUTE, SCAN_MUTE},
    {SDL_SCANCODE_CALCULATOR, SCAN_CALCULATOR},
    {SDL_SCANCODE_AUDIOPLAY, SCAN_PLAY_PAUSE},
    {SDL_SCANCODE_AUDIOSTOP, SCAN_MEDIA_STOP},
    {SDL_SCANCODE_VOLUMEDOWN, SCAN_VOLUME_DOWN},
    {SDL_SCANCODE_VOLUMEUP, SCAN_VOLUME_UP},
    {SDL_SCANCODE_AC_HOME, SCAN_WEB_HOME},
    {SDL_SCANCODE_KP_DIVIDE, SCAN_DIVIDE},
    {SDL_SCANCODE_PRINTSCREEN, SCAN_SYSRQ},
    {SDL_SCANCODE_RALT, SCAN_RALT},
    {SDL_SCANCODE_PAUSE, SCAN_PAUSE},
    {SDL_SCANCODE_HOME, SCAN_HOME},
    {SDL_SCANCODE_UP, SCAN_UP},
    {SDL_SCANCODE_PAGEUP, SCAN_PRIOR},
    {SDL_SCANCODE_LEFT, SCAN_LEFT},
    {SDL_SCANCODE_RIGHT, SCAN_RIGHT},
    {SDL_SCANCODE_END, SCAN_END},
    {SDL_SCANCODE_DOWN, SCAN_DOWN},
    {SDL_SCANCODE_PAGEDOWN, SCAN_NEXT},
    {SDL_SCANCODE_INSERT, SCAN_INSERT},
    {SDL_SCANCODE_DELETE, SCAN_DELETE},
    {SDL_SCANCODE_LGUI, SCAN_LWIN},
    {SDL_SCANCODE_RGUI, SCAN_RWIN},
    {SDL_SCANCODE_APPLICATION, SCAN_APPS},
    {SDL_SCANCODE_POWER, SCAN_POWER},
    {SDL_SCANCODE_SLEEP, SCAN_SLEEP},
    {SDL_SCANCODE_AC_SEARCH, SCAN_WEB_SEARCH},
    {SDL_SCANCODE_AC_BOOKMARKS, SCAN_WEB_FAVORITES},
    {SDL_SCANCODE_AC_REFRESH, SCAN_WEB_REFRESH},
    {SDL_SCANCODE_AC_STOP, SCAN_WEB_STOP},
    {SDL_SCANCODE_AC_FORWARD, SCAN_WEB_FORWARD},
    {SDL_SCANCODE_AC_BACK, SCAN_WEB_BACK},
    {SDL_SCANCODE_COMPUTER, SCAN_MY_COMPUTER},
    {SDL_SCANCODE_MAIL, SCAN_MAIL},
    {SDL_SCANCODE_MEDIASELECT, SCAN_MEDIA_SELECT},
};

// SDL's button numbers (1 left, 2 middle, 3 right, 4 and 5 the side buttons)
// to ours (0 primary, 1 secondary, 2 middle, 3 and 4 the side buttons).
int mouseButtonFromSdl(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      // Side buttons shift down by one, as 0 to 2 are taken: 4 becomes 3 and 8 becomes 7. Anything
      // else, such as 9, gives -1, which onEvent drops.
      return sdlButton >= SDL_BUTTON_X1 && sdlButton <= 8 ? sdlButton - 1 : -1;
  }
}

// Gives the direction in hundredths of a degree, clockwise from up, so right is 9000 and left-up
// is 31500. The centred position and any combination that is not one of the eight directions give
// kHatCentred.
std::uint32_t hatFromSdl(Uint8 value) {
  switch (value) {
    case SDL_HAT_UP:
      return 0;
    case SDL_HAT_RIGHTUP:
      return 4500;
    case SDL_HAT_RIGHT:
      return 9000;
    case SDL_HAT_RIGHTDOWN:
      return 13500;
    case SDL_HAT_DOWN:
      return 18000;
    case SDL_HAT_LEFTDOWN:
      return 22500;
    case SDL_HAT_LEFT:
      return 27000;
    case SDL_HAT_LEFTUP:
      return 31500;
    default:
      return kHatCentred;
  }
}

// Installs no hook, so its state changes only when someone calls the feed methods on it.
class ScriptedDevice : public InputDevice {
 public:
  explicit ScriptedDevice(InputDeviceKind kind) : InputDevice(kind) {}
};

// A device fed by SDL events through the message pump's hook.
class SdlDevice : public InputDevice {
 public:
  // Takes ownership of the joystick, which is null for a keyboard or mouse. The hook captures
  // this, so the object must stay at one address until the destructor removes the hook.
  SdlDevice(InputDeviceKind kind, SDL_Joystick* joystick)
      : InputDevice(kind), m_joystick(joystick) {
    // Joystick events name their device by instance id, not by the index used to open it, so the
    // id is kept for comparison in onEvent.
    m_joystickId = joystick ? SDL_JoystickInstanceID(joystick) : -1;
    m_hook = addSdlEventHook([this](const SDL_Event& e) { onEvent(e); });
  }
  ~SdlDevice() override {
    // The hook goes first, so that no event can reach a device that is being torn down.
    removeSdlEventHook(m_hook);
    if (m_joystick) {
      SDL_JoystickClose(m_joystick);
      // Balances the SDL_InitSubSystem call in createInputDevice. SDL counts these calls, so each
      // joystick device must give back exactly one, after its joystick is closed.
      SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
  }

 private:
  void onEvent(const SDL_Event& e) {
    // Checked before the switch because losing focus concerns every kind of device; feedFocusLost
    // decides whether this one is affected.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
      feedFocusLost();
      return;
    }
    switch (kind()) {
      case InputDeviceKind::Keyboard:
        // Repeats are filtered on key down only, so a release always gets through. A key without a
        // table entry maps to 0 and is skipped, which keeps it from writing to slot 0 of the key
        // state.
        if ((e.type == SDL_KEYDOWN && !e.key.repeat) || e.type == SDL_KEYUP)
          if (const std::uint8_t scan = scanCodeFromSdl(e.key.keysym.scancode))
            feedKey(scan, e.type == SDL_KEYDOWN);
        break;
      case InputDeviceKind::Mouse:
        if (e.type == SDL_MOUSEMOTION) {
          feedMouseMotion(e.motion.xrel, e.motion.yrel);
        } else if (e.type == SDL_MOUSEWHEEL) {
          // With flipped scrolling SDL reports the opposite sign, so negating restores the wheel's
          // physical direction: a flipped y of -1 becomes 1 notch and is fed as one kWheelNotch.
          // Horizontal scrolling is ignored.
          const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
          if (notches != 0) feedMouseWheel(notches * kWheelNotch);
        } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
          const int button = mouseButtonFromSdl(e.button.button);
          if (button >= 0)
            feedMouseButton(static_cast<unsigned>(button), e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
      case InputDeviceKind::Joystick:
        // Events of every opened joystick arrive at this hook, so each branch compares the
        // instance id before feeding.
        if (e.type == SDL_JOYAXISMOTION && e.jaxis.which == m_joystickId) {
          feedJoystickAxis(e.jaxis.axis, e.jaxis.value);
        } else if (e.type == SDL_JOYHATMOTION && e.jhat.which == m_joystickId) {
          feedJoystickHat(e.jhat.hat, hatFromSdl(e.jhat.value));
        } else if ((e.type == SDL_JOYBUTTONDOWN || e.type == SDL_JOYBUTTONUP) &&
                   e.jbutton.which == m_joystickId) {
          feedJoystickButton(e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
        } else if (e.type == SDL_JOYDEVICEREMOVED && e.jdevice.which == m_joystickId) {
          feedDeviceLost();
        }
        break;
    }
  }

  // Owned, and closed in the destructor; null for keyboard and mouse devices.
  SDL_Joystick* m_joystick = nullptr;
  SDL_JoystickID m_joystickId = -1;
  int m_hook = 0;
};

}  // namespace

InputDevice::~InputDevice() = default;

// Starts a fresh session: leftover records, the overflow mark and unread relative motion are
// dropped, while held keys and buttons keep their state. Acquiring twice changes nothing. A
// removed device can never be acquired again, as nothing clears m_removed.
std::int32_t InputDevice::acquire() {
  if (m_removed) return INPUT_LOST;
  if (m_acquired) return INPUT_OK;
  m_acquired = true;
  m_lost = false;
  m_records.clear();
  m_overflow = false;
  m_mouse.x = m_mouse.y = m_mouse.z = 0;
  return INPUT_OK;
}

// Succeeds even when the device was not acquired. Records still queued become unreadable and are
// discarded by the next acquire.
std::int32_t InputDevice::unacquire() {
  m_acquired = false;
  m_lost = false;
  return INPUT_OK;
}

// The window is ignored. Of the flags only COOP_FOREGROUND has an effect here, in feedFocusLost.
std::int32_t InputDevice::setCooperativeLevel(WindowHandle, unsigned flags) {
  m_coopFlags = flags;
  return INPUT_OK;
}

// Requests above kInputBufferSize are cut to it without an error, and 0 turns records off while
// the state still works. Shrinking keeps the oldest records: with 40 queued and a new size of 16,
// the first 16 stay and the next getDeviceData reports an overflow.
std::int32_t InputDevice::setBufferSize(std::size_t records) {
  m_bufferSize = std::min(records, kInputBufferSize);
  if (m_records.size() > m_bufferSize) {
    m_records.resize(m_bufferSize);
    m_overflow = true;
  }
  m_records.reserve(m_bufferSize);
  return INPUT_OK;
}

// An empty or reversed range is refused and the old one kept, so the span in feedJoystickAxis is
// always positive after a successful call. Positions already stored are not rescaled; the new
// range applies from the next axis feed.
std::int32_t InputDevice::setAxisRange(std::int32_t minimum, std::int32_t maximum) {
  if (minimum >= maximum) return INPUT_NO_DEVICE;
  m_axisMin = minimum;
  m_axisMax = maximum;
  return INPUT_OK;
}

// Reports a loss once and drops the acquisition with it: the first read after a loss gets
// INPUT_LOST, later ones INPUT_NOT_ACQUIRED until acquire succeeds. Every getter calls this first,
// so whichever reads first consumes the loss.
std::int32_t InputDevice::checkReadable() {
  if (m_lost) {
    m_lost = false;
    m_acquired = false;
    return INPUT_LOST;
  }
  return m_acquired ? INPUT_OK : INPUT_NOT_ACQUIRED;
}

// On entry count is the room in out, on return the number of records taken, oldest first. Records
// beyond that stay queued for the next call.
std::int32_t InputDevice::getDeviceData(InputRecord* out, std::uint32_t& count) {
  const std::int32_t readable = checkReadable();
  if (readable != INPUT_OK) {
    count = 0;
    return readable;
  }
  const std::size_t n = std::min<std::size_t>(count, m_records.size());
  // A null out still removes the records below, so it serves to flush the queue.
  if (out) std::copy_n(m_records.begin(), n, out);
  m_records.erase(m_records.begin(), m_records.begin() + static_cast<std::ptrdiff_t>(n));
  count = static_cast<std::uint32_t>(n);
  // The mark is reported once and then cleared. The records returned with INPUT_BUFFER_OVERFLOW
  // are valid; it says only that others were dropped.
  const bool overflow = m_overflow;
  m_overflow = false;
  return overflow ? INPUT_BUFFER_OVERFLOW : INPUT_OK;
}

std::int32_t InputDevice::getKeyboardState(std::array<std::uint8_t, 256>& keys) {
  const std::int32_t readable = checkReadable();
  if (readable == INPUT_OK) keys = m_keys;
  return readable;
}

// Reading resets the motion and wheel totals, so each call returns the movement since the previous
// one: feeds of 3 and 4 in x read as 7, then as 0. Buttons are levels and stay. Two readers of one
// device would split the motion between them.
std::int32_t InputDevice::getMouseState(MouseState& state) {
  const std::int32_t readable = checkReadable();
  if (readable != INPUT_OK) return readable;
  state = m_mouse;
  m_mouse.x = m_mouse.y = m_mouse.z = 0;
  return INPUT_OK;
}

std::int32_t InputDevice::getJoystickState(JoystickState& state) {
  const std::int32_t readable = checkReadable();
  if (readable == INPUT_OK) state = m_joystick;
  return readable;
}

// When the queue is full the new record is dropped and the older ones kept, so the reader sees an
// unbroken run up to the gap. A buffer size of 0 means unbuffered use and is not counted as
// overflow.
void InputDevice::push(std::uint32_t offset, std::uint32_t data) {
  if (!m_acquired || m_bufferSize == 0) return;
  if (m_records.size() >= m_bufferSize) {
    m_overflow = true;
    return;
  }
  m_records.push_back(InputRecord{offset, data});
}

void InputDevice::feedKey(std::uint8_t scanCode, bool pressed) {
  m_keys[scanCode] = pressed ? kInputPressed : 0;
  push(scanCode, pressed ? kInputPressed : 0);
}

// Unlike keys and buttons, relative motion is ignored while the device is not acquired, so it
// cannot pile up and appear as a jump later. An axis that did not move makes no record.
void InputDevice::feedMouseMotion(std::int32_t dx, std::int32_t dy) {
  if (!m_acquired) return;
  if (dx != 0) {
    m_mouse.x += dx;
    // A negative step is kept as its two's complement bits, so -3 is stored as 0xFFFFFFFD and the
    // reader must cast back to a signed type.
    push(MOUSE_OFFSET_X, static_cast<std::uint32_t>(dx));
  }
  if (dy != 0) {
    m_mouse.y += dy;
    push(MOUSE_OFFSET_Y, static_cast<std::uint32_t>(dy));
  }
}

void InputDevice::feedMouseWheel(std::int32_t delta) {
  if (!m_acquired || delta == 0) return;
  m_mouse.z += delta;
  push(MOUSE_OFFSET_Z, static_cast<std::uint32_t>(delta));
}

// The state changes even while unacquired, so a button pressed before acquire reads as held
// afterwards. Indexes past the state's array are ignored.
void InputDevice::feedMouseButton(unsigned button, bool pressed) {
  if (button >= m_mouse.buttons.size()) return;
  m_mouse.buttons[button] = pressed ? kInputPressed : 0;
  push(MOUSE_OFFSET_BUTTON + button, pressed ? kInputPressed : 0);
}

// Maps SDL's -32768 to 32767 onto the range from setAxisRange, with both ends met exactly. For a
// range of -1000 to 1000, a value of 0 gives -1000 + 32768 * 2000 / 65535 = 0 after the division
// truncates.
void InputDevice::feedJoystickAxis(unsigned axis, std::int32_t value) {
  if (axis >= m_rawAxes.size()) return;
  value = std::clamp(value, -32768, 32767);
  m_rawAxes[axis] = value;
  // 64-bit, because the subtraction and the product below can both exceed 32 bits with a wide
  // range.
  const std::int64_t span = static_cast<std::int64_t>(m_axisMax) - m_axisMin;
  const auto scaled = static_cast<std::int32_t>(
      m_axisMin + (static_cast<std::int64_t>(value) + 32768) * span / 65535);
  std::uint32_t offset;
  // The first six axes go to the axes array and later ones to the sliders, so axis 7 becomes
  // slider 1 at JOY_OFFSET_SLIDER + 4. Offsets step by 4 per axis or slider, but by 1 per button.
  if (axis < 6) {
    m_joystick.axes[axis] = scaled;
    offset = JOY_OFFSET_AXIS + axis * 4;
  } else {
    m_joystick.sliders[axis - 6] = scaled;
    offset = JOY_OFFSET_SLIDER + (axis - 6) * 4;
  }
  push(offset, static_cast<std::uint32_t>(scaled));
}

void InputDevice::feedJoystickHat(unsigned hat, std::uint32_t value) {
  if (hat >= m_joystick.hats.size()) return;
  m_joystick.hats[hat] = value;
  push(JOY_OFFSET_HAT + hat * 4, value);
}

void InputDevice::feedJoystickButton(unsigned button, bool pressed) {
  if (button >= m_joystick.buttons.size()) return;
  m_joystick.buttons[button] = pressed ? kInputPressed : 0;
  push(JOY_OFFSET_BUTTON + button, pressed ? kInputPressed : 0);
}

// Removal is permanent for this object. m_lost is set only if the device was acquired, so that its
// reader hears of the loss once; otherwise the next acquire reports it.
void InputDevice::feedDeviceLost() {
  m_removed = true;
  m_lost = m_acquired;
  m_records.clear();
}

// Affects only an acquired device with COOP_FOREGROUND; others keep receiving input in the
// background. m_acquired stays set until checkReadable has delivered the loss.
void InputDevice::feedFocusLost() {
  if (!m_acquired || !(m_coopFlags & COOP_FOREGROUND)) return;
  m_lost = true;
  m_records.clear();
  // Releases that happen in another window may never arrive here, so held keys and buttons are
  // cleared or they would seem stuck.
  m_keys.fill(0);
  m_mouse.buttons.fill(0);
}

// Returns null only for a joystick: when SDL video is not up, the subsystem fails to start or no
// stick opens. Only the first joystick is used.
std::unique_ptr<InputDevice> createInputDevice(InputDeviceKind kind, WindowHandle) {
  const bool sdl = sdlVideoReady();
  if (kind != InputDeviceKind::Joystick) {
    if (sdl) return std::make_unique<SdlDevice>(kind, nullptr);
    return std::make_unique<ScriptedDevice>(kind);
  }
  // Tested before SDL, so a virtual joystick works without video and wins over real hardware.
  if (g_virtualJoystick) return std::make_unique<ScriptedDevice>(kind);
  if (!sdl || SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return nullptr;
  SDL_Joystick* joystick = SDL_NumJoysticks() > 0 ? SDL_JoystickOpen(0) : nullptr;
  if (!joystick) {
    // No SdlDevice will exist to give the subsystem back, so it is released here.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    return nullptr;
  }
  return std::make_unique<SdlDevice>(kind, joystick);
}

// Affects only joysticks created afterwards; existing devices keep their class.
void setVirtualJoystick(bool enabled) { g_virtualJoystick = enabled; }

std::uint8_t scanCodeFromSdl(int sdlScancode) {
  for (const ScanPair& pair : kScanTable)
    if (pair.sdl == sdlScancode) return pair.scan;
  return 0;
}

bool mouseButtonsSwapped() { return g_buttonsSwapped; }
void setMouseButtonsSwapped(bool swapped) { g_buttonsSwapped = swapped; }

SystemCursor getSystemCursor() {
  if (sdlVideoReady()) return SDL_GetCursor();
  return g_cursor;
}

// With SDL video up, a null cursor is only remembered in g_cursor; SDL keeps its current one, and
// getSystemCursor goes on returning that.
void setSystemCursor(SystemCursor cursor) {
  g_cursor = cursor;
  if (sdlVideoReady() && cursor) SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
}

}  // namespace pf
