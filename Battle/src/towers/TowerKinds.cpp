/*
 * Picks the class for a tower type, both when a tower is made and when its save record is checked.
 * Type 0 also depends on the tag of its element in the world entry, which decides between an
 * engineer and a plain tower.
 */
#include "TowerKinds.h"

#include <string>

#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Engine/iXML.h"
#include "Battle/cEngineer.h"
#include "Progress/WorldsTable.h"
#include "TowerEffects.h"
#include "Battle/towers/cControlTower.h"
#include "Battle/towers/cTowerBase.h"

namespace {
// The "tag" of a type-0 tower element ("engineer" selects the engineer).
std::string towerTag(Engine::iXML* worldEntry, int type, cNode* node) {
  // Other types skip the look-up and get an empty tag, as does a missing element, so neither can
  // match "engineer".
  Engine::iXML* element = type == 0 ? findTowerElement(worldEntry, type, node) : nullptr;
  return element ? std::string(element->getAttributeUtf8("tag")) : std::string();
}
}  // namespace

cTowerBase* makeTowerOfKind(Engine::iXML* worldEntry, int type, cNode* node,
                            bool noInterceptors) {
  switch (type) {
    case 0:
      if (towerTag(worldEntry, type, node) == "engineer") return new cEngineer(worldEntry, type, node);
      return new cTowerBase(worldEntry, type, node);
    case cTowerBase::kControlTowerType:
      return new cControlTower(worldEntry, type, node, noInterceptors);
    case 2:
    case 3:
      return new cTowerBase(worldEntry, type, node);
    default:
      // Callers must be ready for null, the answer to an unknown type.
      return nullptr;
  }
}

bool checkTowerOfKind(int type, cNode* node, int worldNumber, cSaveReader& reader) {
  Engine::cResourceHandle<Engine::cXML> document;
  if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
    document.adopt(resources->getXML("game/towers.xml"));
  Engine::iXML* entry = findWorldNodeByNumber(document.get(), worldNumber);
  (void)towerTag(entry, type, node);
  // The control tower has a record check of its own, so this choice must stay in step with the
  // class made above.
  if (type == cTowerBase::kControlTowerType) return cControlTower::checkRecord(reader);
  return cTowerBase::checkRecord(reader);
}
