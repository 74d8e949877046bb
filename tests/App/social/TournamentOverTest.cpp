// The tournament-over dialog in the running game, over the bundled layout at
// 1024 x 768: what it shows after setResult, its share buttons (the score in
// the text that goes to the browser), resume and close, and the leaderboard
// rows it asks for. A screen of the test's own owns it in place of the main
// menu, as the battle screen will.
#include <gtest/gtest.h>

#include <string>

#include "App/GameObjects.h"
#include "App/ModeMachine.h"
#include "App/cModeScreen.h"
#include "GameDriver.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/widgets/guiText.h"
#include "Gui/scroll/guiList.h"
#include "Menus/selection/cFriend.h"
#include "Social/cFacebookComponent.h"
#include "Social/cSurvivalFBDelegate.h"
#include "Social/tournament/cServerScore.h"
#include "Social/tournament/cTournamentEventManager.h"
#include "Social/tournament/cTournamentOver.h"

namespace {

// Draws a plain field and the dialog over it; counts what update reports.
class TournamentOverScreen : public cModeScreen {
 public:
  int update(float dt) override {
    // A true result from the dialog's update is only counted and the dialog stays in place, so a
    // test can tell how many presses were reported. Until open() runs there is no dialog and the
    // screen draws just its field.
    if (dialog && dialog->update(dt)) ++finished;
    return 0;
  }
  void draw() override {
    if (gfxRenderer* renderer = gfxRenderer::getInstance()) renderer->clear(0.16f, 0.2f, 0.12f, 1);
    if (dialog) dialog->draw();
  }
  // Set by open() and deleted in the fixture's TearDown; the screen itself does not free it.
  cTournamentOver* dialog = nullptr;
  int finished = 0;
};

// The count is at file scope and lasts from one test to the next, so a test that reads it sets it
// to zero first.
int g_resumes = 0;
void onResume(void* data) { ++*static_cast<int*>(data); }

class TournamentOverInGame : public ::testing::Test {
 protected:
  void SetUp() override {
    test::GameDriver::Options options;
    App::GameObjectFactories made = App::defaultGameObjectFactories();
    // The fixture keeps a raw pointer to the screen the game asks for. The factory must be in the
    // options before the GameDriver is built from them.
    made.mainMenu = [this] { return m_screen = new TournamentOverScreen(); };
    options.factories = made;
    m_game = std::make_unique<test::GameDriver>(options);
    // Frames draw as a player's do but produce no pixel; a screenshot draws its own.
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->skipSplash());
    ASSERT_TRUE(m_game->stepUntil([&] { return m_game->mode() == App::kMainMenu; }, 600));
    m_game->step(2);
    ASSERT_NE(m_screen, nullptr);
  }
  void TearDown() override {
    // The pointer is still null when SetUp failed before the menu was made, because gtest runs
    // TearDown even then. The dialog goes before the game, since the screen that holds its pointer
    // belongs to the game.
    if (m_screen) {
      delete m_screen->dialog;
      m_screen->dialog = nullptr;
    }
    // The row maker is static, so it outlasts the dialog. The one the leaderboard test installs
    // refers to that test's local vector, and the friend-row test needs none to be set.
    cTournamentOver::setRowMaker({});
    m_game.reset();
  }
  // Meant for one call per test: a second would overwrite the only pointer to the first dialog.
  // The two steps let the screen update and draw the dialog before a test looks at its widgets.
  cTournamentOver& open() {
    m_screen->dialog = new cTournamentOver();
    m_screen->dialog->setResult({3500, 12});
    m_screen->dialog->setResumeHandler(&onResume, &g_resumes);
    m_screen->dialog->show(true);
    m_game->step(2);
    return *m_screen->dialog;
  }
  std::string text(const char* element) {
    auto widget = m_game->findWidget(cTournamentOver::kLayoutFile, element);
    // A missing element gives a string no test expects, so the comparison fails with a readable
    // value.
    return widget ? widget->text : "<missing>";
  }
  bool clickElement(const char* element) {
    const bool clicked = m_game->clickWidget(cTournamentOver::kLayoutFile, element);
    // The press is handled in the screen's update, so stepping here means that finished and the
    // handler's count are current when this returns.
    m_game->step(2);
    return clicked;
  }

  std::unique_ptr<test::GameDriver> m_game;
  TournamentOverScreen* m_screen = nullptr;  // owned by the game
};

TEST_F(TournamentOverInGame, ShowsTheResultAndWhatAResumeGives) {
  cTournamentOver& dialog = open();
  m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/tournament_over.png");
  EXPECT_EQ(text("score"), "3500");
  EXPECT_EQ(text("stars"), "+12");
  EXPECT_EQ(text("life"), "x3");
  EXPECT_EQ(text("security_strike"), "x2");
  EXPECT_EQ(text("btnresume"), "30");
  EXPECT_EQ(dialog.getPrice(), 30);
  EXPECT_EQ(dialog.getLifes(), 3);
  EXPECT_EQ(dialog.getSecurityStrikes(), 2);
  // Every widget lies on the screen.
  for (const char* element :
       {"score", "stars", "btnresume", "btnfacebook", "btntwitter", "btnright", "list"}) {
    auto widget = m_game->findWidget(cTournamentOver::kLayoutFile, element);
    ASSERT_TRUE(widget) << element;
    EXPECT_GE(widget->x, 0) << element;
    EXPECT_GE(widget->y, 0) << element;
    // A widget may end exactly at the edge: x + width of 1024 still passes.
    EXPECT_LE(widget->x + widget->width, 1024) << element;
    EXPECT_LE(widget->y + widget->height, 768) << element;
  }
}

TEST_F(TournamentOverInGame, ShareButtonsSendTheScoreAndKeepTheDialog) {
  cTournamentOver& dialog = open();
  ASSERT_TRUE(clickElement("btnfacebook"));
  ASSERT_TRUE(clickElement("btntwitter"));
  // The first button is pressed again to show that sharing is repeatable: three presses must give
  // three addresses, with the microblog's at index 1.
  ASSERT_TRUE(clickElement("btnfacebook"));
  EXPECT_EQ(m_screen->finished, 0);
  EXPECT_TRUE(dialog.isShown());
  // Each press opens a page; the microblog's carries the text with the score
  // (the social network's feed page shows the game's own words).
  ASSERT_EQ(m_game->openedAddresses().size(), 3u);
  // In the address the space of the share text is percent-encoded; microblogShareText below
  // returns the same words unencoded.
  EXPECT_NE(m_game->openedAddresses()[1].find("3500%20points"), std::string::npos)
      << m_game->openedAddresses()[1];
  EXPECT_EQ(dialog.microblogShareText(), "3500 points on the Survival Front of Bastion Line!");
  EXPECT_EQ(dialog.socialShareText(),
            "I held the Survival Front for 3500 points in Bastion Line. Can you beat that?");
}

TEST_F(TournamentOverInGame, ResumeCallsItsHandlerAndCloseHidesTheDialog) {
  cTournamentOver& dialog = open();
  g_resumes = 0;
  ASSERT_TRUE(clickElement("btnresume"));
  EXPECT_EQ(g_resumes, 1);
  EXPECT_EQ(m_screen->finished, 1);
  EXPECT_TRUE(dialog.isShown()) << "a resume keeps the dialog";
  ASSERT_TRUE(clickElement("btnright"));
  // Closing is reported by update just as a resume is, so the count alone cannot tell them apart;
  // isShown does.
  EXPECT_EQ(m_screen->finished, 2);
  EXPECT_FALSE(dialog.isShown());
  m_game->step(3);
  EXPECT_EQ(m_screen->finished, 2) << "a hidden dialog reports nothing";
}

TEST_F(TournamentOverInGame, TheLeaderboardHoldsTheRowsOfTheLastFill) {
  cFacebookComponent* social = createFacebookComponent(new cSurvivalFBDelegate());
  auto* client = new cServerScore();
  auto* manager = new cTournamentEventManager();
  manager->setPlayer(socialUserRecord(socialUserRecord::kDelivered, "p1", "Player", "", ""));
  std::vector<socialUserRecord> friends;
  std::vector<tournamentScoreEntry> scores;
  for (int i = 0; i < 24; ++i) {
    const std::string id = "f" + std::to_string(10 + i);
    friends.emplace_back(socialUserRecord::kDelivered, id, "Friend " + id, "", "");
    // Scores fall from 5000 for f10 to 2700 for f33. With 2950 the player is behind the 21 friends
    // from 5000 down to 3000 and ahead of 2900, 2800 and 2700, which makes place 22.
    scores.push_back({id, 5000 - 100 * i});
  }
  scores.push_back({"p1", 2950});  // 22nd of 25
  manager->setFriends(friends);
  manager->updateScores(scores);

  struct Row {
    int number, score, place;
    bool player;
  };
  std::vector<Row> rows;
  // Records what the dialog passes for each row and returns a new widget built from the row's
  // template. The test never deletes that widget.
  cTournamentOver::setRowMaker([&rows](int number, Engine::iXML* rowTemplate,
                                       const socialUserRecord& user, int score, bool isPlayer,
                                       int place) -> guiObject* {
    rows.push_back({number, score, place, isPlayer});
    auto* name = new guiText(0, rowTemplate, "user_name");
    // The name is widened char by char, which is enough for the ASCII names used here.
    name->setText(std::to_wstring(place) + L". " +
                  std::wstring(user.name.begin(), user.name.end()));
    return name;
  });
  cTournamentOver& dialog = open();
  dialog.fillFriendsList();
  dialog.fillFriendsList();
  m_game->step(2);
  m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/tournament_over_board.png");
  // Each fill makes 21 rows from the 25 entries, so two fills give 42 and index 21 is the first
  // row of the second. The total also shows that open() made no rows by itself. The last row has
  // number 21 but place 22: the number counts rows, the place is the rank among all scores.
  ASSERT_EQ(rows.size(), 42u);
  EXPECT_EQ(rows[21].number, 1) << "the second fill starts a new list";
  EXPECT_EQ(rows.back().number, 21);
  EXPECT_EQ(rows.back().place, 22);
  EXPECT_TRUE(rows.back().player);
  EXPECT_EQ(rows.back().score, 2950);

  delete manager;
  delete client;
  delete social;
}

}  // namespace

namespace {

// Without a row maker of its own the dialog's rows are the game's friend rows.
TEST_F(TournamentOverInGame, WithoutARowMakerTheLeaderboardHoldsFriendRows) {
  cFacebookComponent* social = createFacebookComponent(new cSurvivalFBDelegate());
  auto* client = new cServerScore();
  auto* manager = new cTournamentEventManager();
  manager->setPlayer(socialUserRecord(socialUserRecord::kDelivered, "p1", "Player", "", ""));
  manager->setFriends({socialUserRecord(socialUserRecord::kDelivered, "f1", "Anna", "", ""),
                       socialUserRecord(socialUserRecord::kDelivered, "f2", "Boris", "", "")});
  // By score the order is Anna 700, the player 650, Boris 100, so the player's row is item 1 with
  // place 2.
  manager->updateScores({{"f1", 700}, {"p1", 650}, {"f2", 100}});
  cTournamentOver& dialog = open();
  dialog.fillFriendsList();
  m_game->step(2);
  auto* list = static_cast<guiList*>(dialog.findGuiObject(cTournamentOver::kListId));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->getItemCount(), 3);
  // The dynamic cast is itself a check: it gives null if the row is any other kind of widget.
  auto* second = dynamic_cast<cFriend*>(list->getItem(1));
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->isPlayerRow());
  EXPECT_EQ(second->getPlace(), 2);
  EXPECT_EQ(second->getScore(), 650);
  delete manager;
  delete client;
  delete social;
}

}  // namespace
