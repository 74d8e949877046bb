/*
 * Keeps the state of a battlefield tower: health, experience, level, guns, burning effect and
 * pictures. The constructor builds the parts from the world's XML, while m_node supplies the
 * numbers for the level in m_level. Each update() gives the guns their targets and turns what they
 * return into experience, which decides whether an upgrade can be paid with money or needs stars.
 * A tower may have no node, and the queries then fall back to fixed values. save(), restore() and
 * checkRecord() follow one record layout and must change together.
 */
#include "Battle/towers/cTowerBase.h"

#include <algorithm>
#include <cmath>

#include "Battle/cGame.h"
#include "Battle/cSaveReader.h"
#include "Battle/hud/cHealthBar.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/cGlow.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/cNode.h"
#include "Progress/cTowersHierarchy.h"
#include "TowerEffects.h"
#include "Battle/towers/cGun.h"
#include "Battle/towers/cTowersManager.h"
#include "Widgets/cBurn.h"

namespace {
const char* const kTypeElements[cTowerBase::kTowerTypes] = {"tower_a", "tower_b", "tower_c",
                                                            "tower_d"};

bool hasChild(Engine::iXML* element, const char* name) {
  Engine::iXML* child = nullptr;
  return element && element->getChild(name, child) && child;
}
}  // namespace

// NaN fails the comparison too. getMaxHealth() falls back to the same 1, so a node with health 0
// gives a tower with 1 of 1, which is 100 percent.
float positiveOrOne(float value, const char* what) {
  if (value > 0.0f) return value;
  Engine::debugPrint("(WW) Tower %s %f is not positive; 1 is used.", what, double(value));
  return 1.0f;
}

// The path is towers, the type's element, then the node's tower name. A missing step gives null,
// and the constructor then makes no pictures or guns from it.
Engine::iXML* findTowerElement(Engine::iXML* world, int type, const cNode* node) {
  if (!world || !node || type < 0 || type >= cTowerBase::kTowerTypes) return nullptr;
  Engine::iXML* towers = nullptr;
  Engine::iXML* typeElement = nullptr;
  Engine::iXML* tower = nullptr;
  if (!world->getChild("towers", towers) || !towers) return nullptr;
  if (!towers->getChild(kTypeElements[type], typeElement) || !typeElement) return nullptr;
  if (!typeElement->getChild(node->getTowerName(), tower)) return nullptr;
  return tower;
}

cTowerBase::cTowerBase(Engine::iXML* world, int type, cNode* node)
    : m_type(type),
      m_node(node),
      m_heroProperties(type, 0.0f, 0, 0),
      m_glow(new cGlow(0.5f, 0.9f, 0.5f)),
      m_platformSize(type == 0 ? 1u : 2u) {
  Engine::iXML* burn = nullptr;
  if (world && world->getChild("burn", burn) && burn) m_burn = new cBurn(burn);

  if (Engine::iXML* tower = findTowerElement(world, type, node)) {
    if (hasChild(tower, "platform")) m_platform = new gfxSprite(tower, "platform");
    Engine::parseUIntW(m_platformSize, tower->getAttribute("platform_size"));
    if (hasChild(tower, "head")) m_head = new gfxSprite(tower, "head");
    // Half the mean of the platform's sides: 60 by 40 gives 100 * 0.25 = 25. The attribute read
    // next can replace it.
    if (m_platform)
      m_selfRadius =
          float(m_platform->getDisplayedWidth() + m_platform->getDisplayedHeight()) * 0.25f;
    Engine::parseFloatW(m_selfRadius, tower->getAttribute("self_radius"));
    Engine::parseBoolW(m_showReload, tower->getAttribute("show_reload"));
    Engine::iXML* guns = nullptr;
    if (tower->getChild("guns", guns) && guns) {
      // Children in document order: the guns of one tower all bear one name.
      for (int i = 0;; ++i) {
        Engine::iXML* element = nullptr;
        if (!guns->getChildAt(i, element, nullptr)) break;
        if (cGun* gun = createGun(this, type, element)) m_guns.push_back(gun);
      }
    }
  }
  // Runs after the guns exist, since setLevel() hands each one its attack speed and level. The
  // square waits until the radius has its final value.
  cTowerBase::setLevel(0);
  m_selfRadiusSq = m_selfRadius * m_selfRadius;
}

cTowerBase::~cTowerBase() {
  for (cGun* gun : m_guns) delete gun;
  delete m_glow;
  delete m_burn;
  delete m_head;
  delete m_platform;
}

// Never zero or negative, which lets the percent, repair and sell calculations divide by it.
float cTowerBase::getMaxHealth() const {
  if (!m_node) return 1.0f;
  const float health = m_node->getHealth(m_level);
  return health > 0.0f ? health : 1.0f;
}

float cTowerBase::getExperienceThreshold() const {
  return m_node ? m_node->getExperience(m_level) : 0.0f;
}

// Rounded up, so a trace of health still shows 1 percent: 0.4 of 100 gives 1. For the same reason
// 99.2 of 100 counts as 100.
int cTowerBase::getHealthPercent() { return int(std::ceil(m_health * 100.0f / getMaxHealth())); }

void cTowerBase::setBurnLevel(float level) {
  if (m_burn) m_burn->setLevel(level);
}

// With a node, setting a level also refills the health, so a caller that wants the old health must
// write it back afterwards. With a last sublevel of 2, a request for 5 gives 2 and -1 gives 0.
void cTowerBase::setLevel(std::int32_t level) {
  m_upgradeSoundPlayed = false;
  const int last = m_node ? m_node->getLastSublevel() : 0;
  m_level = std::uint32_t(std::clamp(level, 0, std::max(last, 0)));
  if (m_node) {
    m_health = positiveOrOne(m_node->getHealth(m_level), "health");
    // The hero record keeps the best sublevel reached and is not lowered here. A record that
    // points deeper into the tree is left alone, because its sublevel belongs to the deeper node.
    if (m_heroProperties.m_depth <= m_node->getDepth())
      m_heroProperties.m_sublevel = std::max(m_heroProperties.m_sublevel, int(m_level));
  }
  const float attackSpeed = m_node ? m_node->getAttackSpeed(m_level) : 1.0f;
  for (cGun* gun : m_guns) {
    gun->setAttackSpeed(attackSpeed);
    gun->setLevel(m_level);
  }
  setBurnLevel(float(getHealthPercent()) / 100.0f);
}

bool cTowerBase::update(float dt, bool fire) {
  m_frameTargets.clear();
  updateGuns(dt, fire);
  m_glow->update(dt);
  if (!m_upgradeSoundPlayed) {
    m_upgradeSoundPlayed = true;
    towers::playSound("ready_to_upgrade");
  }
  return m_health <= 0.0f;
}

// The guns are served in order, and each findTarget() call receives the targets chosen by earlier
// guns in this frame. Experience stops at the threshold: 95 of 100 plus a gain of 10 gives 100. A
// destroyed tower, or one ready to upgrade, gains nothing.
void cTowerBase::updateGuns(float dt, bool fire) {
  for (cGun* gun : m_guns) {
    gun->setPosition(m_position);
    if (fire && m_node) {
      cEnemyBase* target =
          gun->findTarget(m_position, m_node->getAttackRadius(m_level),
                          m_node->getMinAttackRadius(m_level), m_node, m_frameTargets);
      gun->setTarget(target);
      if (target) m_frameTargets.push_back(target);
    } else {
      gun->setTarget(nullptr);
    }
    const float gain = gun->update(dt);
    if (m_health > 0.0f && !isReadyToUpgrade() && gain > 0.0f) {
      m_experience = std::min(m_experience + gain, getExperienceThreshold());
      m_heroProperties.m_experience = std::max(m_heroProperties.m_experience, m_experience);
    }
  }
}

void cTowerBase::addExperience(float amount) {
  if (m_health > 0.0f && !isReadyToUpgrade() && amount > 0.0f) {
    m_experience = std::min(m_experience + amount, getExperienceThreshold());
    m_heroProperties.m_experience = std::max(m_heroProperties.m_experience, m_experience);
  }
  Engine::debugPrint("(II) add %f exp to tower", double(amount));
}

void cTowerBase::playAutoRepairEffect() {
  towers::spawnEffect("autorepair_tower", m_position);
  towers::playSound("autorepair_tower");
  towers::playSound("ras_autorepear");
}

// With auto-repair on, a hit plays the repair effect and takes no health. Otherwise the health may
// drop below zero without being cut off, and the next update() reports the loss by returning true.
void cTowerBase::takeDamage(const float& damage, const Engine::cVector2& hitPoint, const int&) {
  if (m_autoRepair) {
    playAutoRepairEffect();
    return;
  }
  if (m_health > 0.0f) towers::spawnEffect("hit_tower", hitPoint);
  m_health -= damage;
  setBurnLevel(float(getHealthPercent()) / 100.0f);
  if (m_health <= 0.0f) {
    towers::spawnEffect("explode_tower", m_position);
    towers::playSound("explode_tower");
  }
}

void cTowerBase::setAutoRepair(bool on) {
  m_autoRepair = on;
  if (on && getHealthPercent() < 100) {
    m_health = getMaxHealth();
    setBurnLevel(1.0f);
    playAutoRepairEffect();
  }
}

// Node and level are not touched here. resolveNodeFromProperties() finds them from the type and
// the properties copied now, so it has to come second.
void cTowerBase::copyHeroProperties(const cHeroTowerProperties& properties) {
  m_heroProperties = properties;
  m_type = properties.m_type;
  m_experience = properties.m_experience;
}

void cTowerBase::fillExperience() {
  m_experience = getExperienceThreshold();
  m_heroProperties.m_experience = std::max(m_heroProperties.m_experience, m_experience);
}

// Walks down from the type's root and reads a missing branch as child 0: depth 2 with branches 1
// and -1 ends at child 0 of child 1. On failure node and level stay as they were. On success the
// level is written directly, so health and guns are not adjusted.
bool cTowerBase::resolveNodeFromProperties() {
  cTowersHierarchy* trees = getTowersHierarchy(m_heroProperties.m_world);
  cNode* node = trees && m_type >= 0 ? trees->getRootNode(unsigned(m_type)) : nullptr;
  for (int i = 0; node && i < m_heroProperties.m_depth; ++i)
    node = node->getChild(unsigned(std::max(m_heroProperties.getBranch(unsigned(i)), 0)));
  if (!node) {
    Engine::debugPrint("(WW) Hero tower record names no tower of the tree.");
    return false;
  }
  m_node = node;
  const int last = node->getLastSublevel();
  m_level = std::uint32_t(std::clamp(m_heroProperties.m_sublevel, 0, std::max(last, 0)));
  return true;
}

// Below the last sublevel the next step stays in this node, whatever branch is asked for. At the
// last one, a branch already recorded for this depth wins: with 0 recorded, asking for 1 still
// gives child 0.
cNode* cTowerBase::getUpgradeNode(int branch) {
  if (!m_node) return nullptr;
  const int last = m_node->getLastSublevel();
  const int b = int(m_level) < last ? -1 : branch;
  int recorded = m_heroProperties.getBranch(unsigned(m_node->getDepth()));
  if (recorded == -1) recorded = b;
  if (b == -1) return m_node;
  return recorded >= 0 ? m_node->getChild(unsigned(recorded)) : nullptr;
}

// payWithStars goes in as the caller's wish and comes back as the decision. A ready tower with
// price 300 and repair 40 costs 340 in money. One that is not ready costs 300 converted to stars,
// at least 1, without the repair.
std::int32_t cTowerBase::getUpgradePrice(int branch, bool& payWithStars) {
  cNode* target = getUpgradeNode(branch);
  // Nothing to upgrade into: nothing is offered, nothing charged.
  if (!target) return -1;
  const unsigned index = int(m_level) == m_node->getLastSublevel() ? 0u : m_level + 1;
  std::int32_t total = target->getPrice(index);
  const bool ready = isReadyToUpgrade();
  if (ready) total += getRepairCost();
  if (!payWithStars && ready) return total;
  payWithStars = true;
  return std::max(1, convertMoneyToStars(total));
}

std::int32_t cTowerBase::getUpgradePrice(int branch) {
  bool stars = false;
  return getUpgradePrice(branch, stars);
}

bool cTowerBase::canUpgrade() {
  if (!m_node) return false;
  if (int(m_level) < m_node->getLastSublevel()) return int(m_level) + 1 < m_node->getMaxSublevel();
  cNode* c0 = m_node->getChild(0);
  cNode* c1 = m_node->getChild(1);
  return (c0 && c0->getMaxSublevel() > 0) || (c1 && c1->getMaxSublevel() > 0);
}

bool cTowerBase::isReadyToUpgrade() {
  return m_node && m_experience >= getExperienceThreshold() && canUpgrade();
}

// Rounded to the nearest whole amount: 75 of 100 health with a full repair worth 50 costs 12.5 +
// 0.5, so 13.
std::int32_t cTowerBase::getRepairCost() {
  if (!m_node) return 0;
  const float value = float(m_node->getRepairCost(m_level));
  return std::int32_t((1.0f - m_health / getMaxHealth()) * value + 0.5f);
}

std::int32_t cTowerBase::getSellPrice() {
  if (!m_node) return 0;
  return std::int32_t(std::ceil(m_health / getMaxHealth() * float(m_node->getSellPrice(m_level))));
}

void cTowerBase::repair(std::int32_t amount) {
  if (!m_node) return;
  const float maxHealth = getMaxHealth();
  const std::int32_t value = m_node->getRepairCost(m_level);
  if (value <= 0) {
    // A level whose repair is worth nothing is repaired fully, for free.
    m_health = maxHealth;
  } else {
    // Worked from the rounded cost, so paying exactly getRepairCost() restores full health. With
    // 75 of 100 health, value 50 and cost 13, paying 3 leaves 10 unpaid: 1 - 10 / 50 gives 80.
    const std::int32_t paid = std::min(amount, value);
    m_health = (1.0f - float(getRepairCost() - paid) / float(value)) * maxHealth;
  }
  setBurnLevel(float(getHealthPercent()) / 100.0f);
}

// The source must not be null, and its health is not copied. When this node lies deeper than the
// copied record, the record takes the node's depth and starts at sublevel 0, because the old
// sublevel was counted in a shallower node.
void cTowerBase::copyState(cTowerBase* source) {
  setPosition(source->m_position);
  m_experience = source->m_experience;
  m_heroProperties = source->m_heroProperties;
  if (m_node && m_heroProperties.m_depth < m_node->getDepth()) {
    m_heroProperties.m_depth = m_node->getDepth();
    m_heroProperties.m_sublevel = 0;
  }
  const float angle = source->m_guns.empty() ? 0.0f : source->m_guns.front()->getAngle();
  for (cGun* gun : m_guns) {
    gun->setPosition(m_position);
    gun->setAngle(angle);
    gun->setTargetAngle(angle);
  }
  setBurnLevel(float(getHealthPercent()) / 100.0f);
  m_levelUpToMaxPending = source->m_levelUpToMaxPending;
}

float cTowerBase::getReloadProgress() {
  if (m_guns.empty()) return 0.0f;
  cGun* gun = m_guns.front();
  const float period = gun->getReloadTime();
  return period > 0.0f ? 1.0f - gun->getReloadTimeLeft() / period : 0.0f;
}

// The manager hears of the changed geometry and the burning effect moves along; the guns pick up
// m_position later, in updateGuns().
void cTowerBase::setPosition(const Engine::cVector2& position) {
  m_position = position;
  if (cTowersManager* manager = cTowersManager::getInstance()) manager->towerGeometryChanged();
  if (m_burn) m_burn->setPosition(position);
}

void cTowerBase::restoreHealth() {
  m_health = getMaxHealth();
  setBurnLevel(1.0f);
}

void cTowerBase::setGlow(bool on) { m_glow->setEnabled(on); }

float cTowerBase::distanceSquaredTo(const Engine::cVector2& point) const {
  const float dx = m_position.x - point.x;
  const float dy = m_position.y - point.y;
  return dx * dx + dy * dy;
}

void cTowerBase::drawPlatform(float alpha) {
  m_glow->beginDraw();
  if (m_platform) {
    m_platform->setAlpha(alpha);
    m_platform->drawTransformed(m_position, 0.0f, 1.0f, 0.0f);
  }
  m_glow->endDraw();
}

void cTowerBase::drawLayer(std::uint32_t pass, float alpha) {
  drawLayerPictures(pass, alpha);
  drawReloadBar();
}

// The glow covers the pictures alone, as drawLayer() draws the reload bar after endDraw(). Pass 5
// draws everything at once, in the order of passes 0 to 3.
void cTowerBase::drawLayerPictures(std::uint32_t pass, float alpha) {
  m_glow->beginDraw();
  const auto drawHead = [&] {
    if (!m_head) return;
    m_head->setAlpha(alpha);
    m_head->drawTransformed(m_position, 0.0f, 1.0f, 0.0f);
  };
  switch (pass) {
    case 0:
    case 1:
      for (cGun* gun : m_guns) gun->draw(int(pass), alpha);
      break;
    case 2:
      drawHead();
      break;
    case 3:
      if (m_burn) m_burn->draw();
      break;
    case 5:
      for (cGun* gun : m_guns) gun->draw(0, alpha);
      for (cGun* gun : m_guns) gun->draw(1, alpha);
      drawHead();
      if (m_burn) m_burn->draw();
      break;
    default:
      break;
  }
  m_glow->endDraw();
}

void cTowerBase::drawReloadBar() {
  cTowersManager* towers = getTowersManager();
  cHealthBar* bars = towers ? towers->getHealthBars() : nullptr;
  if (!m_showReload || !bars) return;
  // Only while the battle plays or waits for the next wave.
  const cGame* game = getGame();
  const int state = game ? game->getState() : cGame::kPlaying;
  if (state == cGame::kPlaying || state == cGame::kWaveFinished)
    bars->drawTowerBar(m_position, getReloadProgress());
}

// The record: int32 level, bool upgrade sound played, bool auto-repair,
// float32 x, y, health, experience, self radius, its square, bool
// level-up-to-max pending: 31 bytes.
void cTowerBase::save(Engine::iFile* file) {
  if (!file) return;
  towers::writeInt(file, std::int32_t(m_level));
  towers::writeBool(file, m_upgradeSoundPlayed);
  towers::writeBool(file, m_autoRepair);
  towers::writeFloat(file, m_position.x);
  towers::writeFloat(file, m_position.y);
  towers::writeFloat(file, m_health);
  towers::writeFloat(file, m_experience);
  towers::writeFloat(file, m_selfRadius);
  towers::writeFloat(file, m_selfRadiusSq);
  towers::writeBool(file, m_levelUpToMaxPending);
}

void cTowerBase::restore(Engine::iFile* file) {
  if (!file) return;
  // Comes first because setLevel() refills the health and clears the sound flag; the saved values
  // read after it then win.
  setLevel(towers::readInt(file));
  m_upgradeSoundPlayed = towers::readBool(file);
  m_autoRepair = towers::readBool(file);
  Engine::cVector2 position;
  position.x = towers::readFloat(file);
  position.y = towers::readFloat(file);
  m_health = towers::readFloat(file);
  m_experience = towers::readFloat(file);
  m_selfRadius = towers::readFloat(file);
  if (cTowersManager* manager = cTowersManager::getInstance()) manager->towerGeometryChanged();
  m_selfRadiusSq = towers::readFloat(file);
  m_levelUpToMaxPending = towers::readBool(file);
  setPosition(position);
}

// Reads the fields in the order save() writes them, without changing the tower. The six floats are
// x, y, health, experience, radius and its square.
bool cTowerBase::checkRecord(cSaveReader& reader) {
  std::int32_t level = 0;
  bool flag = false;
  float value = 0.0f;
  reader.readIntIn(level, 0, cNode::kMaxSubLevels - 1);
  reader.readBool(flag);
  reader.readBool(flag);
  for (int i = 0; i < 6; ++i) reader.readFloat(value);
  reader.readBool(flag);
  return reader.ok();
}
