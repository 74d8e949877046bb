#include "Gui/scroll/guiScrollButton.h"

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gui/scroll/guiList.h"
#include "Gui/scroll/guiSlider.h"

guiScrollButton::guiScrollButton(std::int32_t id, Engine::iXML* node) : guiButtonEx(id, node) {
  if (!node) return;
  Engine::parseFloatW(m_shift, node->getAttribute("shift"));
  Engine::parseFloatW(m_time, node->getAttribute("time"));
  Engine::parseFloatW(m_time2, node->getAttribute("time2"));
}

void guiScrollButton::setHovered(bool hovered) {
  // An "unhover" listener may delete the button; then nothing more is touched.
  const std::shared_ptr<bool> alive = m_alive;
  guiButtonEx::setHovered(hovered);
  if (!*alive) return;
  // Leaving the button stops the repeat even while the pointer stays down.
  if (!hovered) arm(nullptr, nullptr);
}

std::int32_t guiScrollButton::update(float elapsed) {
  const std::int32_t result = guiButtonEx::update(elapsed);
  if (isArmed() && m_pressed) {
    m_heldTime += elapsed;
    if (m_heldTime > m_time && m_heldTime - m_time > m_time2) {
      m_heldTime = m_time;
      m_slider->setSliderValue(m_slider->getSliderValue() + m_shift);
      m_list->updateLayout();
    }
  } else {
    m_heldTime = 0.0f;
  }
  return result;
}
