// guiList: a scrolling row or column of item widgets. Items are owned by the
// list, shown through a scissor rectangle and scrolled by a guiSlider (whose
// thumb can be dragged and whose flick scroller follows drags over the item
// area) and by two optional arrow buttons that step on press and repeat while
// held. A tap on an item selects it; an optional selection image is drawn
// under or over the selected item.
//
// The list never takes the pointer in its parent's manager (hitTest is
// false): it routes the pointer to its controls and items in its own update.
// The scroll value lives in the slider; m_scroll mirrors it.
//
// Items may remove or delete items (even themselves) and the list from their
// callbacks: removals are by pointer, walks run over snapshots, and the list
// stops touching itself once it has been deleted.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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

class guiList : public guiObject {
 public:
  using ItemLess = std::function<bool(guiObject*, guiObject*)>;

  guiList(std::int32_t id, Engine::iXML* node);
  ~guiList() override;

  void draw() override;
  // Returns the list's id.
  std::int32_t update(float elapsed) override;
  void setOrigin(const Engine::cVector2& origin) override;
  const Engine::cVector2& getPosition() override { return m_position; }
  void setPosition(const Engine::cVector2& position) override;
  std::int32_t getAnchor() override { return std::int32_t(m_anchor); }
  void setAnchor(std::int32_t anchor) override;
  bool isAnchorRelativeParent() override { return m_anchorRelativeParent; }
  void setAnchorRelativeParent(bool relative) override { m_anchorRelativeParent = relative; }
  void refreshResources() override {}

  // Takes ownership and appends; null is ignored.
  void addItem(guiObject* item);
  // Removes and deletes exactly that item; an object not in the list is
  // ignored. The selected item stays selected when another one goes; when
  // the selected item itself goes, the selection passes to the next item
  // (the new last item at the end, -1 when the list becomes empty).
  void removeItem(guiObject* item);
  void clearItems();
  // Null for an index outside 0 .. count - 1.
  guiObject* getItem(int index) const;
  // The first item with that id, or null.
  guiObject* findItem(int id);
  // Unstable; base positions keep their order (item i takes base position i).
  void sortItems(const ItemLess& less);
  // Scrolls so that the selected item comes first (followed in the next update).
  void scrollToSelected();
  // Scrolls as little as brings the whole selected item into view: the
  // items before it stay in view while they fit (followed in the next
  // update). Nothing without a selection.
  void scrollSelectedIntoView();

  // Offset of item i from its base position along the list's axis.
  Engine::cVector2 getItemOffset(int index) const;
  void updateLayout();
  // Shows the slider with a range that reaches the last item, or hides it
  // (value 0) when everything fits.
  void updateSlider();

  // Arrow listeners; each fetches the list with getData.
  static void onScrollBackPressed(guiObject* button);
  static void onScrollForwardPressed(guiObject* button);
  static void onScrollReleased(guiObject* button);

  int getItemCount() const { return int(m_items.size()); }
  const std::vector<guiObject*>& getItems() const { return m_items; }
  guiSlider* getSlider() const { return m_slider; }
  float getScroll() const { return m_scroll; }
  bool isVertical() const { return m_vertical; }
  const cRect& getScissorRect() const { return m_scissorRect; }
  std::uint32_t getItemOffsetPixels() const { return m_itemOffset; }
  const Engine::cVector2& getExtents() const { return m_extents; }
  guiManager& getControls() { return m_controls; }
  guiManager& getItemsManager() { return m_itemsManager; }
  guiImage* getSelectionImage() const { return m_selectionImage; }

  // Owners read and set the selection directly; -1 is none.
  std::int32_t m_selected = -1;
  // The id the items reported as clicked in the last update, 0 for none.
  std::int32_t m_lastClickedId = 0;

 protected:
  // Steps the slider by delta, takes the clamped value over and lays out.
  void scrollBy(float delta);
  // The end of a frame's update: a click on an item selects it (only a tap
  // when tapOnly is set), and the items follow the slider's value.
  void takeClickAndFollowSlider(std::int32_t clickedId, bool tapOnly);
  int indexOfId(std::int32_t id) const;
  bool holds(const guiObject* item) const;
  // Takes the item out of the items manager and deletes it (after the
  // manager's running walk, if any).
  void disposeItem(guiObject* item);

  std::vector<Engine::cVector2> m_basePositions;
  std::int32_t m_topScissorsOffset = 0;
  std::int32_t m_bottomScissorsOffset = 0;
  guiImage* m_selectionImage = nullptr;
  std::uint32_t m_itemOffset = 0;
  Engine::cVector2 m_extents;
  Engine::cVector2 m_position;
  cRect m_scissorRect;
  bool m_vertical = false;
  bool m_anchorRelativeParent = false;
  std::uint32_t m_anchor = 0;
  std::vector<guiObject*> m_items;
  guiManager m_controls;
  guiManager m_itemsManager;
  guiSlider* m_slider = nullptr;
  float m_scroll = 0.0f;
  bool m_selectionImageBefore = false;
  // Cleared by the destructor; lets update notice that a callback deleted us.
  std::shared_ptr<bool> m_alive;
};
