// Helpers of the composite and dialog tests: a scripted pointer behind the
// input service, a small probe widget that records what happens to it, and
// composites that know the probe's element type.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cVector2.h"
#include "Engine/cXML.h"
#include "Engine/iInput.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/union/cConfigurableGuiUnion.h"
#include "Gui/union/cGuiFactoryForUnion.h"
#include "Gui/union/guiUnion.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiObject.h"
#include "TestSupport.h"

namespace uniontest {

// The input service reduced to the primary pointer button, set by the test.
class ScriptedInput : public Engine::iInput {
 public:
  void press(float x, float y) {
    m_down = true;
    m_position = Engine::cVector2(x, y);
  }
  void release() { m_down = false; }

  bool getPressedPointerPosition(int button, Engine::cVector2* position) override {
    if (button != 0 || !m_down) return false;
    if (position) *position = m_position;
    return true;
  }
  void addKeyHandler(std::uint32_t, Engine::KeyHandler, void*) override {}
  void removeKeyHandler(std::uint32_t, Engine::KeyHandler, void*) override {}
  void clearKeyHandlers(std::uint32_t) override {}
  void clearAllKeyHandlers() override {}
  void addCharHandler(Engine::CharHandler, void*) override {}
  void clearCharHandlers() override {}
  void removeCharHandler(Engine::CharHandler, void*) override {}
  void reserved9(std::uint32_t, std::uint32_t, std::uint32_t) override {}
  const std::wstring& getEmptyText() override { return m_empty; }
  void reserved11(std::uint32_t) override {}
  void addMouseHandler(Engine::MouseHandler, void*) override {}
  void removeMouseHandler(Engine::MouseHandler, void*) override {}
  void addKeyMessageHandler(Engine::KeyMessageHandler, void*) override {}
  void removeKeyMessageHandler(Engine::KeyMessageHandler, void*) override {}
  void clearKeyMessageHandlers() override {}
  void addJoystickHandler(Engine::JoystickHandler, void*) override {}
  void removeJoystickHandler(Engine::JoystickHandler, void*) override {}
  void pushChar(std::uint32_t) override {}
  void pushKeyMessage(std::uint32_t) override {}
  void requestKeyReset() override {}
  void requestMouseReset() override {}
  void update() override {}
  bool isKeyDown(std::uint32_t) override { return false; }
  const std::string& getKeyName(std::uint32_t) override { return m_name; }
  bool isMouseExclusive() override { return false; }
  void setMouseExclusive(bool) override {}
  bool hasJoystick() override { return false; }
  bool isPointerPressed() override { return m_down; }
  void setCursor(Engine::CursorHandle) override {}
  void restoreCursor() override {}
  Engine::CursorHandle getCursor() override { return nullptr; }
  bool isJoystickExclusive() override { return false; }
  void setJoystickExclusive(bool) override {}
  void clearPointerPressed() override { m_down = false; }
  void reserved38(std::uint32_t, std::uint32_t, std::uint32_t) override {}
  void reserved39(std::uint32_t, std::uint32_t, std::uint32_t) override {}
  bool acquireAll() override { return true; }
  bool unacquireAll() override { return true; }

 private:
  bool m_down = false;
  Engine::cVector2 m_position;
  std::wstring m_empty;
  std::string m_name;
};

// Shared record of what the probes did, in order.
inline std::vector<std::string> g_drawLog;
inline std::vector<std::string>& drawLog() { return g_drawLog; }

// A rectangle widget read from "position", "anchor", "size", "deep" and
// "label"; it takes the pointer inside origin + position .. + size and reports
// a click when a press on it is released on it.
class ProbeWidget : public guiObject {
 public:
  ProbeWidget(std::int32_t id, Engine::iXML* node) : guiObject(id) {
    Engine::parseVector2W(m_position, node->getAttribute("position"));
    Engine::parseIntW(m_anchor, node->getAttribute("anchor"));
    Engine::cPoint size{10, 10};
    Engine::parsePointW(size, node->getAttribute("size"));
    m_size = Engine::cVector2(float(size.x), float(size.y));
    Engine::parseFloatW(m_depth, node->getAttribute("deep"));
    Engine::parseStringW(m_label, node->getAttribute("label"));
  }
  void draw() override { drawLog().push_back(m_label); }
  std::int32_t update(float elapsed) override {
    ++m_updates;
    return m_id;
  }
  bool hitTest(const Engine::cVector2& p) override {
    const float x = m_origin.x + m_position.x;
    const float y = m_origin.y + m_position.y;
    return p.x >= x && p.x < x + m_size.x && p.y >= y && p.y < y + m_size.y;
  }
  bool setPressed(bool down) override {
    if (down) {
      m_pressed = true;
      return false;
    }
    const bool clicked = m_pressed;
    m_pressed = false;
    return clicked;
  }
  void setHovered(bool hovered) override { m_hovered = hovered; }
  const Engine::cVector2& getPosition() override { return m_position; }
  void setPosition(const Engine::cVector2& p) override { m_position = p; }
  std::int32_t getAnchor() override { return m_anchor; }
  void setAnchor(std::int32_t anchor) override { m_anchor = anchor; }
  bool isAnchorRelativeParent() override { return m_relative; }
  void setAnchorRelativeParent(bool relative) override { m_relative = relative; }
  void onShow() override { ++m_shows; }
  void onHide() override { ++m_hides; }
  void refreshResources() override {}

  // The screen point the widget's top-left corner is drawn at.
  Engine::cVector2 screenPosition() const {
    return Engine::cVector2(m_origin.x + m_position.x, m_origin.y + m_position.y);
  }

  Engine::cVector2 m_position;
  Engine::cVector2 m_size;
  std::int32_t m_anchor = 0;
  bool m_relative = false;
  bool m_pressed = false;
  int m_updates = 0;
  int m_shows = 0;
  int m_hides = 0;
  std::string m_label;
};

// Every element name that begins with "probe" builds a probe.
inline bool isProbeType(const std::string& typeName) { return typeName.rfind("probe", 0) == 0; }

// A composite that also builds probes, as the game's composites add types.
class ProbeUnion : public guiUnion {
 public:
  explicit ProbeUnion(std::int32_t id) : guiUnion(id) {}
  guiObject* createObject(Engine::iXML* node, const std::string& typeName) override {
    if (node && isProbeType(typeName)) return new ProbeWidget(getNextChildId(), node);
    if (node && typeName == "union") {
      auto* inner = new ProbeUnion(getNextChildId());
      inner->load(node);
      return inner;
    }
    return guiUnion::createObject(node, typeName);
  }
};

// A factory that adds the probe type after the built-in table.
class ProbeFactory : public cGuiFactoryForUnion {
 public:
  explicit ProbeFactory(int* deleted = nullptr) : m_deleted(deleted) {}
  ~ProbeFactory() override {
    if (m_deleted) ++*m_deleted;
  }
  guiObject* createWidget(std::int32_t id, Engine::iXML* node,
                          const std::string& typeName) override {
    if (guiObject* widget = cGuiFactoryForUnion::createWidget(id, node, typeName)) return widget;
    if (node && isProbeType(typeName)) return new ProbeWidget(id, node);
    return nullptr;
  }
  int* m_deleted;
};

// A parsed XML document kept alive for the test.
inline std::unique_ptr<Engine::cXML> parseXml(const std::string& text) {
  auto xml = std::make_unique<Engine::cXML>(text.data(), text.size());
  return xml;
}

inline std::unique_ptr<Engine::cXML> loadFixture(const std::string& name) {
  return parseXml(test::readFile(test::sourceDir() + "/tests/fixtures/union/" + name));
}

// Each test: a 960 x 640 logical screen, the scripted pointer, a fresh renderer
// (without a device) and a captured debug log.
class UnionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    new gfxRenderer();
    drawLog().clear();
    m_input = std::make_unique<ScriptedInput>();
    forgetPointerButtons();
    beginPointerButtonsFrame();
    Engine::setDebugSink([this](const std::string& line) { m_log += line; });
  }
  void TearDown() override {
    Engine::setDebugSink({});
    m_input.reset();
    forgetPointerButtons();
    gfxRenderer::destroyInstance();
  }
  // One frame of the application: the frame's pointer marks, then fn.
  template <typename Fn>
  auto frame(Fn&& fn) {
    beginPointerButtonsFrame();
    return fn();
  }

  std::unique_ptr<ScriptedInput> m_input;
  std::string m_log;
};

}  // namespace uniontest
