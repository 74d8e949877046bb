/*
 * Extends a price button with a counter text and a spent state. The count is read from the game
 * state only when updateCounter is called, and draw shows the text last set. The spent state
 * changes the picture and the look of the tag, while the enabled flag keeps its value between
 * draws.
 */
#include "Widgets/cSupplyButtonWithCounter.h"

#include <string>

#include "Engine/TextUtils.h"
#include "Engine/iStringManager.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/text/gfxFont.h"
#include "Progress/GameStateKey.h"
#include "Progress/cGameState.h"
#include "Widgets/TextFormat.h"

cSupplyButtonWithCounter::cSupplyButtonWithCounter(std::int32_t id, Engine::iXML* parent,
                                                   const char* childName)
    : cPriceButton(id, parent, childName) {
  Engine::iXML* child = nullptr;
  Engine::iXML* counter = nullptr;
  if (parent && childName && parent->getChild(childName, child) &&
      child->getChild("counter", counter)) {
    m_counterText = new gfxFont(counter);
    m_counterFormat = counter->getAttribute("format");
  }
}

// The counter text is owned here; it is absent when the layout has no counter node, and draw and
// updateCounter check for that.
cSupplyButtonWithCounter::~cSupplyButtonWithCounter() { delete m_counterText; }

void cSupplyButtonWithCounter::draw() {
  // The tag follows the enabled flag while the price button draws: a spent
  // button greys it as it greys its picture, and stays pressable.
  const bool enabled = m_enabled;
  if (m_spent) m_enabled = false;
  cPriceButton::draw();
  m_enabled = enabled;
  if (m_current && m_counterText) {
    m_counterText->drawAt(anchoredVisualPosition() + *m_counterText->getPosition());
  }
}

void cSupplyButtonWithCounter::updateVisual() {
  // Without a disabled picture a spent button falls back to the price button's own choice.
  if (m_spent && m_disabled)
    m_current = m_disabled;
  else
    cPriceButton::updateVisual();
}

void cSupplyButtonWithCounter::setSpent(bool spent) {
  if (m_spent == spent) return;
  m_spent = spent;
  updateVisual();
}

void cSupplyButtonWithCounter::updateCounter(const int& key) {
  // Keys outside the range leave the old text standing; past this check the key is used as an
  // index for the name.
  if (key < kFirstCounterKey || key > kLastCounterKey) return;
  cGameState* state = cGameState::getInstance();
  if (!state || !m_counterText) return;
  const int count = state->getIntValue(getGameStateKeyName(unsigned(key)), 0);
  if (m_counterFormat.empty()) {
    m_counterText->setText(std::to_wstring(count).c_str());
    return;
  }
  // Translates a copy, so m_counterFormat keeps the layout's text and each call translates afresh.
  std::wstring format = m_counterFormat;
  if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
    format = strings->translate(format);
  // The translation is data: the count goes in by substitution only.
  const std::wstring shown =
      Engine::utf8StringToWide(substituteIntegers(Engine::wideToUtf8(format), {count}));
  m_counterText->setText(shown.c_str());
}
