/*
 * Releases the units a destroyed carrier holds, one after another, at the path position where it
 * died. The constructor reads count, type and delay from the "troop_carrier" node, and a count of
 * 0 turns off both update() and draw(). onUnitDestroyed() has to come first: it stores the
 * position and sets the active flag, without which neither does any work. From then on update()
 * spawns units and draw() shows the animation until the count is used up.
 */
#include "Battle/enemies/cTroopCarrier.h"

#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Progress/cGameState.h"

cTroopCarrier::cTroopCarrier(Engine::iXML* unitNode, std::uint32_t color) : m_color(color) {
  Engine::iXML* node = nullptr;
  if (!unitNode || !unitNode->getChild("troop_carrier", node) || !node) return;
  Engine::parseIntW(m_count, node->getAttribute("count"));
  if (m_count <= 0) {
    m_count = 0;
    return;
  }
  const std::string contained(node->getAttributeUtf8("contain_id"));
  const auto& ids = cEnemyManager::getEnemyUnitIds();
  auto it = ids.find(contained);
  if (it == ids.end()) {
    // Nothing that could be released: the wreck goes at once.
    Engine::debugPrint("(WW) troop carrier: unknown unit type '%s'", contained.c_str());
    m_count = 0;
    return;
  }
  m_containedId = it->second;
  Engine::parseFloatW(m_deltaTime, node->getAttribute("delta_time"));
  Engine::iXML* base = nullptr;
  if (node->getChild("base_destroyed", base) && base) {
    m_animation.reset(new gfxAnimation2(base));
    m_animation->setColor(color);
    m_animation->setPlaying(true);
  }
}

cTroopCarrier::~cTroopCarrier() = default;

void cTroopCarrier::onUnitDestroyed(int pathId, float progress, bool killedByStrike) {
  m_pathId = pathId;
  m_progress = progress;
  m_killedByStrike = killedByStrike;
  m_active = true;
}

void cTroopCarrier::update(float dt) {
  if (!cGameState::getInstance() || !m_active || m_count == 0) return;
  m_timer -= dt;
  // At most one unit leaves per call, and the timer starts afresh instead of carrying the rest
  // over: with a delay of 0.5, a dt of 2 still frees one unit.
  if (m_timer <= 0.0f) {
    m_timer = m_deltaTime;
    // Counted down before the spawn, so a spawn that fails uses up its unit too.
    m_count -= 1;
    cEnemyManager* manager = getEnemyManager();
    cEnemyBase* unit =
        manager ? manager->spawnEnemy(m_containedId, m_color, m_pathId, m_progress) : nullptr;
    if (unit) {
      const bool paused = cGameState::getInstance()->m_paused;
      // After a strike, a unit freed outside a pause is hit at once and gets no wave modifiers.
      if (m_killedByStrike && !paused)
        unit->takeDamage(float(cEnemyManager::kGodHandDamage), Engine::cVector2(),
                         iTarget::kDirectHit);
      else
        unit->applyWaveModifiers(m_waveModifiers);
    }
  }
  if (m_animation) m_animation->update(dt);
}

void cTroopCarrier::draw(const Engine::cVector2& position, float angle) {
  if (m_active && m_count > 0 && m_animation)
    m_animation->drawTransformed(position, angle, 1.0f, 1.0f);
}
