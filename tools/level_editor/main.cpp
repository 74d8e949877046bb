// level_editor: the game with the level editor over one mission, for the
// people who shape the missions. The game itself reads no command line and
// never starts the editor; this tool does both.
//
//   level_editor <world number> <mission index> <user folder>
//
// The game starts as usual (splash first); then, in place of the main menu,
// the battle of that mission opens with the editor on. The files it saves go
// into the user folder (under the game's own folder there), as the game
// writes every file: signed. On exit the tool prints the files written; see
// README.md for bringing them into data/.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "App/AppHooks.h"
#include "App/GameObjects.h"
#include "App/ModeMachine.h"
#include "App/WindowIcon.h"
#include "Engine/iEngine.h"
#include "Platform/pfWindow.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "cEditorBattleView.h"

namespace {

int g_worldNumber = 0;
int g_missionIndex = 0;
std::set<std::string> g_written;

// Stands in for the main menu: opens the chosen mission at once.
class cOpenMission : public cModeScreen {
 public:
  int update(float) override {
    if (m_opened) return kNothing;
    m_opened = true;
    cGameState* state = cGameState::getInstance();
    const int index = getWorldIndex(g_worldNumber);
    if (!state || index < 0) {
      std::fprintf(stderr, "level_editor: there is no world %d\n", g_worldNumber);
      App::showExitConfirmation();
      return kNothing;
    }
    state->m_currentWorld = index;
    state->m_currentMission = g_missionIndex;
    App::switchMode(App::kBattle, true);
    return kNothing;
  }
  void draw() override {}

 private:
  bool m_opened = false;
};

bool parseNumber(const char* text, int& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > 100000) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || !parseNumber(argv[1], g_worldNumber) || !parseNumber(argv[2], g_missionIndex)) {
    std::fprintf(stderr, "usage: %s <world number> <mission index> <user folder>\n", argv[0]);
    return 2;
  }
  std::error_code error;
  const std::filesystem::path user = std::filesystem::absolute(argv[3], error);
  std::filesystem::create_directories(user, error);
  if (error) {
    std::fprintf(stderr, "level_editor: can't use the user folder %s\n", argv[3]);
    return 2;
  }
  // The game's user folder lies below the data home.
  setenv("XDG_DATA_HOME", user.c_str(), 1);
  std::setlocale(LC_ALL, "");

  App::GameObjectFactories factories = App::defaultGameObjectFactories();
  factories.mainMenu = [] { return new cOpenMission(); };
  factories.battle = [] { return new cEditorBattleView(&g_written); };
  App::setGameObjectFactories(factories);

  pf::Instance instance;
  instance.icons.push_back({App::kWindowIconId, &App::windowIcon()});
  try {
    EngineStartupRecord record("", &instance, App::onInit, App::onShutdown, nullptr, nullptr);
    std::unique_ptr<Engine::iEngine> engine(Engine::createEngine(&record));
    if (engine->isSecondInstance()) return 0;
    try {
      engine->run();
    } catch (...) {
      // The game's objects go before the engine they were made with.
      App::releaseGame();
      throw;
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "level_editor: %s\n", failure.what());
    return 1;
  }
  if (g_written.empty()) std::printf("level_editor: no file was written\n");
  for (const std::string& path : g_written) std::printf("written: %s\n", path.c_str());
  return 0;
}
