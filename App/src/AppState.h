// The application's file-level state, shared by its callbacks, the mode
// machine, the staged creation and the exit question. There is no
// application object: onInit starts from a clean state, onShutdown leaves one.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "App/GameObjects.h"
#include "App/ModeMachine.h"
#include "App/cModeScreen.h"
#include "App/iLoadingProgress.h"
#include "Events/cReminder.h"
#include "Shop/cTransactions.h"
#include "cExitQuestion.h"
#include "cResourceUpdater.h"

namespace App {

// The game's long-lived objects (GameObjects.cpp): the table, in creation
// order, and the stage of each of its rows.
struct GameObjectTable {
  explicit GameObjectTable(std::vector<GameObjectRow> rows);
  std::vector<int> stages;
  Engine::cServiceTable objects;
};

struct ApplicationState {
  int appState = kFirstFrame;
  int currentMode = kNoMode;
  int creationStage = 0;
  bool gameObjectsCreated = false;
  bool globalPause = false;
  bool rendererReady = false;
  // The shop and the options: the mode they were opened over.
  int modeBehind = kNoMode;
  bool shopAfterMission = false;
  bool optionsFromBattle = false;
  // The battle's resources are loaded (mode 3 entered and not unloaded).
  bool battleLoaded = false;
  int adsState = 0;
  // The progress summary last handed to the backup.
  std::string lastBackupSummary;
  // Whether progress summaries are handed to the backup.
  bool backupsEnabled = true;

  std::unique_ptr<iLoadingProgress> loadingProgressBar;
  // Indexed by mode; every screen is the application's.
  std::array<std::unique_ptr<cModeScreen>, kModeCount> screens;
  std::unique_ptr<cExitQuestion> exitQuestion;
  // While it exists, the frame runs and draws nothing else.
  std::unique_ptr<cResourceUpdater> resourceUpdater;
  // Made at the first creation stage; shut-down deletes its rows.
  std::unique_ptr<GameObjectTable> gameObjects;
  bool particlesCreated = false;
  std::map<int, std::string> achievementNames;
  std::unique_ptr<cReminder> reminder;
  // The store purchase's progress dialog; nothing in the game makes one.
  std::unique_ptr<cTransactions> transactionsDialog;
};

ApplicationState& state();
// Back to the state of a program that just started (keeps the factories).
void resetState();

// The running frame's order (ModeMachine.cpp).
void advanceAppState();
void runModeStep(float dt);
void drawCurrentMode();
// Main menu "play" on a profile's first game, once its progress is set up:
// the menu darkens, then the comics and the first battle follow.
void beginFirstLaunch();

// Exit question (ExitQuestion.cpp): answers an open question; true when one
// was open (nothing else runs in that frame).
bool updateExitQuestion(float dt);
void drawExitQuestion();

// Staged creation and shut-down of the objects (GameObjects.cpp).
void createFirstFrameObjects();
void deleteGameObjects();

}  // namespace App
