// Gifts of stars and simple messages: what their actions do and what the
// events file keeps of them.
#include <gtest/gtest.h>

#include <typeinfo>

#include "Engine/cXML.h"
#include "Events/Bonus/cBonusActionManager.h"
#include "Events/EventRewards.h"
#include "Events/cActionEffectiveDefenceActionEvent.h"
#include "Events/cActionForStartBonusActionEvent.h"
#include "Events/cActionShowBegginersPackActionEvent.h"
#include "Events/cFreeMoneyEventInfo.h"
#include "Events/cRecieveStarsAction.h"
#include "Events/cRecieveStarsEventInfo.h"
#include "Events/cReminder.h"
#include "Events/cShareWithFriendsEvent.h"
#include "Events/cSimpleMessageEventInfo.h"
#include "MessagesFixture.h"

namespace eventstest {
namespace {

// Checks what the handlers made by createAction() do to the player's balance, the reports and the
// event itself, and what survives a save and reload. Events are posted through the fixture or a
// cReminder, or built straight from XML, and their handlers are run with the tag of the tapped
// child. Where no center is needed, a cMessage is built by hand from the event's layout and given
// the handler, after which its text is filled. Layouts are written before start(), and changes in
// the registry show after frame().
class MessageEvents : public MessagesFixture {};

// The text is gone once this returns while the caller keeps the document, so this relies on the
// parsed document not pointing into that buffer.
Engine::cXML reminderConfig(int stars) {
  const std::string text = "<reminder><event stars=\"" + std::to_string(stars) + "\"/></reminder>";
  return Engine::cXML(text.data(), text.size());
}

TEST_F(MessageEvents, AGiftIsTakenOnceThroughItsMessageAndLeavesTheCenter) {
  start();
  auto* center = new cMessageCenter();
  Engine::cXML config = reminderConfig(25);
  cReminder reminder(&config);
  reminder.postStarsEvent();
  // The second post must not be merged with the first, although both carry the same 25 stars.
  reminder.postStarsEvent();
  frame();
  ASSERT_EQ(center->getMessageCount(), 2);
  cMessage* first = center->getMessages()[0];
  cMessage* second = center->getMessages()[1];
  EXPECT_NE(first->m_id, second->m_id) << "each gift is an event of its own";
  EXPECT_EQ(textOf(first, "description"), L"HQ sends 25 stars");
  EXPECT_FALSE(first->getChild("sender_icon")->m_visible);
  EXPECT_EQ(center->getActionCount(), 2);

  const int stars = cGameState::getInstance()->getStars();
  // Taken from the item, so it must not be used after the frame that removes the item.
  cCommandHandler* action = first->getCommandHandler();
  action->execute("other");
  EXPECT_EQ(cGameState::getInstance()->getStars(), stars) << "only getstars takes it";
  action->execute("getstars");
  // No frame has run since the first tap, so the item still exists and the refusal has to come
  // from the gift's own state. One payment of 25, one report and one balloon are expected.
  action->execute("getstars");  // a second tap before the item goes
  EXPECT_EQ(cGameState::getInstance()->getStars(), stars + 25);
  EXPECT_EQ(reportsWith("tap_action_in_message_center", "action=RecieveStars;"), 1);
  EXPECT_EQ(getNotifications()->getQueueSize(), 1u);
  frame();
  // As in the notification queue's own test, one frame starts the balloon and another passes
  // before its text is read.
  frame();
  EXPECT_EQ(balloonText(), L"Got 25 stars");
  EXPECT_EQ(center->getMessageCount(), 1) << "the taken gift's message is gone";
  EXPECT_EQ(center->getActionCount(), 1);
}

TEST_F(MessageEvents, AGiftDoneOrGoneGrantsNothing) {
  start();
  auto* gift = post(new cRecieveStarsEventInfo(25));
  // createAction() leaves the handler with its caller, so this one can outlive both the completion
  // and the removal of its event.
  std::unique_ptr<cCommandHandler> stale(gift->createAction());
  gift->complete();
  // Read after complete(), so the comparison below measures only what the stale handler does.
  const int stars = cGameState::getInstance()->getStars();
  stale->execute("getstars");
  frame();
  events().postEvent(gift, kEventRemoved);
  frame();
  // By now the event has been removed as well; the handler must still grant nothing and report
  // nothing.
  stale->execute("getstars");
  EXPECT_EQ(cGameState::getInstance()->getStars(), stars);
  EXPECT_EQ(m_reports->count("tap_action_in_message_center"), 0);
}

// Amounts below 0 from the data never take from the player: a gift pays
// nothing (and is still taken), a reward is refused.
TEST_F(MessageEvents, GiftsAndRewardsBelowZeroTakeNothing) {
  start();
  auto* gift = post(new cRecieveStarsEventInfo(-25));
  frame();
  // Starting from 10 instead of 0, a loss would show even if balances stopped at 0.
  cGameState::getInstance()->setStars(10);
  cGameState::getInstance()->setCoins(10);
  std::unique_ptr<cCommandHandler> action(gift->createAction());
  action->execute("getstars");
  EXPECT_EQ(cGameState::getInstance()->getStars(), 10);
  EXPECT_TRUE(gift->isDone());
  for (int reward : {cFreeMoneyEventInfo::kRewardStars, cFreeMoneyEventInfo::kRewardCoins})
    grantEventReward(reward, -30);
  EXPECT_EQ(cGameState::getInstance()->getStars(), 10);
  EXPECT_EQ(cGameState::getInstance()->getCoins(), 10);
}

TEST_F(MessageEvents, TheNumberTakesThePlaceholderOrTheWholeDescription) {
  struct Row {
    const char* description;
    const wchar_t* shown;
  } rows[] = {{"HQ sends %d stars", L"HQ sends 7 stars"}, {"A gift", L"7"}};
  for (const Row& row : rows) {
    // Overwrites the fixture's layout before start(); each row restarts so that its own
    // description is the one in use.
    writeData("message_center/message_center.xml",
              std::string("<m><messages><recieve_stars><text tag=\"description\" string=\"") +
                  row.description + "\"/></recieve_stars></messages></m>");
    start();
    auto* gift = post(new cRecieveStarsEventInfo(7));
    cMessage item(1, nullptr, gift->getMessageConfig());
    item.setCommandHandler(gift->createAction());
    EXPECT_EQ(textOf(&item, "description"), row.shown) << row.description;
    stop();
  }
}

TEST_F(MessageEvents, TheActionWordPicksTheMessagesAction) {
  struct Row {
    const char* name;
    const char* storedAction;
    // std::type_info can't be copied, so the row refers to the static object that typeid yields.
    const std::type_info& action;
  } rows[] = {
      // No word anywhere: the name is itself a word.
      {"start_effective_defense_action", "", typeid(cActionEffectiveDefenceActionEvent)},
      // The layout's word wins over the stored one.
      {"beginners_pack_action", "", typeid(cActionShowBegginersPackActionEvent)},
      {"start_bonus_action", "", typeid(cActionForStartBonusActionEvent)},
      // No layout: the stored word decides, compared exactly.
      {"other_message", "show_begginerspack", typeid(cActionShowBegginersPackActionEvent)},
      {"other_message", "Bonus_Action", typeid(cActionForEvent)},
      {"other_message", "", typeid(cActionForEvent)},
  };
  start();
  for (const Row& row : rows) {
    const std::string text = std::string("<e event_type=\"3\" unique_name=\"") + row.name +
                             "\" action=\"" + row.storedAction + "\"/>";
    Engine::cXML node(text.data(), text.size());
    // Never posted: the choice depends on the name, the stored word and the layout, not on the
    // registry.
    cSimpleMessageEventInfo message(&node);
    std::unique_ptr<cCommandHandler> action(message.createAction());
    // typeid of the dereferenced pointer gives the exact class, so a subclass wouldn't pass for
    // its base.
    EXPECT_EQ(typeid(*action), row.action) << row.name << " / " << row.storedAction;
  }
}

TEST_F(MessageEvents, TheBeginnersPackMessageFillsItsTextAndStaysWhenTapped) {
  start();
  auto* message = post(new cSimpleMessageEventInfo("beginners_pack_action"));
  auto item = std::make_unique<cMessage>(1, nullptr, message->loadMessageConfig());
  item->setCommandHandler(message->createAction());
  // The placeholders are filled in order: price, coins, stars, additional count. With no price
  // source "%s" becomes empty, which leaves the text starting with the colon.
  EXPECT_EQ(textOf(item.get(), "description"), L": 5 coins, 100 stars, 1 more")
      << "no catalogue: no price";

  // The dialog's purchase_key is "pack_key extra". Only "pack_key" earns a price here, so passing
  // the whole attribute or its second word would show "?".
  setPurchasePriceSource([](const std::string& key) {
    return key == "pack_key" ? std::wstring(L"$1.99") : std::wstring(L"?");
  });
  item = std::make_unique<cMessage>(1, nullptr, message->loadMessageConfig());
  item->setCommandHandler(message->createAction());
  // The source is global, so it is cleared before other tests run. The text is read afterwards,
  // which shows that the price was already put in when the item was built.
  setPurchasePriceSource(nullptr);
  EXPECT_EQ(textOf(item.get(), "description"), L"$1.99: 5 coins, 100 stars, 1 more");

  // "description" is the tag of a text, not of a button: a tap on it still counts for this
  // message.
  item->getCommandHandler()->execute("description");
  frame();
  EXPECT_EQ(reportsWith("tap_action_in_message_center", "action=ShowBegginersPack;"), 1);
  EXPECT_FALSE(message->isDone()) << "the message stays";
}

TEST_F(MessageEvents, TheDefenceMessageShowsTheMultiplierOnlyWithAnOffer) {
  start();
  auto* message = post(new cSimpleMessageEventInfo("start_effective_defense_action"));
  // Builds a new item each time, because the text is filled while the item is put together and an
  // older one would keep its old value.
  auto build = [&] {
    auto item = std::make_unique<cMessage>(1, nullptr, message->loadMessageConfig());
    item->setCommandHandler(message->createAction());
    return item;
  };
  EXPECT_EQ(textOf(build().get(), "description"), L"Money x%d") << "no manager";
  // Not used by name again: that the manager exists is enough for the next item to find the
  // multiplier 1.5 from the timed offers' file.
  auto manager = std::make_unique<cBonusActionManager>();
  EXPECT_EQ(textOf(build().get(), "description"), L"Money x1.5");
  auto item = build();
  item->getCommandHandler()->execute("anything");
  EXPECT_TRUE(message->isDone()) << "any tap completes it";
}

TEST_F(MessageEvents, GiftsMessagesAndTheShareOfferComeBackFromTheEventsFileAsTheyWere) {
  start();
  post(new cRecieveStarsEventInfo(25));
  auto* message = new cSimpleMessageEventInfo("start_bonus_action");
  // Called for its side effect; the returned layout isn't needed. Without it the word would be
  // missing from the saved file.
  message->loadMessageConfig();  // takes "bonus_action" from its layout
  post(message);
  post(new cShareWithFriendsEvent());
  events().save();
  const std::string before = eventsFileText();
  for (const char* part : {"stars=\"25\"", "action=\"bonus_action\"", "finish_time=\""})
    EXPECT_NE(before.find(part), std::string::npos) << part;
  restart();
  frame();
  events().save();
  // The whole text is compared, so a lost, added or reordered attribute fails, as would a finish
  // time recomputed on loading.
  EXPECT_EQ(eventsFileText(), before);
  int gifts = 0;
  for (const auto& [id, event] : events().getEvents())
    gifts += dynamic_cast<cRecieveStarsEventInfo*>(event) != nullptr;
  EXPECT_EQ(gifts, 1) << "listed once";
  auto* share = dynamic_cast<cShareWithFriendsEvent*>(find("shareWithFriends"));
  ASSERT_TRUE(share);
  // 24 hours are 86400 seconds; the tolerance of 1 covers the time that passes during the restart.
  EXPECT_NEAR(share->getCountdown().getRemaining(), 86400.0f, 1.0f);
}

}  // namespace
}  // namespace eventstest
