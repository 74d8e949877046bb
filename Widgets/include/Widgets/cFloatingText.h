// cFloatingText: short number texts that appear at a point, drift up the
// screen and fade out (the money reward of each destroyed enemy). One object
// holds every visible text and draws them with one font, oldest first, so
// newer texts lie on top. A text is removed once it has faded out; a layout
// "speed_alpha" of 0 or less takes the default fade of 1 per second, so every
// text goes in the end.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "Engine/cVector2.h"

class gfxFont;

namespace Engine {
class iXML;
}

class cFloatingText {
 public:
  struct Item {
    float alpha = 1.0f;
    std::wstring text;
    Engine::cVector2 position;
  };

  // Reads "speed", "speed_alpha", "string_before", "string_after" and the
  // child "font" of the node.
  explicit cFloatingText(Engine::iXML* node);
  cFloatingText(const cFloatingText&) = delete;
  cFloatingText& operator=(const cFloatingText&) = delete;
  virtual ~cFloatingText();

  // string_before + value in decimal + string_after, starting at pos.
  void add(int value, const Engine::cVector2& pos);
  // The narrow text as it is, each byte widened to the character of that code.
  void add(const char* text, const Engine::cVector2& pos);
  // Fades and raises every text; removes those faded out (they do not move in
  // that step).
  void update(float elapsed);
  void draw();

  const std::list<Item>& getItems() const { return m_items; }
  float getSpeed() const { return m_speed; }
  float getSpeedAlpha() const { return m_speedAlpha; }

 private:
  // Upward drift in position units per second.
  float m_speed = 1.0f;
  // Opacity lost per second; a text lives 1 / m_speedAlpha seconds.
  float m_speedAlpha = 1.0f;
  std::unique_ptr<gfxFont> m_font;
  std::wstring m_stringBefore;
  std::wstring m_stringAfter;
  std::list<Item> m_items;
};
