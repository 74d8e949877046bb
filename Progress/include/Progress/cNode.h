// cNode: one level of a tower's upgrade tree with its sub-levels, every
// balance number of the level (one value per sub-level, or eight per unit
// type), and at most two branch nodes to upgrade into. A node owns its two
// children; the parent pointer is borrowed. Per-sub-level tables wrap their
// index (see cArray), so any sub-level reads some entry.
#pragma once

#include <string>

#include "Progress/cArray.h"

namespace Engine {
class iXML;
}

class cNode {
 public:
  // Sub-levels a node may have; "sub_levels" outside 1..3 is brought into it.
  static constexpr int kMaxSubLevels = 3;
  // Deepest node read below a root: deeper branches are dropped, so a nested
  // file cannot exhaust the stack.
  static constexpr int kMaxDepth = 16;

  // Reads the node and, recursively, its branches. The coefficients scale
  // the sell and repair prices computed from the total prices. Without
  // `report` the values it refuses or corrects are not logged (a tree read
  // again from a file whose problems were logged already).
  cNode(Engine::iXML* node, cNode* parent, int depth, float sellCoefficient,
        float repairCoefficient, bool report = true);
  virtual ~cNode();
  cNode(const cNode&) = delete;
  cNode& operator=(const cNode&) = delete;

  // Branch 0 or 1; null for any other branch or where there is none.
  cNode* getChild(unsigned branch) const { return branch < 2 ? m_children[branch] : nullptr; }
  int getPrice(unsigned sublevel) const { return m_price[sublevel]; }
  float getExperience(unsigned sublevel) const { return m_experience[sublevel]; }
  // Everything paid to reach that sub-level of this node, ancestors included
  // (saturated at the int range).
  int getTotalPrice(unsigned level) const;
  // Experience at which that sub-level begins.
  float getExperienceForLevel(int level) const;
  float getHitCoefficient(int level, int unitType) const;
  void getExplosionCoefficients(int level, cArray<float, 8>& out) const;
  void getSlow(unsigned unitType, unsigned level, float& slow, float& time,
               float& probability) const;
  void getDefense(unsigned unitType, unsigned level, float& defense, float& time,
                  float& probability) const;

  int getLastSublevel() const { return m_lastSublevel; }
  int getMaxSublevel() const { return m_maxSublevel; }
  void setMaxSublevel(int value) { m_maxSublevel = value; }
  int getShopButtonId() const { return m_shopButtonId; }
  void setShopButtonId(int id) { m_shopButtonId = id; }
  int getDepth() const { return m_depth; }
  cNode* getParent() const { return m_parent; }
  const std::string& getTowerName() const { return m_towerName; }
  const std::string& getIconName() const { return m_iconName; }

  float getAttackSpeed(unsigned s) const { return m_attackSpeed[s]; }
  float getAttackRadius(unsigned s) const { return m_attackRadius[s]; }
  float getHealth(unsigned s) const { return m_health[s]; }
  float getMinAttackRadius(unsigned s) const { return m_minAttackRadius[s]; }
  int getRepairCost(unsigned s) const { return m_repairCost[s]; }
  int getSellPrice(unsigned s) const { return m_sellPrice[s]; }
  int getPriceShop(unsigned s) const { return m_priceShop[s]; }
  // The entries "price_shop" really lists (0 when it lists none).
  int getPriceShopCount() const { return m_priceShopCount; }
  unsigned getPlanes(unsigned s) const { return m_planes[s % 3]; }
  float getDotDamage(unsigned s) const { return m_dotDamage[s]; }
  float getDotTime(unsigned s) const { return m_dotTime[s]; }
  float getExplodeDamage(unsigned s) const { return m_explodeDamage[s]; }
  float getExplodeChance(unsigned s) const { return m_explodeChance[s]; }
  int getExplodeOnDistance(unsigned s) const { return m_explodeOnDistance[s]; }
  float getAntitankChance(unsigned s) const { return m_antitankChance[s]; }
  float getWireChance(unsigned s) const { return m_wireChance[s]; }
  float getKillChance(unsigned s) const { return m_killChance[s]; }
  float getCritChance(unsigned s) const { return m_critChance[s]; }
  bool isExplodeUnit(unsigned unitType) const { return m_explodeChanceUnitId[unitType] == 1; }
  bool isAntitankUnit(unsigned unitType) const { return m_antitankChanceUnitId[unitType] == 1; }
  bool isWireUnit(unsigned unitType) const { return m_wireChanceUnitId[unitType] == 1; }

  cNode* m_parent = nullptr;
  cNode* m_children[2] = {nullptr, nullptr};
  cArray<int, 3> m_price;
  cArray<int, 3> m_repairCost;
  cArray<int, 3> m_sellPrice;
  cArray<int, 3> m_priceShop;
  cArray<float, 3> m_experience;
  cArray<float, 3> m_attackSpeed;
  cArray<float, 3> m_attackRadius;
  cArray<float, 3> m_health;
  cArray<float, 3> m_slow;
  cArray<float, 3> m_slowTime;
  cArray<float, 3> m_slowProbability;
  cArray<unsigned, 8> m_slowUnitId;
  cArray<float, 3> m_defense;
  cArray<float, 3> m_defenseTime;
  cArray<float, 3> m_defenseProbability;
  cArray<float, 24> m_hitCoefficients;
  cArray<float, 3> m_dotDamage;
  cArray<float, 3> m_dotTime;
  cArray<float, 3> m_antitankChance;
  cArray<unsigned, 8> m_antitankChanceUnitId;
  cArray<float, 3> m_wireChance;
  cArray<unsigned, 8> m_wireChanceUnitId;
  cArray<float, 3> m_explodeDamage;
  cArray<float, 3> m_explodeChance;
  cArray<int, 3> m_explodeOnDistance;
  cArray<unsigned, 8> m_explodeChanceUnitId;
  cArray<float, 24> m_explosionCoefficients;
  cArray<float, 3> m_minAttackRadius;
  cArray<float, 3> m_killChance;
  cArray<float, 3> m_critChance;
  cArray<unsigned, 3> m_planes;
  int m_shopButtonId = 0;
  int m_priceShopCount = 0;
  int m_depth = 0;
  int m_maxSublevel = -1;
  int m_lastSublevel = 1;
  std::string m_towerName;
  std::string m_iconName;
};
