// The player's commands in a battle: pause and speed-up (buttons and keys),
// the back button, the confirmations, restarting, the next mission, leaving,
// consumables and currency conversion.
#include <cmath>
#include <string>
#include <utility>

#include "Battle/BattleSave.h"
#include "Battle/cConstructionsManager.h"
#include "Battle/cGame.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/hud/cInGameMenu.h"
#include "Battle/hud/cMissionOver.h"
#include "Battle/hud/cStatistic.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/towers/cTowersManager.h"
#include "Battle/tutorial/cLessonHold.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/iInput.h"
#include "Engine/iReportSystem.h"
#include "Engine/iSoundManager.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Progress/GameStateKey.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Widgets/cGameSoundManager.h"
#include "Widgets/cGlowCheckBox.h"
#include "Widgets/cStarsDialog.h"
#include "Widgets/cToolTip.h"
#include "tutorial/TutorialSteps.h"

namespace {

// Key codes of the keyboard device.
constexpr std::uint32_t kKeySpace = 57;
constexpr std::uint32_t kKey1 = 2;
constexpr std::uint32_t kKey2 = 3;
constexpr std::uint32_t kKeyPad1 = 79;
constexpr std::uint32_t kKeyPad2 = 80;

// Consumables: their ids are their game-state counter indexes.
constexpr int kFirstConsumable = 28;
constexpr int kLastConsumable = 33;
constexpr int kResurrections = 29;

// Tips shown at the pause and speed-up boxes.
constexpr int kPauseTip = 2;
constexpr int kSpeedUpTip = 9;

bool isConsumable(int id) { return id >= kFirstConsumable && id <= kLastConsumable; }

void resume(void*) {
  if (cGame* game = getGame()) game->onMenuResume();
}

std::string worldMissionId() {
  const cGameState* state = cGameState::getInstance();
  if (!state) return "0_0";
  return std::to_string(getWorldNumber(state->m_currentWorld)) + "_" +
         std::to_string(state->m_currentMission);
}

// A question whose layout cannot be loaded could never be answered, and the
// battle waits for the answer: it counts as declined at once.
bool unanswerable(cDialog* dialog, const char* layout) {
  if (dialog->isLoaded()) return false;
  Engine::debugPrint("(WW) cGame: the question '%s' could not be loaded; taken as declined",
                     layout);
  delete dialog;
  return true;
}

}  // namespace

// A tower carried from the bar or the hero deck is built only by the
// player letting it go on the field while the battle runs: whatever stops
// the battle under it (the pause, the in-game menu, a question) puts it back
// free, and the release that follows builds nothing.
void cGame::dropCarriedTower() {
  if (m_towers) m_towers->cancelFloatingTower();
}

bool cGame::applyPause() {
  cGameState* state = cGameState::getInstance();
  const bool wasPaused = state && state->m_paused;
  const bool paused = m_pauseBox ? m_pauseBox->isChecked() : (state && state->m_paused);
  if (state) state->setPaused(paused);
  if (paused && !wasPaused) dropCarriedTower();
  if (m_gui)
    if (auto* caption = dynamic_cast<guiTextUrgent*>(m_gui->getObject(kPausedCaption))) {
      caption->m_visible = paused;
      if (paused) caption->clear();
    }
  if (paused && m_enemies) m_enemies->stopEngineSounds();
  return paused;
}

bool cGame::setPause(bool paused) {
  const cGameState* current = cGameState::getInstance();
  const bool wasPaused = current && current->m_paused;
  if (m_pauseBox) m_pauseBox->setState(paused ? 1 : 0);
  if (cGameState* state = cGameState::getInstance()) state->setPaused(paused);
  const bool result = applyPause();
  if (result && !wasPaused) dropCarriedTower();
  if (result) setSpeedUp(false);
  return result;
}

void cGame::setSpeedUp(bool on) {
  if (m_speedUpBox) m_speedUpBox->setState(on ? 1 : 0);
  if (cGameState* state = cGameState::getInstance()) state->m_speedUp = on;
}

void cGame::pauseOnDeactivate() {
  dropCarriedTower();
  const cGameState* state = cGameState::getInstance();
  if (state && state->m_heroManagement) return;
  if (m_pauseBox) m_pauseBox->setState(1);
  applyPause();
  setSpeedUp(false);
}

namespace {
// A lesson's glow on a battle button. Its words go with the glow: once the
// player did it, "click here" would talk about what is done, and the next
// lesson's tip would wait behind it. While it glows, keepButtonTips keeps
// the words up.
void highlightBox(cGlowCheckBox* box, int tip, bool on) {
  if (!box) return;
  box->setGlowEnabled(on);
  cToolTip* tips = cToolTip::getInstance();
  if (!tips) return;
  if (on)
    tips->holdTip(unsigned(tip));
  else
    tips->releaseTip(unsigned(tip));
}

bool glows(const cGlowCheckBox* box) {
  return box && box->getWidgetGlow() && box->getWidgetGlow()->isEnabled();
}
}  // namespace

void cGame::highlightPauseButton(bool on) { highlightBox(m_pauseBox, kPauseTip, on); }

void cGame::highlightSpeedUpButton(bool on) { highlightBox(m_speedUpBox, kSpeedUpTip, on); }

void cGame::keepButtonTips() {
  keepButtonTip(m_pauseBox, kPauseTip);
  keepButtonTip(m_speedUpBox, kSpeedUpTip);
}

void cGame::keepButtonTip(cGlowCheckBox* box, int tip) {
  cToolTip* tips = cToolTip::getInstance();
  if (!tips || !glows(box)) return;
  // One balloon at a time: while the battle is not being played (its end,
  // its hero phase, the in-game menu or a question over it) or another
  // lesson holds it and says why, the button's words step aside unseen.
  if (m_state != kPlaying || hasOpenDialog() || cLessonHold::isAnyHolding()) {
    tips->withdrawTip(unsigned(tip));
    return;
  }
  // Clicks and keys do not close them; when they were taken away (the
  // in-game menu, a new screen size, another lesson's words) they are asked
  // for again where the button stands now, beside it and clear of the
  // battle's other buttons and the towers bar.
  tips->holdTip(unsigned(tip));
  if (tutorial_steps::tipPending(unsigned(tip))) return;
  ToolTipTarget around;
  around.target = ToolTipTarget::screenRectOf(box);
  if (around.target.getWidth() <= 0.0f || around.target.getHeight() <= 0.0f) return;
  around.keepShown(m_gui.get());
  tutorial_steps::keepBarClear(around);
  tips->show(unsigned(tip), around, false, true);
}

std::vector<cRect> cGame::controlRects() {
  ToolTipTarget controls;
  // The battle's buttons are not drawn in the hero phase.
  const cGameState* state = cGameState::getInstance();
  if (!(state && state->m_heroManagement)) controls.keepShown(m_gui.get());
  if (m_statistic) controls.keepShown(m_statistic->getGui());
  if (m_towersBar) m_towersBar->keepInViewWhenShown(controls);
  return std::move(controls.keepClear);
}

bool cGame::isControlAt(const Engine::cVector2& screen) {
  for (const cRect& control : controlRects())
    if (control.containsPoint(screen)) return true;
  return false;
}

void cGame::clearButtonLessons() {
  cToolTip* tips = cToolTip::getInstance();
  for (const auto& [box, tip] :
       {std::pair(m_pauseBox, kPauseTip), std::pair(m_speedUpBox, kSpeedUpTip)}) {
    if (!glows(box)) continue;
    if (tips) tips->withdrawTip(unsigned(tip));
    box->setGlowEnabled(false);
  }
}

bool cGame::hasOpenDialog() const {
  return (m_missionOver && m_missionOver->isShown()) || m_state == kInGameMenu ||
         m_confirmation != nullptr;
}

void cGame::handleButton(int id) {
  switch (id) {
    case kBackButton:
      if (cToolTip* tips = cToolTip::getInstance()) {
        tips->clearQueue();
        tips->hideCurrentTip();
      }
      m_state = kInGameMenu;
      dropCarriedTower();
      if (gameAppLink().updateAdsState) gameAppLink().updateAdsState();
      if (m_enemies) m_enemies->stopEngineSounds();
      if (m_inGameMenu) m_inGameMenu->show(true);
      break;
    case kPauseBox:
      if (applyPause()) setSpeedUp(false);
      break;
    case kSpeedUpBox: {
      const bool on = m_speedUpBox && m_speedUpBox->isChecked();
      // A lesson holds the battle: only resuming it (the pause button) lets
      // the battle go, and the lesson's words with it.
      if (cLessonHold::isAnyHolding()) {
        setSpeedUp(false);
        break;
      }
      setPause(false);
      setSpeedUp(on);
      break;
    }
    default:
      break;
  }
}

void cGame::handleKeys() {
  Engine::iInput* input = Engine::iInput::getInstance();
  if (!input) return;
  const std::uint32_t keys[6] = {kKeySpace, kKey1, kKeyPad1, kKey2, kKeyPad2, 0};
  bool pressed[6] = {};
  for (int i = 0; i < 5; ++i) {
    const bool down = input->isKeyDown(keys[i]);
    pressed[i] = down && !m_keysDown[i];
    m_keysDown[i] = down;
  }
  const cGameState* state = cGameState::getInstance();
  if (pressed[0]) setPause(!(state && state->m_paused));
  if (pressed[1] || pressed[2]) {
    setPause(false);
    setSpeedUp(false);
  }
  if ((pressed[3] || pressed[4]) && !cLessonHold::isAnyHolding()) {
    setPause(false);
    setSpeedUp(true);
  }
}

int cGame::consumableCount(const int& id) {
  const cGameState* state = cGameState::getInstance();
  if (!state || !isConsumable(id)) return 0;
  return state->getIntValue(getGameStateKeyName(unsigned(id)), 0);
}

void cGame::spendConsumable(const int& id, const int& amount) {
  cGameState* state = cGameState::getInstance();
  if (!state || !isConsumable(id)) return;
  state->addIntValue(getGameStateKeyName(unsigned(id)), -amount);
  if (gameAppLink().reportSupplyUse) gameAppLink().reportSupplyUse(id);
}

void spendResurrection() {
  if (cGameSoundManager* sounds = cGameSoundManager::getInstance())
    sounds->play("ras_voskrecshenie", false);
  cGameState* state = cGameState::getInstance();
  if (!state) return;
  state->addIntValue(getGameStateKeyName(kResurrections), -1);
  if (gameAppLink().reportSupplyUse) gameAppLink().reportSupplyUse(kResurrections);
  state->saveGame();
}

void cGame::setConfirmation(cDialog* dialog) {
  m_confirmation.reset(dialog);
  if (dialog) {
    dropCarriedTower();
    dialog->show(true);
  }
}

void cGame::openConfirmation(const char* layout, void (*confirm)(void*), void (*decline)(void*)) {
  auto* dialog = new cDialog(layout);
  if (unanswerable(dialog, layout)) {
    if (decline) decline(this);
    return;
  }
  dialog->setLeftButtonHandler(confirm, this);
  dialog->setRightButtonHandler(decline, this);
  setConfirmation(dialog);
}

void cGame::showNotEnoughDialog(const int& currency, const int& price, void (*confirm)(void*),
                                void (*decline)(void*), void* data) {
  static const char* const kFiles[3] = {"game/confirmation_nomoney.xml",
                                        "game/confirmation_nostars.xml",
                                        "game/confirmation_nocoins.xml"};
  if (currency < kMoney || currency > kCoins) return;
  const cGameState* state = cGameState::getInstance();
  const int balance = !state ? 0 : currency == kCoins ? state->getCoins() : state->getStars();
  // The layouts of stars and coins offer only the right button.
  auto* dialog = new cStarsDialog(kFiles[currency], price, balance);
  if (unanswerable(dialog, kFiles[currency])) {
    if (decline) decline(data);
    return;
  }
  if (confirm) dialog->setLeftButtonHandler(confirm, data);
  dialog->setRightButtonHandler(decline, data);
  setConfirmation(dialog);
}

void cGame::stopMusic() {
  if (Engine::iSoundManager* sound = Engine::iSoundManager::getInstance()) sound->stopMusic();
}

void cGame::quitToMainMenu() {
  m_exitCode = kExitMainMenu;
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance()) {
    const std::string id = worldMissionId();
    reports->endTimedEvent("play_mission", "world_mission_id", id.c_str(), "reason", "quit",
                           nullptr);
  }
}

void cGame::quitToMissionSelection() {
  if (m_towersBar) m_towersBar->storeHeroSlots(false);
  m_exitCode = kExitMissionSelection;
  stopMusic();
}

void cGame::onMenuQuit() {
  openConfirmation(
      "game/confirmation_exit.xml",
      [](void*) {
        if (cGame* g = getGame()) g->quitToMainMenu();
      },
      resume);
}

void cGame::onMenuResume() { m_state = kPlaying; }

void cGame::onMenuRestart() {
  openConfirmation(
      "game/confirmation_restart.xml",
      [](void*) {
        if (cGame* g = getGame()) g->restartMission(true);
      },
      resume);
}

void cGame::onMenuMissionSelection() {
  openConfirmation(
      "game/confirmation_exit.xml",
      [](void*) {
        cGame* g = getGame();
        const cGameState* state = cGameState::getInstance();
        if (g && !(state && state->m_tournamentBattle)) g->quitToMissionSelection();
      },
      resume);
}

void cGame::onMenuShop() {
  if (cGameState* state = cGameState::getInstance())
    state->setStringValue(getGameStateKeyName(GameStateKeys::kShopLastOpenedPage), "towers");
  m_exitCode = kExitShop;
}

void cGame::onMenuOptions() { m_exitCode = kExitOptions; }

void cGame::nextMission() {
  cGameState* state = cGameState::getInstance();
  if (!state || !m_world) return;
  const int next = state->m_currentMission + 1;
  if (next < m_world->getMissionCount()) {
    // A mission that cannot be started has sent the battle back to the
    // mission selection.
    if (startMission(next)) {
      state->setStringValue(getGameStateKeyName(GameStateKeys::kShopLastOpenedPage), "towers");
      m_exitCode = kExitShopAfterMission;
    }
    return;
  }
  const int nextWorld = m_world->getNextWorldNumber();
  const int nextIndex = nextWorld > 0 ? getWorldIndex(nextWorld) : -1;
  if (nextIndex < 0) {
    m_exitCode = kExitMissionSelection;
    stopMusic();
    return;
  }
  const char* unlocked = getGameStateKeyName(GameStateKeys::kUnlockedWorlds);
  if (state->getIntValue(unlocked, 1) < nextWorld + 1) state->setIntValue(unlocked, nextWorld + 1);
  const char* firstState = formatGameStateKey2(GameStateKeys::kWorldMissionState, nextWorld, 0);
  if (state->getIntValue(firstState, 0) == 0) state->setIntValue(firstState, 1);
  if (startWorld(nextIndex, 0)) {
    state->m_currentWorld = nextIndex;
    m_exitCode = kExitShopAfterMission;
  }
}

void cGame::restartMission(bool deleteSave) {
  if (m_towersBar) {
    m_towersBar->storeHeroSlots(true);
    m_towersBar->layoutPanels();
  }
  if (deleteSave) deleteBattleSave();
  const cGameState* state = cGameState::getInstance();
  if (!state || !m_world) return;
  m_state = kPlaying;
  if (m_missionOver) m_missionOver->show(false);
  if (m_inGameMenu) m_inGameMenu->show(false);
  // One that cannot be started again sends the battle back to the selection.
  startMission(state->m_currentMission);
}
