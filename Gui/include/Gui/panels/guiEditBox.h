// guiEditBox: single-line text entry. While shown (from onShow to onHide, or
// until it is deleted) it receives every character typed on the keyboard
// through the input service's character handlers: there is no focus, every
// shown edit box gets every character, and editing always happens at the end
// of the text. A character is appended when the font has a glyph for it, it
// passes "filter" (when set: only these) and "prohibited_filter" (never
// these), and the text still fits the width of the font's box; backspace
// removes the last character. A blinking cursor sprite ("cursor" element,
// half period "flash" seconds) stands at the end of the text.
//
// Owns its cursor sprite. Never takes the pointer.
#pragma once

#include <cstdint>
#include <string>

#include "Gui/panels/cCountDown.h"
#include "Gui/widgets/guiText.h"

class gfxSprite;

class guiEditBox : public guiText {
 public:
  // Built from the child element `childName` of parent. Without that child
  // the box has no font and accepts no character.
  guiEditBox(std::int32_t id, Engine::iXML* parent, const char* childName);
  // Stops receiving characters, so a keystroke after deletion reaches nobody.
  ~guiEditBox() override;

  void draw() override;
  // Blinks the cursor; returns the id.
  std::int32_t update(float elapsed) override;
  // Starts and stops receiving characters. The visible and enabled flags are
  // not consulted: a shown box takes characters even when hidden.
  void onShow() override;
  void onHide() override;
  bool hitTest(const Engine::cVector2&) override { return false; }
  void setOrigin(const Engine::cVector2& origin) override;
  void setPosition(const Engine::cVector2& position) override;
  void setText(const std::wstring& text) override;

  // The character handler; `editBox` is the box.
  static void onChar(std::uint32_t character, void* editBox);
  // Puts the cursor sprite at the end of the text (by the font's alignment).
  void placeCursor();

  gfxSprite* getCursor() const { return m_cursor; }
  bool isCursorShown() const { return m_cursor && m_cursorSign > 0.0f; }
  const std::wstring& getFilter() const { return m_filter; }
  const std::wstring& getProhibitedFilter() const { return m_prohibitedFilter; }
  // The last character typed was refused because the text would no longer
  // fit the box; any change of the text (backspace included) clears it.
  bool isOutOfRoom() const { return m_outOfRoom; }

 private:
  void handleChar(wchar_t c);

  std::wstring m_filter;
  std::wstring m_prohibitedFilter;
  cCountDown m_flashTimer{0.5f};  // half the blink period
  float m_cursorSign = 1.0f;      // +1 shown, -1 hidden
  bool m_outOfRoom = false;
  gfxSprite* m_cursor = nullptr;
};
