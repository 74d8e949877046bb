// The notification queue: one balloon at a time, achievements completed once
// with their collective achievements, rewards that wait to be taken.
#include <gtest/gtest.h>

#include "Events/EventRewards.h"
#include "Events/Notifications/MailCommands.h"
#include "Events/Notifications/cNotificationBack.h"
#include "Events/cAchievementEventInfo.h"
#include "EventsFixture.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/widgets/guiText.h"

namespace eventstest {

namespace {

// Feeds requests to the cNotification queue by number and steps frames to watch the balloon, the
// achievement events behind the numbers and the reports. A request waits in the queue until a
// frame finds the balloon idle, while achievement progress moves at once, without a frame. Raising
// an achievement's number completes its progress as well as queueing a balloon. getState() tells
// only what the balloon is doing, whereas isIdle() also needs the queue to be empty.
class NotificationQueue : public EventsFixture {
 protected:
  cNotification& queue() { return *getNotifications(); }
  // Without a callback the balloon keeps the text of its layout; with one, the value is what the
  // callback writes into it.
  void raise(int id, NotificationTextCallback callback = nullptr, std::intptr_t value = 0) {
    cNotificationRequest request;
    request.id = id;
    request.textCallback = callback;
    request.value = value;
    queue().addNotification(request);
  }
  // Frames until the balloon is idle again; -1 when it never is.
  int framesUntilIdle() {
    // 2000 frames of 0.05 are 100 seconds, far more than a balloon's 1.2 in, 2 shown and 1.2 out.
    // An already idle balloon gives 0, so a result above 0 proves that one was up.
    for (int n = 0; n < 2000; ++n) {
      if (queue().getState() == cNotification::kIdle) return n;
      frame(0.05f);
    }
    return -1;
  }
  int progress(int id) { return cNotification::getAchievementProgress(id); }
  // Null when the name has no event or the event is no achievement, so callers check it where that
  // could happen.
  cAchievementEventInfo* achievement(const char* name) {
    return dynamic_cast<cAchievementEventInfo*>(find(name));
  }
};

TEST_F(NotificationQueue, BalloonsFollowOneAnotherAndClearQueueLetsTheShownOneFinish) {
  start();
  frame();
  raise(32, fillAmountPlaceholder, 2000);
  raise(33, fillAmountPlaceholder, 7);
  EXPECT_FALSE(queue().isIdle());
  frame(0.05f);
  EXPECT_EQ(queue().getState(), cNotification::kSlidingIn);
  // The first request left the queue when its balloon began to slide in; only the second is still
  // counted.
  EXPECT_EQ(queue().getQueueSize(), 1u);
  frame(0.05f);
  auto* message = dynamic_cast<guiText*>(queue().getWidget(cNotification::kMessage));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->getText(), L"Got 2000 stars");
  // Slides 1.2 s in, stays 2 s, slides back: the second waits all along.
  for (int n = 0; n < 30; ++n) frame(0.05f);
  // The 30 frames are 1.5 seconds, past the 1.2 of the slide and well inside the 2 seconds of
  // rest.
  EXPECT_EQ(queue().getState(), cNotification::kShown);
  EXPECT_EQ(queue().getPosition().y, 20.0f);
  EXPECT_EQ(queue().getQueueSize(), 1u);
  EXPECT_GT(framesUntilIdle(), 0);
  // The balloon itself is idle, but the second request is still queued, so the whole is not.
  EXPECT_FALSE(queue().isIdle());
  frame(0.05f);
  frame(0.05f);
  EXPECT_EQ(dynamic_cast<guiText*>(queue().getWidget(cNotification::kMessage))->getText(),
            L"Got 7 coins");
  // Queued behind the balloon now showing. clearQueue() must drop this one and leave the shown one
  // to run its course.
  raise(32);
  queue().clearQueue();
  EXPECT_GT(framesUntilIdle(), 0);
  frame(0.05f);
  // Had the third request survived, the frame before this would have started its balloon.
  EXPECT_TRUE(queue().isIdle());
}

TEST_F(NotificationQueue, RequestsThatShowNothingLeaveTheBalloonIdle) {
  start();
  frame();
  // 28 has an item without "pop_up", 29 none, 99 no name at all.
  for (int id : {28, 29, 99}) {
    raise(id);
    frame();
    // A request with nothing to show must be used up within the frame, or it would hold back those
    // behind it.
    EXPECT_EQ(queue().getState(), cNotification::kIdle) << id;
    EXPECT_TRUE(queue().isIdle()) << id;
  }
}

TEST_F(NotificationQueue, ABalloonWithoutWidthIsCentredAndMadeOfWholeMiddlePieces) {
  start();
  frame();
  struct Row {
    int id;
    int width;
  };
  // GreatBattleOfStalingrad's pop-up has no width: 400.
  for (const Row& row : std::vector<Row>{{15, 400}, {13, 300}}) {
    cNotificationRequest request;
    request.id = row.id;
    queue().addNotification(request);
    frame();
    auto* back = dynamic_cast<cNotificationBack*>(queue().getWidget(cNotification::kBack));
    ASSERT_NE(back, nullptr);
    // The drawn width is 48 for the ends plus whole pieces of 32, rounded up. 400 is exactly 48 +
    // 11 * 32; 300 needs 8 pieces and is drawn 304 wide.
    EXPECT_GE(back->getDrawnWidth(), row.width);
    EXPECT_LT(back->getDrawnWidth(), row.width + 32);
    EXPECT_EQ((back->getDrawnWidth() - 48) % 32, 0);
    // Centred by the nominal width, not the drawn one: for 300 the origin is 150 left of the
    // middle although 304 are drawn.
    EXPECT_EQ(back->getOrigin().x, float(gfxRenderer::screenWidth() / 2 - row.width / 2));
    // Lets this balloon leave first, so that the next row's request is shown at once.
    framesUntilIdle();
  }
}

TEST_F(NotificationQueue, TheCampaignAchievementsDriveTotalSupremacy) {
  start();
  frame();
  // Each campaign is a third of number 18, with the fraction cut off: 33, then 66, and 100 only
  // when all three are done.
  const int expected[] = {33, 66, 100};
  const int campaigns[] = {17, 15, 16};
  for (int i = 0; i < 3; ++i) {
    raise(campaigns[i]);
    EXPECT_EQ(progress(campaigns[i]), 100);
    EXPECT_EQ(progress(18), expected[i]);
  }
  EXPECT_TRUE(achievement("TotalSupremacy")->isDone()) << "no reward: completed at 100";
  // Each completion queued its balloon; the last one's is followed by 18's.
  EXPECT_EQ(queue().getQueueSize(), 4u);
  // A second completion queues nothing.
  raise(15);
  EXPECT_EQ(queue().getQueueSize(), 4u);
  // A finished achievement can't be lowered either.
  queue().setAchievementProgress(15, 50.0f);
  EXPECT_EQ(progress(15), 100);
}

TEST_F(NotificationQueue, RefusedMessageAchievementsHaveNoEventSoRaisingThemDoesNothing) {
  start();
  frame();
  // 19 to 23 are refused as events, so they have none: raising them does
  // nothing, and the messenger never moves.
  for (int id : {19, 20, 21, 22}) raise(id);
  // Without an event the progress may be 0 or negative; both mean that nothing was reached.
  EXPECT_LE(progress(23), 0);
  EXPECT_TRUE(queue().isIdle());
}

TEST_F(NotificationQueue, ProgressMovesTheEventAndARewardWaitsToBeTakenOnce) {
  start();
  frame();
  cAchievementEventInfo* money = achievement("MoneyCant");
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(money->getRewardType(), 2);
  // Progress is kept as a whole number, so 40.5 is stored as 40 both in the queue's view and in
  // the event.
  queue().setAchievementProgress(12, 40.5f);
  EXPECT_EQ(progress(12), 40);
  EXPECT_EQ(money->getProgress(), 40);
  queue().setAchievementProgress(12, 30.0f);
  EXPECT_EQ(progress(12), 40) << "progress never goes back";
  queue().setAchievementProgress(12, 100.0f);
  EXPECT_FALSE(money->isDone()) << "a reward waits for the player";
  EXPECT_FALSE(money->isOld()) << "and shows as new";
  // Reaching 100 pays nothing yet; the coins come only with complete().
  EXPECT_EQ(cGameState::getInstance()->getCoins(), 0);
  money->complete();
  // The second call must change nothing: 40 coins and one report of each kind, not two.
  money->complete();
  EXPECT_EQ(cGameState::getInstance()->getCoins(), 40);
  EXPECT_EQ(m_reports->count("unlock_award"), 1);
  EXPECT_EQ(m_reports->count("use_get_free"), 1);
  // An achievement without reward completes alone.
  queue().setAchievementProgress(13, 100.0f);
  EXPECT_TRUE(achievement("ThatsUs")->isDone());
  // One unlock from MoneyCant and one from ThatsUs, which needed no call to complete().
  EXPECT_EQ(m_reports->count("unlock_award"), 2);
}

TEST_F(NotificationQueue, MailCommandsReportAndCompleteByExactName) {
  start();
  frame();
  struct Row {
    const char* command;
    const char* report;
  };
  const std::vector<Row> rows = {{"support", "mail_support"},
                                 {"subscribe", "mail_subscribe"},
                                 {"tellafriend", "mail_tellafriend"},
                                 {"Support", nullptr},
                                 {"", nullptr},
                                 {nullptr, nullptr}};
  for (const Row& row : rows) {
    // Emptied for each row, so the count below belongs to this command alone.
    m_reports->reports.clear();
    onMailCommandSent(row.command, 0);
    if (!row.report) {
      EXPECT_TRUE(m_reports->reports.empty()) << (row.command ? row.command : "null");
      // Unknown, empty, null and differently cased commands end here, as they have no report name
      // to compare.
      continue;
    }
    ASSERT_EQ(m_reports->reports.size(), 1u) << row.command;
    EXPECT_EQ(m_reports->reports[0].name, row.report);
  }
  // A mail that was not sent does nothing.
  m_reports->reports.clear();
  onMailSent(1, kMailSupport);
  EXPECT_TRUE(m_reports->reports.empty());
}

TEST_F(NotificationQueue, ThePlaceholderFillersPutTheNumberInOnce) {
  start();
  Engine::cXML layout("<t string=\"Got %d stars\" localized=\"0\"/>", 39);
  struct Row {
    void (*fill)(guiText*, std::intptr_t);
    std::wstring start, first, second;
  };
  // The fillers differ when no placeholder is left. The first leaves such a text alone, so a
  // second call changes nothing; the other replaces the whole text, so "Got 5 stars" becomes "5"
  // on the second call.
  const std::vector<Row> rows = {
      {fillAmountPlaceholder, L"Got %d stars", L"Got 5 stars", L"Got 5 stars"},
      {fillAmountPlaceholder, L"plain", L"plain", L"plain"},
      {fillNumberPlaceholder, L"Got %d stars", L"Got 5 stars", L"5"},
      {fillNumberPlaceholder, L"plain", L"5", L"5"},
  };
  for (const Row& row : rows) {
    guiText text(1, &layout);
    // Replaces the layout's string, so that one layout serves all rows.
    text.setText(row.start);
    row.fill(&text, 5);
    EXPECT_EQ(text.getText(), row.first);
    row.fill(&text, 5);
    EXPECT_EQ(text.getText(), row.second);
  }
}

}  // namespace
}  // namespace eventstest
