/*
 * Runs the real game headless through GameDriver to build a player's folder, to log which files a
 * session opens, and to turn progress into lines of text that can be compared. The folder that
 * makePlayerFolder returns has the form recordJourney takes as its user files. Both start a game,
 * drive it by clicks and mode switches, and stop it before they read the result. earnedState reads
 * the game's global objects, so it needs a running game; earnedDifference works on its lines
 * alone.
 */
#include "SweepGame.h"

#include <algorithm>
#include <filesystem>

#include "App/AppHooks.h"
#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cWorld.h"
#include "Events/Notifications/cNotification.h"
#include "Events/cEventInfo.h"
#include "Events/cEventManager.h"
#include "GameDriver.h"
#include "Gui/union/cConfigurableGuiUnion.h"
#include "Gui/widgets/guiButton.h"
#include "Menus/cAchievementCommandHandler.h"
#include "Menus/cAchievements.h"
#include "Menus/cMainMenu.h"
#include "Platform/pfFiles.h"
#include "Progress/GameStateKey.h"
#include "Progress/cGameState.h"
#include "Progress/cHeroTowerProperties.h"

namespace fs = std::filesystem;

namespace damage_sweep {

namespace {

constexpr int kCoinsAchievement = 12;  // pays 50 coins
constexpr const char* kGameMenuLayout = "mainmenu/mainmenu.xml";

// Null when there is no main menu or dialog, no item for the achievement, or no button named "get"
// in it, so the caller needs one check only.
guiButton* achievementButton(int achievement) {
  cAchievements* dialog =
      cMainMenu::getInstance() ? cMainMenu::getInstance()->getAchievementsDialog() : nullptr;
  if (!dialog) return nullptr;
  for (cConfigurableGuiUnion* item : dialog->getItems()) {
    auto* handler = dynamic_cast<cAchievementCommandHandler*>(item->getCommandHandler());
    if (handler && handler->getAchievementIndex() == achievement)
      return dynamic_cast<guiButton*>(item->getChild("get"));
  }
  return nullptr;
}

// The achievements list opened, and closed again.
void visitAchievements(test::GameDriver& game, int collect = -1) {
  if (!game.clickWidget(kGameMenuLayout, "btnachievements")) return;
  game.step(10);
  // The default of -1 only looks at the list. With an index, progress is set to 100 and a few
  // frames pass before the button is looked up.
  if (collect >= 0) {
    if (cNotification* notes = getNotifications()) notes->setAchievementProgress(collect, 100.0f);
    game.step(3);
    if (guiButton* get = achievementButton(collect)) game.clickButton(get);
    game.step(10);
  }
  game.clickWidget("mainmenu/achievements.xml", "btnleft");
  game.step(10);
}

void visitProfiles(test::GameDriver& game) {
  if (!game.clickWidget(kGameMenuLayout, "btnprofiles")) return;
  game.step(10);
  game.clickWidget("mainmenu/profiles.xml", "btnok");
  game.step(10);
}

// Waits for both the mode and the running state, for at most `frames` frames; false when they run
// out.
bool running(test::GameDriver& game, int mode, int frames) {
  return game.stepUntil([&] { return game.mode() == mode && game.appState() == App::kRunning; },
                        frames);
}

// The path below `root` when `path` lies there (the folders compared as
// the system resolves them; the file's own name kept, as data files are links).
bool below(const fs::path& root, const std::string& path, std::string& relative) {
  std::error_code error;
  const fs::path file(path);
  // Only the parent folder is resolved: resolving a linked file itself would lead to its target,
  // outside `root`. With root /g/data, the path /g/data/x/../ui/a.png gives ui/a.png.
  const fs::path folder = fs::weakly_canonical(fs::absolute(file.parent_path()), error);
  const fs::path base = fs::weakly_canonical(root, error);
  const fs::path inside = (folder / file.filename()).lexically_relative(base);
  // Compares the whole first component, so a file named "..a" still counts as inside. `relative`
  // is left untouched on false.
  if (inside.empty() || *inside.begin() == "..") return false;
  relative = inside.generic_string();
  return true;
}

}  // namespace

Files makePlayerFolder() {
  test::GameDriver::Options options;
  options.headless = true;
  test::GameDriver game(options);
  // Leaves before drawing is switched off, so a failed start has nothing to restore. The empty
  // result means failure.
  if (!game.enterMainMenuWithProfile()) return {};
  test::GameDriver::setDrawing(false);
  cGameState* state = cGameState::getInstance();
  state->setStars(45);
  state->setCoins(7);
  // Adds up to the 45 stars set above, so the total and the missions agree.
  const int missionStars[] = {20, 15, 10};
  for (int mission = 0; mission < 3; ++mission) {
    state->setIntValue(formatGameStateKey2(GameStateKeys::kWorldMissionState, 1, mission), 4);
    state->setIntValue(formatGameStateKey2(GameStateKeys::kWorldMissionStars, 1, mission),
                       missionStars[mission]);
  }
  state->setSlotHeroTower(1, cHeroTowerProperties(2, 150.0f, 1, 2));
  state->insertCollectionHeroTower(0, cHeroTowerProperties(0, 10.0f, 0, 1));
  state->unlockAdditionalHeroSlot(0, 1);
  state->saveGame();
  visitAchievements(game, kCoinsAchievement);
  state->saveGame();
  state->saveGame();
  // A battle whose second wave began leaves its save behind.
  if (game.enterBattle(0, 1)) {
    // Waves count from zero: 1 is the second.
    getGame()->beginWave(1);
    game.step(5);
    App::switchMode(App::kMainMenu, true);
    running(game, App::kMainMenu, 600);
  }
  // The folder is read after the stop, so it also holds whatever is written while the game closes.
  game.stop();
  test::GameDriver::setDrawing(true);
  return game.userFiles();
}

ReadFiles recordJourney(const Files& user) {
  std::vector<std::string> opened;
  // Set before the driver exists, so that reads during the start are caught too.
  pf::setFileReadObserver([&](const std::string& path) { opened.push_back(path); });
  test::GameDriver::Options options;
  options.headless = true;
  options.userFiles = user;
  ReadFiles read;
  {
    test::GameDriver game(options);
    if (game.enterMainMenuWithProfile()) {
      test::GameDriver::setDrawing(false);
      game.step(10);
      visitAchievements(game);
      visitProfiles(game);
      // The first mission not yet won, won: its last wave begun with lives to spare.
      if (game.enterBattle(0, 3)) {
        // Enough lives that the idle player outlasts the wave.
        cGameState::getInstance()->m_lives = 100000;
        getGame()->beginWave(int(getGame()->getWorld()->getWaveCount()) - 1);
        // A finished wave still counts as the battle going on; any other state ends the loop, and
        // 20000 frames bound it.
        for (int i = 0; i < 20000; ++i) {
          const int now = getGame()->getState();
          if (now != cGame::kPlaying && now != cGame::kWaveFinished) break;
          game.step();
        }
        game.step(300);
      }
      App::switchMode(App::kShop, true);
      running(game, App::kShop, 600);
      game.step(30);
      App::switchMode(App::kMainMenu, true);
      running(game, App::kMainMenu, 600);
    }
    game.stop();
    test::GameDriver::setDrawing(true);
    // Sorted while the driver still exists, as it names both folders. Repeated reads collapse in
    // the sets, and paths in neither folder are dropped.
    for (const std::string& path : opened) {
      std::string relative;
      if (below(game.programFolder() / "data", path, relative))
        read.data.insert(relative);
      else if (below(game.userFolder(), path, relative))
        read.user.insert(relative);
    }
  }
  // The observer holds a reference to the local `opened`, so it must be gone before this returns.
  pf::setFileReadObserver({});
  return read;
}

std::vector<std::string> earnedState() {
  std::vector<std::string> out;
  const cGameState* state = cGameState::getInstance();
  // A line of its own, so that a missing state shows up as a difference.
  if (!state) return {"no game state"};
  out.push_back("stars=" + std::to_string(state->getStars()));
  out.push_back("coins=" + std::to_string(state->getCoins()));
  // Always 80 lines (4 worlds, 10 missions, 2 keys); an unset key reads as 0, so a lost value
  // shows as a changed line.
  for (int world = 1; world <= 4; ++world)
    for (int mission = 0; mission < 10; ++mission)
      for (unsigned key : {GameStateKeys::kWorldMissionState, GameStateKeys::kWorldMissionStars}) {
        const std::string name = formatGameStateKey2(key, world, mission);
        out.push_back(name + "=" + std::to_string(state->getIntValue(name.c_str(), 0)));
      }
  if (const cEventManager* events = getEventManager()) {
    std::vector<std::string> done;
    for (const auto& [id, event] : events->getEvents())
      if (event->isDone()) done.push_back("done=" + event->getUniqueName());
    // Sorted by name, so the order doesn't depend on the event container.
    std::sort(done.begin(), done.end());
    out.insert(out.end(), done.begin(), done.end());
  } else {
    out.push_back("no events");
  }
  for (const auto& [slot, tower] : state->getDeck())
    out.push_back("deck " + std::to_string(slot) + "=" + tower.toString());
  auto* mutableState = const_cast<cGameState*>(state);
  for (unsigned i = 0; i < state->getCollectionSize(); ++i)
    if (cHeroTowerProperties* tower = mutableState->getCollectionHeroTower(i))
      out.push_back("collection " + std::to_string(i) + "=" + tower->toString());
  const char* slots = getGameStateKeyName(GameStateKeys::kHeroTowersAdditional);
  out.push_back(std::string("slots=") + state->getStringValue(slots, ""));
  return out;
}

// A changed value gives two lines: stars=45 turned into stars=30 yields "-stars=45" and
// "+stars=30". Order and repeats are ignored, since each line is only looked up in the other list.
std::vector<std::string> earnedDifference(const std::vector<std::string>& before,
                                          const std::vector<std::string>& after) {
  std::vector<std::string> out;
  for (const std::string& line : before)
    if (std::find(after.begin(), after.end(), line) == after.end()) out.push_back("-" + line);
  for (const std::string& line : after)
    if (std::find(before.begin(), before.end(), line) == before.end()) out.push_back("+" + line);
  return out;
}

}  // namespace damage_sweep
