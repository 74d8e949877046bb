/*
 * Handles a gift of stars, from its saved event to the button that pays it out. The event stores
 * the amount and creates an action carrying that amount and the event's id. When the button's
 * command arrives, the action looks the event up again, pays, queues a notification and completes
 * the event, which is what stops a second payout.
 */
#include "Events/cRecieveStarsEventInfo.h"

#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Events/CommandNames.h"
#include "Events/EventChange.h"
#include "Events/EventRewards.h"
#include "Events/Notifications/cNotification.h"
#include "Events/cEventManager.h"
#include "Events/cRecieveStarsAction.h"
#include "Gui/union/cConfigurableGuiUnion.h"
#include "Gui/widgets/guiText.h"
#include "Progress/Currencies.h"
#include "Progress/cGameState.h"

namespace {
// The stars balloon, with the amount in its text.
constexpr int kStarsNotification = 32;
}  // namespace

cRecieveStarsEventInfo::cRecieveStarsEventInfo(int stars)
    : cEventInfo(kEventReceiveStars, std::string()), m_stars(stars) {}

cRecieveStarsEventInfo::cRecieveStarsEventInfo(Engine::iXML* node) : cEventInfo(node) {
  // Set regardless of what the node held, because cMessageCenter::makeMessage() casts by this
  // type.
  m_eventType = kEventReceiveStars;
  if (node) Engine::parseInt(m_stars, node->getAttributeUtf8("stars"));
}

void cRecieveStarsEventInfo::save(Engine::cXML* node) const {
  cEventInfo::save(node);
  if (node) node->setAttribute("stars", std::to_wstring(m_stars));
}

cCommandHandler* cRecieveStarsEventInfo::createAction() const {
  auto* action = new cRecieveStarsAction(m_stars);
  // The action keeps the id rather than a pointer, so execute() can notice that the event is gone.
  action->setEventId(m_id);
  return action;
}

Engine::iXML* cRecieveStarsEventInfo::getMessageConfig() const {
  return findMessageLayout("recieve_stars");
}

void cRecieveStarsAction::execute(const std::string& command) {
  if (command != commands::kGetStars) return;
  // The button may be hit again before the item goes (or by a stale item):
  // only a gift still waiting pays.
  cEventInfo* gift = findEvent();
  if (!gift || gift->isDone()) return;
  // A negative gift from the data pays nothing (it never takes stars).
  addStars(currency::clampAmount(static_cast<long long>(m_stars)));
  if (cNotification* queue = getNotifications()) {
    cNotificationRequest request;
    request.id = kStarsNotification;
    request.textCallback = fillAmountPlaceholder;
    request.value = m_stars;
    queue->addNotification(request);
  }
  // Completing marks the gift as done, so the check above turns away the next tap.
  gift->complete();
  reportActionTap("RecieveStars");
}

void cRecieveStarsAction::setOwner(cConfigurableGuiUnion* owner, bool fromOwner) {
  cActionForEvent::setOwner(owner, fromOwner);
  auto* description = dynamic_cast<guiText*>(ownerChild("description"));
  if (!description) return;
  if (guiObject* icon = ownerChild("sender_icon")) icon->m_visible = false;
  // The number shown comes from the event itself. If the event can't be found, the text keeps its
  // placeholder.
  if (auto* gift = dynamic_cast<cRecieveStarsEventInfo*>(findEvent()))
    fillNumberPlaceholder(description, gift->getStars());
}
