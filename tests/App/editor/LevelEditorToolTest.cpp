// The level editor tool's battle view inside the whole game: the mission of a
// world opens with the editor over its map, the editor's buttons answer the
// pointer, and "save all" leaves the world file and the mask in the user
// folder. With GAME_SCREENSHOT_DIR set, the screen is written there.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../shell/StubScreens.h"
#include "App/ModeMachine.h"
#include "Editor/cEditor.h"
#include "GameDriver.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "cEditorBattleView.h"

namespace {

// The editor's buttons (160 x 40, standing on their position) and info text.
const char* kEditorButtons =
    "<menu><btninternalleditor deep=\"5\"><button>"
    "<out texture=\"ui/button_medium_olive_normal.png\" rect=\"0,0,160,48\" hotspot=\"0,48\"/>"
    "<pressed texture=\"ui/button_medium_olive_pressed.png\" rect=\"0,0,160,48\" hotspot=\"0,48\"/>"
    "</button><caption font=\"fonts/small.font\" texture=\"fonts/small.png\" align=\"0\""
    " position=\"80,-18\" color=\"FFF1EAD2\"/></btninternalleditor>"
    "<info_world_name deep=\"5\" font=\"fonts/main.font\" texture=\"fonts/main.png\" align=\"0\""
    " color=\"FFF1EAD2\" speed=\"0\"/></menu>";

TEST(LevelEditorTool, OpensTheMissionWithTheEditorAndSavesIntoTheUserFolder) {
  test::StubScript script;
  test::GameDriver::Options options;
  App::GameObjectFactories factories = test::stubFactories(script);
  std::set<std::string> written;
  cEditorBattleView* view = nullptr;
  factories.battle = [&] { return view = new cEditorBattleView(&written); };
  options.factories = factories;
  options.dataFiles = {{"game/in_game_menu.xml", kEditorButtons}};
  test::GameDriver game(std::move(options));
  script.codes[App::kSplash] = {1};
  auto running = [&](int mode) {
    return game.stepUntil([&] { return game.mode() == mode && game.appState() == App::kRunning; },
                          600);
  };
  ASSERT_TRUE(running(App::kMainMenu));
  cGameState::getInstance()->m_currentWorld = getWorldIndex(1);
  cGameState::getInstance()->m_currentMission = 0;
  App::switchMode(App::kBattle, true);
  ASSERT_TRUE(running(App::kBattle));
  ASSERT_NE(view, nullptr);
  cEditor* editor = view->getEditor();
  ASSERT_NE(editor, nullptr);

  game.click(80, 96);  // next mode
  game.step(2);
  EXPECT_EQ(editor->getModeIndex(), 1);
  if (const char* dir = std::getenv("GAME_SCREENSHOT_DIR"))
    game.saveScreenshot(std::string(dir) + "/level_editor_paths.png");
  // The map is drawn under the editor's marks.
  const test::Screenshot shot = game.screenshot();
  ASSERT_EQ(shot.width, 1024u);
  EXPECT_NE(shot.pixels[std::size_t(600) * shot.width + 500] & 0xFFFFFFu, 0u);

  game.click(80, 266);  // save all
  game.step(2);
  EXPECT_EQ(editor->getWrittenFiles(),
            (std::set<std::string>{"game/masks/world_1_mission_1.mask", "game/world_1.xml"}));
  bool world = false;
  for (const auto& [name, bytes] : game.userFiles())
    world = world || name.ends_with("game/world_1.xml");
  EXPECT_TRUE(world);
}

}  // namespace
