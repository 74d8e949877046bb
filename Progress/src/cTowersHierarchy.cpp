/*
 * Owns a cNode tree for each tower type, loaded from the towers element of a world. The place in
 * m_roots is the tower type used by the getters and the save keys. loadMaxSublevels() is a
 * separate step that needs the game state.
 */
#include "Progress/cTowersHierarchy.h"

#include <cmath>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Progress/GameStateKey.h"
#include "Progress/cGameState.h"
#include "Progress/cNode.h"

cTowersHierarchy::cTowersHierarchy(Engine::iXML* world, bool report) {
  Engine::iXML* towers = nullptr;
  if (!world || !world->getChild("towers", towers) || !towers) return;
  float sell = 1.0f;
  float repair = 1.0f;
  Engine::parseFloat(sell, towers->getAttributeUtf8("sell_coefficient"));
  Engine::parseFloat(repair, towers->getAttributeUtf8("repair_coefficient"));
  Engine::parseFloat(m_heroTowerPriceCoefficient,
                     towers->getAttributeUtf8("hero_tower_price_coefficient"));
  const int count = std::min(towers->getChildCount(), kMaxTowerTypes);
  for (int i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    if (!towers->getChildAt(i, child, nullptr) || !child) continue;
    m_roots.push_back(new cNode(child, nullptr, 0, sell, repair, report));
  }
}

cTowersHierarchy::~cTowersHierarchy() {
  for (cNode* root : m_roots) delete root;
}

cNode* cTowersHierarchy::getRootNode(unsigned towerType) const {
  return towerType < m_roots.size() ? m_roots[towerType] : nullptr;
}

int cTowersHierarchy::getHeroTowerPrice(unsigned towerType) const {
  const cNode* root = getRootNode(towerType);
  if (!root) return 0;
  // Rounded up: a price of 75 with a coefficient of 1.5 gives 112.5 and so 113.
  const float product = static_cast<float>(root->m_price[0]) * m_heroTowerPriceCoefficient;
  return truncateToInt(static_cast<float>(std::ceil(static_cast<double>(product))));
}

void cTowersHierarchy::loadMaxSublevels(const unsigned* worldNumber) {
  // The recursion uses the game state unchecked and relies on this test.
  if (!cGameState::getInstance()) return;
  for (unsigned t = 0; t < m_roots.size(); ++t) {
    int counter = 0;
    loadNodeMaxSublevels(m_roots[t], t, &counter, worldNumber);
  }
}

// Numbers the nodes parent first through the shared counter, which is part of the save key. If the
// first branch has two children, the root is 0, that branch takes 1, 2, 3 and the second branch is
// 4. Another visiting order would give saved values to the wrong nodes.
void cTowersHierarchy::loadNodeMaxSublevels(cNode* node, unsigned towerType, int* counter,
                                            const unsigned* worldNumber) {
  if (!node) return;
  cGameState* state = cGameState::getInstance();
  int value =
      state->getIntValue(formatGameStateKey3(GameStateKeys::kWorldTowerLevelMaxSublevel, static_cast<int>(*worldNumber),
                                             static_cast<int>(towerType), *counter),
                         -1);
  // A root with nothing saved starts at 1; other nodes keep the -1.
  if (*counter == 0 && value < 0) value = 1;
  node->m_maxSublevel = value;
  ++*counter;
  loadNodeMaxSublevels(node->m_children[0], towerType, counter, worldNumber);
  loadNodeMaxSublevels(node->m_children[1], towerType, counter, worldNumber);
}
