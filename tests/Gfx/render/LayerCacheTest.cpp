// The layer cache: frames that copy a saved picture of their first layers
// look exactly as frames that draw them, on the real OpenGL backend; layers
// that leave the back buffer showing through, a changed key or view, a reset
// and a device without pixels all get the layers drawn.
#include <dlfcn.h>

#include <vector>

#include "Engine/cTexture.h"
#include "Gfx/render/gfxLayerCache.h"
#include "Gfx/render/gfxRenderer.h"
#include "GlPixelDevice.h"
#include "GlRendererFixture.h"
#include "RendererFixture.h"

namespace {

using rendertest::rectQuad;

class LayerCachePixelTest : public rendertest::GlRendererFixture {
 protected:
  void SetUp() override {
    GlRendererFixture::SetUp();
    if (IsSkipped()) return;
    // Opaque in the middle, see-through at the edges: a texture whose bilinear
    // samples mix transparent texels into the layer's border.
    makeTexture(4, 4, [](int x, int y) {
      return (x == 0 || y == 0) ? 0x00000000u : 0xFF20A040u + 0x00100000u * unsigned(x + y);
    });
  }
  void TearDown() override {
    m_cache.reset();
    GlRendererFixture::TearDown();
  }

  // The map: an opaque backdrop over the whole screen, a half-transparent
  // stripe and a textured quad over it.
  void opaqueLayers() {
    ++m_layerDraws;
    m_renderer->addQuad(rectQuad(0, 0, kW, kH, 0xFF304050u));
    m_renderer->addQuad(rectQuad(10, 30, 150, 50, 0x80FF8000u));
    m_renderer->addQuad(rectQuad(40, 60, 90, 110, 0xFFFFFFFFu, m_texture.get()));
  }
  // Layers that leave the right half showing what was there.
  void leakyLayers() {
    ++m_layerDraws;
    m_renderer->addQuad(rectQuad(0, 0, kW / 2, kH, 0xFF304050u));
    m_renderer->addQuad(rectQuad(20, 20, 140, 40, 0x80FF8000u));
  }

  // One frame: something that differs from frame to frame under the layers,
  // the layers (through the cache or drawn), something over them.
  enum Layers { kOpaque, kLeaky };
  std::vector<std::uint32_t> frame(int i, bool cached, std::uint32_t key, Layers which) {
    const auto layers = [&] { which == kOpaque ? opaqueLayers() : leakyLayers(); };
    m_renderer->beginFrame();
    m_renderer->applyViewTransform();
    m_renderer->addQuad(rectQuad(0, 0, kW, kH, 0xFF000000u + 0x00112233u * unsigned(i % 5)));
    if (cached)
      m_cache->draw({key}, layers);
    else
      layers();
    m_renderer->addQuad(rectQuad(float(5 * i), 5, float(5 * i + 30), 100, 0xC00000FFu));
    m_renderer->endFrame();
    return test::readBackBuffer(m_graphics->getDevice(), kW).pixels;
  }

  std::unique_ptr<gfxLayerCache> m_cache = std::make_unique<gfxLayerCache>();
  int m_layerDraws = 0;
};

// The second frame of a key makes the picture (the layers drawn three times,
// the frame itself still over what was there); later frames draw nothing
// and every frame matches the frames drawn directly.
TEST_F(LayerCachePixelTest, OpaqueLayersAreCopiedBackAndLookAsDrawn) {
  const int kFrames = 6;
  std::vector<std::vector<std::uint32_t>> drawn;
  for (int i = 0; i < kFrames; ++i) drawn.push_back(frame(i, false, 1, kOpaque));
  const std::vector<int> expectedDraws = {1, 3, 0, 0, 0, 0};
  for (int i = 0; i < kFrames; ++i) {
    m_layerDraws = 0;
    const std::vector<std::uint32_t> cached = frame(i, true, 1, kOpaque);
    ASSERT_FALSE(cached.empty());
    EXPECT_EQ(cached, drawn[std::size_t(i)]) << "frame " << i;
    EXPECT_EQ(m_layerDraws, expectedDraws[std::size_t(i)]) << "frame " << i;
  }
  EXPECT_TRUE(m_cache->holdsPicture());
}

TEST_F(LayerCachePixelTest, LayersThatLeaveTheBackBufferShowingAreDrawnEveryFrame) {
  std::vector<std::vector<std::uint32_t>> drawn;
  for (int i = 0; i < 4; ++i) drawn.push_back(frame(i, false, 1, kLeaky));
  for (int i = 0; i < 4; ++i) {
    m_layerDraws = 0;
    EXPECT_EQ(frame(i, true, 1, kLeaky), drawn[std::size_t(i)]) << "frame " << i;
    EXPECT_GE(m_layerDraws, 1) << "frame " << i;
    EXPECT_FALSE(m_cache->holdsPicture());
  }
}

// A new key, a zoomed view and a lost picture each make the picture again,
// after a frame drawn directly where the key is new.
TEST_F(LayerCachePixelTest, NewKeyMovedViewOrLostPictureDrawTheLayersAgain) {
  auto layerDrawsOf = [&](int i, std::uint32_t key) {
    m_layerDraws = 0;
    frame(i, true, key, kOpaque);
    return m_layerDraws;
  };
  for (int i = 0; i < 3; ++i) layerDrawsOf(i, 1);
  ASSERT_TRUE(m_cache->holdsPicture());
  EXPECT_EQ(layerDrawsOf(3, 2), 1);
  EXPECT_FALSE(m_cache->holdsPicture());
  EXPECT_EQ(layerDrawsOf(4, 2), 3);
  EXPECT_EQ(layerDrawsOf(5, 2), 0);

  m_renderer->setViewScale(2.0f);
  EXPECT_EQ(layerDrawsOf(6, 2), 1);
  EXPECT_EQ(layerDrawsOf(7, 2), 3);
  EXPECT_EQ(layerDrawsOf(8, 2), 0);

  // The device lost the picture (as a reset empties its slots): the frame
  // makes it again.
  pf::gfx::Device* device = m_graphics->getDevice();
  device->releaseBackBuffer(0);
  EXPECT_EQ(layerDrawsOf(9, 2), 3);
  EXPECT_EQ(layerDrawsOf(10, 2), 0);

  m_cache->forget();
  EXPECT_FALSE(m_cache->holdsPicture());
  EXPECT_EQ(device->restoreBackBuffer(0), pf::gfx::Result::InvalidCall);
  EXPECT_EQ(layerDrawsOf(11, 2), 1);
}

// Drawing switched off under the device (GL's rasterizer discard, as the
// game test driver does for frames it reads no pixel of) while a picture
// would be made: the key gets its layers drawn from then on, so the first
// frame drawn again shows them and not what the back buffer held.
TEST_F(LayerCachePixelTest, APictureMadeWhileDrawingIsOffIsNotKept) {
  const auto discard = [](bool on) {
    using Switch = void (*)(unsigned);
    constexpr unsigned kRasterizerDiscard = 0x8C89;
    if (auto fn = reinterpret_cast<Switch>(dlsym(RTLD_DEFAULT, on ? "glEnable" : "glDisable")))
      fn(kRasterizerDiscard);
  };
  std::vector<std::vector<std::uint32_t>> drawn;
  for (int i = 0; i < 4; ++i) drawn.push_back(frame(i, false, 1, kOpaque));
  frame(0, true, 1, kOpaque);
  discard(true);
  frame(1, true, 1, kOpaque);
  frame(2, true, 1, kOpaque);
  discard(false);
  EXPECT_FALSE(m_cache->holdsPicture());
  EXPECT_EQ(frame(3, true, 1, kOpaque), drawn[3]);
}

class LayerCacheRecordingTest : public rendertest::RendererFixture {};

// No pixels to keep: the layers are drawn every frame, and no frame draws
// them more than once.
TEST_F(LayerCacheRecordingTest, ADeviceWithoutPixelsGetsTheLayersDrawnEachFrame) {
  EXPECT_EQ(m_device->saveBackBuffer(0), pf::gfx::Result::NotAvailable);
  m_renderer->init(100, 960, 640);
  m_device->setRecording(true);
  gfxLayerCache cache;
  int layerDraws = 0;
  for (int i = 0; i < 5; ++i) {
    m_renderer->beginFrame();
    cache.draw({7}, [&] {
      ++layerDraws;
      m_renderer->addQuad(rectQuad(0, 0, 960, 640, 0xFF304050u));
    });
    m_renderer->endFrame();
    EXPECT_EQ(layerDraws, i + 1);
  }
  EXPECT_FALSE(cache.holdsPicture());
  EXPECT_EQ(draws().size(), 5u);
}

}  // namespace
