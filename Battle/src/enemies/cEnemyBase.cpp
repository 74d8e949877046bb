// One step of a unit: burning, freeze, countdowns, carrier, cannons,
// movement, appearance, fire damage, in this order. Random draws (the path
// deviation, the hit-effect scatter) come from the engine's one generator in
// a fixed order, so a battle with a fixed seed replays exactly.
#include "Battle/enemies/cEnemyBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string>

#include "Battle/cConstructionsManager.h"
#include "Battle/cDissolvingManager.h"
#include "Battle/cGame.h"
#include "Battle/enemies/cAircraftBase.h"
#include "Battle/enemies/cAnimParts.h"
#include "Battle/enemies/cCannon.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/enemies/cMotorcycle.h"
#include "Battle/enemies/cSmoke.h"
#include "Battle/enemies/cTankBase.h"
#include "Battle/enemies/cTroopCarrier.h"
#include "Battle/enemies/cTrooperBase.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersManager.h"
#include "Engine/MathHelpers.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Events/Notifications/cNotification.h"
#include "Gfx/particles/ParticleHooks.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/path/cPath.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Progress/Currencies.h"
#include "Progress/cGameState.h"
#include "Widgets/cFloatingText.h"
#include "Widgets/cGameSoundManager.h"

namespace {
unsigned s_shootCounters[cEnemyBase::kUnitIdCount] = {};
// The money at which achievement 12 completes.
constexpr int kRichMoney = 10000;
constexpr int kRichAchievement = 12;

// A fading sprite (track mark, wreck) on the battle's field; none outside a
// battle.
void addDissolving(const Engine::cVector2& at, float angle, const std::string& sprite) {
  const cGame* game = getGame();
  if (cDissolvingManager* dissolvings = game ? game->getDissolvingManager() : nullptr)
    dissolvings->add(&at, angle, sprite);
}
// Rewards are paid into the int battle money.
constexpr std::uint32_t kMaxReward = 2147483647u;

// The unit values refused or clamped since the enemy manager was last
// cleared, by unit id, attribute and text: every unit of a type reads the
// same element, so its warning is written once a battle, not once a unit.
std::set<std::string> s_reported;

bool firstReport(int unitId, const char* attribute, const std::wstring& text) {
  return s_reported
      .insert(std::to_string(unitId) + '/' + attribute + '/' + Engine::wideToUtf8(text))
      .second;
}

// A value read from the text with more text after it, such as "3e9" for a
// reward (3), is used as read and reported once for the unit type.
void reportTextAfter(int unitId, const char* attribute, const std::wstring& text,
                     const std::string& used) {
  if (firstReport(unitId, attribute, text))
    Engine::debugPrint("(WW) Enemy (type %d): %s '%s' has text after its number; %s is used",
                       unitId, attribute, Engine::logExcerpt(text).c_str(), used.c_str());
}

// The "money" a kill pays (1 when the file gives none), read signed so that
// a negative value is seen as such (read unsigned, "-1" would be the largest
// reward of all): below 0 it pays nothing, above the battle money's range it
// pays that much, and a text that is no number pays the 1 of a unit without
// one. Each is reported once for the unit type, in one line.
std::uint32_t readReward(Engine::iXML* node, int unitId) {
  const std::wstring text = node->getAttribute("money");
  if (text.empty()) return 1;
  long long money = 0;
  Engine::eNumberText read = Engine::readNumberW(money, text);
  if (read == Engine::eNumberText::kNoNumber) {
    // A whole number too long for long long still tells its sign.
    double beyond = 0.0;
    read = Engine::readNumberW(beyond, text);
    if (read == Engine::eNumberText::kNoNumber ||
        !(std::fabs(beyond) >= double(std::numeric_limits<long long>::max()))) {
      if (firstReport(unitId, "money", text))
        Engine::debugPrint("(WW) Enemy (type %d): money '%s' is not a number; 1 is used", unitId,
                           Engine::logExcerpt(text).c_str());
      return 1;
    }
    money = beyond < 0.0 ? -1 : (long long)kMaxReward + 1;
  }
  const std::uint32_t reward = money < 0                       ? 0u
                               : money > (long long)kMaxReward ? kMaxReward
                                                               : std::uint32_t(money);
  if (read == Engine::eNumberText::kTextAfter) {
    reportTextAfter(unitId, "money", text, std::to_string(reward));
  } else if (money != (long long)reward && firstReport(unitId, "money", text)) {
    if (money < 0)
      Engine::debugPrint("(WW) Enemy (type %d): money %s is below 0; 0 is used", unitId,
                         Engine::logExcerpt(text).c_str());
    else
      Engine::debugPrint("(WW) Enemy (type %d): money %s is above %u; %u is used", unitId,
                         Engine::logExcerpt(text).c_str(), kMaxReward, kMaxReward);
  }
  return reward;
}

// The unit's "health" (1 when the file gives none). A unit without health
// would die on its first step, uncounted, and a wave of them would win the
// mission without a fight; one with endless health could never be beaten.
// So a value that is not a finite number above 0 is reported once for the
// unit type, and the 1 of a unit without one is used.
float readHealth(Engine::iXML* node, int unitId) {
  const std::wstring text = node->getAttribute("health");
  float health = 1.0f;
  if (text.empty()) return health;
  const Engine::eNumberText read = Engine::readNumberW(health, text);
  if (read != Engine::eNumberText::kNoNumber && std::isfinite(health) && health > 0.0f) {
    if (read == Engine::eNumberText::kTextAfter) {
      char used[32];
      std::snprintf(used, sizeof used, "%g", double(health));
      reportTextAfter(unitId, "health", text, used);
    }
    return health;
  }
  if (firstReport(unitId, "health", text))
    Engine::debugPrint("(WW) Enemy (type %d): health '%s' is not a number above 0; 1 is used",
                       unitId, Engine::logExcerpt(text).c_str());
  return 1.0f;
}

void playSound(const char* name) {
  if (cGameSoundManager* sounds = cGameSoundManager::getInstance()) sounds->play(name, false);
}

bool hasSound(const std::string& name) {
  cGameSoundManager* sounds = cGameSoundManager::getInstance();
  return sounds && sounds->hasSound(name.c_str());
}

// Takes the name as it comes: the fixed names of hits keep one address,
// which the effects manager's name lookup is quickest with.
void playEffect(const char* name, const Engine::cVector2& at) {
  if (!name || !*name) return;
  if (cExplodingManager* particles = getExplodingManager())
    particles->spawnEffect(name, &at, false);
}

void playEffect(const std::string& name, const Engine::cVector2& at) {
  playEffect(name.c_str(), at);
}

cEmitter* ownEffect(const char* name, const Engine::cVector2& at) {
  cExplodingManager* particles = getExplodingManager();
  return particles ? particles->createExternalEmitter(name, &at, false) : nullptr;
}

// The element's children in the document's iteration order.
std::vector<Engine::iXML*> childElements(Engine::iXML* node) {
  std::vector<Engine::iXML*> out;
  const int count = node->getChildCount();
  for (int i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    if (node->getChildAt(i, child, nullptr) && child) out.push_back(child);
  }
  return out;
}

int currentHoliday() {
  cGameState* state = cGameState::getInstance();
  return state ? lookupHolidayWorld(state->m_currentWorld) : 0;
}
}  // namespace

cEnemyBase::cEnemyBase(Engine::iXML* node, int unitId)
    : m_slow(new cCountDown(0.0f)),
      m_node(node),
      m_defense(new cCountDown(0.0f)),
      m_unitId(unitId) {
  m_speed = 1.0f;
  initPathDeviation();
}

cEnemyBase::~cEnemyBase() {
  for (cAnimParts* part : m_animParts) delete part;
  for (cSmoke* smoke : m_smokes) delete smoke;
  for (cCannon* cannon : m_cannons) delete cannon;
  delete m_fireEmitter;
  delete m_smokeEmitter;
}

int cEnemyBase::getHealthPercent() {
  // A unit file may give no health at all: such a unit has none left.
  if (!(m_maxHealth > 0.0f)) return 0;
  return int(std::ceil(m_health * 100.0f / m_maxHealth));
}

void cEnemyBase::initPathDeviation() {
  float d = 10.0f;
  if (m_node) Engine::parseFloatW(d, m_node->getAttribute("path_deviation"));
  const float r1 = Engine::randomFloat(0.0f, 2.0f * d, 0.0f);
  const float r2 = Engine::randomFloat(0.0f, 2.0f * d, 0.0f);
  m_deviation = Engine::cVector2(d - r1, d - r2);
}

void cEnemyBase::loadParams(std::uint32_t color) {
  Engine::iXML* n = m_node;
  m_money = readReward(n, m_unitId);
  Engine::parseFloatW(m_baseSpeed, n->getAttribute("speed"));
  m_speed = m_baseSpeed;
  m_health = readHealth(n, m_unitId);
  m_maxHealth = m_health;
  float stopTime = 0.0f;
  Engine::parseFloatW(stopTime, n->getAttribute("time_stop_before_shoot"));
  Engine::parseVector2W(m_healthBarOffset, n->getAttribute("health_delta"));
  int withoutDamage = 0;
  Engine::parseIntW(withoutDamage, n->getAttribute("without_damage"));
  m_withoutDamage = withoutDamage != 0;
  Engine::parseFloatW(m_trackDelta, n->getAttribute("track_delta"));
  m_trackName = std::string(n->getAttributeUtf8("track_name"));
  m_wreckName = std::string(n->getAttributeUtf8("wreck_name"));
  m_partsName = std::string(n->getAttributeUtf8("parts_name"));

  m_animation.reset(new gfxAnimation2(n, "base"));
  m_animation->setColor(color);
  m_animation->setPlaying(true);
  m_color = m_currentColor = color;

  DXColor freeze(0.0f, 0.0f, 0.0f, 0.0f);
  Engine::parseColorW(freeze, n->getAttribute("freeze_color"));
  m_freezeColor = freeze.toD3DColor();

  cRect rect;
  m_animation->getTextureRect(&rect);
  const int w = int(rect.right);  // sprite rectangles keep their size in right, bottom
  const int h = int(rect.bottom);
  const Engine::cVector2& scale = m_animation->getScale();
  m_radius = float(int(float(w) * scale.x) + int(float(h) * scale.y)) * 0.5f * 0.5f;
  Engine::parseFloatW(m_radius, n->getAttribute("self_radius"));

  // Of the units of one type created since the last clear, only every
  // period-th one carries cannons that fire. A period of 0 counts as 1.
  unsigned period = 1;
  Engine::parseUIntW(period, n->getAttribute("shoot_period"));
  if (period == 0) period = 1;
  const unsigned counter = s_shootCounters[m_unitId & 7]++;
  const bool mayFire = counter % period == 0;

  m_troopCarrier.reset(new cTroopCarrier(n, color));

  Engine::iXML* group = nullptr;
  if (n->getChild("cannons", group) && group) {
    for (Engine::iXML* child : childElements(group)) {
      cCannon* cannon = createCannon(child);
      if (!cannon) continue;
      cannon->setColor(color);
      cannon->setEnabled(mayFire);
      cannon->setStopTime(stopTime);
      m_cannons.push_back(cannon);
    }
  }
  if (n->getChild("animations", group) && group) {
    for (Engine::iXML* child : childElements(group)) {
      cAnimParts* part = new cAnimParts(child);
      part->setColor(color);
      m_animParts.push_back(part);
    }
  }
  if (n->getChild("effects", group) && group) {
    for (Engine::iXML* child : childElements(group))
      m_smokes.push_back(new cSmoke(child, m_position));
  }
}

void cEnemyBase::setPath(cPath* path, float progress) {
  m_path = path;
  m_pathProgress = progress;
  m_lastTrackProgress = progress;
  if (!path) return;
  path->getSample(0, &m_position);
  update(0.0f);
}

void cEnemyBase::applyWaveModifiers(const sWaveModifiers& m) {
  m_baseSpeed *= m.speedMove;
  m_speed = m_baseSpeed;
  m_health *= m.health;
  m_maxHealth = m_health;
  m_isBoss = m.isBoss != 0;
  // The reward grows with the wave but never drops below the file's value.
  // A factor product that is negative or not a number keeps the file's value;
  // a huge one stops at what the battle money can take.
  const float money = std::trunc(float(m_money) * m.health * m.money + 0.5f);
  if (money > float(m_money))
    m_money = money >= float(kMaxReward) ? kMaxReward : std::uint32_t(money);
  if (m_troopCarrier) m_troopCarrier->storeWaveModifiers(m);
  for (cCannon* cannon : m_cannons) cannon->applyModifiers(m);
}

bool cEnemyBase::isUnderBridge() { return m_path && !m_path->isOnBridge(m_pathProgress); }

const Engine::cVector2& cEnemyBase::getPathPositionAhead(float ahead) {
  static Engine::cVector2 s_point;
  if (ahead != 0.0f && m_path && m_path->getPointAt(m_pathProgress + ahead, &s_point))
    return s_point;
  return m_position;
}

bool cEnemyBase::isTargetable() const { return !m_troopCarrier || !m_troopCarrier->isActive(); }

void cEnemyBase::applySlow(float factor, float time) {
  if (m_slow->getRemaining() <= 0.0f || factor <= m_slowValue) {
    m_slowValue = factor;
    m_slow->setPeriod(time);
    m_slow->restart();
  }
}

void cEnemyBase::applyDefense(float factor, float time) {
  // Damage is divided by the factor: one of 0 or less would make the unit
  // invulnerable or heal it.
  if (!(factor > 0.0f)) return;
  if (m_defense->getRemaining() <= 0.0f || factor < m_defenseValue) {
    m_defenseValue = factor;
    m_defense->setPeriod(time);
    m_defense->restart();
  }
}

void cEnemyBase::applyDot(float interval, float damagePerSecond) {
  if (damagePerSecond > m_dotDamage) {
    m_dotDamage = damagePerSecond;
    m_dotInterval = interval;
    m_dotElapsed = interval;
  }
}

void cEnemyBase::setColor(std::uint32_t color) {
  m_currentColor = color;
  if (m_animation) m_animation->setColor(color);
  for (cCannon* cannon : m_cannons) cannon->setColor(color);
  for (cAnimParts* part : m_animParts) part->setColor(color);
}

std::uint32_t cEnemyBase::getRemainingPath() const {
  if (!m_path) return 0;
  return std::uint32_t(float(m_path->getSampleCount()) - m_pathProgress);
}

void cEnemyBase::startFire() {
  m_burning = true;
  if (!m_fireEmitter || !m_fireEmitter->isAlive()) {
    delete m_fireEmitter;
    m_fireEmitter = ownEffect("enemy_in_fire", m_position);
  }
}

float cEnemyBase::battleFreezeFactor() {
  const cGame* game = getGame();
  return game ? game->getFreezeFactor() : 0.3f;
}

int cEnemyBase::update(float dt) {
  if (getKind() != kInfantry && m_health <= kFireFraction * m_maxHealth && m_health > 0.0f)
    startFire();

  cEnemyManager* manager = getEnemyManager();
  const bool frozen = manager && manager->isFrozen();
  if (m_frozen != frozen) {
    m_frozen = frozen;
    if (frozen) {
      m_freezeFactor = battleFreezeFactor();
      setColor(m_freezeColor);
    } else {
      m_freezeFactor = 1.0f;
      setColor(m_color);
    }
  }
  if (!m_path) {
    Engine::debugPrint("(EE) Incorrect enemy (type %d) path!", m_unitId);
    return kLeft;
  }
  m_slow->update(dt);
  m_defense->update(dt);
  m_troopCarrier->update(dt);
  if (m_troopCarrier->isActive()) return m_troopCarrier->getCount() == 0 ? kDestroyed : kAlive;

  m_stopped = !updateCannons(dt);
  if (canMove()) {
    if (moveAlongPath(dt)) return m_withoutDamage ? kLeft : kReachedBase;
    if (m_animation) m_animation->update(dt);
  }
  updateAppearance(dt);

  m_dotElapsed += dt;
  if (m_dotDamage > 0.0f && m_dotElapsed > m_dotInterval) {
    const float amount = m_dotDamage * m_dotElapsed;
    takeDamage(amount, Engine::cVector2(), kFire);
    m_dotElapsed = 0.0f;
  }
  return m_health <= 0.0f ? kDestroyed : kAlive;
}

bool cEnemyBase::moveAlongPath(const float& dt) {
  m_pathProgress += m_speed * dt * m_freezeFactor * getSlowFactor();
  Engine::cVector2 point;
  if (m_path->getPointAt(m_pathProgress, &point)) {
    m_position = point + m_deviation;
    return false;
  }
  // Past the last sample: the base is reached.
  std::string sound = "lost_life";
  if (const int holiday = currentHoliday()) {
    const std::string feast = "feast" + std::to_string(holiday) + "_lost_life";
    if (hasSound(feast)) sound = feast;
  }
  playSound(sound.c_str());
  cGameState* state = cGameState::getInstance();
  if (state && state->m_lives > 0 && !m_withoutDamage) state->m_lives -= 1;
  return true;
}

void cEnemyBase::updateAppearance(const float& dt) {
  if (g_devicePerformanceLevel > PERFOMANCE_LOW &&
      std::fabs(m_lastTrackProgress - m_pathProgress) > m_trackDelta && !m_trackName.empty()) {
    m_lastTrackProgress = m_pathProgress;
    addDissolving(m_position, m_angle, m_trackName);
  }
  m_angle = m_path ? m_path->getAngleAt(unsigned(std::max(0.0f, m_pathProgress))) : m_angle;
  m_matrix.setRotationZ(m_angle);
  for (cAnimParts* part : m_animParts) {
    part->update(m_position, m_angle, m_matrix);
    part->updateAnimation(dt);
  }
  for (cSmoke* smoke : m_smokes) {
    smoke->update(m_position, m_matrix);
    smoke->setDirection(m_angle);
  }
}

bool cEnemyBase::updateCannons(const float& dt) {
  bool letsMove = true;
  for (cCannon* cannon : m_cannons) {
    cannon->setPlacement(m_position, m_angle, m_matrix);
    cannon->setTarget(findCannonTarget(cannon->getPosition(), cannon->getAttackRadius(), cannon));
    if (cannon->update(dt) && (m_unitId == 2 || m_unitId == 3)) playSound("fire_unit_tank_hit");
    letsMove = letsMove && cannon->letsMove();
  }
  return letsMove;
}

cCannon* cEnemyBase::createCannon(Engine::iXML* node) { return new cCannon(node); }

iTarget* cEnemyBase::findCannonTarget(const Engine::cVector2& from, const float& range,
                                      cCannon* cannon) {
  cTowersManager* towers = getTowersManager();
  if (!towers) return nullptr;
  return towers->findTowerInSector(from, range, cannon->getAngle(), cannon->getHalfSector());
}

void cEnemyBase::takeDamage(const float& damage, const Engine::cVector2&, const int& kind) {
  if (m_health <= 0.0f) return;
  const float r1 = Engine::randomFloat(0.0f, 10.0f, 0.0f);
  const float r2 = Engine::randomFloat(0.0f, 10.0f, 0.0f);
  const Engine::cVector2 effectPoint = m_position + Engine::cVector2(5.0f - r1, 5.0f - r2);
  const int unitKind = getKind();
  if (kind == kDirectHit) {
    playEffect(unitKind == kInfantry   ? "hit_soldier"
               : unitKind == kAircraft ? "hit_air"
                                       : "hit_tecnics",
               effectPoint);
  } else if (kind == kFire) {
    startFire();
  }
  m_health -= damage / getDefenseFactor();
  if (unitKind != kInfantry && m_health <= kSmokeFraction * m_maxHealth && !m_smoking) {
    m_smoking = true;
    m_smokeEmitter = ownEffect("enemy_smoke", m_position);
  }
  if (m_health > 0.0f) return;

  delete m_fireEmitter;
  m_fireEmitter = nullptr;
  if (unitKind == kTank || unitKind == kMotorcycle) {
    if (cConstructionsManager* constructions = getConstructionsManager())
      constructions->removeCollisionObject(dynamic_cast<cTankBase*>(this));
  } else if (unitKind == kAircraft) {
    static_cast<cAircraftBase*>(this)->requestState(cAircraftBase::kFalling);
  }
  if (kind == kFire)
    if (cEnemyManager* manager = getEnemyManager()) manager->countFireDeath();
  cGameState* state = cGameState::getInstance();
  if (state) state->m_enemiesDestroyed = saturatingAdd(state->m_enemiesDestroyed, 1);
  if (!m_wreckName.empty()) addDissolving(m_position, m_angle, m_wreckName);
  cPath* path = getPath();
  m_troopCarrier->onUnitDestroyed(path ? path->getId() : -1, m_pathProgress, m_killedByStrike);
  playEffect(m_partsName, effectPoint);
  if (m_unitId == 0 && !m_partsName.empty()) playEffect(m_partsName + "_additional", effectPoint);
  playEffect(unitKind == kInfantry   ? "exploding_soldier"
             : unitKind == kAircraft ? "exploding_planes"
                                     : "exploding_technics",
             effectPoint);
  playDeathSounds();

  if (state) {
    const long money = long(state->getMoney()) + long(m_money);
    if (money >= kRichMoney)
      if (cNotification* notifications = getNotifications()) {
        cNotificationRequest request;
        request.id = kRichAchievement;
        notifications->addNotification(request);
      }
    currency::earn(ePlayerCurrency::kMoney, m_money);
  }
  const cGame* game = getGame();
  if (cFloatingText* rewards = game ? game->getFloatingText() : nullptr)
    rewards->add(int(m_money), m_position);
}

void cEnemyBase::playDeathSounds() {
  static const char* const kFirst[kUnitIdCount] = {
      "explode_unit_soldier", "explode_unit_ground", "explode_unit_ground", "explode_unit_ground",
      "explode_unit_ground",  "explode_unit_ground", "explode_unit_air",    "explode_unit_air"};
  static const char* const kBonus[kUnitIdCount] = {nullptr,
                                                   "explode_unit_moto_bonus",
                                                   "explode_unit_tank_light_bonus",
                                                   "explode_unit_tank_heavy_bonus",
                                                   nullptr,
                                                   "explode_unit_truck_bonus",
                                                   "explode_unit_fighter_bonus",
                                                   "explode_unit_bomber_bonus"};
  const int id = m_unitId & 7;
  playSound(kFirst[id]);
  if (id == 0) {
    const std::string holiday = "explode_unit_soldier_add_bonus" + std::to_string(currentHoliday());
    playSound(hasSound(holiday) ? holiday.c_str() : "explode_unit_soldier_bonus0");
  } else if (kBonus[id]) {
    playSound(kBonus[id]);
  }
}

void cEnemyBase::draw() {
  if (m_troopCarrier && m_troopCarrier->isActive()) {
    m_troopCarrier->draw(m_position, m_angle);
    return;
  }
  drawBody();
}

void cEnemyBase::drawBody() {
  if (m_animation) m_animation->drawTransformed(m_position, m_angle, 1.0f, 1.0f);
  for (cCannon* cannon : m_cannons) cannon->draw(1.0f);
  for (cAnimParts* part : m_animParts) part->draw(1.0f);
  for (cSmoke* smoke : m_smokes) smoke->draw();
  for (cEmitter* emitter : {m_fireEmitter, m_smokeEmitter}) {
    if (!emitter) continue;
    emitter->setPosition(&m_position);
    emitter->draw(-1);
  }
}

void cEnemyBase::resetEnemyShootCounters() {
  for (unsigned& counter : s_shootCounters) counter = 0;
  s_reported.clear();
}

cEnemyBase* createEnemyUnit(Engine::iXML* node, const int& unitId) {
  if (!node) return nullptr;
  unsigned kind = 0;
  Engine::parseUIntW(kind, node->getAttribute("kind"));
  switch (kind) {
    case cEnemyBase::kInfantry:
      return new cTrooperBase(node, unitId);
    case cEnemyBase::kTank:
      return new cTankBase(node, unitId);
    case cEnemyBase::kAircraft:
      return new cAircraftBase(node, unitId);
    case cEnemyBase::kMotorcycle:
      return new cMotorcycle(node, unitId);
    default:
      return nullptr;
  }
}
