// The social-network facade over the offline network: answers inside the
// request call, the built-in people and the users file, the login rule of
// the user queries, one facade at a time, and what requests do without one.
#include "SocialFixture.h"

namespace socialtest {
namespace {

using Component = SocialFixture;

// Sends requests through the facade's static functions and reads the results from m_answers, which
// the recording delegate fills before each request returns; that is why answers can be indexed
// straight after the call. Most tests first create a facade with component() and log in, because
// the user queries depend on the login state. The offline people are static and can be loaded and
// read without a facade.
TEST_F(Component, LogsInAndReadsMeAndFriendsWithEveryAnswerInsideTheCall) {
  component();
  // The login state is 0 without a facade, 1 with one that is not logged in, and 2 after a login.
  EXPECT_EQ(cFacebookComponent::getLoginState(), 1);
  cFacebookComponent::login(41, 0);
  ASSERT_EQ(m_answers.size(), 1u);
  EXPECT_EQ(m_answers[0].callback, "onLogin");
  EXPECT_EQ(m_answers[0].error, 0);
  EXPECT_EQ(m_answers[0].value, 2);
  EXPECT_EQ(m_answers[0].requestId, 41);
  EXPECT_EQ(cFacebookComponent::getLoginState(), 2);

  cFacebookComponent::getUserInfo("me", 42, 0);
  ASSERT_EQ(m_answers.size(), 2u);
  EXPECT_EQ(m_answers[1].error, 0);
  EXPECT_EQ(m_answers[1].requestId, 42);
  // Kind 2 marks a record filled by a successful answer; a failed query brings kind 3 with an
  // empty id.
  EXPECT_EQ(m_answers[1].user.kind, 2);
  EXPECT_EQ(m_answers[1].user.id, "1");
  EXPECT_FALSE(m_answers[1].user.name.empty());

  cFacebookComponent::getUserFriends("1", 43, 0);
  cFacebookComponent::getUserGameFriends("1", 44, 0);
  ASSERT_EQ(m_answers.size(), 4u);
  std::vector<std::string> all;
  // The built-in friends are ids 2 to 18, which makes 17; id 1 is the player and is not among
  // their own friends. The game friends are every fourth of them, starting at 2.
  for (int id = 2; id <= 18; ++id) all.push_back(std::to_string(id));
  EXPECT_EQ(ids(m_answers[2].users), all);
  EXPECT_EQ(ids(m_answers[3].users), (std::vector<std::string>{"2", "6", "10", "14", "18"}));
  EXPECT_EQ(m_answers[3].requestId, 44);
  for (const socialUserRecord& user : m_answers[2].users) {
    SCOPED_TRACE(user.id);
    EXPECT_EQ(user.kind, 2);
    // Made-up people live on reserved example domains.
    EXPECT_NE(user.email.find("@example.com"), std::string::npos);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(user.avatar.rfind("https://avatars.example.net/avatar/", 0), 0u);
    EXPECT_NE(user.avatar.find("?rating=PG&size=40&default=wavatar"), std::string::npos);
  }
  EXPECT_TRUE(logged("cFacebookComponentImpl_Dummy::getUserGameFriends"));
}

TEST_F(Component, UserInfoAnswersThePlayerABuiltInUserOrAnError) {
  component();
  cFacebookComponent::login(1, 0);
  struct Row {
    const char* id;
    int error;
    int kind;
    const char* answeredId;
  };
  // "99" lies beyond the last built-in id, 18, and "ME" shows that the player's alias is matched
  // with its case. Both still get one answer, so a caller waiting for a reply is not left hanging.
  for (const Row& row : {Row{"me", 0, 2, "1"}, Row{"1", 0, 2, "1"}, Row{"7", 0, 2, "7"},
                         Row{"99", 1, 3, ""}, Row{"ME", 1, 3, ""}}) {
    SCOPED_TRACE(row.id);
    m_answers.clear();
    cFacebookComponent::getUserInfo(row.id, 5, 0);
    ASSERT_EQ(m_answers.size(), 1u) << "answered exactly once";
    EXPECT_EQ(m_answers[0].error, row.error);
    EXPECT_EQ(m_answers[0].user.kind, row.kind);
    EXPECT_EQ(m_answers[0].user.id, row.answeredId);
    if (row.kind == 3) {
      EXPECT_TRUE(m_answers[0].user.name.empty());
    }
  }
}

TEST_F(Component, UserQueriesFailBeforeLoginAndAfterLogout) {
  component();
  auto queryAll = [] {
    cFacebookComponent::getUserInfo("me", 7, 0);
    cFacebookComponent::getUserFriends("1", 8, 0);
    cFacebookComponent::getUserGameFriends("1", 9, 0);
  };
  queryAll();
  cFacebookComponent::login(3, 0);
  cFacebookComponent::logout(0, 0);
  EXPECT_EQ(cFacebookComponent::getLoginState(), 1);
  queryAll();
  // Three refused queries take indexes 0 to 2, login 3, logout 4, and the three queries refused
  // after logout 5 to 7.
  ASSERT_EQ(m_answers.size(), 8u);
  for (int i : {0, 1, 2, 5, 6, 7}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m_answers[i].error, 1);
    EXPECT_TRUE(m_answers[i].users.empty());
    EXPECT_EQ(m_answers[i].user.kind, 3);
    EXPECT_TRUE(m_answers[i].user.id.empty());
  }
  // Logout answers with request id 0; the rest need no login.
  EXPECT_EQ(m_answers[4].callback, "onLogout");
  EXPECT_EQ(m_answers[4].requestId, 0);
  m_answers.clear();
  cFacebookComponent::isUserLikedGroup(0, 0, 11, 0);
  cFacebookComponent::postFeed(0, 0, 0, 0, 12, 0);
  cFacebookComponent::setUserScore("1", 500, 13, 0);
  cFacebookComponent::getUserScore(0, 14, 0);
  for (const Answer& answer : m_answers) EXPECT_EQ(answer.error, 0) << answer.callback;
  // The loop above would also pass on an empty list, so the count is what proves that all four
  // requests were answered.
  EXPECT_EQ(m_answers.size(), 4u);
}

TEST_F(Component, UsersFileReplacesPlayerAndFriends) {
  // The root's "me" attribute names the element that holds the people, here "list". Inside it, the
  // element called "me" becomes the player.
  writeData(cFacebookComponentImpl_Dummy::kUsersFile,
            "<users me=\"list\"><list>"
            "<friend id=\"f1\" name=\"Bj\xC3\xB6rn\" email=\"b@example.org\" avatar=\"a1\"/>"
            "<me id=\"42\" name=\"Me Myself\"/>"
            "<other id=\"f2\"/>"
            "</list></users>");
  component();
  cFacebookComponent::login(1, 0);
  cFacebookComponent::getUserFriends("42", 2, 0);
  cFacebookComponent::getUserInfo("me", 3, 0);
  ASSERT_EQ(m_answers.size(), 3u);
  // Every element but "me" is a friend, whatever its name.
  ASSERT_EQ(ids(m_answers[1].users), (std::vector<std::string>{"f1", "f2"}));
  EXPECT_EQ(m_answers[1].users[0].name, "Bj\xC3\xB6rn");
  // An attribute missing from the file is read as an empty string and does not drop the friend.
  EXPECT_EQ(m_answers[1].users[1].email, "");
  EXPECT_EQ(m_answers[2].user.id, "42");
  EXPECT_EQ(m_answers[2].user.name, "Me Myself");
  EXPECT_EQ(m_answers[2].user.kind, 2);
}

TEST_F(Component, UsersFileWithOnlyMeKeepsTheBuiltInFriends) {
  // Each file yields no friends for its own reason: the first lists only the player, the second
  // names an element that does not exist, and the third lacks the "me" attribute. The order
  // matters, because the check after the loop needs the player from the first file to survive the
  // other two.
  const char* badFiles[] = {
      "<users me=\"list\"><list><me id=\"77\" name=\"Only Me\"/></list></users>",
      "<users me=\"absent\"><list><friend id=\"x\"/></list></users>",
      "<users><list><friend id=\"x\"/></list></users>",
  };
  for (const char* file : badFiles) {
    SCOPED_TRACE(file);
    writeData(cFacebookComponentImpl_Dummy::kUsersFile, file);
    cFacebookComponentImpl_Dummy::loadOfflineUsers();
    EXPECT_EQ(cFacebookComponentImpl_Dummy::offlineUsers().size(), 17u);
    EXPECT_EQ(cFacebookComponentImpl_Dummy::offlineUsers().front().id, "2");
  }
  // The first file's "me" stays: later files have none.
  EXPECT_EQ(cFacebookComponentImpl_Dummy::offlineMe().id, "77");
  EXPECT_EQ(cFacebookComponentImpl_Dummy::offlineMe().name, "Only Me");
}

TEST_F(Component, GetUserKeepsReferencesValidAndAddsOnePlaceholderPerUnknownId) {
  cFacebookComponent& facade = component();
  // The player's record is kept apart from the added users: asking for it by id returns the same
  // object and does not raise the count.
  EXPECT_EQ(&facade.getUser("PLAYER"), &facade.getPlayer());
  EXPECT_EQ(facade.getUserCount(), 0u);

  // This reference is held across 199 further additions, so the records must be stored where
  // growth does not move them. A plain vector of records would leave it dangling when it
  // reallocates.
  socialUserRecord& first = facade.getUser("u0");
  EXPECT_EQ(first.kind, 3);
  EXPECT_EQ(first.id, "u0");
  EXPECT_TRUE(logged("Assert Message('wrong user')"));
  // Many appends later the first record is still where it was.
  for (int i = 1; i < 200; ++i) facade.getUser("u" + std::to_string(i));
  EXPECT_EQ(facade.getUserCount(), 200u);
  EXPECT_EQ(&facade.getUser("u0"), &first);
  EXPECT_EQ(first.id, "u0");
  EXPECT_EQ(facade.getUserCount(), 200u);
}

TEST_F(Component, OneFacadeAtATimeOwningImplementationAndDelegate) {
  EXPECT_EQ(createFacebookComponent(nullptr), nullptr);
  EXPECT_EQ(cFacebookComponent::getInstance(), nullptr);

  cFacebookComponent& facade = component();
  cFacebookComponentImpl* impl = cFacebookComponent::getImpl();
  ASSERT_NE(impl, nullptr);
  // A second facade neither replaces nor leaks the first one's network.
  RecordingDelegate spare(&m_answers, nullptr);
  // The spare delegate is on the stack, so a refused creation must not take ownership: deleting it
  // would be undefined behaviour. The same holds for the constructor that throws on the next line.
  EXPECT_EQ(createFacebookComponent(&spare), nullptr);
  EXPECT_THROW(cFacebookComponent{&spare}, std::exception);
  EXPECT_EQ(cFacebookComponent::getImpl(), impl);
  EXPECT_EQ(m_deletions, 0);

  // Deleting the facade also empties the static slot; without that, the creation at the end of
  // this test would be refused like the one above.
  delete &facade;
  EXPECT_EQ(m_deletions, 1) << "the delegate goes with the network, once";
  EXPECT_EQ(cFacebookComponent::getImpl(), nullptr);
  EXPECT_NE(createFacebookComponent(new RecordingDelegate(&m_answers, &m_deletions)), nullptr);
}

TEST_F(Component, ParameterFormInitialisesWithoutLoad) {
  // Constructing the facade directly with a parameter runs init but not load, and init alone is
  // enough to reach login state 1.
  cFacebookComponent facade("app-param", new RecordingDelegate(&m_answers, &m_deletions));
  EXPECT_EQ(cFacebookComponent::getParameter(), "app-param");
  EXPECT_EQ(cFacebookComponent::getLoginState(), 1);
  EXPECT_FALSE(logged("cFacebookComponentImpl_Dummy::load"));
  EXPECT_TRUE(logged("cFacebookComponentImpl_Dummy::init"));
}

TEST_F(Component, WithoutAFacadeEveryRequestDoesNothing) {
  // Drops whatever was logged earlier, so that the empty log checked at the end speaks only for
  // the requests below.
  m_log.clear();
  EXPECT_EQ(cFacebookComponent::getLoginState(), 0);
  EXPECT_EQ(cFacebookComponent::getParameter(), "");
  cFacebookComponent::setParameter("x");
  cFacebookComponent::refreshInfo();
  cFacebookComponent::login(1, 0);
  cFacebookComponent::logout(0, 0);
  cFacebookComponent::getUserInfo("me", 2, 0);
  cFacebookComponent::getUserFriends("1", 3, 0);
  cFacebookComponent::getUserGameFriends("1", 4, 0);
  cFacebookComponent::getGroupInfo(0, 5, 0);
  cFacebookComponent::isUserLikedGroup(0, 0, 6, 0);
  cFacebookComponent::doUserLikeGroup(0, 0, 0, 0);
  cFacebookComponent::postFeed(0, 0, 0, 0, 7, 0);
  cFacebookComponent::sendRequest(0, 0, 0, 0, 8, 0);
  cFacebookComponent::sendRequest(0, 0, 9, 0);
  cFacebookComponent::getUserScore(0, 10, 0);
  cFacebookComponent::setUserScore("1", 5, 11, 0);
  cFacebookComponent::setUserScore(0, 12, 0);
  cFacebookComponent::reservedOperation(0, 0);
  EXPECT_EQ(cFacebookComponent::getLoginState(), 0);
  // Without a facade no callback arrives, not even one with an error, so code that waits for an
  // answer has to check the login state or bring its own time limit.
  EXPECT_TRUE(m_answers.empty());
  EXPECT_TRUE(m_log.empty());
}

TEST(SocialUserRecord, PlayerIsCalledPlayerAndOthersStartEmpty) {
  const socialUserRecord player(socialUserRecord::kPlayer);
  EXPECT_EQ(player.id, "PLAYER");
  EXPECT_EQ(player.name, "PLAYER");
  EXPECT_TRUE(player.email.empty() && player.avatar.empty());
  const socialUserRecord placeholder(socialUserRecord::kPlaceholder);
  EXPECT_TRUE(placeholder.id.empty() && placeholder.name.empty());
  // A record compares directly with a string, and case counts. Id and name are equal here, so this
  // check does not show which of them is compared.
  EXPECT_TRUE(player == "PLAYER");
  EXPECT_FALSE(player == "player");
}

}  // namespace
}  // namespace socialtest
