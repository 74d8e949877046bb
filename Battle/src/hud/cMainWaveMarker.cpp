/*
 * Shows which kinds of unit a wave brings. A panel of type markers slides in, copies of them fly
 * to the screen border where their paths enter, and entry markers take their place while the panel
 * is refilled for the next wave. rebuildEntries starts this and update drives it with tweeners and
 * two countdowns, one for the panel's slide and one for the flights. The tweens belong to
 * m_ownedTweens but point at markers held elsewhere, so they must be detached from their tweener
 * before those markers are freed.
 */
#include "Battle/hud/cMainWaveMarker.h"

#include <algorithm>

#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Battle/hud/MarkerPlacement.h"
#include "Battle/hud/cEntryPointMarkerExt.h"
#include "Battle/hud/cTypeMarker.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Engine/iFileManager.h"
#include "Engine/iGraphics.h"
#include "Engine/iResourceManager.h"
#include "Gfx/tween/Easing.h"
#include "Gfx/tween/TweenPosition.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"

namespace {

// Unit kinds a wave may hold (infantry, tanks, aircraft, motorcycles).
constexpr int kKindCount = 4;
// While skipping, every update runs this many frame times at once.
constexpr float kSkipFactor = 1000.0f;

}  // namespace

cMainWaveMarker::cMainWaveMarker(cWorld* world, cPanZoom* camera)
    : m_world(world), m_camera(camera) {
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  // Without the file m_kinds stays empty, and the panel then gets no markers.
  if (files && resources && files->fileExists(kConfigPath)) {
    m_config.adopt(resources->getXML(kConfigPath));
    readConfig();
  }
  s_instance = this;
}

cMainWaveMarker::~cMainWaveMarker() {
  // A newer marker may have taken over s_instance; destroying the older one must not clear it.
  if (s_instance == this) s_instance = nullptr;
  for (tween::Tweener* tweener : {&m_panelTweener, &m_flyingTweener, &m_nextPanelTweener})
    detachTweens(*tweener);
  m_ownedTweens.clear();
}

// Asks the tweener to drop each owned tween, whichever tweener it was attached to. The tweens
// themselves stay alive in m_ownedTweens until the destructor clears it.
void cMainWaveMarker::detachTweens(tween::Tweener& tweener) {
  for (const std::unique_ptr<TweenAutoParam>& tween : m_ownedTweens) {
    tweener.removeTween(tween.get());
    tweener.removeListener(tween.get());
  }
}

void cMainWaveMarker::readConfig() {
  const cGameState* state = cGameState::getInstance();
  if (!m_config || !state) return;
  m_worldElement = findWorldNode(m_config.get(), state->m_currentWorld);
  if (!m_worldElement) return;
  const int count = m_worldElement->getChildCount();
  for (int i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    // The position of the child is the unit kind it describes. A child that cannot be read leaves
    // a gap, which later lookups treat as a kind without a description.
    if (m_worldElement->getChildAt(i, child, nullptr) && child) m_kinds[i] = child;
  }
  Engine::iXML* e = m_worldElement;
  Engine::parseFloatW(m_remainingDelay, e->getAttribute("delay_time"));
  Engine::parseFloatW(m_appearingTime, e->getAttribute("appearing_time"));
  Engine::parseFloatW(m_assignmentTime, e->getAttribute("assignment_time"));
  Engine::parseVector2W(m_markersDelta, e->getAttribute("markers_delta"));
  Engine::parseVector2W(m_flyingDelta, e->getAttribute("flying_markers_delta"));
  m_borders.parse(e->getAttribute("borders"));
  Engine::parseUIntW(m_maxDisplayed, e->getAttribute("max_displayed_count"));
  // A limit of 0 would launch no flying markers at all.
  m_maxDisplayed = std::max(m_maxDisplayed, 1u);
  const Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
  // The panel slides by half the screen width, 400 on a screen of 800; without graphics it stays
  // where it is.
  m_slideOffset = Engine::cVector2(graphics ? static_cast<float>(graphics->getWidth()) * 0.5f : 0.0f, 0.0f);
}

void cMainWaveMarker::rebuildEntries(bool skipAnimations) {
  if (!m_world) return;
  m_comingGroups.clear();
  m_skipAnimations = skipAnimations;
  m_world->collectCurrentWaveGroups(m_comingGroups, m_world->getWaveElapsedTime());
  // The first call only slides the panel in, and update launches the flights when that is over. On
  // later calls the panel was already filled by buildNextPanel, so the flights can start at once.
  if (m_initialLayoutDone) {
    // The flights must come first: they start from the positions in m_panel, which buildNextPanel
    // clears.
    launchFlyingMarkers();
    buildNextPanel();
  } else {
    buildPanel();
    m_initialLayoutDone = true;
  }
}

void cMainWaveMarker::followCamera() {
  for (const std::shared_ptr<cEntryPointMarkerExt>& entry : m_entries) entry->followCamera();
}

// The tween keeps a plain pointer to the marker. Whoever frees the marker must call detachTweens
// on this tweener first.
void cMainWaveMarker::startMove(cTypeMarker* marker, const Engine::cVector2& from,
                                const Engine::cVector2& to, float time, int easeType,
                                tween::Tweener& tweener) {
  auto* move = new TweenPosition<cTypeMarker>(marker, from, to, time, tween::kExpo, easeType, 0.0f,
                                              false);
  m_ownedTweens.emplace_back(move);
  move->attach(&tweener);
}

// Appends markers in ascending order of kind, the order launchFlyingMarkers counts on to find them
// again. m_world must be set, and m_panel should be empty, since the centring covers all that it
// holds.
void cMainWaveMarker::fillPanel(bool nextWave, tween::Tweener& tweener) {
  for (int kind = 0; kind < kKindCount; ++kind) {
    const bool present =
        nextWave ? m_world->nextWaveHasUnitKind(kind) : m_world->currentWaveHasUnitKind(kind);
    const auto description = m_kinds.find(kind);
    // A kind without a description has no marker to show.
    if (present && description != m_kinds.end())
      m_panel.push_back(std::make_shared<cTypeMarker>(description->second));
  }
  const float n = static_cast<float>(m_panel.size());
  for (std::size_t i = 0; i < m_panel.size(); ++i) {
    cTypeMarker* marker = m_panel[i].get();
    // Centres the row on the marker's own position: three markers with a spacing of 60 stand at
    // -60, 0 and +60.
    const Engine::cVector2 pos(marker->getPosition()->x + static_cast<float>(i) * m_markersDelta.x -
                                   (n - 1.0f) * m_markersDelta.x * 0.5f,
                               marker->getPosition()->y + m_markersDelta.y);
    marker->setPosition(pos);
    startMove(marker, pos, pos + m_slideOffset, m_appearingTime, tween::kEaseOut, tweener);
  }
}

void cMainWaveMarker::buildPanel() {
  if (!m_world) return;
  fillPanel(false, m_panelTweener);
  // The countdown lasts as long as the slide, so the flights leave from a panel that has arrived.
  m_appearCountdown = m_appearingTime;
  m_appearRunning = true;
}

void cMainWaveMarker::buildNextPanel() {
  // Both tweeners may still hold tweens of the markers that are freed by the clear below.
  detachTweens(m_panelTweener);
  detachTweens(m_nextPanelTweener);
  m_panel.clear();
  if (!m_world) return;
  fillPanel(true, m_nextPanelTweener);
}

void cMainWaveMarker::launchFlyingMarkers() {
  for (const auto& [pathId, groups] : m_comingGroups) {
    std::vector<std::shared_ptr<cTypeMarker>> markers;
    // Marks where this path's tweens begin, so that abandon undoes just these. Flights of earlier
    // paths already have their markers in m_flying and go on.
    const std::size_t firstTween = m_ownedTweens.size();
    // A group that cannot be shown stops the pass; this path's flights stop
    // with it, before their markers go.
    const auto abandon = [&] {
      for (std::size_t t = firstTween; t < m_ownedTweens.size(); ++t) {
        m_flyingTweener.removeTween(m_ownedTweens[t].get());
        m_flyingTweener.removeListener(m_ownedTweens[t].get());
      }
    };
    const int count =
        std::min(static_cast<int>(groups.size()), static_cast<int>(m_maxDisplayed));
    int i = 0;
    for (const cWave::sGroupInfo& group : groups) {
      if (i == count) break;
      const auto description = m_kinds.find(group.unitKind);
      // Leaving here also skips the start of the assignment countdown at the end.
      if (m_kinds.empty() || group.unitKind < 0 || description == m_kinds.end()) return abandon();
      // The panel holds the current wave's kinds in ascending order.
      std::size_t k = 0;
      for (int j = 0; j < group.unitKind; ++j)
        if (m_world->currentWaveHasUnitKind(j)) ++k;
      // Here k is the number of lower kinds present in the wave. If it holds kinds 0 and 2, a
      // group of kind 2 gives k = 1, the second marker of the panel.
      if (k >= m_panel.size()) return abandon();
      const Engine::cVector2 source = *m_panel[k]->getPosition();
      auto marker = std::make_shared<cTypeMarker>(description->second);
      marker->setPosition(source);
      // The place is found in world coordinates, but markers are drawn on the screen, hence the
      // conversion that follows.
      Engine::cVector2 target = getFlyingMarkerPlace(static_cast<int>(pathId), i, count);
      if (m_camera) m_camera->worldToScreen(target);
      startMove(marker.get(), source, target, m_assignmentTime, tween::kEaseInOut, m_flyingTweener);
      markers.push_back(std::move(marker));
      ++i;
    }
    m_flying.push_back(std::move(markers));
  }
  // Matches the flight time; when it runs out, update swaps the flying markers for entry markers.
  m_assignCountdown = m_assignmentTime;
  m_assignRunning = true;
}

void cMainWaveMarker::buildEntryMarkers() {
  // The flight tweens still point at the markers that the next line frees.
  detachTweens(m_flyingTweener);
  m_flying.clear();
  for (const auto& [pathId, groups] : m_comingGroups) {
    auto entry = std::make_shared<cEntryPointMarkerExt>(groups, m_kinds, static_cast<int>(pathId),
                                                        m_world, m_camera, m_borders, m_flyingDelta,
                                                        m_maxDisplayed, m_worldElement);
    entry->placePointer();
    m_entries.push_back(std::move(entry));
  }
}

// Spreads a path's markers evenly around its border point, along the edge: sideways at the top and
// bottom, up and down at the other edges. With count 3 and a delta of 40 the offsets are -40, 0
// and 40.
Engine::cVector2 cMainWaveMarker::getFlyingMarkerPlace(int pathId, int index, int count) const {
  sBorderPoint border;
  if (!findBorderPoint(m_world, m_camera, pathId, m_borders, border)) return Engine::cVector2();
  const float i = static_cast<float>(index);
  const float spread = static_cast<float>(count - 1) * 0.5f;
  if (border.edge == sBorderPoint::kTop || border.edge == sBorderPoint::kBottom)
    return border.point + Engine::cVector2((i - spread) * m_flyingDelta.x, 0.0f);
  return border.point + Engine::cVector2(0.0f, (i - spread) * m_flyingDelta.y);
}

bool cMainWaveMarker::anyTweenRunning() const {
  return m_panelTweener.getTweenCount() > 0 || m_flyingTweener.getTweenCount() > 0 ||
         m_nextPanelTweener.getTweenCount() > 0;
}

void cMainWaveMarker::update(float dt) {
  if (!m_camera) return;
  // Skipping turns itself off once no tween is left. Until then a frame of 0.016 s counts as 16 s,
  // which carries the animations to their end within a few updates.
  if (m_skipAnimations) {
    m_skipAnimations = anyTweenRunning();
    if (m_skipAnimations) dt *= kSkipFactor;
  }
  for (const std::shared_ptr<cEntryPointMarkerExt>& entry : m_entries) entry->update(dt);
  // The start delay holds back the tweens and countdowns, but not the entries updated above.
  if (m_remainingDelay > 0.0f) {
    m_remainingDelay -= dt;
    return;
  }
  m_panelTweener.step(dt);
  m_flyingTweener.step(dt);
  m_nextPanelTweener.step(dt);
  if (m_appearRunning) {
    m_appearCountdown -= dt;
    if (m_appearCountdown <= 0.0f) {
      m_appearRunning = false;
      // Same order as in rebuildEntries, for the same reason. The return keeps this frame's time
      // from being taken off the countdown just started.
      launchFlyingMarkers();
      buildNextPanel();
      return;
    }
  }
  if (m_assignRunning) {
    m_assignCountdown -= dt;
    if (m_assignCountdown <= 0.0f) {
      m_assignRunning = false;
      buildEntryMarkers();
    }
  }
  // While markers are flying, the entries for their groups do not exist yet, so the removals keep
  // waiting.
  if (m_assignRunning) return;
  for (const std::shared_ptr<cEntryPointMarkerExt>& entry : m_entries) {
    for (auto it = m_pendingRemovals.begin(); it != m_pendingRemovals.end();) {
      // A removal is dropped only when an entry of its path accepts it; otherwise it stays queued
      // for the next update.
      if (it->pathId == entry->getPathId() && entry->removeGroup(it->enemyUnitId, it->key))
        it = m_pendingRemovals.erase(it);
      else
        ++it;
    }
  }
}

void cMainWaveMarker::draw() {
  // The comparison is exact: any zoom other than the minimum hides all the markers, and so does a
  // running skip.
  if (!m_camera || m_skipAnimations || m_camera->getZoom() != m_camera->getMinZoom()) return;
  for (const std::shared_ptr<cTypeMarker>& marker : m_panel) marker->drawAt(*marker->getPosition());
  for (const auto& path : m_flying)
    for (const std::shared_ptr<cTypeMarker>& marker : path) marker->drawAt(*marker->getPosition());
  for (const std::shared_ptr<cEntryPointMarkerExt>& entry : m_entries) entry->draw();
}

void cMainWaveMarker::onGroupSpawned(const int& pathId, const cWave::sEnemyGroup& group,
                                     const float& key) {
  onGroupSpawned(pathId, group.unitType, key);
}

void cMainWaveMarker::onGroupSpawned(int pathId, int enemyUnitId, float key) {
  bool removed = false;
  for (const std::shared_ptr<cEntryPointMarkerExt>& entry : m_entries)
    if (entry->getPathId() == pathId) removed = entry->removeGroup(enemyUnitId, key);
  // A group can spawn before its entry marker has been built. It is queued here, and update tries
  // it again.
  if (!removed) m_pendingRemovals.push_back({pathId, enemyUnitId, key});
}
