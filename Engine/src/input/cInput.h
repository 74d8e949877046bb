// The engine's input service: see iInput.h. Owns the keyboard, the mouse and
// the first joystick (when one is attached), the handler registry, the
// character and key-message queues that the window procedure fills between
// frames, and the key names.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Engine/iEngine.h"
#include "Engine/iInput.h"
#include "Platform/pfInput.h"

namespace Engine {

class cInput : public iInput {
 public:
  // Queue sizes: characters and key messages past this are dropped.
  static constexpr std::size_t kQueueSize = 1024;
  // Records taken from one device per frame (the device buffers as many).
  static constexpr std::size_t kRecordBufferSize = pf::kInputBufferSize;

  explicit cInput(const EngineStartupRecord* record);
  ~cInput() override;

  void addKeyHandler(std::uint32_t code, KeyHandler function, void* instance) override;
  void removeKeyHandler(std::uint32_t code, KeyHandler function, void* instance) override;
  void clearKeyHandlers(std::uint32_t code) override;
  void clearAllKeyHandlers() override;
  void addCharHandler(CharHandler function, void* instance) override;
  void clearCharHandlers() override { m_charHandlers.clear(); }
  void removeCharHandler(CharHandler function, void* instance) override;
  void reserved9(std::uint32_t, std::uint32_t, std::uint32_t) override {}
  const std::wstring& getEmptyText() override { return m_emptyText; }
  void reserved11(std::uint32_t) override {}
  void addMouseHandler(MouseHandler function, void* instance) override;
  void removeMouseHandler(MouseHandler function, void* instance) override;
  void addKeyMessageHandler(KeyMessageHandler function, void* instance) override;
  void removeKeyMessageHandler(KeyMessageHandler function, void* instance) override;
  void clearKeyMessageHandlers() override { m_keyMessageHandlers.clear(); }
  void addJoystickHandler(JoystickHandler function, void* instance) override;
  void removeJoystickHandler(JoystickHandler function, void* instance) override;
  void pushChar(std::uint32_t character) override;
  void pushKeyMessage(std::uint32_t value) override;
  void requestKeyReset() override { m_keyResetRequested = true; }
  void requestMouseReset() override { m_mouseResetRequested = true; }
  void update() override;
  bool isKeyDown(std::uint32_t scanCode) override;
  bool hadKeyMessage() override { return m_hadKeyMessage; }
  // An unknown code gets an empty name (and an entry in the map).
  const std::string& getKeyName(std::uint32_t code) override { return m_keyNames[code]; }
  bool isMouseExclusive() override { return m_mouseExclusive; }
  void setMouseExclusive(bool exclusive) override;
  bool hasJoystick() override { return m_joystick != nullptr; }
  bool isPointerPressed() override { return m_pointerPressed; }
  void setCursor(CursorHandle cursor) override;
  void restoreCursor() override;
  CursorHandle getCursor() override { return m_cursor; }
  bool isJoystickExclusive() override { return m_joystickExclusive; }
  void setJoystickExclusive(bool exclusive) override;
  bool getPressedPointerPosition(int button, cVector2* position) override;
  void clearPointerPressed() override { m_pointerPressed = false; }
  void reserved38(std::uint32_t, std::uint32_t, std::uint32_t) override {}
  void reserved39(std::uint32_t, std::uint32_t, std::uint32_t) override {}
  bool acquireAll() override;
  bool unacquireAll() override;

  void resetMouseDevice();
  void resetJoystickDevice();

  // Keyboard and mouse are both acquired.
  bool isAcquired() const;
  pf::InputDevice* keyboardDevice() { return m_keyboard.get(); }
  pf::InputDevice* mouseDevice() { return m_mouse.get(); }
  pf::InputDevice* joystickDevice() { return m_joystick.get(); }
  // Scripted input: feeds the device that produces `code` (a key, mouse-button
  // or joystick-button code) as if it were pressed or released now; dropped
  // like any record while that device is unacquired.
  void pushDeviceCode(std::uint32_t code);
  void pushMouseMotion(std::int32_t dx, std::int32_t dy, std::int32_t wheel);
  std::size_t keyNameCount() const { return m_keyNames.size(); }

 private:
  // Handlers are ordered by function address, then instance address.
  struct HandlerOrder {
    template <class Fn>
    bool operator()(const std::pair<Fn, void*>& a, const std::pair<Fn, void*>& b) const {
      const auto fa = reinterpret_cast<std::uintptr_t>(a.first);
      const auto fb = reinterpret_cast<std::uintptr_t>(b.first);
      if (fa != fb) return fa < fb;
      return reinterpret_cast<std::uintptr_t>(a.second) <
             reinterpret_cast<std::uintptr_t>(b.second);
    }
  };
  template <class Fn>
  using HandlerSet = std::set<std::pair<Fn, void*>, HandlerOrder>;
  using KeyCall = std::pair<KeyHandler, void*>;

  // Reads a device's buffered records into `buffer`; the number to decode
  // (0 when the device answered lost, not acquired or failed).
  std::uint32_t readRecords(pf::InputDevice* device, pf::InputRecord* buffer, const char* callText);
  void appendKeyCalls(std::vector<KeyCall>& calls, std::uint32_t code) const;
  void fillKeyNames();

  bool m_hadKeyMessage = false;
  bool m_keyMessagePending = false;
  pf::WindowHandle m_window = nullptr;
  std::unique_ptr<pf::InputDevice> m_keyboard;
  std::unique_ptr<pf::InputDevice> m_mouse;
  std::unique_ptr<pf::InputDevice> m_joystick;
  std::array<pf::InputRecord, kRecordBufferSize> m_keyboard_buffer{};
  std::array<pf::InputRecord, kRecordBufferSize> m_mouse_buffer{};
  std::array<pf::InputRecord, kRecordBufferSize> m_joystick_buffer{};
  std::array<std::uint32_t, kQueueSize> m_chars{};
  std::size_t m_charCount = 0;
  std::array<std::uint32_t, kQueueSize> m_keyMessages{};
  std::size_t m_keyMessageCount = 0;
  std::vector<HandlerSet<KeyHandler>> m_keyHandlers;
  HandlerSet<MouseHandler> m_mouseHandlers;
  HandlerSet<CharHandler> m_charHandlers;
  HandlerSet<KeyMessageHandler> m_keyMessageHandlers;
  HandlerSet<JoystickHandler> m_joystickHandlers;
  std::array<std::uint8_t, 256> m_keyState{};
  bool m_keyStateValid = false;
  std::map<std::uint32_t, std::string> m_keyNames;
  bool m_mouseExclusive = false;
  bool m_joystickExclusive = false;
  bool m_pointerPressed = false;
  CursorHandle m_cursor = nullptr;
  CursorHandle m_startCursor = nullptr;
  bool m_keyResetRequested = false;
  bool m_mouseResetRequested = false;
  std::wstring m_emptyText;
};

}  // namespace Engine
