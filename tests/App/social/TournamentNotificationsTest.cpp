// The tournament notification queue in the running game: notifications shown
// one at a time in posting order, the text kinds as the bundled message box
// (closed by the player's click), overtakes skipped while switched off, and
// everything waiting dropped with the queue. The result dialogs come from a
// stand-in maker (their real ones are not part of the game yet).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/GameObjects.h"
#include "App/ModeMachine.h"
#include "App/cModeScreen.h"
#include "GameDriver.h"
#include "Gfx/render/gfxRenderer.h"
#include "Progress/cGameState.h"
#include "Social/tournament/cTournamentNotificationQueue.h"
#include "Social/tournament/cTournamentResultDialog.h"
#include "Widgets/cMessageBox.h"

namespace {

// Steps and draws the queue as its owner must.
class QueueScreen : public cModeScreen {
 public:
  // The queue's answer is kept in onScreen, where a test reads it after a step. Without a queue
  // the flag keeps its last value.
  int update(float dt) override {
    if (queue) onScreen = queue->showNextTournamentNotification(dt);
    return 0;
  }
  // Clears first, then draws the queue over it, so a dialog stands on a plain background in the
  // screenshots.
  void draw() override {
    if (gfxRenderer* renderer = gfxRenderer::getInstance()) renderer->clear(0.16f, 0.2f, 0.12f, 1);
    if (queue) queue->draw();
  }
  // Set and deleted by the fixture, not by this screen. Null means no queue, and both update and
  // draw then skip it.
  cTournamentNotificationQueue* queue = nullptr;
  bool onScreen = false;
};

// A result dialog that closes when told; counts its deletions.
class StandInResultDialog : public cTournamentResultDialog {
 public:
  // The counter belongs to the fixture, so it can still be read once the dialog is gone.
  explicit StandInResultDialog(int* deletions) : m_deletions(deletions) {}
  ~StandInResultDialog() override { ++*m_deletions; }
  // True tells the queue that the dialog is finished; the queue then deletes it, which the counter
  // shows.
  bool update(float) override { return close; }
  bool close = false;

 private:
  int* m_deletions;
};

// Puts a QueueScreen in place of the main menu, so the game's own frames step and draw the queue
// and the tests only post, step and look.
class TournamentNotificationsInGame : public ::testing::Test {
 protected:
  void SetUp() override {
    test::GameDriver::Options options;
    App::GameObjectFactories made = App::defaultGameObjectFactories();
    // The game takes the screen over; the fixture keeps a plain pointer to reach the queue through
    // it.
    made.mainMenu = [this] { return m_screen = new QueueScreen(); };
    options.factories = made;
    m_game = std::make_unique<test::GameDriver>(options);
    // Frames draw as a player's do but produce no pixel; a screenshot draws its own.
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->skipSplash());
    ASSERT_TRUE(m_game->stepUntil([&] { return m_game->mode() == App::kMainMenu; }, 600));
    ASSERT_NE(m_screen, nullptr);
    // The maker is set on the class, not on one queue, and captures this fixture, so TearDown has
    // to take it back before the fixture goes.
    cTournamentNotificationQueue::setResultDialogMaker(
        [this](tournamentNotificationKind kind, Engine::iXML*,
               const tournamentNotificationData& data) -> cTournamentResultDialog* {
          m_made.push_back(kind);
          m_madeScores.push_back(data.playerScore);
          return m_dialog = new StandInResultDialog(&m_deletions);
        });
    m_screen->queue = new cTournamentNotificationQueue();
  }
  // The order matters: the queue hangs on a screen the game owns, so it is deleted while the game
  // still lives, and the pointer is cleared so that no later frame touches it. A test that has
  // already deleted the queue leaves null here, and deleting null does nothing.
  void TearDown() override {
    if (m_screen) {
      delete m_screen->queue;
      m_screen->queue = nullptr;
    }
    cTournamentNotificationQueue::setResultDialogMaker({});
    m_game.reset();
  }
  cTournamentNotificationQueue& queue() { return *m_screen->queue; }
  void post(tournamentNotificationKind kind, const std::wstring& text = L"", int score = 0) {
    tournamentNotificationData data;
    data.text = text;
    data.playerScore = score;
    queue().postTournamentNotification(kind, data);
  }
  std::wstring boxText() {
    cMessageBox* box = queue().getMessageBox();
    return box ? box->getText(0) : L"<no box>";
  }
  void closeBox() {
    ASSERT_TRUE(m_game->clickWidget(cMessageBox::kLayoutPath, "btnleft"));
    m_game->step(1);
  }

  std::unique_ptr<test::GameDriver> m_game;
  QueueScreen* m_screen = nullptr;  // owned by the game
  // Filled side by side with m_madeScores: entry i of both belongs to the same call of the maker.
  std::vector<tournamentNotificationKind> m_made;
  std::vector<int> m_madeScores;
  // The latest dialog made. The queue deletes it, so it may be used only until m_deletions counts
  // it.
  StandInResultDialog* m_dialog = nullptr;
  int m_deletions = 0;
};

TEST_F(TournamentNotificationsInGame, OneAtATimeInPostingOrder) {
  m_game->step(2);
  EXPECT_FALSE(m_screen->onScreen) << "an empty queue shows nothing";
  EXPECT_EQ(queue().getState(), cTournamentNotificationQueue::kIdle);

  // The lead goes through the maker, which records its score of 640; the other two use the message
  // box and never reach it.
  post(tournamentNotificationKind::lead, L"", 640);
  post(tournamentNotificationKind::newFriends, L"3 new friends joined the tournament.");
  post(tournamentNotificationKind::gift, L"Ana sent you a gift: 3 stars!");
  EXPECT_EQ(queue().getState(), cTournamentNotificationQueue::kIdle) << "only at the next step";
  m_game->step(1);
  EXPECT_EQ(queue().getState(), cTournamentNotificationQueue::kLeadDialog);
  EXPECT_EQ(m_made, std::vector<tournamentNotificationKind>{tournamentNotificationKind::lead});
  EXPECT_EQ(m_madeScores, std::vector<int>{640});
  EXPECT_TRUE(m_dialog->isShown());
  m_game->step(10);
  // Three posted less the one on screen leaves 2, even after ten more frames.
  EXPECT_EQ(queue().getWaitingCount(), 2u) << "the others wait";
  EXPECT_EQ(queue().getMessageBox(), nullptr);

  // Closing and showing the next take separate frames: this step deletes the dialog and leaves the
  // queue idle, and the next one opens the new friends' box.
  m_dialog->close = true;
  m_game->step(1);
  EXPECT_EQ(m_deletions, 1);
  EXPECT_EQ(queue().getState(), cTournamentNotificationQueue::kIdle);
  m_game->step(1);
  EXPECT_EQ(queue().getState(), cTournamentNotificationQueue::kNewFriendsBox);
  EXPECT_EQ(boxText(), L"3 new friends joined the tournament.");
  m_game->step(3);
  m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/tournament_new_friends.png");
  closeBox();  // the click's frames may show the next one already
  m_game->step(1);
  EXPECT_EQ(queue().getState(), cTournamentNotificationQueue::kGiftBox);
  EXPECT_EQ(boxText(), L"Ana sent you a gift: 3 stars!");
  closeBox();
  m_game->step(2);
  EXPECT_FALSE(m_screen->onScreen);
  EXPECT_EQ(queue().getWaitingCount(), 0u);
}

TEST_F(TournamentNotificationsInGame, OvertakesAreSkippedWhileSwitchedOff) {
  cGameState* state = cGameState::getInstance();
  ASSERT_NE(state, nullptr);
  state->setIntValue(cTournamentNotificationQueue::kIgnoreOvertakeKey, 1);
  post(tournamentNotificationKind::overtake);
  post(tournamentNotificationKind::networkUnavailable, L"The tournament server cannot be reached.");
  // The skipped overtake uses up a frame of its own: this step drops it without calling the maker,
  // and only the next one shows the network box.
  m_game->step(1);
  EXPECT_TRUE(queue().isIgnoringOvertake());
  EXPECT_EQ(queue().getState(), cTournamentNotificationQueue::kIdle);
  EXPECT_TRUE(m_made.empty());
  m_game->step(1);
  EXPECT_EQ(queue().getState(), cTournamentNotificationQueue::kNetworkBox);
  closeBox();

  // Read anew for every overtake.
  state->setIntValue(cTournamentNotificationQueue::kIgnoreOvertakeKey, 0);
  post(tournamentNotificationKind::overtake);
  m_game->step(2);
  EXPECT_FALSE(queue().isIgnoringOvertake());
  EXPECT_EQ(queue().getState(), cTournamentNotificationQueue::kOvertakeDialog);
  // One entry in all, so the first overtake never reached the maker.
  EXPECT_EQ(m_made, std::vector<tournamentNotificationKind>{tournamentNotificationKind::overtake});
}

TEST_F(TournamentNotificationsInGame, DeletingTheQueueTakesItsDialogAndTheWaiting) {
  post(tournamentNotificationKind::win, L"", 900);
  post(tournamentNotificationKind::gift, L"Gift");
  post(tournamentNotificationKind::ended);
  m_game->step(1);
  EXPECT_EQ(queue().getState(), cTournamentNotificationQueue::kWinDialog);
  // Deleted with the win dialog still open and two notifications waiting; the pointer is cleared
  // at once because the screen goes on being stepped below.
  delete m_screen->queue;
  m_screen->queue = nullptr;
  EXPECT_EQ(m_deletions, 1);
  EXPECT_EQ(cTournamentNotificationQueue::getInstance(), nullptr);
  m_game->step(2);
  // Still the win alone: the frames after the deletion made no dialog for what had been waiting.
  EXPECT_EQ(m_made.size(), 1u);
}

}  // namespace
