/*
 * Builds a tree of tower upgrades from XML and answers questions about prices, experience and
 * combat values by level. The constructor fills one node's tables and then creates its children,
 * which look back through m_parent, so a parent's prices and m_lastSublevel must be set before a
 * child exists. A node owns its children; m_parent is a plain back pointer.
 */
#include "Progress/cNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"

namespace {

void readTable(Engine::iXML* node, const char* name, auto& table) {
  table.parse(node->getAttribute(name));
}

// How many whole numbers the text begins with, at most `limit` (the shop's
// price list repeats over the entries it really has).
int countLeadingInts(const std::wstring& text, int limit) {
  // The classic locale has no digit grouping, so a comma ends a number and get() skips it.
  // "100,200,300" with a limit of 2 gives 2; "50,x" gives 1.
  std::wistringstream in(text);
  in.imbue(std::locale::classic());
  int count = 0;
  for (int value = 0; count < limit && (in >> value); ++count) in.get();
  return count;
}

// Clamps before the cast, since a value outside the range of int would not survive it.
int saturate(long long value) {
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

}  // namespace

cNode::cNode(Engine::iXML* node, cNode* parent, int depth, float sellCoefficient,
             float repairCoefficient, bool report)
    : m_parent(parent), m_depth(depth) {
  if (!node) return;
  Engine::parseStringW(m_towerName, node->getAttribute("tower_name"));
  Engine::parseStringW(m_iconName, node->getAttribute("icon_name"));
  readTable(node, "price", m_price);
  readTable(node, "price_shop", m_priceShop);
  m_priceShopCount = countLeadingInts(node->getAttribute("price_shop"), int(m_priceShop.size()));

  int subLevels = 2;
  const std::wstring subLevelsText = node->getAttribute("sub_levels");
  const Engine::eNumberText read = Engine::readNumberW(subLevels, subLevelsText);
  if (subLevels < 1 || subLevels > kMaxSubLevels) {
    // A node without sub-levels would make every total-price walk run away.
    if (report)
      Engine::debugPrint("(WW) cNode: sub_levels %d brought into 1..%d", subLevels, kMaxSubLevels);
    subLevels = std::clamp(subLevels, 1, kMaxSubLevels);
  } else if (read == Engine::eNumberText::kTextAfter && report) {
    Engine::debugPrint("(WW) cNode: sub_levels '%s' has text after its number; %d is used",
                       Engine::logExcerpt(subLevelsText).c_str(), subLevels);
  }
  // An index, not a count: 2 sub-levels give 1. Children add this node's prices up to it.
  m_lastSublevel = subLevels - 1;

  // getTotalPrice() reads m_price, so the prices must be parsed by now. For a root with prices
  // 100, 50, 70 the totals are 100, 150, 220, and a sell coefficient of 0.5 makes them 50, 75,
  // 110.
  for (unsigned i = 0; i < 3; ++i) m_sellPrice[i] = m_repairCost[i] = getTotalPrice(i);
  m_sellPrice *= sellCoefficient;
  m_repairCost *= repairCoefficient;

  readTable(node, "experience", m_experience);
  readTable(node, "attack_speed", m_attackSpeed);
  readTable(node, "attack_radius", m_attackRadius);
  readTable(node, "health", m_health);

  // The defaults go in before the reads below; filling afterwards would wipe out what the file
  // gave.
  m_slow.fill(1.0f);
  m_slowProbability.fill(1.0f);
  m_defense.fill(1.0f);
  m_defenseProbability.fill(1.0f);
  m_slowUnitId.fill(1);
  m_hitCoefficients.fill(1.0f);
  m_explosionCoefficients.fill(1.0f);

  readTable(node, "slow", m_slow);
  readTable(node, "slow_time", m_slowTime);
  readTable(node, "slow_probability", m_slowProbability);
  readTable(node, "slow_unit_id", m_slowUnitId);
  readTable(node, "defense", m_defense);
  readTable(node, "defense_time", m_defenseTime);
  readTable(node, "defense_probability", m_defenseProbability);

  const char* const hitLines[3] = {"hit_coefficient_0", "hit_coefficient_1", "hit_coefficient_2"};
  const char* const explosionLines[3] = {"explosion_coefficient_0", "explosion_coefficient_1",
                                         "explosion_coefficient_2"};
  for (unsigned k = 0; k < 3; ++k) {
    cArray<float, 8> line;
    line.fill(1.0f);
    line.parse(node->getAttribute(hitLines[k]));
    for (unsigned u = 0; u < 8; ++u) m_hitCoefficients[k * 8 + u] = line[u];
  }
  for (unsigned k = 0; k < 3; ++k) {
    cArray<float, 8> line;
    line.fill(1.0f);
    line.parse(node->getAttribute(explosionLines[k]));
    for (unsigned u = 0; u < 8; ++u) m_explosionCoefficients[k * 8 + u] = line[u];
  }

  readTable(node, "dot_dmg", m_dotDamage);
  readTable(node, "dot_time", m_dotTime);
  readTable(node, "explode_damage", m_explodeDamage);
  readTable(node, "explode_chance", m_explodeChance);
  readTable(node, "explode_on_distance", m_explodeOnDistance);
  readTable(node, "explode_chance_unit_id", m_explodeChanceUnitId);
  readTable(node, "antitank_chance", m_antitankChance);
  readTable(node, "antitank_chance_unit_id", m_antitankChanceUnitId);
  readTable(node, "wire_chance", m_wireChance);
  readTable(node, "wire_chance_unit_id", m_wireChanceUnitId);
  readTable(node, "min_attack_radius", m_minAttackRadius);
  readTable(node, "kill_chance", m_killChance);
  readTable(node, "crit_chance", m_critChance);
  readTable(node, "planes", m_planes);

  int count = node->getChildCount();
  if (count > 2) {
    if (report) Engine::debugPrint("(WW) Too many nodes in towers_hierarchy.xml");
    count = 2;
  }
  // Ends the recursion: a node already at kMaxDepth gets no children, however deep the file nests.
  if (count > 0 && depth + 1 > kMaxDepth) {
    if (report) Engine::debugPrint("(WW) cNode: branches below depth %d dropped", kMaxDepth);
    count = 0;
  }
  for (int i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    if (node->getChildAt(i, child, nullptr) && child)
      m_children[i] = new cNode(child, this, depth + 1, sellCoefficient, repairCoefficient, report);
  }
}

// Deleting a child runs its own destructor, so the whole subtree goes with the node.
cNode::~cNode() {
  for (cNode*& child : m_children) {
    delete child;
    child = nullptr;
  }
}

int cNode::getTotalPrice(unsigned level) const {
  // Entries 0..level with the index wrapping: whole rounds of the three
  // prices, then the rest, so a large level costs no more than a small one.
  const unsigned long long count = static_cast<unsigned long long>(level) + 1;
  const long long round = static_cast<long long>(m_price[0]) + m_price[1] + m_price[2];
  long long total =
      round * static_cast<long long>(std::min<unsigned long long>(count / 3, 1ull << 31));
  for (unsigned i = 0; i < count % 3; ++i) total += m_price[i];
  // The parent counts up to its last sub-level and adds its own parent in turn. With prices 100,
  // 50, 70 and level 3 this node gives 220 + 100 = 320; a root parent with prices 10, 20 and two
  // sub-levels adds 30.
  if (m_parent) total += m_parent->getTotalPrice(static_cast<unsigned>(m_parent->m_lastSublevel));
  return saturate(total);
}

// Level n reads entry n - 1. Level 0 or below takes the value of the parent's last sub-level, and
// a root gives 0 there.
float cNode::getExperienceForLevel(int level) const {
  if (level > 0) return m_experience[static_cast<unsigned>(level - 1)];
  return m_parent ? m_parent->m_experience[static_cast<unsigned>(m_parent->m_lastSublevel)] : 0.0f;
}

float cNode::getHitCoefficient(int level, int unitType) const {
  return m_hitCoefficients[static_cast<unsigned>(level) * 8u + static_cast<unsigned>(unitType)];
}

void cNode::getExplosionCoefficients(int level, cArray<float, 8>& out) const {
  for (unsigned k = 0; k < 8; ++k)
    out[k] = m_explosionCoefficients[static_cast<unsigned>(level) * 8u + k];
}

// A unit type marked 0 in m_slowUnitId gets the neutral set: factor 1, no time, no probability.
void cNode::getSlow(unsigned unitType, unsigned level, float& slow, float& time,
                    float& probability) const {
  if (m_slowUnitId[unitType] != 0) {
    slow = m_slow[level];
    time = m_slowTime[level];
    probability = m_slowProbability[level];
  } else {
    slow = 1.0f;
    time = 0.0f;
    probability = 0.0f;
  }
}

// The unit type plays no part here: unlike getSlow(), no table exempts some units.
void cNode::getDefense(unsigned, unsigned level, float& defense, float& time,
                       float& probability) const {
  defense = m_defense[level];
  time = m_defenseTime[level];
  probability = m_defenseProbability[level];
}
