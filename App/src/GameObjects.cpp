// Staged creation: sixteen stages, one per splash frame, in a fixed order (the
// screens, which read many layouts, each get a frame of their own; stages 6
// and 13 are empty frames). A stage whose object is not part of the game yet
// creates nothing and still counts as done.
#include "App/GameObjects.h"

#include <array>
#include <utility>

#include "App/EventPlace.h"
#include "App/cModeScreen.h"
#include "App/cProgressBar.h"
#include "App/iLoadingProgress.h"
#include "AppState.h"
#include "BattleSave.h"
#include "BattleUi/cRateMe.h"
#include "Engine/PlatformHelpers.h"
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
#include "Progress/cGameState.h"
#include "Shop/Bank/BankDialogAccess.h"
#include "Shop/Bank/cBankDialog.h"
#include "Shop/Roulette/RouletteAccess.h"
#include "Shop/Roulette/cRouletteView.h"
#include "Shop/cPurchaseCatalog.h"
#include "Shop/cPurchaseListener.h"
#include "Towers/cHeroSlots.h"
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

void runStage(int stage) {
  const GameObjectFactories& make = factories();
  switch (stage) {
    case 0:
      // The game's sounds decode on the helper threads while the stages up
      // to the sound manager's run.
      if (!cGameSoundManager::getInstance()) cGameSoundManager::decodeAhead();
      fillAchievementNames();
      createEventManager();
      break;
    case 1:
      registerAchievementNames();
      break;
    case 2:
      if (!cDialogsManager::getInstance()) new cDialogsManager();  // registers itself
      setDamagedProfileHandler(showDamagedProfile);
      createGameState();
      break;
    case 3:
      createReminder();
      break;
    case 4:
      createSuppliesControl();
      break;
    case 5:
      if (!cPurchaseCatalog::getInstance()) new cPurchaseCatalog();    // registers itself
      if (!cPurchaseListener::getInstance()) new cPurchaseListener();  // registers itself
      break;
    case 7:
      createParticleEffects();
      break;
    case 8:
      makeScreen(kMainMenu, make.mainMenu);
      break;
    case 9:
      makeScreen(kMissionSelection, make.missionSelection);
      break;
    case 10:
      makeScreen(kBattle, make.battle);
      break;
    case 11:
      makeScreen(kShop, make.shop);
      break;
    case 12:
      makeScreen(kOptions, make.options);
      break;
    case 14:
      if (!cGameSoundManager::getInstance()) new cGameSoundManager();  // registers itself
      createPerks();
      break;
    case 15:
      if (!cToolTip::getInstance()) new cToolTip();  // registers itself
      break;
    default:
      // 4 add-stars dialog: not part of the game yet.
      break;
  }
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

void registerBankDialog(cBankDialog* bank) {
  cBankDialog* held = getBankDialog();
  setBankDialog(bank);
  if (held != bank) delete held;
  // A hero deck slot the player cannot pay sends him to the bank's page.
  cHeroSlots::setBankPageOpener([](const char* page) {
    if (cBankDialog* current = getBankDialog()) current->showPageWithHighlight(page, true);
  });
  // A message offering the bank opens it on its page.
  cOpenBankMessageAction::setBankOpener([](const std::string& page) {
    if (cBankDialog* current = getBankDialog()) current->showPage(page);
  });
}

void registerRouletteView(cRouletteView* view) {
  cRouletteView* held = getRouletteView();
  setRouletteView(view);
  if (held != view) delete held;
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
  // Screens first, most dependent last made: battle, options, shop,
  // selection, main menu (the splash and comics go with their mode).
  for (int mode : {kSplash, kBattle, kOptions, kShop, kMissionSelection, kMainMenu, kComics})
    s.screens[std::size_t(mode)].reset();
  s.reminder.reset();
  // The bank's free page listens to the registry, the roulette takes chests
  // from the game state: both go before them.
  registerBankDialog(nullptr);
  registerRouletteView(nullptr);
  registerTransactionsDialog(nullptr);
  delete cPurchaseListener::getInstance();
  delete cPurchaseCatalog::getInstance();
  delete cToolTip::getInstance();
  // Made only by code that wants them (tests, tools); they lean on the
  // registry, the queue and the game state, which go next.
  delete cMessageCenter::getInstance();
  delete cBonusActionManager::getInstance();
  delete getRateMe();
  setRateMe(nullptr);
  deleteGameState();
  delete cGameSoundManager::getInstance();
  delete cEventManager::getInstance();
  setEventPlaceSource(nullptr);
  s.loadingProgressBar.reset();
  delete cDialogsManager::getInstance();
  if (s.particlesCreated) delete getExplodingManager();
  s.particlesCreated = false;
}

}  // namespace App
