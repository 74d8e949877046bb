// The message center as it follows the event registry, and its button: the
// counters, the swing on the injected frame times, and a button left inert.
#include <gtest/gtest.h>

#include "Engine/cXML.h"
#include "Events/cMessageCenterButton.h"
#include "Events/cRecieveStarsEventInfo.h"
#include "Events/cSimpleMessageEventInfo.h"
#include "Gui/widgets/guiButton.h"
#include "MessagesFixture.h"

namespace eventstest {
namespace {

// Runs cMessageCenter and cMessageCenterButton against posted events and hand-fed frame times. An
// event reaches the center when its change is dispatched, by post() or by a frame; the center then
// holds an item for it, and the button turns the new messages into a badge and a swing. start()
// comes first, then the center, since a button without one is inert. The center and the dialogs
// manager are created with a bare new because TearDown deletes both through getInstance().
class MessageCenter : public MessagesFixture {};

TEST_F(MessageCenter, ItListsOffersWithALayoutGiftsAndMessagesButNoAchievements) {
  std::string layout = kMessageCenterLayout;
  // 10 is the length of "<messages>", so the card lands just inside the opening tag. The closing
  // bracket in the search text keeps "<messages_list" from matching first.
  layout.insert(layout.find("<messages>") + 10, kDailyStarsMessage);
  writeData("message_center/message_center.xml", layout);
  start();
  post(new cRecieveStarsEventInfo(5));
  frame();
  // Created only after the gift was announced and a frame has passed, so its items have to come
  // from the events already registered.
  auto* center = new cMessageCenter();
  // daily_stars has a layout, coin_drop none, ThatsUs is an achievement.
  EXPECT_EQ(center->getMessageCount(), 2);
  // Of the two items only the gift counts as an action; daily_stars is listed without raising this
  // counter.
  EXPECT_EQ(center->getActionCount(), 1);
  EXPECT_TRUE(center->findMessage(find("daily_stars")->getId()));
  EXPECT_FALSE(center->getChild("no_messages")->m_visible);

  // The gift taken: its item goes, and with the last reward the marker.
  cEventInfo* gift = nullptr;
  // The gift's id isn't known here, so it is found by type; one gift was posted, so there is a
  // single match.
  for (const auto& [id, event] : events().getEvents())
    if (event->getEventType() == kEventReceiveStars) gift = event;
  center->findMessage(gift->getId())->getCommandHandler()->execute("getstars");
  frame();
  EXPECT_EQ(center->getMessageCount(), 1);
  EXPECT_FALSE(center->hasActionMessages());
  find("daily_stars")->complete();
  frame();
  EXPECT_EQ(center->getMessageCount(), 0);
  EXPECT_TRUE(center->getChild("no_messages")->m_visible);

  // A removal of an event without an item touches no item.
  events().postEvent(find("coin_drop"), kEventRemoved);
  // coin_drop never had an item, so its removal must neither fail nor push the count below 0.
  frame();
  EXPECT_EQ(center->getMessageCount(), 0);
}

TEST_F(MessageCenter, ARepeatedAnnouncementRefreshesTheItemInsteadOfAddingOne) {
  start();
  auto* center = new cMessageCenter();
  auto* message = post(new cSimpleMessageEventInfo("start_bonus_action"));
  auto* gift = post(new cRecieveStarsEventInfo(5));
  // post() has already announced both events once; these second announcements wait in the registry
  // until frame() delivers them.
  events().postEvent(message, kEventAdded);
  events().postEvent(gift, kEventAdded);
  frame();
  EXPECT_EQ(center->getMessageCount(), 2);
  EXPECT_EQ(center->getActionCount(), 1) << "the gift counts once";
  EXPECT_TRUE(center->findMessage(message->getId())->getCommandHandler());
}

TEST_F(MessageCenter, AnItemWhollyInTheListBandIsSeenOnce) {
  struct Row {
    float itemTop;  // on screen; the list's band is 100 to 500, items 100 high
    // The table allows 10 of slack at the top and none at the bottom. An item at 90 counts and one
    // at 89 doesn't; at 400 it ends exactly on 500 and counts, at 401 it ends on 501 and doesn't.
    bool seen;
  } rows[] = {{90, true}, {89, false}, {400, true}, {401, false}};
  for (const Row& row : rows) {
    start();
    auto* center = new cMessageCenter();
    auto* gift = post(new cRecieveStarsEventInfo(5));
    cMessage* item = center->findMessage(gift->getId());
    ASSERT_TRUE(item);
    EXPECT_EQ(center->countNewMessages(), 1);
    // With the origin at zero the position alone decides where the item's top lies.
    item->setOrigin(Engine::cVector2(0, 0));
    item->setPosition(Engine::cVector2(0, row.itemTop));
    center->update(0.016f);
    frame();
    EXPECT_EQ(gift->isOld(), row.seen) << row.itemTop;
    EXPECT_EQ(center->countNewMessages(), row.seen ? 0 : 1);
    if (row.seen) {
      // The test never calls save() itself: being seen has to reach the events file on its own.
      EXPECT_NE(eventsFileText().find("is_old=\"1\""), std::string::npos);
    }
    // Each row needs a fresh center, so this one goes before stop() and the next start().
    delete center;
    stop();
  }
}

TEST_F(MessageCenter, EachOpeningIsReported) {
  start();
  auto* center = new cMessageCenter();
  new cDialogsManager();
  center->open();
  center->close();
  center->open();
  // Two openings with a close between them give two reports; closing adds none.
  EXPECT_EQ(m_reports->count("show_message_center"), 2);
}

// The button ------------------------------------------------------------------------

const char* kButtonChildren =
    "<button tag=\"button\"/><text tag=\"number\" string=\"\"/><image tag=\"number_back\"/>"
    "<text tag=\"all_messages_count\" string=\"\" position=\"0,40\"/>"
    "<image tag=\"action_image\"/>";

// The node dies when this returns, so the button has to take its settings and children in its
// constructor. 7 is the id that update() hands back.
std::unique_ptr<cMessageCenterButton> makeButton(const std::string& attributes,
                                                 const std::string& children = kButtonChildren) {
  const std::string text = "<b " + attributes + ">" + children + "</b>";
  Engine::cXML node(text.data(), text.size());
  return std::make_unique<cMessageCenterButton>(7, &node);
}

float buttonValue(cMessageCenterButton& button) {
  return static_cast<guiButton*>(button.getChild("button"))->getValue();
}

// One swing runs 0, 15, -15, 0, which is 60 degrees, so three take 180. With shake_time 3 that is
// 60 degrees a second; without it 120, which means a default of 1.5 seconds. A zero time, a
// missing setting or a negative angle gives speed 0.
TEST_F(MessageCenter, TheSwingSpeedComesFromItsSettingsAndBadOnesGiveNone) {
  struct Row {
    const char* attributes;
    float speed;
  } rows[] = {
      {"max_shake_angle=\"15\" shakes_count=\"3\"", 120.0f},
      {"max_shake_angle=\"15\" shakes_count=\"3\" shake_time=\"3\"", 60.0f},
      {"max_shake_angle=\"15\" shakes_count=\"3\" shake_time=\"0\"", 0.0f},
      {"shakes_count=\"3\"", 0.0f},
      {"max_shake_angle=\"15\"", 0.0f},
      {"max_shake_angle=\"-15\" shakes_count=\"3\"", 0.0f},
  };
  start();
  new cMessageCenter();
  for (const Row& row : rows)
    EXPECT_EQ(makeButton(row.attributes)->getSpeed(), row.speed) << row.attributes;
}

TEST_F(MessageCenter, TheButtonSwingsInSpellsWhileNewMessagesWait) {
  start();
  auto* center = new cMessageCenter();
  auto button = makeButton("max_shake_angle=\"15\" shakes_count=\"3\"");
  const float step = 1.0f / 60.0f;
  button->update(step);
  EXPECT_FALSE(button->getChild("number")->m_visible) << "no new message, no badge";
  EXPECT_FALSE(button->getChild("action_image")->m_visible);

  auto* gift = post(new cRecieveStarsEventInfo(5));
  // No frame() runs in between: the button's own update must pick up the new message.
  button->update(step);
  EXPECT_EQ(textOf(button.get(), "number"), L"1");
  EXPECT_TRUE(button->getChild("number_back")->m_visible);
  EXPECT_TRUE(button->getChild("action_image")->m_visible);
  EXPECT_EQ(textOf(button.get(), "all_messages_count"), L"1");

  // Quiet for 10 seconds, then 2 degrees a frame up to the limit and back.
  float firstSwing = -1;
  std::vector<float> angles;
  // Starts at 2 because the update that showed the badge was the first frame with a message
  // waiting.
  for (int frame = 2; frame <= 60 * 12; ++frame) {
    button->update(step);
    if (button->getAngle() != 0.0f && firstSwing < 0) firstSwing = button->getTimer();
    if (firstSwing >= 0 && angles.size() < 9) angles.push_back(button->getAngle());
  }
  EXPECT_NEAR(firstSwing, 10.0f, 2 * step);
  // 120 degrees a second at 60 frames is 2 a frame. After 14 the next step would reach 16, so it
  // is held at 15 and turns back to 13.
  const float expected[] = {2, 4, 6, 8, 10, 12, 14, 15, 13};
  for (std::size_t i = 0; i < angles.size(); ++i) EXPECT_NEAR(angles[i], expected[i], 0.01f) << i;
  EXPECT_EQ(button->getAngle(), 0.0f) << "the spell is over by 11.5 seconds";
  EXPECT_EQ(buttonValue(*button), 0.0f);

  // Seen in the middle of the next spell: the next frame settles everything.
  for (int frame = 0; frame < 60 * 10 + 30; ++frame) button->update(step);
  ASSERT_NE(button->getAngle(), 0.0f);
  // The counter label hangs at 0,40 and is carried round with the swing, so its x leaves 0 too.
  ASSERT_NE(button->getChild("all_messages_count")->getPosition().x, 0.0f);
  gift->setOld(true);
  button->update(step);
  EXPECT_EQ(button->getAngle(), 0.0f);
  EXPECT_EQ(buttonValue(*button), 0.0f);
  EXPECT_NEAR(button->getChild("all_messages_count")->getPosition().x, 0.0f, 0.01f);
  EXPECT_NEAR(button->getChild("all_messages_count")->getPosition().y, 40.0f, 0.01f);
  EXPECT_FALSE(button->getChild("number")->m_visible);
  (void)center;
}

TEST_F(MessageCenter, AButtonWithoutCenterOrChildrenStaysInert) {
  start();
  auto lone = makeButton("max_shake_angle=\"15\" shakes_count=\"3\"");
  EXPECT_TRUE(lone->isInert());
  EXPECT_EQ(lone->update(0.016f), 7);
  new cMessageCenter();
  post(new cRecieveStarsEventInfo(5));
  // number_back, all_messages_count and action_image are left out, which keeps the button inert
  // even with a center and a waiting gift.
  auto partial = makeButton("max_shake_angle=\"15\" shakes_count=\"3\"",
                            "<button tag=\"button\"/><text tag=\"number\" string=\"\"/>");
  EXPECT_TRUE(partial->isInert());
  for (int i = 0; i < 60 * 12; ++i) partial->update(1.0f / 60.0f);
  EXPECT_EQ(partial->getAngle(), 0.0f);
  // This button was built before the center, so inertness has to be judged when asked, not fixed
  // at construction.
  EXPECT_FALSE(lone->isInert()) << "a center now exists";
}

}  // namespace
}  // namespace eventstest
