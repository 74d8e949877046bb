/*
 * Extends the list with dragging: a held pointer becomes either a drag of the selected item (state
 * 1) or a scroll of the content (state 2). update stores the press point first, then calls
 * decideDragState until it gives a state other than 0, and that state lasts until the button is
 * up. In state 2 the pointer drives the slider directly, and the base list's slider check then
 * moves the items. The nearest-item methods serve to find the target of a drop.
 */
#include "Gui/scroll/guiExtendedList.h"

#include <cmath>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/scroll/DragSector.h"
#include "Gui/scroll/cFlickScroll.h"
#include "Gui/scroll/guiSlider.h"

namespace {
// Start of the nearest-item search.
constexpr float kFarAway = 3.4e38f;
}  // namespace

guiExtendedList::guiExtendedList(std::int32_t id, Engine::iXML* node) : guiList(id, node) {
  if (!node) return;
  readDegreesAttribute(node, "sector_start", m_sectorStart);
  readDegreesAttribute(node, "sector_end", m_sectorEnd);
  Engine::parseFloatW(m_distanceToChangeListState,
                      node->getAttribute("distance_to_change_list_state"));
  Engine::parseFloatW(m_distanceToDrop, node->getAttribute("distance_to_drop"));
}

bool guiExtendedList::hitTest(const Engine::cVector2& pointer) {
  return m_scissorRect.containsPoint(pointer);
}

void guiExtendedList::dragScroll(const Engine::cVector2& pointer) { m_slider->onDrag(pointer); }

void guiExtendedList::decideDragState(const Engine::cVector2& p) {
  if ((p - m_pressPoint).getLength() < m_distanceToChangeListState) {
    m_dragState = 0;
    return;
  }
  guiObject* selected = getItem(m_selected);  // null for an index naming no item
  // An item drag needs the right direction and a pointer still over the selected item when the
  // distance is reached. Failing that, the content scrolls if the press began inside the clip
  // rectangle and the slider is showing. Otherwise the state stays 0 and the next update tries
  // again.
  if (selected && isDragInSector(p, m_pressPoint, m_sectorStart, m_sectorEnd) &&
      selected->hitTest(p)) {
    m_dragState = 1;
  } else if (m_scissorRect.containsPoint(m_pressPoint) && m_slider->m_visible) {
    m_dragState = 2;
  } else {
    m_dragState = 0;
  }
  // The drag now belongs to the list: what the flick scroller measured
  // before the decision must not make the content coast after the release.
  if (m_dragState != 0 && m_slider->getFlick()) m_slider->getFlick()->cancel();
}

std::int32_t guiExtendedList::update(float elapsed) {
  const std::int32_t ownId = m_id;
  const std::shared_ptr<bool> alive = m_alive;
  // The controls rest during a decided drag, so the slider's own update cannot move the value
  // alongside dragScroll.
  if (m_dragState == 0) {
    m_controls.update(elapsed, nullptr);
    if (!*alive) return ownId;
  }

  Engine::cVector2 p(0.0f, 0.0f);
  if (isPointerButtonDown(0, &p)) {
    if (m_dragState == 0) {
      if (m_pressPoint.x == 0.0f && m_pressPoint.y == 0.0f) {
        m_pressPoint = p;
      } else {
        decideDragState(p);
      }
    } else if (m_dragState == 2) {
      dragScroll(p);
    }
  } else {
    m_pressPoint = Engine::cVector2(0.0f, 0.0f);
    m_dragState = 0;
  }

  const std::int32_t id = m_itemsManager.update(elapsed, nullptr);
  if (!*alive) return ownId;
  // With false, a clicked item is selected even when the slider did not count the touch as a tap.
  takeClickAndFollowSlider(id, false);
  return ownId;
}

float guiExtendedList::distanceToCentre(int index, const Engine::cVector2& pointer,
                                        const Engine::cVector2& itemSize) {
  guiObject* item = m_items[std::size_t(index)];
  const Engine::cVector2 centre = item->getOrigin() + item->getPosition() + itemSize * 0.5f;
  return (pointer - centre).getLength();
}

// Returns -1 for an empty list; on equal distances the lower index wins, because only a strictly
// smaller distance replaces the best.
int guiExtendedList::findNearestItem(const Engine::cVector2& pointer,
                                     const Engine::cVector2& itemSize) {
  int best = -1;
  float bestDistance = kFarAway;
  for (int i = 0; i < getItemCount(); ++i) {
    const float d = distanceToCentre(i, pointer, itemSize);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

int guiExtendedList::findDropItem(const Engine::cVector2& pointer,
                                  const Engine::cVector2& itemSize) {
  const int i = findNearestItem(pointer, itemSize);
  if (i == -1) return -1;
  // The limit itself is excluded: with m_distanceToDrop at 50, an item 49 away is taken and one 50
  // away is not.
  return m_distanceToDrop > distanceToCentre(i, pointer, itemSize) ? i : -1;
}
