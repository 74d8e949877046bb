// The tournament result dialogs in the running game, as the notification
// queue shows them over the bundled layout at 1024 x 768, with the offline
// network, the score-server client and the tournament manager: the ended
// table, the win dialog's share bonus, the lead dialog's texts, the overtake
// dialog's check box and its play button, and a layout without the dialog.
#include <gtest/gtest.h>

#include <climits>

#include <memory>
#include <string>

#include "App/GameObjects.h"
#include "App/ModeMachine.h"
#include "App/cModeScreen.h"
#include "GameDriver.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/scroll/guiList.h"
#include "Gui/widgets/guiText.h"
#include "Menus/selection/cFriend.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Social/cFacebookComponent.h"
#include "Social/cSurvivalFBDelegate.h"
#include "Social/tournament/TournamentResultDialogs.h"
#include "Social/tournament/cServerScore.h"
#include "Social/tournament/cTournamentEventManager.h"
#include "Social/tournament/cTournamentNotificationQueue.h"

namespace {

// Serves both to look up widgets and, in the last test, as the key under which a replacement
// layout is given to the game.
constexpr const char* kNotificationLayout = "game/tournament_notification.xml";

// Steps and draws the queue as its owner must.
class ResultQueueScreen : public cModeScreen {
 public:
  int update(float dt) override {
    // This one call both brings up a waiting notification and advances or deletes the dialog on
    // screen, so nothing posted appears until the screen is stepped.
    if (queue) queue->showNextTournamentNotification(dt);
    return 0;
  }
  void draw() override {
    if (gfxRenderer* renderer = gfxRenderer::getInstance()) renderer->clear(0.16f, 0.2f, 0.12f, 1);
    if (queue) queue->draw();
  }
  // Null until start() has built the queue; TearDown deletes it.
  cTournamentNotificationQueue* queue = nullptr;
};

// The place is taken as given and not worked out from the score, so the caller has to keep the two
// consistent.
tournamentFriendEntry rankedFriend(const std::string& id, const std::string& name, int score,
                                   int place, int award) {
  tournamentFriendEntry entry;
  entry.user = socialUserRecord(socialUserRecord::kDelivered, id, name, "", "");
  entry.score = score;
  entry.place = place;
  entry.award = award;
  return entry;
}

class TournamentResultDialogsInGame : public ::testing::Test {
 protected:
  // Called by each test as its first step instead of being a SetUp, because the data files must be
  // known before the game is built and one test replaces the layout.
  void start(std::map<std::string, std::string> dataFiles = {}) {
    test::GameDriver::Options options;
    App::GameObjectFactories made = App::defaultGameObjectFactories();
    made.mainMenu = [this] { return m_screen = new ResultQueueScreen(); };
    options.factories = made;
    options.dataFiles = std::move(dataFiles);
    m_game = std::make_unique<test::GameDriver>(options);
    // Frames draw as a player's do but produce no pixel; a screenshot draws its own.
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->skipSplash());
    ASSERT_TRUE(m_game->stepUntil([&] { return m_game->mode() == App::kMainMenu; }, 600));
    m_game->step(2);
    ASSERT_NE(m_screen, nullptr);
    // The tests read and write stars and the overtake setting through the game state, so the
    // profile is made before the queue and any dialog.
    cGameState::getInstance()->ensureProfile();
    m_social = createFacebookComponent(new cSurvivalFBDelegate());
    m_client = new cServerScore();
    m_screen->queue = new cTournamentNotificationQueue();
    m_manager = new cTournamentEventManager();
    // The overtake test later compares the battle it starts with the world and mission the manager
    // reports under this id.
    m_manager->setTournamentId("2026:11:4");
  }
  void TearDown() override {
    if (m_screen) {
      // The queue goes first because it owns the dialog on screen, and some tests end with one
      // still shown. The manager, client and social component that the dialogs work with are
      // deleted after it.
      delete m_screen->queue;
      m_screen->queue = nullptr;
    }
    // After a start() that stopped early these are still null, and deleting null does nothing.
    delete m_manager;
    delete m_client;
    delete m_social;
    m_game.reset();
  }
  tournamentNotificationData data(int playerScore, int playerPlace, int award = 0) {
    tournamentNotificationData out;
    out.player = socialUserRecord(socialUserRecord::kDelivered, "p1", "Player", "", "");
    out.playerScore = playerScore;
    out.playerPlace = playerPlace;
    out.award = award;
    return out;
  }
  // Posts and lets the queue show it; the dialog on screen.
  template <class Dialog>
  Dialog* show(tournamentNotificationKind kind, tournamentNotificationData posted) {
    // The result is null if no dialog came up or if it is of another type, so callers check it
    // first. The tests close one dialog before showing the next, which keeps an older one from
    // being returned here.
    m_screen->queue->postTournamentNotification(kind, std::move(posted));
    m_game->step(2);
    return dynamic_cast<Dialog*>(m_screen->queue->getResultDialog());
  }
  std::string text(const char* element) {
    // The element may be a path such as "first_person/user_place", which picks one of two cards
    // that hold elements of the same name.
    auto widget = m_game->findWidget(kNotificationLayout, element);
    return widget ? widget->text : "<missing>";
  }
  bool click(const char* element) {
    const bool clicked = m_game->clickWidget(kNotificationLayout, element);
    // These steps let the queue delete a dialog that the press closed, so a dialog pointer taken
    // earlier must not be used after a closing click.
    m_game->step(2);
    return clicked;
  }
  void screenshot(const std::string& name) {
    m_game->step(1);
    m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/" + name + ".png");
  }

  std::unique_ptr<test::GameDriver> m_game;
  ResultQueueScreen* m_screen = nullptr;  // owned by the game
  cFacebookComponent* m_social = nullptr;
  cServerScore* m_client = nullptr;
  cTournamentEventManager* m_manager = nullptr;
};

TEST_F(TournamentResultDialogsInGame, EndedListsTheLeadersThenThePlayer) {
  start();
  // Place 6 leaves a gap after the three leaders: the list must go 1, 2, 3, 6 without filling in 4
  // and 5.
  tournamentNotificationData posted = data(900, 6);
  posted.friends = {rankedFriend("f1", "Anna", 5000, 1, 50), rankedFriend("f2", "Boris", 4000, 2, 30),
                    rankedFriend("f3", "Chen", 3000, 3, 20)};
  auto* dialog = show<cTournamentEnded>(tournamentNotificationKind::ended, posted);
  ASSERT_NE(dialog, nullptr);
  screenshot("tournament_ended");
  auto* list = static_cast<guiList*>(dialog->findGuiObject(cTournamentEnded::kListId));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->getItemCount(), 4);
  const char* names[] = {"Anna", "Boris", "Chen", "Player"};
  const int places[] = {1, 2, 3, 6}, awards[] = {50, 30, 20, 0};
  for (int i = 0; i < 4; ++i) {
    auto* row = static_cast<cFriend*>(list->getItem(i));
    // The id is the row's position counted from 1, not its place: the player's row has id 4 and
    // place 6.
    EXPECT_EQ(row->m_id, i + 1);
    EXPECT_EQ(row->getUser().name, names[i]);
    EXPECT_EQ(row->getPlace(), places[i]);
    EXPECT_EQ(row->isPlayerRow(), i == 3);
    // The award text is there even for the player, whose award of 0 reads "+0".
    ASSERT_NE(row->getAwardText(), nullptr);
    EXPECT_EQ(row->getAwardText()->getText(), L"+" + std::to_wstring(awards[i]));
  }
  // The prize cells of places 1 to 3 and the player's place as a number.
  EXPECT_NE(static_cast<cFriend*>(list->getItem(1))->getPrizeImage(), nullptr);
  EXPECT_EQ(static_cast<cFriend*>(list->getItem(3))->getPlaceText()->getText(), L"6");
  // The button closes the dialog and the queue deletes it, which also ends the list and its rows;
  // both pointers are set anew below.
  ASSERT_TRUE(click("btnleft"));
  EXPECT_EQ(m_screen->queue->getResultDialog(), nullptr);

  // Without friends only the player's row shows.
  dialog = show<cTournamentEnded>(tournamentNotificationKind::ended, data(0, 1));
  ASSERT_NE(dialog, nullptr);
  list = static_cast<guiList*>(dialog->findGuiObject(cTournamentEnded::kListId));
  ASSERT_EQ(list->getItemCount(), 1);
  EXPECT_EQ(list->getItem(0)->m_id, 1);
}

TEST_F(TournamentResultDialogsInGame, WinPaysEachShareOnceAndShowsThePlaceMedal) {
  start();
  cGameState* state = cGameState::getInstance();
  // A known balance makes each payment visible: 100, then 102 and 104 after the two shares.
  state->setStars(100);
  auto* dialog = show<cTournamentWin>(tournamentNotificationKind::win, data(4321, 2, 25));
  ASSERT_NE(dialog, nullptr);
  screenshot("tournament_win");
  EXPECT_TRUE(m_game->findWidget(kNotificationLayout, "place_icon"));
  EXPECT_EQ(text("score"), "4321");
  EXPECT_EQ(text("award"), "+25");
  EXPECT_EQ(text("btnfacebook"), "+2") << "10 % of 25 stars";
  EXPECT_EQ(text("btntwitter"), "+2");
  // The score goes into the first "%d" of the share text.
  EXPECT_NE(dialog->getSocialMessage().find(L"4321"), std::wstring::npos);

  // The bonus goes to two places, the award shown (25 + 2 = 27) and the player's stars (100 + 2 =
  // 102).
  ASSERT_TRUE(click("btnfacebook"));
  EXPECT_EQ(text("award"), "+27");
  EXPECT_EQ(state->getStars(), 102);
  EXPECT_FALSE(m_game->findWidget(kNotificationLayout, "btnfacebook")->enabled);
  // Fails only if the click was accepted and the stars changed as well; a click that is refused
  // passes.
  EXPECT_FALSE(click("btnfacebook") && state->getStars() != 102) << "a disabled button pays nothing";
  ASSERT_TRUE(click("btntwitter"));
  EXPECT_EQ(text("award"), "+29");
  EXPECT_EQ(state->getStars(), 104);
  EXPECT_EQ(m_screen->queue->getResultDialog(), dialog) << "sharing keeps the dialog";
  // A late completion after both buttons paid changes nothing.
  cTournamentWin::onSocialShareDone(1);
  // The share callbacks are static and called directly here, so they can arrive at any time, even
  // when both bonuses are already paid.
  cTournamentWin::onMicroblogShareDone(0);
  EXPECT_EQ(dialog->getAward(), 29);
  ASSERT_TRUE(click("btnleft"));
  EXPECT_EQ(m_screen->queue->getResultDialog(), nullptr);
  // The static pointer has to be cleared along with the dialog, or a later callback would reach a
  // deleted object.
  EXPECT_EQ(cTournamentWin::getCurrent(), nullptr);

  // A place outside the podium shows no medal.
  ASSERT_NE(show<cTournamentWin>(tournamentNotificationKind::win, data(10, 5, 0)), nullptr);
  EXPECT_FALSE(m_game->findWidget(kNotificationLayout, "place_icon"));
  // A tenth of an award of 0 is 0, and the button still shows it.
  EXPECT_EQ(text("btnfacebook"), "+0");
  ASSERT_TRUE(click("btnleft"));

  // An award at the top of the range and a player at the star limit: the
  // bonus and the sums saturate, never wrap.
  state->setStars(INT_MAX - 1);
  dialog = show<cTournamentWin>(tournamentNotificationKind::win, data(10, 1, INT_MAX));
  ASSERT_NE(dialog, nullptr);
  // The tenth must come out exactly, so it cannot be found by multiplying the award first, which
  // would overflow an int at this size.
  EXPECT_EQ(dialog->getSocialBonus(), INT_MAX / 10);
  ASSERT_TRUE(click("btnfacebook"));
  // Only one star is left below the limit while the bonus is INT_MAX / 10, so the sum has to stop
  // at INT_MAX. The award is already there and must stay.
  EXPECT_EQ(state->getStars(), INT_MAX);
  EXPECT_EQ(dialog->getAward(), INT_MAX);
}

TEST_F(TournamentResultDialogsInGame, LeadNamesTheFriendPassedAndSharesWithoutClosing) {
  start();
  tournamentNotificationData posted = data(2500, 3);
  // The friend stands right behind the player, 2400 points at place 4 against 2500 at place 3. The
  // overtake test has it the other way round, with the friend ahead.
  posted.friends = {rankedFriend("f7", "Dana", 2400, 4, 0)};
  auto* dialog = show<cTournamentLead>(tournamentNotificationKind::lead, posted);
  ASSERT_NE(dialog, nullptr);
  screenshot("tournament_lead");
  EXPECT_EQ(dialog->getSocialMessage(),
            L"I am number 3 in the Bastion Line tournament with 2500 points, ahead of Dana!");
  EXPECT_EQ(text("message"), "You passed Dana!");
  EXPECT_EQ(text("first_person/user_place"), "3");
  EXPECT_EQ(text("second_person/user_place"), "4");
  ASSERT_TRUE(click("btntwitter"));
  ASSERT_TRUE(click("btnfacebook"));
  // The same pointer after both shares shows that the dialog was neither closed nor replaced.
  EXPECT_EQ(m_screen->queue->getResultDialog(), dialog);
  EXPECT_EQ(m_game->openedAddresses().size(), 2u);
  ASSERT_TRUE(click("btnleft"));
  EXPECT_EQ(m_screen->queue->getResultDialog(), nullptr);

  // Without a friend only the player's card shows.
  auto* lone = show<cTournamentLead>(tournamentNotificationKind::lead, data(10, 1));
  ASSERT_NE(lone, nullptr);
  EXPECT_NE(lone->findGuiObject(cTournamentLead::kFirstPersonId), nullptr);
  // The second card is left out altogether, not just emptied, when the notification carries no
  // friend.
  EXPECT_EQ(lone->findGuiObject(cTournamentLead::kSecondPersonId), nullptr);
}

TEST_F(TournamentResultDialogsInGame, OvertakeStoresTheCheckBoxAndStartsATournamentBattle) {
  start();
  tournamentNotificationData posted = data(1200, 5);
  posted.friends = {rankedFriend("f9", "Egor", 1300, 4, 0)};
  auto* dialog = show<cTournamentOvertake>(tournamentNotificationKind::overtake, posted);
  ASSERT_NE(dialog, nullptr);
  screenshot("tournament_overtake");
  cGameState* state = cGameState::getInstance();
  ASSERT_TRUE(click("btnnotremind"));
  // The default of -1 tells a key that was never stored from a stored 0, which matters for the
  // second click, where the box is cleared and 0 must be written.
  EXPECT_EQ(state->getIntValue(cTournamentNotificationQueue::kIgnoreOvertakeKey, -1), 1);
  ASSERT_TRUE(click("btnnotremind"));
  EXPECT_EQ(state->getIntValue(cTournamentNotificationQueue::kIgnoreOvertakeKey, -1), 0);
  EXPECT_EQ(m_screen->queue->getResultDialog(), dialog);

  // Uses clickWidget directly because click() would step the game twice, and the state has to be
  // checked before the game moves on from the main menu.
  ASSERT_TRUE(m_game->clickWidget(kNotificationLayout, "btnleft"));
  EXPECT_TRUE(state->m_tournamentBattle);
  // The state holds the world as an index, so the manager's world is converted before comparing.
  EXPECT_EQ(state->m_currentWorld, getWorldIndex(m_manager->getTournamentWorld()));
  EXPECT_EQ(state->m_currentMission, m_manager->getTournamentMission());
  EXPECT_EQ(state->m_currentMission, 4);
  // The queue's next step deletes the dialog (the test's screen leaves with
  // the main menu, so the test steps the queue itself).
  EXPECT_EQ(m_screen->queue->getResultDialog(), dialog);
  // The play button only marks the dialog as done; it is still there after the press and goes with
  // this step of the queue.
  m_screen->queue->showNextTournamentNotification(0.016f);
  EXPECT_EQ(m_screen->queue->getResultDialog(), nullptr);
  EXPECT_TRUE(m_game->stepUntil([&] { return m_game->mode() == App::kBattle; }, 600));
}

TEST_F(TournamentResultDialogsInGame, ADialogMissingFromTheLayoutDoesNotBlockTheQueue) {
  // The layout has an element for the ended dialog only, so none of the three kinds posted below
  // can be built.
  start({{kNotificationLayout, "<root><tournament_ended/></root>"}});
  m_screen->queue->postTournamentNotification(tournamentNotificationKind::win, data(1, 1, 5));
  m_screen->queue->postTournamentNotification(tournamentNotificationKind::overtake, data(1, 2));
  m_screen->queue->postTournamentNotification(tournamentNotificationKind::lead, data(1, 1));
  m_game->step(8);
  // Each of the three must be dropped, not kept for another try: one that stayed at the front
  // would hold up those behind it.
  EXPECT_EQ(m_screen->queue->getWaitingCount(), 0u);
  EXPECT_EQ(m_screen->queue->getResultDialog(), nullptr);
  EXPECT_TRUE(m_game->logContains("(EE) tournament result dialog: no element \"tournament_win\""));
}

}  // namespace
