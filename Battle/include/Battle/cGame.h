// cGame: the battle screen. One object lives from start-up to shut-down; it
// is loaded (the whole battle built) each time the battle mode is entered
// and unloaded when it is left. While loaded, getGame() answers it and the
// rest of the game reaches the battle's managers through it.
//
// One frame: update (dialogs, the battle's buttons and keys, then the state
// machine below, which runs the simulation in fixed steps of at most 1/60 s)
// and draw (the field under the camera, then the HUD in screen space).
//
// States: 0 playing, 1 in-game menu, 2 wave finished, 4 hero-tower
// collection with tower management (after a victory), 5 collection without
// it (after a defeat), 8 mission-over dialog. Exit codes ask the application
// for another screen: 1 shop, 2 shop after a won mission, 3 mission
// selection, 4 options, 6 main menu (cModeScreen's battle codes).
//
// The mid-mission save is written at the start of every wave and read when
// a mission starts with a save of it (cGame::save / cGame::restore are the
// battle's own stream of that file, Battle/BattleSave.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Battle/BattleSave.h"
#include "Battle/GameAppLink.h"
#include "Battle/cMissionResult.h"
#include "Progress/iSerializable.h"

struct cRect;
class cBulletsManager;
class cCollectHeroTowers;
class cConstructionsManager;
class cDialog;
class cHealthBar;
class cInGameMenu;
class cInterceptorsManager;
class cMainWaveMarker;
class cStatistic;
class cTowerInfo;
class cTowersManager;
class cTowersBarV1;
class cWaveInfoEffect;
class cDissolvingManager;
class cEmitter;
class cEnemyManager;
class cEnemyWaveSpawner;
class cFloatingText;
class cGlowCheckBox;
class cMissionOver;
class cPanZoom;
class cWorld;
class gfxSprite;
class guiManager;
namespace Engine {
struct cVector2;
class iFile;
}  // namespace Engine

class cGame : public iSerializable {
 public:
  enum State : int {
    kPlaying = 0,
    kInGameMenu = 1,
    kWaveFinished = 2,
    kCollectionWithManagement = 4,
    kCollection = 5,
    kMissionOverDialog = 8,
    // The mission could not be started: the battle only leaves.
    kNotStarted = 9,
  };
  enum ExitCode : int {
    kStay = 0,
    kExitShop = 1,
    kExitShopAfterMission = 2,
    kExitMissionSelection = 3,
    kExitOptions = 4,
    kExitMainMenu = 6,
  };
  // The battle's own buttons, by their ids in "game/game.xml".
  enum ButtonId : int { kBackButton = 1, kPausedCaption = 2, kPauseBox = 3, kSpeedUpBox = 4 };
  // Currencies of showNotEnoughDialog (and of convertCurrency,
  // Battle/CurrencyConversion.h, at the rates "game/game.xml" gives).
  enum Currency : int { kMoney = 0, kStars = 1, kCoins = 2 };
  static constexpr float kStep = 1.0f / 60.0f;

  cGame();
  virtual ~cGame();
  cGame(const cGame&) = delete;
  cGame& operator=(const cGame&) = delete;

  // Builds the battle (after the application loaded its resources) and
  // starts the game state's current world and mission, paused. True when
  // the battle is built.
  bool load();
  void unload();
  bool isLoaded() const { return m_loaded; }

  int update(float dt);
  // The field and everything on it, then the bars, panels and dialogs.
  void draw();
  // The field and everything on it alone.
  void drawField();
  void simulate(float scaledTime);

  bool startWorld(int worldIndex, int missionIndex);
  bool startMission(int missionIndex);
  bool beginWave(int waveIndex);

  // Commands.
  bool applyPause();
  bool setPause(bool paused);
  void setSpeedUp(bool on);
  void pauseOnDeactivate();
  // A lesson's glow and tip on the pause or speed-up button; off, both go.
  void highlightPauseButton(bool on);
  void highlightSpeedUpButton(bool on);
  void onHeavyShot(int) {}
  bool hasOpenDialog() const;
  // Whether a control or panel of the battle's screen stands at the screen
  // point: its buttons, the counters and the towers bar with the hero deck,
  // where the bar stands once shown (it slides away while a tower is
  // carried). A tower let go there was brought back, not put on the field.
  bool isControlAt(const Engine::cVector2& screen);
  // The screen rectangles of those controls and panels.
  std::vector<cRect> controlRects();
  // The player's stock of a supply (ids 28..33) in the game state, and a
  // use of it (reported to App); they need no loaded battle.
  static int consumableCount(const int& id);
  static void spendConsumable(const int& id, const int& amount);
  void nextMission();
  void restartMission(bool deleteSave);
  void quitToMainMenu();
  void quitToMissionSelection();
  void openConfirmation(const char* layout, void (*confirm)(void*), void (*decline)(void*));
  // Opens the "not enough" dialog of that currency with the price; the
  // handlers run on confirmation or cancellation (null: none).
  void showNotEnoughDialog(const int& currency, const int& price, void (*confirm)(void*),
                           void (*decline)(void*), void* data);
  // Puts the given dialog into the confirmation slot (replacing what is
  // there) and shows it; the battle owns it from now on.
  void setConfirmation(cDialog* dialog);
  // The in-game menu's commands (its buttons call these).
  void onMenuQuit();
  void onMenuResume();
  void onMenuRestart();
  void onMenuMissionSelection();
  void onMenuShop();
  void onMenuOptions();

  // Mission end.
  void storeMissionResult();
  void unlockNextMission();
  void enterCollectionState(int nextState);
  void finishCollection();

  // The battle's record in the mid-mission save.
  void save(Engine::iFile* file) override;
  void restore(Engine::iFile* file) override;
  // Whether the reader holds a battle record a battle can reach: a wave from 0
  // to lastWave, a world and towers stream that pass their checks.
  static bool check(class cSaveReader& reader, std::int32_t lastWave);
  // Writes the mid-mission save now (the battle's sections).
  bool writeSave();
  // The sections of the mid-mission save, with the checks of this mission.
  std::vector<sBattleSaveSection> saveSections();

  float getFreezeFactor() const { return m_freezeFactor; }
  int getState() const { return m_state; }
  int getExitCode() const { return m_exitCode; }
  cWorld* getWorld() const { return m_world.get(); }
  cPanZoom* getPanZoom() const { return m_panZoom.get(); }
  cEnemyManager* getEnemyManager() const { return m_enemies.get(); }
  cConstructionsManager* getConstructionsManager() const { return m_constructions.get(); }
  cTowersManager* getTowersManager() const { return m_towers.get(); }
  cTowersBarV1* getTowersBar() const { return m_towersBar.get(); }
  cBulletsManager* getBulletsManager() const { return m_bullets.get(); }
  cInterceptorsManager* getInterceptorsManager() const { return m_interceptors.get(); }
  cStatistic* getStatistic() const { return m_statistic.get(); }
  cInGameMenu* getInGameMenu() const { return m_inGameMenu.get(); }
  cTowerInfo* getTowerInfo() const { return m_towerInfo.get(); }
  cMainWaveMarker* getWaveMarker() const { return m_waveMarker.get(); }
  cWaveInfoEffect* getWaveInfo() const { return m_waveInfo.get(); }
  cDissolvingManager* getDissolvingManager() const { return m_dissolvings.get(); }
  cFloatingText* getFloatingText() const { return m_floatingText.get(); }
  cMissionOver* getMissionOver() const { return m_missionOver.get(); }
  cCollectHeroTowers* getCollection() const { return m_collection.get(); }
  cDialog* getConfirmation() const { return m_confirmation.get(); }
  guiManager* getGui() const { return m_gui.get(); }
  const cMissionResult& getLastResult() const { return m_result; }
  int getStarsEarned() const { return m_starsEarned; }
  int getResultState() const { return m_resultState; }

  // Asks the battle to leave for the shop at its next update (a repair or
  // resurrection that found no supply).
  static void requestShop();
  // Whether the shop was asked for since the last call (and forgets it).
  static bool takeShopRequest();

 private:
  void buildGui();
  void createManagers();
  void destroyManagers();
  void connectLinks();
  void connectTowers();
  void disconnectLinks();
  void buildInGameMenu();
  void handleButton(int id);
  void handleKeys();
  // Puts a tower the player carries back, free (nothing is built or paid).
  void dropCarriedTower();
  // Every frame: the words of a lesson waiting on the pause or speed-up
  // button stay beside it for as long as it glows (see keepButtonTip).
  void keepButtonTips();
  void keepButtonTip(cGlowCheckBox* box, int tip);
  // The battle goes or starts anew: a lesson's glow on the pause or
  // speed-up button goes off, and its words go with it, unseen.
  void clearButtonLessons();
  int updateFrame(float dt);
  void runVictory(float dt);
  void runDefeat();
  void runCollectionWithManagement(float dt);
  void runCollection(float dt);
  void startCollectionBanners(int nextState);
  void stepManagement(float dt);
  bool anyEffectRunning() const;
  void clearBattleObjects();
  void stopMusic();
  // Ends a battle whose mission cannot be played (see startMission); false.
  bool refuseMission(int worldIndex, int missionIndex, const char* why);

  bool m_loaded = false;
  int m_state = kPlaying;
  int m_exitCode = kStay;
  float m_freezeFactor = 0.3f;
  float m_timedEffects[4] = {-1.0f, 1.0f, -1.0f, 1.0f};
  int m_starsEarned = 0;
  int m_previousStars = 0;
  int m_resultState = 0;
  int m_collectionPending = 0;
  bool m_defeatHandled = false;
  float m_lastZoom = 0.0f;
  float m_overlayScaleX = 1.0f;
  float m_overlayScaleY = 1.0f;
  bool m_keysDown[6] = {};
  cMissionResult m_result;

  std::unique_ptr<cWorld> m_world;
  std::unique_ptr<cEnemyWaveSpawner> m_spawner;
  std::unique_ptr<cPanZoom> m_panZoom;
  std::unique_ptr<cEnemyManager> m_enemies;
  std::unique_ptr<cConstructionsManager> m_constructions;
  std::unique_ptr<cTowersManager> m_towers;
  std::unique_ptr<cTowersBarV1> m_towersBar;
  std::unique_ptr<cBulletsManager> m_bullets;
  std::unique_ptr<cInterceptorsManager> m_interceptors;
  std::unique_ptr<cStatistic> m_statistic;
  std::unique_ptr<cWaveInfoEffect> m_waveInfo;
  std::unique_ptr<cMainWaveMarker> m_waveMarker;
  std::unique_ptr<cInGameMenu> m_inGameMenu;
  std::unique_ptr<cTowerInfo> m_towerInfo;
  std::unique_ptr<cHealthBar> m_healthBars;
  std::unique_ptr<cDissolvingManager> m_dissolvings;
  std::unique_ptr<cFloatingText> m_floatingText;
  std::unique_ptr<cMissionOver> m_missionOver;
  std::unique_ptr<cCollectHeroTowers> m_collection;
  std::unique_ptr<cDialog> m_confirmation;
  std::unique_ptr<guiManager> m_gui;
  std::unique_ptr<gfxSprite> m_overlay;
  cEmitter* m_weather = nullptr;
  cGlowCheckBox* m_pauseBox = nullptr;    // owned by m_gui
  cGlowCheckBox* m_speedUpBox = nullptr;  // owned by m_gui

  // The loaded battle, answered by getGame().
  static inline cGame* s_current = nullptr;
  friend cGame* getGame();
};

// The loaded battle, or null outside a battle.
cGame* getGame();
// A resurrection supply spent: its sound, the counter, the report, the save.
void spendResurrection();
