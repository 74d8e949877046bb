#include "Progress/cTutorialManager.h"

#include "Progress/GameStateKey.h"
#include "Progress/cGameState.h"

namespace {
constexpr unsigned kShownKey = 15;
constexpr unsigned kAvailableKey = 16;

bool validType(int type) { return type >= 0 && type < cTutorialManager::kTypeCount; }
}  // namespace

cTutorialManager::cTutorialManager() { loadTutorialState(); }

void cTutorialManager::loadTutorialState() {
  cGameState* state = cGameState::getInstance();
  if (!state) return;
  m_shown = static_cast<std::uint32_t>(state->getIntValue(getGameStateKeyName(kShownKey), 0));
  m_available =
      static_cast<std::uint32_t>(state->getIntValue(getGameStateKeyName(kAvailableKey), 0));
}

void cTutorialManager::saveTutorialState() const {
  cGameState* state = cGameState::getInstance();
  if (!state) return;
  state->setIntValue(getGameStateKeyName(kShownKey), static_cast<int>(m_shown));
  state->setIntValue(getGameStateKeyName(kAvailableKey), static_cast<int>(m_available));
}

void cTutorialManager::setTutorialAvailable(int type, bool available) {
  if (!validType(type)) return;
  const std::uint32_t bit = 1u << type;
  m_available = available ? (m_available | bit) : (m_available & ~bit);
}

void cTutorialManager::markTutorialShown(int type) {
  if (validType(type)) m_shown |= 1u << type;
}

bool cTutorialManager::isTutorialAvailable(int type) const {
  return validType(type) && (m_available >> type) & 1u;
}

bool cTutorialManager::isTutorialShown(int type) const {
  return validType(type) && (m_shown >> type) & 1u;
}

cTutorial* cTutorialManager::startTutorial(int type) {
  if (!isTutorialAvailable(type) || isTutorialShown(type) || findTutorial(type)) return nullptr;
  m_active.push_back(std::make_unique<cTutorial>(*this, type));
  return m_active.back().get();
}

cTutorial* cTutorialManager::findTutorial(int type) const {
  for (const auto& step : m_active)
    if (step->getType() == type) return step.get();
  return nullptr;
}

void cTutorialManager::update(float dt) {
  for (const auto& step : m_active) step->update(dt);
}

void cTutorial::setStage(int stage) {
  m_stage = stage;
  m_timeInStage = 0.0f;
  if (stage == m_shownAtStage) m_manager.markTutorialShown(m_type);
}
