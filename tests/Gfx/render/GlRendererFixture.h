// A batch renderer of 160 x 120 over the real OpenGL backend (SDL's offscreen
// driver), for tests that check the pixels read back; skipped where no
// OpenGL context can be had.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "../../Engine/graphics/GraphicsFixture.h"
#include "Engine/cTexture.h"
#include "Gfx/render/gfxRenderer.h"
#include "GlPixelDevice.h"

namespace rendertest {

class GlRendererFixture : public gfxtest::GraphicsFixture {
 protected:
  static constexpr int kW = 160, kH = 120;

  void SetUp() override {
    test::useOffscreenGl();
    start("width=\"160\" height=\"120\"");
    if (!m_graphics->hasPixels()) GTEST_SKIP() << "no OpenGL context here";
    m_renderer = new gfxRenderer();
    m_renderer->init(100, kW, kH);
  }
  void TearDown() override {
    m_texture.reset();
    gfxRenderer::destroyInstance();
    gfxRenderer::s_stencilRef = 1;
    GraphicsFixture::TearDown();
  }

  // A w x h texture whose texels `texel` (x, y) gives, kept as m_texture.
  Engine::cTexture* makeTexture(int w, int h, const std::function<std::uint32_t(int, int)>& texel) {
    pf::gfx::Texture* t = nullptr;
    EXPECT_EQ(
        m_graphics->getDevice()->createTexture(
            unsigned(w), unsigned(h), 1, 0, pf::gfx::Format::A8R8G8B8, pf::gfx::Pool::Managed, &t),
        pf::gfx::Result::Ok);
    pf::gfx::LockedRect lr;
    EXPECT_EQ(t->lockRect(0, lr, nullptr, 0), pf::gfx::Result::Ok);
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(lr.bits) + y * lr.pitch);
      for (int x = 0; x < w; ++x) row[x] = texel(x, y);
    }
    t->unlockRect(0);
    m_texture = std::make_unique<Engine::cTexture>(t);
    return m_texture.get();
  }

  gfxRenderer* m_renderer = nullptr;
  std::unique_ptr<Engine::cTexture> m_texture;
};

}  // namespace rendertest
