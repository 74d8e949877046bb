/*
 * Connects the battle to the mode machine: the base class loads the resources, the owned cGame
 * does the playing, and the link lets the battle reach application functions. Most methods forward
 * straight to the game.
 */
#include "cBattleScreen.h"

#include "App/EventPlace.h"
#include "App/ProgressHelpers.h"
#include "Battle/cGame.h"
#include "Engine/PlatformHelpers.h"
#include "Progress/cGameState.h"

namespace {

// Faster than this rating the battle loads in one step, without the bar.
constexpr float kFastDeviceRating = 3.2f;

}  // namespace

cBattleScreen::cBattleScreen() : m_game(std::make_unique<cGame>()) {
  loadPrecacheGroup("game");
  GameAppLink& link = gameAppLink();
  link.setEventPlace = [](int place, int detail) { App::setEventPlace(place, detail); };
  link.runBackup = [] { App::runBackup(false); };
  link.updateAdsState = [] { App::updateAdsState(); };
  link.resetAdsState = [] { App::resetAdsState(); };
  // The address is that of the lambda's own parameter, so it is valid only during this call.
  link.reportSupplyUse = [](int key) { App::reportSupplyUse(&key); };
}

cBattleScreen::~cBattleScreen() {
  // The game goes first, so the link's functions are still set while it is destroyed.
  m_game.reset();
  gameAppLink() = GameAppLink();
}

void cBattleScreen::beginLoading() {
  if (Engine::getPerformanceRating() > kFastDeviceRating) setShowProgress(false);
  collectPrecacheList();
}

bool cBattleScreen::loadStep() {
  // The game's load starts only once the precaching is complete, and is then repeated on each poll
  // until it reports true.
  if (!cResourceLoader::loadStep()) return false;
  return m_game->load();
}

void cBattleScreen::unloadResources() {
  cResourceLoader::unloadResources();
  m_game->unload();
}

int cBattleScreen::update(float dt) { return m_game->update(dt); }

void cBattleScreen::draw() { m_game->draw(); }

void cBattleScreen::drawBehindOverlay() { m_game->drawField(); }

void cBattleScreen::onPause(bool paused) {
  // A battle that is still loading is not paused.
  if (paused && m_game->isLoaded()) m_game->pauseOnDeactivate();
}

void cBattleScreen::storeProgress() {
  if (cGameState* state = cGameState::getInstance()) state->saveGame();
}
