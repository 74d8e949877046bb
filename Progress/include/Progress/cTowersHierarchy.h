// cTowersHierarchy: the upgrade trees of one world, one root cNode per tower
// type (at most four, in the order the world's "towers" element lists them),
// and the world's hero-tower price coefficient. It owns its roots.
#pragma once

#include <vector>

namespace Engine {
class iXML;
}
class cNode;

class cTowersHierarchy {
 public:
  // Tower types a world may have; further tower elements are ignored.
  static constexpr int kMaxTowerTypes = 4;

  // Reads one world element; null gives an empty set. Without `report` the
  // nodes log nothing they refuse or correct (see cNode).
  explicit cTowersHierarchy(Engine::iXML* world, bool report = true);
  virtual ~cTowersHierarchy();
  cTowersHierarchy(const cTowersHierarchy&) = delete;
  cTowersHierarchy& operator=(const cTowersHierarchy&) = delete;

  cNode* getRootNode(unsigned towerType) const;
  std::size_t getRootCount() const { return m_roots.size(); }
  // ceil(root price 0 × coefficient); 0 for an unknown type.
  int getHeroTowerPrice(unsigned towerType) const;
  // Fills every node's unlocked sub-levels from the game state: a node's key
  // is "world_%d_tower_%d_level_%d_max_sublevel" with its pre-order number
  // in its tree; a root without a stored value is unlocked with one sub-level.
  void loadMaxSublevels(const unsigned* worldNumber);
  void loadNodeMaxSublevels(cNode* node, unsigned towerType, int* counter,
                            const unsigned* worldNumber);

  std::vector<cNode*> m_roots;
  float m_heroTowerPriceCoefficient = 1.0f;
};
