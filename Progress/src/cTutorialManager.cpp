#include "Progress/cTutorialManager.h"

#include <algorithm>
#include <array>

#include "Engine/iResourceManager.h"
#include "Progress/GameStateKey.h"
#include "Progress/cGameState.h"

namespace {

bool validType(int type) { return type >= 0 && type < 32; }
std::uint32_t bitOf(int type) { return validType(type) ? 1u << type : 0u; }

// Stage count and shown-at stage of the lessons whose step is a bare
// cTutorial (the antitank step gets its numbers the same way).
struct MessageStep {
  int type;
  int stageCount;
  int shownAt;
};
constexpr MessageStep kMessageSteps[] = {{1, 3, 3}, {4, 2, 2},  {5, 3, 2},  {8, 2, 1},
                                         {9, 3, 3}, {10, 3, 2}, {12, 3, 3}};

// The battle's step makers, registered at start-up (they outlive managers:
// a profile switch makes a new manager).
std::array<TutorialStepMaker, cTutorialManager::kTypeCount> g_stepMakers;
std::array<TutorialStepMaker, cTutorialManager::kTypeCount>& stepMakers() { return g_stepMakers; }

}  // namespace

void setTutorialStepMaker(int type, TutorialStepMaker maker) {
  if (type >= 0 && type < cTutorialManager::kTypeCount) stepMakers()[type] = std::move(maker);
}

void clearTutorialStepMakers() {
  for (TutorialStepMaker& maker : stepMakers()) maker = nullptr;
}

// cTutorial -----------------------------------------------------------------------

void cTutorial::setStage(int stage) {
  if (stage >= m_shown_at_stage)
    if (cTutorialManager* tutorials = getTutorialManager()) tutorials->markTutorialShown(m_type);
  m_stage = stage;
  m_time_in_stage = 0.0f;
}

void cTutorial::setStageCount(int count) {
  m_stage_count = count;
  if (m_shown_at_stage == 0) m_shown_at_stage = count;
}

// cTutorialManager ----------------------------------------------------------------

cTutorialManager::cTutorialManager() {
  if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
    m_document.adopt(resources->getXML(kDocumentName));
}

cTutorialManager::~cTutorialManager() {
  clear();
  // Steps deleted while a walk was under way (a step deleting the manager's
  // owner is not expected, but nothing may leak).
  endWalk();
}

Engine::iXML* cTutorialManager::getDocument() const { return m_document.get(); }

cTutorial* cTutorialManager::createStep(int type) {
  for (const MessageStep& row : kMessageSteps) {
    if (row.type != type) continue;
    cTutorial* step = nullptr;
    if (const TutorialStepMaker& maker = stepMakers()[type]) step = maker(getDocument());
    // Every message lesson is a bare step; the antitank one needs the battle.
    if (!step && type != kAntitank) step = new cTutorial(type, getDocument());
    if (!step) return nullptr;
    step->setStageCount(row.stageCount);
    step->setShownAtStage(row.shownAt);
    return step;
  }
  if (type < 0 || type >= kTypeCount) return nullptr;
  const TutorialStepMaker& maker = stepMakers()[type];
  return maker ? maker(getDocument()) : nullptr;
}

cTutorial* cTutorialManager::startTutorial(int type) {
  const std::uint32_t bit = bitOf(type);
  if (!(m_available & bit) || (m_shown & bit) || (m_active & bit)) return nullptr;
  if (type == kTowerDeployment) {
    // Past the first mission the first lesson counts as seen without running.
    cGameState* state = cGameState::getInstance();
    if (state && state->m_currentMission > 0) {
      m_shown |= bit;
      return nullptr;
    }
  }
  cTutorial* step = createStep(type);
  if (!step) return nullptr;
  addTutorial(step);
  m_active |= bit;
  return step;
}

void cTutorialManager::addTutorial(cTutorial* step) {
  // The packs hint goes before the deployment lesson, so it is run and drawn
  // first; everything else goes to the end.
  auto at = m_steps.end();
  if (step->getType() == kPacks)
    at = std::find_if(m_steps.begin(), m_steps.end(),
                      [](const cTutorial* s) { return s->getType() == kTowerDeployment; });
  m_steps.insert(at, step);
}

cTutorial* cTutorialManager::findTutorial(int type) const {
  for (cTutorial* step : m_steps)
    if (step->getType() == type) return step;
  return nullptr;
}

bool cTutorialManager::isListed(const cTutorial* step) const {
  return std::find(m_steps.begin(), m_steps.end(), step) != m_steps.end();
}

void cTutorialManager::dispose(cTutorial* step) {
  m_steps.erase(std::remove(m_steps.begin(), m_steps.end(), step), m_steps.end());
  if (m_walking > 0) {
    m_retired.push_back(step);
    return;
  }
  // Unlisted first: the destructor may walk the steps (onTowerRemoved).
  delete step;
}

void cTutorialManager::endWalk() {
  // A destructor run from here may walk the steps again: only the outermost
  // call deletes, in the order the steps were taken out.
  if (m_walking > 0 || m_draining) return;
  m_draining = true;
  while (!m_retired.empty()) {
    cTutorial* step = m_retired.front();
    m_retired.erase(m_retired.begin());
    delete step;
  }
  m_draining = false;
}

void cTutorialManager::removeTutorial(int type) {
  m_active &= ~bitOf(type);
  if (cTutorial* step = findTutorial(type)) dispose(step);
}

void cTutorialManager::clear() {
  m_active = 0;
  // Taken out of the list before any is deleted: a destructor that calls
  // back finds the list empty.
  std::vector<cTutorial*> steps;
  steps.swap(m_steps);
  for (cTutorial* step : steps) {
    if (m_walking > 0)
      m_retired.push_back(step);
    else
      delete step;
  }
}

void cTutorialManager::update(float dt) {
  ++m_walking;
  // A snapshot: a step may start, remove or clear steps while it runs.
  const std::vector<cTutorial*> steps = m_steps;
  for (cTutorial* step : steps) {
    if (!isListed(step)) continue;
    step->update(dt);
    if (!isListed(step) || !step->isFinished()) continue;
    m_shown |= bitOf(step->getType());
    dispose(step);
  }
  --m_walking;
  endWalk();
}

void cTutorialManager::notifyAll() {
  // A new screen size (fullscreen switched, the battle's picture filling the
  // screen) keeps the running lessons: each step reads the places it points
  // at anew every frame, and a lesson dropped here would never be offered
  // again in this battle, leaving a first mission paused with no word.
  ++m_walking;
  const std::vector<cTutorial*> steps = m_steps;
  for (cTutorial* step : steps)
    if (isListed(step)) step->onNotify();
  --m_walking;
  endWalk();
}

void cTutorialManager::onTowerRemoved(const cTowerBase* tower) {
  ++m_walking;
  const std::vector<cTutorial*> steps = m_steps;
  for (cTutorial* step : steps)
    if (isListed(step)) step->onTowerRemoved(tower);
  --m_walking;
  endWalk();
}

void cTutorialManager::markTutorialShown(int type) { m_shown |= bitOf(type); }

bool cTutorialManager::isTutorialShown(int type) const { return (m_shown & bitOf(type)) != 0; }

bool cTutorialManager::isTutorialActive(int type) const { return (m_active & bitOf(type)) != 0; }

bool cTutorialManager::isTutorialAvailable(int type) const {
  return (m_available & bitOf(type)) != 0;
}

void cTutorialManager::setTutorialAvailable(int type, bool available) {
  const std::uint32_t bit = bitOf(type);
  m_available = available ? (m_available | bit) : (m_available & ~bit);
}

void cTutorialManager::loadTutorialState() {
  clear();
  cGameState* state = cGameState::getInstance();
  m_shown = state ? std::uint32_t(state->getIntValue(getGameStateKeyName(GameStateKeys::kTutorialAlreadyShown), 0)) : 0u;
  m_available =
      state ? std::uint32_t(state->getIntValue(getGameStateKeyName(GameStateKeys::kTutorialAvailable), 0)) : 0u;
  if (m_available == 0) m_available = kDefaultAvailable;
  m_active = m_shown;
}

void cTutorialManager::saveTutorialState() const {
  cGameState* state = cGameState::getInstance();
  if (!state) return;
  state->setIntValue(getGameStateKeyName(GameStateKeys::kTutorialAlreadyShown), static_cast<int>(m_shown));
  state->setIntValue(getGameStateKeyName(GameStateKeys::kTutorialAvailable), static_cast<int>(m_available));
}
