// A group "like" answer over the real events: this game hands out neither
// the "facebook" offer nor the "with friends" achievement, so the answer
// finds nothing to complete and leaves the player's events as they were.
#include "../Events/EventsFixture.h"
#include "Social/cSurvivalFBDelegate.h"

namespace {

class LikeAnswerEvents : public eventstest::EventsFixture {};

TEST_F(LikeAnswerEvents, LikeAnswersCompleteNothingTheGameDoesNotHandOut) {
  start();
  frame();
  const std::size_t events = getEventManager()->getEvents().size();
  const std::string before = eventsFileText();
  cSurvivalFBDelegate delegate;
  delegate.onUserLikedGroup(0, false, 0);
  delegate.onUserLikedGroup(0, true, 0);
  delegate.onUserLikedGroup(1, true, 7);
  frame();
  EXPECT_EQ(find(cSurvivalFBDelegate::kSocialEvent), nullptr);
  EXPECT_FALSE(cNotification::isAchievementComplete(cSurvivalFBDelegate::kWithFriendsAchievement));
  EXPECT_EQ(getEventManager()->getEvents().size(), events);
  EXPECT_FALSE(getEventManager()->hasPendingChanges());
  EXPECT_EQ(eventsFileText(), before);

  // Without the events at all the answer is just as quiet.
  stop();
  delegate.onUserLikedGroup(0, true, 0);
}

}  // namespace
