// cFreePageSliderCompositor: the grid of the bank's free page, after putting
// the items in order: free-money offers first, in the order they came,
// then achievement rewards from the most advanced to the least (equal
// progress keeps the order they came in). The page tells it which event an
// item shows; an item without one sorts with the free-money offers.
#pragma once

#include <functional>

#include "Widgets/cSliderCompositor.h"

class cEventInfo;
class guiObject;

class cFreePageSliderCompositor : public cSliderCompositor {
 public:
  using EventOfItem = std::function<cEventInfo*(guiObject*)>;

  explicit cFreePageSliderCompositor(EventOfItem eventOfItem);
  void layoutItems(cSlider* slider) override;

 private:
  EventOfItem m_eventOfItem;
};
