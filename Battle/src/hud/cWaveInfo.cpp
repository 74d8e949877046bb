/*
 * Shows the wave counter as "3/10", or as "3" alone in a tournament battle, and draws it shifted
 * by the layout's delta on the last wave.
 */
#include "Battle/hud/cWaveInfo.h"

#include <string>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/text/gfxFont.h"
#include "Progress/cGameState.h"

cWaveInfo::cWaveInfo(std::int32_t id, Engine::iXML* parent, const char* childName)
    : guiText(id, parent, childName) {
  Engine::iXML* child = nullptr;
  if (parent && childName && parent->getChild(childName, child) && child)
    Engine::parseVector2W(m_delta, child->getAttribute("delta"));
}

void cWaveInfo::setValue(int current, int total) {
  m_isLastWave = current == total;
  std::wstring text = std::to_wstring(current);
  const cGameState* state = cGameState::getInstance();
  if (!state || !state->m_tournamentBattle) text += L"/" + std::to_wstring(total);
  setText(text);
}

void cWaveInfo::draw() {
  if (!m_font) return;
  // The font's position is read at each draw, so the text follows it when it moves.
  Engine::cVector2 at = *m_font->getPosition() + m_origin;
  if (m_isLastWave) at = at + m_delta;
  drawAt(at);
}
