#include "Widgets/cSupplyButtonWithCounter.h"

#include <string>

#include "Engine/iXML.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/text/gfxFont.h"
#include "Progress/GameStateKey.h"
#include "Progress/cGameState.h"

cSupplyButtonWithCounter::cSupplyButtonWithCounter(std::int32_t id, Engine::iXML* parent,
                                                   const char* childName)
    : cPriceButton(id, parent, childName) {
  Engine::iXML* child = nullptr;
  Engine::iXML* counter = nullptr;
  if (parent && childName && parent->getChild(childName, child) &&
      child->getChild("counter", counter)) {
    m_counterText = new gfxFont(counter);
  }
}

cSupplyButtonWithCounter::~cSupplyButtonWithCounter() { delete m_counterText; }

void cSupplyButtonWithCounter::draw() {
  cPriceButton::draw();
  if (m_current && m_counterText) {
    m_counterText->drawAt(anchoredVisualPosition() + *m_counterText->getPosition());
  }
}

void cSupplyButtonWithCounter::updateCounter(const int& key) {
  if (key < kFirstCounterKey || key > kLastCounterKey) return;
  cGameState* state = cGameState::getInstance();
  if (!state || !m_counterText) return;
  const int count = state->getIntValue(getGameStateKeyName(unsigned(key)), 0);
  m_counterText->setText(std::to_wstring(count).c_str());
}
