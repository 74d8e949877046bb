// guiText: one bitmap-font text as a widget (labels, counters, button
// captions). Every text given to setText is wrapped between a fixed prefix and
// suffix read from the layout ("string_before", "string_after"). Passive: it
// never takes the pointer. Owns its font. Built from a missing child element
// it has no font: it then draws nothing, keeps an empty text and reports
// position (0, 0) and anchor 0.
//
// guiTextUrgent: a text whose alpha runs as a triangle wave between opaque and
// transparent ("speed" alpha per second) in the colour "color".
#pragma once

#include <cstdint>
#include <string>

#include "Gui/widgets/guiObject.h"

class gfxFont;

namespace Engine {
class iXML;
}

class guiText : public guiObject {
 public:
  guiText(std::int32_t id, Engine::iXML* node);
  // A missing child leaves the text without a font; it is logged, unless the
  // last child found missing was missing from the same parent (a damaged
  // layout lacks them all: one line says so).
  guiText(std::int32_t id, Engine::iXML* parent, const char* childName);
  ~guiText() override;

  void draw() override;
  void setColor(std::uint32_t argb) override;
  const Engine::cVector2& getPosition() override;
  void setPosition(const Engine::cVector2& position) override;
  std::int32_t getAnchor() override;
  void setAnchor(std::int32_t anchor) override;
  bool isAnchorRelativeParent() override;
  void setAnchorRelativeParent(bool relative) override;
  void refreshResources() override;

  virtual void drawAt(const Engine::cVector2& position);
  // Shows prefix + text + suffix, each translated when the font is localized.
  virtual void setText(const std::wstring& text);
  // The shown text (after prefix, suffix and translation).
  virtual const std::wstring& getText();
  // Take effect at the next setText.
  virtual void setStringBefore(const std::wstring& text);
  virtual void setStringAfter(const std::wstring& text);

  gfxFont* getFont() const { return m_font; }

 protected:
  void loadText(Engine::iXML* node);

  gfxFont* m_font = nullptr;
  std::wstring m_stringBefore;
  std::wstring m_stringAfter;
};

class guiTextUrgent : public guiText {
 public:
  guiTextUrgent(std::int32_t id, Engine::iXML* node);
  guiTextUrgent(std::int32_t id, Engine::iXML* parent, const char* childName);

  // The pulse; the colour set with setColor is overwritten here.
  std::int32_t update(float elapsed) override;
  // Back to opaque and rising.
  void clear() override;

  float getAlpha() const { return m_alpha; }

 protected:
  void loadPulse(Engine::iXML* node);

  float m_speed = 1.0f;
  float m_alpha = 1.0f;
  bool m_rising = true;
  std::uint32_t m_pulseColor = 0xFFFFFFFFu;
};
