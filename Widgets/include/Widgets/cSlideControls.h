// cSlideControls: a vertical list of equally tall item widgets inside a
// clipped rectangle, scrolled by dragging the list or by a slider beside it,
// easing to a whole row after a drag, and remembering the item clicked last
// (marked by a selection picture). The scroll is counted in rows and always
// equals the slider's value.
//
// The control owns its items (through its items manager), the slider with
// its background and the selection picture. A drag starts only with a press
// inside the visible rectangle, and rows scrolled out of it cannot be
// clicked. Removal takes out exactly the object given, even when another
// item shares its id.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/cRect.h"
#include "Engine/cVector2.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiObject.h"

class guiImage;
class guiSlider;

namespace Engine {
class iXML;
}

class cSlideControls : public guiObject {
 public:
  // "deep", "slider" (the slider from its "button", its background from
  // "bg"), "selected_item", "extents", "item_height" (0 counts as 1),
  // "speed" (rows per second, default 10) and "position".
  cSlideControls(std::int32_t id, Engine::iXML* node);
  ~cSlideControls() override;

  void draw() override;
  // Returns the control's own id.
  std::int32_t update(float dt) override;
  void setOrigin(const Engine::cVector2& origin) override;
  const Engine::cVector2& getPosition() override { return m_position; }
  void setPosition(const Engine::cVector2& position) override;
  void refreshResources() override {}

  // Takes ownership and appends the item as the last row.
  void addItem(guiObject* item);
  // Deletes every item; no selection.
  void clearItems();
  // Deletes the item at that index; an index outside the list does nothing.
  void removeItemAt(std::int32_t index);
  // Deletes that very object; one that is not in the list does nothing.
  void removeItem(guiObject* item);
  // Sets the slider to the selected row (clamped); the next update follows.
  void scrollToSelected();
  // The row's place relative to the list's top-left corner.
  Engine::cVector2 getItemOffset(std::int32_t index) const;

  const std::vector<guiObject*>& getItems() const { return m_items; }
  std::int32_t getSelectedIndex() const { return m_selectedIndex; }
  float getScroll() const { return m_scroll; }
  float getTarget() const { return m_target; }
  bool isDragging() const { return m_dragging; }
  std::uint32_t getItemHeight() const { return m_itemHeight; }
  const cRect& getClipRect() const { return m_clipRect; }
  guiSlider* getSlider() const { return m_slider; }

 private:
  void layoutItems();
  void updateClipRect();
  void updateSliderRange();
  // After an item left the list: selection kept in range, range and layout.
  void afterRemoval();

  std::vector<guiObject*> m_items;
  guiImage* m_selectionPicture = nullptr;
  std::int32_t m_selectedIndex = -1;
  // Pixels per row; never 0.
  std::uint32_t m_itemHeight = 1;
  bool m_dragging = false;
  Engine::cVector2 m_extents;
  Engine::cVector2 m_position;
  Engine::cVector2 m_lastPointer;
  cRect m_clipRect;
  // First visible row (may be fractional).
  float m_scroll = 0.0f;
  // Rows per second while easing to the target row.
  float m_speed = 10.0f;
  float m_target = 0.0f;
  guiManager m_itemsManager;
  guiManager m_sliderManager;
  guiSlider* m_slider = nullptr;
};
