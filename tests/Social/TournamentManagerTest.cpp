// The tournament manager over the offline network, the real game state and
// profile, and score-server results emitted by the test: the refresh road,
// money paid exactly once (friends, places), the pending score, time and
// day marks, and the retry rules.
#include <gtest/gtest.h>

#include <climits>

#include "Social/cFacebookAuthorizeOperation.h"
#include "Social/cSurvivalFBDelegate.h"
#include "Social/tournament/cUpdateFriendScoreOperation.h"
#include "TournamentFixture.h"

namespace {

using socialtest::TournamentFixture;

class TournamentManagerTest : public TournamentFixture {
 protected:
  // Logs in, learns the player's record and starts the first composite
  // refresh, which has sent its tournament question.
  cUpdateFriendScoreOperation* startLoggedIn() {
    startTournament();
    frames(1);  // authorization starts and ends in its first update
    frames(1);  // its processor hands over the player
    EXPECT_EQ(manager().getPlayerId(), "p1");
    // The time is up: a refresh at once; else after the refresh delay.
    for (int i = 0; i < 200 && !composite(); ++i) frames(1);
    return composite();
  }
  // "UpdateScore" requests sent so far (none is answered by the client itself).
  std::size_t sent() { return server().getPendingCount(cServerScore::UpdateScore); }
  cUpdateFriendScoreOperation* composite() {
    return dynamic_cast<cUpdateFriendScoreOperation*>(
        const_cast<iOperation*>(manager().getOperation()));
  }
  // Runs one composite refresh to its end: the server's tournament, then the
  // scores asked for (one answer per "GetUsersScore", in order).
  void runRefresh(const std::string& tournament,
                  const std::vector<std::vector<tournamentScoreEntry>>& answers,
                  std::vector<int>* shifts = nullptr) {
    ASSERT_NE(composite(), nullptr);
    frames(1);
    answerTournament(tournament, 3600.0f);
    for (const auto& scores : answers) {
      // All parts done (or the ended tournament handled): the users' scores
      // are asked for.
      int waited = 0;
      do frames(1);
      while (!(composite() && composite()->getUsersScore()) && ++waited < 3);
      ASSERT_NE(composite(), nullptr);
      ASSERT_NE(composite()->getUsersScore(), nullptr);
      frames(1);  // sent
      if (shifts) shifts->push_back(composite()->getUsersScore()->getTournamentShift());
      answerScores(scores);
    }
    frames(1);
    EXPECT_EQ(manager().getOperation(), nullptr) << "the refresh ended";
  }
};

TEST_F(TournamentManagerTest, ARefreshFetchesRanksAndPaysNewFriendsOnce) {
  writeGameFriends({"f1", "f2", "f3"});
  game().setStars(100);
  ASSERT_NE(startLoggedIn(), nullptr);
  runRefresh("season:7", {{{"f2", 300}, {"p1", 200}, {"f1", 100}, {"stranger", 999}}});

  EXPECT_EQ(manager().getTournamentId(), "season:7");
  EXPECT_STREQ(game().getStringValue("last_tournament_period_number", ""), "season:7");
  EXPECT_EQ(manager().getScores(),
            (std::map<std::string, int>{{"f1", 100}, {"f2", 300}, {"f3", 0}, {"p1", 200}}));
  EXPECT_EQ(manager().getCurrentPlace(), 1);
  // Three friends, ten stars each, paid once although the list came twice.
  EXPECT_EQ(game().getStars(), 130);
  EXPECT_EQ(game().getIntValue("friends_count", 0), 3);
  ASSERT_EQ(waitingKinds(),
            std::vector<tournamentNotificationKind>{tournamentNotificationKind::newFriends});
  EXPECT_EQ(m_queue->getWaiting().front().data.text, L"3 new friends: 30 stars");
  EXPECT_GT(manager().getSecondsToFinish(), 3599.0f);
  EXPECT_LT(manager().getSecondsToFinish(), 3600.0f);

  // The next refresh waits its fifteen seconds.
  frames(149);
  EXPECT_EQ(manager().getOperation(), nullptr);
  frames(2);
  EXPECT_NE(composite(), nullptr);
}

TEST_F(TournamentManagerTest, FriendsArePaidOnceAcrossRestarts) {
  writeGameFriends({"f1", "f2"});
  startLoggedIn();
  runRefresh("season:7", {{}});
  EXPECT_EQ(game().getStars(), 20);

  restartGame();
  startLoggedIn();
  runRefresh("season:7", {{}});
  EXPECT_EQ(game().getStars(), 20) << "the same friends again";
  EXPECT_TRUE(waitingKinds().empty());

  // One friend leaves, then two new ones come: only the count above the
  // rewarded one is paid.
  manager().setFriends(records({"f1"}));
  EXPECT_EQ(game().getStars(), 20);
  manager().setFriends(records({"f1", "f2", "f3", "f4"}));
  EXPECT_EQ(game().getStars(), 40);
  EXPECT_EQ(game().getIntValue("friends_count", 0), 4);
  ASSERT_EQ(m_queue->getWaitingCount(), 1u);
  EXPECT_EQ(m_queue->getWaiting().back().data.text, L"2 new friends: 20 stars");
}

TEST_F(TournamentManagerTest, AnEndedTournamentIsPaidOnceEvenWhenTheGameStopsBetween) {
  writeGameFriends({"f1", "f2", "f3"});
  game().setStringValue("last_tournament_period_number", "season:7");
  game().saveGame();
  const std::vector<tournamentScoreEntry> finals = {
      {"f1", 500}, {"p1", 400}, {"f2", 10}, {"nobody", 9999}};

  // The game stops before the ended tournament's standings came: its id is
  // still the one kept, so the next start asks again.
  startLoggedIn();
  frames(1);
  answerTournament("season:8", 3600.0f);
  frames(2);
  ASSERT_NE(composite()->getUsersScore(), nullptr);
  EXPECT_EQ(composite()->getUsersScore()->getTournamentShift(), 1);
  EXPECT_EQ(composite()->getUsersScore()->getUserIds(),
            (std::vector<std::string>{"p1", "f1", "f2", "f3"}));
  EXPECT_STREQ(game().getStringValue("last_tournament_period_number", ""), "season:7");
  const int stars = game().getStars();  // the new friends were paid
  restartGame();

  std::vector<int> shifts;
  startLoggedIn();
  runRefresh("season:8", {finals, {{"p1", 5}}}, &shifts);
  EXPECT_EQ(shifts, (std::vector<int>{1, 0}));
  EXPECT_EQ(game().getStars(), stars + 30) << "second place";
  EXPECT_STREQ(game().getStringValue("last_tournament_period_number", ""), "season:8");
  ASSERT_EQ(waitingKinds(),
            std::vector<tournamentNotificationKind>{tournamentNotificationKind::win});
  const tournamentNotificationData& won = m_queue->getWaiting().back().data;
  EXPECT_EQ(won.playerPlace, 2);
  EXPECT_EQ(won.playerScore, 400);
  EXPECT_EQ(won.award, 30);

  // Stopped after the award but before the current scores came: nothing is
  // paid again, the stored id names the new tournament.
  game().setStringValue("last_tournament_period_number", "season:8");
  restartGame();
  startLoggedIn();
  runRefresh("season:8", {{{"p1", 5}}});
  EXPECT_EQ(game().getStars(), stars + 30);

  // A failure between the two requests: the standings are asked again by the
  // next refresh of the same session, and paid once.
  game().setStringValue("last_tournament_period_number", "season:8");
  game().setStringValue("last_rewarded_tournament", "");
  restartGame();
  startLoggedIn();
  frames(1);
  answerTournament("season:9", 3600.0f);
  frames(2);
  failScores();
  frames(1);
  EXPECT_EQ(manager().getOperation(), nullptr) << "a failed part fails the whole";
  EXPECT_EQ(manager().getEndedTournamentId(), "season:8");
  frames(140);  // the retry delay
  for (int i = 0; i < 20 && !composite(); ++i) frames(1);
  shifts.clear();
  runRefresh("season:9", {finals, {}}, &shifts);
  EXPECT_EQ(shifts, (std::vector<int>{1, 0}));
  EXPECT_EQ(game().getStars(), stars + 60);
  EXPECT_STREQ(game().getStringValue("last_rewarded_tournament", ""), "season:8");
}

TEST_F(TournamentManagerTest, PlacesOutsideTheFirstThreeOrWithoutPointsEndWithoutAward) {
  startTournament();
  manager().setPlayer(socialUserRecord(socialUserRecord::kDelivered, "p1", "Me", "", ""));
  manager().setFriends(records({"a", "b", "c", "d"}));
  const int stars = game().getStars();
  struct Row {
    std::map<std::string, int> finals;
    tournamentNotificationKind kind;
    int award;
  };
  const Row rows[] = {
      {{{"a", 0}, {"p1", 0}}, tournamentNotificationKind::ended, 0},  // first, no points
      {{{"a", 9}, {"b", 8}, {"c", 7}, {"p1", 6}}, tournamentNotificationKind::ended, 0},
      {{{"a", 9}, {"b", 8}, {"p1", 120}}, tournamentNotificationKind::win, 50},
      {{{"a", 900}, {"b", 800}, {"p1", 120}}, tournamentNotificationKind::win, 20},
  };
  int paid = 0;
  for (const Row& row : rows) {
    std::map<std::string, int> finals = row.finals;
    manager().finishTournament(finals);
    ASSERT_FALSE(waitingKinds().empty());
    EXPECT_EQ(waitingKinds().back(), row.kind);
    paid += row.award;
    EXPECT_EQ(game().getStars(), stars + paid);
  }
  // The ended notification lists the leading friends, skipping the player.
  std::map<std::string, int> finals = {{"p1", 0}, {"a", 5}, {"b", 4}, {"c", 3}, {"d", 2}};
  manager().finishTournament(finals);
  const tournamentNotificationData& data = m_queue->getWaiting().back().data;
  ASSERT_EQ(data.friends.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(data.friends[i].user.id, std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(data.friends[i].place, i + 1);
    EXPECT_EQ(data.friends[i].award, manager().getAward(i));
  }
  EXPECT_EQ(data.player.id, "p1");
}

TEST_F(TournamentManagerTest, LeadAndOvertakeCompareTheLastTwoRankings) {
  startTournament();
  manager().setPlayer(socialUserRecord(socialUserRecord::kDelivered, "p1", "Me", "", ""));
  manager().setFriends(records({"a", "b"}));
  struct Row {
    std::vector<tournamentScoreEntry> scores;
    int place;
    int posted;  // -1 none, else the kind
    std::string passed;
    int passedPlace;
  };
  const Row rows[] = {
      {{{"a", 50}, {"p1", 40}, {"b", 10}}, 1, -1, "", 0},  // first ranking: no news
      {{{"a", 50}, {"p1", 60}, {"b", 10}}, 0, 2, "a", 2},  // the player moved up
      {{{"a", 50}, {"p1", 60}, {"b", 70}}, 1, 3, "b", 1},  // b passed the player
      {{{"a", 80}, {"p1", 60}, {"b", 70}},
       2,
       3,
       "b",
       2},  // a passed too: b is where the player was
      {{{"a", 80}, {"p1", 60}, {"b", 70}}, 2, -1, "", 0},  // no change
  };
  for (const Row& row : rows) {
    manager().updateScores(row.scores);
    const std::size_t before = m_queue->getWaitingCount();
    manager().checkChangePlaces();
    EXPECT_EQ(manager().getCurrentPlace(), row.place);
    if (row.posted < 0) {
      EXPECT_EQ(m_queue->getWaitingCount(), before);
      continue;
    }
    ASSERT_EQ(m_queue->getWaitingCount(), before + 1);
    const tournamentNotification& n = m_queue->getWaiting().back();
    EXPECT_EQ(static_cast<int>(n.kind), row.posted);
    ASSERT_EQ(n.data.friends.size(), 1u);
    EXPECT_EQ(n.data.friends[0].user.id, row.passed);
    EXPECT_EQ(n.data.friends[0].place, row.passedPlace);
    EXPECT_EQ(n.data.playerPlace, row.place + 1);
    EXPECT_EQ(n.data.playerScore, 60);
  }

  // A table that shrank past the last place: no change, nothing read past it.
  manager().setFriends(records({"a", "b", "c", "d", "e"}));
  manager().updateScores({{"a", 9}, {"b", 8}, {"c", 7}, {"d", 6}, {"e", 5}});
  manager().checkChangePlaces();
  EXPECT_EQ(manager().getCurrentPlace(), 5);
  manager().setFriends(records({"a"}));
  manager().updateScores({{"a", 9}});
  const std::size_t before = m_queue->getWaitingCount();
  manager().checkChangePlaces();
  manager().checkChangePlaces();
  EXPECT_EQ(m_queue->getWaitingCount(), before);

  // Both compared entries without points: places move, nothing is posted.
  manager().setFriends(records({"a", "b"}));
  manager().checkChangePlaces();
  manager().checkChangePlaces();
  EXPECT_EQ(m_queue->getWaitingCount(), before);
}

TEST_F(TournamentManagerTest, TheLeaderboardListsTwentyAndThePlayer) {
  startTournament();
  manager().setPlayer(socialUserRecord(socialUserRecord::kDelivered, "p1", "Me", "", ""));
  std::vector<tournamentFriendEntry> rows;
  std::string playerId;
  manager().getLeaderboard(rows, playerId);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].place, 1);
  EXPECT_EQ(rows[0].score, 0);

  std::vector<std::string> ids;
  std::vector<tournamentScoreEntry> scores;
  for (int i = 0; i < 24; ++i) {
    ids.push_back("f" + std::to_string(100 + i));
    scores.push_back({ids.back(), 1000 - i * (i < 21 ? 10 : 100)});
  }
  scores.push_back({"p1", 795});  // between the 21st and the 22nd friend
  manager().setFriends(records(ids));
  manager().updateScores(scores);
  manager().getLeaderboard(rows, playerId);
  ASSERT_EQ(rows.size(), 21u);
  EXPECT_EQ(rows[19].place, 20);
  EXPECT_EQ(rows.back().user.id, "p1");
  EXPECT_EQ(rows.back().place, 22);
  EXPECT_EQ(playerId, "p1");
  EXPECT_EQ(manager().getAvatarUrl("f100"), "");
  EXPECT_EQ(manager().getAvatarUrl("missing"), "");
}

TEST_F(TournamentManagerTest, APendingScoreLeavesOnlyWhenTheServerTookIt) {
  // Logged out, so that no refresh sends the score as well.
  startTournament(false);
  // No player id yet: kept, not sent.
  manager().submitScore(700);
  EXPECT_EQ(game().getIntValue("tournament_score_for_send", 0), 700);
  EXPECT_EQ(sent(), 0u);

  manager().setPlayer(socialUserRecord(socialUserRecord::kDelivered, "p1", "Me", "", ""));
  manager().submitScore(500);  // lower: the 700 stays pending and is sent
  EXPECT_EQ(game().getIntValue("tournament_score_for_send", 0), 700);
  EXPECT_EQ(sent(), 1u);
  manager().submitScore(900);  // one request in flight: only kept
  EXPECT_EQ(sent(), 1u);
  answerScoreStored(true, 700);  // the server took 700; 900 is still due
  EXPECT_EQ(game().getIntValue("tournament_score_for_send", 0), 900);
  EXPECT_EQ(sent(), 2u) << "the higher score goes at once";

  // Failures: again after 15 s, then 30 s.
  answerScoreStored(false, 900);
  frames(149);
  EXPECT_EQ(sent(), 2u);
  frames(2);
  EXPECT_EQ(sent(), 3u);
  answerScoreStored(false, 900);
  frames(290);
  EXPECT_EQ(sent(), 3u);
  frames(20);
  EXPECT_EQ(sent(), 4u);
  answerScoreStored(true, 900);
  EXPECT_EQ(game().getIntValue("tournament_score_for_send", 0), 0);

  // Offline: kept for later.
  m_online = false;
  manager().submitScore(50);
  EXPECT_EQ(sent(), 4u);
  restartGame();
  EXPECT_EQ(game().getIntValue("tournament_score_for_send", 0), 50);
}

// The answers name no sender: a failure that is not taken for the manager's
// own request still leads to a retry of the pending score, and a second one
// before it does not plan another.
TEST_F(TournamentManagerTest, AFailedUploadOfAnotherSenderIsRetriedOnce) {
  startTournament(false);
  manager().setPlayer(socialUserRecord(socialUserRecord::kDelivered, "p1", "Me", "", ""));
  game().setIntValue("tournament_score_for_send", 700);
  answerScoreStored(false, 700);
  answerScoreStored(false, 700);
  frames(149);
  EXPECT_EQ(sent(), 0u);
  frames(2);
  EXPECT_EQ(sent(), 1u) << "sent again after 15 s";
  frames(400);
  EXPECT_EQ(sent(), 1u) << "one retry for the two failures";
  answerScoreStored(true, 700);
  EXPECT_EQ(game().getIntValue("tournament_score_for_send", 0), 0);
}

TEST_F(TournamentManagerTest, ARefreshSendsThePendingScoreAndAFailedSendFailsIt) {
  writeGameFriends({"f1"});
  game().setIntValue("tournament_score_for_send", 300);
  cUpdateFriendScoreOperation* refresh = startLoggedIn();
  ASSERT_NE(refresh, nullptr);
  ASSERT_NE(refresh->getSendScore(), nullptr);
  EXPECT_EQ(refresh->getSendScore()->getScore(), 300);
  frames(1);
  answerTournament("season:1", 3600.0f);
  answerScoreStored(false, 300);
  frames(1);
  EXPECT_EQ(manager().getOperation(), nullptr);
  EXPECT_EQ(game().getIntValue("tournament_score_for_send", 0), 300);
  // Fifteen seconds later the next refresh sends it again.
  frames(149);
  EXPECT_EQ(manager().getOperation(), nullptr);
  frames(2);
  ASSERT_NE(composite(), nullptr);
  frames(1);
  answerScoreStored(true, 300);
  EXPECT_EQ(game().getIntValue("tournament_score_for_send", 0), 0);
}

TEST_F(TournamentManagerTest, UnansweredPartsGiveUpAfterTwentySeconds) {
  writeGameFriends({"f1"});
  startLoggedIn();
  frames(199, 0.1f);
  EXPECT_NE(composite(), nullptr);
  frames(2, 0.1f);
  EXPECT_EQ(manager().getOperation(), nullptr);
  // An answer without time left is asked again five seconds later.
  frames(151);
  ASSERT_NE(composite(), nullptr);
  frames(1);
  answerTournament("season:1", 0.0f);
  frames(1);
  EXPECT_FALSE(composite()->getTournamentData().getTournamentId().empty());
  EXPECT_NE(manager().getOperation(), nullptr);
}

TEST_F(TournamentManagerTest, LoggedOutOnlyTheTournamentDataAreFetched) {
  game().setStringValue("last_tournament_period_number", "season:3");
  startTournament(false);
  frames(1);
  auto* data = dynamic_cast<const cGetTournamentDataOperation*>(manager().getOperation());
  ASSERT_NE(data, nullptr);
  frames(1);
  answerTournament("season:4", 120.0f);
  frames(1);
  EXPECT_EQ(manager().getOperation(), nullptr);
  EXPECT_EQ(manager().getTournamentId(), "season:3") << "kept while logged out";
  EXPECT_GT(manager().getSecondsToFinish(), 119.8f);
  EXPECT_LE(manager().getSecondsToFinish(), 120.0f);
  // Nothing more until the time is up.
  frames(1190);
  EXPECT_EQ(manager().getOperation(), nullptr);
  frames(10);
  EXPECT_NE(manager().getOperation(), nullptr);
  // A failed answer: the next attempt waits, it does not come every frame.
  frames(1);
  server().m_onGetTournamentId.emit(false, tournamentInfo(), nullptr);
  frames(1);
  EXPECT_EQ(manager().getOperation(), nullptr);
  frames(148);
  EXPECT_EQ(manager().getOperation(), nullptr);
  frames(2);
  EXPECT_NE(manager().getOperation(), nullptr);

  // Offline nothing starts, every frame.
  manager().resetRefresh();
  m_online = false;
  frames(5);
  EXPECT_EQ(manager().getOperation(), nullptr);
}

TEST_F(TournamentManagerTest, TheEndOfTheTournamentFollowsTheWallClockAcrossRestarts) {
  startTournament(false);
  manager().setSecondsToFinish(7200.0f);
  m_now += 3600 * 1000;
  EXPECT_FLOAT_EQ(manager().getSecondsToFinish(), 3600.0f);
  game().saveGame();
  restartGame();
  startTournament(false);
  EXPECT_FLOAT_EQ(manager().getSecondsToFinish(), 3600.0f);
  EXPECT_EQ(Engine::cProfile::getValue<long long>("tournament_finish_time"), kNoon + 7200 * 1000);
  m_now += 3601 * 1000;
  EXPECT_EQ(manager().getSecondsToFinish(), 0.0f);
}

TEST_F(TournamentManagerTest, DayMarksAreLocalDaysAndOldValuesAreNotToday) {
  startTournament();
  frames(1);  // authorization reads the marks
  EXPECT_EQ(manager().getDailyPlayState(), 3);
  EXPECT_FALSE(manager().isGiftSentToday());
  // A value kept in the old form (a Long) is not today, even when equal.
  game().setLongValue("last_time_played_tournament",
                      static_cast<long>(cTournamentEventManager::todayStamp()));
  manager().startAuthorization();
  EXPECT_EQ(manager().getDailyPlayState(), 3);

  manager().markTournamentPlayed();
  cSurvivalFBDelegate().onSendGift(0, 0, 0, 0);  // a gift went out
  EXPECT_EQ(manager().getDailyPlayState(), 1);
  EXPECT_TRUE(manager().isGiftSentToday());
  // The same calendar day of another year is another day.
  m_now += 365LL * 24 * 3600 * 1000;
  EXPECT_EQ(manager().getDailyPlayState(), 3);
  m_now -= 365LL * 24 * 3600 * 1000;
  restartGame();
  startTournament();
  manager().startAuthorization();
  EXPECT_EQ(manager().getDailyPlayState(), 1);
  m_now += 12LL * 3600 * 1000;  // past midnight
  EXPECT_EQ(manager().getDailyPlayState(), 3);
  EXPECT_FALSE(manager().isGiftSentToday());
}

TEST_F(TournamentManagerTest, TournamentIdsNameAMissionNeverNegative) {
  const std::pair<const char*, int> rows[] = {{"season:13", 1}, {"20", 2}, {"season:", 0},
                                              {"a:b:-7", 5},    {"", 0},   {"x:abc", 0},
                                              {"period:125", 5}};
  for (const auto& [id, mission] : rows)
    EXPECT_EQ(cTournamentEventManager::missionFromTournamentId(id), mission) << id;
}

TEST_F(TournamentManagerTest, ConfigurationAndOldProfilesAreTakenOver) {
  game().setIntValue("last_tournament_period_number", 125);
  game().setIntValue("friends_count", 4);
  startTournament();
  EXPECT_EQ(manager().getTournamentId(), "125");
  EXPECT_EQ(game().getIntValue("last_tournament_period_number", 0), -1);
  EXPECT_EQ(manager().getFriendsCount(), 4);
  EXPECT_EQ(manager().getAward(0), 50);
  EXPECT_EQ(manager().getAward(2), 20);
  EXPECT_EQ(manager().getStarsPerFriend(), 10);
  EXPECT_EQ(manager().getTournamentWorld(), 2);
  EXPECT_EQ(manager().getGiftAmount(), 5);
  manager().postNetworkUnavailable();
  ASSERT_EQ(m_queue->getWaitingCount(), 1u);
  EXPECT_EQ(m_queue->getWaiting().back().data.text, L"No network");
}

TEST_F(TournamentManagerTest, GiftsPayStarsAndNameOnlyKnownFriends) {
  // Without a manager the stars still arrive.
  cTournamentEventManager::receiveGift("f1", 5);
  EXPECT_EQ(game().getStars(), 5);
  startTournament();
  manager().setPlayer(socialUserRecord(socialUserRecord::kDelivered, "p1", "Me", "", ""));
  std::vector<socialUserRecord> friends = {
      socialUserRecord(socialUserRecord::kDelivered, "f1", "Zo\xC3\xAB %d%s", "", "")};
  manager().setFriends(friends);
  const int stars = game().getStars();
  cTournamentEventManager::receiveGift("stranger", 5);
  EXPECT_EQ(game().getStars(), stars);
  cTournamentEventManager::receiveGift("f1", 7);
  EXPECT_EQ(game().getStars(), stars + 7);
  ASSERT_FALSE(m_queue->getWaiting().empty());
  // The name is put in as it stands; its own marks are not filled.
  EXPECT_EQ(m_queue->getWaiting().back().data.text, L"Zo\u00eb %d%s sent 7");

  // What a peer sends may be anything: a gift below 0 takes nothing, and a
  // huge one fills the stars up to their limit without wrapping.
  cTournamentEventManager::receiveGift("f1", -1000);
  EXPECT_EQ(game().getStars(), stars + 7);
  cTournamentEventManager::receiveGift("f1", INT_MAX);
  EXPECT_EQ(game().getStars(), INT_MAX);
  cTournamentEventManager::receiveGift("f1", 1);
  EXPECT_EQ(game().getStars(), INT_MAX);
}

}  // namespace
