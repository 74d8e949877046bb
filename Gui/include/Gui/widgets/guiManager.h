// guiManager: the owning container of a screen's widgets. Widgets are kept
// sorted by ascending depth, drawn bottom to top and, once per frame, updated
// and offered the pointer top to bottom: one widget is hovered, it captures the
// pointer while button 0 is held, and at most one click is reported a frame.
//
// Widgets and listeners called from update (or any other walk) may add,
// remove, hide or delete widgets of this manager, even themselves: the walk
// goes over a snapshot, skips widgets taken out meanwhile, and widgets deleted
// during a walk are freed when the outermost walk ends.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/cRect.h"
#include "Engine/cVector2.h"
#include "Gui/widgets/guiObject.h"

class guiManager {
 public:
  guiManager();
  guiManager(const guiManager&) = delete;
  guiManager& operator=(const guiManager&) = delete;
  // Deletes the widgets, last in the list first.
  virtual ~guiManager();

  // Takes ownership. A depth of exactly 0 becomes a running count x 0.00001.
  void addObject(guiObject* object);
  // Deletes every widget; the zero-depth counter keeps its value.
  void clear();
  void deleteObject(std::int32_t id);
  // Deletes exactly that widget (not the first one sharing its id); a widget
  // this manager does not hold is left alone.
  void deleteObject(guiObject* object);
  // Takes the first widget with that id out of the list and hands it back
  // without deleting it; null when none has the id.
  guiObject* removeObject(std::int32_t id);
  // The first widget in list order (lowest depth) with that id, or null.
  guiObject* getObject(std::int32_t id);
  void setEnabled(std::int32_t id, bool enabled);
  // Hiding the hovered widget un-hovers it at once.
  void setVisible(std::int32_t id, bool visible);
  void setObjectPosition(std::int32_t id, const Engine::cVector2& position);
  void notifyShow();
  // Forgets the pointer state (no setHovered calls), then onHide of each widget.
  void notifyHide();
  void clearAll();
  void refreshResourcesAll();
  void setColorAll(std::uint32_t argb);
  void setOriginAll(const Engine::cVector2& origin);
  // Null switches the clip off; otherwise the pointer reaches only widgets
  // while it lies inside the rectangle (drawing is not clipped).
  void setClipRect(const cRect* rect);
  void draw();
  // Returns the id of the widget that reported a click in this frame, or 0;
  // overObject (may be null) receives whether a widget is hovered.
  std::int32_t update(float elapsed, bool* overObject);

  // Read access for composites and tests.
  const std::vector<guiObject*>& getObjects() const { return m_objects; }
  guiObject* getHoveredObject() const { return m_hoveredObject; }
  bool isPointerDown() const { return m_pointerDown; }
  // A copy of the list of every manager alive, oldest first (tests find
  // widgets by their layout names through it).
  static std::vector<guiManager*> getLiveManagers();

 protected:
  bool m_pointerDown = false;
  guiObject* m_hoveredObject = nullptr;
  Engine::cVector2 m_pointer;
  cRect m_clipRect;
  bool m_clipEnabled = false;
  std::int32_t m_zeroDepthCount = 0;
  std::vector<guiObject*> m_objects;

 private:
  bool contains(const guiObject* object) const;
  void sortByDepth();
  void beginWalk();
  void endWalk();
  // Deletes now, or after the running walk.
  void dispose(guiObject* object);
  template <typename F>
  void walk(F&& visit);

  int m_walkDepth = 0;
  std::vector<guiObject*> m_pendingDelete;
  // Cleared by the destructor, so a walk notices that a callback deleted the
  // manager itself and stops touching it.
  std::shared_ptr<bool> m_alive;
};
