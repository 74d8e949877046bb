// The long-lived objects of the game, made in stages while the splash shows
// its pictures (one stage per frame, so the splash stays animated), and the
// factories that make the screens.
//
// Each screen comes from a factory; a factory that is empty (its subsystem is
// not part of the game yet) makes nothing, and its mode is then never
// entered. The game installs its own factories; tests install stand-ins.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Engine/cServiceTable.h"

class cBankDialog;
class cModeScreen;
class cRouletteView;
class cTransactions;
class iLoadingProgress;

namespace App {

struct GameObjectFactories {
  // Made on the first frame, before any screen (screens borrow it).
  std::function<iLoadingProgress*()> loadingProgressBar;
  // Made on the first frame; deleted when the splash mode is left.
  std::function<cModeScreen*()> splash;
  // Made by the staged creation; they live until shut-down.
  std::function<cModeScreen*()> mainMenu;
  std::function<cModeScreen*()> missionSelection;
  std::function<cModeScreen*()> battle;
  std::function<cModeScreen*()> shop;
  std::function<cModeScreen*()> options;
  // Made anew at every entry into the comics mode, deleted when it is left.
  std::function<cModeScreen*()> comics;
};

// The game's own factories.
GameObjectFactories defaultGameObjectFactories();
// Replaces the factories used from the next first frame on.
void setGameObjectFactories(const GameObjectFactories& factories);
const GameObjectFactories& getGameObjectFactories();

// One row of the game's objects: what it makes and deletes, and the creation
// stage (0 to 15) that makes it.
struct GameObjectRow {
  int stage;
  Engine::cServiceTable::Row row;
};

// The game's long-lived objects in creation order, stages ascending. The
// staged creation makes them in this order and shut-down deletes them in the
// reverse order: the event manager (with the analytics place), the dialogs
// manager, the game state (with the notification queue, the profile and the
// damaged-profile notice), the reminder, the supplies control, the purchase
// catalogue and listener, the particle effects, the main menu, selection,
// battle, shop and options screens, the game sound manager, the perks and the
// tooltip. Rows that are steps (decoding the sounds ahead, the achievement
// names) delete nothing.
std::vector<GameObjectRow> gameObjectRows();

// One stage of the creation; true once every object exists (and at once on
// every later call, creating nothing).
bool createGameObjectsStep();
// The bank and the chest roulette: the standard start-up makes neither. Code
// that wants one (a tool, a test) makes it (it registers itself:
// cBankDialog::getInstance, openRoulette reach it) and the application
// deletes it at shut-down.
// The hero slots' and the bank message's way to the bank, which opens the
// bank there is (none: nothing opens); onInit sets them, onShutdown clears
// them.
void setBankOpeners(bool on);
// The store purchase's progress dialog, held the same way: updated and drawn
// over every screen while held, deleted at shut-down. The game registers
// none; getTransactionsDialog is null until someone does.
void registerTransactionsDialog(cTransactions* dialog);
cTransactions* getTransactionsDialog();

// The achievement ids and the identifiers the achievements system knows them by.
void fillAchievementNames();
const std::map<int, std::string>& getAchievementNames();

}  // namespace App
