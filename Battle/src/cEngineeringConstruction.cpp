/*
 * Carries an obstacle from its engineer to its place on the road and later credits the engineer
 * with the damage it did. Given an engineer, the object starts hidden at the tower; launch() shows
 * it, and update() flies it over and lands it with sound and dust. damageEnemy() adds up the
 * damage dealt, and destroy() plays the end effects once and passes the sum on through
 * creditEngineer().
 */
#include "Battle/cEngineeringConstruction.h"

#include "Battle/iCollisionObject.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersManager.h"
#include "Widgets/cGameSoundManager.h"

namespace {
void playEvent(const std::string& name) {
  if (cGameSoundManager* sounds = cGameSoundManager::getInstance())
    sounds->play(name.c_str(), false);
}

void spawnAt(const std::string& name, const Engine::cVector2& at) {
  if (name.empty()) return;
  if (cExplodingManager* particles = getExplodingManager())
    particles->spawnEffect(name.c_str(), &at, false);
}
}  // namespace

cEngineeringConstruction::cEngineeringConstruction(Engine::iXML* node,
                                                   const Engine::cVector2& position,
                                                   const sEngineerRef* engineer, cPath*)
    : m_position(position), m_flightPosition(position) {
  if (node) {
    Engine::iXML* sprite = nullptr;
    if (node->getChild("sprite", sprite) && sprite)
      m_sprite = std::make_unique<gfxSprite>(node, "sprite");
    Engine::parseStringW(m_dustName, node->getAttribute("dust_name"));
    Engine::parseStringW(m_deploymentSound, node->getAttribute("deployment_sound"));
    Engine::parseStringW(m_destructionEffect, node->getAttribute("destruction_effect"));
    Engine::parseStringW(m_destructionSound, node->getAttribute("destruction_sound"));
  }
  if (engineer) {
    m_engineerId = engineer->towerId;
    m_flightPosition = engineer->position;
    m_visible = false;
    // The scale rate is per unit flown, not per second: a distance of 200 gives 0.01, so a scale
    // of 1 grows to 2 after 100 units and is back at 1 on arrival.
    const float distance = (m_position - m_flightPosition).getLength();
    // A flight of length 0 lands in its first step and never scales.
    m_scaleRate = distance > 0.0f ? 1.0f / (0.5f * distance) : 0.0f;
  }
}

// Defined here because destroying the sprite's unique_ptr needs the complete gfxSprite type.
cEngineeringConstruction::~cEngineeringConstruction() = default;

int cEngineeringConstruction::spriteWidth() const {
  return m_sprite ? m_sprite->getDisplayedWidth() : 0;
}

int cEngineeringConstruction::spriteHeight() const {
  return m_sprite ? m_sprite->getDisplayedHeight() : 0;
}

void cEngineeringConstruction::launch() {
  m_visible = true;
  m_flying = true;
}

void cEngineeringConstruction::draw() {
  if (!m_visible || !m_sprite) return;
  m_sprite->drawTransformed(m_flying ? m_flightPosition : m_position, m_angle, m_scale, m_scale);
}

void cEngineeringConstruction::update(float dt) {
  if (!m_flying) {
    m_scale = 1.0f;
    return;
  }
  const Engine::cVector2 d = m_position - m_flightPosition;
  const float length = d.getLength();
  float s = kFlightSpeed * dt;
  // A step that covers the distance exactly does not land yet: the place is reached, and the next
  // update with time in it finds a length of 0 and lands.
  if (s > length) {
    m_flying = false;
    playEvent(m_deploymentSound);
    spawnAt(m_dustName, m_position);
    s = length;
  }
  // Nothing is left to move or scale; a landing of length 0 also ends here, after its sound and
  // dust.
  if (s == 0.0f) return;
  if (s == length) {
    m_flightPosition = m_position;  // exactly on its place
  } else {
    m_flightPosition += d * (s / length);
  }
  m_scale += m_scaleRate * s;
  // Past the peak the rate changes sign, so the second half of the flight shrinks the image again.
  if (m_scale > 2.0f) {
    m_scale = 2.0f;
    m_scaleRate = -m_scaleRate;
  } else if (m_scale < 1.0f) {
    m_scale = 1.0f;
  }
}

void cEngineeringConstruction::destroy() {
  if (m_destroyed) return;
  playEvent(m_destructionSound);
  m_destroyed = true;
  spawnAt(m_destructionEffect, m_position);
  creditEngineer();
}

void cEngineeringConstruction::creditEngineer() {
  // A sold engineer is no longer listed: the damage stays on the construction.
  cTowersManager* towers = getTowersManager();
  cTowerBase* engineer = towers ? towers->findTowerById(m_engineerId) : nullptr;
  if (!engineer) return;
  engineer->addExperience(m_dealtDamage);
  // Cleared so that a later call cannot credit the same damage twice.
  m_dealtDamage = 0.0f;
}

void cEngineeringConstruction::damageEnemy(iCollisionObject* tank, float fraction) {
  auto* unit = dynamic_cast<cEnemyBase*>(tank);
  if (!unit) return;
  // The share is taken from the maximum health, not from what is left: 0.25 of a unit with 200
  // deals 50, however hurt it already is.
  const float damage = unit->getMaxHealth() * fraction;
  unit->takeDamage(damage, Engine::cVector2(0.0f, 0.0f), 0);
  m_dealtDamage += damage;
}
