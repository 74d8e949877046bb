// The towers manager's stream in the mid-mission save (see the format at
// save): the living towers, then the dead, each with its type, hero record,
// tree depth and the tower's own record. The check reads the same bytes
// without applying them.
#include "Battle/cSaveReader.h"
#include "Progress/cHeroTowerProperties.h"
#include "Progress/cNode.h"
#include "TowerEffects.h"
#include "TowerKinds.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersManager.h"

void cTowersManager::writeTower(Engine::iFile* file, cTowerBase* tower) {
  towers::writeInt(file, tower->getType());
  tower->getHeroProperties().save(file);
  towers::writeInt(file, tower->getNode() ? tower->getNode()->getDepth() : 0);
  tower->save(file);
}

void cTowersManager::save(Engine::iFile* file) {
  if (!file) return;
  towers::writeInt(file, std::int32_t(m_towers.size()));
  for (cTowerBase* tower : m_towers) writeTower(file, tower);
  towers::writeInt(file, std::int32_t(m_deadTowers.size()));
  for (cTowerBase* tower : m_deadTowers) writeTower(file, tower);
}

void cTowersManager::restoreList(Engine::iFile* file, bool dead) {
  const int count = towers::readInt(file);
  for (int i = 0; i < count && i < kMaxSavedTowers; ++i) {
    const int type = towers::readInt(file);
    cHeroTowerProperties record;
    record.restore(file);
    const int depth = towers::readInt(file);
    cNode* node = resolveNode(type, record, depth);
    // The stream was checked before: a record that names no node cannot
    // come here, but a tower is never built on a missing node.
    if (!node) return;
    cTowerBase* tower = createTower(type, node, int(record.m_world), nullptr, false);
    tower->copyHeroProperties(record);
    // Listed before its record is read: a control tower's interceptors are
    // filed under it, and the interceptors manager looks it up by id.
    if (dead) {
      m_deadTowers.push_back(tower);
      listsChanged();
    } else
      addTower(tower);
    tower->restore(file);
  }
}

void cTowersManager::restore(Engine::iFile* file) {
  if (!file) return;
  restoreList(file, false);
  restoreList(file, true);
}

bool cTowersManager::check(cSaveReader& reader) {
  for (int list = 0; list < 2; ++list) {
    std::int32_t count = 0;
    if (!reader.readIntIn(count, 0, kMaxSavedTowers)) return false;
    for (int i = 0; i < count; ++i) {
      std::int32_t type = 0, depth = 0;
      if (!reader.readIntIn(type, 0, cTowerBase::kTowerTypes - 1)) return false;
      // The hero record: int32 length and its text.
      std::string raw;
      if (!reader.readString(raw, cHeroTowerProperties::kMaxRecordText)) return false;
      cHeroTowerProperties record;
      record.fromString(raw.c_str());
      if (!reader.readIntIn(depth, 0, cNode::kMaxDepth)) return false;
      cNode* node = resolveNode(type, record, depth);
      if (!node) return reader.fail();
      if (!checkTowerOfKind(type, node, int(record.m_world), reader)) return reader.fail();
    }
  }
  return reader.ok();
}
