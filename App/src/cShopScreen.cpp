/*
 * Prepares the shop view and connects it to the application. The constructor fills the shared
 * link; loading steps run until the resources are in, and then the view learns where it was opened
 * from and loads its layout.
 */
#include "cShopScreen.h"

#include "App/EventPlace.h"
#include "App/ModeMachine.h"
#include "App/ProgressHelpers.h"
#include "Engine/PlatformHelpers.h"
#include "Shop/ShopAppLink.h"
#include "Shop/cShopExtendedView.h"

namespace {

// Faster than this rating the screen loads in one step, without the bar.
constexpr float kFastDeviceRating = 3.2f;

// A battle exists while the shop stands over a loaded battle screen.
ShopAppLink makeShopAppLink() {
  ShopAppLink link;
  link.hasBattle = [] {
    return App::getModeBehind() == App::kBattle && App::getModeScreen(App::kBattle) != nullptr;
  };
  link.returnToModeBehind = [] { App::returnToModeBehind(); };
  link.switchToMissionSelection = [] { App::switchMode(App::kMissionSelection, true); };
  link.setEventPlace = [](int place, int detail) { App::setEventPlace(place, detail); };
  link.resetAdsState = [] { App::resetAdsState(); };
  return link;
}

}  // namespace

cShopScreen::cShopScreen() : m_view(std::make_unique<cShopExtendedView>()) {
  loadPrecacheGroup(cShopExtendedView::kPrecacheGroup);
  setShopAppLink(makeShopAppLink());
}

cShopScreen::~cShopScreen() {
  // The view goes first, while the hooks are still filled; only then does an empty link replace
  // them.
  m_view.reset();
  setShopAppLink(ShopAppLink());
}

void cShopScreen::beginLoading() {
  if (Engine::getPerformanceRating() > kFastDeviceRating) setShowProgress(false);
  collectPrecacheList();
}

bool cShopScreen::loadStep() {
  if (!cResourceLoader::loadStep()) return false;
  // Both values are taken anew at the end of each load, before the layout, because the mode behind
  // can differ between visits.
  m_view->m_returnMode = App::getModeBehind();
  m_view->m_showContinue = App::isShopAfterMission();
  m_view->loadLayout();
  return true;
}

void cShopScreen::unloadResources() {
  cResourceLoader::unloadResources();
  m_view->unloadResources();
}
