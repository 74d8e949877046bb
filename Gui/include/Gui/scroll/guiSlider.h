// guiSlider: a value between a minimum and a maximum along a horizontal or
// vertical track. The thumb is a button loaded from a named child element of
// the owner's node; its "button" element also gives the track ("vertical",
// "position", "length") and the range ("min", "max"). Dragging the thumb or
// pressing on the 40-pixel band around the track sets the value from the
// pointer. The slider owns a flick scroller: an owning list gives it flick
// bounds and its content overflow in pixels, and drags over the content then
// move the value pixel for pixel; a stand-alone slider (no overflow) ignores
// flick steps.
//
// A track length of 0 or less is refused (logged): the pointer then does not
// move the value. An empty range (min equal to max) draws the thumb at the
// start of the track.
#pragma once

#include <cstdint>

#include "Engine/cRect.h"
#include "Engine/cVector2.h"
#include "Gui/widgets/guiButton.h"

class cFlickScroll;

class guiSlider : public guiButton {
 public:
  guiSlider(std::int32_t id, Engine::iXML* owner, const char* childName);
  ~guiSlider() override;

  void draw() override;
  // Runs whether or not the slider is visible.
  std::int32_t update(float elapsed) override;
  bool hitTest(const Engine::cVector2& pointer) override;
  void onDrag(const Engine::cVector2& pointer) override;
  void setOrigin(const Engine::cVector2& origin) override;

  // Stores both bounds, then clamps the current value into them.
  virtual void setRange(float min, float max);
  virtual float getSliderValue();
  // Clamped to [min, max]; with min greater than max the value ends at max.
  virtual void setSliderValue(float value);

  // Relative to the slider's origin.
  void setFlickBounds(const cRect& bounds);

  float getMin() const { return m_min; }
  float getMax() const { return m_max; }
  std::int32_t getLength() const { return m_length; }
  const Engine::cVector2& getTrackPosition() const { return m_position; }
  const cRect* getTrackRect() const { return m_trackRect; }
  cFlickScroll* getFlick() const { return m_flick; }

  // Read by owners; m_pixelOverflow and the visible flag are written by the
  // owning list.
  float m_value = 0.0f;
  float m_min = 0.0f;
  float m_max = 0.0f;
  float m_pixelOverflow = 0.0f;
  bool m_vertical = false;
  bool m_tapAllowed = true;

 protected:
  std::int32_t m_length = 0;
  Engine::cVector2 m_position;
  cRect* m_trackRect = nullptr;
  cFlickScroll* m_flick = nullptr;
};
