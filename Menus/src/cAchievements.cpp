// The achievements list and its items. The item of an event is found by its
// achievement index; an added event always gets a new item at the end, a
// removed one loses its item, any other change refreshes it.
#include "Menus/cAchievements.h"

#include <string>

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Gui/scroll/guiList.h"
#include "Gui/union/cConfigurableGuiUnion.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiText.h"
#include "Menus/LayoutTags.h"
#include "Menus/cGuiFactoryForAchievements.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cRadialProgressBar.h"

#if MENUS_ACHIEVEMENT_EVENTS
#include "Events/cAchievementEventInfo.h"
#include "Events/cEventManager.h"
#include "Menus/cAchievementCommandHandler.h"
#endif

// The base factory is asked first, so "progress" is handled here only when the base makes nothing
// for it.
guiObject* cGuiFactoryForAchievements::createWidget(std::int32_t id, Engine::iXML* node,
                                                    const std::string& typeName) {
  if (guiObject* made = cGuiFactoryForUnion::createWidget(id, node, typeName)) return made;
  if (node && typeName == "progress") return new cRadialProgressBar(id, node);
  return nullptr;
}

cAchievements::cAchievements() {
  const XmlHandle root = adoptXml(openLayout(kLayout));
  if (!root) {
    Engine::debugPrint("(EE) cAchievements: %s is missing", kLayout);
    return;
  }
  m_layoutFile = kLayout;
  load(root.get());
  Engine::iXML* node = nullptr;
  if (root->getChild("list", node)) {
    m_list = new guiList(0, node);
    addGuiObject(tag(m_list, "list"));
    Engine::iXML* text = nullptr;
    // This text item goes into the list but not into m_items, so the search in handleEvent never
    // meets it.
    if (root->getChild("text", text)) m_list->addItem(tag(new guiText(0, text), "text"));
  }
#if MENUS_ACHIEVEMENT_EVENTS
  // Registering comes last and only with a list, because handleEvent has nowhere to put items
  // without one.
  if (m_list)
    if (cEventManager* events = getEventManager()) events->addHandler(this);
#endif
}

cAchievements::~cAchievements() {
#if MENUS_ACHIEVEMENT_EVENTS
  // The manager keeps a pointer to this object, so it must be told before the object is gone. This
  // also runs when the constructor returned early and never registered.
  if (cEventManager* events = getEventManager()) events->removeHandler(this);
#endif
  m_items.clear();
}

bool cAchievements::update(float elapsed) { return cDialog::update(elapsed); }

#if MENUS_ACHIEVEMENT_EVENTS

namespace {

constexpr int kAchievementEvent = 1;
// Values of handleEvent's change argument. kChanged and kDone need no branch of their own: both
// end in the refresh at the bottom.
enum Change : int { kAdded = 0, kChanged = 1, kDone = 2, kRemoved = 3 };

void setChildVisible(guiUnion& owner, const char* name, bool visible) {
  if (guiObject* child = owner.getChild(name)) child->m_visible = visible;
}

}  // namespace

// Ignores events that are not achievements and everything while there is no list. The item is
// found by walking m_items and comparing the index its command handler keeps with the event's
// achievement id.
void cAchievements::handleEvent(cEventInfo* event, int change) {
  auto* achievement = dynamic_cast<cAchievementEventInfo*>(event);
  if (!achievement || event->getEventType() != kAchievementEvent || !m_list) return;
  cConfigurableGuiUnion* found = nullptr;
  for (cConfigurableGuiUnion* item : m_items) {
    auto* handler = dynamic_cast<cAchievementCommandHandler*>(item->getCommandHandler());
    if (handler && handler->getAchievementIndex() == achievement->getAchievementId()) {
      found = item;
      break;
    }
  }
  if (change == kAdded) {
    Engine::iXML* layout = achievement->findNotificationItem("menu_notifications");
    if (!layout) return;
    auto* item = new cConfigurableGuiUnion(int(m_items.size()) + 1, nullptr,
                                           new cGuiFactoryForAchievements());
    item->load(layout);
    tagUnionChildren(*item, kLayout, achievement->getUniqueName());
    // The handler's constructor already fills in the item through refresh, which looks children up
    // by name, so the layout must be loaded before this.
    item->setCommandHandler(new cAchievementCommandHandler(item, achievement));
    m_items.push_back(item);
    m_list->addItem(item);
    return;
  }
  if (!found) return;
  if (change == kRemoved) {
    // m_items and the list hold the same pointer, so both have to let go of it. Taking it out of
    // m_items first leaves no stale entry for the next search.
    m_items.remove(found);
    m_list->removeItem(found);
    return;
  }
  // The cast needs no check: found is set only after a dynamic_cast to this type has succeeded.
  static_cast<cAchievementCommandHandler*>(found->getCommandHandler())->refresh(achievement);
}

cAchievementCommandHandler::cAchievementCommandHandler(cConfigurableGuiUnion* owner,
                                                       cAchievementEventInfo* event) {
  // The owner has to be set before refresh, which returns early without one.
  setOwner(owner, true);
  refresh(event);
}

void cAchievementCommandHandler::execute(const std::string& command) {
  if (command == "get") cActionForEvent::execute(command);
}

// Brings the item in line with the event and can be called again at any time. The index and id are
// stored before the early return, so handleEvent can find the item even when the event has no
// layout to show.
void cAchievementCommandHandler::refresh(cAchievementEventInfo* event) {
  if (!event) return;
  m_achievementIndex = event->getAchievementId();
  m_eventId = event->getId();
  cConfigurableGuiUnion* owner = getOwner();
  Engine::iXML* item = event->findNotificationItem(std::string());
  if (!owner || !item) return;
  // A negative progress counts as 0. There is no upper limit, so 100 and anything above it count
  // as complete.
  const int progress = event->getProgress() < 0 ? 0 : event->getProgress();
  const bool complete = progress >= 100;
  const bool hasAmount = owner->hasChild("amount");
  if (auto* amount = dynamic_cast<guiText*>(owner->getChild("amount"))) {
    std::wstring text;
    // Type 2 puts the coins sign before the number and type 1 the stars sign; any other type shows
    // the bare number.
    if (event->getRewardType() == 2) text = std::wstring(1, kCoinsSign) + L" ";
    if (event->getRewardType() == 1) text = std::wstring(1, kStarsSign) + L" ";
    amount->setText(text + std::to_wstring(event->getRewardAmount()));
  }
  if (guiObject* get = owner->getChild("get")) {
    const bool done = event->isDone();
    const bool rewarded = event->getRewardAmount() != 0;
    // With a reward of 5 and progress 40 the button is disabled, and visible only if the item has
    // an "amount" child. At 100 it is visible and enabled, and once the event is done it is
    // hidden. Without a reward it never shows.
    get->m_enabled = rewarded && !done && complete;
    get->m_visible = rewarded && !done && (complete || hasAmount);
    // A list item's button is not hovered every frame: its look follows
    // the enabled flag now, so a reward not yet earned shows a disabled
    // button rather than one that looks ready and takes no press.
    if (auto* button = dynamic_cast<guiButton*>(get)) button->updateVisual();
  }
  bool showProgress = false;
  Engine::parseBoolW(showProgress, item->getAttribute("show_progress"));
  if (showProgress) {
    if (auto* bar = dynamic_cast<cRadialProgressBar*>(owner->getChild("progress"))) {
      // The bar takes a fraction, so progress 40 becomes 0.4. Without show_progress the bar is
      // left as it was.
      bar->setProgress(float(progress) / 100.0f);
      bar->m_visible = !complete;
    }
  }
  // The three conditions exclude each other, so exactly one of these children is shown: complete,
  // open with progress, or open without it.
  setChildVisible(*owner, "complited_icon", complete);
  setChildVisible(*owner, "not_complited_with_progress", !complete && showProgress);
  setChildVisible(*owner, "not_complited", !complete && !showProgress);
  if (auto* percent = dynamic_cast<guiText*>(owner->getChild("percent_text"))) {
    percent->setText(std::to_wstring(unsigned(progress)));
    percent->m_visible = !complete && showProgress;
  }
}

#else

// Without achievement events the constructor never registers this object as a handler, so there is
// nothing to do here.
void cAchievements::handleEvent(cEventInfo*, int) {}

#endif
