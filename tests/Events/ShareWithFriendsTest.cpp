// The share-with-friends offer: the listed offers' rewards while it runs, its
// own reward once, nothing after its time, its dialog and its message.
#include <gtest/gtest.h>

#include "Events/cFreeMoneyEventInfo.h"
#include "Events/cOpenShareDialogAction.h"
#include "Events/cShareWithFriendsDialog.h"
#include "Events/cShareWithFriendsEvent.h"
#include "Gui/union/cConfigurableGuiUnion.h"
#include "MessagesFixture.h"

namespace eventstest {
namespace {

// The test clock runs in milliseconds while the countdowns read in seconds, so 24 of these make
// the 86400 checked below.
constexpr std::int64_t kHourMs = 3'600'000;

// The nested union carries the name of a listed offer, daily_stars, as its tag. The dialog test
// finds it by that tag and expects a command handler on it.
const char* kShareDialog =
    "<share_with_friends>"
    "<button tag=\"close\"/>"
    "<configurable_union tag=\"share_with_friends_union\">"
    "<text tag=\"countdown\" string=\"\"/><text tag=\"amount\" string=\"\"/>"
    "<configurable_union tag=\"daily_stars\"><button tag=\"get\"/>"
    "<text tag=\"amount\" string=\"\"/></configurable_union>"
    "</configurable_union>"
    "</share_with_friends>";

class ShareWithFriends : public MessagesFixture {
 protected:
  void SetUp() override {
    MessagesFixture::SetUp();
    writeData("bank/share_with_friends.xml", kShareDialog);
  }
  // A fresh offer, stored and read back as the game does.
  cShareWithFriendsEvent* startOffer() {
    start();
    // The posted object is not the one handed back: after save and restart the offer is looked up
    // by name, so the tests work on the copy read from storage. The frame runs before the lookup.
    post(new cShareWithFriendsEvent());
    events().save();
    restart();
    frame();
    return dynamic_cast<cShareWithFriendsEvent*>(find("shareWithFriends"));
  }
  // Gives null for an unknown name or another event type. The tests use the result directly, so
  // the names must be ones the fixture's data lists.
  cFreeMoneyEventInfo* offer(const char* name) {
    return dynamic_cast<cFreeMoneyEventInfo*>(find(name));
  }
};

TEST_F(ShareWithFriends, BothOffersTakenInTimeGiveTheRewardOnce) {
  cShareWithFriendsEvent* share = startOffer();
  ASSERT_TRUE(share);
  EXPECT_NEAR(share->getCountdown().getRemaining(), 86400.0f, 1.0f);
  EXPECT_EQ(offer("daily_stars")->getAmount(), 10) << "while the offer runs";
  EXPECT_EQ(offer("coin_drop")->getAmount(), 20);
  // Balances are taken before any offer is completed, so the later checks count only what these
  // offers add.
  const int stars = cGameState::getInstance()->getStars();
  const int coins = cGameState::getInstance()->getCoins();
  // 23 of the 24 hours pass, so both completions still fall within the offer's time.
  clock() += 23 * kHourMs;
  offer("daily_stars")->complete();
  frame();
  EXPECT_FALSE(share->isDone()) << "one listed offer is still open";
  offer("coin_drop")->complete();
  frame();
  frame();
  EXPECT_TRUE(share->isDone());
  // 10 stars come from daily_stars at its raised or lowered running amount and 50 are the share
  // offer's own reward; the coins grow by coin_drop's 20 alone.
  EXPECT_EQ(cGameState::getInstance()->getStars(), stars + 10 + 50);
  EXPECT_EQ(cGameState::getInstance()->getCoins(), coins + 20);
  EXPECT_EQ(offer("daily_stars")->getAmount(), 15) << "its own amount once the offer is over";
  // The events are read back from storage here, so the old share pointer is not used again. Three
  // frames give a reloaded offer the chance to pay twice.
  restart();
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(cGameState::getInstance()->getStars(), stars + 10 + 50) << "not granted again";
}

TEST_F(ShareWithFriends, AnOfferWhoseTimeRanOutGivesNothing) {
  cShareWithFriendsEvent* share = startOffer();
  offer("daily_stars")->complete();
  frame();
  // Taken after daily_stars has paid, so an unchanged balance means that the 50 of the share offer
  // never came.
  const int stars = cGameState::getInstance()->getStars();
  // One second past the 24 hours. The share offer ends as done without a reward, while coin_drop
  // stays open and goes back from 20 to its own 25.
  clock() += 24 * kHourMs + 1000;
  frame();
  frame();
  EXPECT_TRUE(share->isDone());
  EXPECT_EQ(cGameState::getInstance()->getStars(), stars);
  EXPECT_FALSE(offer("coin_drop")->isDone());
  EXPECT_EQ(offer("coin_drop")->getAmount(), 25);
}

TEST_F(ShareWithFriends, TheDialogShowsTimeAndRewardAndRunsTheListedOffers) {
  cShareWithFriendsEvent* share = startOffer();
  share->showDialog();
  cShareWithFriendsDialog* dialog = share->getDialog();
  ASSERT_TRUE(dialog);
  auto* offers = dynamic_cast<cConfigurableGuiUnion*>(dialog->getChild("share_with_friends_union"));
  ASSERT_TRUE(offers);
  // The texts are filled in by the union's update, so it must run before they are read.
  offers->update(0.016f);
  EXPECT_EQ(textOf(offers, "amount"), L"\u00A9 50");
  EXPECT_EQ(textOf(offers, "countdown"), L"24:00:00");
  auto* daily = dynamic_cast<cConfigurableGuiUnion*>(offers->getChild("daily_stars"));
  ASSERT_TRUE(daily && daily->getCommandHandler()) << "the listed offer's own action";
  EXPECT_EQ(textOf(daily, "amount"), L"\u00A9 10");
  // The button's command goes to the nested union's handler and completes the listed offer itself,
  // not the share offer.
  daily->getCommandHandler()->execute("get");
  EXPECT_TRUE(offer("daily_stars")->isDone());

  // An hour too late: the countdown stops at zero instead of going negative, and the amount is
  // hidden.
  clock() += 25 * kHourMs;
  frame();
  offers->update(0.016f);
  EXPECT_EQ(textOf(offers, "countdown"), L"00:00:00");
  EXPECT_FALSE(offers->getChild("amount")->m_visible);
  share->showDialog();
  EXPECT_EQ(share->getDialog(), dialog) << "the same dialog again";
}

TEST_F(ShareWithFriends, TheMessageCountsDownAndATapOpensTheDialog) {
  startOffer();
  auto* center = new cMessageCenter();
  ASSERT_EQ(center->getMessageCount(), 1);
  cMessage* item = center->getMessages()[0];
  item->update(0.016f);
  EXPECT_EQ(textOf(item, "description"), L"Within 24:00:00");
  // One second off 86400 leaves 86399, which reads 23:59:59. The text follows the clock, not the
  // 0.016 passed to update.
  clock() += 1000;
  item->update(0.016f);
  EXPECT_EQ(textOf(item, "description"), L"Within 23:59:59") << "changes every second";
  item->getCommandHandler()->execute("description");
  auto* share = dynamic_cast<cShareWithFriendsEvent*>(find("shareWithFriends"));
  ASSERT_TRUE(share->getDialog());
  EXPECT_TRUE(share->getDialog()->isVisible());
}

// The offer goes with its profile while its dialog is open in the dialogs
// manager: the manager must not keep the deleted dialog.
TEST_F(ShareWithFriends, AProfileSwitchWithTheDialogOpenLeavesNothingBehind) {
  cShareWithFriendsEvent* share = startOffer();
  // The manager has to exist before showDialog, so that the dialog is entered in its layers.
  auto* dialogs = new cDialogsManager();
  share->showDialog();
  ASSERT_TRUE(dialogs->containsDialog(share->getDialog()));
  events().removeAll(false);
  EXPECT_TRUE(dialogs->getLayers().size() <= 1u);
  // Updating and drawing after the removal would reach the deleted dialog if a layer still pointed
  // to it.
  for (int i = 0; i < 3; ++i) {
    dialogs->updateTopDialog(0.016f);
    dialogs->draw();
    frame();
  }
}

}  // namespace
}  // namespace eventstest
