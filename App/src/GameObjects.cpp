// Staged creation: sixteen stages, one per splash frame, in a fixed order (the
// screens, which read many layouts, each get a frame of their own; stages 6
// and 13 are empty frames). A stage whose object is not part of the game yet
// creates nothing and still counts as done.
//
// The objects come from one table (gameObjectRows), in creation order, each
// row with its stage; a stage makes its rows with the table's createNext.
// Shut-down deletes the rows made, last first, through the same table, so the
// teardown is always the reverse of the creation. Objects the table does not
// make (the splash, the comics, what outside code registered, the loading bar
// of the first frame) are deleted around it.
#include "App/GameObjects.h"

#include <array>
#include <utility>

#include "App/EventPlace.h"
#include "App/cModeScreen.h"
#include "App/cProgressBar.h"
#include "App/iLoadingProgress.h"
#include "AppState.h"
#include "Battle/hud/cRateMe.h"
#include "Battle/towers/cHeroSlots.h"
#include "BattleSave.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/cServiceTable.h"
#include "Engine/iAchievementsSystem.h"
#include "Engine/iGraphics.h"
#include "Events/AchievementNames.h"
#include "Events/Bonus/cBonusActionManager.h"
#include "Events/EventRewards.h"
#include "Events/cEventManager.h"
#include "Events/cMessageCenter.h"
#include "Events/cOpenBankMessageAction.h"
#include "Events/cReminder.h"
#include "GameStateLink.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/dialogs/cDialogsManager.h"
#include "Gui/particles/guiParticleAtlas.h"
#include "Menus/cDefectiveProfileDlg.h"
#include "Menus/cMainMenu.h"
#include "Progress/cGameState.h"
#include "Shop/Bank/cBankDialog.h"
#include "Shop/Roulette/RouletteAccess.h"
#include "Shop/Roulette/cRouletteView.h"
#include "Shop/cPurchaseCatalog.h"
#include "Shop/cPurchaseListener.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cGameSoundManager.h"
#include "Widgets/cToolTip.h"
#include "cBattleScreen.h"
#include "cComics.h"
#include "cMainMenuScreen.h"
#include "cOptions.h"
#include "cSelectionScreen.h"
#include "cShopScreen.h"
#include "cSplash.h"

namespace App {

namespace {

// Room for the quads of one batch.
constexpr int kRendererQuads = 20000;
// The logical screen without a graphics device.
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;
constexpr int kStageCount = 16;

GameObjectFactories g_factories = defaultGameObjectFactories();
ApplicationState g_state;

GameObjectFactories& factories() { return g_factories; }

void makeScreen(int mode, const std::function<cModeScreen*()>& factory) {
  if (factory) state().screens[std::size_t(mode)].reset(factory());
}

// The particle effects draw on the renderer's device. A kit or device failure
// leaves the game without particles, logged.
void createParticleEffects() {
  if (getExplodingManager()) return;
  guiParticleAtlasLoader::install();
  try {
    new cExplodingManager();  // registers itself as the one manager
    state().particlesCreated = true;
  } catch (const std::exception& e) {
    Engine::debugPrint("(EE) Particle effects unavailable: %s", e.what());
  }
}

// Damaged profile data: the player is told, and the battle save of the
// profile (which may no longer match its progress) goes.
void showDamagedProfile() {
  showDefectiveProfileDialog();
  deleteBattleSave();
}

// A lost profile: the player is told, by name, in the same notice; the main
// menu then offers the other listed profiles or a new one.
void showLostProfile(const std::string& name, bool others) { showLostProfileDialog(name, others); }

// The damaged-profile notice needs the dialogs manager, made just before.
void createGameStateRow() {
  setDamagedProfileHandler(showDamagedProfile);
  setLostProfileHandler(showLostProfile);
  createGameState();
}

void registerAchievementNames() {
  Engine::iAchievementsSystem* achievements = Engine::iAchievementsSystem::getInstance();
  if (!achievements) return;
  for (const auto& [id, name] : state().achievementNames) achievements->addAchievementName(name);
}

// The one event registry; its analytics reports name where the player is.
void createEventManager() {
  if (!cEventManager::getInstance()) new cEventManager();  // registers itself
  setEventPlaceSource(getEventPlaceName);
}

void createReminder() {
  if (state().reminder) return;
  const XmlHandle config = adoptXml(openLayout("common/reminder.xml"));
  state().reminder = std::make_unique<cReminder>(config.get());
}

void deleteEventManager() {
  delete cEventManager::getInstance();
  setEventPlaceSource(nullptr);
}

void deleteParticleEffects() {
  if (state().particlesCreated) delete getExplodingManager();
  state().particlesCreated = false;
}

// A row that makes a singleton unless one exists (it registers itself) and
// deletes whichever is registered.
template <class T>
GameObjectRow managerRow(int stage, const char* name) {
  return {stage,
          {name,
           [] {
             if (!T::getInstance()) new T();
           },
           [] { delete T::getInstance(); }}};
}

// A screen made by its factory (none when the factory is empty).
GameObjectRow screenRow(int stage, const char* name, int mode,
                        std::function<cModeScreen*()> GameObjectFactories::*factory) {
  return {stage,
          {name, [mode, factory] { makeScreen(mode, factories().*factory); },
           [mode] { state().screens[std::size_t(mode)].reset(); }}};
}

// A step that makes nothing to delete.
GameObjectRow stepRow(int stage, const char* name, void (*step)()) {
  return {stage, {name, step, [] {}}};
}

std::vector<Engine::cServiceTable::Row> rowsOf(std::vector<GameObjectRow>& rows) {
  std::vector<Engine::cServiceTable::Row> out;
  for (GameObjectRow& row : rows) out.push_back(std::move(row.row));
  return out;
}

std::vector<int> stagesOf(const std::vector<GameObjectRow>& rows) {
  std::vector<int> out;
  for (const GameObjectRow& row : rows) out.push_back(row.stage);
  return out;
}

GameObjectTable& gameObjectTable() {
  std::unique_ptr<GameObjectTable>& table = state().gameObjects;
  if (!table) table = std::make_unique<GameObjectTable>(gameObjectRows());
  return *table;
}

void runStage(int stage) {
  GameObjectTable& table = gameObjectTable();
  while (table.objects.createdCount() < table.stages.size() &&
         table.stages[table.objects.createdCount()] <= stage)
    table.objects.createNext();
}

int screenWidthOrDefault(Engine::iGraphics* graphics) {
  return graphics ? int(graphics->getWidth()) : kDefaultWidth;
}

int screenHeightOrDefault(Engine::iGraphics* graphics) {
  return graphics ? int(graphics->getHeight()) : kDefaultHeight;
}

}  // namespace

ApplicationState& state() { return g_state; }

void resetState() { g_state = ApplicationState(); }

GameObjectTable::GameObjectTable(std::vector<GameObjectRow> rows)
    : stages(stagesOf(rows)), objects(rowsOf(rows)) {}

std::vector<GameObjectRow> gameObjectRows() {
  using F = GameObjectFactories;
  return {
      // The game's sounds decode on the helper threads while the stages up
      // to the sound manager's run, after the main menu's music: the longest
      // decode, and the one a player who clicks the splash away waits for.
      stepRow(0, "sound decoding",
              [] {
                if (!state().screens[kMainMenu]) cMainMenu::decodeMusicAhead();
                if (!cGameSoundManager::getInstance()) cGameSoundManager::decodeAhead();
              }),
      // So are the main menu's pictures (the stages below load some of
      // them, the menu the rest), unless the menu is there already.
      stepRow(0, "main menu pictures decoding",
              [] {
                if (!state().screens[kMainMenu])
                  cResourceLoader::decodeGroupPicturesAhead(cMainMenuScreen::kPrecacheGroup);
              }),
      stepRow(0, "achievement names", fillAchievementNames),
      {0, {"event manager", createEventManager, deleteEventManager}},
      stepRow(1, "achievements registration", registerAchievementNames),
      managerRow<cDialogsManager>(2, "dialogs manager"),
      {2, {"game state", createGameStateRow, deleteGameState}},
      {3, {"reminder", createReminder, [] { state().reminder.reset(); }}},
      {4, {"supplies control", createSuppliesControl, deleteSuppliesControl}},
      managerRow<cPurchaseCatalog>(5, "purchase catalog"),
      managerRow<cPurchaseListener>(5, "purchase listener"),
      {7, {"particle effects", createParticleEffects, deleteParticleEffects}},
      screenRow(8, "main menu", kMainMenu, &F::mainMenu),
      screenRow(9, "mission selection", kMissionSelection, &F::missionSelection),
      screenRow(10, "battle", kBattle, &F::battle),
      screenRow(11, "shop", kShop, &F::shop),
      screenRow(12, "options", kOptions, &F::options),
      managerRow<cGameSoundManager>(14, "game sound manager"),
      {14, {"perks", createPerks, deletePerks}},
      managerRow<cToolTip>(15, "tooltip"),
  };
}

GameObjectFactories defaultGameObjectFactories() {
  // Each screen's subsystem installs its constructor here when it joins the
  // game.
  GameObjectFactories made;
  made.loadingProgressBar = [] { return new cProgressBar(); };
  made.splash = [] { return new cSplash(); };
  made.options = [] { return new cOptions(); };
  made.comics = [] { return new cComics(); };
  made.mainMenu = [] { return new cMainMenuScreen(); };
  made.missionSelection = [] { return new cSelectionScreen(); };
  made.battle = [] { return new cBattleScreen(); };
  made.shop = [] { return new cShopScreen(); };
  return made;
}

void setGameObjectFactories(const GameObjectFactories& made) { factories() = made; }

const GameObjectFactories& getGameObjectFactories() { return factories(); }

void setBankOpeners(bool on) {
  if (!on) {
    cHeroSlots::setBankPageOpener(nullptr);
    cOpenBankMessageAction::setBankOpener(nullptr);
    return;
  }
  // A hero deck slot the player cannot pay sends him to the bank's page.
  cHeroSlots::setBankPageOpener([](const char* page) {
    if (cBankDialog* bank = cBankDialog::getInstance()) bank->showPageWithHighlight(page, true);
  });
  // A message offering the bank opens it on its page.
  cOpenBankMessageAction::setBankOpener([](const std::string& page) {
    if (cBankDialog* bank = cBankDialog::getInstance()) bank->showPage(page);
  });
}

void registerTransactionsDialog(cTransactions* dialog) {
  std::unique_ptr<cTransactions>& held = state().transactionsDialog;
  if (held.get() == dialog) return;
  held.reset(dialog);
}

cTransactions* getTransactionsDialog() { return state().transactionsDialog.get(); }

void fillAchievementNames() { state().achievementNames = getAchievementNameTable(); }

const std::map<int, std::string>& getAchievementNames() { return state().achievementNames; }

bool createGameObjectsStep() {
  ApplicationState& s = state();
  const int stage = s.creationStage;
  s.creationStage = stage + 1;
  if (stage == 0 && s.gameObjectsCreated) {
    s.creationStage = 0;
    return true;
  }
  if (stage >= kStageCount) return false;
  runStage(stage);
  if (stage != kStageCount - 1) return false;
  s.creationStage = 0;
  s.gameObjectsCreated = true;
  return true;
}

bool initRenderer() {
  ApplicationState& s = state();
  Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
  const int width = screenWidthOrDefault(graphics);
  const int height = screenHeightOrDefault(graphics);
  Engine::debugPrint("(II) Screen size %d x %d", width, height);
  gfxRenderer* renderer = gfxRenderer::getInstance();
  if (!renderer) renderer = new gfxRenderer();  // registers itself; shut-down deletes it
  s.rendererReady = renderer->init(kRendererQuads, width, height);
  return s.rendererReady;
}

bool resetRenderer() {
  gfxRenderer::destroyInstance();
  initRenderer();
  return true;
}

void createFirstFrameObjects() {
  ApplicationState& s = state();
  initRenderer();
  const GameObjectFactories& make = factories();
  // The bar comes before any screen: every loader borrows it when made.
  if (make.loadingProgressBar) s.loadingProgressBar.reset(make.loadingProgressBar());
  makeScreen(kSplash, make.splash);
  if (!s.screens[kSplash]) {
    // Without a splash nobody paces the creation: everything is made now.
    while (!createGameObjectsStep()) {
    }
    switchMode(kMainMenu, true);
    return;
  }
  switchMode(kSplash, true);
}

void deleteGameObjects() {
  ApplicationState& s = state();
  // The splash and the comics go with their mode; the table does not make them.
  for (int mode : {kSplash, kComics}) s.screens[std::size_t(mode)].reset();
  // Made by nothing in the game, only by tests: the bank's free page
  // listens to the registry, the roulette takes chests from the game state,
  // the message center and the bonus actions lean on the registry, the queue
  // and the game state; all go before the table's objects.
  delete cBankDialog::getInstance();
  delete cRouletteView::getInstance();
  registerTransactionsDialog(nullptr);
  delete cMessageCenter::getInstance();
  delete cBonusActionManager::getInstance();
  delete cRateMe::getInstance();
  if (s.gameObjects) s.gameObjects->objects.destroy();
  // Made on the first frame, before the table; every loader borrowed it.
  s.loadingProgressBar.reset();
}

}  // namespace App
