// The end of a mission: victory and defeat, the result written into the
// player's progress, the next mission opened, and the hero-tower collection
// phase that comes before the mission-over dialog.
#include <algorithm>
#include <string>

#include "Battle/BattleSave.h"
#include "Battle/cConstructionsManager.h"
#include "Battle/cGame.h"
#include "Battle/hud/cMissionOver.h"
#include "Battle/cWorld.h"
#include "Battle/tutorial/BattleTutorials.h"
#include "Battle/hud/cCollectHeroTowers.h"
#include "Battle/hud/cStatistic.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/enemies/cInterceptorsManager.h"
#include "Battle/towers/cBulletsManager.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Engine/TextUtils.h"
#include "Events/Notifications/cNotification.h"
#include "Progress/Currencies.h"
#include "Progress/GameStateKey.h"
#include "Progress/MissionScore.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cGameSoundManager.h"

namespace {

// Won perfectly with towers of the first kind only.
constexpr int kFirstKindOnlyAchievement = 9;
// Worlds with achievements of their own: every mission won (ids 0 to 2),
// every mission won perfectly (ids 3 to 5).
constexpr int kAchievementWorlds = 3;
// Result states of "world_%d_mission_%d_state".
constexpr int kOpen = 1;
constexpr int kLowOrLost = 5;
// The lesson of the hero-tower collection phase.
constexpr int kCollectionTutorial = 3;

void playSound(const char* name) {
  if (cGameSoundManager* sounds = cGameSoundManager::getInstance()) sounds->play(name, false);
}

// Missions of the world by state: perfect (4), good (3), finished (above 1).
void countMissions(const cGameState& state, int worldNumber, int missions, int* perfect,
                   int* good, int* finished) {
  *perfect = *good = *finished = 0;
  for (int m = 0; m < missions; ++m) {
    const int s = state.getIntValue(formatGameStateKey2(GameStateKeys::kWorldMissionState, worldNumber, m), 0);
    if (s == 4) ++*perfect;
    if (s == 3) ++*good;
    if (s > 1) ++*finished;
  }
}

// The stars the profile says the mission has paid so far; a stored count
// below 0 counts as none.
int storedMissionStars(const cGameState& state, int world, int mission) {
  return currency::clampAmount(static_cast<long long>(
      state.getIntValue(formatGameStateKey2(GameStateKeys::kWorldMissionStars, world, mission), 0)));
}

}  // namespace

void cGame::runVictory(float dt) {
  cGameState* state = cGameState::getInstance();
  if (!state || !m_world) return;
  if (m_statistic) m_statistic->update(dt);
  onMissionCompletedTutorials();
  if (m_towers) m_towers->setAutoRepair(false);
  deleteBattleSave();
  playSound("mission_completed");

  const int world = m_world->getWorldNumber();
  const int mission = state->m_currentMission;
  const int lives = state->m_lives;
  const int rank = std::clamp(state->getScoreRank(lives), 0, 4);
  m_resultState = rank <= 1 ? kLowOrLost : rank;
  const int prev = state->getIntValue(formatGameStateKey2(GameStateKeys::kWorldMissionState, world, mission), kOpen);
  m_previousStars = storedMissionStars(*state, world, mission);
  m_starsEarned = 0;
  const bool improved = (m_resultState > prev || prev == kLowOrLost) && m_resultState != kLowOrLost;
  if (improved) {
    if (prev == kOpen) state->addIntValue(getGameStateKeyName(GameStateKeys::kFinishMissionsCount), 1);
    m_starsEarned = currency::sum(m_world->getMoneyFinishForLevel(rank), -(long long)m_previousStars);
  } else {
    m_starsEarned = m_world->getMoneyFinishValue3();
    m_resultState = prev == kOpen ? kLowOrLost : prev;
  }
  const int available = currency::sum(m_world->getMoneyFinishTotal(), -(long long)m_previousStars);
  m_starsEarned = std::max(0, std::min(m_starsEarned, available));

  m_result = cMissionResult();
  m_result.m_lives = lives;
  m_result.m_missionNumber = mission + 1;
  m_result.m_starsEarned = m_starsEarned;
  m_result.m_previousState = prev;
  m_result.m_scoreRank = rank;
  m_result.m_worldTitle = Engine::wideToUtf8(m_world->getTitle());
  m_world->splitMoneyFinish(m_result.m_availableStars, available);
  cWorld::subtractFromParts(m_result.m_remainingStars, m_result.m_availableStars, m_starsEarned);
  m_result.m_worldScore = state->getWorldScore(unsigned(state->m_currentWorld));
  m_result.m_missionScore = score::missionScore(state->m_enemiesDestroyed, lives);
  // The world's score sums the best score of each of its missions.
  const int bestScore =
      state->getIntValue(formatGameStateKey2(GameStateKeys::kWorldMissionScore, world, mission), 0);
  if (m_result.m_missionScore > bestScore) {
    m_result.m_worldScore =
        score::raisedWorldScore(m_result.m_worldScore, bestScore, m_result.m_missionScore);
    state->setWorldScore(unsigned(state->m_currentWorld), m_result.m_worldScore);
    state->setIntValue(formatGameStateKey2(GameStateKeys::kWorldMissionScore, world, mission),
                       m_result.m_missionScore);
  }

  unlockNextMission();
  if (m_missionOver) m_missionOver->showResult(m_result);
  storeMissionResult();
  if (rank == 4 && m_towers && m_towers->isOnlyBasicTowers())
    if (cNotification* notifications = getNotifications()) {
      cNotificationRequest request;
      request.id = kFirstKindOnlyAchievement;
      notifications->addNotification(request);
    }

  const int missions = m_world->getMissionCount();
  int perfect = 0, good = 0, finished = 0;
  countMissions(*state, world, missions, &perfect, &good, &finished);
  // Each of the first three worlds has its own pair of achievements, by the
  // world's place in the campaign (0 for the first world).
  const int place = state->m_currentWorld;
  if (!isHolidayWorld(unsigned(place)) && missions > 0 && place >= 0 && place < kAchievementWorlds)
    if (cNotification* notifications = getNotifications()) {
      notifications->setAchievementProgress(place, float(finished * 100) / float(missions));
      notifications->setAchievementProgress(place + kAchievementWorlds,
                                            float(perfect * 100) / float(missions));
    }
  enterCollectionState(8);
  state->saveGame();
}

void cGame::runDefeat() {
  cGameState* state = cGameState::getInstance();
  if (!state || !m_world) return;
  playSound("game_over");
  m_resultState = kLowOrLost;
  const int world = m_world->getWorldNumber();
  const int mission = state->m_currentMission;
  const int prev = state->getIntValue(formatGameStateKey2(GameStateKeys::kWorldMissionState, world, mission), kOpen);
  m_previousStars = storedMissionStars(*state, world, mission);
  m_starsEarned = m_world->getMoneyFinishValue4();
  if (prev != kLowOrLost && prev != kOpen) m_resultState = prev;
  const int available = currency::sum(m_world->getMoneyFinishTotal(), -(long long)m_previousStars);
  m_starsEarned = std::max(0, std::min(m_starsEarned, available));

  m_result = cMissionResult();
  m_result.m_lives = state->m_lives;
  m_result.m_missionNumber = mission + 1;
  m_result.m_starsEarned = m_starsEarned;
  m_result.m_previousState = prev;
  m_result.m_worldTitle = Engine::wideToUtf8(m_world->getTitle());
  m_world->splitMoneyFinish(m_result.m_availableStars, available);
  cWorld::subtractFromParts(m_result.m_remainingStars, m_result.m_availableStars, m_starsEarned);
  if (gameAppLink().setEventPlace) gameAppLink().setEventPlace(3, m_resultState);
  if (m_missionOver) m_missionOver->showResult(m_result);
  storeMissionResult();
  enterCollectionState(6);
  deleteBattleSave();
}

void cGame::storeMissionResult() {
  cGameState* state = cGameState::getInstance();
  if (!state || !m_world) return;
  const int world = m_world->getWorldNumber();
  const int mission = state->m_currentMission;
  state->setIntValue(formatGameStateKey2(GameStateKeys::kWorldMissionStars, world, mission),
                     currency::sum(m_previousStars, m_starsEarned));
  state->addIntValue(formatGameStateKey1(GameStateKeys::kWorldStars, world), m_starsEarned);
  state->setIntValue(formatGameStateKey2(GameStateKeys::kWorldMissionState, world, mission), m_resultState);
  currency::earn(ePlayerCurrency::kStars, m_starsEarned);
  state->saveGame();
}

void cGame::unlockNextMission() {
  cGameState* state = cGameState::getInstance();
  if (!state || !m_world) return;
  int world = m_world->getWorldNumber();
  int next = state->m_currentMission + 1;
  if (next >= m_world->getMissionCount()) {
    const int nextWorld = m_world->getNextWorldNumber();
    if (nextWorld <= 0 || getWorldIndex(nextWorld) < 0) return;
    const char* unlocked = getGameStateKeyName(GameStateKeys::kUnlockedWorlds);
    if (state->getIntValue(unlocked, 1) < nextWorld + 1)
      state->setIntValue(unlocked, nextWorld + 1);
    world = nextWorld;
    next = 0;
  }
  const char* key = formatGameStateKey2(GameStateKeys::kWorldMissionState, world, next);
  if (state->getIntValue(key, 0) == 0) state->setIntValue(key, kOpen);
}

void cGame::enterCollectionState(int nextState) {
  cGameState* state = cGameState::getInstance();
  m_state = (nextState == 6 || nextState == 7) ? kCollection : kCollectionWithManagement;
  setSpeedUp(false);
  if (m_bullets) m_bullets->clear();
  if (nextState != 7) {
    if (m_interceptors) m_interceptors->clear();
    if (m_enemies) m_enemies->clear();
    if (m_constructions) m_constructions->reset();
  }
  if (m_towers) m_towers->cancelFloatingTower();
  // The towers bar's management mode sets the game state's flag; the player
  // ends the phase by leaving it. The towers manager notes here whether the
  // field is empty, which decides whether leaving asks the hero question.
  if (m_state == kCollectionWithManagement) {
    if (m_towersBar)
      m_towersBar->setManagementMode(true);
    else if (state)
      state->m_heroManagement = false;
    if (m_towers) m_towers->refreshTowerDefinitions();
  }
  m_collectionPending = nextState;
  startCollectionBanners(nextState);
  if (m_world) m_world->setGameOverTint(nextState == 6 || nextState == 7);
}

// After a victory the banners fade in, stay and fade out; the other
// follow-ups start the sequence hidden.
void cGame::startCollectionBanners(int nextState) {
  if (!m_collection) return;
  m_collection->reset(nextState != 8);
  m_collection->m_nextState = nextState;
}

// One frame of the management phase: the towers bar and the towers take the
// player's input (a tower dragged from the field may go into a hero slot).
void cGame::stepManagement(float dt) {
  if (m_towersBar && m_towers) {
    bool fromHero = false;
    const int type = m_towersBar->update(dt, &fromHero);
    if (type >= 0)
      m_towers->startFloatingTower(type, cTowersManager::kFromHeroSlotManagement,
                                   m_towersBar->getDraggedWorldNumber());
  }
  if (m_towers) m_towers->update(dt);
  if (m_constructions) m_constructions->update(dt);
}

void cGame::runCollectionWithManagement(float dt) {
  cGameState* state = cGameState::getInstance();
  if (m_collection) m_collection->update(dt);
  const bool bannersDone = !m_collection || m_collection->getState() == cCollectHeroTowers::kHidden;
  if (bannersDone && m_towersBar && m_towersBar->isFieldInputFree())
    if (cTutorialManager* tutorials = state ? state->getTutorialManager() : nullptr)
      tutorials->startTutorial(kCollectionTutorial);
  stepManagement(dt);
  if (state && state->m_heroManagement) return;
  // No tower stood on the field as the phase began (or one was swapped for
  // a hero tower): nothing to confirm.
  if (!m_towers || m_towers->isHeroTowerSwapped()) {
    if (gameAppLink().runBackup) gameAppLink().runBackup();
    finishCollection();
    return;
  }
  openConfirmation(
      "game/confirmation_hero.xml", [](void*) { if (cGame* g = getGame()) g->finishCollection(); },
      [](void*) {
        cGame* g = getGame();
        if (!g) return;
        g->enterCollectionState(g->m_collectionPending);
        if (g->m_collection) g->m_collection->stop();
      });
}

// Without management (after a defeat) the phase lasts until the banners are
// hidden: a quiet sequence is hidden at once.
void cGame::runCollection(float dt) {
  if (m_collection) m_collection->update(dt);
  if (!m_collection || m_collection->getState() == cCollectHeroTowers::kHidden) finishCollection();
}

void cGame::finishCollection() {
  cGameState* state = cGameState::getInstance();
  const int pending = m_collectionPending;
  m_state = pending;
  if (m_collection) m_collection->stop();
  if (pending == 8) {
    if (m_towersBar) m_towersBar->reloadHeroSlotsAndPanels();
    if (state) state->saveGame();
    if (m_missionOver) m_missionOver->show(true);
  } else if (pending == 6) {
    if (m_missionOver) m_missionOver->show(true);
    m_state = kMissionOverDialog;
    if (m_towersBar) m_towersBar->storeHeroSlots(true);
  }
  unlockNextMission();
  if (m_statistic) m_statistic->setShown(false);
  if (cTutorialManager* tutorials = state ? state->getTutorialManager() : nullptr)
    tutorials->removeTutorial(kCollectionTutorial);
  if (gameAppLink().runBackup) gameAppLink().runBackup();
}
