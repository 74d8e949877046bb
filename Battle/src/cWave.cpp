#include "Battle/cWave.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Battle/cConstructionsManager.h"
#include "Battle/cEngineeringConstruction.h"
#include "Battle/cWaveTrails.h"
#include "Battle/hud/cMainWaveMarker.h"
#include "Battle/iCollisionObject.h"
#include "Battle/iWaveSpawner.h"
#include "Engine/DXColor.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/path/cPath.h"
#include "Progress/cGameState.h"
#include "Widgets/cGameSoundManager.h"

namespace {

// A factor is a finite number, not below 0; health and movement factors
// above 0 (a unit without either would never die or never leave its
// entry). A text that is no number the factor can take ("x", "1e", "99e99",
// a number of a thousand digits) and any other refused value is reported and
// read as 1. A factor with text after its number ("2x") is used as read, and
// reported.
void readFactor(Engine::iXML* node, const char* name, float& out, bool mustBePositive = false) {
  out = 1.0f;
  const std::string_view text = node->getAttributeUtf8(name);
  if (text.empty()) return;
  const Engine::eNumberText read = Engine::readNumber(out, text);
  const bool valid = std::isfinite(out) && (mustBePositive ? out > 0.0f : out >= 0.0f);
  if (read == Engine::eNumberText::kNoNumber) {
    Engine::debugPrint("(WW) cWave: %s '%s' is not a number; 1 is used", name,
                       Engine::logExcerpt(text).c_str());
  } else if (!valid) {
    Engine::debugPrint("(WW) cWave: %s %f read as 1", name, double(out));
    out = 1.0f;
  } else if (read == Engine::eNumberText::kTextAfter) {
    Engine::debugPrint("(WW) cWave: %s '%s' has text after its number; %g is used", name,
                       Engine::logExcerpt(text).c_str(), double(out));
  }
}

// "'game/world_1.xml' mission 0 wave 2: ", naming where a wave read from a
// mission stands; empty for a wave read alone.
std::string placeOf(const cWave::sSource* source) {
  std::string place;
  if (!source) return place;
  place += '\'';
  place += Engine::logExcerpt(source->file);
  place += "' mission ";
  place += std::to_string(source->mission);
  place += " wave ";
  place += std::to_string(source->wave);
  place += ": ";
  return place;
}

// A group's path: a missing "path_id" is path 0. False, with one line, when
// the text is no path id or the id names none of the mission's paths (its
// units would never appear, and the wave would end as if they had been
// beaten). A number with text after it is used as read, and reported.
bool readPathId(Engine::iXML* node, const cWave::sSource* source, const std::string& place,
                std::uint32_t& out) {
  const std::string_view text = node->getAttributeUtf8("path_id");
  long long id = 0;
  const Engine::eNumberText read =
      text.empty() ? Engine::eNumberText::kWhole : Engine::readNumber(id, text);
  const bool known =
      read != Engine::eNumberText::kNoNumber &&
      (!source || !source->pathIds ||
       std::find(source->pathIds->begin(), source->pathIds->end(), id) != source->pathIds->end());
  if (!known) {
    if (text.empty())
      Engine::debugPrint(
          "(WW) cWave: %sgroup has no path_id and the mission has no path 0; "
          "group dropped",
          place.c_str());
    else
      Engine::debugPrint(
          "(WW) cWave: %sgroup path_id '%s' names no path of the mission; group "
          "dropped",
          place.c_str(), Engine::logExcerpt(text).c_str());
    return false;
  }
  if (read == Engine::eNumberText::kTextAfter)
    Engine::debugPrint("(WW) cWave: %spath_id '%s' has text after its number; %lld is used",
                       place.c_str(), Engine::logExcerpt(text).c_str(), id);
  out = static_cast<std::uint32_t>(id);
  return true;
}

// A group's count of units: a missing "count" sends none. False, with one
// line, for a text that is no whole number of units or one outside
// 0..kMaxGroupCount ("-1" would otherwise be read as four billion units).
// A number with text after it is used as read, and reported.
bool readCount(Engine::iXML* node, const std::string& place, std::uint32_t& out) {
  const std::string_view text = node->getAttributeUtf8("count");
  if (text.empty()) return true;
  long long count = 0;
  const Engine::eNumberText read = Engine::readNumber(count, text);
  if (read == Engine::eNumberText::kNoNumber || count < 0 ||
      count > static_cast<long long>(cWave::kMaxGroupCount)) {
    Engine::debugPrint(
        "(WW) cWave: %sgroup count '%s' is no count of units (0..%u); group "
        "dropped",
        place.c_str(), Engine::logExcerpt(text).c_str(), cWave::kMaxGroupCount);
    return false;
  }
  if (read == Engine::eNumberText::kTextAfter)
    Engine::debugPrint("(WW) cWave: %scount '%s' has text after its number; %lld is used",
                       place.c_str(), Engine::logExcerpt(text).c_str(), count);
  out = static_cast<std::uint32_t>(count);
  return true;
}

}  // namespace

void cWave::load(Engine::iXML* waveElement, const sSource* source) {
  Engine::iXML* enemies = nullptr;
  if (!waveElement || !waveElement->getChild("enemies", enemies) || !enemies) return;
  iWaveSpawner* spawner = iWaveSpawner::getInstance();
  const cGameState* state = cGameState::getInstance();
  const std::string place = placeOf(source);
  const int count = enemies->getChildCount();
  for (int i = 0; i < count; ++i) {
    Engine::iXML* node = nullptr;
    if (!enemies->getChildAt(i, node, nullptr) || !node) continue;
    sEnemyGroup group;
    Engine::parseString(group.enemyName, node->getAttributeUtf8("enemy_id"));
    if (!spawner || !spawner->findUnitType(group.enemyName, group.unitType, group.kind)) {
      if (source && source->unknownEnemies) {
        std::vector<std::string>& ids = *source->unknownEnemies;
        if (std::find(ids.begin(), ids.end(), group.enemyName) == ids.end())
          ids.push_back(group.enemyName);
      } else {
        Engine::debugPrint("(WW) cWave: %sunknown enemy_id '%s', group dropped", place.c_str(),
                           Engine::logExcerpt(group.enemyName).c_str());
      }
      continue;
    }
    if (!readPathId(node, source, place, group.pathId) || !readCount(node, place, group.count))
      continue;
    Engine::parseUInt(group.order, node->getAttributeUtf8("order"));
    DXColor color(1.0f, 1.0f, 1.0f, 1.0f);
    Engine::parseColor(color, node->getAttributeUtf8("color"));
    group.color = color.toD3DColor();
    Engine::parseUInt(group.fileBoss, node->getAttributeUtf8("boss"));
    group.boss = group.fileBoss;
    Engine::parseFloat(group.startTime, node->getAttributeUtf8("start_time"));
    Engine::parseFloat(group.deltaTime, node->getAttributeUtf8("delta_time"));
    sWaveModifiers& file = group.fileModifiers;
    readFactor(node, "factor_money", file.money);
    readFactor(node, "factor_speed_move", file.speedMove, true);
    readFactor(node, "factor_speed_attack", file.speedAttack);
    readFactor(node, "factor_hit_power", file.hitPower);
    readFactor(node, "factor_health", file.health, true);
    readFactor(node, "factor_perk", file.perk);
    file.isBoss = group.fileBoss != 0 ? 1u : 0u;
    group.modifiers = file;
    if (state) {
      group.modifiers.health *= state->getFactor(cGameState::kFactorHealth);
      group.modifiers.hitPower *= state->getFactor(cGameState::kFactorHitPower);
      group.modifiers.speedAttack *= state->getFactor(cGameState::kFactorSpeedAttack);
      group.modifiers.speedMove *= state->getFactor(cGameState::kFactorSpeedMove);
    }
    group.nextRelease = group.startTime;
    group.remaining = group.count;
    m_groups.push_back(group);
  }
}

void cWave::sayUnknownEnemies(const std::string& file, int mission,
                              const std::vector<std::string>& ids) {
  if (ids.empty()) return;
  std::string list;
  for (const std::string& id : ids) {
    if (!list.empty()) list += ", ";
    list += '\'';
    list += Engine::logExcerpt(id);
    list += '\'';
  }
  iWaveSpawner* spawner = iWaveSpawner::getInstance();
  const std::string units = spawner ? spawner->getUnitsFile() : std::string();
  std::string table = "the unit table";
  if (!units.empty()) {
    table = '\'';
    table += Engine::logExcerpt(units);
    table += '\'';
  }
  Engine::debugPrint("(WW) cWave: '%s' mission %d: enemy id%s %s %s not in %s; %s dropped",
                     Engine::logExcerpt(file).c_str(), mission, ids.size() == 1 ? "" : "s",
                     list.c_str(), ids.size() == 1 ? "is" : "are", table.c_str(),
                     ids.size() == 1 ? "its groups" : "their groups");
}

void cWave::reset() {
  std::fill(std::begin(m_kindFlags), std::end(m_kindFlags), 0);
  for (sEnemyGroup& group : m_groups) {
    group.nextRelease = group.startTime;
    group.remaining = group.count;
    group.boss = group.fileBoss;
    if (group.kind >= 0 && group.kind < 4) m_kindFlags[group.kind] = 1;
  }
}

void cWave::start(cWaveTrails* trails) {
  if (!trails) return;
  iWaveSpawner* spawner = iWaveSpawner::getInstance();
  if (!spawner) return;
  std::vector<std::uint32_t> ids;
  for (const sEnemyGroup& group : m_groups)
    if (std::find(ids.begin(), ids.end(), group.pathId) == ids.end()) ids.push_back(group.pathId);
  std::vector<cPath*> paths;
  for (cPath* path : spawner->getPaths())
    if (path && std::find(ids.begin(), ids.end(), std::uint32_t(path->getId())) != ids.end())
      paths.push_back(path);
  trails->setPaths(paths);
}

bool cWave::update(float waveTime) {
  if (!iWaveSpawner::getInstance()) return false;
  bool done = true;
  for (sEnemyGroup& group : m_groups) {
    if (group.remaining == 0) continue;
    done = false;
    if (waveTime < group.nextRelease) continue;
    release(group);
  }
  return done;
}

void cWave::release(sEnemyGroup& group) {
  iWaveSpawner* spawner = iWaveSpawner::getInstance();
  Engine::cVector2 entry(0.0f, 0.0f);
  for (cPath* path : spawner->getPaths()) {
    if (path && path->getId() == static_cast<int>(group.pathId)) {
      path->getSample(0, &entry);
      break;
    }
  }
  cConstructionsManager* constructions = getConstructionsManager();
  cEngineeringConstruction* construction = nullptr;
  std::vector<iCollisionObject*> blockers;
  if (constructions) {
    construction = constructions->findConstructionAt(entry, kEntryRadius);
    constructions->collectCollisionObjectsInRange(entry, kEntryRadius, blockers, true);
  }
  if (!blockers.empty() && !construction) {
    // A vehicle still stands on the entry point: try again one interval later.
    group.nextRelease += group.deltaTime;
    return;
  }
  if (group.boss != 0) {
    if (group.boss == 1)
      if (cGameSoundManager* sounds = cGameSoundManager::getInstance())
        sounds->play("wave_boss_notification", false);
    group.boss = 0;
  }
  iWaveSpawner::sRequest request;
  request.unitType = group.unitType;
  request.color = group.color;
  request.pathId = group.pathId;
  request.modifiers = group.modifiers;
  const iWaveSpawner::sResult result = spawner->spawn(request);
  // A released tank or motorcycle (kinds 1 and 3) crushes every construction
  // on its entry point, taking each one's damage.
  if (result.released && result.vehicle && constructions &&
      (result.kind == 1 || result.kind == 3)) {
    while (construction) {
      construction->damageEnemy(result.vehicle, construction->getDamageFor(result.unitId));
      construction->destroy();
      constructions->removeConstruction(construction);
      construction = constructions->findConstructionAt(entry, result.vehicle->getRadius());
    }
  }
  --group.remaining;
  group.nextRelease += group.deltaTime;
  // The wave marker learns that this group is complete.
  if (group.remaining == 0)
    if (cMainWaveMarker* marker = cMainWaveMarker::getInstance())
      marker->onGroupSpawned(int(group.pathId), group, group.startTime);
}

void cWave::collectGroupsByPath(std::map<std::uint32_t, std::vector<sGroupInfo>>& out,
                                const float& time) const {
  std::vector<const sEnemyGroup*> coming;
  std::vector<std::uint32_t> ids;
  for (const sEnemyGroup& group : m_groups) {
    if (!(group.nextRelease > time)) continue;
    coming.push_back(&group);
    if (std::find(ids.begin(), ids.end(), group.pathId) == ids.end()) ids.push_back(group.pathId);
  }
  for (std::uint32_t id : ids) {
    std::vector<const sEnemyGroup*> ofPath;
    for (const sEnemyGroup* group : coming)
      if (group->pathId == id) ofPath.push_back(group);
    std::stable_sort(ofPath.begin(), ofPath.end(), [](const sEnemyGroup* a, const sEnemyGroup* b) {
      if (a->nextRelease != b->nextRelease) return a->nextRelease < b->nextRelease;
      return a->modifiers.health > b->modifiers.health;
    });
    std::vector<sGroupInfo>& list = out[id];
    list.clear();
    for (const sEnemyGroup* group : ofPath)
      list.push_back({group->nextRelease, group->startTime, group->modifiers.health, group->kind});
  }
}
