// The message center, its items and its button.
#include "Events/cMessageCenter.h"

#include <algorithm>
#include <cmath>

#include "Engine/ValueParsing.h"
#include "Engine/iReportSystem.h"
#include "Engine/iXML.h"
#include "Events/EventChange.h"
#include "Events/cActionForEvent.h"
#include "Events/cEventManager.h"
#include "Events/cMessage.h"
#include "Events/cMessageCenterButton.h"
#include "Events/cOpenShareDialogAction.h"
#include "Events/cRecieveStarsEventInfo.h"
#include "Events/cShareWithFriendsEvent.h"
#include "Events/cSimpleMessageEventInfo.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/scroll/guiList.h"
#include "Gui/widgets/guiAnimation.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiText.h"
#include "Widgets/XmlDocument.h"

namespace {

constexpr const char* kCenterFile = "message_center/message_center.xml";
constexpr const char* kButtonFile = "message_center/message_center_button.xml";
// Slack above the list's top within which an item still counts as seen.
constexpr float kSeenSlack = 10.0f;
constexpr float kRadiansPerDegree = 0.0174533f;

// Marks each child with the layout file and element it came from, so that
// tools and tests find the widgets by those names.
void tagChildren(guiUnion* owner, const char* file) {
  for (const auto& [id, name] : owner->getChildNames()) {
    if (guiObject* child = owner->getChild(name)) {
      child->m_layoutFile = file;
      child->m_layoutElement = name;
    }
  }
}

// Zero means that the item's handler is no event action, so the item cannot be traced back to an
// event.
std::uint32_t boundEventId(cMessage* item) {
  auto* action = dynamic_cast<cActionForEvent*>(item->getCommandHandler());
  return action ? action->getEventId() : 0;
}

bool isRewardKind(const cEventInfo* event) {
  return event->getEventType() == kEventReceiveStars ||
         event->getEventType() == kEventShareWithFriends;
}

}  // namespace

// The message item ----------------------------------------------------------------

cMessage::cMessage(std::int32_t id, cCommandHandler* handler, Engine::iXML* layout)
    : cConfigurableGuiUnion(id, handler, nullptr) {
  // An item without a layout stays without these children. setContent() copes with that, because
  // it tests each child before using it.
  if (!layout) return;
  guiUnion::load(layout);
  tagChildren(this, kCenterFile);
}

void cMessage::setContent(const std::wstring& title, const std::wstring& description,
                          const std::wstring& process, gfxSprite* senderIcon,
                          gfxSprite* messageIcon) {
  // Empty strings keep whatever text the layout supplied.
  if (auto* text = dynamic_cast<guiText*>(getChild("title")); text && !title.empty())
    text->setText(title);
  if (auto* text = dynamic_cast<guiText*>(getChild("description")); text && !description.empty())
    text->setText(description);
  if (auto* button = dynamic_cast<guiButton*>(getChild("process")); button && !process.empty())
    button->setCaptionText(process, 0);
  // The two icons treat null differently: a missing sender icon hides its widget, while a missing
  // message icon leaves the layout's picture in place.
  if (auto* icon = dynamic_cast<guiImage*>(getChild("sender_icon"))) {
    if (senderIcon)
      icon->setSprite(senderIcon);
    else
      icon->m_visible = false;
  }
  if (auto* icon = dynamic_cast<guiImage*>(getChild("message_icon")); icon && messageIcon)
    icon->setSprite(messageIcon);
}

// Newness is not stored in the item but read from the event each time, so setOld() on the event is
// enough to change it. An item whose event can't be found counts as not new.
bool cMessage::isNew() {
  auto* action = dynamic_cast<cActionForEvent*>(getCommandHandler());
  cEventManager* events = getEventManager();
  const cEventInfo* event = action && events ? events->getEvent(action->getEventId()) : nullptr;
  return event && !event->isOld();
}

// The message center --------------------------------------------------------------

cMessageCenter::cMessageCenter() {
  const XmlHandle document = adoptXml(openLayout(kCenterFile));
  Engine::iXML* center = nullptr;
  if (document.get() && document->getChild("center", center) && center) load(center);
  tagChildren(this, kCenterFile);
  // Registered after the layout is loaded, so an event that arrives from here on finds the list
  // and the no_messages child in place. The destructor undoes this registration.
  if (cEventManager* events = getEventManager()) events->addHandler(this);
}

cMessageCenter::~cMessageCenter() {
  if (cEventManager* events = getEventManager()) events->removeHandler(this);
  // These are plain pointers, so clearing them destroys no item.
  m_messages.clear();
}

guiObject* cMessageCenter::createObject(Engine::iXML* node, const std::string& typeName) {
  if (guiObject* made = cTemplateDialog::createObject(node, typeName)) return made;
  if (typeName == "messages_list") return new guiList(getNextChildId(), node);
  return nullptr;
}

// Looked up by name on each call. The result is null when the layout has no such list, so callers
// must check it.
guiList* cMessageCenter::list() const { return dynamic_cast<guiList*>(getChild("messages_list")); }

cMessage* cMessageCenter::findMessage(std::uint32_t eventId) const {
  for (cMessage* item : m_messages)
    if (boundEventId(item) == eventId) return item;
  return nullptr;
}

int cMessageCenter::countNewMessages() const {
  int count = 0;
  for (cMessage* item : m_messages) count += item->isNew() ? 1 : 0;
  return count;
}

void cMessageCenter::removeMessage(std::uint32_t eventId) {
  cMessage* item = findMessage(eventId);
  if (!item) return;
  // The pointer leaves m_messages before the list drops the item, so that countNewMessages() and
  // findMessage() can't reach an item that is already gone.
  m_messages.erase(std::remove(m_messages.begin(), m_messages.end(), item), m_messages.end());
  if (m_messages.empty())
    if (guiObject* empty = getChild("no_messages")) empty->m_visible = true;
  if (guiList* items = list()) items->removeItem(item);
}

// Builds the item for an event, or returns null for kinds that have no message. The static casts
// rely on the event type matching the class, which is why cRecieveStarsEventInfo sets its type
// itself when loaded from a node.
cMessage* cMessageCenter::makeMessage(cEventInfo* event) const {
  const auto id = std::int32_t(event->getId());
  switch (event->getEventType()) {
    case kEventFreeMoney: {
      Engine::iXML* layout = event->findConfigNode("message");
      if (!layout) return nullptr;
      auto* item = new cMessage(id, nullptr, layout);
      // The action is attached after the constructor has loaded the layout, so an action that
      // looks for child widgets, as cRecieveStarsAction::setOwner() does, can find them.
      item->setCommandHandler(event->createAction());
      return item;
    }
    case kEventReceiveStars: {
      auto* gift = static_cast<cRecieveStarsEventInfo*>(event);
      auto* item = new cMessage(id, nullptr, gift->getMessageConfig());
      item->setCommandHandler(gift->createAction());
      return item;
    }
    case kEventSimpleMessage: {
      auto* message = static_cast<cSimpleMessageEventInfo*>(event);
      auto* item = new cMessage(id, nullptr, message->loadMessageConfig());
      item->setCommandHandler(message->createAction());
      return item;
    }
    case kEventShareWithFriends: {
      auto* offer = static_cast<cShareWithFriendsEvent*>(event);
      return new cMessage(id, new cOpenShareDialogAction(), offer->getMessageConfig());
    }
    default:
      return nullptr;
  }
}

// Swaps the handler and keeps the widget, so the item holds its place in the list. A new action
// also picks up the event's current values, such as the number of stars.
void cMessageCenter::refreshMessage(cMessage* item, cEventInfo* event) const {
  if (event->getEventType() == kEventShareWithFriends)
    item->setCommandHandler(new cOpenShareDialogAction());
  else
    item->setCommandHandler(event->createAction());
}

// Keeps the items and the count of open reward offers in step with the events. Done and removed
// events lose their item, added ones gain or refresh it, and other changes leave the items alone.
void cMessageCenter::handleEvent(cEventInfo* event, int change) {
  if (!event) return;
  cMessage* existing = findMessage(event->getId());
  if (isRewardKind(event)) {
    // A repeated announcement of a shown item is no new offer.
    if (change == kEventAdded && !event->isDone() && !existing) ++m_actionCount;
    // The test for a positive count keeps it from going below zero, for instance when an event
    // ends that was never counted.
    if ((change == kEventDone || change == kEventRemoved) && m_actionCount > 0) --m_actionCount;
  }
  if (change == kEventDone || change == kEventRemoved) {
    removeMessage(event->getId());
    return;
  }
  // The kEventChanged that update() posts for seen items stops here, so marking an item as seen
  // neither rebuilds nor refreshes it.
  if (event->isDone() || change != kEventAdded) return;
  if (existing) {
    refreshMessage(existing, event);
    return;
  }
  cMessage* item = makeMessage(event);
  if (!item) return;
  if (guiList* items = list()) {
    items->addItem(item);
  } else {
    // Nowhere to show it.
    delete item;
    return;
  }
  // Recorded once the list has the item, so m_messages never names one that was deleted for want
  // of a list.
  m_messages.push_back(item);
  if (guiObject* empty = getChild("no_messages")) empty->m_visible = false;
}

std::int32_t cMessageCenter::update(float elapsed) {
  const std::int32_t clicked = cTemplateDialog::update(elapsed);
  if (clicked != 0 && clicked == getChildId("close")) close();
  cEventManager* events = getEventManager();
  guiList* items = list();
  if (events && items) {
    // Vertical bounds of the visible part of the list, to be compared with each item's own top
    // edge below.
    const float top = items->getOrigin().y + items->getPosition().y;
    const float bottom = top + items->getExtents().y;
    const float itemHeight = float(items->getItemOffsetPixels());
    // Walks a copy because postEvent() may lead back to handleEvent(), which can change m_messages
    // and would invalidate the iteration.
    for (cMessage* item : std::vector<cMessage*>(m_messages)) {
      if (!item->isNew()) continue;
      const float itemTop = item->getOrigin().y + item->getPosition().y - item->getHotspot().y;
      // The slack applies at the top alone. With top 100, an item at 92 counts as seen (102 is not
      // below 100) and one at 85 does not. With bottom 400 and height 80, an item at 320 still
      // fits and one at 321 does not.
      if (itemTop + kSeenSlack < top || itemTop + itemHeight > bottom) continue;
      if (cEventInfo* event = events->getEvent(boundEventId(item))) {
        // From now on isNew() is false for this item, so later passes skip it and the event is
        // posted once.
        event->setOld(true);
        events->postEvent(event, kEventChanged);
      }
    }
  }
  // A click on any child is reported as a click on the whole center, and zero means no click.
  return clicked != 0 ? m_id : 0;
}

void cMessageCenter::open() {
  cTemplateDialog::open();
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance())
    reports->reportSimpleEvent("show_message_center");
}

// The message-center button ---------------------------------------------------------

cMessageCenterButton::cMessageCenterButton(std::int32_t id, Engine::iXML* element) : guiUnion(id) {
  load(element);
  if (element) {
    Engine::parseFloatW(m_shakeTime, element->getAttribute("shake_time"));
    Engine::parseFloatW(m_shakeCooldown, element->getAttribute("shake_cooldown"));
    Engine::parseFloatW(m_maxAngle, element->getAttribute("max_shake_angle"));
    // As an example for the speed below, an angle of 15, 3 shakes and a time of 0.6 give 15 * 4 *
    // 3 / 0.6 = 300 degrees per second. One swing out, across and back is 60 degrees, or 0.2
    // seconds, so three fill the shake time.
    Engine::parseUIntW(m_shakesCount, element->getAttribute("shakes_count"));
  }
  // Each full swing covers four times the largest angle; settings that give
  // no swing (or would divide by zero) leave it still.
  if (m_shakeTime > 0.0f && m_maxAngle > 0.0f && m_shakesCount > 0 && std::isfinite(m_maxAngle))
    m_speed = m_maxAngle * 4.0f * float(m_shakesCount) / m_shakeTime;
  else
    m_maxAngle = 0.0f;
  tagChildren(this, kButtonFile);
  // Checks presence and type once, so that the static casts in the other methods hold. They must
  // stay behind isInert() or be reached from a method that has tested it.
  m_hasChildren = dynamic_cast<guiButton*>(getChild("button")) &&
                  dynamic_cast<guiText*>(getChild("number")) && getChild("number_back") &&
                  dynamic_cast<guiText*>(getChild("all_messages_count")) &&
                  getChild("action_image");
  refreshCounters();
}

bool cMessageCenterButton::isInert() const {
  return !m_hasChildren || !cMessageCenter::getInstance();
}

guiObject* cMessageCenterButton::createObject(Engine::iXML* node, const std::string& typeName) {
  if (guiObject* made = guiUnion::createObject(node, typeName)) return made;
  if (typeName == "animation") return new guiAnimation(getNextChildId(), node);
  return nullptr;
}

void cMessageCenterButton::refreshCounters() {
  if (isInert()) return;
  cMessageCenter* center = cMessageCenter::getInstance();
  // The badge and its background vanish at zero new messages, while the total stays on show even
  // when it is zero.
  m_newCount = center->countNewMessages();
  auto* number = static_cast<guiText*>(getChild("number"));
  number->setText(std::to_wstring(m_newCount));
  number->m_visible = m_newCount != 0;
  getChild("number_back")->m_visible = m_newCount != 0;
  static_cast<guiText*>(getChild("all_messages_count"))
      ->setText(std::to_wstring(center->getMessageCount()));
  getChild("action_image")->m_visible = center->hasActionMessages();
}

std::int32_t cMessageCenterButton::update(float elapsed) {
  if (isInert()) return m_id;
  refreshCounters();
  if (m_newCount != 0)
    m_timer += elapsed;
  else
    m_timer = 0.0f;
  // With a cooldown of 5 and a shake time of 0.6, the button rests until 5, shakes until 5.6, then
  // settles. Settling zeroes the timer, so the cycle repeats while new messages remain. Without
  // new messages it settles at once, even in the middle of a swing.
  if (m_timer > m_shakeCooldown && m_timer < m_shakeCooldown + m_shakeTime)
    shakeStep(elapsed);
  else if (m_timer > m_shakeCooldown || m_newCount == 0)
    settle();
  const std::int32_t clicked = guiUnion::update(elapsed);
  if (clicked != 0 && clicked == getChildId("button"))
    if (cMessageCenter* center = cMessageCenter::getInstance()) center->open();
  return m_id;
}

void cMessageCenterButton::shakeStep(float elapsed) {
  if (isInert() || m_speed == 0.0f) return;
  const float before = m_angle;
  m_angle += m_speed * elapsed;
  // At a limit the angle is cut and the direction turns. With a limit of 15, a step of 3 from 14
  // ends at 15, so the counter below turns by 1, not 3.
  if (m_angle > m_maxAngle) {
    m_angle = m_maxAngle;
    // The sign is set from the limit that was hit rather than flipped, so the swing always heads
    // back inwards.
    m_speed = -std::fabs(m_speed);
  } else if (m_angle < -m_maxAngle) {
    m_angle = -m_maxAngle;
    m_speed = std::fabs(m_speed);
  }
  auto* counter = static_cast<guiText*>(getChild("all_messages_count"));
  Engine::cVector2 position = counter->getPosition();
  // Turned by the angle really swung (also when it was cut at a limit), so
  // that settling by the current angle brings the counter back exactly.
  position.rotate(-(m_angle - before));
  counter->setPosition(position);
  // The angle is kept in degrees, but the font and the button are given radians.
  if (gfxFont* font = counter->getFont()) font->setAngle(m_angle * kRadiansPerDegree);
  static_cast<guiButton*>(getChild("button"))->setValue(m_angle * kRadiansPerDegree);
}

void cMessageCenterButton::settle() {
  if (m_angle != 0.0f) {
    auto* counter = static_cast<guiText*>(getChild("all_messages_count"));
    Engine::cVector2 position = counter->getPosition();
    // Undoes the sum of all turns made by shakeStep(), so this has to come before m_angle is
    // cleared. Once it is zero, further calls leave the counter where it is.
    position.rotate(m_angle);
    counter->setPosition(position);
  }
  if (gfxFont* font = static_cast<guiText*>(getChild("all_messages_count"))->getFont())
    font->setAngle(0.0f);
  // m_speed keeps its sign, so the next shake may start towards either side.
  m_timer = 0.0f;
  m_angle = 0.0f;
  static_cast<guiButton*>(getChild("button"))->setValue(0.0f);
}
