/*
 * Forwards the mode screen's calls to the one menu object and puts the base class's resource
 * loading in front of the menu's own. The constructor sets the hooks, so they are in place before
 * beginLoading. The precache list is then loaded before the menu takes its first step.
 */
#include "cMainMenuScreen.h"

#include "App/ModeMachine.h"
#include "App/ProgressHelpers.h"
#include "BattleSave.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/cProfile.h"
#include "Menus/PerformanceLevel.h"
#include "Menus/cCredits.h"
#include "Menus/cMainMenu.h"

namespace {

// Faster than this rating, with a level above low, the menu loads in one step.
constexpr float kFastDeviceRating = 3.2f;

}  // namespace

cMainMenuScreen::cMainMenuScreen() : m_menu(std::make_unique<cMainMenu>()) {
  loadPrecacheGroup(kPrecacheGroup);
  cMainMenu::Hooks hooks;
  hooks.showExitConfirmation = App::showExitConfirmation;
  hooks.updateAdsState = App::updateAdsState;
  hooks.hasBattleSave = App::hasBattleSave;
  hooks.deleteBattleSave = App::deleteBattleSave;
  m_menu->setHooks(hooks);
}

// Defaulted here because the unique_ptr needs the complete cMainMenu to delete it, and the header
// only declares that class.
cMainMenuScreen::~cMainMenuScreen() = default;

void cMainMenuScreen::beginLoading() {
  // This has to precede collectPrecacheList, which shows or hides the bar by the flag. With the
  // flag off, one call of the base loadStep empties the whole list.
  if (Engine::getPerformanceRating() > kFastDeviceRating && getPerformanceLevel() > 0)
    setShowProgress(false);
  collectPrecacheList();
  m_menu->beginLoading();
}

bool cMainMenuScreen::loadStep() {
  if (!cResourceLoader::loadStep()) return false;
  return m_menu->loadStep();
}

void cMainMenuScreen::unloadResources() {
  cResourceLoader::unloadResources();
  m_menu->unloadResources();
}

int cMainMenuScreen::update(float dt) { return m_menu->onButton(dt); }

void cMainMenuScreen::draw() { m_menu->draw(); }

void cMainMenuScreen::afterLoadStep() { m_menu->updateProfileButton(); }

void cMainMenuScreen::onPause(bool paused) { m_menu->setPaused(paused); }

cTemplateDialog* cMainMenuScreen::getCreditsDialog() { return m_menu->getCredits(); }

bool cMainMenuScreen::isAwaitingFirstProfile() const {
  return !Engine::cProfile::getInstance() && m_menu->getCreateProfileDialog();
}
