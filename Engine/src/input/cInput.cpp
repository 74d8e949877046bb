// One update, in this order: characters, key messages, then the key codes of
// the frame from copies of the handler sets (keyboard records, mouse-button
// records, joystick-button records, each code followed by the any-key
// handlers), the pointer reset, then the mouse reset, mouse movement and the
// joystick's axes and hats. Records of different devices are never merged in
// time: the device order wins.
//
// A device read that answers "not acquired" acquires the device and delivers
// nothing this frame; "input lost" is reported and the device is left for the
// next frame's read to acquire.
#include "input/cInput.h"

#include "Engine/EngineErrors.h"
#include "Engine/LoadProfiler.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/cVector2.h"
#include "Engine/iGraphics.h"
#include "ui/cView.h"

namespace Engine {

namespace {

// Text, not code: readRecords passes it to reportDirect3DError when the device answers "lost", so
// it only affects what the report says.
constexpr const char* kKeyboardReadText =
    "m_keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), m_keyboard_buffer, &event_count, 0)";
constexpr const char* kMouseReadText =
    "m_mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), m_mouse_buffer, &event_count, 0)";
constexpr const char* kJoystickReadText =
    "m_joystick->GetDeviceData(m_joystick_buffer, &event_count)";
constexpr const char* kJoystickStateText =
    "m_joystick->GetDeviceData(joystick_state, &joystick_state)";

// Cooperative levels handed to the devices.
constexpr unsigned kSharedForeground = pf::COOP_NONEXCLUSIVE | pf::COOP_FOREGROUND;
// Used while setMouseExclusive or setJoystickExclusive is on. The foreground flag is in both
// levels, so switching between them changes the sharing alone.
constexpr unsigned kExclusiveForeground = pf::COOP_EXCLUSIVE | pf::COOP_FOREGROUND;
// Joystick axes are reported in this range.
constexpr std::int32_t kAxisMin = -32768;
// One more than a signed 16-bit integer can hold, so axis values need a wider type.
constexpr std::int32_t kAxisMax = 32768;

struct KeyName {
  std::uint32_t code;
  const char* name;
};

// Names of the released-key codes (the scan codes).
constexpr KeyName kKeyNames[] = {
    {1, "Esc"},
    {2, "1"},
    {3, "2"},
    {4, "3"},
    {5, "4"},
    {6, "5"},
    {7, "6"},
    {8, "7"},
    {9, "8"},
    {10, "9"},
    {11, "0"},
    {12, "-"},
    {13, "="},
    {14, "Back"},
    {15, "Tab"},
    {16, "Q"},
    {17, "W"},
    {18, "E"},
    {19, "R"},
    {20, "T"},
    {21, "Y"},
    {22, "U"},
    {23, "I"},
    {24, "O"},
    {25, "P"},
    {26, "["},
    {27, "]"},
    {28, "Enter"},
    {29, "L Ctr"},
    {30, "A"},
    {31, "S"},
    {32, "D"},
    {33, "F"},
    {34, "G"},
    {35, "H"},
    {36, "J"},
    {37, "K"},
    {38, "L"},
    {39, ";"},
    {40, "'"},
    {41, "`"},
    {42, "L Shift"},
    {43, "\\"},
    {44, "Z"},
    {45, "X"},
    {46, "C"},
    {47, "V"},
    {48, "B"},
    {49, "N"},
    {50, "M"},
    {51, ","},
    {52, "."},
    {53, "/"},
    {54, "R Shift"},
    {55, "*"},
    {56, "L Menu"},
    {57, "Space"},
    {58, "Caps Lock"},
    {59, "F1"},
    {60, "F2"},
    {61, "F3"},
    {62, "F4"},
    {63, "F5"},
    {64, "F6"},
    {65, "F7"},
    {66, "F8"},
    {67, "F9"},
    {68, "F10"},
    {69, "Num Lock"},
    {70, "Scrol"},
    {71, "NumPad 7"},
    {72, "NumPad 8"},
    {73, "NumPad 9"},
    {74, "NumPad -"},
    {75, "NumPad 4"},
    {76, "NumPad 5"},
    {77, "NumPad 6"},
    {78, "NumPad +"},
    {79, "NumPad 1"},
    {80, "NumPad 2"},
    {81, "NumPad 3"},
    {82, "NumPad 0"},
    {83, "NumPad ."},
    {86, "OEM_102"},
    {87, "F11"},
    {88, "F12"},
    {100, "F13"},
    {101, "F14"},
    {102, "F15"},
    {112, "KANA"},
    {115, "Abnt C1"},
    {121, "Convert"},
    {123, "No Convert"},
    {125, "Yen"},
    {126, "Abnt C2"},
    {141, "NumPad ="},
    {144, "Pre Vtrack"},
    {145, "At"},
    {146, "Colon"},
    {147, "Underline"},
    {148, "Kanji"},
    {149, "Stop"},
    {150, "Ax"},
    {151, "Unlabeled"},
    {153, "Next Track"},
    {156, "NumPad Enter"},
    {157, "R Ctr"},
    {160, "Mute"},
    {161, "Calculator"},
    {162, "PlayPause"},
    {164, "MediaStop"},
    {174, "Volume Down"},
    {176, "Volume Up"},
    {178, "Webhome"},
    {179, "NumPad ."},
    {181, "NumPad /"},
    {183, "SYSRQ"},
    {184, "R Alt"},
    {197, "Pause"},
    {199, "Home"},
    {200, "Up"},
    {201, "PgUp"},
    {203, "Left"},
    {205, "Right"},
    {207, "End"},
    {208, "Down"},
    {209, "PgDn"},
    {210, "Insert"},
    {211, "Delete"},
    {219, "L Win"},
    {220, "R Win"},
    {221, "Menu"},
    {222, "Power"},
    {223, "Sleep"},
    {227, "Wake"},
    {229, "WebSearch"},
    {230, "WebFavorites"},
    {231, "WebRefresh"},
    {232, "WebStop"},
    {233, "WebForward"},
    {234, "WebBack"},
    {235, "MyComputer"},
    {236, "Mail"},
    {237, "MediaSelect"},
};
// The names are not unique ("NumPad ." stands for both 83 and 179), so a name cannot be turned
// back into a code.
static_assert(std::size(kKeyNames) == 144);

// Snapshot in the set's own order. Looping over the set itself would break as soon as a handler
// removed its own entry, since erasing invalidates the iterator.
template <class Fn, class Order>
std::vector<std::pair<Fn, void*>> copyOf(const std::set<std::pair<Fn, void*>, Order>& set) {
  return {set.begin(), set.end()};
}

}  // namespace

// The vector gets one set per input code here and keeps that length, so a code below
// INPUT_CODE_COUNT is a valid index. A null record leaves the window null for the device calls
// below.
cInput::cInput(const EngineStartupRecord* record) : m_keyHandlers(INPUT_CODE_COUNT) {
  if (record) m_window = record->window;
  // Saved before setCursor can change it; restoreCursor and the destructor put it back. m_cursor
  // stays null until one of the cursor methods runs.
  m_startCursor = pf::getSystemCursor();
  fillKeyNames();
  clearAllKeyHandlers();
  setDeviceErrorName(pf::INPUT_LOST, "INPUT_LOST");
  setDeviceErrorName(pf::INPUT_NOT_ACQUIRED, "NOT_ACQUIRED");

  // The devices are configured but not acquired here. That is left to acquireAll, or to the first
  // read that answers "not acquired". Keyboard and mouse are used without null tests throughout
  // the class.
  m_keyboard = pf::createInputDevice(pf::InputDeviceKind::Keyboard, m_window);
  m_keyboard->setCooperativeLevel(m_window, kSharedForeground);
  m_keyboard->setBufferSize(kRecordBufferSize);

  m_mouse = pf::createInputDevice(pf::InputDeviceKind::Mouse, m_window);
  m_mouse->setCooperativeLevel(m_window, kSharedForeground);
  m_mouse->setBufferSize(kRecordBufferSize);

  // The one device that may be absent, so code that uses m_joystick directly must test it first.
  m_joystick = pf::createInputDevice(pf::InputDeviceKind::Joystick, m_window);
  if (m_joystick) {
    m_joystick->setCooperativeLevel(m_window, kSharedForeground);
    m_joystick->setBufferSize(kRecordBufferSize);
    m_joystick->setAxisRange(kAxisMin, kAxisMax);
  }
}

cInput::~cInput() {
  m_joystick.reset();
  m_mouse.reset();
  m_keyboard.reset();
  pf::setSystemCursor(m_startCursor);
  clearAllKeyHandlers();
  m_charHandlers.clear();
  m_keyMessageHandlers.clear();
  m_mouseHandlers.clear();
  m_joystickHandlers.clear();
  m_keyNames.clear();
}

// emplace keeps an existing entry, so if two rows shared a code the earlier name would win.
void cInput::fillKeyNames() {
  for (const KeyName& entry : kKeyNames) m_keyNames.emplace(entry.code, entry.name);
}

// Registering the same function and instance twice for a code stores one entry, so one removal
// undoes both. Null functions are refused here because update calls key handlers without testing
// them.
void cInput::addKeyHandler(std::uint32_t code, KeyHandler function, void* instance) {
  if (function && code < INPUT_CODE_COUNT) m_keyHandlers[code].insert({function, instance});
}

// Removing an absent pair does nothing. During key dispatch a removal does not withdraw calls
// already gathered for this update; those still run if their instance passes the view check.
void cInput::removeKeyHandler(std::uint32_t code, KeyHandler function, void* instance) {
  if (function && code < INPUT_CODE_COUNT) m_keyHandlers[code].erase({function, instance});
}

void cInput::clearKeyHandlers(std::uint32_t code) {
  if (code < INPUT_CODE_COUNT) m_keyHandlers[code].clear();
}

// Empties the sets but keeps the vector's length, on which the index checks depend.
void cInput::clearAllKeyHandlers() {
  for (auto& set : m_keyHandlers) set.clear();
}

// Unlike addKeyHandler, this accepts a null function; update tests for it before calling.
void cInput::addCharHandler(CharHandler function, void* instance) {
  m_charHandlers.insert({function, instance});
}
void cInput::removeCharHandler(CharHandler function, void* instance) {
  m_charHandlers.erase({function, instance});
}
void cInput::addMouseHandler(MouseHandler function, void* instance) {
  m_mouseHandlers.insert({function, instance});
}
void cInput::removeMouseHandler(MouseHandler function, void* instance) {
  m_mouseHandlers.erase({function, instance});
}
void cInput::addKeyMessageHandler(KeyMessageHandler function, void* instance) {
  m_keyMessageHandlers.insert({function, instance});
}
void cInput::removeKeyMessageHandler(KeyMessageHandler function, void* instance) {
  m_keyMessageHandlers.erase({function, instance});
}
void cInput::addJoystickHandler(JoystickHandler function, void* instance) {
  m_joystickHandlers.insert({function, instance});
}
void cInput::removeJoystickHandler(JoystickHandler function, void* instance) {
  m_joystickHandlers.erase({function, instance});
}

// When the queue is full the newest character is lost and the earlier ones keep their order.
void cInput::pushChar(std::uint32_t character) {
  if (m_charCount < kQueueSize) m_chars[m_charCount++] = character;
}

// The flag is set even when the queue is full and the value is dropped, so hadKeyMessage still
// reports that a message came.
void cInput::pushKeyMessage(std::uint32_t value) {
  m_keyMessagePending = true;
  if (m_keyMessageCount < kQueueSize) m_keyMessages[m_keyMessageCount++] = value;
}

// The chain needs the code ranges in ascending order: keys released, keys pressed, mouse released,
// mouse pressed, mouse axes. For example, INPUT_KEY_PRESSED + 30 feeds scan code 30 ("A") as
// pressed. Mouse codes mean the device's button, as update applies the swapped-buttons setting
// later. Axis and hat codes match no branch and are ignored.
void cInput::pushDeviceCode(std::uint32_t code) {
  if (code < INPUT_KEY_PRESSED) {
    m_keyboard->feedKey(static_cast<std::uint8_t>(code), false);
  } else if (code < INPUT_MOUSE_RELEASED) {
    m_keyboard->feedKey(static_cast<std::uint8_t>(code - INPUT_KEY_PRESSED), true);
  } else if (code < INPUT_MOUSE_PRESSED) {
    m_mouse->feedMouseButton(code - INPUT_MOUSE_RELEASED, false);
  } else if (code < INPUT_MOUSE_X) {
    m_mouse->feedMouseButton(code - INPUT_MOUSE_PRESSED, true);
  } else if (m_joystick && code >= INPUT_JOY_RELEASED && code < INPUT_JOY_PRESSED) {
    m_joystick->feedJoystickButton(code - INPUT_JOY_RELEASED, false);
  } else if (m_joystick && code >= INPUT_JOY_PRESSED && code < INPUT_JOY_AXIS) {
    m_joystick->feedJoystickButton(code - INPUT_JOY_PRESSED, true);
  }
}

void cInput::pushMouseMotion(std::int32_t dx, std::int32_t dy, std::int32_t wheel) {
  m_mouse->feedMouseMotion(dx, dy);
  m_mouse->feedMouseWheel(wheel);
}

bool cInput::isAcquired() const { return m_keyboard->isAcquired() && m_mouse->isAcquired(); }

// The first query reads the whole keyboard and later ones share that snapshot until the end of the
// next update, so answers do not change between two queries in the same frame.
bool cInput::isKeyDown(std::uint32_t scanCode) {
  if (!m_keyStateValid) {
    m_keyState.fill(0);
    m_keyboard->getKeyboardState(m_keyState);  // a failed read leaves every key up
    m_keyStateValid = true;
  }
  // The size test comes first, so a code of 256 or more answers false instead of reading past the
  // array.
  return scanCode < m_keyState.size() && (m_keyState[scanCode] & pf::kInputPressed) != 0;
}

// The acquire call stands left of "&& ok" so that a failure of one device does not short-circuit
// the attempts on the others. Non-negative results count as success.
bool cInput::acquireAll() {
  bool ok = m_keyboard->acquire() >= 0;
  ok = m_mouse->acquire() >= 0 && ok;
  if (m_joystick) ok = m_joystick->acquire() >= 0 && ok;
  // By DirectInput's convention a null buffer with the largest count flushes the buffered records,
  // so old clicks are not replayed. The result does not affect the return value.
  std::uint32_t all = 0xFFFFFFFFu;
  m_mouse->getDeviceData(nullptr, all);
  return ok;
}

bool cInput::unacquireAll() {
  bool ok = m_keyboard->unacquire() >= 0;
  ok = m_mouse->unacquire() >= 0 && ok;
  if (m_joystick) ok = m_joystick->unacquire() >= 0 && ok;
  return ok;
}

// DirectInput refuses a new cooperative level on an acquired device, hence the unacquire first. If
// the final acquire fails, the next update's read tries again.
void cInput::setMouseExclusive(bool exclusive) {
  if (exclusive == m_mouseExclusive) return;
  m_mouseExclusive = exclusive;
  m_mouse->unacquire();
  m_mouse->setCooperativeLevel(m_window, exclusive ? kExclusiveForeground : kSharedForeground);
  m_mouse->acquire();
}

// Without a joystick the request is dropped and isJoystickExclusive keeps answering false.
void cInput::setJoystickExclusive(bool exclusive) {
  if (!m_joystick || exclusive == m_joystickExclusive) return;
  m_joystickExclusive = exclusive;
  m_joystick->unacquire();
  m_joystick->setCooperativeLevel(m_window, exclusive ? kExclusiveForeground : kSharedForeground);
  m_joystick->acquire();
}

// Repeats the constructor's mouse set-up. Level and buffer size must be set between the unacquire
// and the acquire.
void cInput::resetMouseDevice() {
  m_mouse->unacquire();
  m_mouse->setCooperativeLevel(m_window, kSharedForeground);
  m_mouse->setBufferSize(kRecordBufferSize);
  m_mouse->acquire();
}

// As for the mouse, plus the axis range, without which the reported axis scale would depend on the
// device.
void cInput::resetJoystickDevice() {
  if (!m_joystick) return;
  m_joystick->unacquire();
  m_joystick->setCooperativeLevel(m_window, kSharedForeground);
  m_joystick->setBufferSize(kRecordBufferSize);
  m_joystick->setAxisRange(kAxisMin, kAxisMax);
  m_joystick->acquire();
}

// The comparison is with the last cursor set through this class, not with the system's current
// one.
void cInput::setCursor(CursorHandle cursor) {
  if (cursor == m_cursor) return;
  m_cursor = cursor;
  pf::setSystemCursor(cursor);
}

// Has no equality test, so the system cursor is set again even when m_cursor already holds the
// start cursor.
void cInput::restoreCursor() {
  m_cursor = m_startCursor;
  pf::setSystemCursor(m_startCursor);
}

// Answers for button 0 alone, and gives the cursor's position at the time of the call, not where
// the press happened. Pass null to ask just whether it is pressed.
bool cInput::getPressedPointerPosition(int button, cVector2* position) {
  if (button != 0 || !m_pointerPressed) return false;
  if (position) {
    int x = 0, y = 0;
    getCursorPosition(x, y);
    cVector2 point(static_cast<float>(x), static_cast<float>(y));
    // Without a graphics object the point stays in the cursor's own coordinates.
    if (iGraphics* graphics = iGraphics::getInstance()) graphics->screenToView(point);
    // The casts drop the fraction toward zero: 12.7 becomes 12 and -0.5 becomes 0.
    position->x = static_cast<float>(static_cast<int>(point.x));
    position->y = static_cast<float>(static_cast<int>(point.y));
  }
  return true;
}

std::uint32_t cInput::readRecords(pf::InputDevice* device, pf::InputRecord* buffer,
                                  const char* callText) {
  // Lets update pass the joystick without testing it first.
  if (!device) return 0;
  // Goes in as the buffer's capacity and comes back as the number of records written.
  std::uint32_t count = kRecordBufferSize;
  const std::int32_t result = device->getDeviceData(buffer, count);
  switch (result) {
    case pf::INPUT_LOST:
      reportDirect3DError(result, callText);
      return 0;
    case pf::INPUT_NOT_ACQUIRED:
      device->acquire();
      return 0;
    // Overflow means some records were lost, but those delivered are good and are still decoded.
    case pf::INPUT_BUFFER_OVERFLOW:
      debugPrint("(WW) input: device buffer overflowed, %u records kept", count);
      return count;
    case pf::INPUT_OK:
      return count;
    default:
      return 0;
  }
}

// The code is not range-checked, so callers must pass one below INPUT_CODE_COUNT. A handler
// registered both for the code and for INPUT_ANY_KEY is called twice.
void cInput::appendKeyCalls(std::vector<KeyCall>& calls, std::uint32_t code) const {
  calls.insert(calls.end(), m_keyHandlers[code].begin(), m_keyHandlers[code].end());
  calls.insert(calls.end(), m_keyHandlers[INPUT_ANY_KEY].begin(),
               m_keyHandlers[INPUT_ANY_KEY].end());
}

void cInput::update() {
  // Characters and key messages. Handlers are called from a copy so that one
  // may add or remove handlers of its own kind; a handler removed meanwhile
  // (its owner may be gone) is skipped.
  if (!m_charHandlers.empty()) {
    // The count is read again on each pass, so a character pushed by a handler is delivered in
    // this same loop. The copy is taken per character: a handler added during one receives the
    // next.
    for (std::size_t i = 0; i < m_charCount; ++i)
      for (const auto& handler : copyOf(m_charHandlers))
        if (handler.first && m_charHandlers.count(handler))
          handler.first(m_chars[i], handler.second);
  }
  // Characters that arrive while no handler is registered are discarded here, not kept for a later
  // one.
  m_charCount = 0;

  if (!m_keyMessageHandlers.empty()) {
    for (std::size_t i = 0; i < m_keyMessageCount; ++i)
      for (const auto& handler : copyOf(m_keyMessageHandlers))
        if (handler.first && m_keyMessageHandlers.count(handler))
          handler.first(m_keyMessages[i], handler.second);
  }
  // Set after the dispatch above, so key-message handlers that ask hadKeyMessage see the previous
  // update's answer, while the key handlers below see this one's.
  m_hadKeyMessage = m_keyMessagePending;
  m_keyMessagePending = false;
  m_keyMessageCount = 0;

  // Key codes of the devices' records, in device order.
  std::vector<KeyCall> calls;
  const std::uint32_t keyCount =
      readRecords(m_keyboard.get(), m_keyboard_buffer.data(), kKeyboardReadText);
  for (std::uint32_t i = 0; i < keyCount; ++i) {
    const pf::InputRecord& record = m_keyboard_buffer[i];
    const std::uint32_t scan = record.offset & 0xFF;
    // Scan code 30 gives code 30 on release and INPUT_KEY_PRESSED + 30 on press.
    appendKeyCalls(
        calls, scan + ((record.data & pf::kInputPressed) ? std::uint32_t{INPUT_KEY_PRESSED} : 0u));
  }

  const std::uint32_t mouseCount =
      readRecords(m_mouse.get(), m_mouse_buffer.data(), kMouseReadText);
  const bool swapped = mouseCount > 0 && pf::mouseButtonsSwapped();
  for (std::uint32_t i = 0; i < mouseCount; ++i) {
    const pf::InputRecord& record = m_mouse_buffer[i];
    // Movement and wheel records are skipped because getMouseState delivers those further down.
    if (record.offset < pf::MOUSE_OFFSET_BUTTON || record.offset >= pf::MOUSE_OFFSET_BUTTON + 8)
      continue;
    // Relies on INPUT_MOUSE_PRESSED being INPUT_MOUSE_RELEASED + 8. Button 1 pressed gives
    // INPUT_MOUSE_RELEASED + 1 + 8, which is INPUT_MOUSE_PRESSED + 1.
    std::uint32_t code = INPUT_MOUSE_RELEASED + (record.offset - pf::MOUSE_OFFSET_BUTTON) +
                         ((record.data & pf::kInputPressed) ? 8 : 0);
    if (swapped) {
      // Subtracting from 2R + 1 exchanges R and R + 1: R gives R + 1, and R + 1 gives R. Buttons
      // from the third on are untouched.
      if (code == INPUT_MOUSE_RELEASED || code == INPUT_MOUSE_RELEASED + 1)
        code = (2 * INPUT_MOUSE_RELEASED + 1) - code;
      else if (code == INPUT_MOUSE_PRESSED || code == INPUT_MOUSE_PRESSED + 1)
        code = (2 * INPUT_MOUSE_PRESSED + 1) - code;
    }
    // Tested after the swap, so it follows the user's primary button. Each button record
    // overwrites it; an update without any leaves it as it was.
    m_pointerPressed = code == INPUT_MOUSE_PRESSED;
    appendKeyCalls(calls, code);
  }

  const std::uint32_t joyCount =
      readRecords(m_joystick.get(), m_joystick_buffer.data(), kJoystickReadText);
  for (std::uint32_t i = 0; i < joyCount; ++i) {
    const pf::InputRecord& record = m_joystick_buffer[i];
    if (record.offset < pf::JOY_OFFSET_BUTTON || record.offset >= pf::JOY_OFFSET_BUTTON + 32)
      continue;
    // Same scheme with 32 buttons: button 3 pressed gives INPUT_JOY_RELEASED + 35.
    appendKeyCalls(calls, INPUT_JOY_RELEASED + (record.offset - pf::JOY_OFFSET_BUTTON) +
                              ((record.data & pf::kInputPressed) ? 32 : 0));
  }

  // Plays a press and then a release of the first mouse button to its handlers, so they end in the
  // released state. Any-key handlers are left out and m_pointerPressed is not changed.
  if (m_keyResetRequested) {
    m_keyResetRequested = false;
    calls.insert(calls.end(), m_keyHandlers[INPUT_MOUSE_PRESSED].begin(),
                 m_keyHandlers[INPUT_MOUSE_PRESSED].end());
    calls.insert(calls.end(), m_keyHandlers[INPUT_MOUSE_RELEASED].begin(),
                 m_keyHandlers[INPUT_MOUSE_RELEASED].end());
  }

  for (const auto& [function, instance] : calls) {
    // Checked just before the call, since an earlier handler in this list may have destroyed the
    // view. A non-null instance must therefore be a live cView; a null one passes unchecked.
    if (instance && !cView::isValid(instance)) {
      ENGINE_ASSERT(instance == nullptr || cView::isValid(instance));
      continue;
    }
    function(instance);
  }

  // Mouse reset, movement and wheel.
  if (m_mouseResetRequested) {
    // Cleared before the calls, so a request made by a handler is kept for the next update. A
    // wheel value of 0 marks the reset: ordinary movement below does not send zeros.
    m_mouseResetRequested = false;
    for (const auto& [function, instance] : copyOf(m_mouseHandlers))
      if (function) function(INPUT_MOUSE_WHEEL, 0, instance);
  }

  pf::MouseState mouse;
  const std::int32_t mouseResult = m_mouse->getMouseState(mouse);
  if (mouseResult == pf::INPUT_LOST) {
    reportDirect3DError(mouseResult, kMouseReadText);
  } else if (mouseResult == pf::INPUT_NOT_ACQUIRED) {
    m_mouse->acquire();
  } else if (mouseResult == pf::INPUT_OK || mouseResult == pf::INPUT_BUFFER_OVERFLOW) {
    for (const auto& [function, instance] : copyOf(m_mouseHandlers)) {
      if (instance && !cView::isValid(instance)) {
        ENGINE_ASSERT(instance == nullptr || cView::isValid(instance));
        continue;
      }
      if (!function) continue;
      // A state of x = 5, y = 0, z = -120 makes two calls, one for X and one for the wheel.
      if (mouse.x != 0) function(INPUT_MOUSE_X, mouse.x, instance);
      if (mouse.y != 0) function(INPUT_MOUSE_Y, mouse.y, instance);
      if (mouse.z != 0) function(INPUT_MOUSE_WHEEL, mouse.z, instance);
    }
  }

  // Joystick axes, sliders and hats.
  if (m_joystick) {
    pf::JoystickState joy;
    const std::int32_t joyResult = m_joystick->getJoystickState(joy);
    if (joyResult == pf::INPUT_LOST) {
      reportDirect3DError(joyResult, kJoystickStateText);
    } else if (joyResult == pf::INPUT_NOT_ACQUIRED) {
      m_joystick->acquire();
    } else if (joyResult == pf::INPUT_OK || joyResult == pf::INPUT_BUFFER_OVERFLOW) {
      for (const auto& [function, instance] : copyOf(m_joystickHandlers)) {
        if (!function) continue;
        // Axes and sliders are sent on every successful read, even at zero or unchanged. The cast
        // keeps the bits of negative values: -32768 arrives as 0xFFFF8000, and the handler must
        // convert it back to signed.
        for (std::size_t a = 0; a < joy.axes.size(); ++a)
          function(INPUT_JOY_AXIS + static_cast<std::uint32_t>(a),
                   static_cast<std::uint32_t>(joy.axes[a]), instance);
        // Slider codes start six after the first axis code, directly behind six axes.
        for (std::size_t s = 0; s < joy.sliders.size(); ++s)
          function(INPUT_JOY_AXIS + 6 + static_cast<std::uint32_t>(s),
                   static_cast<std::uint32_t>(joy.sliders[s]), instance);
        // A centred hat makes no call, so handlers get no value for its return to the centre.
        for (std::size_t h = 0; h < joy.hats.size(); ++h)
          if (joy.hats[h] != pf::kHatCentred)
            function(INPUT_JOY_HAT + static_cast<std::uint32_t>(h), joy.hats[h], instance);
      }
    }
  }

  // Makes the next isKeyDown read the keyboard afresh.
  m_keyStateValid = false;
}

}  // namespace Engine
