/*
 * Classifies a held pointer's drag by its direction. The first update with the button down stores
 * the press point, and later ones wait until the pointer has moved the configured distance. The
 * sector test then fixes state 2 (inside the sector) or 1 (outside it) until release. From the
 * update after that, m_dragDelta carries the movement since the previous call.
 */
#include "Gui/scroll/cVerticalHorizontalDragAdnDropBase.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/scroll/DragSector.h"

namespace {
// (0, 0) stands for "no press stored", which is what update writes back on release.
bool isUnset(const Engine::cVector2& p) { return p.x == 0.0f && p.y == 0.0f; }
}  // namespace

cVerticalHorizontalDragAdnDropBase::cVerticalHorizontalDragAdnDropBase(Engine::iXML* node) {
  if (!node) return;
  readDegreesAttribute(node, "sector_start", m_sectorStart);
  readDegreesAttribute(node, "sector_end", m_sectorEnd);
  Engine::parseFloatW(m_distanceToChangeListState,
                      node->getAttribute("distance_to_change_list_state"));
  if (m_distanceToChangeListState < 0.0f) {
    Engine::debugPrint(
        "(WW) drag classifier: distance_to_change_list_state %g is negative; 0 is "
        "used\n",
        double(m_distanceToChangeListState));
    m_distanceToChangeListState = 0.0f;
  }
}

void cVerticalHorizontalDragAdnDropBase::update(float) {
  Engine::cVector2 p(0.0f, 0.0f);
  if (!isPointerButtonDown(0, &p)) {
    m_lastPoint = Engine::cVector2(0.0f, 0.0f);
    m_dragState = 0;
    return;
  }
  // The update that decides leaves m_dragDelta as it was; the next one is the first to set it.
  if (m_dragState != 0) {
    m_dragDelta = p - m_lastPoint;
    m_lastPoint = p;
    return;
  }
  if (isUnset(m_lastPoint)) {
    m_lastPoint = p;
  } else {
    decideDragState(p);
  }
}

void cVerticalHorizontalDragAdnDropBase::decideDragState(const Engine::cVector2& p) {
  // The press point stays in m_lastPoint, so the first delta after the
  // decision is the whole movement since the press.
  if ((p - m_lastPoint).getLength() < m_distanceToChangeListState) return;
  m_dragState = isDragInSector(p, m_lastPoint, m_sectorStart, m_sectorEnd) ? 2 : 1;
}
