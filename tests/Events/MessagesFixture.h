// The events fixture with what the message center, the share-with-friends
// offer and the timed offers read: a message center layout with a list 400
// high whose cards are 100 apart, message layouts for a free offer, gifts,
// the timed offers, the beginner's pack and the share offer, a share offer of
// 24 hours (reward 50; daily_stars 10, coin_drop 20), the balloon items of
// the offers, the beginner's pack values and the timed offers' file.
#pragma once

#include <algorithm>
#include <string>

#include "Events/EventChange.h"
#include "Events/cMessage.h"
#include "Events/cMessageCenter.h"
#include "EventsFixture.h"
#include "Gui/dialogs/cDialogsManager.h"
#include "Gui/union/cCommandHandler.h"
#include "Gui/widgets/guiText.h"

namespace eventstest {

inline const char* kMessagesDefaultEvents =
    "<default_events>"
    "<free_money><a name=\"daily_stars\"/><b name=\"coin_drop\"/></free_money>"
    "<achievements><a name=\"ThatsUs\"/></achievements>"
    "<share_with_friends hours=\"24\" reward=\"50\">"
    "<o name=\"daily_stars\" reward=\"10\"/><o name=\"coin_drop\" reward=\"20\"/>"
    "</share_with_friends>"
    "</default_events>";

inline const char* kMessageCenterLayout =
    "<message_center>"
    "<center>"
    "<text tag=\"no_messages\" string=\"No messages\"/>"
    "<messages_list tag=\"messages_list\" vertical=\"1\" position=\"0,100\" extents=\"500,400\""
    " item_offset=\"100\"><slider><button vertical=\"1\" length=\"300\"/></slider></messages_list>"
    "<button tag=\"close\"/>"
    "</center>"
    "<messages>"
    "<recieve_stars size=\"500,100\" hotspot=\"0,0\">"
    "<text tag=\"description\" string=\"HQ sends %d stars\"/><image tag=\"sender_icon\"/>"
    "<button tag=\"getstars\"/><button tag=\"other\"/></recieve_stars>"
    "<start_bonus_action action=\"bonus_action\" size=\"500,100\" hotspot=\"0,0\">"
    "<text tag=\"description\" string=\"%s left, %d more\"/></start_bonus_action>"
    "<start_effective_defense_action size=\"500,100\" hotspot=\"0,0\">"
    "<text tag=\"description\" string=\"Money x%d\"/></start_effective_defense_action>"
    "<beginners_pack_action action=\"show_begginerspack\" size=\"500,100\" hotspot=\"0,0\">"
    "<text tag=\"description\" string=\"%s: %d coins, %d stars, %d more\"/>"
    "</beginners_pack_action>"
    "<shareWithFriends size=\"500,100\" hotspot=\"0,0\">"
    "<text tag=\"description\" string=\"Within %s\"/></shareWithFriends>"
    "</messages>"
    "</message_center>";

// The layout of a free offer's message, for the tests that show one.
inline const char* kDailyStarsMessage =
    "<daily_stars size=\"500,100\" hotspot=\"0,0\"><text tag=\"description\" string=\"Daily\"/>"
    "<button tag=\"get\"/><text tag=\"amount\" string=\"\"/></daily_stars>";

inline const char* kMessagesNotifications =
    "<notifications idle_time=\"2\" speed=\"0,100\" start=\"0,-100\" target=\"0,20\">"
    "<items>"
    "<i name=\"ThatsUs\"><pop_up><message string=\"us\"/></pop_up></i>"
    "<i name=\"START_EFECTIVE_DEFENSE_ACTION\"><pop_up><message string=\"Defence x%d\"/>"
    "</pop_up></i>"
    "<i name=\"NOTIFICATION_START_BONUS_ACTION\"><pop_up><message string=\"Bonus %s %d\"/>"
    "</pop_up></i>"
    "<i name=\"NOTIFICATION_RECIEVE_X_STARS\"><pop_up><message string=\"Got %d stars\"/>"
    "</pop_up></i>"
    "<i name=\"NOTIFICATION_RECIEVE_X_COINS\"><pop_up><message string=\"Got %d coins\"/>"
    "</pop_up></i>"
    "</items></notifications>";

inline const char* kTimedOffers =
    "<actions>"
    "<a tag=\"bonusaction\"><condition min_start_delay=\"86400\" max_start_delay=\"518400\"/>"
    "<action percent=\"30\" time=\"10800\"/></a>"
    "<b tag=\"effective_defence\"><condition repeat_mission_count=\"3\" period=\"3600\"/>"
    "<action bonus_money_multiplier=\"1.5\"/></b>"
    "</actions>";

class MessagesFixture : public EventsFixture {
 protected:
  void SetUp() override {
    EventsFixture::SetUp();
    writeData("game/default_events.xml", kMessagesDefaultEvents);
    writeData("common/notifications.xml", kMessagesNotifications);
    writeData("message_center/message_center.xml", kMessageCenterLayout);
    writeData("actions/actions.xml", kTimedOffers);
    writeData("game/beginers_pack_dialog.xml",
              "<dialog purchase_key=\"pack_key extra\" packcoins=\"5\" packstars=\"100\""
              " packaddcount=\"1\"/>");
  }
  void TearDown() override {
    delete cMessageCenter::getInstance();
    delete cDialogsManager::getInstance();
    EventsFixture::TearDown();
  }
  // Posts the event with change 0 and announces it; returns it.
  template <class T>
  T* post(T* event) {
    events().postEvent(event, kEventAdded);
    events().dispatchChanges(false);
    return event;
  }
  static std::wstring textOf(guiUnion* owner, const char* child) {
    auto* text = owner ? dynamic_cast<guiText*>(owner->getChild(child)) : nullptr;
    return text ? text->getText() : L"<none>";
  }
  int reportsWith(const std::string& name, const std::string& pairs) const {
    return int(
        std::count_if(m_reports->reports.begin(), m_reports->reports.end(),
                      [&](const test::Report& r) { return r.name == name && r.pairs == pairs; }));
  }
  // The message text of the balloon now on screen.
  std::wstring balloonText() {
    auto* text = dynamic_cast<guiText*>(getNotifications()->getWidget(cNotification::kMessage));
    return text ? text->getText() : L"<none>";
  }
};

}  // namespace eventstest
