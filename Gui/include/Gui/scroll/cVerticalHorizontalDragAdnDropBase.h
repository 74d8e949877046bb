// cVerticalHorizontalDragAdnDropBase: classifies a press-and-move of pointer
// button 0 by direction once it has moved far enough from the press point:
// state 2 when the movement lies inside the configured sector, 1 when outside,
// 0 while undecided or with the button up. The owner calls update once per
// frame and then reads the state and the pointer movement of the last frame.
//
// A press exactly at (0, 0) counts as no press; the next update records the
// pointer again.
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"

namespace Engine {
class iXML;
}

class cVerticalHorizontalDragAdnDropBase {
 public:
  // Reads "sector_start", "sector_end" (degrees) and
  // "distance_to_change_list_state"; nothing for a null node.
  explicit cVerticalHorizontalDragAdnDropBase(Engine::iXML* node);
  virtual ~cVerticalHorizontalDragAdnDropBase() = default;

  // elapsed is not used.
  virtual void update(float elapsed);

  std::int32_t getDragState() const { return m_dragState; }
  const Engine::cVector2& getDragDelta() const { return m_dragDelta; }

  std::int32_t m_dragState = 0;
  Engine::cVector2 m_lastPoint;
  float m_distanceToChangeListState = 0.0f;
  float m_sectorStart = 0.0f;
  float m_sectorEnd = 0.0f;
  // Movement since the previous update once the state is decided; keeps its
  // last value while the state is 0.
  Engine::cVector2 m_dragDelta;

 protected:
  void decideDragState(const Engine::cVector2& p);
};
