// The road from "play" to a battle on the game's own data: the world list
// (dragging, choosing, the page remembered), the mission list and its
// buttons, back, the shop and its way back, the briefing and the resume
// question of a saved battle.
#include <string>
#include <vector>

#include "Menus/PerformanceLevel.h"
#include "Progress/WorldsTable.h"
#include "SelectionFixture.h"
#include "Widgets/cDialog.h"
#include "Widgets/cPageMarker.h"
#include "Widgets/cSlidePage.h"

namespace selection_test {
namespace {

class SelectionFlow : public SelectionFixture {};

TEST_F(SelectionFlow, TheWorldListTurnsByDraggingAndRemembersTheChosenPage) {
  start();
  play();
  ASSERT_EQ(screen().getState(), cSelectionManager::kWorlds);
  cWorldSelector* worlds = screen().getWorldSelector();
  // One icon for each world of the catalogue, however many the campaign has;
  // the drag below needs a second.
  ASSERT_EQ(worlds->getIcons().size(), std::size_t(getWorldsTableCount()));
  ASSERT_GE(worlds->getIcons().size(), 2u);
  // A dot a world, the row centred under the middle badge (the screen's
  // middle), whatever the number of worlds.
  const cPageMarker* dots = worlds->getPageMarker();
  ASSERT_NE(dots, nullptr);
  EXPECT_EQ(std::size_t(dots->m_pageCount), worlds->getIcons().size());
  EXPECT_FLOAT_EQ(dots->getBasePosition().x, 512.0f);
  // The middle icon is drawn at full size, its neighbours smaller.
  EXPECT_FLOAT_EQ(worlds->getIcons()[0]->getScale(), 1.0f);
  EXPECT_LT(worlds->getIcons()[1]->getScale(), 0.9f);
  EXPECT_FALSE(m_game->findWidget(kLayout, "btnshop")->visible) << "no shop on the world list";

  // A drag to the left turns to the next world; a drag is never a choice.
  m_game->press(700, 384);
  for (int x = 680; x >= 300; x -= 40) {
    m_game->movePointer(x, 384);
    m_game->step();
  }
  m_game->release(300, 384);
  m_game->step(60);
  EXPECT_EQ(worlds->getSlidePage()->m_currentPage, 1);
  EXPECT_EQ(screen().getState(), cSelectionManager::kWorlds);
  EXPECT_FLOAT_EQ(worlds->getIcons()[1]->getScale(), 1.0f);

  chooseWorld(1);
  ASSERT_EQ(screen().getState(), cSelectionManager::kMissions);
  EXPECT_EQ(missions().getWorld(), 1);
  EXPECT_EQ(cGameState::getInstance()->m_currentWorld, 1);
  EXPECT_EQ(cGameState::getInstance()->getIntValue("last_selected_page", 0), 1);
  EXPECT_TRUE(m_game->findWidget(kLayout, "btnshop")->visible);

  // Back to the world list, back again to the main menu; the next visit
  // opens on the chosen world's page.
  ASSERT_TRUE(m_game->clickWidget(kLayout, "btnback"));
  m_game->step(2);
  EXPECT_EQ(screen().getState(), cSelectionManager::kWorlds);
  ASSERT_TRUE(m_game->clickWidget(kLayout, "btnback"));
  ASSERT_TRUE(runUntilRunning(App::kMainMenu));
  play();
  EXPECT_EQ(screen().getWorldSelector()->getSlidePage()->m_currentPage, 1);
}

TEST_F(SelectionFlow, ANewProfileOpensTheFirstMissionOnlyAndBackKeysWalkBack) {
  start();
  play();
  chooseWorld(0);
  ASSERT_EQ(screen().getState(), cSelectionManager::kMissions);
  ASSERT_NE(missionButton(1), nullptr);
  EXPECT_EQ(missionButton(1)->getState(), 1);
  EXPECT_NE(missionButton(1)->getNumber(), nullptr);
  for (int number = 2; missionButton(number); ++number) {
    EXPECT_EQ(missionButton(number)->getState(), 0) << number;
    EXPECT_FALSE(missionButton(number)->hitTest(missionButton(number)->getOrigin() +
                                                missionButton(number)->getPosition()));
  }
  clickMission(2);
  EXPECT_EQ(missions().getBriefing(), nullptr) << "a locked mission cannot be chosen";

  // The back key: mission list -> world list -> main menu.
  m_game->character(27);
  m_game->step(2);
  EXPECT_EQ(screen().getState(), cSelectionManager::kWorlds);
  EXPECT_EQ(m_game->mode(), App::kMissionSelection);
  m_game->character(27);
  EXPECT_TRUE(runUntilRunning(App::kMainMenu));
}

// A fast device loads the screen in one step, unless the main menu measured
// it as low; once in one step it stays so.
TEST_F(SelectionFlow, ALowPerformanceLevelLoadsStepByStep) {
  start();
  auto* loader = App::getModeScreen(App::kMissionSelection);
  ASSERT_NE(loader, nullptr);
  setPerformanceLevel(0);
  play();
  EXPECT_TRUE(loader->isShowingProgress());
  m_game->character(27);
  ASSERT_TRUE(runUntilRunning(App::kMainMenu));
  setPerformanceLevel(1);
  play();
  EXPECT_FALSE(loader->isShowingProgress());
  m_game->character(27);
  ASSERT_TRUE(runUntilRunning(App::kMainMenu));
  setPerformanceLevel(0);
  play();
  EXPECT_FALSE(loader->isShowingProgress());
  setPerformanceLevel(1);
}

// Every mission state has its own picture: locked, open, won with one, two
// or three medals, finished without one (the stars stand over the number,
// so the icon's upper half tells them apart). The score line shows the
// world's score.
TEST_F(SelectionFlow, EachMissionStateShowsItsOwnIconAndTheScoreLineTheWorldsScore) {
  start();
  cGameState* state = cGameState::getInstance();
  const int stored[] = {4, 3, 2, 5, 0, 0};
  for (int i = 0; i < 6; ++i)
    state->setIntValue(("world_1_mission_" + std::to_string(i) + "_state").c_str(), stored[i]);
  state->setWorldScore(0, 2350);
  play();
  chooseWorld(0);
  m_game->step(30);
  const int shown[] = {4, 3, 2, 5, 1, 0};
  const test::Screenshot shot = m_game->screenshot();
  m_game->saveScreenshot(GAME_BINARY_DIR "/mission_map_states.png");
  // The top of each icon inside its ring, above the number: 20 x 12 pixels.
  std::vector<std::vector<std::uint32_t>> tops;
  for (int number = 1; number <= 6; ++number) {
    cMissionButton* button = missionButton(number);
    ASSERT_NE(button, nullptr) << number;
    EXPECT_EQ(button->getState(), shown[number - 1]) << number;
    const Engine::cVector2 c = button->getOrigin() + button->getPosition();
    std::vector<std::uint32_t> top;
    for (int y = int(c.y) - 36; y < int(c.y) - 24; ++y)
      for (int x = int(c.x) - 10; x < int(c.x) + 10; ++x)
        top.push_back(shot.pixels[std::size_t(y) * shot.width + std::size_t(x)]);
    tops.push_back(std::move(top));
  }
  for (std::size_t a = 0; a < tops.size(); ++a)
    for (std::size_t b = a + 1; b < tops.size(); ++b)
      EXPECT_NE(tops[a], tops[b]) << "states " << shown[a] << " and " << shown[b] << " look alike";
  auto score = m_game->findWidget(kLayout, "info_score");
  ASSERT_TRUE(score && score->visible);
  EXPECT_NE(score->text.find("2350"), std::string::npos) << score->text;
}

TEST_F(SelectionFlow, TheShopOpensFromTheMissionListAndReturnsToIt) {
  start();
  play();
  chooseWorld(0);
  ASSERT_TRUE(m_game->clickWidget(kLayout, "btnshop"));
  ASSERT_TRUE(runUntilRunning(App::kShop));
  m_codes[App::kShop].push_back(cModeScreen::kClosed);
  ASSERT_TRUE(runUntilRunning(App::kMissionSelection));
  m_game->step(2);
  EXPECT_EQ(screen().getState(), cSelectionManager::kMissions);
  EXPECT_TRUE(m_game->findWidget(kLayout, "btnshop")->visible);
}

TEST_F(SelectionFlow, AcceptStartsTheChosenMissionAndCloseReturnsToTheList) {
  start();
  cGameState::getInstance()->setIntValue("world_2_mission_0_state", 2);
  play();
  chooseWorld(1);
  EXPECT_EQ(missionButton(2)->getState(), 1) << "a completed mission opens the next";
  clickMission(2);
  ASSERT_NE(missions().getBriefing(), nullptr);
  EXPECT_EQ(m_game->findWidget(kBriefing, "caption1")->text, "River Line");
  EXPECT_EQ(m_game->findWidget(kBriefing, "caption2")->text, "Mission 2");

  ASSERT_TRUE(m_game->clickWidget(kBriefing, "close"));
  m_game->step(2);
  EXPECT_EQ(missions().getBriefing(), nullptr);
  EXPECT_EQ(screen().getState(), cSelectionManager::kMissions);

  // Back with the briefing open passes the buttons by: the game returns to
  // the main menu, and the next visit starts at the world list.
  clickMission(2);
  ASSERT_NE(missions().getBriefing(), nullptr);
  m_game->character(27);
  ASSERT_TRUE(runUntilRunning(App::kMainMenu));
  play();
  EXPECT_EQ(screen().getState(), cSelectionManager::kWorlds);
  chooseWorld(1);

  clickMission(2);
  ASSERT_TRUE(m_game->clickWidget(kBriefing, "accept"));
  ASSERT_TRUE(runUntilRunning(App::kBattle));
  EXPECT_EQ(cGameState::getInstance()->m_currentWorld, 1);
  EXPECT_EQ(cGameState::getInstance()->m_currentMission, 1);
}

// Mission 3 of the first world has a saved battle.
TEST_F(SelectionFlow, ASavedBattleOfTheChosenMissionAsksWhetherToResumeIt) {
  struct Row {
    const char* name;
    int key;  // 0 back key, 1 left button, 2 right button
    bool saveKept;
    bool briefing;
    int mode;
  };
  const Row rows[] = {
      {"resume", 1, true, false, App::kBattle},
      {"start afresh", 2, false, true, App::kMissionSelection},
      {"back keeps the save", 0, true, false, App::kMissionSelection},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    start();
    for (int mission = 0; mission < 2; ++mission)
      cGameState::getInstance()->setIntValue(
          ("world_1_mission_" + std::to_string(mission) + "_state").c_str(), 2);
    // Written after "play", which would resume it at once.
    play();
    writeBattleSave(1, 2);
    chooseWorld(0);
    clickMission(3);
    ASSERT_NE(missions().getResumeDialog(), nullptr);
    if (row.key == 0)
      m_game->character(27);
    else
      ASSERT_TRUE(m_game->clickWidget(cMissionSelector::kResumeLayout,
                                      row.key == 1 ? "btnleft" : "btnright"));
    m_game->step(3);
    if (row.mode == App::kBattle) {
      ASSERT_TRUE(runUntilRunning(App::kBattle));
    }
    EXPECT_EQ(m_game->mode(), row.mode);
    EXPECT_EQ(App::hasBattleSave(), row.saveKept);
    if (row.mode == App::kMissionSelection) {
      EXPECT_EQ(missions().getResumeDialog(), nullptr);
      EXPECT_EQ(missions().getBriefing() != nullptr, row.briefing);
      EXPECT_EQ(screen().getState(), cSelectionManager::kMissions);
    }
    EXPECT_EQ(cGameState::getInstance()->m_currentMission, 2);
    m_game.reset();
  }
}

TEST_F(SelectionFlow, AnotherMissionLosesTheSaveOnlyWhenItsBriefingIsAccepted) {
  start();
  cGameState::getInstance()->setIntValue("world_1_mission_0_state", 2);
  play();
  writeBattleSave(1, 2);
  chooseWorld(0);
  clickMission(2);
  ASSERT_NE(missions().getBriefing(), nullptr);
  ASSERT_TRUE(m_game->clickWidget(kBriefing, "close"));
  m_game->step(2);
  EXPECT_TRUE(App::hasBattleSave()) << "a closed briefing keeps the save";
  clickMission(2);
  ASSERT_TRUE(m_game->clickWidget(kBriefing, "accept"));
  ASSERT_TRUE(runUntilRunning(App::kBattle));
  EXPECT_FALSE(App::hasBattleSave());
}

}  // namespace
}  // namespace selection_test
