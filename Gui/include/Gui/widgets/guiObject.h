// guiObject: the base of every widget. It holds what the widget manager reads
// and writes directly (id, visibility, enable flag, depth, origin) and the
// virtual operations through which managers, composites and screens drive a
// widget. The base draws nothing, never takes the pointer (hitTest and
// setPressed answer false) and keeps no action listeners.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/cVector2.h"

class guiObject;

// The value stored with a listener registration (in practice a pointer to the
// screen that registered it, so it is pointer-wide).
using guiListenerData = std::uintptr_t;

// An action listener: called with the widget that fires. The user value given
// at registration is not passed; the listener asks for it with getData.
using guiActionListener = void (*)(guiObject* sender);

// Action types understood by the widgets that keep listeners.
inline constexpr const char* kActionPress = "press";      // pointer went down on the widget
inline constexpr const char* kActionRelease = "release";  // a click
inline constexpr const char* kActionUnhover = "unhover";  // told it is not hovered (every frame)

class guiObject {
 public:
  explicit guiObject(std::int32_t id) : m_id(id) {}
  guiObject(const guiObject&) = delete;
  guiObject& operator=(const guiObject&) = delete;
  virtual ~guiObject() = default;

  virtual void draw() = 0;
  // Per-frame step; the result is the widget's id (a composite answers the id
  // of the child clicked in this frame, or 0).
  virtual std::int32_t update(float elapsed) { return m_id; }
  virtual void onShow() {}
  virtual void onHide() {}
  virtual void clear() {}
  virtual bool isFinished() { return true; }
  virtual bool hitTest(const Engine::cVector2& pointer) { return false; }
  // Answers true when this call completed a click.
  virtual bool setPressed(bool down) { return false; }
  virtual void setHovered(bool hovered) {}
  virtual void onDrag(const Engine::cVector2& pointer) {}
  virtual void setColor(std::uint32_t argb) { m_color = argb; }
  virtual const Engine::cVector2& getOrigin() { return m_origin; }
  // The owner's screen position, added to the widget's own position.
  virtual void setOrigin(const Engine::cVector2& origin) { m_origin = origin; }
  virtual const Engine::cVector2& getPosition() = 0;
  virtual void setPosition(const Engine::cVector2& position) = 0;
  virtual std::int32_t getAnchor() { return 0; }
  virtual void setAnchor(std::int32_t anchor) {}
  virtual bool isAnchorRelativeParent() { return false; }
  virtual void setAnchorRelativeParent(bool relative) {}
  // type is "press", "release" or "unhover"; other types change nothing.
  virtual void addActionListener(const std::string& type, guiActionListener listener,
                                 guiListenerData data) {}
  virtual void removeActionListener(const std::string& type, guiActionListener listener) {}
  // The user value registered with that listener under that type, or 0.
  virtual guiListenerData getData(const std::string& type, guiActionListener listener) { return 0; }
  virtual bool isEnabled() { return m_enabled; }
  virtual bool isVisible() { return m_visible; }
  // Reload textures and fonts after the resource manager dropped them.
  virtual void refreshResources() = 0;

  // Read and written directly by managers and composites; writing them calls
  // no widget operation.
  std::int32_t m_id;
  bool m_visible = true;
  bool m_enabled = true;
  bool m_hovered = false;
  std::uint32_t m_color = 0xFFFFFFFFu;
  Engine::cVector2 m_origin;
  // Drawing order: larger is drawn later and gets the pointer first.
  float m_depth = 0.0f;
  // Where the widget was described: the layout file and the element's name,
  // set by whoever builds widgets from a layout (empty otherwise). Tests find
  // widgets by them; the widget itself never reads them.
  std::string m_layoutFile;
  std::string m_layoutElement;
};
