#include "Progress/TowersHierarchyMap.h"

#include <map>

#include "Engine/ValueParsing.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Progress/cTowersHierarchy.h"

namespace {
constexpr const char* kHierarchyFile = "game/towers_hierarchy.xml";
std::map<unsigned, cTowersHierarchy*> g_trees;
}  // namespace

void unloadTowersHierarchy() {
  for (auto& [number, trees] : g_trees) delete trees;
  g_trees.clear();
}

// The trees are read again whenever the player's unlocked sub-levels may
// have changed (each profile load, each visit of the mission selection), from
// the same cached document: what the first reading logged about its values
// is not logged again while the trees stay loaded.
void loadTowersHierarchy() {
  const bool report = g_trees.empty();
  unloadTowersHierarchy();
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!resources) return;
  Engine::cResourceHandle<Engine::cXML, Engine::ResourceRelease::KeepRegistered> doc;
  doc.adopt(resources->getXML(kHierarchyFile));
  Engine::iXML* worlds = nullptr;
  if (!doc || !doc->getChild("worlds", worlds) || !worlds) return;
  const int count = worlds->getChildCount();
  for (int i = 0; i < count; ++i) {
    Engine::iXML* world = nullptr;
    if (!worlds->getChildAt(i, world, nullptr) || !world) continue;
    unsigned number = 0;
    Engine::parseUInt(number, world->getAttributeUtf8("world_number"));
    if (g_trees.count(number)) continue;
    auto* trees = new cTowersHierarchy(world, report);
    trees->loadMaxSublevels(&number);
    g_trees[number] = trees;
  }
}

cTowersHierarchy* getTowersHierarchy(const unsigned& worldNumber) {
  auto it = g_trees.find(worldNumber);
  return it == g_trees.end() ? nullptr : it->second;
}
