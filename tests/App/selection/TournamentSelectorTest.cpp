// The tournament panel of the selection screen, brought into its tournament
// state by the test (the shell never does), over the bundled layout with the
// offline network and the tournament manager: what shows before and after
// logging in, the sorted friends' table and its rebuilds, the countdown, the
// map scheme, and the play button with and without a battle save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gfx/sprite/gfxAnimation2.h"
#include "Gui/scroll/guiList.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiText.h"
#include "Menus/selection/TournamentSelectorLink.h"
#include "Menus/selection/cFriend.h"
#include "Menus/selection/cTournamentSelector.h"
#include "Platform/pfSystem.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "SelectionFixture.h"
#include "Social/cFacebookComponent.h"
#include "Social/cSurvivalFBDelegate.h"
#include "Social/tournament/cServerScore.h"
#include "Social/tournament/cTournamentEventManager.h"
#include "Widgets/cDialog.h"

namespace {

using selection_test::SelectionFixture;

// Runs the game up to the selection screen, puts the panel into its tournament state and checks
// what a player would see there. open() creates the login component, the score client and the
// manager before it switches the screen, and each test calls it first because the helpers read
// through the current panel. A test then changes the manager or the link's leaderboard, calls
// refreshState(), and reads widgets, rows or the resume dialog back. The fixture owns the three
// social objects, and TearDown() takes the screen out of the tournament state before deleting
// them.
class TournamentSelectorInGame : public SelectionFixture {
 protected:
  void open(bool loggedIn, std::map<std::string, std::string> dataFiles = {}) {
    start(std::move(dataFiles));
    play();
    // The lambda reads m_online whenever it is asked, so a test goes offline just by clearing the
    // field.
    pf::setOnlineCheck([this] { return m_online; });
    m_social = createFacebookComponent(new cSurvivalFBDelegate());
    if (loggedIn) cFacebookComponent::login(0, 0);
    m_client = new cServerScore();
    m_manager = new cTournamentEventManager();
    m_manager->setTournamentId("2026:11:4");
    // The spare half second lets the first few frames pass while the seconds still read 04; with a
    // whole 93784 they could already read 03.
    m_manager->setSecondsToFinish(93784.5f);  // 1 day, 2 hours, 3 minutes, 4 seconds
    screen().setState(cSelectionManager::kTournament);
    m_game->step(2);
    ASSERT_NE(panel(), nullptr);
  }
  void TearDown() override {
    // The state is left while the manager still exists, so the panel is not left showing a
    // tournament whose objects are gone. m_game is tested first because a test may stop before the
    // game was made.
    if (m_game && screen().getState() == cSelectionManager::kTournament)
      screen().setState(cSelectionManager::kWorlds);
    delete m_manager;
    delete m_client;
    delete m_social;
    // Replaces the lambda that captured this, which would otherwise be called after the fixture is
    // destroyed.
    pf::setOnlineCheck([] { return false; });
  }
  cTournamentSelector* panel() { return cTournamentSelector::getCurrent(); }
  guiObject* widget(int id) { return panel()->getWidgets()->getObject(id); }
  // The list is looked up in the background's tree, not among the panel's widgets as in widget().
  // The cast is unchecked, so kListId has to name a guiList.
  guiList* list() {
    return static_cast<guiList*>(panel()->getBackground()->findGuiObject(cTournamentSelector::kListId));
  }
  // Narrows each wide character to one char, which is exact for the ASCII texts compared here but
  // not for other scripts. The id must name a guiText.
  std::string text(int id) {
    auto* t = static_cast<guiText*>(widget(id));
    const std::wstring& w = t->getText();
    return std::string(w.begin(), w.end());
  }
  // Friends f10.. with falling scores and the player at the given place.
  void setBoard(int friends, int playerScore) {
    // The player is handed over apart from the friends, but the score goes into the same list as
    // theirs, and the id "p1" joins the two.
    m_manager->setPlayer(socialUserRecord(socialUserRecord::kDelivered, "p1", "Player", "", ""));
    std::vector<socialUserRecord> records;
    std::vector<tournamentScoreEntry> scores;
    for (int i = 0; i < friends; ++i) {
      const std::string id = "f" + std::to_string(10 + i);
      records.emplace_back(socialUserRecord::kDelivered, id, "Friend " + id, "", "");
      // Friend i gets 5000 - 100 * i: f10 has 5000, f11 has 4900, and the last of 24 friends, f33,
      // has 2700. A player score ending in 50 therefore never ties with a friend.
      scores.push_back({id, 5000 - 100 * i});
    }
    scores.push_back({"p1", playerScore});
    m_manager->setFriends(records);
    m_manager->updateScores(scores);
  }
  void screenshot(const std::string& name) {
    // Runs a frame first so that the picture holds the latest changes; this also moves the
    // countdown on a little.
    m_game->step(1);
    m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/" + name + ".png");
  }

  bool m_online = true;
  cFacebookComponent* m_social = nullptr;
  cServerScore* m_client = nullptr;
  cTournamentEventManager* m_manager = nullptr;
};

TEST_F(TournamentSelectorInGame, NotLoggedInOffersTheLoginAndCountsDown) {
  open(false);
  screenshot("tournament_selector_login");
  auto* play = static_cast<guiButtonEx*>(widget(cTournamentSelector::kPlayId));
  EXPECT_FALSE(play->m_enabled);
  EXPECT_FALSE(play->getCaption(0)->m_visible);
  EXPECT_TRUE(play->getCaption(1)->m_visible);
  EXPECT_TRUE(widget(cTournamentSelector::kAuthorizeId)->m_visible);
  EXPECT_TRUE(widget(cTournamentSelector::kAuthorizeTextId)->m_visible);
  for (int id : {cTournamentSelector::kAddFriendId, cTournamentSelector::kSendGiftId,
                 cTournamentSelector::kDailyHintId})
    EXPECT_FALSE(widget(id)->m_visible) << id;
  EXPECT_FALSE(list()->m_visible);
  EXPECT_EQ(text(cTournamentSelector::kDaysId), "01");
  EXPECT_EQ(text(cTournamentSelector::kHoursId), "02");
  EXPECT_EQ(text(cTournamentSelector::kMinutesId), "03");
  EXPECT_EQ(text(cTournamentSelector::kSecondsId), "04");
  // 93784.5 less 2 seconds and the few frames run so far is still above 93782, so the seconds read
  // 02. The steps after the jump let the panel rewrite its text.
  m_game->advanceClock(2000);
  m_game->step(2);
  EXPECT_EQ(text(cTournamentSelector::kSecondsId), "02");
  // The tournament mission (4) shows its map scheme.
  EXPECT_EQ(panel()->getSchemeIndex(), 4);
  EXPECT_NE(widget(cTournamentSelector::kSchemeId), nullptr);

  // Authorize with the offline network: the button waits, then the panel
  // shows the logged-in state.
  ASSERT_TRUE(m_game->clickWidget(selection_test::kLayout, "btnauthorize"));
  EXPECT_FALSE(widget(cTournamentSelector::kAuthorizeId)->m_enabled);
  EXPECT_TRUE(panel()->getProgressAnimation()->isPlaying());
  // The test drives the manager itself until the login operation is gone, for at most 20 rounds or
  // one second of manager time. The check after the loop tells a finished login from one that ran
  // out of rounds.
  for (int i = 0; i < 20 && m_manager->getOperation(); ++i) {
    m_manager->update(0.05f);
    m_game->step(1);
  }
  EXPECT_EQ(m_manager->getOperation(), nullptr);
  EXPECT_TRUE(m_manager->isLoggedIn());
  // This is the pointer fetched before the login, so the test relies on the panel updating its
  // button in place instead of building a new one.
  EXPECT_TRUE(play->m_enabled);
  EXPECT_FALSE(widget(cTournamentSelector::kAuthorizeId)->m_visible);
  EXPECT_FALSE(panel()->getProgressAnimation()->isPlaying());
}

TEST_F(TournamentSelectorInGame, LoggedInShowsTheSortedTableAndKeepsItUpToDate) {
  open(true);
  // f10 to f30 score 5000 down to 3000, so 21 friends stand above 2950 and the player comes 22nd.
  setBoard(24, 2950);  // the player is 22nd of 25
  cTournamentSelector::refreshState();
  m_game->step(2);
  screenshot("tournament_selector_table");
  EXPECT_TRUE(widget(cTournamentSelector::kPlayId)->m_enabled);
  EXPECT_FALSE(widget(cTournamentSelector::kAuthorizeId)->m_visible);
  EXPECT_TRUE(widget(cTournamentSelector::kSendGiftId)->m_visible);
  EXPECT_EQ(text(cTournamentSelector::kDailyHintId),
            "Play today's tournament battle: your best score counts for the week.");
  // The table holds the first 20 places, f10 to f29, and one more row for the player, who is
  // outside them. f30, in 21st place, has no row, so the last row's index and its place do not
  // match.
  ASSERT_EQ(list()->getItemCount(), 21);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(static_cast<cFriend*>(list()->getItem(i))->getPlace(), i + 1) << i;
  auto* player = static_cast<cFriend*>(list()->getItem(20));
  EXPECT_TRUE(player->isPlayerRow());
  EXPECT_EQ(player->getPlace(), 22);
  EXPECT_EQ(player->getScore(), 2950);

  // f10 leaves the board; the player climbs to 2nd; a newcomer gets the next id.
  std::vector<socialUserRecord> records;
  // The new order is the two entries with 4950, then f11 with 4900 and so on. The player is now
  // within the first 20, so no extra row is added: 2 + f11 to f28 make 20 rows, and f29 drops out.
  std::vector<tournamentScoreEntry> scores = {{"p1", 4950}, {"new", 4950}};
  for (int i = 1; i < 24; ++i) {
    const std::string id = "f" + std::to_string(10 + i);
    records.emplace_back(socialUserRecord::kDelivered, id, "Friend " + id, "", "");
    scores.push_back({id, 5000 - 100 * i});
  }
  records.emplace_back(socialUserRecord::kDelivered, "new", "Aaron", "", "");
  records.emplace_back(socialUserRecord::kDelivered, "", "Nobody", "", "");
  m_manager->setFriends(records);
  m_manager->updateScores(scores);
  cTournamentSelector::refreshState();
  for (guiObject* row : list()->getItems())
    EXPECT_NE(static_cast<cFriend*>(row)->getUser().id, "f10");
  // The strict comparison also covers the tie: the player and the newcomer both have 4950 but must
  // get different places.
  for (int i = 1; i < list()->getItemCount(); ++i)
    EXPECT_LT(static_cast<cFriend*>(list()->getItem(i - 1))->getPlace(),
              static_cast<cFriend*>(list()->getItem(i))->getPlace());
  // Without this flag the id check in the loop would pass unnoticed if the newcomer had no row at
  // all.
  bool newcomer = false;
  for (guiObject* row : list()->getItems())
    if (static_cast<cFriend*>(row)->getUser().id == "new") {
      newcomer = true;
      EXPECT_EQ(row->m_id, 20) << "19 rows stay (f10 and f29 left): the new one is number 20";
    }
  EXPECT_TRUE(newcomer);
  EXPECT_EQ(list()->getItemCount(), 20);

  // Two participants sharing a place are ordered by name; an entry without
  // an id gets no row.
  tournamentSelectorLink().getLeaderboard = [](std::vector<tournamentFriendEntry>& entries,
                                               std::string& playerId) {
    playerId = "p1";
    const char* rows[][2] = {{"zed", "Zed"}, {"p1", "Player"}, {"ann", "Ann"}, {"", "Ghost"}};
    // Zed and Ann share place 1 and Zed is listed first, so only sorting by name can put Ann on
    // top. The player, at place 2, follows them.
    const int places[] = {1, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
      tournamentFriendEntry entry;
      entry.user = socialUserRecord(socialUserRecord::kDelivered, rows[i][0], rows[i][1], "", "");
      entry.place = places[i];
      entries.push_back(entry);
    }
  };
  cTournamentSelector::refreshState();
  ASSERT_EQ(list()->getItemCount(), 3);
  EXPECT_EQ(static_cast<cFriend*>(list()->getItem(0))->getUser().name, "Ann");
  EXPECT_EQ(static_cast<cFriend*>(list()->getItem(1))->getUser().name, "Zed");
  EXPECT_TRUE(static_cast<cFriend*>(list()->getItem(2))->isPlayerRow());

  // Offline the table keeps what it shows.
  m_online = false;
  // Once the lambda is gone a rebuild would have no source for Ann and Zed, so three remaining
  // rows show that the offline refresh left the table alone.
  tournamentSelectorLink().getLeaderboard = nullptr;
  cTournamentSelector::refreshState();
  EXPECT_EQ(list()->getItemCount(), 3);
}

TEST_F(TournamentSelectorInGame, PlayStartsATournamentBattleOrAsksToResumeItsSave) {
  open(true);
  cGameState* state = cGameState::getInstance();
  // The manager gives a world number while m_currentWorld holds an index, so the number is
  // converted before the two are compared below.
  const int world = getWorldIndex(m_manager->getTournamentWorld());
  ASSERT_GE(world, 0);

  // A save of the tournament world and mission: the question; resume keeps it.
  writeBattleSave(m_manager->getTournamentWorld(), 4);
  ASSERT_TRUE(m_game->clickWidget(selection_test::kLayout, "btnplaytournament"));
  ASSERT_NE(panel()->getResumeDialog(), nullptr);
  screenshot("tournament_selector_resume");
  // The screen must stay in mission selection while the question is open; the battle starts only
  // after the answer.
  EXPECT_EQ(m_game->mode(), App::kMissionSelection);
  ASSERT_TRUE(m_game->clickWidget(cTournamentSelector::kResumeFile, "btnleft"));
  ASSERT_TRUE(runUntilRunning(App::kBattle));
  EXPECT_TRUE(state->m_tournamentBattle);
  EXPECT_EQ(state->m_currentWorld, world);
  EXPECT_EQ(state->m_currentMission, 4);
  EXPECT_TRUE(App::hasBattleSave());
}

TEST_F(TournamentSelectorInGame, ASaveOfAnotherMissionGoesWithoutAQuestion) {
  open(true);
  // Mission 0 differs from the tournament's mission 4, so this save does not match, whichever
  // world the tournament uses.
  writeBattleSave(1, 0);
  ASSERT_TRUE(m_game->clickWidget(selection_test::kLayout, "btnplaytournament"));
  // The click may already have taken the panel away, so a missing panel counts as no dialog.
  EXPECT_EQ(panel() ? panel()->getResumeDialog() : nullptr, nullptr);
  ASSERT_TRUE(runUntilRunning(App::kBattle));
  EXPECT_FALSE(App::hasBattleSave());
  EXPECT_TRUE(cGameState::getInstance()->m_tournamentBattle);
}

TEST_F(TournamentSelectorInGame, SchemesWrapByTheirCountAndNoSchemeShowsNone) {
  // Builds a file with four schemes, s0 to s3, so that mission 5 lies past the end and wraps to 5
  // % 4 = 1. Mission 4 from open() would give 0, so the 1 also shows that the refresh picked up
  // the new id.
  std::string four = "<root>";
  for (int i = 0; i < 4; ++i)
    four += "<s" + std::to_string(i) +
            " texture=\"missionselector/map_schemes.png\" rect=\"0,0,224,160\" position=\"64,96\"/>";
  open(true, {{cTournamentSelector::kSchemesFile, four + "</root>"}});
  m_manager->setTournamentId("2026:11:5");
  cTournamentSelector::refreshState();
  EXPECT_EQ(panel()->getSchemeIndex(), 1);
  EXPECT_NE(widget(cTournamentSelector::kSchemeId), nullptr);
}

TEST_F(TournamentSelectorInGame, WithoutSchemesThePanelShowsNoMap) {
  // An empty root leaves a count of zero, which nothing can wrap by; the panel reports index -1
  // and creates no scheme widget.
  open(true, {{cTournamentSelector::kSchemesFile, "<root/>"}});
  EXPECT_EQ(widget(cTournamentSelector::kSchemeId), nullptr);
  EXPECT_EQ(panel()->getSchemeIndex(), -1);
}

}  // namespace
