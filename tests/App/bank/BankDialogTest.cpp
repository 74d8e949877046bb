// The bank in the running game: pages and tabs, the reports, the pending
// switch to another page with its glowing counter, the badge of unseen free
// rewards and the bank tutorial; then each page's money, clicked the way a
// player clicks it.
#include <gtest/gtest.h>

#include "BankGame.h"
#include "Battle/CurrencyConversion.h"
#include "Events/Bonus/cBonusActionBase.h"
#include "Events/Bonus/cBonusActionManager.h"
#include "Events/cActionForStartBonusActionEvent.h"
#include "Events/cEventInfo.h"
#include "Events/cEventManager.h"
#include "Events/cOpenBankMessageAction.h"
#include "Events/cSimpleMessageEventInfo.h"
#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiText.h"
#include "Progress/cTutorialManager.h"
#include "Shop/Bank/cFreePage.h"
#include "Widgets/cAnimatedText.h"

namespace bankgame {

bool shows(const BankGame& play, const char* element) {
  const auto widget = play.bankWidget(element);
  return widget && widget->visible;
}

std::vector<std::string> shownTabs(BankGame& play) {
  std::vector<std::string> tabs;
  for (const auto& report : play.game->reportedEvents())
    if (report.name == "show_bank") tabs.push_back(report.pairs.at(0).second);
  return tabs;
}

// A page of the bank is on screen.
bool pageShown(cBankDialog& bank, const char* page) {
  guiObject* child = bank.getChild(page);
  return bank.isVisible() && child && child->isVisible();
}

// An offer of the trade page is on screen.
bool offerShown(cBankDialog& bank, const char* offer) {
  auto* page = dynamic_cast<guiUnion*>(bank.getChild("conversion_page"));
  guiObject* child = page ? page->getChild(offer) : nullptr;
  return pageShown(bank, "conversion_page") && child && child->isVisible();
}

bool glows(cBankDialog& bank, const char* counter) {
  auto* text = dynamic_cast<cAnimatedText*>(bank.getChild(counter));
  return text && text->getGlow() && text->getGlow()->isEnabled();
}

TEST(BankDialog, OpensOnTheBuyPageFirstAndShowsOneTabUntilAskedForTheOthers) {
  BankGame play;
  cBankDialog& bank = play.makeBank();
  EXPECT_FALSE(bank.isVisible());
  EXPECT_FALSE(shows(play, "buy"));
  EXPECT_TRUE(shows(play, "conversion"));
  EXPECT_FALSE(shows(play, "free"));

  bank.showPage("conversion_page");
  play.game->step(2);
  EXPECT_EQ(shownTabs(play), (std::vector<std::string>{"buy_page", "conversion_page"}));
  EXPECT_TRUE(bank.isVisible());
  EXPECT_FALSE(pageShown(bank, "buy_page"));
  EXPECT_TRUE(pageShown(bank, "conversion_page"));

  // The close button closes it; the bank stays registered for the next time.
  ASSERT_TRUE(play.game->clickWidget("bank/bank.xml", "close"));
  play.game->step(1);
  EXPECT_FALSE(bank.isVisible());
  EXPECT_EQ(cBankDialog::getInstance(), &bank);
}

// A message offering the bank opens it on the message's page, whatever was
// tapped in it, and leaves the message's event as it was.
TEST(BankDialog, AMessageOfferingTheBankOpensItOnItsPage) {
  BankGame play;
  cOpenBankMessageAction beforeBank("free_page");
  beforeBank.execute("get");  // no bank yet: nothing opens
  cBankDialog& bank = play.makeBank();
  EXPECT_FALSE(bank.isVisible());

  auto* event = new cSimpleMessageEventInfo("start_bonus_action");
  getEventManager()->postEvent(event, 0);
  play.game->step(2);
  cActionForStartBonusActionEvent bonus;
  bonus.setEventId(event->getId());
  bonus.execute("description");
  play.game->step(2);
  EXPECT_TRUE(pageShown(bank, "buy_page"));
  EXPECT_FALSE(event->isDone());

  cOpenBankMessageAction freePage("free_page");
  freePage.execute("anything");
  play.game->step(2);
  EXPECT_TRUE(pageShown(bank, "free_page"));
  std::vector<std::string> taps;
  for (const auto& report : play.game->reportedEvents())
    if (report.name == "tap_action_in_message_center") taps.push_back(report.pairs.at(0).second);
  EXPECT_EQ(taps, (std::vector<std::string>{"free_page", "BonusAction", "free_page"}));
}

TEST(BankDialog, ShortCurrencyGlowsThenSwitchesUnlessTheBankIsClicked) {
  BankGame play;
  cBankDialog& bank = play.makeBank();
  bank.showPage("buy_page");
  bank.showPageWithHighlight("conversion_page", false);
  play.game->step(20);  // 0.32 s
  EXPECT_TRUE(glows(bank, "info_stars"));
  EXPECT_FALSE(glows(bank, "info_coins"));
  EXPECT_TRUE(pageShown(bank, "buy_page"));
  play.game->step(30);  // past 0.7 s
  EXPECT_FALSE(glows(bank, "info_stars"));
  EXPECT_TRUE(pageShown(bank, "conversion_page"));

  // A click in the bank cancels a switch that is still waiting.
  bank.showPageWithHighlight("buy_page", false);
  play.game->step(5);
  EXPECT_TRUE(glows(bank, "info_coins"));
  ASSERT_TRUE(play.game->clickWidget("bank/bank.xml", "conversion"));
  play.game->step(60);
  EXPECT_FALSE(glows(bank, "info_coins"));
  EXPECT_FALSE(bank.getPendingSwitch().isArmed());
  EXPECT_TRUE(pageShown(bank, "conversion_page"));
}

TEST(BankDialog, BadgeCountsUnseenRewardsUntilTheFreePageShows) {
  BankGame play;
  cBankDialog& bank = play.makeBank();
  bank.showPage("buy_page");
  play.game->step(2);
  const int unseen = bank.getFreePage()->countNewOffers();
  ASSERT_GT(unseen, 0);
  EXPECT_TRUE(shows(play, "number"));
  EXPECT_TRUE(shows(play, "number_back"));
  EXPECT_EQ(play.bankWidget("number")->text, std::to_string(unseen));

  bank.showPage("free_page");
  play.game->step(2);
  play.game->saveScreenshot(GAME_BINARY_DIR "/bank_free_page.png");
  EXPECT_FALSE(shows(play, "number"));
  EXPECT_EQ(bank.getFreePage()->countNewOffers(), 0);
  bank.showPage("buy_page");
  play.game->step(2);
  EXPECT_FALSE(shows(play, "number"));
  EXPECT_FALSE(shows(play, "number_back"));
  // Seen is saved with the events.
  EXPECT_EQ(play.game->userFileBytes("_event_storage.xml").find("is_old=\"0\""), std::string::npos);
}

TEST(BankDialog, TutorialPointsAtTheFreeTabUntilTheFreePageIsOpened) {
  BankGame play;
  cBankDialog& bank = play.makeBank();  // its free page makes the tutorial available
  bank.showPage("conversion_page");
  cTutorial* step = getTutorialManager()->findTutorial(cBankDialog::kBankTutorial);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->getStage(), 1);
  EXPECT_TRUE(shows(play, "tutorial_glow_effect"));
  bank.showPage("free_page");
  EXPECT_EQ(step->getStage(), 2);
  EXPECT_FALSE(shows(play, "tutorial_glow_effect"));
  step->setStage(3);
  bank.showPage("buy_page");
  EXPECT_EQ(step->getStage(), 3);
  EXPECT_FALSE(shows(play, "tutorial_glow_effect"));
}

TEST(BankBuyPage, BuyingAPackPaysItsProductOnceAndDraggingBuysNothing) {
  BankGame play;
  cBankDialog& bank = play.makeBank();
  play.state().setCoins(5);
  bank.showPage("buy_page");
  play.game->step(2);
  const auto buy = play.bankWidget("buy_page/coins_pack_1/buy");
  ASSERT_TRUE(buy && buy->visible);
  EXPECT_EQ(buy->text, "$0.99");
  // "No more ads" shows while ads are on.
  play.state().setIntValue("ads_disabled", 0);
  play.game->step(1);
  EXPECT_TRUE(shows(play, "buy_page/coins_pack_1/no_ads"));

  // A drag that starts on the pack turns the page and buys nothing.
  const int x = int(buy->x + buy->width / 2), y = int(buy->y + buy->height / 2);
  play.game->press(x, y);
  play.game->step(1);
  for (int dx = 40; dx <= 400; dx += 40) {
    play.game->movePointer(x - dx, y);
    play.game->step(1);
  }
  play.game->release(x - 400, y);
  play.game->step(40);
  EXPECT_EQ(play.state().getCoins(), 5);
  EXPECT_FALSE(play.game->logContains("(cDummyInAppPurchase::buyFeature)"));
  // The second page's first pack now stands where the first one stood.
  const auto second = play.bankWidget("buy_page/stars_pack_1/buy");
  ASSERT_TRUE(second.has_value());
  EXPECT_NEAR(second->x, buy->x, 2.0f);

  // Back on the first page, a tap buys: group B's product, paid once.
  play.game->press(x - 400, y);
  for (int dx = 360; dx >= 0; dx -= 40) {
    play.game->movePointer(x - dx, y);
    play.game->step(1);
  }
  play.game->release(x, y);
  play.game->step(40);
  ASSERT_TRUE(play.game->clickWidget("bank/bank.xml", "buy_page/coins_pack_1/buy"));
  play.game->step(2);

  EXPECT_TRUE(play.game->logContains("(cDummyInAppPurchase::buyFeature)"));
  EXPECT_EQ(play.state().getCoins(), 105);
  EXPECT_EQ(play.reportCount("PURCHASE"), 1);
  EXPECT_EQ(play.game->reportedEvents().back().pairs.at(0).second, "coins_pack_1_b");

  // Ads switched off hide every "no ads" mark.
  play.state().setIntValue("ads_disabled", 1);
  play.game->step(2);
  EXPECT_FALSE(shows(play, "buy_page/coins_pack_1/no_ads"));
}

TEST(BankConversionPage, TradesOnClickAndSendsThePlayerToBuyWhenCoinsAreShort) {
  BankGame play;
  cBankDialog& bank = play.makeBank();
  play.state().setCoins(10);
  play.state().setStars(0);
  bank.showPage("conversion_page");
  play.game->step(2);
  EXPECT_EQ(play.bankWidget("conversion_page/offer_0/convert")->text, "10");
  // Outside a battle the battle-only offers are hidden.
  EXPECT_FALSE(offerShown(bank, "offer_3"));
  EXPECT_FALSE(offerShown(bank, "offer_5"));

  ASSERT_TRUE(play.game->clickWidget("bank/bank.xml", "conversion_page/offer_0/convert"));
  play.game->step(1);
  EXPECT_EQ(play.state().getCoins(), 0);
  EXPECT_EQ(play.state().getStars(), 40);

  // Too few coins: nothing changes, the coins glow and the buy page follows.
  ASSERT_TRUE(play.game->clickWidget("bank/bank.xml", "conversion_page/offer_0/convert"));
  play.game->step(2);
  EXPECT_EQ(play.state().getStars(), 40);
  EXPECT_TRUE(glows(bank, "info_coins"));
  play.game->step(50);
  EXPECT_TRUE(pageShown(bank, "buy_page"));

  // In a battle the stars offers appear, except in states 3, 5 and 6.
  int battleState = 1;
  battleStateLink().state = [&] { return battleState; };
  bank.showPage("conversion_page");
  play.game->step(2);
  EXPECT_TRUE(offerShown(bank, "offer_3"));
  ASSERT_TRUE(play.game->clickWidget("bank/bank.xml", "conversion_page/offer_5/convert"));
  play.game->step(1);
  EXPECT_EQ(play.state().getStars(), 10);
  EXPECT_EQ(play.state().m_lives, 100);
  battleState = 5;
  play.game->step(2);
  EXPECT_FALSE(offerShown(bank, "offer_3"));
  battleStateLink() = {};
}

TEST(BankFreePage, TakingARewardPaysOnceAndTheItemFollowsItsEvent) {
  BankGame play;
  cBankDialog& bank = play.makeBank();
  const int stars = play.state().getStars();
  bank.showPage("free_page");
  play.game->step(3);
  ASSERT_TRUE(play.game->clickWidget("bank/free_page.xml", "daily_ration/get"));
  play.game->step(3);
  EXPECT_EQ(play.state().getStars(), stars + 10);
  cEventInfo* offer = getEventManager()->findEvent("daily_ration");
  ASSERT_TRUE(offer && offer->isDone());
  // Done: the item leaves the page, and a second tap has nothing to take.
  EXPECT_FALSE(play.game->clickWidget("bank/free_page.xml", "daily_ration/get"));
  play.game->step(3);
  EXPECT_EQ(play.state().getStars(), stars + 10);

  // After its cool-down the offer comes back as a new item.
  play.game->advanceClock(25LL * 3600 * 1000);
  play.game->step(4);
  ASSERT_FALSE(offer->isDone());
  EXPECT_TRUE(play.game->findWidget("bank/free_page.xml", "daily_ration/get").has_value());
}

}  // namespace bankgame

namespace bankgame {

std::wstring packAmountText(cBankDialog& bank, const char* pack) {
  auto* page = dynamic_cast<guiUnion*>(bank.getChild("buy_page"));
  auto* union_ = page ? dynamic_cast<guiUnion*>(page->getChild(pack)) : nullptr;
  auto* buy = union_ ? dynamic_cast<guiButton*>(union_->getChild("buy")) : nullptr;
  return buy && buy->getCaption(1) ? buy->getCaption(1)->getText() : L"?";
}

TEST(BankBuyPage, RunningBonusOfferShowsAndPaysItsExtra) {
  BankGame play;
  cBankDialog& bank = play.makeBank();
  play.state().setCoins(0);
  bank.showPage("buy_page");
  play.game->step(1);
  EXPECT_EQ(packAmountText(bank, "coins_pack_1"), L"100");

  auto* offers = new cBonusActionManager();  // the application deletes it
  offers->getAction(kBonusActionTimed)->start();
  play.game->step(1);
  EXPECT_EQ(packAmountText(bank, "coins_pack_1"), L"100+30");
  EXPECT_EQ(packAmountText(bank, "coins_pack_3"), L"700+210");
  ASSERT_TRUE(play.game->clickWidget("bank/bank.xml", "buy_page/coins_pack_1/buy"));
  play.game->step(2);
  EXPECT_EQ(play.state().getCoins(), 130);
  EXPECT_EQ(play.game->reportedEvents().back().pairs.at(0).second, "coins_pack_1_b_Bonus30");
}

}  // namespace bankgame
