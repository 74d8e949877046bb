// cSlider: a paged grid of widgets flipped through by dragging horizontally.
// The screen creates the items, keeps them in its own gui manager (which
// updates and draws them) and hands them to the slider, which only moves
// them: the layout sets their positions, the scrolling shifts their origins
// by the change since the last update. The slider owns its page marker
// (drawn by draw), its slide page and its compositor.
//
// Calling order: construct, load, add the items, optionally setCurrentPage,
// layoutItems; then every frame, after the screen's gui manager has updated,
// update(dt), and draw from the screen's draw.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/cVector2.h"

class cPageMarker;
class cSlidePage;
class cSliderCompositor;
class guiObject;

namespace Engine {
class iXML;
}

class cSlider final {
 public:
  // Takes ownership of the compositor; null gives the plain grid.
  explicit cSlider(cSliderCompositor* compositor);
  cSlider(const cSlider&) = delete;
  cSlider& operator=(const cSlider&) = delete;
  // Deletes the compositor, slide page and marker; the items stay.
  ~cSlider();

  // May run again: the marker and slide page start over.
  virtual void load(Engine::iXML* node);
  virtual void draw();
  // True while the pages move.
  virtual bool update(float dt);
  // Neither adds nor re-lays out; the object stays the caller's.
  virtual void addItem(guiObject* item);
  // Removes every entry of that object.
  virtual void removeItem(guiObject* item);
  // Stores the offset already applied to the items; moves nothing.
  virtual void setScrollOffset(float x, float y);
  virtual std::int32_t getPageWidth();
  virtual void layoutItems();
  virtual void setAutoLayout(bool on);
  virtual Engine::cVector2 getCellSize();
  // For items just created (origin 0): the next update moves them to page.
  virtual void setCurrentPage(std::int32_t page);
  // The list itself; a compositor may reorder it.
  virtual std::vector<guiObject*>& getItems();

  cPageMarker* getPageMarker() const { return m_pageMarker; }
  cSlidePage* getSlidePage() const { return m_slidePage; }
  std::int32_t getColumns() const { return m_columns; }
  std::int32_t getRows() const { return m_rows; }
  const Engine::cVector2& getFirstCellOffset() const { return m_firstCellOffset; }
  std::uint32_t getAnchor() const { return m_anchor; }

 private:
  bool m_autoLayout = true;
  Engine::cVector2 m_scrollOffset;
  // Cells per page; both at least 1.
  std::int32_t m_columns = 2;
  std::int32_t m_rows = 2;
  Engine::cVector2 m_cellSize{100.0f, 100.0f};
  Engine::cVector2 m_firstCellOffset{100.0f, 100.0f};
  std::uint32_t m_anchor = 0;
  cPageMarker* m_pageMarker = nullptr;
  cSlidePage* m_slidePage = nullptr;
  cSliderCompositor* m_compositor = nullptr;
  std::vector<guiObject*> m_items;
};
