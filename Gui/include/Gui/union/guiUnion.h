// guiUnion: a widget that owns a set of child widgets built from the child
// elements of an XML node by element type name, names them, lays them out
// against its own rectangle and runs them through its own widget manager.
//
// Children get ids 1, 2, ... in the order the node enumerates its elements
// (ascending element name, then document order); a child is named by its
// "tag" attribute, else by its element name. update returns the id of the
// child clicked in this frame (0 when hidden or disabled).
//
// A union never takes the pointer in its parent's manager (hitTest is false)
// and its parent's show/hide notifications do not reach its children: use
// show. The union owns its manager and, through it, every child.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Engine/cVector2.h"
#include "Gui/widgets/guiObject.h"

class guiManager;

namespace Engine {
class iXML;
}

class guiUnion : public guiObject {
 public:
  explicit guiUnion(std::int32_t id);
  ~guiUnion() override;

  void draw() override;
  std::int32_t update(float elapsed) override;
  void setOrigin(const Engine::cVector2& origin) override;
  const Engine::cVector2& getPosition() override { return m_position; }
  void setPosition(const Engine::cVector2& position) override;
  std::int32_t getAnchor() override { return m_anchor; }
  // No new layout.
  void setAnchor(std::int32_t anchor) override { m_anchor = anchor; }
  bool isAnchorRelativeParent() override { return m_anchorRelativeParent; }
  // No new layout.
  void setAnchorRelativeParent(bool relative) override { m_anchorRelativeParent = relative; }
  // Children are not refreshed through the union.
  void refreshResources() override {}

  // Reads the union's attributes over the values it holds and rebuilds every
  // child. A null node does nothing.
  virtual void load(Engine::iXML* node);
  virtual const std::int32_t* getSize() { return m_size; }
  virtual Engine::cVector2 getHotspot() { return m_hotspot; }
  virtual void updateLayout();
  // Lays the union out anew if the screen's size is not the one it was laid
  // out on.
  void followScreen();
  // Screen position of the union's top-left corner.
  virtual Engine::cVector2 computeScreenPosition();
  // Sets visibility and enable flag together and notifies the children.
  virtual void show(bool shown);
  virtual void setChildVisible(const std::string& name, bool visible);
  // Size truncated to integers; the hotspot becomes the exact centre. No new layout.
  virtual void setSize(float width, float height);
  // Called at the end of load, before the layout.
  virtual void onLoaded() {}
  virtual void reservedLayoutHook() {}
  // Resolves the child's anchor once against the rectangle of that centre and
  // size, then leaves it at a plain offset with anchor 0.
  virtual void placeChild(guiObject* child, const Engine::cVector2& centre,
                          const std::int32_t* size);
  // A new widget of that type with the id getNextChildId gives, or null.
  // The caller adds it.
  virtual guiObject* createObject(Engine::iXML* node, const std::string& typeName);
  // Takes ownership and files the name under the next child id. Null is ignored.
  virtual void addObject(guiObject* object, const std::string& name);
  // Takes the child out without deleting it; the caller owns it. Null when no
  // child has the id.
  virtual guiObject* detachObject(const std::int32_t& id);

  std::int32_t getNextChildId() const;
  // The lowest id carrying exactly that name, or 0.
  std::int32_t getChildId(const std::string& name) const;
  guiObject* getChild(const std::string& name) const;
  // Empty when the id has no entry.
  const std::string& getChildName(std::int32_t id) const;
  bool hasChild(const std::string& name) const;
  std::int32_t checkChild(const std::string& name) const { return getChildId(name); }
  void checkChildType(Engine::iXML* node, const std::string& childName,
                      const std::string& typeName) const {}
  void addChildActionListener(const std::string& name, const std::string& type,
                              guiActionListener listener, guiListenerData data);

  guiManager* getChildManager() const { return m_childManager; }
  const std::map<std::int32_t, std::string>& getChildNames() const { return m_childNames; }

 protected:
  guiManager* m_childManager;
  std::map<std::int32_t, std::string> m_childNames;
  Engine::cVector2 m_position;
  std::int32_t m_size[2] = {0, 0};
  Engine::cVector2 m_hotspot;
  bool m_allChildrenRelative = true;
  float m_screenSize[2];
  bool m_anchorRelativeParent = false;
  std::int32_t m_anchor = 0;
};

// The built-in widget type table shared by guiUnion::createObject and
// cGuiFactoryForUnion: a new widget of that type name with exactly that id,
// or null for a null node, an empty name or an unknown type.
guiObject* createUnionWidget(std::int32_t id, Engine::iXML* node, const std::string& typeName);
