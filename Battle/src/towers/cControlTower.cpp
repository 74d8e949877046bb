/*
 * A tower that keeps interceptors in the air and may carry an animated flag. The planes belong to
 * the interceptors manager and are tied to this tower by m_targetId, so each step that changes the
 * tower's level, health or identity also tells the manager. save(), restore() and checkRecord()
 * share one layout: the base record, a count, then that many interceptor records.
 */
#include "Battle/towers/cControlTower.h"

#include "Battle/cSaveReader.h"
#include "Battle/enemies/cInterceptor.h"
#include "Battle/enemies/cInterceptorsManager.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Progress/cNode.h"
#include "TowerEffects.h"

cControlTower::cControlTower(Engine::iXML* world, int type, cNode* node, bool noInterceptors)
    : cTowerBase(world, type, node), m_noInterceptors(noInterceptors) {
  if (Engine::iXML* tower = findTowerElement(world, type, node)) {
    Engine::iXML* flag = nullptr;
    if (tower->getChild("flag", flag) && flag) {
      m_flag = new gfxAnimation2(tower, "flag");
      m_flag->setPlaying(true);
      // The flag's layout position serves as an offset from the tower, added to m_position when it
      // is drawn.
      m_flagOffset = *m_flag->getPosition();
    }
    Engine::parseStringW(m_aimingEffectName, tower->getAttribute("aiming_effect_aim_name"));
  }
}

cControlTower::~cControlTower() { delete m_flag; }

// Creates only what is missing and removes no surplus. The level is taken modulo 3, so level 4
// asks for getPlanes(1). With 1 plane present and 3 wanted, the loop runs for i = 1 and 2, and the
// second argument is false for the first new plane and true for the next.
void cControlTower::topUpInterceptors() {
  cInterceptorsManager* planes = getInterceptorsManager();
  if (m_noInterceptors || !m_node || !planes) return;
  const int have = int(planes->getInterceptors().count(m_targetId));
  const int want = int(m_node->getPlanes(m_level % 3));
  for (int i = have; i < want; ++i) planes->createInterceptor(m_targetId, i != have);
}

void cControlTower::setLevel(std::int32_t level) {
  cTowerBase::setLevel(level);
  topUpInterceptors();
}

void cControlTower::restoreHealth() {
  cTowerBase::restoreHealth();
  topUpInterceptors();
}

void cControlTower::takeDamage(const float& damage, const Engine::cVector2& hitPoint,
                               const int& kind) {
  cTowerBase::takeDamage(damage, hitPoint, kind);
  cInterceptorsManager* planes = getInterceptorsManager();
  // Tested after the base class has applied the damage, so the hit that brings health to zero
  // already detaches the planes.
  if (m_health <= 0.0f && planes) planes->detachTowerInterceptors(m_targetId);
}

void cControlTower::drawPlatform(float alpha) {
  cTowerBase::drawPlatform(alpha);
  if (m_flag) {
    m_flag->setAlpha(alpha);
    m_flag->drawTransformed(m_position + m_flagOffset, 0.0f, 1.0f, 0.0f);
  }
}

bool cControlTower::update(float dt, bool fire) {
  const bool destroyed = cTowerBase::update(dt, fire);
  if (m_flag) m_flag->update(dt);
  return destroyed;
}

void cControlTower::setPosition(const Engine::cVector2& position) {
  cTowerBase::setPosition(position);
}

void cControlTower::copyState(cTowerBase* source) {
  cTowerBase::copyState(source);
  // The planes registered under the source's id are rebuilt under this tower's id, so both ids
  // must still be valid here.
  if (cInterceptorsManager* planes = getInterceptorsManager())
    planes->rebuildTowerInterceptors(source->getTargetId(), m_targetId);
}

void cControlTower::playAimEffect() { towers::spawnEffect(m_aimingEffectName, m_position); }

void cControlTower::save(Engine::iFile* file) {
  if (!file) return;
  cTowerBase::save(file);
  cInterceptorsManager* planes = getInterceptorsManager();
  // Without a manager the map is empty and a count of 0 is written, which keeps the record
  // readable.
  const cInterceptorsManager::Map mine =
      planes ? planes->collectTowerInterceptors(m_targetId) : cInterceptorsManager::Map();
  towers::writeInt(file, int(mine.size()));
  for (const auto& entry : mine) entry.second->save(file);
}

void cControlTower::restore(Engine::iFile* file) {
  if (!file) return;
  // The record's interceptors come from the save, not from the level.
  m_noInterceptors = true;
  // A setLevel() or restoreHealth() reached from the base restore creates no planes while the flag
  // is set; otherwise the saved ones would come on top of them.
  cTowerBase::restore(file);
  m_noInterceptors = false;
  const int count = towers::readInt(file);
  cInterceptorsManager* planes = getInterceptorsManager();
  for (int i = 0; i < count && i < kMaxSavedInterceptors; ++i)
    if (planes) planes->restoreInterceptor(m_targetId, file);
}

// Walks through the record in the order save() writes it, creating nothing. A count above
// kMaxSavedInterceptors is refused here, while restore() would stop reading at that limit.
bool cControlTower::checkRecord(cSaveReader& reader) {
  if (!cTowerBase::checkRecord(reader)) return false;
  std::int32_t count = 0;
  if (!reader.readIntIn(count, 0, kMaxSavedInterceptors)) return false;
  // Without an interceptors manager the records could not be read back.
  if (count > 0 && !getInterceptorsManager()) return false;
  for (int i = 0; i < count; ++i)
    if (!cInterceptorsManager::checkRecord(reader)) return false;
  return reader.ok();
}
