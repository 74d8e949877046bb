/*
 * Shows one particle effect picked by a level. The constructor reads bands from the layout and
 * sorts them by rising threshold; setLevel then looks up the band and swaps the emitter, which
 * this object owns and deletes. Position and drawing go straight to that emitter and do nothing
 * while there is none.
 */
#include "Widgets/cBurn.h"

#include <algorithm>

#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"

cBurn::cBurn(Engine::iXML* node) {
  if (!node) return;
  const int count = node->getChildCount();
  for (int i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    if (!node->getChildAt(i, child, nullptr) || !child) continue;
    Band band;
    Engine::parseFloatW(band.threshold, child->getAttribute("threshold"));
    band.effect = Engine::wideToUtf8(child->getAttribute("effect"));
    m_bands.push_back(band);
  }
  // Bands of equal threshold keep their layout order.
  std::stable_sort(m_bands.begin(), m_bands.end(),
                   [](const Band& a, const Band& b) { return a.threshold < b.threshold; });
}

cBurn::~cBurn() { delete m_emitter; }

void cBurn::stop() {
  delete m_emitter;
  m_emitter = nullptr;
  m_active = false;
  m_currentBand = -1;
}

void cBurn::setLevel(float level) {
  std::int32_t band = -1;
  // The first band with a threshold strictly above the level wins. With thresholds 10 and 20,
  // level 5 picks band 0, level 10 picks band 1, and level 20 finds none, so the effect stops.
  for (std::size_t i = 0; i < m_bands.size(); ++i) {
    if (m_bands[i].threshold > level) {
      band = static_cast<std::int32_t>(i);
      break;
    }
  }
  if (band < 0) {
    stop();
    return;
  }
  if (m_active && band == m_currentBand) return;
  m_active = true;
  m_currentBand = band;
  cEmitter* emitter = nullptr;
  if (cExplodingManager* manager = getExplodingManager())
    emitter = manager->createExternalEmitter(m_bands[band].effect.c_str(), &m_position, false);
  // A refused effect is not asked for again until the band changes.
  delete m_emitter;
  m_emitter = emitter;
}

void cBurn::setPosition(const Engine::cVector2& pos) {
  m_position = pos;
  // The position is stored even without an emitter, because setLevel passes it to the next one it
  // creates.
  if (m_emitter) m_emitter->setPosition(&m_position);
}

void cBurn::draw() {
  if (m_emitter) m_emitter->draw(-1);
}
