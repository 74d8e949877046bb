// The cannon's rhythm: for each new target the carrier is held for the stop
// time; then a burst begins when the cannon is aimed and reloaded. The first
// bullet of the cannon's very first burst leaves in the next update (a new
// burst countdown starts expired); every later bullet waits one shot delay.
// The reload period counts from the start of each burst.
#include "Battle/enemies/cCannon.h"

#include <cmath>

#include "Battle/enemies/cAimingBase.h"
#include "Battle/enemies/cRadiusAiming.h"
#include "Battle/enemies/cSauAiming.h"
#include "Battle/enemies/cSectorAiming.h"
#include "Battle/enemies/iTarget.h"
#include "Engine/MathHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cRect.h"
#include "Engine/iXML.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/math/cMatrix.h"
#include "Gfx/particles/ParticleHooks.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Progress/cGameState.h"
#include "Battle/towers/cBulletsManager.h"

namespace {
constexpr float kDegToRad = 0.017453292f;
}

cCannon::cCannon(Engine::iXML* node)
    : m_stopTimer(new cCountDown(0.0f)), m_reloadTimer(new cCountDown(0.0f)) {
  // Both tables are filled before parsing, with one bullet per burst and a half sector of 360
  // degrees as starting values.
  m_bulletsPerBurst.fill(1);
  m_halfSector.fill(360.0f);
  Engine::parseVector2W(m_offset, node->getAttribute("position"));
  Engine::parseStringW(m_bulletName, node->getAttribute("bullet_name"));
  m_bulletsPerBurst.parse(node->getAttribute("bullet_count_per_time"));
  m_shotDelays.parse(node->getAttribute("next_bullet_delay"));
  m_burstTimer.reset(new cCountDown(0.0f));
  m_burstTimer->setPeriod(m_shotDelays[0]);

  // Holiday worlds fire their own bullets where the bullets manager has them.
  int holiday = 0;
  if (cGameState* state = cGameState::getInstance())
    holiday = lookupHolidayWorld(state->m_currentWorld);
  // For holiday 2 a bullet named "shell" becomes "feast2_shell". The plain name stays when the
  // bullets manager does not have the holiday one.
  std::string candidate =
      holiday != 0 ? "feast" + std::to_string(holiday) + "_" + m_bulletName : m_bulletName;
  const cBulletsManager* bullets = getBulletsManager();
  if (bullets && bullets->hasBullet(candidate)) m_bulletName = candidate;

  m_reloadTimes.parse(node->getAttribute("attack_speed"));
  // The attribute gives bursts per second, the timer needs seconds per burst: 0.5 becomes 2. A
  // zero is kept to avoid dividing by it.
  for (unsigned i = 0; i < 3; ++i)
    if (m_reloadTimes[i] != 0.0f) m_reloadTimes[i] = 1.0f / m_reloadTimes[i];
  m_reloadTimer->setPeriod(m_reloadTimes[0]);
  m_attackRadius.parse(node->getAttribute("attack_radius"));
  Engine::parseFloatW(m_rotationSpeed, node->getAttribute("rotation_speed"));
  m_halfSector.parse(node->getAttribute("half_attack_sector"));

  // With any other value m_aiming stays empty; aim then returns false and update starts no burst.
  const std::string_view aiming = node->getAttributeUtf8("aiming_type");
  if (aiming == "radius")
    m_aiming.reset(new cRadiusAiming(this));
  else if (aiming == "sector")
    m_aiming.reset(new cSectorAiming(this));
  else if (aiming == "sau")
    m_aiming.reset(new cSauAiming(this));
  m_sprite.reset(new gfxSprite(node));
}

cCannon::~cCannon() = default;

void cCannon::setTarget(iTarget* target) {
  if (!m_enabled) return;
  // A new target is told by its id: an address may be reused by the next
  // tower built after one was destroyed.
  const int id = target ? target->getTargetId() : -1;
  // Targets with a negative id cannot be told apart by it, so their addresses are compared
  // instead. Losing the target stores id -1, so finding the same tower again holds the carrier
  // once more.
  if (target && (id != m_targetId || (id < 0 && target != m_target))) m_stopTimer->restart();
  m_target = target;
  m_targetId = id;
  if (target) m_targetAngle = (target->getPosition() - m_position).getAngle(nullptr);
}

bool cCannon::aim(const float& dt) { return m_aiming ? m_aiming->aim(dt) : false; }

Engine::cVector2 cCannon::muzzlePosition() const {
  cRect rect;
  m_sprite->getTextureRect(&rect);
  // Barrel length ahead of the pivot: the scaled right edge of the texture, cut to a whole number,
  // minus the hotspot. Right edge 40, scale 1.5 and hotspot 12 give 60 - 12 = 48.
  const float length = float(int(float(int(rect.right)) * m_sprite->getScale().x)) -
                       float(m_sprite->getHotspot()->x);
  Engine::cVector2 muzzle(length * std::cos(m_angle), length * std::sin(m_angle));
  muzzle += m_position;
  return muzzle;
}

void cCannon::fire(const Engine::cVector2& aimPoint) {
  const Engine::cVector2 muzzle = muzzlePosition();
  if (cBulletsManager* bullets = getBulletsManager())
    bullets->createEnemyBullet(m_bulletName, muzzle, aimPoint, m_modifiers.hitPower, m_target);
}

// Returns true only in the call that fires a bullet. Outside a burst the conditions are tested in
// order: aimed, reloaded, then the stop time, which therefore runs only while the first two hold.
bool cCannon::update(const float& dt) {
  if (!m_enabled) {
    m_angle = m_hullAngle;
    return false;
  }
  // Runs during a burst as well, since the reload period is counted from the burst's start.
  m_reloadTimer->update(dt);
  if (m_burstLeft > 0) {
    if (!m_burstTimer->update(dt)) return false;
    m_burstTimer->restart();
    // Losing the target cancels the rest of the burst.
    if (!m_target) {
      m_burstLeft = 0;
      return false;
    }
    // Scatters the shot around the target's centre by up to half its radius on each axis: radius
    // 40 gives h = 20, and h - r1 lies between -20 and 20.
    const float h = m_target->getRadius() * 0.5f;
    const float r1 = Engine::randomFloat(0.0f, 2.0f * h, 0.0f);
    const float r2 = Engine::randomFloat(0.0f, 2.0f * h, 0.0f);
    fire(m_target->getPosition() + Engine::cVector2(h - r1, h - r2));
    --m_burstLeft;
    return true;
  }
  if (!aim(dt)) return false;
  if (!m_reloadTimer->isExpired()) return false;
  m_letsMove = m_stopTimer->update(dt);
  // A missing or dead target must not hold the carrier, whatever the stop timer says.
  if (!m_target || m_target->getHealthPercent() <= 0) {
    m_letsMove = true;
    return false;
  }
  if (!m_stopTimer->isExpired()) return false;
  m_reloadTimer->restart();
  // Only arms the burst; the bullets leave in later updates through the branch above.
  m_burstLeft = getBulletCount();
  return false;
}

void cCannon::setPlacement(const Engine::cVector2& position, float angle, const cMatrix& matrix) {
  // Resets the wanted angle to the hull's, so setTarget has to come after this in a step. Without
  // a target the cannon thus swings back in line with the hull.
  m_targetAngle = m_hullAngle = angle;
  m_position.x = matrix.m_rows[0][0] * m_offset.x + matrix.m_rows[0][1] * m_offset.y + position.x;
  m_position.y = matrix.m_rows[1][0] * m_offset.x + matrix.m_rows[1][1] * m_offset.y + position.y;
}

void cCannon::setColor(std::uint32_t color) { m_sprite->setColor(color); }

void cCannon::applyModifiers(const sWaveModifiers& modifiers) {
  m_modifiers = modifiers;
  // Scales the periods, not the rates: a speedAttack of 0.5 turns 2 s into 1 s. A second call
  // would scale the already changed values again.
  for (unsigned i = 0; i < 3; ++i) m_reloadTimes[i] *= modifiers.speedAttack;
  m_reloadTimer->setPeriod(getReloadTime());
}

void cCannon::draw(const float& scale) {
  m_sprite->drawTransformed(m_position, m_angle, scale, scale);
}

bool cRadiusAiming::aim(const float& dt) {
  if (!m_cannon) return false;
  float angle = m_cannon->getAngle();
  // The rotation speed is in degrees per second and converted here; the other constant is one
  // degree in radians.
  const bool aimed = turnAngleTowards(dt, m_cannon->getTargetAngle(), 3.14159265f / 180.0f,
                                      m_cannon->getRotationSpeed() * 3.14159265f / 180.0f, &angle);
  m_cannon->setAngle(angle);
  return aimed;
}

// The cannon is fixed to the hull and counts as aimed in any direction, even without a target.
bool cSauAiming::aim(const float&) {
  if (!m_cannon) return false;
  m_cannon->setAngle(m_cannon->getHullAngle());
  return true;
}

// The cannon is fixed to the hull too, but fires only when the target is inside both the sector
// and the attack radius. With the hull at angle 0 and a half sector of 30 degrees, a target at 20
// degrees passes and one at 40 does not.
bool cSectorAiming::aim(const float&) {
  if (!m_cannon) return false;
  m_cannon->setAngle(m_cannon->getHullAngle());
  iTarget* target = m_cannon->getTarget();
  if (!target) return false;
  const Engine::cVector2 delta = target->getPosition() - m_cannon->getPosition();
  const float d = delta.getAngle(nullptr) - m_cannon->getAngle();
  return std::fabs(d) < m_cannon->getHalfSector() * kDegToRad &&
         delta.getLength() < m_cannon->getAttackRadius();
}
