// A battle left through the pause menu and picked again on the mission list:
// left in its first wave it starts afresh without a question (there is
// nothing to resume); left later, the list asks, and "Resume" goes on at the
// wave the battle was left in.

#include <gtest/gtest.h>

#include "cSelectionScreen.h"
#include "Battle/BattleSave.h"
#include "Gui/widgets/guiManager.h"
#include "BattleInPlay.h"
#include "Menus/selection/cMissionButton.h"
#include "Menus/selection/cMissionGoalsView.h"
#include "Menus/selection/cMissionSelector.h"
#include "Menus/selection/cSelectionManager.h"
#include "Platform/pfInput.h"

namespace {

class LeftBattleResume : public BattleInPlay {
 protected:
  // Pause menu, "Missions", yes: the mission list of the world shows.
  void leaveToTheMissionList() {
    m_game->tapKey(pf::SCAN_ESCAPE, pf::VKEY_ESCAPE);
    ASSERT_EQ(game()->getState(), cGame::kInGameMenu);
    ASSERT_TRUE(m_game->clickWidget("game/in_game_menu.xml", "btnmission"));
    m_game->step(3);
    ASSERT_TRUE(answer("game/confirmation_exit.xml", "btnleft"));
    ASSERT_TRUE(running(App::kMissionSelection, 600));
    m_game->step(5);
    ASSERT_EQ(selection().getState(), cSelectionManager::kMissions);
  }
  static cSelectionManager& selection() {
    return *static_cast<cSelectionScreen*>(App::getModeScreen(App::kMissionSelection))
                ->getManager();
  }
  static cMissionSelector& missions() { return *selection().getMissionSelector(); }
  // A click on the button of mission `number` (from 1) of the list.
  void clickMission(int number) {
    guiManager* buttons = missions().getMissionButtons();
    auto* button = buttons ? dynamic_cast<cMissionButton*>(buttons->getObject(number)) : nullptr;
    ASSERT_NE(button, nullptr) << number;
    const Engine::cVector2 at = button->getOrigin() + button->getPosition();
    m_game->click(int(at.x), int(at.y));
    m_game->step(3);
  }
};

TEST_F(LeftBattleResume, OnlyABattleLeftAfterItsFirstWaveAsksToBeResumed) {
  // Twice left in the first wave: the first battle of the run, and one
  // begun from the mission's briefing.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    ASSERT_EQ(state()->m_currentWave, 0);
    leaveToTheMissionList();
    EXPECT_FALSE(hasBattleSave()) << "a save of the first wave's start";
    clickMission(1);
    EXPECT_EQ(missions().getResumeDialog(), nullptr)
        << "asked to resume a battle that starts afresh";
    ASSERT_NE(missions().getBriefing(), nullptr);
    ASSERT_TRUE(m_game->clickWidget(cMissionGoalsView::kLayout, "accept"));
    ASSERT_TRUE(running(App::kBattle, 600));
    m_game->step(5);
  }

  // On to the second wave, and out: now there is something to resume.
  ASSERT_TRUE(game()->beginWave(1));
  m_game->step(5);
  ASSERT_TRUE(hasBattleSave()) << "the second wave's start is saved";
  leaveToTheMissionList();
  clickMission(1);
  ASSERT_NE(missions().getResumeDialog(), nullptr);
  m_game->saveScreenshot(GAME_BINARY_DIR "/resume_after_wave_1.png");
  ASSERT_TRUE(m_game->clickWidget(cMissionSelector::kResumeLayout, "btnleft"));
  ASSERT_TRUE(running(App::kBattle, 600));
  EXPECT_EQ(state()->m_currentWave, 1) << "\"Resume\" did not go on at the second wave";
}

}  // namespace
