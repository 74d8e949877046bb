/*
 * Fills the shared tutorial link with small functions through which lessons question and steer the
 * battle, and empties it again. The functions capture nothing: they start from getGame() or from
 * the panel they are handed, so they hold no pointer to a battle that may be gone. Those for the
 * towers bar share one lookup helper. With no battle or no bar, a command does nothing and a query
 * answers null, false or the panel state for none.
 */
#include "GameTutorialLink.h"

#include "Battle/cGame.h"
#include "BattleUi/TutorialBattleLink.h"
#include "BattleUi/cTowerInfo.h"
#include "Towers/cHeroSlots.h"
#include "Towers/cTowersBarV1.h"

namespace {

// Both steps can come up empty: there may be no battle, or a battle without this bar. Callers test
// the one result for both cases.
cTowersBarV1* bar() {
  cGame* game = getGame();
  return game ? game->getTowersBar() : nullptr;
}

}  // namespace

void connectTutorialLink() {
  TutorialBattleLink& link = tutorialBattleLink();
  link.isBattleLoaded = [] { return getGame() != nullptr; };
  link.hasOpenDialog = [] {
    const cGame* game = getGame();
    return game && game->hasOpenDialog();
  };
  link.setPause = [](bool on) {
    if (cGame* game = getGame()) game->setPause(on);
  };
  link.highlightPauseButton = [](bool on) {
    if (cGame* game = getGame()) game->highlightPauseButton(on);
  };
  link.highlightSpeedUpButton = [](bool on) {
    if (cGame* game = getGame()) game->highlightSpeedUpButton(on);
  };
  link.world = []() -> cWorld* {
    const cGame* game = getGame();
    return game ? game->getWorld() : nullptr;
  };
  link.panZoom = []() -> cPanZoom* {
    const cGame* game = getGame();
    return game ? game->getPanZoom() : nullptr;
  };

  link.slotButtonPosition = [](int slot, Engine::cVector2* out) {
    cTowersBarV1* towersBar = bar();
    // The slot is looked up first because the position call's result is not used here: false means
    // that out was not written by this function.
    if (!towersBar || !out || !towersBar->getTowerSlot(slot)) return false;
    towersBar->getSlotButtonPosition(slot, out);
    return true;
  };
  // The left panel carries the hero deck, the right one the tower slots.
  link.heroPanelState = [] {
    cTowersBarV1* towersBar = bar();
    // The state crosses the link as a plain int, and a missing bar is reported as kNone.
    return towersBar ? int(towersBar->leftSlide().m_state) : int(cTowersBarPanelSlide::kNone);
  };
  link.heroPanelToTarget = [] {
    if (cTowersBarV1* towersBar = bar()) towersBar->leftSlide().moveToTarget();
  };
  link.heroPanelToStart = [] {
    if (cTowersBarV1* towersBar = bar()) towersBar->leftSlide().moveToStart();
  };
  link.towersPanelToTarget = [] {
    if (cTowersBarV1* towersBar = bar()) towersBar->rightSlide().moveToTarget();
  };
  link.towersPanelToStart = [] {
    if (cTowersBarV1* towersBar = bar()) towersBar->rightSlide().moveToStart();
  };
  link.firstHeroSlotPosition = [](Engine::cVector2* out) {
    cTowersBarV1* towersBar = bar();
    // The hero slot is asked for by the number 1, and the bar's own answer decides whether the
    // position counts as found.
    return towersBar && out && towersBar->getHeroSlotButtonPosition(1, out);
  };
  link.dropTowerOnSlot = [](cTowerBase* tower, const Engine::cVector2& point) {
    cTowersBarV1* towersBar = bar();
    return towersBar && towersBar->dropTowerOnSlot(tower, point);
  };
  link.heroTowerPlaced = [] {
    cTowersBarV1* towersBar = bar();
    // The slots are a second optional step after the bar; if either is missing, the answer is that
    // no hero tower is placed.
    const cHeroSlots* slots = towersBar ? towersBar->getHeroSlots() : nullptr;
    return slots && slots->isTowerPlaced();
  };

  link.towerInfo = []() -> cTowerInfo* {
    const cGame* game = getGame();
    return game ? game->getTowerInfo() : nullptr;
  };
  // The panel hooks work on the pointer the caller passes in and do not look the battle up, so the
  // caller must not keep a panel beyond its battle.
  link.selectedTower = [](cTowerInfo* panel) { return panel ? panel->getTower() : nullptr; };
  link.setUpgradeGlow = [](cTowerInfo* panel, bool on) {
    if (panel) panel->setUpgradeGlow(on);
  };
  link.setRepairGlow = [](cTowerInfo* panel, bool on) {
    if (panel) panel->setRepairGlow(on);
  };
}

void disconnectTutorialLink() {
  TutorialBattleLink& link = tutorialBattleLink();
  // The application's hook is the application's: it stays.
  auto currentMode = std::move(link.currentMode);
  // Assigning a fresh link clears all the hooks at once, so a hook added to the struct later needs
  // no line of its own here.
  link = TutorialBattleLink{};
  link.currentMode = std::move(currentMode);
}
