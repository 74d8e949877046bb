// iZoomView: the battle camera's world-to-screen scale, as the dragged tower
// reads it. The battle's pan and zoom camera implements it.
#pragma once

class iZoomView {
 public:
  virtual ~iZoomView() = default;
  virtual float getZoomFactor() const = 0;
};
