/*
 * Turns a turret towards its target and fires bursts of bullets at it. setTarget() sets the wanted
 * angle; update() runs the timers, turns the gun and calls fire() when a shot is due and the gun
 * is aimed. Two timers work together: the reload timer starts a burst, and the burst timer, which
 * exists only during one, spaces its shots. createGun() chooses between this class and its
 * variants by tower type.
 */
#include "Battle/towers/cGun.h"

#include <algorithm>
#include <cmath>

#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/towers/cBulletBase.h"
#include "Battle/towers/cBulletsManager.h"
#include "Battle/towers/cControlTowerGun.h"
#include "Battle/towers/cGunAnimated.h"
#include "Battle/towers/cKatysha.h"
#include "Battle/towers/cTowerBase.h"
#include "Engine/MathHelpers.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Gui/panels/cCountDown.h"
#include "Progress/cGameState.h"
#include "Progress/cNode.h"

namespace {
constexpr float kDegToRad = 0.017453292f;

// Turns v by a radians about the origin: (10, 0) turned by 90 degrees becomes (0, 10).
Engine::cVector2 rotated(const Engine::cVector2& v, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return Engine::cVector2(v.x * c - v.y * s, v.x * s + v.y * c);
}

bool battlePaused() {
  const cGameState* state = cGameState::getInstance();
  return state && state->m_paused;
}

// The emitter belongs to the caller; cGun deletes its two in the destructor. Null means no name or
// no particle manager, so each use has to check.
cEmitter* makeExternal(const std::string& name, bool force) {
  cExplodingManager* particles = getExplodingManager();
  if (name.empty() || !particles) return nullptr;
  return particles->createExternalEmitter(name.c_str(), nullptr, force);
}
}  // namespace

// Gives null for a type outside 0 to 3. For type 2 the element's "type" attribute decides between
// cKatysha and the plain gun.
cGun* createGun(cTowerBase* tower, int towerType, Engine::iXML* element) {
  switch (towerType) {
    case 0:
    case 3:
      return new cGun(element, tower);
    case 1:
      return new cControlTowerGun(tower, element);
    case 2:
      if (element && element->getAttributeUtf8("type") == "katysha")
        return new cKatysha(element, tower);
      return new cGun(element, tower);
    default:
      return nullptr;
  }
}

cGun::cGun(Engine::iXML* element, cTowerBase* tower)
    : m_node(tower ? tower->getNode() : nullptr), m_tower(tower) {
  // Defaults for each level, one bullet per burst and 0.1 between shots, set before the element's
  // lists are read over them.
  m_bulletsPerBurst.fill(1);
  m_shotDelays.fill(0.1f);
  std::string fireName;
  std::string fireName2;
  std::wstring rotationText;
  Engine::eNumberText rotationRead = Engine::eNumberText::kNoNumber;
  if (element) {
    Engine::parseVector2W(m_barrelOffset, element->getAttribute("position"));
    Engine::parseVector2W(m_barrelOffset2, element->getAttribute("position2"));
    Engine::parseStringW(m_bulletName, element->getAttribute("bullet_name"));
    rotationText = element->getAttribute("rotation_speed");
    rotationRead = Engine::readNumberW(m_rotationSpeed, rotationText);
    Engine::parseFloatW(m_forestalling, element->getAttribute("forestalling"));
    fireName = std::string(element->getAttributeUtf8("fire_name"));
    m_bulletsPerBurst.parse(element->getAttribute("bullet_count_per_time"));
    m_shotDelays.parse(element->getAttribute("next_bullet_delay"));
  }
  // The turning loop runs once per 5 degrees of the speed: a huge value
  // would never end in single precision.
  if (!(m_rotationSpeed <= kMaxRotationSpeed)) {
    // The test is negated, so a NaN speed ends up here too and gets the limit.
    Engine::debugPrint("(WW) Gun rotation speed %f is cut to %f.", double(m_rotationSpeed),
                       double(kMaxRotationSpeed));
    m_rotationSpeed = kMaxRotationSpeed;
  } else if (rotationRead == Engine::eNumberText::kTextAfter) {
    Engine::debugPrint("(WW) Gun rotation speed '%s' has text after its number; %g is used.",
                       Engine::logExcerpt(rotationText).c_str(), double(m_rotationSpeed));
  }
  m_reloadTimer = new cCountDown(m_reloadTime);
  m_fireEffect = makeExternal(fireName, true);
  // Held from the start, so the effect waits until fire() restarts it.
  if (m_fireEffect) m_fireEffect->m_state = cEmitter::kHeld;
  if (element) fireName2 = std::string(element->getAttributeUtf8("fire_name2"));
  m_fireEffect2 = makeExternal(fireName2, false);
  // Created even without an element, which is why the other methods use m_sprite unchecked.
  m_sprite = new cGunAnimated(element);
  placeFireEffects();
}

cGun::~cGun() {
  delete m_burstTimer;
  delete m_reloadTimer;
  delete m_fireEffect;
  delete m_fireEffect2;
  delete m_sprite;
}

float cGun::getReloadTimeLeft() { return m_reloadTimer->getRemaining(); }

void cGun::setAttackSpeed(float rate) {
  // Shots per second become seconds per shot: a rate of 4 gives a period of 0.25.
  m_reloadTime = 1.0f / positiveOrOne(rate, "attack speed");
  m_reloadTimer->setPeriod(m_reloadTime);
}

void cGun::setPosition(const Engine::cVector2& position) {
  m_position = position;
  placeFireEffects();
}

void cGun::getSpriteSize(Engine::cVector2& out) const {
  const gfxAnimation2* animation = m_sprite->getAnimation();
  out = Engine::cVector2(float(animation->getDisplayedWidth()),
                         float(animation->getDisplayedHeight()));
}

void cGun::idleFireEffects() {
  if (m_fireEffect) m_fireEffect->m_state = cEmitter::kHeld;
  if (m_fireEffect2) m_fireEffect2->m_state = cEmitter::kHeld;
}

// A fire effect sits on its barrel: turned with the turret, its barrel
// offset rotated into place.
void cGun::placeFireEffects() {
  if (m_fireEffect) {
    m_fireEffect->setRotation(m_angle);
    m_fireEffect->setTranslation(m_position + rotated(m_barrelOffset, m_angle));
  }
  if (m_fireEffect2) {
    m_fireEffect2->setRotation(m_angle);
    m_fireEffect2->setTranslation(m_position + rotated(m_barrelOffset2, m_angle));
  }
}

cEnemyBase* cGun::findTarget(const Engine::cVector2& position, float range, float minRange,
                             cNode* node, const std::list<cEnemyBase*>& excluded) {
  cEnemyManager* enemies = getEnemyManager();
  if (!enemies) return nullptr;
  return enemies->findTargetAnyKind(position, range, minRange, node, int(m_level), excluded);
}

void cGun::setTarget(cEnemyBase* unit) {
  m_target = unit;
  if (unit) {
    // Aims at a point further along the unit's path, by m_forestalling, because the bullet needs
    // time to arrive. With the gun at (0, 0) and that point at (0, 10), the angle is atan2(10, 0),
    // a quarter turn.
    const Engine::cVector2 aim = unit->getPathPositionAhead(m_forestalling);
    m_targetAngle = std::atan2(aim.y - m_position.y, aim.x - m_position.x);
  } else {
    // m_targetAngle is left alone, so a gun without a target finishes its last turn and stays
    // there.
    idleFireEffects();
  }
}

bool cGun::turn(float dt) {
  return turnAngleTowards(dt, m_targetAngle, 5.0f * kDegToRad, m_rotationSpeed * kDegToRad,
                          &m_angle);
}

float cGun::update(float dt) {
  if (!getEnemyManager()) return 0.0f;
  m_sprite->update(dt);
  bool ready = false;
  // A pause stops only the timers. ready then stays false, so nothing is fired, while the sprite
  // and the turning go on.
  if (!battlePaused()) {
    m_reloadTimer->update(dt);
    if (m_reloadTimer->isExpired() && m_target) {
      // A burst still running is replaced. The new timer has to run out first, so even the first
      // shot comes one shot delay after the reload ends.
      delete m_burstTimer;
      m_burstTimer = new cCountDown(m_shotDelays[m_level]);
      m_reloadTimer->restart();
    }
    if (m_burstTimer) ready = m_burstTimer->update(dt);
  }
  // A burst cut short by losing the target does not count towards the next one.
  if (!m_target && m_burstShots > 0) m_burstShots = 0;
  const bool aimed = turn(dt);
  if (aimed && m_target && ready) fire();
  placeFireEffects();
  return 0.0f;
}

// Needs both m_target and m_burstTimer. update() ensures this, since ready can only be true when
// the burst timer exists.
void cGun::fire() {
  const Engine::cVector2 muzzle = m_position + rotated(m_barrelOffset, m_angle);
  m_burstShots += 1;
  // With 3 bullets per burst, shots 1 and 2 restart the timer, and shot 3 removes it and resets
  // the count. With 1 bullet the burst ends at once.
  if (m_burstShots < m_bulletsPerBurst[m_level]) {
    m_burstTimer->setPeriod(m_shotDelays[m_level]);
    m_burstTimer->restart();
  } else {
    delete m_burstTimer;
    m_burstTimer = nullptr;
    m_burstShots = 0;
  }
  m_sprite->startRecoil();
  if (m_fireEffect) {
    m_fireEffect->restart();
    // Flipping the sideways part makes shots alternate between two barrels: an offset of (20, 5)
    // becomes (20, -5) for the next shot. The muzzle above was computed before the flip, so this
    // bullet is not affected.
    m_barrelOffset.y = -m_barrelOffset.y;
  }
  if (m_fireEffect2) {
    m_fireEffect2->restart();
    m_barrelOffset2.y = -m_barrelOffset2.y;
  }
  const Engine::cVector2 aim = m_target->getPathPositionAhead(m_forestalling);
  // Used unchecked below because update() returns early when there is no enemy manager.
  cEnemyManager* enemies = getEnemyManager();
  if (m_node) {
    const unsigned unitType = unsigned(m_target->getUnitId());
    // A time of 0 means no effect, so values that getSlow() leaves untouched apply nothing. A
    // probability of 0.25 slows the target on about one shot in four.
    float factor = 1.0f, time = 0.0f, probability = 0.0f;
    m_node->getSlow(unitType, m_level, factor, time, probability);
    if (time > 0.0f && probability >= Engine::randomFloat(0.0f, 1.0f, 0.0f))
      enemies->applySlow(m_target, factor, time);
    // Reset so that the slow values cannot carry over into the defense effect.
    factor = 1.0f, time = 0.0f, probability = 0.0f;
    m_node->getDefense(unitType, m_level, factor, time, probability);
    if (time > 0.0f && probability >= Engine::randomFloat(0.0f, 1.0f, 0.0f))
      enemies->applyDefense(m_target, factor, time);
  }
  if (cBulletsManager* bullets = getBulletsManager()) {
    // The bullet may be refused and come back null, so the owner is set only on a real one.
    if (cBulletBase* bullet =
            bullets->createBullet(m_bulletName, muzzle, aim, m_node, m_level, m_target))
      bullet->setOwner(m_tower);
  }
}

// Sprite and fire effects are separate parts, so the caller can draw other things between them.
void cGun::draw(int part, float) {
  if (part == 0) {
    m_sprite->draw(m_position, m_angle, 1.0f);
  } else if (part == 1) {
    if (m_fireEffect) m_fireEffect->draw(-1);
    if (m_fireEffect2) m_fireEffect2->draw(-1);
  }
}
