// Dispatch order of one update: characters, key messages, then the key codes
// of the frame (each followed by the any-key handlers) from copies of the
// handler sets, the pointer reset, and mouse movement last.
#include "input/cInput.h"

namespace Engine {

cInput::cInput(const EngineStartupRecord* record) : m_keyHandlers(INPUT_CODE_COUNT) {}

cInput::~cInput() = default;

void cInput::addKeyHandler(std::uint32_t code, KeyHandler function, void* instance) {
  if (function && code < INPUT_CODE_COUNT) m_keyHandlers[code].insert({function, instance});
}

void cInput::removeKeyHandler(std::uint32_t code, KeyHandler function, void* instance) {
  if (function && code < INPUT_CODE_COUNT) m_keyHandlers[code].erase({function, instance});
}

void cInput::clearKeyHandlers(std::uint32_t code) {
  if (code < INPUT_CODE_COUNT) m_keyHandlers[code].clear();
}

void cInput::clearAllKeyHandlers() {
  for (auto& set : m_keyHandlers) set.clear();
}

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

void cInput::pushChar(std::uint16_t character) {
  if (m_charCount < kQueueSize) m_chars[m_charCount++] = character;
}

void cInput::pushKeyMessage(std::uint32_t value) {
  m_keyMessagePending = true;
  if (m_keyMessageCount < kQueueSize) m_keyMessages[m_keyMessageCount++] = value;
}

void cInput::pushDeviceCode(std::uint32_t code) {
  if (!m_acquired || code >= INPUT_ANY_KEY) return;
  if (code < INPUT_KEY_PRESSED) {
    m_keyState[code] = 0;
  } else if (code < INPUT_MOUSE_RELEASED) {
    m_keyState[code - INPUT_KEY_PRESSED] = 0x80;
  } else if (code == INPUT_MOUSE_PRESSED) {
    m_pointerPressed = true;
  } else if (code >= INPUT_MOUSE_RELEASED && code < INPUT_MOUSE_X) {
    m_pointerPressed = false;
  }
  m_deviceCodes.push_back(code);
}

void cInput::pushMouseMotion(std::int32_t dx, std::int32_t dy, std::int32_t wheel) {
  if (!m_acquired) return;
  m_mouseDx += dx;
  m_mouseDy += dy;
  m_mouseWheel += wheel;
}

bool cInput::isKeyDown(std::uint32_t scanCode) {
  return scanCode < m_keyState.size() && (m_keyState[scanCode] & 0x80) != 0;
}

bool cInput::acquireAll() {
  m_acquired = true;
  m_mouseDx = m_mouseDy = m_mouseWheel = 0;
  return true;
}

bool cInput::unacquireAll() {
  m_acquired = false;
  return true;
}

void cInput::update() {
  if (!m_charHandlers.empty())
    for (std::size_t i = 0; i < m_charCount; ++i)
      for (const auto& [function, instance] : m_charHandlers)
        if (function) function(m_chars[i], instance);
  m_charCount = 0;

  if (!m_keyMessageHandlers.empty())
    for (std::size_t i = 0; i < m_keyMessageCount; ++i)
      for (const auto& [function, instance] : m_keyMessageHandlers)
        if (function) function(m_keyMessages[i], instance);
  m_hadKeyMessage = m_keyMessagePending;
  m_keyMessagePending = false;
  m_keyMessageCount = 0;

  std::vector<std::pair<KeyHandler, void*>> calls;
  auto append = [&](std::uint32_t code) {
    calls.insert(calls.end(), m_keyHandlers[code].begin(), m_keyHandlers[code].end());
  };
  std::vector<std::uint32_t> codes;
  codes.swap(m_deviceCodes);
  for (std::uint32_t code : codes) {
    append(code);
    append(INPUT_ANY_KEY);
  }
  if (m_keyResetRequested) {
    m_keyResetRequested = false;
    append(INPUT_MOUSE_PRESSED);
    append(INPUT_MOUSE_RELEASED);
  }
  for (const auto& [function, instance] : calls) function(instance);

  const std::vector<std::pair<MouseHandler, void*>> mouse(m_mouseHandlers.begin(),
                                                           m_mouseHandlers.end());
  if (m_mouseResetRequested) {
    m_mouseResetRequested = false;
    for (const auto& [function, instance] : mouse)
      if (function) function(INPUT_MOUSE_WHEEL, 0, instance);
  }
  const std::int32_t dx = m_mouseDx, dy = m_mouseDy, wheel = m_mouseWheel;
  m_mouseDx = m_mouseDy = m_mouseWheel = 0;
  for (const auto& [function, instance] : mouse) {
    if (!function) continue;
    if (dx != 0) function(INPUT_MOUSE_X, dx, instance);
    if (dy != 0) function(INPUT_MOUSE_Y, dy, instance);
    if (wheel != 0) function(INPUT_MOUSE_WHEEL, wheel, instance);
  }
}

}  // namespace Engine
