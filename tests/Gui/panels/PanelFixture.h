// Panels over the batch renderer on the recording device (no window, no
// pixels), with the debug log captured and the panel fixtures at hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/cXML.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/render/gfxVertex.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "TestSupport.h"

namespace paneltest {

inline std::unique_ptr<Engine::cXML> parseXml(const std::string& text) {
  return std::make_unique<Engine::cXML>(text.data(), text.size());
}
inline std::unique_ptr<Engine::cXML> loadFixture(const std::string& name) {
  return parseXml(test::readFile(test::sourceDir() + "/tests/fixtures/panels/" + name));
}
// The named child of a document's root.
inline Engine::iXML* child(Engine::cXML& doc, const char* name) {
  Engine::iXML* out = nullptr;
  EXPECT_TRUE(doc.getChild(name, out)) << name;
  return out;
}

// One drawn quad: top-left and bottom-right corners.
struct Quad {
  float left, top, right, bottom;
};

class PanelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::setDebugSink([this](const std::string& line) { m_log += line + "\n"; });
    pf::gfx::PresentParams params;
    params.backBufferWidth = 960;
    params.backBufferHeight = 640;
    params.enableAutoDepthStencil = true;
    m_device.reset(pf::gfx::createRecordingDeviceForTests(params));
    m_renderer = new gfxRenderer(m_device.get());
    m_renderer->init(4096, 960, 640);
    m_renderer->beginFrame();
    m_device->clearCalls();
  }
  void TearDown() override {
    gfxRenderer::destroyInstance();
    gfxRenderer::s_stencilRef = 1;
    m_device.reset();
    Engine::setDebugSink({});
  }

  // Every quad handed to the device since the last clearCalls, in order.
  std::vector<Quad> drawnQuads() {
    m_renderer->flush();
    std::vector<Quad> out;
    for (const auto& call : m_device->calls()) {
      if (call.kind != pf::gfx::CallKind::DrawIndexedPrimitiveUP) continue;
      const auto* v = reinterpret_cast<const gfxVertex*>(call.vertices.data());
      const std::size_t n = call.vertices.size() / sizeof(gfxVertex);
      for (std::size_t i = 0; i + 3 < n; i += 4)
        out.push_back({v[i].x, v[i].y, v[i + 3].x, v[i + 3].y});
    }
    return out;
  }
  std::uint32_t renderState(pf::gfx::RenderState state) { return m_device->getRenderState(state); }

  std::string m_log;
  std::unique_ptr<pf::gfx::RecordingDevice> m_device;
  gfxRenderer* m_renderer = nullptr;
};

}  // namespace paneltest
