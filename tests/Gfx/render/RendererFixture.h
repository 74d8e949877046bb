// The renderer over the recording device, with a stand-in graphics service
// whose size a test can change, and a clock a test sets.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/cRect.h"
#include "Engine/cTexture.h"
#include "Engine/cVector2.h"
#include "Engine/iGraphics.h"
#include "Engine/iTime.h"
#include "Gfx/render/gfxRenderer.h"
#include "Platform/device/gfxRecordingDevice.h"

namespace rendertest {

// Gives the renderer tests a device that records its calls, a graphics service whose size a test
// can change and a clock a test can move. RendererFixture builds the renderer over the device
// before each test and afterwards takes things down in a fixed order: textures, renderer, device,
// graphics service. Its helpers make textures and pick calls out of the device's record, in the
// order they were made.
class SizedGraphics : public Engine::iGraphics {
 public:
  bool beginFrame() override { return true; }
  bool endFrame() override { return true; }
  bool present() override { return true; }
  unsigned getWidth() const override { return width; }
  unsigned getHeight() const override { return height; }
  float getDisplayScale() const override { return 1.0f; }
  bool getScreenRect(cRect&) const override { return false; }
  void screenToView(Engine::cVector2&) const override {}
  void setFlag(bool) override {}
  bool getFlag() const override { return false; }
  bool windowFitsDesktop() const override { return true; }
  void saveScreenshot(const std::wstring&, const cRect&) override {}

  // Matches the back buffer from SetUp, so a test that leaves it alone and calls init with 960 by
  // 640 sees no size change.
  unsigned width = 960, height = 640;
};

class SetClock : public Engine::iTime {
 public:
  void tick() override {}
  void reset() override {}
  float getDelta() override { return 0; }
  float getRealDelta() override { return 0; }
  float getTimeScale() override { return 1; }
  void setTimeScale(float) override {}
  float getMinFps() override { return 0; }
  void setMinFps(float) override {}
  float getDelta2() override { return 0; }
  float getFps() override { return 0; }
  float getTotalTime() override { return total; }
  bool takeDrawPermission() override { return true; }
  bool setDrawPermission(bool) override { return true; }

  float total = 0.0f;
};

// A quad over (x0, y0)-(x1, y1) in one colour.
inline gfxQuad rectQuad(float x0, float y0, float x1, float y1, std::uint32_t argb,
                        Engine::cTexture* texture = nullptr) {
  gfxQuad q;
  // Corners run top-left, top-right, bottom-left, bottom-right, the order that the index pattern 0
  // 1 2, 1 2 3 needs to cover the rectangle. The texture coordinates follow them over the whole
  // texture.
  const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
  const float us[4] = {0, 1, 0, 1}, vs[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    q.vertex[i].x = xs[i];
    q.vertex[i].y = ys[i];
    q.vertex[i].color = argb;
    q.vertex[i].u = us[i];
    q.vertex[i].v = vs[i];
  }
  q.texture = texture;
  return q;
}

class RendererFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink keeps a pointer to this fixture, so TearDown has to replace it before the fixture
    // goes.
    Engine::setDebugSink([this](const std::string& line) { m_log += line + "\n"; });
    m_graphics = std::make_unique<SizedGraphics>();
    pf::gfx::PresentParams params;
    params.backBufferWidth = 960;
    params.backBufferHeight = 640;
    m_device.reset(pf::gfx::createRecordingDeviceForTests(params));
    m_renderer = new gfxRenderer(m_device.get());
  }
  void TearDown() override {
    // The textures wrap device textures and the renderer was given the device, so both go before
    // the device does.
    m_textures.clear();
    gfxRenderer::destroyInstance();
    // This counter is static and moves on with each clip rectangle. Without the reset, a later
    // test would not start at reference 1.
    gfxRenderer::s_stencilRef = 1;
    m_device.reset();
    m_graphics.reset();
    Engine::setDebugSink({});
  }

  // A texture resource over its own device texture.
  Engine::cTexture* makeTexture() {
    pf::gfx::Texture* t = nullptr;
    EXPECT_EQ(
        m_device->createTexture(4, 4, 1, 0, pf::gfx::Format::A8R8G8B8, pf::gfx::Pool::Managed, &t),
        pf::gfx::Result::Ok);
    // m_textures owns the new object until TearDown; callers get a plain pointer and must not
    // delete it.
    m_textures.push_back(std::make_unique<Engine::cTexture>(t));
    return m_textures.back().get();
  }

  // Returns copies of the calls, so a result stays usable after the record is cleared.
  std::vector<pf::gfx::Call> callsOf(pf::gfx::CallKind kind) const {
    std::vector<pf::gfx::Call> out;
    for (const auto& c : m_device->calls())
      if (c.kind == kind) out.push_back(c);
    return out;
  }
  std::vector<pf::gfx::Call> draws() const {
    return callsOf(pf::gfx::CallKind::DrawIndexedPrimitiveUP);
  }
  // Render-state writes of one state, in order.
  std::vector<std::uint32_t> stateWrites(pf::gfx::RenderState state) const {
    std::vector<std::uint32_t> out;
    for (const auto& c : callsOf(pf::gfx::CallKind::SetRenderState))
      if (c.a == static_cast<std::uint32_t>(state)) out.push_back(c.b);
    return out;
  }

  std::string m_log;
  std::unique_ptr<SizedGraphics> m_graphics;
  std::unique_ptr<pf::gfx::RecordingDevice> m_device;
  std::vector<std::unique_ptr<Engine::cTexture>> m_textures;
  // Not an owning pointer: TearDown ends the renderer through destroyInstance.
  gfxRenderer* m_renderer = nullptr;
};

}  // namespace rendertest
