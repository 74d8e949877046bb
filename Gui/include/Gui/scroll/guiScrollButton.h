// guiScrollButton: an arrow button of a scrolling list. Its press listener
// (registered by the list) arms it with the list and its slider; while it
// stays armed and pressed it repeats: the first repeat once more than
// "time" + "time2" seconds are held, then one after every further "time2"
// seconds, each adding "shift" to the slider's value. Releasing it or
// leaving it with the pointer disarms it. At most one repeat per frame.
#pragma once

#include <cstdint>

#include "Gui/widgets/guiButtonEx.h"

class guiList;
class guiSlider;

class guiScrollButton : public guiButtonEx {
 public:
  guiScrollButton(std::int32_t id, Engine::iXML* node);

  std::int32_t update(float elapsed) override;
  void setHovered(bool hovered) override;

  // Arms the repeat (list and slider) or disarms it (nulls).
  void arm(guiList* list, guiSlider* slider) {
    m_list = list;
    m_slider = slider;
  }
  bool isArmed() const { return m_list && m_slider; }
  float getShift() const { return m_shift; }
  float getHeldTime() const { return m_heldTime; }

 protected:
  guiList* m_list = nullptr;
  guiSlider* m_slider = nullptr;
  float m_shift = 0.0f;
  float m_time = 0.0f;
  float m_time2 = 0.0f;
  float m_heldTime = 0.0f;
};
