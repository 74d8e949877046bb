// Per frame: a press inside the visible rectangle (and not on the slider)
// starts a drag that moves the list row for row with the pointer; the
// release sets the nearest whole row as the target, and the list then eases
// there at "speed" rows per second, stopping within one step of it. When the
// player moves the slider instead, the list follows it at once. Clicks go to
// the items last, so the item under a press without a drag is selected.
#include "Widgets/cSlideControls.h"

#include <algorithm>
#include <cmath>

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/scroll/guiSlider.h"
#include "Gui/widgets/guiImage.h"

cSlideControls::cSlideControls(std::int32_t id, Engine::iXML* node) : guiObject(id) {
  Engine::iXML* sliderNode = nullptr;
  if (node) {
    Engine::parseFloatW(m_depth, node->getAttribute("deep"));
    if (node->getChild("slider", sliderNode)) {
      Engine::iXML* bg = nullptr;
      // The background joins the manager ahead of the slider, which is added below.
      if (sliderNode->getChild("bg", bg)) m_sliderManager.addObject(new guiImage(0, bg));
    } else {
      Engine::debugPrint("(WW) cSlideControls: no \"slider\"; the list scrolls by dragging only");
    }
  }
  // Created even when node is null or has no "slider" child, because the other methods use
  // m_slider without a null check.
  m_slider = new guiSlider(0, node, "slider");
  m_sliderManager.addObject(m_slider);
  if (node) {
    Engine::iXML* selected = nullptr;
    if (node->getChild("selected_item", selected)) m_selectionPicture = new guiImage(0, selected);
    Engine::parseVector2W(m_extents, node->getAttribute("extents"));
    unsigned height = 0;
    Engine::parseUIntW(height, node->getAttribute("item_height"));
    if (height == 0) {
      // Rows of no height would make every drag step and the slider range a
      // division by zero.
      Engine::debugPrint("(WW) cSlideControls: item_height 0; rows count as 1 pixel high");
      height = 1;
    }
    m_itemHeight = height;
    Engine::parseFloatW(m_speed, node->getAttribute("speed"));
  }
  // Starting from the slider's own value keeps the first update from taking a difference between
  // the two as a move by the player.
  m_scroll = m_slider->getSliderValue();
  if (node) Engine::parseVector2W(m_position, node->getAttribute("position"));
  updateSliderRange();
  layoutItems();
  updateClipRect();
}

// The selection picture belongs to neither manager, so it is freed here.
cSlideControls::~cSlideControls() { delete m_selectionPicture; }

// Must run after any change to the scroll, the item list, the origin or the position, since item
// positions are computed only here.
void cSlideControls::layoutItems() {
  for (std::size_t i = 0; i < m_items.size(); ++i) m_items[i]->setPosition(getItemOffset(i));
  const Engine::cVector2 origin = m_origin + m_position;
  m_itemsManager.setOriginAll(origin);
  m_sliderManager.setOriginAll(origin);
}

Engine::cVector2 cSlideControls::getItemOffset(std::int32_t index) const {
  // Scroll is counted in rows, not pixels: with rows 40 high and a scroll of 1.5, item 3 lies at
  // 1.5 * 40 - 1 = 59.
  return Engine::cVector2(0.0f, (float(index) - m_scroll) * float(m_itemHeight) - 1.0f);
}

void cSlideControls::updateClipRect() {
  // The last two values are the extents themselves, not the far corner. The same rectangle decides
  // where a drag may start and what draw lets through, so it has to follow each change of origin
  // or position.
  m_clipRect = cRect(int(m_origin.x + m_position.x), int(m_origin.y + m_position.y),
                     int(m_extents.x), int(m_extents.y));
  m_itemsManager.setClipRect(&m_clipRect);
}

void cSlideControls::updateSliderRange() {
  const float content = float(m_items.size()) * float(m_itemHeight);
  if (m_extents.y - content > 0.0f) {
    m_slider->m_visible = false;
    // Everything fits: no row may be scrolled out, whatever the list held before.
    m_slider->setRange(0.0f, 0.0f);
    m_slider->setSliderValue(0.0f);
    return;
  }
  m_slider->m_visible = true;
  // Rounding down makes the end of the range a whole row with the last item fully in view: 10 rows
  // of 50 in a height of 220 give 4 fitting rows and a range of 0 to 6.
  const float fitting = std::floor(m_extents.y / float(m_itemHeight));
  m_slider->setRange(0.0f, float(m_items.size()) - fitting);
}

void cSlideControls::setOrigin(const Engine::cVector2& origin) {
  m_origin = origin;
  layoutItems();
  updateClipRect();
}

void cSlideControls::setPosition(const Engine::cVector2& position) {
  m_position = position;
  layoutItems();
  updateClipRect();
}

void cSlideControls::addItem(guiObject* item) {
  if (!item) return;
  m_itemsManager.addObject(item);
  m_items.push_back(item);
  updateSliderRange();
  layoutItems();
}

void cSlideControls::clearItems() {
  // The row list is emptied before the objects go, so m_items holds no pointer to a deleted item
  // at any point; the copy keeps them reachable for the loop.
  const std::vector<guiObject*> items = m_items;
  m_items.clear();
  for (guiObject* item : items) m_itemsManager.deleteObject(item);
  m_selectedIndex = -1;
  updateSliderRange();
  layoutItems();
}

void cSlideControls::afterRemoval() {
  const std::int32_t count = std::int32_t(m_items.size());
  // Keeps the selection inside the list: with item 4 of 5 selected, a removal leaves 4 items and
  // selects 3. An emptied list gives -1, which means no selection.
  if (m_selectedIndex >= count) m_selectedIndex = count - 1;
  updateSliderRange();
  layoutItems();
}

void cSlideControls::removeItemAt(std::int32_t index) {
  if (index < 0 || index >= std::int32_t(m_items.size())) return;
  guiObject* item = m_items[std::size_t(index)];
  m_items.erase(m_items.begin() + index);
  m_itemsManager.deleteObject(item);
  afterRemoval();
}

void cSlideControls::removeItem(guiObject* item) {
  // The pointer is only compared until it is found, so null or an item from elsewhere is ignored.
  auto it = std::find(m_items.begin(), m_items.end(), item);
  if (it == m_items.end()) return;
  m_items.erase(it);
  m_itemsManager.deleteObject(item);
  afterRemoval();
}

void cSlideControls::scrollToSelected() {
  // Only the slider moves here. The next update that is not dragging sees its value differ from
  // m_scroll and brings the list along in one jump.
  if (m_selectedIndex >= 0) m_slider->setSliderValue(float(m_selectedIndex));
}

std::int32_t cSlideControls::update(float dt) {
  Engine::cVector2 pointer;
  const bool down = isPointerButtonDownUnhandled(0, &pointer);
  const bool toggled = hasPointerButtonToggled(0);

  if (!m_dragging && toggled && down && !m_slider->hitTest(pointer) &&
      m_clipRect.containsPoint(pointer)) {
    m_lastPointer = pointer;
    m_dragging = true;
  }

  // While a drag is held the slider is not updated, so the two cannot pull the list in different
  // directions.
  bool followSlider = !m_dragging;
  if (m_dragging) {
    if (toggled && !down) {
      m_dragging = false;
      // Rounds to the nearest row, halves upwards: 2.3 goes to 2 and 2.5 to 3. Setting
      // followSlider lets the easing begin in this same frame.
      m_target = std::floor(m_scroll + 0.5f);
      followSlider = true;
    } else if (pointer.y != m_lastPointer.y) {
      // Moving the pointer up raises the scroll: 30 pixels up with rows 60 high adds half a row.
      m_scroll -= (pointer.y - m_lastPointer.y) / float(m_itemHeight);
      m_lastPointer = pointer;
      m_slider->setSliderValue(m_scroll);
      // Read back because the slider's value is the one that counts; the equality test further
      // down relies on both being identical.
      m_scroll = m_slider->getSliderValue();
      layoutItems();
      // Done before the items are updated below, so this press counts as a drag and not as a click
      // on a row.
      markPointerButtonHandled(0);
    }
  }

  if (followSlider) {
    m_sliderManager.update(dt, nullptr);
    const float value = m_slider->getSliderValue();
    // Exact comparison is right here, as m_scroll was last copied from the slider. A difference
    // means the slider was moved by other means, and m_target then takes its value too, or the
    // easing would pull the list back.
    if (value == m_scroll) {
      const float distance = m_target - m_scroll;
      const float step = m_speed * dt;
      bool moved = false;
      // At 10 rows per second and a frame of 0.016 s the step is 0.16. From 2.5 towards 3 the list
      // passes 2.66 and 2.82 and rests at 2.98, because the remaining 0.02 is less than a step.
      if (distance > step) {
        m_scroll += step;
        moved = true;
      } else if (distance < -step) {
        m_scroll -= step;
        moved = true;
      }
      if (moved) {
        m_slider->setSliderValue(m_scroll);
        m_scroll = m_slider->getSliderValue();
        layoutItems();
      }
    } else {
      m_scroll = value;
      m_target = value;
      layoutItems();
    }
  }

  // An id of 0 means no click, so a selectable item needs a non-zero id. If ids repeat, the first
  // match is selected.
  if (const std::int32_t clicked = m_itemsManager.update(dt, nullptr)) {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
      if (m_items[i]->m_id == clicked) {
        m_selectedIndex = std::int32_t(i);
        break;
      }
    }
  }
  // The list's own id is returned on each call, clicked or not, so it does not signal a selection.
  return m_id;
}

void cSlideControls::draw() {
  gfxRenderer* renderer = gfxRenderer::getInstance();
  if (renderer) {
    // Flushing before each change of the clip rectangle keeps earlier drawing from being clipped
    // and the rows from escaping it.
    renderer->flush();
    renderer->setClipRect(&m_clipRect);
  }
  for (guiObject* item : m_items) item->draw();
  if (m_selectionPicture && m_selectedIndex >= 0) {
    // Repeats the formula of getItemOffset with origin and position added; the two must change
    // together or the highlight leaves its row.
    m_selectionPicture->setOrigin(Engine::cVector2(
        m_origin.x + m_position.x, m_origin.y + m_position.y +
                                       (float(m_selectedIndex) - m_scroll) * float(m_itemHeight) -
                                       1.0f));
    m_selectionPicture->draw();
  }
  if (renderer) {
    renderer->flush();
    renderer->setClipRect(nullptr);
  }
  if (m_slider->isVisible()) m_sliderManager.draw();
}
