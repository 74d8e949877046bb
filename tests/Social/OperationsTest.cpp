// Polled operations, their registry and the game's social-network delegate:
// answers that come inside the request call, ids that route answers only to
// the operation (and the kind of operation) that asked, processors owned and
// run once, and an authorization that gives up on a network that keeps
// refusing the player's record.
#include <algorithm>

#include "Engine/cProfile.h"
#include "Social/cFacebookAuthorizeOperation.h"
#include "Social/cSaveUserdDataProcessor.h"
#include "Social/cSurvivalFBDelegate.h"
#include "Social/tournament/ScoreServerOperations.h"
#include "Social/tournament/cTournamentEventManager.h"
#include "SocialFixture.h"

namespace socialtest {
namespace {

// Turns the first answers of a kind into failures before the game sees them.
class RefusingDelegate : public RecordingDelegate {
 public:
  using RecordingDelegate::RecordingDelegate;
  void onLogin(int error, int state, int id) override {
    RecordingDelegate::onLogin(failedLogins-- > 0 ? 1 : error, state, id);
  }
  void onUserInfo(int error, const socialUserRecord& user, int id) override {
    if (failedUserInfos-- > 0)
      RecordingDelegate::onUserInfo(1, socialUserRecord(socialUserRecord::kPlaceholder), id);
    else
      RecordingDelegate::onUserInfo(error, user, id);
  }
  int failedLogins = 0;
  int failedUserInfos = 0;
};

class CountingProcessor : public iDataProcessor {
 public:
  CountingProcessor(int* runs, int* deletions) : m_runs(runs), m_deletions(deletions) {}
  ~CountingProcessor() override { ++*m_deletions; }
  void process(iOperation*) override { ++*m_runs; }

 private:
  int* m_runs;
  int* m_deletions;
};

// An operation that only reports what it is told.
class ScriptedOperation : public cOperation {
 public:
  int update(float) override { return status; }
  int status = kRunning;
};

class Operations : public SocialFixture {
 protected:
  RefusingDelegate& refusingComponent() {
    auto* delegate = new RefusingDelegate(&m_answers, &m_deletions);
    EXPECT_NE(createFacebookComponent(delegate), nullptr);
    return *delegate;
  }
  int requestsLogged(const std::string& operation) const {
    const std::string text = "(II) cFacebookComponentImpl_Dummy::" + operation;
    return int(std::count(m_log.begin(), m_log.end(), text));
  }
  // Frames of dt seconds until the operation ends or the frames run out.
  int runFrames(iOperation& operation, int frames, float dt) {
    int status = iOperation::kRunning;
    for (int i = 0; i < frames && status == iOperation::kRunning; ++i)
      status = operation.update(dt);
    return status;
  }
};

TEST_F(Operations, AuthorizationWithIdsFiveSixSevenEndsInItsFirstUpdate) {
  component();
  for (int i = 0; i < 4; ++i) ScriptedOperation spent;  // ids 1 to 4 are used up
  cTournamentEventManager manager;

  auto* authorize = new cFacebookAuthorizeOperation();
  authorize->setDataProcessor(new cSaveUserdDataProcessor());
  EXPECT_EQ(authorize->getId(), 5);
  EXPECT_EQ(authorize->getLoginOperation().getId(), 6);
  EXPECT_EQ(authorize->getUserDataOperation().getId(), 7);

  EXPECT_EQ(authorize->update(0.016f), iOperation::kDone);
  ASSERT_EQ(m_answers.size(), 2u);
  EXPECT_EQ(m_answers[0].callback, "onLogin");
  EXPECT_EQ(m_answers[0].requestId, 6);
  EXPECT_EQ(m_answers[1].callback, "onUserInfo");
  EXPECT_EQ(m_answers[1].requestId, 7);
  EXPECT_EQ(authorize->getUserDataOperation().getUser().id, "1");
  EXPECT_TRUE(manager.getPlayerId().empty()) << "nothing reaches the manager before finish";

  authorize->finish();
  EXPECT_EQ(manager.getPlayer().id, "1");
  EXPECT_EQ(manager.getPlayer().kind, 2);
  delete authorize;
  EXPECT_EQ(cOperationRegistry::getInstance()->size(), 0u);
  // Ids are never handed out twice.
  ScriptedOperation next;
  EXPECT_EQ(next.getId(), 8);
}

TEST_F(Operations, FailedLoginFailsTheAuthorizationAtOnceAndAsksNoUserData) {
  refusingComponent().failedLogins = 1;
  int runs = 0, deletions = 0;
  auto* authorize = new cFacebookAuthorizeOperation();
  authorize->setDataProcessor(new CountingProcessor(&runs, &deletions));
  EXPECT_EQ(authorize->update(0.016f), iOperation::kFailed);
  EXPECT_EQ(authorize->update(0.016f), iOperation::kFailed);
  EXPECT_EQ(requestsLogged("login"), 1);
  EXPECT_EQ(requestsLogged("getUserInfo"), 0);
  // The owner deletes a failed operation without finish: its processor goes
  // unrun.
  delete authorize;
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(deletions, 1);
}

TEST_F(Operations, RefusedUserDataIsAskedAgainAfterFiveSeconds) {
  refusingComponent().failedUserInfos = 1;
  cFacebookAuthorizeOperation authorize;
  EXPECT_EQ(authorize.update(0.5f), iOperation::kRunning);
  EXPECT_EQ(requestsLogged("getUserInfo"), 1);
  // Nothing is asked while the wait runs, however many frames pass.
  EXPECT_EQ(runFrames(authorize, 9, 0.5f), iOperation::kRunning);
  EXPECT_EQ(requestsLogged("getUserInfo"), 1);
  EXPECT_EQ(authorize.update(0.5f), iOperation::kDone);
  EXPECT_EQ(requestsLogged("getUserInfo"), 2);
  EXPECT_EQ(authorize.getUserDataOperation().getUser().id, "1");
  EXPECT_EQ(requestsLogged("login"), 1) << "the login is sent once";
}

TEST_F(Operations, NetworkThatKeepsRefusingTheRecordFailsTheAuthorization) {
  refusingComponent().failedUserInfos = 1000;
  cFacebookAuthorizeOperation authorize;
  // An hour of frames: one first request, then at most five more.
  EXPECT_EQ(runFrames(authorize, 3600 * 60, 1.0f / 60), iOperation::kFailed);
  EXPECT_EQ(requestsLogged("getUserInfo"), 1 + cFacebookAuthorizeOperation::kMaxRetries);
  EXPECT_EQ(authorize.update(1.0f), iOperation::kFailed);
  EXPECT_EQ(requestsLogged("getUserInfo"), 1 + cFacebookAuthorizeOperation::kMaxRetries);
  EXPECT_EQ(authorize.getUserDataOperation().getUser().kind, 3) << "failures keep no record";
}

TEST_F(Operations, AnswersReachOnlyTheLiveOperationOfTheKindThatAsked) {
  // No facade: updates send nothing, so only the answers below count.
  cSurvivalFBDelegate delegate;
  int oldId = 0;
  {
    cFacebookLoginOperation deleted;
    oldId = deleted.getId();
  }
  cFacebookLoginOperation login;
  cFacebookGetUserDataOperation userData;
  EXPECT_GT(login.getId(), oldId);

  delegate.onLogin(0, 2, oldId);  // the asking operation is gone
  delegate.onLogin(0, 2, 0);
  delegate.onLogin(0, 2, userData.getId());  // another kind
  socialUserRecord record(socialUserRecord::kDelivered, "9", "Nine", "", "");
  delegate.onUserInfo(0, record, login.getId());
  EXPECT_EQ(login.update(0), iOperation::kRunning);
  EXPECT_EQ(userData.update(0), iOperation::kRunning);
  EXPECT_EQ(userData.getUser().kind, 3);

  // The login state in the answer does not matter; the error does.
  delegate.onLogin(0, 1, login.getId());
  EXPECT_EQ(login.update(0), iOperation::kDone);
  delegate.onUserInfo(1, record, userData.getId());
  EXPECT_EQ(userData.update(0), iOperation::kFailed);
  EXPECT_EQ(userData.getUser().kind, 3);
  userData.reset();
  delegate.onUserInfo(0, record, userData.getId());
  EXPECT_EQ(userData.update(0), iOperation::kDone);
  EXPECT_EQ(userData.getUser().name, "Nine");
}

// Friends answers go to the friends-list operation that asked, a gift that
// went out to the tournament manager; with no manager, neither arrives.
TEST_F(Operations, FriendsAnswersAndGiftsReachTheTournamentManagersSide) {
  cSurvivalFBDelegate delegate;
  cGetFriendsListOperation asking, refused, waiting;
  ScriptedOperation other;
  const std::vector<socialUserRecord> two(2);
  delegate.onUserFriends(0, two, asking.getId());
  delegate.onSendGift(0, 0, 0, 0);
  EXPECT_EQ(asking.update(0), iOperation::kRunning) << "no manager: the answer reaches no one";

  cTournamentEventManager manager;
  EXPECT_FALSE(manager.isGiftSentToday());
  delegate.onUserFriends(0, two, asking.getId());
  delegate.onUserFriends(1, {}, refused.getId());
  delegate.onUserFriends(0, two, 0);
  delegate.onUserFriends(0, two, waiting.getId() + 100);
  delegate.onUserFriends(0, two, other.getId());  // not a friends question
  EXPECT_EQ(asking.update(0), iOperation::kDone);
  EXPECT_EQ(asking.getFriends().size(), 2u);
  EXPECT_EQ(refused.update(0), iOperation::kFailed);
  EXPECT_TRUE(refused.getFriends().empty());
  EXPECT_EQ(waiting.update(0), iOperation::kRunning);
  EXPECT_EQ(other.update(0), iOperation::kRunning);
  delegate.onSendGift(1, 0, 0, 0);
  EXPECT_FALSE(manager.isGiftSentToday()) << "a gift that failed";
  delegate.onSendGift(0, 0, 0, 0);
  EXPECT_TRUE(manager.isGiftSentToday());
  Engine::cProfile::clearAllValues();
  // Answers the game does not use change nothing.
  delegate.onUserLikedGroup(0, true, 0);
  EXPECT_FALSE(delegate.onExtraEvent(1, 2, 3, 4));
}

TEST_F(Operations, ProcessorsAreOwnedReplacedAndRunOnlyByFinish) {
  int runs = 0, deletions = 0;
  {
    ScriptedOperation operation;
    operation.finish();  // no processor: nothing
    auto* first = new CountingProcessor(&runs, &deletions);
    operation.setDataProcessor(first);
    operation.setDataProcessor(first);
    EXPECT_EQ(deletions, 0) << "the same processor is kept";
    operation.setDataProcessor(new CountingProcessor(&runs, &deletions));
    EXPECT_EQ(deletions, 1);
    operation.status = iOperation::kDone;
    EXPECT_EQ(operation.update(0), iOperation::kDone);
    EXPECT_EQ(runs, 0);
    operation.finish();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(operation.update(0), iOperation::kDone) << "finish changes no status";
    operation.setDataProcessor(nullptr);
    EXPECT_EQ(deletions, 2);
    operation.setDataProcessor(new CountingProcessor(&runs, &deletions));
  }
  EXPECT_EQ(deletions, 3);
  // The user-data processor reads only an authorization.
  cTournamentEventManager manager;
  manager.setPlayer(socialUserRecord(socialUserRecord::kDelivered, "p1", "Player", "", ""));
  ScriptedOperation other;
  cSaveUserdDataProcessor().process(&other);
  EXPECT_EQ(manager.getPlayerId(), "p1");
}

TEST_F(Operations, ContainerAndMembersHoldConsecutiveIdsUntilDeleted) {
  cOperationRegistry& registry = cOperationRegistry::obtain();
  EXPECT_EQ(registry.getNextId(), 1) << "0 is never an operation's id";
  auto* authorize = new cFacebookAuthorizeOperation();
  const int id = authorize->getId();
  EXPECT_EQ(registry.find(id), authorize);
  EXPECT_NE(registry.find(id + 1), nullptr);
  EXPECT_NE(registry.find(id + 2), nullptr);
  EXPECT_EQ(registry.size(), 3u);
  delete authorize;
  EXPECT_EQ(registry.size(), 0u);
  EXPECT_EQ(registry.find(id), nullptr);
  EXPECT_EQ(registry.find(0), nullptr);
}

}  // namespace
}  // namespace socialtest
