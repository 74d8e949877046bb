// The score-server operations and their processors on their own, with the
// client's results emitted by the test: who takes which result, time limits,
// and what a processor hands to the manager.
#include <gtest/gtest.h>

#include <algorithm>

#include "Social/tournament/TournamentProcessors.h"
#include "Social/tournament/cUpdateFriendScoreOperation.h"
#include "TournamentFixture.h"

namespace {

using socialtest::TournamentFixture;

// Steps score operations by hand: an update() sends the request, the test emits the client's
// result, and the next update() reports the status. A result emitted before an operation has asked
// is not taken by it, so each test keeps to that order.
class ScoreOperationsTest : public TournamentFixture {};

TEST_F(ScoreOperationsTest, TwoWaitingScoreOperationsBothTakeTheFirstResult) {
  startTournament();
  cGetUserScoreOperation first({"a"}, 0);
  cGetUserScoreOperation second({"b"}, 1);
  cGetUserScoreOperation notSent({"c"}, 0);
  EXPECT_EQ(first.update(0.1f), iOperation::kRunning);
  EXPECT_EQ(second.update(0.1f), iOperation::kRunning);
  EXPECT_EQ(server().getPendingCount(cServerScore::GetUsersScore), 2u);
  // One result serves both waiting operations, although the second asked for "b" and receives the
  // entry for "a". Results are not matched to the ids requested, so code using them must not
  // assume its own ids are present.
  answerScores({{"a", 5}});
  EXPECT_EQ(first.update(0.1f), iOperation::kDone);
  EXPECT_EQ(second.update(0.1f), iOperation::kDone);
  EXPECT_EQ(second.getScores(), (std::vector<tournamentScoreEntry>{{"a", 5}}));
  // One that had not asked yet takes nothing.
  EXPECT_TRUE(notSent.getScores().empty());
  answerScores({{"b", 7}});
  EXPECT_EQ(first.getScores(), (std::vector<tournamentScoreEntry>{{"a", 5}}))
      << "the first one only";
}

TEST_F(ScoreOperationsTest, AnAnsweredSendStaysDoneAndAnUnansweredOneFails) {
  startTournament();
  game().setIntValue("tournament_score_for_send", 700);
  cSendPlayerScoreOperation answered("p1", 500);
  cSendPlayerScoreOperation silent("p1", 900);
  answered.update(0.1f);
  // With the update before it, about 3.1 seconds pass, still inside the time limit. The stored 500
  // is below the pending 700, so the pending score is kept.
  for (int i = 0; i < 30; ++i) answered.update(0.1f);
  answerScoreStored(true, 500);
  EXPECT_EQ(game().getIntValue("tournament_score_for_send", 0), 700) << "a higher one waits";
  // Another 30 seconds go by, more than the limit measured below, so a finished operation must no
  // longer be timed.
  for (int i = 0; i < 300; ++i) EXPECT_EQ(answered.update(0.1f), iOperation::kDone);

  silent.update(0.1f);
  // The first update and these 199 add up to at most about 20 seconds and must still be running.
  // The following 0.2 second step goes clearly past 20, so rounding in the sum of 0.1 steps does
  // not decide the outcome.
  for (int i = 0; i < 199; ++i) ASSERT_EQ(silent.update(0.1f), iOperation::kRunning);
  EXPECT_EQ(silent.update(0.2f), iOperation::kFailed);
  EXPECT_EQ(silent.update(0.2f), iOperation::kFailed);

  cSendPlayerScoreOperation exact("p1", 700);
  exact.update(0.1f);
  // The stored score equals the pending 700, so nothing higher is waiting and the pending value
  // goes back to 0.
  answerScoreStored(true, 700);
  EXPECT_EQ(exact.update(0.1f), iOperation::kDone);
  EXPECT_EQ(game().getIntValue("tournament_score_for_send", 0), 0);
}

TEST_F(ScoreOperationsTest, TheFirstTournamentEverAsksOnlyForTheCurrentScores) {
  writeGameFriends({"f1", "f2"});
  startTournament();
  frames(2);  // authorized
  manager().resetRefresh();
  auto* refresh = new cUpdateFriendScoreOperation();
  refresh->setDataProcessor(new cUpdateFriendScoreProcessor());
  EXPECT_EQ(refresh->getSendScore(), nullptr) << "nothing pending";
  refresh->update(0.1f);
  // The refresh works in stages: the score request exists only after the tournament answer has
  // arrived and another update() has run. Shift 0 asks for the current tournament.
  answerTournament("season:1", 50.0f);
  refresh->update(0.1f);
  ASSERT_NE(refresh->getUsersScore(), nullptr);
  EXPECT_EQ(refresh->getUsersScore()->getTournamentShift(), 0);
  EXPECT_EQ(manager().getTournamentId(), "season:1");
  refresh->update(0.1f);
  answerScores({{"f2", 40}, {"p1", 30}});
  EXPECT_EQ(refresh->update(0.1f), iOperation::kDone);
  refresh->finish();
  // The answer leaves out f1, who is still listed with 0; the player p1 appears beside the
  // friends.
  EXPECT_EQ(manager().getScores(), (std::map<std::string, int>{{"f1", 0}, {"f2", 40}, {"p1", 30}}));
  delete refresh;
  EXPECT_TRUE(std::none_of(m_queue->getWaiting().begin(), m_queue->getWaiting().end(),
                           [](const tournamentNotification& n) {
                             // There was no earlier tournament, so no notice about a win or an
                             // ended one may be queued.
                             return n.kind == tournamentNotificationKind::win ||
                                    n.kind == tournamentNotificationKind::ended;
                           }));
}

}  // namespace
