/*
 * Sorts the slider's items before the base class lays them out. Lower event types come first, and
 * two items of type 1 are ordered by progress, highest first. An item without an event keeps type
 * 0 and so leads the list.
 */
#include "Shop/Bank/cFreePageSliderCompositor.h"

#include <algorithm>

#include "Events/Notifications/cNotification.h"
#include "Events/cAchievementEventInfo.h"
#include "Events/cEventInfo.h"
#include "Widgets/cSlider.h"

cFreePageSliderCompositor::cFreePageSliderCompositor(EventOfItem eventOfItem)
    : m_eventOfItem(std::move(eventOfItem)) {}

void cFreePageSliderCompositor::layoutItems(cSlider* slider) {
  if (!slider) return;
  // Read once per item: the progress lives in the profile.
  struct Key {
    int type = 0;
    int progress = 0;
  };
  std::vector<guiObject*>& items = slider->getItems();
  std::vector<std::pair<guiObject*, Key>> keyed;
  keyed.reserve(items.size());
  for (guiObject* item : items) {
    Key key;
    cEventInfo* event = m_eventOfItem ? m_eventOfItem(item) : nullptr;
    if (event) {
      key.type = event->getEventType();
      if (auto* achievement = dynamic_cast<cAchievementEventInfo*>(event))
        key.progress = cNotification::getAchievementProgress(achievement->getAchievementId());
    }
    keyed.emplace_back(item, key);
  }
  // Items (type 2), (type 1, progress 30), (type 1, progress 80) come out as 80, 30, type 2; ties
  // keep their earlier order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.second.type == 1 && b.second.type == 1) return a.second.progress > b.second.progress;
    return a.second.type < b.second.type;
  });
  // items refers to the slider's own list, so this reorders the slider itself.
  for (std::size_t i = 0; i < keyed.size(); ++i) items[i] = keyed[i].first;
  cSliderCompositor::layoutItems(slider);
}
