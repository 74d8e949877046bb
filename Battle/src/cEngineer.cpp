/*
 * Runs a tower that throws obstacles onto the enemies' roads. collectThrowPlaces() lists the spots
 * in range when the tower is placed or restored. updateGuns() runs the clocks and, when a charge,
 * a free slot and the attack interval allow, has createConstruction() pick a spot and hand a new
 * obstacle to the constructions manager. That obstacle waits as m_pendingConstruction until the
 * animation reaches its throw frame, when launchPending() sends it off. onConstructionRemoved()
 * frees the slot again.
 */
#include "Battle/cEngineer.h"

#include <cmath>
#include <set>
#include <vector>

#include "Battle/cBarbHedgehog.h"
#include "Battle/cBarbWire.h"
#include "Battle/cConstructionsManager.h"
#include "Battle/cEngineeringConstruction.h"
#include "Battle/cGame.h"
#include "Battle/cHedgehog.h"
#include "Battle/cMissionManager.h"
#include "Battle/cWave.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/path/cPath.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Progress/cGameState.h"
#include "Progress/cNode.h"
#include "Widgets/cGameSoundManager.h"

namespace {
// Shared by every engineer; each one built sets it from its definition.
float s_constructionRadius = 30.0f;

void playEvent(const std::string& name) {
  if (cGameSoundManager* sounds = cGameSoundManager::getInstance())
    sounds->play(name.c_str(), false);
}

bool battlePaused() {
  const cGameState* state = cGameState::getInstance();
  return state && state->m_paused;
}
}  // namespace

float cEngineer::getConstructionRadius() { return s_constructionRadius; }
void cEngineer::setConstructionRadius(float radius) { s_constructionRadius = radius; }

cEngineer::cEngineer(Engine::iXML* world, int type, cNode* node) : cTowerBase(world, type, node) {
  // Set before the early return below, so a tower without an element still has a limit of 1 and a
  // reload time that can be divided by.
  m_maxConstructions.fill(1);
  m_reloadTime.fill(1.0f);
  Engine::iXML* tower = findTowerElement(world, type, node);
  if (!tower) return;
  const std::string_view kind = tower->getAttributeUtf8("type");
  if (kind == "hedgehog") m_constructionKind = kHedgehogKind;
  if (kind == "barb_wire") m_constructionKind = kBarbWireKind;
  if (kind == "barb_wire_hedgehog") m_constructionKind = kBarbHedgehogKind;
  Engine::iXML* animation = nullptr;
  if (tower->getChild("animation", animation) && animation) {
    m_throwAnimation = std::make_unique<gfxAnimation2>(tower, "animation");
    Engine::parseUIntW(m_throwFrame, animation->getAttribute("throw_frame"));
  } else {
    Engine::debugPrint("(WW) engineer tower without an \"animation\"\n");
  }
  if (tower->getChild("construction", m_constructionElement) && m_constructionElement) {
    Engine::parseFloatW(s_constructionRadius, m_constructionElement->getAttribute("self_radius"));
  } else {
    m_constructionElement = nullptr;
    Engine::debugPrint("(WW) engineer tower without a \"construction\"\n");
  }
  m_maxConstructions.parse(tower->getAttribute("max_constructions"));
  m_charges = int(m_maxConstructions[m_level]);
  m_reloadTime.parse(tower->getAttribute("reload_time"));
  // The negated comparison catches NaN as well as zero and negative times; getReloadProgress()
  // divides by these values.
  for (unsigned i = 0; i < 3; ++i)
    if (!(m_reloadTime[i] > 0.0f)) {
      Engine::debugPrint("(WW) engineer reload_time %f replaced by 1\n", double(m_reloadTime[i]));
      m_reloadTime[i] = 1.0f;
    }
  Engine::parseStringW(m_throwSound, tower->getAttribute("throw_sound"));
}

// An obstacle still waiting for its throw frame would otherwise stay hidden in the manager's list
// with nobody left to launch it.
cEngineer::~cEngineer() { launchPending(); }

cEngineeringConstruction* cEngineer::getPendingConstruction() const {
  // The manager may have let it go (a reset, a vehicle crushing it) without
  // this engineer hearing of it; only a listed construction counts.
  cConstructionsManager* manager = getConstructionsManager();
  if (!m_pendingConstruction || !manager) return nullptr;
  // Only addresses are compared: the stored pointer may refer to a deleted object and must not be
  // followed.
  for (cEngineeringConstruction* construction : manager->getConstructions())
    if (construction == m_pendingConstruction) return construction;
  return nullptr;
}

void cEngineer::launchPending() {
  cEngineeringConstruction* pending = getPendingConstruction();
  m_pendingConstruction = nullptr;
  if (!pending) return;
  pending->launch();
  playEvent(m_throwSound);
}

void cEngineer::setPosition(const Engine::cVector2& position) {
  cTowerBase::setPosition(position);
  collectThrowPlaces();
}

void cEngineer::restore(Engine::iFile* file) {
  cTowerBase::restore(file);
  collectThrowPlaces();
}

namespace {

// The paths of the mission that only aircraft take: no ground unit walks
// them, so an obstacle thrown there stops nobody (and lies on the build
// places the lane crosses).
std::set<int> aircraftOnlyPaths(const cEnemyManager& enemies) {
  std::set<int> air, ground;
  const cWorld* world = enemies.getWorld();
  const cMissionManager* missions = world ? world->getMissionManager() : nullptr;
  for (int w = 0; missions && w < missions->getWaveCount(); ++w)
    if (const cWave* wave = missions->getWave(w))
      for (const cWave::sEnemyGroup& group : wave->getGroups())
        (group.kind == cEnemyBase::kAircraft ? air : ground).insert(int(group.pathId));
  // A lane shared with ground units is not for aircraft only: aircraft on paths 1 and 2 and tanks
  // on 2 leave {1}. Paths that no wave uses are in neither set and stay open to throws.
  for (int id : ground) air.erase(id);
  return air;
}

}  // namespace

// Walks each usable path from a set distance after its start up to the sample nearest the stop
// point, keeping spots strictly within the attack radius of the current level.
void cEngineer::collectThrowPlaces() {
  m_throwPlaces.clear();
  cEnemyManager* enemies = getEnemyManager();
  const std::vector<cPath*>* paths = enemies ? enemies->getPaths() : nullptr;
  if (!paths || !m_node) return;
  const float range = m_node->getAttackRadius(m_level);
  const float r2 = range * range;
  cConstructionsManager* constructions = getConstructionsManager();
  const Engine::cVector2 stop = constructions ? constructions->getStopPoint() : Engine::cVector2();
  const unsigned first =
      unsigned(truncateToInt((s_constructionRadius * 2.0f + kStartDistance) * kSampleDensity));
  // The clamp keeps a negative radius from wrapping round to a huge unsigned gap.
  const unsigned spacing =
      unsigned(std::max(0, truncateToInt(s_constructionRadius * 2.0f * kSampleDensity)));
  const std::set<int> airLanes = aircraftOnlyPaths(*enemies);
  for (cPath* path : *paths) {
    if (!path || path->getSampleCount() == 0 || airLanes.count(path->getId())) continue;
    const unsigned last = path->findNearestSample(stop.x, stop.y);
    std::list<sThrowPoint>& places = m_throwPlaces[path];
    for (unsigned i = first; i < last; ++i) {
      Engine::cVector2 s;
      path->getSample(i, &s);
      const Engine::cVector2 d = s - m_position;
      if (!(d.x * d.x + d.y * d.y < r2)) continue;
      // The second value is the number of samples left on the path: sample 40 of 100 gives 60.
      places.push_back({s, path->getSampleCount() - i, true});
      // With the loop's own ++i this moves on by spacing + 1: at a spacing of 60, a spot at sample
      // 100 makes 161 the next candidate. Spots thus lie about two radii apart along the path.
      i += spacing;
    }
  }
}

// A spot is available when neither a construction nor a collision object lies within the
// construction radius. This has to run right before a spot is picked, as both can change between
// throws.
void cEngineer::refreshPlaces() {
  cConstructionsManager* constructions = getConstructionsManager();
  if (!constructions) return;
  for (auto& [path, places] : m_throwPlaces)
    for (sThrowPoint& place : places) {
      std::vector<iCollisionObject*> found;
      constructions->collectCollisionObjectsInRange(place.position, s_constructionRadius, found,
                                                    true);
      place.available = !constructions->findConstructionAt(place.position, s_constructionRadius,
                                                           cConstructionsManager::kAllKinds, 0) &&
                        found.empty();
    }
}

cEngineeringConstruction* cEngineer::createConstruction() {
  cEnemyManager* enemies = getEnemyManager();
  cConstructionsManager* constructions = getConstructionsManager();
  if (!enemies || !constructions) return nullptr;
  refreshPlaces();
  Engine::cVector2 place;
  float angle = 0.0f;
  const int category = (m_constructionKind & kHedgehogKind) ? 0 : 1;
  // The call fills in place and angle along with the path. Without a path nothing is built, and
  // updateGuns() tries again on a later update with no charge spent.
  cPath* path = enemies->findLeadingGroundEnemy(&place, &angle, category, m_throwPlaces);
  if (!path) return nullptr;
  const sEngineerRef self{m_targetId, m_position, m_level, m_node};
  cEngineeringConstruction* construction = nullptr;
  if (m_constructionKind == kBarbHedgehogKind)
    construction = new cBarbHedgehog(m_constructionElement, place, &self, path);
  else if (m_constructionKind == kHedgehogKind)
    construction = new cHedgehog(m_constructionElement, place, &self, path);
  else if (m_constructionKind == kBarbWireKind)
    construction = new cBarbWire(m_constructionElement, place, &self, path);
  if (!construction) return nullptr;
  constructions->addConstruction(construction);
  construction->setAngle(angle);
  const Engine::cVector2 d = place - m_position;
  m_throwAngle = std::atan2(d.y, d.x);
  return construction;
}

void cEngineer::updateGuns(float dt, bool fire) {
  if (!fire) return;
  m_sinceThrow += dt;
  const unsigned most = m_maxConstructions[m_level];
  if (m_charges < int(most)) {
    m_recharge += dt;
    // The test is strict: with a reload time of 1 and steps of 0.25 s, a sum of 1.0 is not enough
    // and the fifth step brings the charge. The excess is dropped, not carried over.
    if (m_recharge > m_reloadTime[m_level]) {
      m_recharge = 0.0f;
      m_charges += 1;
    }
  }
  const cGame* game = getGame();
  const int state = game ? game->getState() : cGame::kPlaying;
  if (m_node && m_sinceThrow > m_node->getAttackSpeed(m_level) && m_charges != 0 &&
      m_constructionCount < int(most) &&
      (state == cGame::kPlaying || state == cGame::kWaveFinished)) {
    // There is one pending pointer, so an obstacle still waiting for its frame is launched before
    // the pointer is overwritten.
    launchPending();
    if (cEngineeringConstruction* construction = createConstruction()) {
      m_pendingConstruction = construction;
      m_constructionCount += 1;
      m_charges -= 1;
      m_sinceThrow = 0.0f;
      if (m_throwAnimation) {
        // Without the rewind, an animation left at a late frame would pass the frame test below at
        // once.
        m_throwAnimation->setFrame(0);
        m_throwAnimation->setPlaying(true);
      }
    }
  }
  // At or past the frame, since one animation update may skip the exact number. A tower without an
  // animation launches in the same call that built the obstacle.
  const bool atFrame =
      !m_throwAnimation || m_throwAnimation->getFrame() >= std::int32_t(m_throwFrame);
  if (atFrame && m_pendingConstruction) launchPending();
}

bool cEngineer::update(float dt, bool fire) {
  const bool destroyed = cTowerBase::update(dt, fire);
  if (!battlePaused() && m_throwAnimation) m_throwAnimation->update(dt);
  return destroyed;
}

void cEngineer::setLevel(std::int32_t level) {
  // Shifts the stock by the change in the limit, so spent charges stay spent: 2 of 3 becomes 4 of
  // 5. It must come before the base call, while m_level is still the old level.
  m_charges += int(m_maxConstructions[unsigned(level)]) - int(m_maxConstructions[m_level]);
  cTowerBase::setLevel(level);
}

float cEngineer::getReloadProgress() {
  // At full stock the recharge clock stands still, so the fraction below would not show the tower
  // as ready.
  if (m_charges == int(m_maxConstructions[m_level])) return 1.0f;
  return m_recharge / m_reloadTime[m_level];
}

void cEngineer::drawPlatform(float alpha) {
  cTowerBase::drawPlatform(alpha);
  if (!m_throwAnimation) return;
  m_throwAnimation->setAlpha(alpha);
  m_throwAnimation->drawTransformed(m_position, m_throwAngle, 1.0f, 1.0f);
}

void cEngineer::onConstructionRemoved(cEngineeringConstruction* construction) {
  // Frees a slot under the limit but gives no charge back; that comes from the recharge clock
  // alone.
  m_constructionCount -= 1;
  if (construction == m_pendingConstruction) m_pendingConstruction = nullptr;
}
