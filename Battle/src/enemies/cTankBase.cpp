/*
 * Moves a tank along its path and keeps the constructions manager informed about it. Each update
 * settles whether the tank may move, handles its contacts and reports its new position; finishing
 * the path takes it out of collision handling.
 */
#include "Battle/enemies/cTankBase.h"

#include <cmath>

#include "Battle/cConstructionsManager.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/path/cPath.h"

cTankBase::cTankBase(Engine::iXML* node, int unitId) : cEnemyBase(node, unitId) {
  if (node) Engine::parseFloatW(m_pressure, node->getAttribute("pressure"));
  m_deviation = Engine::cVector2();
}

int cTankBase::update(float dt) {
  cEnemyManager* manager = getEnemyManager();
  const bool frozen = manager && manager->isFrozen();
  // Tested before the base update, so the push chain is refreshed in the step where the manager's
  // frozen flag differs from the tank's own.
  if (m_frozen != frozen)
    if (cConstructionsManager* constructions = getConstructionsManager())
      constructions->updatePushChain(this);

  const int result = cEnemyBase::update(dt);
  // Every crossroad zone is asked each step, whatever follows.
  cConstructionsManager* constructions = getConstructionsManager();
  // checkCrossroads stands left of && so that it still runs for a stopped tank.
  const bool allowed = (constructions ? constructions->checkCrossroads(this) : true) && !m_stopped;
  if (result == kAlive && m_health > 0.0f) {
    // The push chain is refreshed only when permission to move changes, not on every step.
    if (allowed != m_movable) {
      m_movable = allowed;
      if (constructions) constructions->updatePushChain(this);
    }
    if (constructions)
      constructions->processContacts(this, Engine::cVector2(std::cos(m_angle), std::sin(m_angle)));
  }
  // Columns find this one where it stands now.
  if (constructions) constructions->noteMoved(this);
  return result;
}

void cTankBase::draw() { cEnemyBase::draw(); }

bool cTankBase::moveAlongPath(const float& dt) {
  const bool passed = cEnemyBase::moveAlongPath(dt);
  if (passed)
    if (cConstructionsManager* constructions = getConstructionsManager())
      constructions->removeCollisionObject(this);
  return passed;
}

void cTankBase::moveToPath(cPath* path) {
  // Joins the new path at the sample nearest to the tank instead of at its start; a null path
  // gives index 0.
  const unsigned index = path ? path->findNearestSample(m_position.x, m_position.y) : 0;
  setPath(path, float(index));
}
