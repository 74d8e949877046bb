/*
 * Adapts the selection manager to the mode machine. The base loader brings in the precached group
 * step by step, and only once it is done does the manager load. Updates and drawing go straight to
 * the manager, whose update result is the screen's answer.
 */
#include "cSelectionScreen.h"

#include "App/EventPlace.h"
#include "BattleSave.h"
#include "Engine/PlatformHelpers.h"
#include "Menus/PerformanceLevel.h"
#include "Menus/selection/cSelectionManager.h"

namespace {

// Faster than this rating, and with the main menu's measured level above
// low, the screen loads in one step, without the bar.
constexpr float kFastDeviceRating = 3.2f;

}  // namespace

cSelectionScreen::cSelectionScreen() : m_manager(std::make_unique<cSelectionManager>()) {
  loadPrecacheGroup("selectionmanager");
  SelectionHooks hooks;
  hooks.hasBattleSave = App::hasBattleSave;
  hooks.readBattleSaveHeader = App::readBattleSaveHeader;
  hooks.deleteBattleSave = App::deleteBattleSave;
  m_manager->setHooks(hooks);
}

cSelectionScreen::~cSelectionScreen() = default;

void cSelectionScreen::beginLoading() {
  // The comparison is strict: a rating of exactly 3.2 does not turn the bar off, nor does level 0
  // at any rating.
  if (Engine::getPerformanceRating() > kFastDeviceRating && getPerformanceLevel() > 0)
    setShowProgress(false);
  collectPrecacheList();
}

bool cSelectionScreen::loadStep() {
  if (!cResourceLoader::loadStep()) return false;
  m_manager->load();
  App::setEventPlace(1, 0);
  return true;
}

void cSelectionScreen::unloadResources() {
  cResourceLoader::unloadResources();
  m_manager->unload();
}

int cSelectionScreen::update(float dt) { return m_manager->update(dt); }

void cSelectionScreen::draw() { m_manager->draw(); }

void cSelectionScreen::setScreenState(int state) {
  // Any other value is ignored and leaves the page chosen before.
  if (state == cSelectionManager::kWorlds || state == cSelectionManager::kMissions)
    m_manager->m_initialState = state;
}
