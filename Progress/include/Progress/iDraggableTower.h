// iDraggableTower: what the dragged tower needs of a tower while the player
// drags it over the map. The battle's tower class implements it.
#pragma once

#include "Engine/cVector2.h"

class iDraggableTower {
 public:
  virtual ~iDraggableTower() = default;
  virtual Engine::cVector2 getPosition() const = 0;
  virtual void setPosition(const Engine::cVector2& position) = 0;
  virtual void update(float dt, bool placed) = 0;
  virtual void drawPlatform(float alpha) = 0;
  // Layer 5: guns, head and burn effect together.
  virtual void drawLayer(int layer, float alpha) = 0;
};
