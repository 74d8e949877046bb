/*
 * Holds a value between m_min and m_max that can be moved by dragging along the track, by flicking
 * the content or by a direct call. The changes end in setSliderValue, which clamps them. In update
 * the flick scroller runs only while the slider itself is not pressed, so the two kinds of drag do
 * not both move the value. draw derives the thumb's place from the value.
 */
#include "Gui/scroll/guiSlider.h"

#include <cmath>

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/scroll/cFlickScroll.h"

namespace {
// Half the width of the band around the track that takes presses.
constexpr int kTrackHalfWidth = 20;
// These must match cFlickScroll, which reads x for axis 1 and y otherwise.
constexpr std::int32_t kAxisX = 1;
constexpr std::int32_t kAxisY = 0;
}  // namespace

guiSlider::guiSlider(std::int32_t id, Engine::iXML* owner, const char* childName)
    : guiButton(id, owner, childName) {
  Engine::iXML* child = nullptr;
  Engine::iXML* button = nullptr;
  if (!owner || !childName || !owner->getChild(childName, child) ||
      !child->getChild("button", button)) {
    return;
  }
  Engine::parseBoolW(m_vertical, button->getAttribute("vertical"));
  // Made only when the 'button' element exists, as is m_trackRect; without it both are tested for
  // null before use.
  m_flick = new cFlickScroll(m_vertical ? kAxisY : kAxisX);
  Engine::parseVector2W(m_position, button->getAttribute("position"));
  Engine::parseIntW(m_length, button->getAttribute("length"));
  Engine::parseFloatW(m_min, button->getAttribute("min"));
  Engine::parseFloatW(m_max, button->getAttribute("max"));
  if (m_length <= 0) {
    Engine::debugPrint(
        "(WW) guiSlider '%s': track length %d is not positive; the pointer does "
        "not move the value\n",
        childName, int(m_length));
    m_length = 0;
  }
  if (m_min > m_max) {
    Engine::debugPrint("(WW) guiSlider '%s': min %g is greater than max %g", childName,
                       double(m_min), double(m_max));
  }
  const int px = int(m_position.x);
  const int py = int(m_position.y);
  if (m_vertical) {
    // The rectangle is relative to the slider's origin. A vertical track at (300, 10) with length
    // 200 covers x from 280, 40 wide, and y from 10, 200 high.
    m_trackRect = new cRect(px - kTrackHalfWidth, py, 2 * kTrackHalfWidth, m_length);
  } else {
    m_trackRect = new cRect(px, py - kTrackHalfWidth, m_length, 2 * kTrackHalfWidth);
  }
}

guiSlider::~guiSlider() {
  delete m_flick;
  delete m_trackRect;
}

void guiSlider::setRange(float min, float max) {
  m_min = min;
  m_max = max;
  // Setting the value to itself clamps it to the new range.
  setSliderValue(m_value);
}

float guiSlider::getSliderValue() { return m_value; }

void guiSlider::setSliderValue(float value) {
  // The flick scroller's step is left alone: it is the scroller's own output.
  if (std::isnan(value)) return;
  m_value = value;
  if (m_min > m_value) m_value = m_min;
  // The maximum is applied last, so it wins if the minimum is greater.
  if (m_value > m_max) m_value = m_max;
}

void guiSlider::setFlickBounds(const cRect& bounds) {
  if (m_flick) m_flick->setBounds(bounds);
}

void guiSlider::onDrag(const Engine::cVector2& pointer) {
  if (m_length <= 0) return;
  const float along =
      m_vertical ? pointer.y - m_origin.y - m_position.y : pointer.x - m_origin.x - m_position.x;
  // Maps the distance along the track to the range: with 0 to 4 on a track of 200, a pointer 50
  // from the start gives 1. Points beyond the ends are clamped.
  setSliderValue(m_min + along * (m_max - m_min) / float(m_length));
}

bool guiSlider::hitTest(const Engine::cVector2& pointer) {
  if (guiButton::hitTest(pointer)) return true;
  return m_trackRect && m_trackRect->containsPoint(pointer - m_origin);
}

void guiSlider::setOrigin(const Engine::cVector2& origin) {
  m_origin = origin;
  if (m_flick) m_flick->setBoundsOrigin(origin);
}

void guiSlider::draw() {
  if (m_current) {
    const float range = m_max - m_min;
    // An empty range puts the thumb at the start of the track.
    const float d = range != 0.0f ? (m_value - m_min) * float(m_length) / range : 0.0f;
    Engine::cVector2 thumb = m_position;
    if (m_vertical) {
      thumb.y += d;
    } else {
      thumb.x += d;
    }
    m_current->setPosition(thumb);
  }
  guiButton::draw();
}

std::int32_t guiSlider::update(float elapsed) {
  // Stays true when no flick is evaluated; otherwise the scroller's answer decides whether the
  // list may treat a release as a tap.
  m_tapAllowed = true;
  if (!m_pressed && m_flick) {
    m_tapAllowed = m_flick->update(elapsed);
    const float s = m_flick->getStep();
    if (s != 0.0f) {
      const float r = m_max - m_min;
      // Turns pixels of content into slider units. With an overflow of 200 and a range of 4, a
      // step of 50 adds 1, so the content moves as far as the pointer. The test avoids dividing by
      // a zero overflow.
      if (m_pixelOverflow * r != 0.0f) m_value += s / m_pixelOverflow * r;
      setSliderValue(m_value);
    }
  }
  const std::int32_t result = guiButton::update(elapsed);
  // A drag goes on after the pointer has left the slider: the button is polled here, and the value
  // follows until it is released.
  if (m_pressed && !m_hovered) {
    Engine::cVector2 pointer(0.0f, 0.0f);
    m_pressed = isPointerButtonDownUnhandled(0, &pointer);
    if (m_pressed) onDrag(pointer);
  }
  return result;
}
