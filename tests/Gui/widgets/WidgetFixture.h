// Widgets over real services: a temporary data folder holding the bundled GUI
// images (data/gui), the real file and resource managers, the graphics device
// (recording or OpenGL backend), the batch renderer, and the real input
// service on the headless input backend, driven by device codes and the
// cursor position. Debug output is captured.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../../Engine/graphics/GraphicsFixture.h"
#include "Engine/cTextureSubstitutions.h"
#include "Engine/cXML.h"
#include "Engine/iEngine.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/widgets/guiManager.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "Platform/pfWindow.h"
#include "RendererStage.h"
#include "input/cInput.h"
#include "resource/cResourceManager.h"

namespace Engine {
// For comparisons in expectations (found by argument-dependent lookup).
inline bool operator==(const cVector2& a, const cVector2& b) { return a.x == b.x && a.y == b.y; }
inline void PrintTo(const cVector2& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace Engine

namespace widgettest {

// The pointer through the real input service: cursor position and the
// primary button's device codes, read at the next update.
class Pointer {
 public:
  explicit Pointer(Engine::cInput& input) : m_input(input) { m_input.acquireAll(); }
  void moveTo(int x, int y) { pf::setCursorPos(nullptr, x, y); }
  void press(int x, int y) {
    moveTo(x, y);
    m_input.pushDeviceCode(Engine::INPUT_MOUSE_PRESSED);
    m_input.update();
  }
  void release() {
    m_input.pushDeviceCode(Engine::INPUT_MOUSE_RELEASED);
    m_input.update();
  }

 private:
  Engine::cInput& m_input;
};

// Resets the pointer-button state shared by the whole process.
inline void resetPointerButtons() {
  setInputEnabled(true);
  forgetPointerButtons();
  beginPointerButtonsFrame();
}

// Input only: enough for widgets without pictures.
class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::selectBackend(pf::Backend::Headless);
    m_input = std::make_unique<Engine::cInput>(&m_record);
    m_pointer = std::make_unique<Pointer>(*m_input);
    resetPointerButtons();
  }
  void TearDown() override {
    m_pointer.reset();
    m_input.reset();
    resetPointerButtons();
  }
  // One application frame for one manager.
  std::int32_t frame(guiManager& manager, bool* over = nullptr, float dt = 0.016f) {
    beginPointerButtonsFrame();
    return manager.update(dt, over);
  }

  EngineStartupRecord m_record{"", nullptr, nullptr, nullptr, nullptr, nullptr};
  std::unique_ptr<Engine::cInput> m_input;
  std::unique_ptr<Pointer> m_pointer;
};

// Everything: files, graphics, resources, renderer and input.
class WidgetFixture : public gfxtest::GraphicsFixture {
 protected:
  void startWidgets(pf::Backend backend, int w = 960, int h = 640) {
    for (const char* name :
         {"panel.png", "button_out.png", "button_pressed.png", "lamp.png", "example.xml"}) {
      writeData(std::string("gui/") + name, bundled(name));
    }
    writeData("textures.xml", "<textures/>");
    pf::selectBackend(backend);
    start("width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"");
    m_renderer = test::startRenderer(m_resources, 256, w, h);
    m_input = std::make_unique<Engine::cInput>(&m_inputRecord);
    m_pointer = std::make_unique<Pointer>(*m_input);
    resetPointerButtons();
  }
  void TearDown() override {
    m_pointer.reset();
    m_input.reset();
    resetPointerButtons();
    test::stopRenderer(m_resources);
    GraphicsFixture::TearDown();
  }
  static std::string bundled(const std::string& name) {
    std::ifstream in(test::sourceDir() + "/data/gui/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A parsed element; keep the document while widgets read it.
  static std::unique_ptr<Engine::cXML> xml(const std::string& text) {
    return std::make_unique<Engine::cXML>(text.data(), text.size());
  }
  std::int32_t frame(guiManager& manager, bool* over = nullptr, float dt = 0.016f) {
    beginPointerButtonsFrame();
    return manager.update(dt, over);
  }
  pf::gfx::RecordingDevice* recorder() {
    return dynamic_cast<pf::gfx::RecordingDevice*>(m_graphics->getDevice());
  }

  std::unique_ptr<Engine::cResourceManager> m_resources;
  gfxRenderer* m_renderer = nullptr;
  EngineStartupRecord m_inputRecord{"", nullptr, nullptr, nullptr, nullptr, nullptr};
  std::unique_ptr<Engine::cInput> m_input;
  std::unique_ptr<Pointer> m_pointer;
};

}  // namespace widgettest
