// The mission-selection screen through the whole game: the real splash and
// selection screen, stand-ins for the main menu, the shop and the battle (they
// answer scripted screen codes), and a small campaign of the test's own when
// a test needs exact numbers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "App/GameObjects.h"
#include "App/ModeMachine.h"
#include "App/cModeScreen.h"
#include "BattleSave.h"
#include "Engine/iFileManager.h"
#include "GameDriver.h"
#include "GameStateLink.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/widgets/guiManager.h"
#include "Menus/selection/cMissionButton.h"
#include "Menus/selection/cMissionGoalsView.h"
#include "Menus/selection/cMissionSelector.h"
#include "Menus/selection/cSelectionManager.h"
#include "Menus/selection/cWorldIcon.h"
#include "Menus/selection/cWorldSelector.h"
#include "Progress/cGameState.h"
#include "cSelectionScreen.h"

namespace selection_test {

constexpr const char* kLayout = "missionselector/selectionmanager.xml";
constexpr const char* kBriefing = "game/mission_goals_view.xml";

// A screen that answers the codes queued for it, one per update.
class ScriptedScreen : public cModeScreen {
 public:
  explicit ScriptedScreen(std::deque<int>& codes) : m_codes(codes) {}
  int update(float) override {
    if (m_codes.empty()) return 0;
    const int code = m_codes.front();
    m_codes.pop_front();
    return code;
  }
  void draw() override {}

 private:
  std::deque<int>& m_codes;
};

class SelectionFixture : public ::testing::Test {
 protected:
  void start(std::map<std::string, std::string> dataFiles = {},
             std::map<std::string, std::string> userFiles = {}) {
    test::GameDriver::Options options;
    App::GameObjectFactories factories = App::defaultGameObjectFactories();
    factories.mainMenu = [this] { return new ScriptedScreen(m_codes[App::kMainMenu]); };
    factories.shop = [this] { return new ScriptedScreen(m_codes[App::kShop]); };
    factories.battle = [this] { return new ScriptedScreen(m_codes[App::kBattle]); };
    options.factories = factories;
    options.dataFiles = std::move(dataFiles);
    options.userFiles = std::move(userFiles);
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    // Frames draw as a player's do but produce no pixel; a screenshot draws its own.
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
  }
  bool runUntilRunning(int mode) {
    return m_game->stepUntil(
        [&] { return m_game->mode() == mode && m_game->appState() == App::kRunning; }, 300);
  }
  // "Play" in the main menu.
  void play() {
    m_codes[App::kMainMenu].push_back(cModeScreen::kMenuPlay);
    ASSERT_TRUE(runUntilRunning(App::kMissionSelection));
    m_game->step(2);
  }
  cSelectionManager& screen() {
    return *static_cast<cSelectionScreen*>(App::getModeScreen(App::kMissionSelection))
                ->getManager();
  }
  cMissionSelector& missions() { return *screen().getMissionSelector(); }
  cMissionButton* missionButton(int number) {
    guiManager* buttons = missions().getMissionButtons();
    return buttons ? dynamic_cast<cMissionButton*>(buttons->getObject(number)) : nullptr;
  }
  // Chooses the world at that index by a tap on its icon.
  void chooseWorld(int index) {
    cWorldSelector* worlds = screen().getWorldSelector();
    ASSERT_NE(worlds, nullptr);
    ASSERT_LT(std::size_t(index), worlds->getIcons().size());
    const Engine::cVector2 at = *worlds->getIcons()[std::size_t(index)]->getIcon()->getPosition();
    // A tap: the button is held for a frame or two, then let go in place.
    m_game->press(int(at.x), int(at.y));
    m_game->step(2);
    m_game->release(int(at.x), int(at.y));
    m_game->step(2);
  }
  // A click on a mission button of the list.
  void clickMission(int number) {
    cMissionButton* button = missionButton(number);
    ASSERT_NE(button, nullptr) << number;
    const Engine::cVector2 at = button->getOrigin() + button->getPosition();
    m_game->click(int(at.x), int(at.y));
    m_game->step(2);
  }
  void writeBattleSave(std::int32_t worldNumber, std::int32_t missionIndex) {
    const std::int32_t bytes[4] = {worldNumber, missionIndex, 7, 7};
    std::unique_ptr<Engine::iFile> file(
        Engine::iFileManager::getInstance()->openWrite(App::getBattleSavePath()));
    ASSERT_TRUE(file);
    file->write(bytes, sizeof bytes);
  }

  std::deque<int> m_codes[App::kModeCount];
  std::unique_ptr<test::GameDriver> m_game;
};

}  // namespace selection_test
