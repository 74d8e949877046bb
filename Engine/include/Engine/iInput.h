// Keyboard, mouse and joystick input. Handlers (a function and an instance
// pointer handed back on every call) are registered under input codes or input
// kinds; once per frame `update` calls them in a fixed order: characters, key
// messages, key codes (keyboard, mouse buttons, joystick buttons, each followed
// by the any-key code), then mouse movement and joystick values.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/cSingleton.h"

namespace Engine {

struct cVector2;

// Input codes.
enum : std::uint32_t {
  INPUT_KEY_RELEASED = 0,      // + scan code
  INPUT_KEY_PRESSED = 256,     // + scan code
  INPUT_MOUSE_RELEASED = 512,  // + button
  INPUT_MOUSE_PRESSED = 520,   // + button
  INPUT_MOUSE_X = 528,
  INPUT_MOUSE_Y = 529,
  INPUT_MOUSE_WHEEL = 530,
  INPUT_JOY_RELEASED = 1024,  // + button
  INPUT_JOY_PRESSED = 1056,   // + button
  INPUT_JOY_AXIS = 1088,      // X, Y, Z, rotation X, Y, Z, slider 0, slider 1
  INPUT_JOY_HAT = 1096,       // + hat 0..3
  INPUT_ANY_KEY = 1100,
  INPUT_CODE_COUNT = 1101,
};

using KeyHandler = void (*)(void* instance);
using CharHandler = void (*)(std::uint32_t character, void* instance);
using KeyMessageHandler = void (*)(std::uint32_t value, void* instance);
using MouseHandler = void (*)(std::uint32_t code, std::int32_t value, void* instance);
using JoystickHandler = void (*)(std::uint32_t code, std::uint32_t value, void* instance);
using CursorHandle = void*;

class iInput : public cSingleton<iInput> {
 public:
  virtual ~iInput() = default;
  virtual void addKeyHandler(std::uint32_t code, KeyHandler function, void* instance) = 0;
  virtual void removeKeyHandler(std::uint32_t code, KeyHandler function, void* instance) = 0;
  virtual void clearKeyHandlers(std::uint32_t code) = 0;
  virtual void clearAllKeyHandlers() = 0;
  virtual void addCharHandler(CharHandler function, void* instance) = 0;
  virtual void clearCharHandlers() = 0;
  virtual void removeCharHandler(CharHandler function, void* instance) = 0;
  virtual void setCursorState(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    reserved11(d);
    reserved9(a, b, c);
  }
  virtual void reserved9(std::uint32_t, std::uint32_t, std::uint32_t) = 0;
  virtual const std::wstring& getEmptyText() = 0;
  virtual void reserved11(std::uint32_t) = 0;
  virtual void addMouseHandler(MouseHandler function, void* instance) = 0;
  virtual void removeMouseHandler(MouseHandler function, void* instance) = 0;
  virtual void addKeyMessageHandler(KeyMessageHandler function, void* instance) = 0;
  virtual void removeKeyMessageHandler(KeyMessageHandler function, void* instance) = 0;
  virtual void clearKeyMessageHandlers() = 0;
  virtual void addJoystickHandler(JoystickHandler function, void* instance) = 0;
  virtual void removeJoystickHandler(JoystickHandler function, void* instance) = 0;
  // Queued by the window procedure between frames; 1024 at most, the rest
  // dropped. A character is a whole code point (one beyond U+FFFF too).
  virtual void pushChar(std::uint32_t character) = 0;
  virtual void pushKeyMessage(std::uint32_t value) = 0;
  virtual void requestKeyReset() = 0;
  virtual void requestMouseReset() = 0;
  virtual void update() = 0;
  virtual bool isKeyDown(std::uint32_t scanCode) = 0;
  virtual bool hadKeyMessage() { return false; }
  virtual const std::string& getKeyName(std::uint32_t code) = 0;
  virtual bool isMouseExclusive() = 0;
  virtual void setMouseExclusive(bool exclusive) = 0;
  virtual bool hasJoystick() = 0;
  virtual bool isPointerPressed() = 0;
  virtual void setCursor(CursorHandle cursor) = 0;
  virtual void restoreCursor() = 0;
  virtual CursorHandle getCursor() = 0;
  virtual bool isJoystickExclusive() = 0;
  virtual void setJoystickExclusive(bool exclusive) = 0;
  // False unless `button` is 0 and the primary button is held; then `position`
  // (may be null) receives the pointer in logical view coordinates, truncated
  // to whole units.
  virtual bool getPressedPointerPosition(int button, cVector2* position) = 0;
  // Forget the primary button's press (the game pauses with it held).
  virtual void clearPointerPressed() = 0;
  virtual void reserved38(std::uint32_t, std::uint32_t, std::uint32_t) = 0;
  virtual void reserved39(std::uint32_t, std::uint32_t, std::uint32_t) = 0;

  // Acquire or release every device (window activation and deactivation).
  // Records that arrive while a device is unacquired are lost; a read of an
  // unacquired device delivers nothing and acquires it again.
  virtual bool acquireAll() = 0;
  virtual bool unacquireAll() = 0;
};

}  // namespace Engine
