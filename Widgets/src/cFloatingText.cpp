/*
 * Keeps a list of short texts that drift and fade, all drawn with one font. Adding a text starts
 * it at full alpha; update fades and moves each one and erases it when its alpha runs out, and
 * draw shows those that remain.
 */
#include "Widgets/cFloatingText.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/text/gfxFont.h"

namespace {

// The fade a layout gets when it asks for none or a negative one.
constexpr float kDefaultSpeedAlpha = 1.0f;

}  // namespace

cFloatingText::cFloatingText(Engine::iXML* node) {
  if (node) {
    Engine::parseFloatW(m_speed, node->getAttribute("speed"));
    Engine::parseFloatW(m_speedAlpha, node->getAttribute("speed_alpha"));
    m_stringBefore = node->getAttribute("string_before");
    m_stringAfter = node->getAttribute("string_after");
  }
  // Written as a negated test so that NaN is caught too.
  if (!(m_speedAlpha > 0.0f)) {
    // Texts that never fade would pile up for the whole battle.
    Engine::debugPrint("(WW) cFloatingText: speed_alpha %f is not positive, %f is used",
                       static_cast<double>(m_speedAlpha), static_cast<double>(kDefaultSpeedAlpha));
    m_speedAlpha = kDefaultSpeedAlpha;
  }
  m_font = std::make_unique<gfxFont>(node, "font");
}

cFloatingText::~cFloatingText() = default;

void cFloatingText::add(int value, const Engine::cVector2& pos) {
  m_items.push_back(Item{1.0f, m_stringBefore + std::to_wstring(value) + m_stringAfter, pos});
}

void cFloatingText::add(const char* text, const Engine::cVector2& pos) {
  std::wstring wide;
  // Each byte becomes one wide character. The cast to unsigned keeps bytes above 127 from turning
  // negative, and a null text adds an empty item.
  for (const char* c = text; c && *c; ++c)
    wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  m_items.push_back(Item{1.0f, wide, pos});
}

void cFloatingText::update(float elapsed) {
  for (auto it = m_items.begin(); it != m_items.end();) {
    // With a speed_alpha of 0.5, a text lasts 2 units of elapsed time.
    it->alpha -= m_speedAlpha * elapsed;
    if (it->alpha <= 0.0f) {
      it = m_items.erase(it);
      continue;
    }
    it->position.y -= m_speed * elapsed;
    ++it;
  }
}

void cFloatingText::draw() {
  for (const Item& item : m_items) {
    m_font->setAlpha(item.alpha);
    m_font->drawWString(item.position, item.text);
  }
}
