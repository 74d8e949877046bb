// guiExtendedList: a scrolling list whose items can be dragged out. Once the
// pointer has moved "distance_to_change_list_state" pixels from the press
// point, a drag that started on the selected item and still lies over it,
// moving inside the sector "sector_start" .. "sector_end" (degrees), becomes
// an item drag (state 1: the owner carries the item and asks where it would
// drop); any other such drag that started inside the item area of a list
// with a visible slider becomes a scroll drag (state 2: the pointer moves the
// slider as if its thumb were dragged). Releasing the button returns to 0.
//
// The controls (slider, arrows) are updated once per frame while no drag is
// decided and not at all during a drag; a decided drag also drops the flick
// scroller's momentum, so the list does not coast after it.
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"
#include "Gui/scroll/guiList.h"

class guiExtendedList : public guiList {
 public:
  guiExtendedList(std::int32_t id, Engine::iXML* node);

  // Returns the list's id.
  std::int32_t update(float elapsed) override;
  // Whether the item area contains p, so the parent manager hovers and
  // captures the list while the pointer is over its items.
  bool hitTest(const Engine::cVector2& pointer) override;
  // Passes the pointer to the slider as a thumb drag.
  virtual void dragScroll(const Engine::cVector2& pointer);

  std::int32_t getDragState() const { return m_dragState; }
  // Index of the item whose centre (origin + position + size / 2) is nearest
  // to the pointer, the earlier one among equals; -1 for an empty list.
  int findNearestItem(const Engine::cVector2& pointer, const Engine::cVector2& itemSize);
  // The nearest item when its centre lies strictly closer than
  // "distance_to_drop", else -1.
  int findDropItem(const Engine::cVector2& pointer, const Engine::cVector2& itemSize);

  float getDistanceToDrop() const { return m_distanceToDrop; }
  float getSectorStart() const { return m_sectorStart; }
  float getSectorEnd() const { return m_sectorEnd; }

 protected:
  void decideDragState(const Engine::cVector2& p);
  float distanceToCentre(int index, const Engine::cVector2& pointer,
                         const Engine::cVector2& itemSize);

  std::int32_t m_dragState = 0;
  Engine::cVector2 m_pressPoint;
  float m_distanceToChangeListState = 0.0f;
  float m_distanceToDrop = 0.0f;
  float m_sectorStart = 0.0f;
  float m_sectorEnd = 0.0f;
};
