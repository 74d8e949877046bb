/*
 * Keeps a slider of free offers and achievements in step with the event manager. After loading,
 * the page registers as a handler; handleEvent then adds, refreshes or removes items, each stored
 * under its event's id as its name. That name is the link back: findItemEvent turns it into the
 * event again for counting, sorting and marking offers as seen. Changes to the list just set
 * m_needsLayout, and the next update does the layout.
 */
#include "Shop/Bank/cFreePage.h"

#include <string>

#include "Events/EventChange.h"
#include "Events/cAchievementEventInfo.h"
#include "Events/cActionForEvent.h"
#include "Events/cEventInfo.h"
#include "Events/cEventManager.h"
#include "Events/cFreeMoneyAction.h"
#include "Events/cFreeMoneyEventInfo.h"
#include "Gui/union/cConfigurableGuiUnion.h"
#include "Menus/LayoutTags.h"
#include "Menus/cAchievementCommandHandler.h"
#include "Menus/cGuiFactoryForAchievements.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Shop/Bank/cFreePageSliderCompositor.h"

namespace {

constexpr const char* kFreeLayout = "bank/free_page.xml";

std::string itemName(const cEventInfo* event) { return std::to_string(event->getId()); }

}  // namespace

cFreePage::cFreePage(std::int32_t id, Engine::iXML* node) : cBankSliderPage(id) {
  // The callback holds a pointer to this page, so the compositor must not be used after the page
  // is gone. loadWithSlider takes it over, even when it fails.
  auto* compositor =
      new cFreePageSliderCompositor([this](guiObject* item) { return findItemEvent(item); });
  if (!loadWithSlider(node, "supply_slider", compositor, false)) return;
  if (cEventManager* events = getEventManager()) {
    // Remembered so that the destructor unregisters just a page that got this far.
    m_registered = true;
    events->addHandler(this);
  }
}

cFreePage::~cFreePage() {
  if (m_registered)
    if (cEventManager* events = getEventManager()) events->removeHandler(this);
}

cEventInfo* cFreePage::findItemEvent(guiObject* item) const {
  cEventManager* events = getEventManager();
  if (!item || !events) return nullptr;
  // The item's name is its event's id; an item without a handler has it too.
  const std::string& name = getChildName(item->m_id);
  // Names such as "no_free" belong to other widgets; without this test stoul would throw on them.
  if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) return nullptr;
  return events->getEvent(std::uint32_t(std::stoul(name)));
}

// Counts the items whose event is not yet old; markOffersSeen brings this down once the page is
// visible.
int cFreePage::countNewOffers() const {
  int count = 0;
  if (!m_slider) return 0;
  for (guiObject* item : m_slider->getItems())
    if (cEventInfo* event = findItemEvent(item); event && !event->isOld()) ++count;
  return count;
}

// A finished or removed event loses its item. An added event gets one unless its id is already a
// child, in which case the existing item is refreshed, as for a change. So a repeated "added"
// makes no duplicate.
void cFreePage::handleEvent(cEventInfo* event, int change) {
  if (!event || !m_slider) return;
  const int type = event->getEventType();
  if (change == kEventDone || change == kEventRemoved) {
    removeItem(event);
  } else if (change == kEventAdded && !hasChild(itemName(event))) {
    if (type == kEventFreeMoney) addFreeMoneyItem(event);
    if (type == kEventAchievement) addAchievementItem(event);
  } else if (change == kEventChanged || change == kEventAdded) {
    refreshItem(event);
  }
}

void cFreePage::addFreeMoneyItem(cEventInfo* event) {
  auto* offer = dynamic_cast<cFreeMoneyEventInfo*>(event);
  if (!offer || offer->isDone() || offer->getUniqueName() == "tapjoy" ||
      offer->getRewardType() == cFreeMoneyEventInfo::kRewardNone)
    return;
  Engine::iXML* layout = offer->findConfigNode("free_page");
  if (!layout) return;
  // Reached only once the offer has passed the checks and has a layout for this page.
  if (cTutorialManager* tutorials = getTutorialManager())
    tutorials->setTutorialAvailable(kBankTutorial, true);
  auto* item = new cConfigurableGuiUnion(getNextChildId(), nullptr, nullptr);
  item->load(layout);
  // Some offers have no action of their own: the item still shows.
  if (cCommandHandler* action = offer->createAction()) item->setCommandHandler(action);
  tagUnionChildren(*item, kFreeLayout, offer->getUniqueName());
  addItem(item, event);
}

void cFreePage::addAchievementItem(cEventInfo* event) {
  auto* achievement = dynamic_cast<cAchievementEventInfo*>(event);
  // A finished achievement, or one with a reward of 0, gets no item.
  if (!achievement || achievement->isDone() || achievement->getRewardAmount() == 0) return;
  Engine::iXML* layout = achievement->findNotificationItem("free_page");
  if (!layout) return;
  auto* item = new cConfigurableGuiUnion(getNextChildId(), nullptr, new cGuiFactoryForAchievements());
  const Engine::cVector2 cell = m_slider->getCellSize();
  item->setSize(cell.x, cell.y);
  item->load(layout);
  item->setCommandHandler(new cAchievementCommandHandler(item, achievement));
  tagUnionChildren(*item, "common/notifications.xml", achievement->getUniqueName());
  addItem(item, event);
}

// The item goes into two lists, the slider's and the page's; removeItem has to undo both.
void cFreePage::addItem(guiObject* item, cEventInfo* event) {
  m_slider->addItem(item);
  addObject(item, itemName(event));
  // Several events between two updates cost one layout.
  m_needsLayout = true;
  if (guiObject* none = getChild("no_free")) none->m_visible = m_slider->getItems().empty();
}

void cFreePage::removeItem(cEventInfo* event) {
  const std::int32_t id = getChildId(itemName(event));
  if (id != 0) {
    // Taken out of the page and then the slider before the delete, so neither list keeps a pointer
    // to a dead item.
    if (guiObject* item = detachObject(id)) {
      m_slider->removeItem(item);
      delete item;
    }
    if (guiObject* none = getChild("no_free"); none && m_slider->getItems().empty())
      none->m_visible = true;
  }
  m_needsLayout = true;
}

void cFreePage::refreshItem(cEventInfo* event) {
  auto* item = dynamic_cast<cConfigurableGuiUnion*>(getChild(itemName(event)));
  // No item under this id, for example when the offer was turned down on adding: nothing to
  // refresh.
  if (!item) return;
  cCommandHandler* handler = item->getCommandHandler();
  if (event->getEventType() == kEventFreeMoney) {
    if (auto* action = dynamic_cast<cFreeMoneyAction*>(handler)) action->refreshAmount();
  } else if (event->getEventType() == kEventAchievement) {
    auto* achievementHandler = dynamic_cast<cAchievementCommandHandler*>(handler);
    auto* achievement = dynamic_cast<cAchievementEventInfo*>(event);
    if (achievementHandler && achievement) {
      achievementHandler->refresh(achievement);
      // Progress is a sorting key in the compositor, so the item may have to move.
      m_needsLayout = true;
    }
  }
}

void cFreePage::markOffersSeen() {
  cEventManager* events = getEventManager();
  if (!events || !m_visible || !m_slider) return;
  // A copy, because postEvent can lead back to handleEvent, which may change the slider's list
  // during the loop.
  const std::vector<guiObject*> items = m_slider->getItems();
  for (guiObject* item : items) {
    cEventInfo* event = findItemEvent(item);
    if (!event || event->isOld()) continue;
    // Set before posting, so that whoever handles the change already sees the event as old.
    event->setOld(true);
    events->postEvent(event, kEventChanged);
  }
}

std::int32_t cFreePage::update(float elapsed) {
  if (m_needsLayout && m_slider) {
    // This also sends the slider back to offset 0, so a new or removed item returns the player to
    // the start.
    updateLayout();
    m_slider->layoutItems();
    m_needsLayout = false;
  }
  markOffersSeen();
  return cBankSliderPage::update(elapsed);
}
