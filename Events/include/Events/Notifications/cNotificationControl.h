// cNotificationControl: an optional companion of a notification request that
// moves and draws with the balloon. The queue never owns or deletes it and
// forgets it once the balloon has slid back.
#pragma once

#include "Engine/cVector2.h"

class cNotificationControl {
 public:
  virtual ~cNotificationControl() = default;
  // The balloon's movement in this frame.
  virtual void onMove(const Engine::cVector2& movement) = 0;
  // The balloon has arrived.
  virtual void onShown() = 0;
  virtual void draw() = 0;
  // The balloon has slid back; the queue forgets the companion after this.
  virtual void onHidden() = 0;
};
