/*
 * Draws the bars of enemies and towers from sprites read once from a layout. A bar is a back and a
 * front picture, and drawBarSet() draws each kind by cutting the front to the wanted fraction.
 * Tower bars are split into layers, so a caller can draw one layer over many towers before the
 * next. A section missing from the layout leaves its set incomplete, and that bar is then skipped.
 */
#include "Battle/hud/cHealthBar.h"

#include <algorithm>
#include <cmath>

#include "Battle/enemies/cEnemyBase.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Progress/cGameState.h"
#include "Widgets/XmlDocument.h"

namespace {

void loadSet(Engine::iXML* section, cHealthBar::BarSet& set) {
  Engine::iXML* child = nullptr;
  if (section->getChild("bar_back", child) && child)
    set.m_back = std::make_unique<gfxSprite>(child);
  if (section->getChild("bar_fore", child) && child) {
    set.m_fore = std::make_unique<gfxSprite>(child);
    // Kept before any cutting, because drawBarSet() changes the sprite's own rectangle when it
    // draws.
    set.m_fore->getTextureRect(&set.m_fullRect);
  }
}

Engine::iXML* section(Engine::iXML* layout, const char* name) {
  Engine::iXML* node = nullptr;
  return layout->getChild(name, node) ? node : nullptr;
}

// Without a game state this counts as not managing, so the battle bars are shown.
bool managementMode() {
  const cGameState* state = cGameState::getInstance();
  return state && state->m_heroManagement;
}

}  // namespace

cHealthBar::BarSet::BarSet() = default;
cHealthBar::BarSet::~BarSet() {
  m_fore.reset();
  m_back.reset();
}

cHealthBar::cHealthBar() {
  const XmlHandle layout = adoptXml(openLayout(kLayoutPath));
  if (!layout) return;
  if (Engine::iXML* s = section(layout.get(), "enemy")) loadSet(s, m_enemyBar);
  if (Engine::iXML* s = section(layout.get(), "tower")) {
    loadSet(s, m_towerBar);
    Engine::iXML* icon = nullptr;
    if (s->getChild("icon_upgrade", icon) && icon)
      m_upgradeIcon = std::make_unique<gfxSprite>(icon);
    Engine::parseVector2W(m_rankIconDelta, s->getAttribute("icon_rank_delta"));
    Engine::parseVector2W(m_healthDelta, s->getAttribute("health_delta"));
  }
  if (Engine::iXML* s = section(layout.get(), "experience")) {
    loadSet(s, m_experienceBar);
    Engine::parseVector2W(m_experienceDelta, s->getAttribute("experience_delta"));
  }
  if (Engine::iXML* s = section(layout.get(), "experience_max")) {
    loadSet(s, m_experienceMaxBar);
    Engine::parseVector2W(m_experienceMaxDelta, s->getAttribute("experience_delta"));
  }
  if (Engine::iXML* s = section(layout.get(), "fire_speed")) {
    loadSet(s, m_fireSpeedBar);
    Engine::parseVector2W(m_fireSpeedDelta, s->getAttribute("delta"));
  }
}

cHealthBar::~cHealthBar() = default;

void cHealthBar::drawBarSet(BarSet& set, const Engine::cVector2& position, float fraction) {
  if (!set.isComplete()) return;
  if (!(fraction > 0.0f)) fraction = 0.0f;  // NaN as well
  if (fraction > 1.0f) fraction = 1.0f;
  cRect back;
  set.m_back->getTextureRect(&back);
  // The right edge of the texture rectangle serves as the width: 41 at scale 1 gives 41 / 2 = 20,
  // so an x of 100.5 becomes 80.5 and is rounded up to 81.
  const int half = static_cast<int>(static_cast<float>(static_cast<int>(back.right)) *
                                    set.m_back->getScale().x) /
                   2;
  const Engine::cVector2 at(std::ceil(position.x - static_cast<float>(half)),
                            std::ceil(position.y));
  set.m_back->drawAt(at);
  cRect cut(set.m_fullRect);
  // Cut from the full rectangle, not the current one, or the front would shrink further with each
  // draw. A right edge of 40 at 0.25 leaves 10.
  cut.right = set.m_fullRect.right * fraction;
  set.m_fore->setTextureRect(cut);
  set.m_fore->drawAt(at);
}

// Progress of a value between two bounds: 150 between 100 and 300 gives 50 / 200 = 0.25. Values
// past the upper bound give 1, those under the lower one 0.
float cHealthBar::experienceFraction(float experience, float low, float high) {
  const float span = high - low;
  // Bounds that are equal, reversed or NaN count as a full bar, which also avoids dividing by
  // zero.
  if (!(span > 0.0f)) return 1.0f;
  const float f = std::min(experience - low, span) / span;
  return f > 0.0f ? f : 0.0f;
}

void cHealthBar::drawBar(const Engine::cVector2& position, float fraction) {
  drawBarSet(m_enemyBar, position, fraction);
}

void cHealthBar::drawEnemyHealth(cEnemyBase* enemy) {
  if (!enemy || !enemy->isTargetable()) return;
  const float fraction = static_cast<float>(enemy->getHealthPercent()) / 100.0f;
  if (fraction < 1.0f)
    drawBarSet(m_enemyBar, enemy->getPosition() + enemy->getHealthBarOffset(), fraction);
}

void cHealthBar::drawTowerBar(const Engine::cVector2& position, float fraction) {
  drawBarSet(m_fireSpeedBar, position + m_fireSpeedDelta, fraction);
}

void cHealthBar::drawTowerBars(const TowerBarValues& tower, bool selected) {
  for (int layer = 0; layer < kTowerBarLayers; ++layer) drawTowerBarLayer(tower, selected, layer);
}

void cHealthBar::drawTowerBarLayer(const TowerBarValues& tower, bool selected, int layer) {
  const Engine::cVector2& p = tower.position;
  const bool management = managementMode();
  switch (layer) {
    case 0:
      if (tower.hasType && tower.rankIcon) {
        tower.rankIcon->setFrame(tower.level);
        tower.rankIcon->drawAt(p + m_rankIconDelta);
      }
      return;
    case 1:
      if (!management && tower.readyToUpgrade && m_upgradeIcon) m_upgradeIcon->drawAt(p);
      return;
    case 2: {
      const float health = static_cast<float>(tower.healthPercent) / 100.0f;
      // Needs a repair cost as well as damage, so a tower with nothing to pay for repair shows no
      // health bar.
      if (!management && tower.repairCost > 0 && health < 1.0f)
        drawBarSet(m_towerBar, p + m_healthDelta, health);
      return;
    }
    default:
      break;
  }
  // The layers after the health bar are for experience. In battle that bar belongs to the selected
  // tower; in management mode every tower with a type gets it.
  if (!selected && !(management && tower.hasType)) return;
  const float fraction =
      experienceFraction(tower.experience, tower.experienceLow, tower.experienceHigh);
  if (tower.topOfTree)
    drawBarSet(m_experienceMaxBar, p + m_experienceMaxDelta, fraction);
  else
    drawBarSet(m_experienceBar, p + m_experienceDelta, fraction);
}

// Gives an offset from the tower's position, as m_experienceMaxDelta is, not a point in the world.
// The returned reference is out itself, so out must outlive its use.
Engine::cVector2& cHealthBar::getExperienceMaxBarAnchor(Engine::cVector2& out) const {
  cRect rect;
  if (m_experienceMaxBar.m_fore) m_experienceMaxBar.m_fore->getTextureRect(&rect);
  out = Engine::cVector2(m_experienceMaxDelta.x - 0.5f * rect.right,
                         m_experienceMaxDelta.y + 0.5f * rect.bottom);
  return out;
}
