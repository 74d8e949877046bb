// The battle's bonus, game-over and next-mission dialogs over their shipped
// layouts (and small layouts of their own where a case needs another set of
// buttons): which press calls which handler, what hides them, the mission
// number, the award, the counters and the statistics lines with their sound
// and particles.
#include <cmath>
#include <memory>
#include <string>

#include "Battle/hud/cBonusDialog.h"
#include "Battle/hud/cGameOver.h"
#include "Battle/hud/cNextMission.h"
#include "BattleUiFixture.h"
#include "Engine/cSound.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Widgets/BackKey.h"
#include "Widgets/cAnimatedText.h"
#include "Widgets/cGameSoundManager.h"
#include "sound/cSoundManager.h"

namespace {

// Adds one to the int behind data, so a test can tell a single call from none or from two. The
// dialogs are given the address of a local counter, which has to be alive whenever a press or back
// request is fed in.
void countDialogCall(void* data) { ++*static_cast<int*>(data); }

// Button centres of the shipped layouts, from each panel's top-left corner.
constexpr float kBonusActionX = 144, kBonusRightX = 336, kBottomRowY = 272;
constexpr float kGameOverMenuX = 144, kGameOverMissionsX = 336;
// Offsets from the panel, not screen positions: a test that presses the pointer itself adds
// getPosition() first.
constexpr float kNextMenuX = 176, kNextMissionsX = 400, kNextButtonsY = 472;

// A button of a test layout at (x, 0), 100 x 40.
std::string testButton(const char* tag, int x) {
  // The rect gives the size and position the place, so a button made with x = 200 covers 200 to
  // 300 across and 0 to 40 down, and a click at (250, 20) lands in its middle.
  return std::string("<") + tag + "><button><out texture=\"widgets/white.png\" rect=\"0,0,100,40\" "
         "position=\"" + std::to_string(x) + ",0\"/></button></" + tag + ">";
}

class BattleDialogsTest : public battleuitest::BattleUiFixture {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no case runs on a battle UI that
  // did not start.
  void SetUp() override { ASSERT_TRUE(startBattleUi()); }
  std::wstring textOf(cDialog& dialog, std::int32_t id) {
    // The cast gives null both for a missing widget and for one that is not a text. Either way the
    // result is a marker no expected text equals, so the comparison fails instead of crashing.
    auto* text = dynamic_cast<guiText*>(dialog.findGuiObject(id));
    return text ? text->getText() : L"<none>";
  }
  // A missing widget reads as hidden, so only a true result proves that the widget exists.
  bool visible(cDialog& dialog, std::int32_t id) {
    guiObject* widget = dialog.findGuiObject(id);
    return widget && widget->m_visible;
  }
  // Frames of the dialog with no input.
  void idle(cDialog& dialog, int frames, float dt = 0.1f) {
    // Each update gets its own beginFrame. With the default dt, 20 frames stand for 2 seconds.
    for (int i = 0; i < frames; ++i) {
      beginFrame();
      dialog.update(dt);
    }
  }
};

// Bonus dialog -------------------------------------------------------------------

TEST_F(BattleDialogsTest, TheBonusActionAnswersAsTheLeftButtonAndEveryPressHides) {
  struct Row {
    const char* what;
    float x;  // < 0: the back key
    int left, right;
  };
  // The last two columns are the expected handler calls. The action button has no handler of its
  // own here and must reach the left one, while the back key must reach the right one.
  const Row rows[] = {{"bonus action", kBonusActionX, 1, 0},
                      {"right button", kBonusRightX, 0, 1},
                      {"back key", -1, 0, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new dialog for each row, so neither the handlers nor the shown state carry over from the
    // previous press.
    cBonusDialog dialog;
    ASSERT_TRUE(dialog.isLoaded()) << m_log;
    int left = 0, right = 0;
    dialog.setLeftButtonHandler(countDialogCall, &left);
    dialog.setRightButtonHandler(countDialogCall, &right);
    EXPECT_FALSE(dialog.update(0.016f)) << "hidden: no reaction";
    dialog.show(true);
    if (row.x < 0) {
      setBackRequested(true);
      beginFrame();
      EXPECT_TRUE(dialog.update(0.016f));
    } else {
      EXPECT_TRUE(clickDialog(dialog, row.x, kBottomRowY));
    }
    EXPECT_EQ(left, row.left);
    EXPECT_EQ(right, row.right);
    EXPECT_FALSE(dialog.isShown());
  }
}

TEST_F(BattleDialogsTest, ABonusLayoutWithoutARightButtonAnswersBackAsLeft) {
  // The layout has to be written before the dialog is constructed, because the constructor is what
  // loads it.
  writeData(cBonusDialog::kLayout,
            "<d>" + testButton("btnleft", 0) + testButton("btnbonusaction", 200) + "</d>");
  {
    cBonusDialog dialog;
    int left = 0;
    dialog.setLeftButtonHandler(countDialogCall, &left);
    dialog.show(true);
    EXPECT_TRUE(clickDialog(dialog, 50, 20));
    EXPECT_EQ(left, 1) << "the left button, once";
    // The press before this hid the dialog, so it is shown again. The counter is not cleared: it
    // goes from 1 to 2 if the back key calls the left handler exactly once.
    dialog.show(true);
    setBackRequested(true);
    beginFrame();
    EXPECT_TRUE(dialog.update(0.016f));
    EXPECT_EQ(left, 2) << "the back key answers as the left button";
    EXPECT_FALSE(dialog.isShown());
  }
}

// Game over ----------------------------------------------------------------------

TEST_F(BattleDialogsTest, GameOverShowsTheMissionNumberAndItsButtonsLeadOn) {
  // The stored mission counts from 0 and the text from 1, so 4 is shown as "Mission 5".
  gameState().m_currentMission = 4;
  struct Row {
    const char* what;
    float x;  // < 0: the back key
    bool handlers;
    int menu, missions;
  };
  // The third row checks that a press still hides the dialog when no handler is set. In the last
  // row both handlers are set and both counts stay 0: the back key closes the dialog without going
  // to the menu or the mission selector.
  const Row rows[] = {{"main menu", kGameOverMenuX, true, 1, 0},
                      {"missions", kGameOverMissionsX, true, 0, 1},
                      {"main menu without a handler", kGameOverMenuX, false, 0, 0},
                      {"back key (no right button: the left one)", -1, true, 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    cGameOver dialog;
    EXPECT_TRUE(dialog.hasBackground()) << "the shipped layout brings smoke";
    int menu = 0, missions = 0;
    if (row.handlers) {
      dialog.setMainMenuHandler(countDialogCall, &menu);
      dialog.setMissionSelectorHandler(countDialogCall, &missions);
    }
    dialog.show(true);
    EXPECT_EQ(textOf(dialog, cGameOver::kMissionNumberId), L"Mission 5");
    if (row.x < 0) {
      setBackRequested(true);
      beginFrame();
      EXPECT_TRUE(dialog.update(0.016f));
    } else {
      EXPECT_TRUE(clickDialog(dialog, row.x, kBottomRowY));
    }
    EXPECT_EQ(menu, row.menu);
    EXPECT_EQ(missions, row.missions);
    EXPECT_FALSE(dialog.isShown());
  }
}

TEST_F(BattleDialogsTest, GameOverRightButtonKeepsItShownAndNoParticlesMeansNoBackground) {
  writeData(cGameOver::kLayout, "<d>" + testButton("btnleft", 0) + testButton("btnright", 200) +
                                    "<mission_number font=\"fonts/main.font\" "
                                    "texture=\"fonts/main.png\"/></d>");
  cGameOver dialog;
  EXPECT_FALSE(dialog.hasBackground());
  int right = 0;
  dialog.setRightButtonHandler(countDialogCall, &right);
  dialog.show(true);
  // Only the number appears, since this layout's mission_number brings no wording to put around
  // it.
  EXPECT_EQ(textOf(dialog, cGameOver::kMissionNumberId), L"1");
  EXPECT_TRUE(clickDialog(dialog, 250, 20));
  EXPECT_EQ(right, 1);
  EXPECT_TRUE(dialog.isShown()) << "the right button leaves it up";
  // The left button, at 0 to 100, does hide the dialog, in contrast to the right one just pressed.
  EXPECT_TRUE(clickDialog(dialog, 50, 20));
  EXPECT_FALSE(dialog.isShown());
}

// Without their layouts the dialogs stay empty and inert: nothing reacts,
// nothing draws, nothing breaks.
class MissingBattleLayoutsTest : public BattleDialogsTest {
 protected:
  void SetUp() override {
    // Filled before the base SetUp, since that call starts the battle UI the dialogs are then
    // built on.
    m_withoutFiles = {cBonusDialog::kLayout, cGameOver::kLayout, cNextMission::kLayout};
    BattleDialogsTest::SetUp();
  }
};

TEST_F(MissingBattleLayoutsTest, DialogsWithoutTheirLayoutsDoNothing) {
  cBonusDialog bonus;
  EXPECT_FALSE(bonus.isLoaded());
  bonus.show(true);
  // With a back request pending, the false result below shows that an unloaded dialog ignores even
  // the back key after show(true).
  setBackRequested(true);
  EXPECT_FALSE(bonus.update(0.016f));
  cGameOver over;
  EXPECT_FALSE(over.hasBackground());
  over.show(true);
  cNextMission next;
  next.setResult(4, cMissionResult{});
  next.reset();
  next.show(true);
  EXPECT_EQ(next.statisticCounter(cNextMission::kKilledId), nullptr);
  // There is nothing to compare here: the check is that drawing three dialogs without widgets runs
  // through.
  m_renderer->beginFrame();
  bonus.draw();
  over.draw();
  next.draw();
  m_renderer->endFrame();
  // The bonus dialog did not take the request, so it is withdrawn here rather than left pending.
  setBackRequested(false);
}

// Next mission -------------------------------------------------------------------

class NextMissionTest : public BattleDialogsTest {
 protected:
  void SetUp() override {
    // OpenAL Soft reads this variable when it picks its output, so it must be set before the sound
    // manager is created.
    soundtestUseNullAudio();
    // Everything the data folder needs is written before the services start.
    for (const char* name : {"particles/particles.xml", "particles/count_burst.xml",
                             "particles/particles.atlas", "sounds/next_mission_count_effect.ogg"})
      copyBundled(name);
    // At most one count sound at once: a second play is refused while the
    // dialog's one sounds.
    writeData("sounds/soundmanager.xml",
              "<soundmanager><sounds><sound name=\"next_mission_count_effect\" "
              "filename=\"sounds/next_mission_count_effect.ogg\" max_count=\"1\"/></sounds>"
              "</soundmanager>");
    BattleDialogsTest::SetUp();
    // The services come up in this order after the base SetUp, and TearDown releases them in
    // reverse before the base is torn down, so none outlives what was started before it.
    m_sound = std::make_unique<Engine::cSoundManager>();
    m_gameSounds = std::make_unique<cGameSoundManager>();
    m_particles = std::make_unique<cExplodingManager>();
  }
  void TearDown() override {
    m_particles.reset();
    m_gameSounds.reset();
    m_sound.reset();
    BattleDialogsTest::TearDown();
  }
  // The null driver lets sounds play without an audio device. The last argument replaces a value
  // already in the environment.
  static void soundtestUseNullAudio() { ::setenv("ALSOFT_DRIVERS", "null", 1); }
  std::int32_t counterValue(cNextMission& dialog, std::int32_t id) {
    auto* counter = dynamic_cast<cAnimatedText*>(dialog.findGuiObject(id));
    // Rounded up, so a counter that has only just left 0 already reads 1, and 0 means it has not
    // moved. A missing counter gives -1, which matches no expected value.
    return counter ? std::int32_t(std::ceil(counter->getCurrentValue())) : -1;
  }
  // The award is not part of this result: the tests pass it to setResult as a separate number.
  cMissionResult result() {
    cMissionResult r;
    r.m_missionScore = 340;
    r.m_worldScore = 1200;
    r.m_missionStars = 3;
    r.m_missionNumber = 7;
    return r;
  }

  std::unique_ptr<Engine::cSoundManager> m_sound;
  std::unique_ptr<cGameSoundManager> m_gameSounds;
  std::unique_ptr<cExplodingManager> m_particles;
};

TEST_F(NextMissionTest, TheResultPicksTheAwardAndTheScoresCountUp) {
  cNextMission dialog;
  ASSERT_TRUE(dialog.isLoaded()) << m_log;
  struct Row {
    int award;
    bool bronze, silver, gold;
  };
  const Row rows[] = {{2, true, false, false}, {3, false, true, false}, {4, false, false, true},
                      {5, false, false, false}, {0, false, false, false}};
  for (const Row& row : rows) {
    // The same dialog takes every row, so setResult must also hide the medal of the row before:
    // going from 4 to 5 has to switch the gold one off.
    dialog.setResult(row.award, result());
    EXPECT_EQ(visible(dialog, cNextMission::kAwardBronzeId), row.bronze) << row.award;
    EXPECT_EQ(visible(dialog, cNextMission::kAwardSilverId), row.silver) << row.award;
    EXPECT_EQ(visible(dialog, cNextMission::kAwardGoldId), row.gold) << row.award;
  }
  dialog.show(true);
  EXPECT_EQ(counterValue(dialog, cNextMission::kMissionNumberId), 7) << "at once";
  EXPECT_EQ(counterValue(dialog, cNextMission::kMissionScoreId), 0) << "counts from 0";
  // Three frames make 0.3 seconds, which must leave the score strictly between 0 and 340. The 20
  // further frames below bring it to 2.3 seconds, by when all counters must be done.
  idle(dialog, 3);
  const int halfway = counterValue(dialog, cNextMission::kMissionScoreId);
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 340);
  idle(dialog, 20);
  EXPECT_EQ(counterValue(dialog, cNextMission::kMissionScoreId), 340);
  EXPECT_EQ(counterValue(dialog, cNextMission::kWorldScoreId), 1200);
  EXPECT_EQ(counterValue(dialog, cNextMission::kMissionStarsId), 3);
  EXPECT_EQ(dialog.getResult().m_worldScore, 1200);

  dialog.reset();
  for (std::int32_t label : {cNextMission::kKilledId, cNextMission::kBuiltId,
                             cNextMission::kSpentId, cNextMission::kSavedId}) {
    EXPECT_FALSE(visible(dialog, label)) << label;
    // A counter's id is the id of its label plus one.
    EXPECT_FALSE(visible(dialog, label + 1)) << label;
    EXPECT_EQ(counterValue(dialog, label + 1), 0) << label;
  }
  EXPECT_EQ(counterValue(dialog, cNextMission::kMissionScoreId), 0);
  EXPECT_EQ(counterValue(dialog, cNextMission::kMissionNumberId), 7) << "kept by reset";
}

// Each line is revealed once per label: the label and counter show, the
// counter counts, one sound plays and one burst of particles starts at the
// counter; asking again only reports whether the count is done. Each dialog
// keeps its own last line, and reset forgets it.
TEST_F(NextMissionTest, StatisticsLinesRevealOnceWithSoundAndParticles) {
  cNextMission dialog;
  dialog.setResult(3, result());
  dialog.show(true);
  cAnimatedText* killed = dialog.statisticCounter(cNextMission::kKilledId);
  ASSERT_NE(killed, nullptr);
  ASSERT_TRUE(m_gameSounds->hasSound(cNextMission::kCountEffect));
  // False means the count is still running: the counter has just started towards 25.
  EXPECT_FALSE(dialog.showCountStep(cNextMission::kKilledId, killed, 25));
  EXPECT_TRUE(visible(dialog, cNextMission::kKilledId));
  EXPECT_TRUE(killed->m_visible);
  EXPECT_FALSE(visible(dialog, cNextMission::kBuiltId));
  EXPECT_EQ(dialog.getEmitterCount(), 1u);
  // The sound is limited to one instance, so a refused play proves that the dialog itself started
  // it.
  EXPECT_EQ(m_gameSounds->play(cNextMission::kCountEffect, false), nullptr)
      << "the dialog's count sound is playing";
  EXPECT_FALSE(dialog.showCountStep(cNextMission::kKilledId, killed, 25));
  EXPECT_EQ(dialog.getEmitterCount(), 1u) << "a repeated call starts nothing";
  idle(dialog, 20);
  // The same call is now only a question, and it answers true because the 2 seconds of idle frames
  // let the count finish.
  EXPECT_TRUE(dialog.showCountStep(cNextMission::kKilledId, killed, 25));
  EXPECT_EQ(counterValue(dialog, cNextMission::kKilledId + 1), 25);

  // A second dialog starts its own first line although this one showed it.
  {
    cNextMission other;
    other.setResult(2, result());
    cAnimatedText* otherKilled = other.statisticCounter(cNextMission::kKilledId);
    other.showCountStep(cNextMission::kKilledId, otherKilled, 3);
    EXPECT_TRUE(otherKilled->m_visible);
    EXPECT_EQ(other.getEmitterCount(), 1u);
  }
  cAnimatedText* built = dialog.statisticCounter(cNextMission::kBuiltId);
  // A different label counts as a new line, so it adds a second burst to the first, which is still
  // held.
  dialog.showCountStep(cNextMission::kBuiltId, built, 4);
  EXPECT_EQ(dialog.getEmitterCount(), 2u);
  m_renderer->beginFrame();
  dialog.draw();
  m_renderer->endFrame();

  dialog.reset();
  EXPECT_EQ(dialog.getEmitterCount(), 0u);
  // The built line was the last one shown before the reset. If reset did not forget it, this call
  // would count as a repeat and the counter would stay hidden.
  dialog.showCountStep(cNextMission::kBuiltId, built, 4);
  EXPECT_TRUE(built->m_visible) << "after a reset the same line shows again";
}

TEST_F(NextMissionTest, ButtonsActOnlyAtTheLastCountStageAndNotWhileThePointerIsHeld) {
  cNextMission dialog;
  int menu = 0, missions = 0;
  dialog.setMainMenuHandler(countDialogCall, &menu);
  dialog.setMissionSelectorHandler(countDialogCall, &missions);
  dialog.setResult(4, result());
  dialog.show(true);
  // The stage is set directly, without playing the counts. At every stage before the last, a click
  // on the menu button must neither call the handler nor hide the dialog.
  for (int stage = 0; stage < cNextMission::kButtonsStage; ++stage) {
    dialog.setCountStage(stage);
    clickDialog(dialog, kNextMenuX, kNextButtonsY);
    EXPECT_EQ(menu, 0) << stage;
    EXPECT_TRUE(dialog.isShown()) << stage;
  }
  dialog.setCountStage(cNextMission::kButtonsStage);
  // A held pointer: the frame acts on nothing (a back request stays for
  // whoever comes next), and the frame loop goes on.
  const Engine::cVector2 at = dialog.getPosition() + Engine::cVector2(kNextMissionsX, kNextButtonsY);
  m_pointer->press(int(at.x), int(at.y));
  setBackRequested(true);
  for (int i = 0; i < 3; ++i) {
    beginFrame();
    EXPECT_FALSE(dialog.update(0.016f));
  }
  EXPECT_TRUE(isBackRequested());
  // Withdrawn before the release, so that the next frame can only be answered by the button and
  // not by the back key.
  setBackRequested(false);
  m_pointer->release();
  beginFrame();
  EXPECT_TRUE(dialog.update(0.016f)) << "the held press still clicks on release";
  EXPECT_EQ(missions, 1);
  EXPECT_EQ(menu, 0);
  EXPECT_FALSE(dialog.isShown());
  // The stage is not set again, so the second click also relies on show keeping the dialog at the
  // buttons stage.
  dialog.show(true);
  EXPECT_TRUE(clickDialog(dialog, kNextMenuX, kNextButtonsY));
  EXPECT_EQ(menu, 1);
}

TEST_F(NextMissionTest, WithoutAStatisticsBlockTheScoresStillWork) {
  writeData(cNextMission::kLayout,
            "<d><score_mission font=\"fonts/main.font\" texture=\"fonts/main.png\" speed=\"0\"/>"
            "<award_gold texture=\"widgets/white.png\" rect=\"0,0,8,8\"/></d>");
  cNextMission dialog;
  EXPECT_EQ(dialog.statisticCounter(cNextMission::kKilledId), nullptr);
  dialog.setResult(4, result());
  EXPECT_TRUE(visible(dialog, cNextMission::kAwardGoldId));
  // One frame of updates has to pass without any statistics widgets.
  idle(dialog, 1);
  // Reporting a missing counter as done lets a caller that waits for each line move on to the
  // next.
  EXPECT_TRUE(dialog.showCountStep(cNextMission::kKilledId, nullptr, 5)) << "no counter: done";
}

}  // namespace
