// The battle screen's life: load and unload, the start of a world, a mission
// and a wave, the frame's update with its state machine, the fixed-step
// simulation and the draw in layer order. Commands are in GameCommands.cpp,
// the end of a mission in GameMissionEnd.cpp, the save record in
// GameRecord.cpp.
#include "Battle/cGame.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "Battle/BattleSave.h"
#include "Battle/CurrencyConversion.h"
#include "Battle/cConstructionsManager.h"
#include "Battle/cDissolvingManager.h"
#include "Battle/cMissionManager.h"
#include "Battle/cPanZoom.h"
#include "Battle/cSaveReader.h"
#include "Battle/cWave.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/enemies/cEnemyWaveSpawner.h"
#include "Battle/enemies/cInterceptorsManager.h"
#include "Battle/hud/cCollectHeroTowers.h"
#include "Battle/hud/cHealthBar.h"
#include "Battle/hud/cInGameMenu.h"
#include "Battle/hud/cMainWaveMarker.h"
#include "Battle/hud/cMissionOver.h"
#include "Battle/hud/cStatistic.h"
#include "Battle/hud/cTowerInfo.h"
#include "Battle/hud/cWaveInfoEffect.h"
#include "Battle/towers/cBulletsManager.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Battle/tutorial/BattleTutorials.h"
#include "Battle/tutorial/cLessonHold.h"
#include "Engine/MathHelpers.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/iReportSystem.h"
#include "Engine/iXML.h"
#include "Events/Notifications/cNotification.h"
#include "Gfx/particles/ParticleHooks.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Progress/Currencies.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/BackKey.h"
#include "Widgets/BackgroundMusic.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cFloatingText.h"
#include "Widgets/cGlowCheckBox.h"

namespace {

constexpr const char* kLayout = "game/game.xml";
// Where the visual generator starts every mission (see startMission).
constexpr unsigned kBattleVisualSeed = 1;

bool g_shopRequested = false;

float readFloat(Engine::iXML* node, const char* name, float fallback) {
  if (!node) return fallback;
  const std::wstring& text = node->getAttribute(name);
  if (text.empty()) return fallback;
  float value = fallback;
  Engine::parseFloat(value, Engine::wideToUtf8(text));
  return std::isfinite(value) ? value : fallback;
}

void screenSpace() {
  if (gfxRenderer* renderer = gfxRenderer::getInstance()) {
    renderer->setViewScale(1.0f);
    renderer->setViewOffset(0.0f, 0.0f);
    renderer->applyViewTransform();
  }
}

}  // namespace

cGame* getGame() { return cGame::s_current; }

GameAppLink& gameAppLink() {
  static GameAppLink link;
  return link;
}

void cGame::requestShop() { g_shopRequested = true; }

bool cGame::takeShopRequest() { return std::exchange(g_shopRequested, false); }

cGame::cGame() = default;

cGame::~cGame() {
  if (m_loaded) unload();
  if (m_weather) delete m_weather;
}

bool cGame::load() {
  cGameState* state = cGameState::getInstance();
  if (state) state->m_heroManagement = false;
  m_state = kPlaying;
  m_exitCode = kStay;
  m_defeatHandled = false;
  buildGui();
  if (cExplodingManager* effects = cExplodingManager::getInstance()) effects->removeAllEffects();
  if (cNotification* notifications = getNotifications()) notifications->clearQueue();
  createManagers();
  s_current = this;
  m_loaded = true;
  connectLinks();
  if (state) startWorld(state->m_currentWorld, state->m_currentMission);
  if (m_state == kNotStarted) return true;
  setBackgroundMusic(nullptr);
  return true;
}

void cGame::buildGui() {
  m_gui = std::make_unique<guiManager>();
  m_pauseBox = m_speedUpBox = nullptr;
  const XmlHandle root = adoptXml(openLayout(kLayout));
  if (!root) {
    Engine::debugPrint("(WW) cGame: %s is missing; the battle has no buttons", kLayout);
    return;
  }
  // Rates the file leaves out (or makes non-positive) keep the values held.
  setCurrencyRates(readFloat(root.get(), "coins_to_stars", getCoinsToStarsRate()),
                   readFloat(root.get(), "stars_to_money", getStarsToMoneyRate()));
  Engine::iXML* node = nullptr;
  if (root->getChild("btnback", node)) m_gui->addObject(new guiButtonEx(kBackButton, node));
  node = nullptr;
  if (root->getChild("btnpausetitle", node)) {
    auto* caption = new guiTextUrgent(kPausedCaption, node);
    caption->m_visible = false;
    m_gui->addObject(caption);
  }
  node = nullptr;
  if (root->getChild("btnpause", node)) {
    m_pauseBox = new cGlowCheckBox(kPauseBox, root.get(), "btnpause");
    m_gui->addObject(m_pauseBox);
  }
  node = nullptr;
  if (root->getChild("btnspeedup", node)) {
    m_speedUpBox = new cGlowCheckBox(kSpeedUpBox, root.get(), "btnspeedup");
    m_gui->addObject(m_speedUpBox);
  }
  node = nullptr;
  float zoomIn = 1.0f, zoomInitial = 1.0f;
  if (root->getChild("zoom", node)) {
    zoomIn = readFloat(node, "zoom_in_factor", 1.0f);
    zoomInitial = readFloat(node, "zoom_initial", 1.0f);
  }
  node = nullptr;
  if (root->getChild("overlay", node))
    m_overlay = std::make_unique<gfxSprite>(root.get(), "overlay");
  node = nullptr;
  if (root->getChild("floating", node)) m_floatingText = std::make_unique<cFloatingText>(node);
  m_world = std::make_unique<cWorld>();
  m_panZoom = std::make_unique<cPanZoom>(m_world.get(), zoomIn, zoomInitial);
}

void cGame::createManagers() {
  m_dissolvings = std::make_unique<cDissolvingManager>();
  m_missionOver = std::make_unique<cMissionOver>();
  m_missionOver->setLeftButtonHandler([](void*) { if (cGame* g = getGame()) g->restartMission(true); },
                                      nullptr);
  m_missionOver->setRightButtonHandler([](void*) { if (cGame* g = getGame()) g->nextMission(); },
                                       nullptr);
  m_missionOver->setMissionSelectorHandler(
      [](void*) { if (cGame* g = getGame()) g->quitToMissionSelection(); }, nullptr);
  if (!m_world) m_world = std::make_unique<cWorld>();
  if (!m_panZoom) m_panZoom = std::make_unique<cPanZoom>(m_world.get(), 1.0f, 1.0f);
  m_spawner = std::make_unique<cEnemyWaveSpawner>(m_world.get());
  m_collection = std::make_unique<cCollectHeroTowers>();
  m_bullets = std::make_unique<cBulletsManager>();
  m_interceptors = std::make_unique<cInterceptorsManager>();
  m_waveInfo = std::make_unique<cWaveInfoEffect>();
  m_statistic = std::make_unique<cStatistic>();
  buildInGameMenu();
  m_towerInfo = std::make_unique<cTowerInfo>(m_world.get(), m_panZoom.get());
  m_healthBars = std::make_unique<cHealthBar>();
  m_towers = std::make_unique<cTowersManager>(m_world.get(), m_panZoom.get());
  m_towersBar = std::make_unique<cTowersBarV1>();
}

void cGame::buildInGameMenu() {
  m_inGameMenu = std::make_unique<cInGameMenu>();
  m_inGameMenu->setRightButtonHandler([](void*) { if (cGame* g = getGame()) g->onMenuResume(); },
                                      nullptr);
  m_inGameMenu->setRestartHandler([](void*) { if (cGame* g = getGame()) g->onMenuRestart(); },
                                  nullptr);
  m_inGameMenu->setQuitHandler(
      [](void*) { if (cGame* g = getGame()) g->onMenuMissionSelection(); }, nullptr);
  m_inGameMenu->setShopHandler([](void*) { if (cGame* g = getGame()) g->onMenuShop(); }, nullptr);
  m_inGameMenu->setOptionsHandler([](void*) { if (cGame* g = getGame()) g->onMenuOptions(); },
                                  nullptr);
  m_inGameMenu->setExitHandler(
      [](void*) {
        if (cGame* g = getGame()) g->onMenuQuit();
      },
      nullptr);
}

void cGame::connectLinks() {
  battleStateLink().state = [] { return s_current ? s_current->m_state : 0; };
  connectTowers();
}

// The towers work with the battle's tower panel, bars and towers bar.
void cGame::connectTowers() {
  m_towers->setHud(m_towerInfo.get(), m_healthBars.get());
  m_towers->setTowersBar(m_towersBar.get());
}

void cGame::disconnectLinks() {
  if (m_towers) {
    m_towers->setHud(nullptr, nullptr);
    m_towers->setTowersBar(nullptr);
  }
  battleStateLink() = BattleStateLink();
}

void cGame::unload() {
  if (!m_loaded) return;
  endBattleTutorials();
  clearButtonLessons();
  disconnectLinks();
  m_confirmation.reset();
  m_floatingText.reset();
  m_towersBar.reset();
  m_towers.reset();
  m_interceptors.reset();
  m_bullets.reset();
  m_enemies.reset();
  m_constructions.reset();
  m_dissolvings.reset();
  m_waveMarker.reset();
  m_towerInfo.reset();
  m_healthBars.reset();
  m_inGameMenu.reset();
  m_statistic.reset();
  m_collection.reset();
  m_waveInfo.reset();
  m_spawner.reset();
  m_world.reset();
  m_panZoom.reset();
  m_gui.reset();
  m_pauseBox = m_speedUpBox = nullptr;
  s_current = nullptr;
  m_loaded = false;
  if (cGameState* state = cGameState::getInstance()) state->saveGame();
}

// A mission that cannot be played (its world or its mission element is
// missing or damaged, or it has no wave that sends a unit, which nothing
// could end but leaving) is not started: one line names the world file and
// the mission, and the battle goes back to the mission selection at once.
// Nothing reaches the player's progress: no defeat or stars are recorded and
// an earlier battle save stays.
bool cGame::refuseMission(int worldIndex, int missionIndex, const char* why) {
  const std::string file = m_world ? m_world->getWorldFileName() : std::string();
  Engine::debugPrint("(EE) cGame: world %d mission %d could not be started ('%s': %s)", worldIndex,
                     missionIndex, file.c_str(), why);
  m_state = kNotStarted;
  m_exitCode = kExitMissionSelection;
  stopMusic();
  return false;
}

bool cGame::startWorld(int worldIndex, int missionIndex) {
  if (!m_world || !m_world->loadWorld(worldIndex)) {
    const std::string why = std::string("no such world in '") + worldsCatalogueName() + "'";
    return refuseMission(worldIndex, missionIndex, why.c_str());
  }
  if (cGameState* state = cGameState::getInstance()) state->m_currentWorld = worldIndex;
  if (m_towers) m_towers->loadWorldEntry();
  if (m_weather) delete m_weather;
  m_weather = nullptr;
  if (cExplodingManager* effects = cExplodingManager::getInstance()) {
    const std::string weather = getWeatherName(unsigned(worldIndex));
    if (!weather.empty()) {
      m_weather = effects->createExternalEmitter(weather.c_str(), nullptr, false);
      // The battle steps and draws its weather itself.
      if (m_weather) cExplodingManager::removeExternalEmitter(m_weather);
    }
  }
  m_constructions.reset();
  m_enemies.reset();
  m_constructions = std::make_unique<cConstructionsManager>();
  m_enemies = std::make_unique<cEnemyManager>();
  m_enemies->setWorld(m_world.get());
  return startMission(missionIndex);
}

bool cGame::startMission(int missionIndex) {
  // A wave (and a defeat) ends only once its effects have played, and how
  // long an effect plays comes from the visual generator (its variant, its
  // timer) and from its emitter's seed, the emitter's creation number in the
  // run. Every screen draws from both (the mission list more for a world
  // with more missions), so each mission starts them afresh: the battle then
  // plays the same whatever was shown before it.
  if (cExplodingManager* effects = cExplodingManager::getInstance()) {
    effects->removeAllEffects();
    effects->restartEmitterSeeds();
  }
  Engine::seedVisualRandom(kBattleVisualSeed);
  const int worldIndex = m_world ? m_world->getWorldIndex() : -1;
  if (!m_world || !m_world->loadMission(missionIndex))
    return refuseMission(worldIndex, missionIndex, "no such mission in the file");
  // A world without a tower tree cannot be won: no tower can be built.
  if (!hasTowerTree(m_world->getWorldNumber())) {
    const std::string why = "world " + std::to_string(m_world->getWorldNumber()) + " of '" +
                            worldsCatalogueName() + "' has no tower tree in '" +
                            towersHierarchyFileName() + "'";
    return refuseMission(worldIndex, missionIndex, why.c_str());
  }
  // Nor one whose towers bar offers no tower to build: the world has no
  // slots in the bar's layout, or the layout could not be read.
  if (!m_towersBar || m_towersBar->getTowerSlotCount() == 0) {
    const std::string why = "world " + std::to_string(m_world->getWorldNumber()) +
                            " has no tower slot in '" + cTowersBarV1::kLayoutPath +
                            "': its towers bar builds no tower";
    return refuseMission(worldIndex, missionIndex, why.c_str());
  }
  if (!m_world->hasRoad())
    return refuseMission(worldIndex, missionIndex,
                         "its level has no road (no background, or no path that can be built)");
  if (!m_world->hasPlayableWave()) {
    // Groups lost to a units file that lacks their enemies: that file is
    // where the fault may lie.
    std::string why = "no wave with a unit to send";
    const std::string units = cEnemyManager::getEnemyUnitsFile();
    if (m_world->droppedUnknownEnemies() && !units.empty())
      why += " (its enemy ids are not in '" + units + "')";
    return refuseMission(worldIndex, missionIndex, why.c_str());
  }
  // A new battle (the first, a retried one, the next mission) teaches from
  // where it stands: what the last one left unfinished goes, unseen, with
  // its glow and its words, and begins again below as in any new battle.
  endBattleTutorials();
  clearButtonLessons();
  cGameState* state = cGameState::getInstance();
  if (state) {
    const std::string key =
        "last_played_mission_in_world_" + std::to_string(m_world->getWorldNumber());
    state->setIntValue(key.c_str(), missionIndex);
    state->m_currentMission = missionIndex;
    state->m_lives = m_world->getStartLives();
    currency::set(ePlayerCurrency::kMoney, m_world->getMoneyStart());
  }
  m_waveMarker = std::make_unique<cMainWaveMarker>(m_world.get(), m_panZoom.get());
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance())
    reports->beginTimedEvent("play_mission");
  if (m_inGameMenu) m_inGameMenu->setMissionInfo(m_world->getTitle(), missionIndex);
  if (m_panZoom) m_panZoom->resetView();
  m_lastZoom = m_panZoom ? m_panZoom->getZoom() : 1.0f;
  clearBattleObjects();
  m_defeatHandled = false;
  if (m_towersBar) m_towersBar->reloadHeroSlotsAndPanels();
  if (state) {
    state->m_enemiesDestroyed = 0;
    state->m_moneySpent = 0;
  }
  if (m_statistic) {
    m_statistic->setShown(true);
    m_statistic->refresh();
  }
  setSpeedUp(false);
  if (m_pauseBox) m_pauseBox->setState(1);
  if (state) state->setPaused(true);
  applyPause();
  const int world = m_world->getWorldNumber();
  bool restored = false;
  if (isBattleSaveFor(world, missionIndex)) {
    restored = readBattleSave(world, missionIndex, saveSections());
  }
  if (!restored) {
    // A fresh start: whatever was saved before (another mission's battle)
    // cannot be resumed any more.
    deleteBattleSave();
    beginWave(0);
  }
  startBattleTutorials(state && state->m_tournamentBattle);
  if (gameAppLink().setEventPlace) gameAppLink().setEventPlace(2, 0);
  return true;
}

bool cGame::beginWave(int waveIndex) {
  m_state = kPlaying;
  cGameState* state = cGameState::getInstance();
  const bool tournament = state && state->m_tournamentBattle;
  if (!m_world) return false;
  if (waveIndex >= int(m_world->getWaveCount()) && !tournament) return false;
  if (state) state->m_currentWave = waveIndex;
  // The first wave's start is the mission's start: a save of it would only
  // start the mission afresh, so there is something to resume only from the
  // second wave on.
  if (state && !state->m_skipNextBattleSave && waveIndex > 0) writeSave();
  m_world->startWave(waveIndex);
  if (m_statistic) m_statistic->setWave(waveIndex + 1, int(m_world->getWaveCount()));
  if (m_waveInfo) m_waveInfo->show(waveIndex + 1);
  if (!m_waveMarker) m_waveMarker = std::make_unique<cMainWaveMarker>(m_world.get(), m_panZoom.get());
  m_waveMarker->rebuildEntries(false);
  if (state) state->m_skipNextBattleSave = false;
  return true;
}

void cGame::clearBattleObjects() {
  if (m_towers) m_towers->clear();
  if (m_bullets) m_bullets->clear();
  if (m_interceptors) m_interceptors->clear();
  if (m_dissolvings) m_dissolvings->clear();
  if (m_enemies) m_enemies->clear();
  if (m_constructions) m_constructions->reset();
}

int cGame::update(float dt) {
  const int code = updateFrame(dt);
  // After the frame, so that a dialog it opened takes the words away before
  // they are drawn over it.
  keepButtonTips();
  return code;
}

int cGame::updateFrame(float dt) {
  cGameState* state = cGameState::getInstance();
  if (!state || !m_loaded) return kStay;
  if (m_confirmation) {
    cDialog* slot = m_confirmation.get();
    const bool done = slot->update(dt);
    // A handler may have put another dialog into the slot; only the one
    // that finished goes.
    if (done && m_confirmation.get() == slot &&
        (slot->getPressedId() == cDialog::kLeftButtonId ||
         slot->getPressedId() == cDialog::kRightButtonId || !slot->isShown()))
      m_confirmation.reset();
    return kStay;
  }
  const float multiplier = state->m_speedUp ? float(state->m_speedUpFactor) : 1.0f;
  if (m_weather) m_weather->update(dt);
  const float scaled = multiplier * dt;
  if (m_floatingText) m_floatingText->update(scaled);
  if (m_waveInfo) m_waveInfo->update(dt);
  const bool dialogShown = m_missionOver && m_missionOver->isShown();
  // While a lesson holds the battle the speed-up cannot start it: the box
  // shows that it is out of use.
  if (m_speedUpBox) m_speedUpBox->m_enabled = !cLessonHold::isAnyHolding();
  if (!state->m_heroManagement && !dialogShown && m_state != kInGameMenu && m_gui) {
    int id = m_gui->update(dt, nullptr);
    if (id == 0 && isBackRequested()) {
      setBackRequested(false);
      id = kBackButton;
    }
    handleButton(id);
    if (takeShopRequest()) return kExitShop;
  }
  switch (m_state) {
    case kPlaying:
      if (m_waveMarker) m_waveMarker->update(scaled);
      if (m_statistic) m_statistic->update(dt);
      handleKeys();
      simulate(scaled);
      return m_exitCode;
    case kInGameMenu:
      if (m_inGameMenu && m_inGameMenu->isShown()) {
        m_inGameMenu->update(dt);
        if (!m_inGameMenu->isShown()) {
          // Closed this frame: the code it set goes to the application once.
          if (gameAppLink().resetAdsState) gameAppLink().resetAdsState();
          const int code = m_exitCode;
          m_exitCode = kStay;
          return code;
        }
        // The shop and the options open over the battle with the menu left
        // open behind them: their code goes out once, or the overlay would
        // open again each time the battle comes back.
        const int code = m_exitCode;
        m_exitCode = kStay;
        return code;
      } else if (m_state == kInGameMenu && !m_confirmation) {
        m_state = kPlaying;
      }
      return m_exitCode;
    case kWaveFinished:
      if (beginWave(state->m_currentWave + 1)) return m_exitCode;
      runVictory(dt);
      return m_exitCode;
    case kCollectionWithManagement:
      runCollectionWithManagement(dt);
      return m_exitCode;
    case kCollection:
      runCollection(dt);
      return m_exitCode;
    case kMissionOverDialog:
      if (m_missionOver && m_missionOver->update(dt) && !m_missionOver->isShown()) {
        const int code = m_exitCode;
        m_exitCode = kStay;
        return code;
      }
      return m_exitCode;
    default:
      return m_exitCode;
  }
}

bool cGame::anyEffectRunning() const {
  const cExplodingManager* effects = cExplodingManager::getInstance();
  if (!effects) return false;
  // An effect that repeats for ever never ends: waiting for it would hold
  // the wave (or the defeat) for good.
  for (const cEmitter* emitter : effects->getEmitters())
    if (emitter->m_loops != -1) return true;
  return false;
}

void cGame::simulate(float scaledTime) {
  cGameState* state = cGameState::getInstance();
  if (!state) return;
  g_particleTimeScale = scaledTime / kStep;
  float remaining = scaledTime;
  while (remaining > 0.0f && m_state == kPlaying) {
    const float step = std::min(remaining, kStep);
    remaining -= step;
    if (state->m_lives < 1) {
      if (!anyEffectRunning() && !m_defeatHandled) {
        m_defeatHandled = true;
        runDefeat();
      }
      continue;
    }
    if (m_towersBar && m_towers) {
      bool fromHero = false;
      const int type = m_towersBar->update(step, &fromHero);
      if (type >= 0)
        m_towers->startFloatingTower(type, fromHero ? cTowersManager::kFromHeroSlot
                                                    : cTowersManager::kFromTowerSlot,
                                     m_towersBar->getDraggedWorldNumber());
    }
    if (m_towers) m_towers->update(step);
    if (state->m_paused) continue;
    // The anti-tank lesson's clock and stages move with the battle only.
    updateAntitankTutorial();
    if (m_dissolvings) m_dissolvings->update(step);
    if (m_enemies) m_enemies->update(step);
    if (m_bullets) m_bullets->update(step);
    if (m_interceptors) m_interceptors->update(step);
    if (m_constructions) m_constructions->update(step);
    if (m_world) m_world->update(step);
    cMissionManager* mission = m_world ? m_world->getMissionManager() : nullptr;
    if (mission && mission->isAllReleased() && !anyEffectRunning() && m_enemies &&
        m_enemies->getUnits().empty())
      m_state = kWaveFinished;
  }
  g_particleTimeScale = 1.0f;
}

void cGame::draw() {
  if (!m_loaded) return;
  drawField();
  if (m_waveMarker) m_waveMarker->draw();
  if (m_statistic) m_statistic->draw();
  if (m_towersBar) m_towersBar->draw();
  if (m_gui && !(cGameState::getInstance() && cGameState::getInstance()->m_heroManagement))
    m_gui->draw();
  if (m_towers) m_towers->drawInfoPanel();
  if (m_waveInfo) m_waveInfo->draw();
  if (m_collection) m_collection->draw();
  if (m_missionOver) m_missionOver->draw();
  if (m_inGameMenu) m_inGameMenu->draw();
  if (m_confirmation) m_confirmation->draw();
}

void cGame::drawField() {
  if (!m_loaded) return;
  // A screen of another size (fullscreen on or off): the camera covers the
  // new screen from the middle of the field, and what points at the
  // field's edges follows it.
  if (gfxRenderer::screenSizeChanged()) {
    if (m_panZoom) {
      m_panZoom->resetView();
      if (m_waveMarker) m_waveMarker->followCamera();
    }
  }
  if (m_panZoom && m_panZoom->getZoom() != m_lastZoom) m_lastZoom = m_panZoom->getZoom();
  if (m_panZoom) m_panZoom->apply();
  if (m_world) m_world->drawBackgroundCached();
  if (m_dissolvings) m_dissolvings->draw();
  if (m_constructions) m_constructions->draw(true);
  if (m_enemies) m_enemies->drawUnitsUnderBridges();
  if (m_world) {
    m_world->drawCells(true);
    m_world->drawCells(false);
  }
  // Platforms first: the guns, heads and bars of every tower stand on them.
  if (m_towers) {
    m_towers->drawPlatforms();
    m_towers->drawTowerLayers();
  }
  if (m_bullets) m_bullets->drawGroundPass();
  if (m_constructions) m_constructions->draw(false);
  if (m_enemies) m_enemies->drawUnits();
  if (m_interceptors) m_interceptors->draw();
  if (m_bullets) m_bullets->drawAirPass();
  if (m_enemies) m_enemies->drawHealthBars();
  if (cExplodingManager* effects = cExplodingManager::getInstance()) effects->drawEffects();
  if (m_floatingText) m_floatingText->draw();
  if (m_weather) m_weather->draw(-1);
  screenSpace();
  if (m_overlay && m_overlay->hasTexture()) {
    const float w = float(m_overlay->getDisplayedWidth());
    const float h = float(m_overlay->getDisplayedHeight());
    m_overlayScaleX = w > 0.0f ? float(gfxRenderer::screenWidth()) / w : 1.0f;
    m_overlayScaleY = h > 0.0f ? float(gfxRenderer::screenHeight()) / h : 1.0f;
    m_overlay->drawTransformed(Engine::cVector2(0.0f, 0.0f), 0.0f, m_overlayScaleX,
                               m_overlayScaleY);
  }
  // The dragged tower with its range, over the field again.
  if (m_panZoom && m_towers) {
    m_panZoom->apply();
    m_towers->drawFloatingTower();
    screenSpace();
  }
}
