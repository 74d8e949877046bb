#include "Progress/TowersHierarchyMap.h"

#include <map>

#include "Engine/DocumentRead.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Progress/WorldsTable.h"
#include "Progress/cTowersHierarchy.h"

namespace {
constexpr const char* kHierarchyFile = "game/towers_hierarchy.xml";
std::map<unsigned, cTowersHierarchy*> g_trees;
// Whether the trees were read since the last unload: what a reading logs is
// logged by the first one only.
bool g_read = false;

void deleteTrees() {
  for (auto& [number, trees] : g_trees) delete trees;
  g_trees.clear();
}

// One line for each world of the campaign that has no tree to build a tower
// from: its missions cannot be won, and the battle refuses them. Either file
// may be the wrong one (a tree gone, or a world number damaged): both are named.
void reportWorldsWithoutTrees() {
  for (int i = 0; i < getWorldsTableCount(); ++i) {
    if (isWorldComingSoonInTable(i)) continue;
    const int number = getWorldNumber(i);
    if (!hasTowerTree(number))
      Engine::debugPrint(
          "(EE) World %d of '%s' has no tower tree in '%s'; its missions cannot be played", number,
          worldsCatalogueName(), kHierarchyFile);
  }
}
}  // namespace

void unloadTowersHierarchy() {
  deleteTrees();
  g_read = false;
}

// The trees are read again whenever the player's unlocked sub-levels may
// have changed (each profile load, each visit of the mission selection), from
// the same cached document: what the first reading logged about its values
// is not logged again while the trees stay loaded.
void loadTowersHierarchy() {
  const bool report = !g_read;
  deleteTrees();
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!resources) return;
  g_read = true;
  Engine::cResourceHandle<Engine::cXML, Engine::ResourceRelease::KeepRegistered> doc;
  doc.adopt(resources->getXML(kHierarchyFile));
  Engine::iXML* worlds = nullptr;
  if (doc && doc->getChild("worlds", worlds) && worlds) {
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
  if (report) reportWorldsWithoutTrees();
  // The trees hold their own copies: what is logged from here on does not
  // come from this file, though the cached document stays.
  Engine::forgetDocumentRead();
}

cTowersHierarchy* getTowersHierarchy(const unsigned& worldNumber) {
  auto it = g_trees.find(worldNumber);
  return it == g_trees.end() ? nullptr : it->second;
}

bool hasTowerTree(int worldNumber) {
  const cTowersHierarchy* trees =
      worldNumber < 0 ? nullptr : getTowersHierarchy(static_cast<unsigned>(worldNumber));
  return trees && trees->getRootNode(0);
}

const char* towersHierarchyFileName() { return kHierarchyFile; }
