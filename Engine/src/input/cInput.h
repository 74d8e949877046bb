// The engine's input service: see iInput.h. Holds the handler registry, the
// character and key-message queues that the window procedure fills between
// frames, and the key names. Device records (keyboard, mouse, joystick) enter
// through `pushDeviceCode`/`pushMouseMotion` until the devices read them
// themselves.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "iEngine.h"
#include "iInput.h"

namespace Engine {

class cInput : public iInput {
 public:
  // Queue sizes: characters and key messages past this are dropped.
  static constexpr std::size_t kQueueSize = 1024;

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
  void pushChar(std::uint16_t character) override;
  void pushKeyMessage(std::uint32_t value) override;
  void requestKeyReset() override { m_keyResetRequested = true; }
  void requestMouseReset() override { m_mouseResetRequested = true; }
  void update() override;
  bool isKeyDown(std::uint32_t scanCode) override;
  bool hadKeyMessage() override { return m_hadKeyMessage; }
  const std::string& getKeyName(std::uint32_t code) override { return m_keyNames[code]; }
  bool isMouseExclusive() override { return m_mouseExclusive; }
  void setMouseExclusive(bool exclusive) override { m_mouseExclusive = exclusive; }
  bool hasJoystick() override { return false; }
  bool isPointerPressed() override { return m_pointerPressed; }
  void setCursor(CursorHandle cursor) override { m_cursor = cursor; }
  void restoreCursor() override { m_cursor = m_startCursor; }
  CursorHandle getCursor() override { return m_cursor; }
  bool acquireAll() override;
  bool unacquireAll() override;

  bool isAcquired() const { return m_acquired; }
  // A decoded device event (key, mouse button or joystick button code) for the
  // next update; dropped while the devices are not acquired.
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
      return reinterpret_cast<std::uintptr_t>(a.second) < reinterpret_cast<std::uintptr_t>(b.second);
    }
  };
  template <class Fn>
  using HandlerSet = std::set<std::pair<Fn, void*>, HandlerOrder>;

  bool m_hadKeyMessage = false;
  bool m_keyMessagePending = false;
  bool m_acquired = false;
  std::array<std::uint16_t, kQueueSize> m_chars{};
  std::size_t m_charCount = 0;
  std::array<std::uint32_t, kQueueSize> m_keyMessages{};
  std::size_t m_keyMessageCount = 0;
  std::vector<HandlerSet<KeyHandler>> m_keyHandlers;
  HandlerSet<MouseHandler> m_mouseHandlers;
  HandlerSet<CharHandler> m_charHandlers;
  HandlerSet<KeyMessageHandler> m_keyMessageHandlers;
  HandlerSet<JoystickHandler> m_joystickHandlers;
  std::array<std::uint8_t, 256> m_keyState{};
  std::map<std::uint32_t, std::string> m_keyNames;
  std::vector<std::uint32_t> m_deviceCodes;
  std::int32_t m_mouseDx = 0, m_mouseDy = 0, m_mouseWheel = 0;
  bool m_mouseExclusive = false;
  bool m_pointerPressed = false;
  CursorHandle m_cursor = nullptr;
  CursorHandle m_startCursor = nullptr;
  bool m_keyResetRequested = false;
  bool m_mouseResetRequested = false;
  std::wstring m_emptyText;
};

}  // namespace Engine
