// Drawing through the OpenGL device on a hidden window (SDL's offscreen
// driver under CTest), compared by the pixels read back.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Platform/device/gfxDevice.h"
#include "Platform/device/gfxLimits.h"
#include "Platform/device/gfxMath.h"
#include "Platform/device/gfxOverlayFont.h"
#include "Platform/pfWindow.h"
#include "TestSupport.h"
#include "device/gfxSdlGl.h"

using namespace pf::gfx;

namespace {

constexpr std::uint32_t kW = 64, kH = 64;

struct ScreenVertex {
  float x, y, z, rhw;
  std::uint32_t color;
  float u, v;
};
struct WorldVertex {
  float x, y, z;
  std::uint32_t color;
  float u, v;
};
constexpr std::uint32_t kScreenFormat = FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1;
constexpr std::uint32_t kWorldFormat = FVF_XYZ | FVF_DIFFUSE | FVF_TEX1;

using test::u32;

bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF),
              cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

class GlDeviceTest : public ::testing::Test {
 protected:
  // Whether the device records each frame and skips frames shown already.
  virtual bool skipsUnchanged() const { return false; }

  void SetUp() override {
    PresentParams p;
    p.backBufferWidth = kW;
    p.backBufferHeight = kH;
    p.skipUnchanged = skipsUnchanged();
    ASSERT_EQ(createOpenGlDeviceWithOwnWindow(p, &m_device), Result::Ok)
        << "no OpenGL context (SDL_VIDEODRIVER=offscreen expected)";
    // The engine's 2D state: no lighting, culling or depth.
    m_device->setRenderState(RenderState::Lighting, 0);
    m_device->setRenderState(RenderState::CullMode, u32(Cull::None));
    m_device->setRenderState(RenderState::ZEnable, 0);
    // Recording: the test's drawing is one frame, recorded up to the first
    // read-back (which draws it) and drawn straight on from there.
    if (skipsUnchanged()) {
      ASSERT_EQ(m_device->present(), Result::Ok);
    }
  }
  void TearDown() override {
    EXPECT_EQ(m_device ? m_device->stats().backendErrors : 0u, 0u);
    delete m_device;
  }

  std::vector<std::uint32_t> pixels() {
    std::vector<std::uint32_t> out;
    std::uint32_t w = 0, h = 0;
    EXPECT_EQ(m_device->readBackBuffer(out, w, h), Result::Ok);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    return out;
  }
  static std::uint32_t at(const std::vector<std::uint32_t>& p, int x, int y) {
    return p[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)];
  }

  // A screen-space quad covering pixels [x0, x1) x [y0, y1).
  void drawScreenQuad(float x0, float y0, float x1, float y1, std::uint32_t color, float u1 = 1.0f,
                      float v1 = 1.0f) {
    const ScreenVertex v[4] = {{x0 - 0.5f, y0 - 0.5f, 0, 1, color, 0, 0},
                               {x1 - 0.5f, y0 - 0.5f, 0, 1, color, u1, 0},
                               {x0 - 0.5f, y1 - 0.5f, 0, 1, color, 0, v1},
                               {x1 - 0.5f, y1 - 0.5f, 0, 1, color, u1, v1}};
    ASSERT_EQ(m_device->setVertexShader(kScreenFormat), Result::Ok);
    ASSERT_EQ(m_device->drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(ScreenVertex)),
              Result::Ok);
  }

  Texture* makeTexture(std::uint32_t w, std::uint32_t h, Format format, const void* bytes) {
    Texture* t = nullptr;
    EXPECT_EQ(m_device->createTexture(w, h, 1, 0, format, Pool::Managed, &t), Result::Ok);
    LockedRect lock;
    EXPECT_EQ(t->lockRect(0, lock, nullptr, 0), Result::Ok);
    const std::size_t row = std::size_t(w) * bytesPerPixel(format);
    for (std::uint32_t y = 0; y < h; ++y)
      std::memcpy(static_cast<std::uint8_t*>(lock.bits) + std::size_t(y) * lock.pitch,
                  static_cast<const std::uint8_t*>(bytes) + y * row, row);
    EXPECT_EQ(t->unlockRect(0), Result::Ok);
    return t;
  }

  void useBlending() {
    m_device->setRenderState(RenderState::AlphaBlendEnable, 1);
    m_device->setRenderState(RenderState::SrcBlend, u32(Blend::SrcAlpha));
    m_device->setRenderState(RenderState::DestBlend, u32(Blend::InvSrcAlpha));
  }

  Device* m_device = nullptr;
};

// The same drawing whether every call goes to GL at once or the frame is
// recorded and played when read back.
class GlDeviceBothWays : public GlDeviceTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool skipsUnchanged() const override { return GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(, GlDeviceBothWays, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Recorded" : "Direct";
                         });

TEST_P(GlDeviceBothWays, ClearFillsViewportAndRectanglesOnly) {
  ASSERT_EQ(m_device->clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, 0xFF336699,
                            1.0f, 0),
            Result::Ok);
  const Rect r{8, 4, 20, 10};
  ASSERT_EQ(m_device->clear(1, &r, CLEAR_TARGET, 0xFFFF0000, 1.0f, 0), Result::Ok);
  const auto p = pixels();
  EXPECT_EQ(at(p, 0, 0), 0xFF336699u);
  EXPECT_EQ(at(p, 63, 63), 0xFF336699u);
  EXPECT_EQ(at(p, 8, 4), 0xFFFF0000u);    // top-left of the rectangle
  EXPECT_EQ(at(p, 19, 9), 0xFFFF0000u);   // bottom-right pixel inside
  EXPECT_EQ(at(p, 20, 9), 0xFF336699u);   // right edge is exclusive
  EXPECT_EQ(at(p, 19, 10), 0xFF336699u);  // bottom edge is exclusive
  EXPECT_EQ(m_device->present(), Result::Ok);
}

TEST_P(GlDeviceBothWays, TexturedQuadBlendsOverBackground) {
  // 2x2 texture: opaque red, half-transparent green / transparent, opaque white.
  const std::uint8_t texels[] = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0x80,
                                 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
  Texture* t = makeTexture(2, 2, Format::A8R8G8B8, texels);
  m_device->clear(0, nullptr, CLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
  useBlending();
  m_device->setTexture(0, t);
  m_device->setTextureStageState(0, StageState::AlphaOp, u32(TexOp::Modulate));
  m_device->setTextureStageState(0, StageState::AlphaArg2, TA_DIFFUSE);
  drawScreenQuad(16, 16, 48, 48, 0xFFFFFFFF);
  const auto p = pixels();
  EXPECT_EQ(at(p, 0, 0), 0xFF0000FFu);    // outside the quad
  EXPECT_EQ(at(p, 16, 16), 0xFFFF0000u);  // opaque red texel
  EXPECT_TRUE(near(at(p, 40, 20), 0xFF00807F, 2)) << std::hex << at(p, 40, 20);
  EXPECT_EQ(at(p, 20, 40), 0xFF0000FFu);  // transparent texel
  EXPECT_EQ(at(p, 47, 47), 0xFFFFFFFFu);  // last pixel of the quad
  EXPECT_EQ(at(p, 48, 47), 0xFF0000FFu);  // first pixel past it
  // The vertex colour modulates the texture.
  drawScreenQuad(16, 16, 48, 48, 0xFF808080);
  EXPECT_TRUE(near(at(pixels(), 47, 47), 0xFF808080, 1));
  m_device->setTexture(0, nullptr);
  EXPECT_EQ(t->release(), 0u);
}

TEST_P(GlDeviceBothWays, ALaterStageWithoutATextureStillAddsTheTextureFactor) {
  // The glow's set-up: stage 0 draws the texture, stage 1 has no texture and
  // adds the texture factor to what stage 0 made.
  const std::uint8_t grey[] = {0x40, 0x40, 0x40, 0xFF};
  Texture* t = makeTexture(1, 1, Format::A8R8G8B8, grey);
  m_device->clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
  m_device->setTexture(0, t);
  drawScreenQuad(0, 0, 32, 64, 0xFFFFFFFF);
  m_device->setRenderState(RenderState::TextureFactor, 0xFF204000);
  m_device->setTextureStageState(1, StageState::ColorOp, u32(TexOp::Add));
  m_device->setTextureStageState(1, StageState::ColorArg1, TA_CURRENT);
  m_device->setTextureStageState(1, StageState::ColorArg2, TA_TFACTOR);
  drawScreenQuad(32, 0, 64, 64, 0xFFFFFFFF);
  // Switched off again, stage 1 leaves the colour alone.
  m_device->setTextureStageState(1, StageState::ColorOp, u32(TexOp::Disable));
  drawScreenQuad(0, 32, 32, 64, 0xFFFFFFFF);
  const auto p = pixels();
  EXPECT_TRUE(near(at(p, 8, 8), 0xFF404040, 1)) << std::hex << at(p, 8, 8);
  EXPECT_TRUE(near(at(p, 40, 8), 0xFF608040, 1)) << std::hex << at(p, 40, 8);
  EXPECT_TRUE(near(at(p, 8, 40), 0xFF404040, 1)) << std::hex << at(p, 8, 40);
  m_device->setTexture(0, nullptr);
  EXPECT_EQ(t->release(), 0u);
}

TEST_P(GlDeviceBothWays, StencilLimitsDrawingToMarkedRegion) {
  m_device->clear(0, nullptr, CLEAR_TARGET | CLEAR_STENCIL, 0xFF000000, 1.0f, 0);
  // Mark the left half in the stencil without touching colour.
  m_device->setRenderState(RenderState::StencilEnable, 1);
  m_device->setRenderState(RenderState::StencilFunc, u32(Cmp::Always));
  m_device->setRenderState(RenderState::StencilRef, 1);
  m_device->setRenderState(RenderState::StencilPass, u32(StencilOp::Replace));
  m_device->setRenderState(RenderState::ColorWriteEnable, 0);
  drawScreenQuad(0, 0, 32, 64, 0xFFFF0000);
  m_device->setRenderState(RenderState::ColorWriteEnable, 0xF);
  // Then draw everywhere where the stencil equals 1.
  m_device->setRenderState(RenderState::StencilFunc, u32(Cmp::Equal));
  m_device->setRenderState(RenderState::StencilPass, u32(StencilOp::Keep));
  drawScreenQuad(0, 0, 64, 64, 0xFF00FF00);
  auto p = pixels();
  EXPECT_EQ(at(p, 0, 0), 0xFF00FF00u);
  EXPECT_EQ(at(p, 31, 63), 0xFF00FF00u);
  EXPECT_EQ(at(p, 32, 0), 0xFF000000u);
  EXPECT_EQ(at(p, 63, 63), 0xFF000000u);
  // Clearing a rectangle of the stencil to 1 opens that rectangle too.
  const Rect r{40, 40, 50, 50};
  m_device->clear(1, &r, CLEAR_STENCIL, 0, 1.0f, 1);
  drawScreenQuad(0, 0, 64, 64, 0xFF0000FF);
  p = pixels();
  EXPECT_EQ(at(p, 45, 45), 0xFF0000FFu);
  EXPECT_EQ(at(p, 52, 45), 0xFF000000u);
  EXPECT_EQ(at(p, 10, 10), 0xFF0000FFu);
}

TEST_P(GlDeviceBothWays, TransformedQuadWithOrthoMatchesPretransformedPixels) {
  // 4x4 checker of four colours, stretched 5x over the quad with point sampling.
  std::uint32_t texels[16];
  for (int i = 0; i < 16; ++i) texels[i] = ((i + i / 4) % 2) ? 0xFFFF8000u : 0xFF2040C0u;
  Texture* t = makeTexture(4, 4, Format::A8R8G8B8, texels);
  m_device->setTexture(0, t);
  m_device->clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
  drawScreenQuad(7, 9, 27, 29, 0xFFFFFFFF);
  const auto pretransformed = pixels();

  m_device->clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
  m_device->setTransform(TransformState::Projection,
                         matrixOrthoOffCenterLH(0, kW, kH, 0, -8000, 8000));
  m_device->setTransform(TransformState::View, Matrix::identity());
  m_device->setTransform(TransformState::World, Matrix::identity());
  const WorldVertex v[4] = {{6.5f, 8.5f, 0, 0xFFFFFFFF, 0, 0},
                            {26.5f, 8.5f, 0, 0xFFFFFFFF, 1, 0},
                            {6.5f, 28.5f, 0, 0xFFFFFFFF, 0, 1},
                            {26.5f, 28.5f, 0, 0xFFFFFFFF, 1, 1}};
  m_device->setVertexShader(kWorldFormat);
  ASSERT_EQ(m_device->drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(WorldVertex)),
            Result::Ok);
  const auto transformed = pixels();
  EXPECT_EQ(at(pretransformed, 7, 9), 0xFF2040C0u);
  EXPECT_EQ(at(pretransformed, 12, 9), 0xFFFF8000u);
  EXPECT_EQ(at(pretransformed, 6, 9), 0xFF000000u);
  int differing = 0;
  for (std::size_t i = 0; i < transformed.size(); ++i)
    differing += transformed[i] != pretransformed[i];
  EXPECT_EQ(differing, 0);
  m_device->setTexture(0, nullptr);
  t->release();
}

struct FormatCase {
  Format format;
  std::vector<std::uint8_t> texel;
  std::uint32_t drawn;  // over black with source-alpha blending
};

TEST_P(GlDeviceBothWays, EveryFormatRoundTripsThroughLockAndDrawsItsColour) {
  const FormatCase cases[] = {
      {Format::A8R8G8B8, {0x20, 0x40, 0x80, 0xFF}, 0xFF804020},
      {Format::X8R8G8B8, {0x20, 0x40, 0x80, 0x00}, 0xFF804020},  // unused byte: opaque
      {Format::R5G6B5, {0x00, 0xF8}, 0xFFFF0000},
      {Format::A1R5G5B5, {0xE0, 0x83}, 0xFF00FF00},
      {Format::A1R5G5B5, {0xE0, 0x03}, 0xFF000000},  // alpha bit clear: invisible
      {Format::A4R4G4B4, {0x0F, 0xF0}, 0xFF0000FF},
      {Format::A8, {0x80}, 0xFF808080},  // white at half alpha
  };
  useBlending();
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    const unsigned bpp = bytesPerPixel(c.format);
    ASSERT_EQ(bpp, c.texel.size());
    // Fill a 3x2 texture, then read it back through a read-only lock of one rectangle.
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 6; ++i) bytes.insert(bytes.end(), c.texel.begin(), c.texel.end());
    Texture* t = makeTexture(3, 2, c.format, bytes.data());
    SurfaceDesc desc;
    ASSERT_EQ(t->getLevelDesc(0, desc), Result::Ok);
    EXPECT_EQ(desc.width, 3u);
    EXPECT_EQ(desc.format, c.format);
    LockedRect lock;
    const Rect one{2, 1, 3, 2};
    ASSERT_EQ(t->lockRect(0, lock, &one, LOCK_READONLY), Result::Ok);
    EXPECT_EQ(lock.pitch, static_cast<std::int32_t>(3 * bpp));
    EXPECT_EQ(std::memcmp(lock.bits, c.texel.data(), bpp), 0);
    EXPECT_EQ(t->lockRect(0, lock, nullptr, 0), Result::InvalidCall);  // already locked
    ASSERT_EQ(t->unlockRect(0), Result::Ok);
    // Writing one texel of the uploaded texture keeps the others (the device
    // keeps no memory copy of an uploaded level: the lock reads it back).
    const Rect first{0, 0, 1, 1};
    ASSERT_EQ(t->lockRect(0, lock, &first, 0), Result::Ok);
    std::memcpy(lock.bits, c.texel.data(), bpp);
    ASSERT_EQ(t->unlockRect(0), Result::Ok);
    ASSERT_EQ(t->lockRect(0, lock, nullptr, LOCK_READONLY), Result::Ok);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(
          std::memcmp(static_cast<std::uint8_t*>(lock.bits) + (i / 3) * lock.pitch + (i % 3) * bpp,
                      c.texel.data(), bpp),
          0)
          << "texel " << i;
    ASSERT_EQ(t->unlockRect(0), Result::Ok);

    m_device->clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    m_device->setTexture(0, t);
    drawScreenQuad(0, 0, 8, 8, 0xFFFFFFFF);
    EXPECT_TRUE(near(at(pixels(), 4, 4), c.drawn, 2)) << std::hex << at(pixels(), 4, 4);
    m_device->setTexture(0, nullptr);
    EXPECT_EQ(t->release(), 0u);
  }
}

TEST_F(GlDeviceTest, SameStateTwiceReachesGlOnce) {
  const DeviceStats before = m_device->stats();
  EXPECT_EQ(m_device->setRenderState(RenderState::AlphaBlendEnable, 1), Result::Ok);
  EXPECT_EQ(m_device->setRenderState(RenderState::AlphaBlendEnable, 1), Result::Ok);
  EXPECT_EQ(m_device->stats().backendStateCalls, before.backendStateCalls + 1);
  EXPECT_EQ(m_device->stats().stateCalls, before.stateCalls + 2);
  EXPECT_EQ(m_device->getRenderState(RenderState::AlphaBlendEnable), 1u);

  // A value outside its range is refused and leaves the state alone.
  EXPECT_EQ(m_device->setRenderState(RenderState::SrcBlend, 99), Result::InvalidCall);
  EXPECT_EQ(m_device->getRenderState(RenderState::SrcBlend), u32(Blend::One));

  // Sampler values reach the texture once, at the first draw that needs them.
  const std::uint32_t white = 0xFFFFFFFF;
  Texture* t = makeTexture(1, 1, Format::A8R8G8B8, &white);
  m_device->setTexture(0, t);
  m_device->setTextureStageState(0, StageState::MagFilter, u32(Filter::Linear));
  drawScreenQuad(0, 0, 4, 4, 0xFFFFFFFF);
  const auto afterFirst = m_device->stats().backendStateCalls;
  m_device->setTextureStageState(0, StageState::MagFilter, u32(Filter::Linear));
  m_device->setTexture(0, t);
  drawScreenQuad(0, 0, 4, 4, 0xFFFFFFFF);
  EXPECT_EQ(m_device->stats().backendStateCalls, afterFirst);
  EXPECT_EQ(m_device->stats().drawCalls, before.drawCalls + 2);

  // Sprites of two sheets in turn: once each sheet has been drawn, a change
  // of texture costs its binding alone (no arrays, stages or samplers sent
  // again).
  Texture* t2 = makeTexture(1, 1, Format::A8R8G8B8, &white);
  m_device->setTexture(0, t2);
  drawScreenQuad(4, 0, 8, 4, 0xFFFFFFFF);
  for (Texture* next : {t, t2, t, t2}) {
    const auto calls = m_device->stats().backendStateCalls;
    m_device->setTexture(0, next);
    drawScreenQuad(0, 0, 4, 4, 0xFFFFFFFF);
    EXPECT_EQ(m_device->stats().backendStateCalls, calls + 1);
  }
  m_device->setTexture(0, nullptr);
  t->release();
  t2->release();
}

TEST_P(GlDeviceBothWays, OverlayTextDrawsGlyphsAndRestoresState) {
  OverlayFont* font = nullptr;
  ASSERT_EQ(OverlayFont::create(*m_device, 16, &font), Result::Ok);
  EXPECT_EQ(font->lineHeight(), 18u);
  m_device->clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
  const std::uint32_t blendBefore = m_device->getRenderState(RenderState::AlphaBlendEnable);
  const int height = font->drawText(L"FPS: 60\nX", Rect{0, 0, kW, kH}, 0xFFFFFF00);
  EXPECT_EQ(height, 36);
  const auto p = pixels();
  int lit = 0;
  for (std::uint32_t px : p) {
    if (px != 0xFF000000u) {
      EXPECT_EQ(px, 0xFFFFFF00u);
      ++lit;
    }
  }
  EXPECT_GT(lit, 100);
  // 'F' at scale 2: its top bar fills the first row of pixels, the column after the glyph is empty.
  EXPECT_EQ(at(p, 0, 0), 0xFFFFFF00u);
  EXPECT_EQ(at(p, 9, 0), 0xFFFFFF00u);
  EXPECT_EQ(at(p, 10, 0), 0xFF000000u);
  // 'X' on the second line: its corners are set.
  EXPECT_EQ(at(p, 0, 18), 0xFFFFFF00u);
  EXPECT_EQ(at(p, 4, 18), 0xFF000000u);
  EXPECT_EQ(m_device->getRenderState(RenderState::AlphaBlendEnable), blendBefore);
  EXPECT_EQ(m_device->getTexture(0), nullptr);

  // A rectangle too small for any glyph draws nothing.
  m_device->clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
  font->drawText(L"FPS", Rect{0, 0, 5, 5}, 0xFFFFFFFF);
  for (std::uint32_t px : pixels()) ASSERT_EQ(px, 0xFF000000u);
  delete font;
}

TEST_P(GlDeviceBothWays, LitAndSkinnedVerticesFollowLightsAndWorldMatrices) {
  m_device->setTransform(TransformState::Projection,
                         matrixOrthoOffCenterLH(0, kW, kH, 0, -8000, 8000));
  m_device->clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);

  // A quad facing the viewer, lit head-on by a half-bright directional light.
  struct LitVertex {
    float x, y, z, nx, ny, nz;
  };
  const LitVertex lit[4] = {{-0.5f, -0.5f, 0, 0, 0, -1},
                            {15.5f, -0.5f, 0, 0, 0, -1},
                            {-0.5f, 15.5f, 0, 0, 0, -1},
                            {15.5f, 15.5f, 0, 0, 0, -1}};
  Material material;
  material.diffuse = {1, 1, 1, 1};
  m_device->setMaterial(material);
  Light light;
  light.type = LightType::Directional;
  light.diffuse = {0.5f, 0.5f, 0.5f, 1};
  light.direction = {0, 0, 1};
  ASSERT_EQ(m_device->setLight(0, light), Result::Ok);
  ASSERT_EQ(m_device->lightEnable(0, true), Result::Ok);
  m_device->setRenderState(RenderState::Lighting, 1);
  m_device->setVertexShader(FVF_XYZ | FVF_NORMAL);
  ASSERT_EQ(m_device->drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, lit, sizeof(LitVertex)),
            Result::Ok);
  // Light from behind leaves it dark.
  light.direction = {0, 0, -1};
  m_device->setLight(0, light);
  m_device->setTransform(TransformState::World, matrixTranslation(0, 16, 0));
  m_device->drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, lit, sizeof(LitVertex));
  m_device->setTransform(TransformState::World, Matrix::identity());
  m_device->setRenderState(RenderState::Lighting, 0);

  // Blended vertices: full weight on world matrix 1, picked by the index bytes.
  struct SkinVertex {
    float x, y, z, w[3];
    std::uint8_t index[4];
  };
  const SkinVertex skin[4] = {{-0.5f, 39.5f, 0, {1, 0, 0}, {1, 0, 0, 0}},
                              {7.5f, 39.5f, 0, {1, 0, 0}, {1, 0, 0, 0}},
                              {-0.5f, 47.5f, 0, {1, 0, 0}, {1, 0, 0, 0}},
                              {7.5f, 47.5f, 0, {1, 0, 0}, {1, 0, 0, 0}}};
  m_device->setTransform(worldMatrix(1), matrixTranslation(32, 0, 0));
  m_device->setRenderState(RenderState::VertexBlend, u32(VertexBlend::Weights3));
  m_device->setRenderState(RenderState::IndexedVertexBlendEnable, 1);
  m_device->setVertexShader(FVF_XYZB4 | FVF_LASTBETA_UBYTE4);
  ASSERT_EQ(m_device->drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, skin, sizeof(SkinVertex)),
            Result::Ok);

  const auto p = pixels();
  EXPECT_TRUE(near(at(p, 8, 8), 0xFF808080, 1)) << std::hex << at(p, 8, 8);
  EXPECT_EQ(at(p, 8, 24), 0xFF000000u);
  EXPECT_EQ(at(p, 16, 8), 0xFF000000u);
  EXPECT_EQ(at(p, 4, 44), 0xFF000000u);   // not at its own position
  EXPECT_EQ(at(p, 36, 44), 0xFFFFFFFFu);  // but moved by world matrix 1
  EXPECT_EQ(at(p, 40, 44), 0xFF000000u);
}

TEST_F(GlDeviceTest, ResetResizesBackBufferAndRestoresDefaults) {
  PresentParams p = m_device->presentParams();
  p.backBufferWidth = 32;
  p.backBufferHeight = 16;
  ASSERT_EQ(m_device->reset(p), Result::Ok);
  EXPECT_EQ(m_device->getRenderState(RenderState::Lighting), 1u);  // back to the default
  const Viewport vp = m_device->getViewport();
  EXPECT_EQ(vp.width, 32u);
  EXPECT_EQ(vp.height, 16u);
  m_device->clear(0, nullptr, CLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
  std::vector<std::uint32_t> px;
  std::uint32_t w = 0, h = 0;
  ASSERT_EQ(m_device->readBackBuffer(px, w, h), Result::Ok);
  EXPECT_EQ(w, 32u);
  EXPECT_EQ(h, 16u);
  EXPECT_EQ(px.back(), 0xFF00FF00u);
  EXPECT_EQ(m_device->testCooperativeLevel(), Result::Ok);
  EXPECT_EQ(m_device->present(), Result::Ok);
  // Restore the fixture's size for TearDown's checks.
  p.backBufferWidth = kW;
  p.backBufferHeight = kH;
  EXPECT_EQ(m_device->reset(p), Result::Ok);
}

// A saved back buffer comes back whole, whatever the viewport, blending and
// write mask say at the time; slots are checked, and a reset (a new back
// buffer size) empties them.
TEST_F(GlDeviceTest, SavedBackBufferComesBackWholeUntilAReset) {
  ASSERT_EQ(m_device->clear(0, nullptr, CLEAR_TARGET, 0xFF336699, 1.0f, 0), Result::Ok);
  useBlending();
  drawScreenQuad(8, 8, 24, 24, 0x80FF0000u);
  const std::vector<std::uint32_t> drawn = pixels();
  ASSERT_EQ(m_device->saveBackBuffer(1), Result::Ok);

  ASSERT_EQ(m_device->clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0), Result::Ok);
  m_device->setRenderState(RenderState::ColorWriteEnable, COLORWRITE_RED);
  Viewport corner;
  corner.width = corner.height = 16;
  ASSERT_EQ(m_device->setViewport(corner), Result::Ok);
  ASSERT_EQ(m_device->restoreBackBuffer(1), Result::Ok);
  EXPECT_EQ(pixels(), drawn);
  // The write mask still holds for drawing.
  drawScreenQuad(0, 0, 4, 4, 0xFF00FF00u);
  EXPECT_EQ(at(pixels(), 1, 1), 0xFF006699u);

  EXPECT_EQ(m_device->restoreBackBuffer(0), Result::InvalidCall);  // never saved
  EXPECT_EQ(m_device->saveBackBuffer(kBackBufferSlots), Result::InvalidCall);
  EXPECT_EQ(m_device->restoreBackBuffer(kBackBufferSlots), Result::InvalidCall);
  ASSERT_EQ(m_device->reset(m_device->presentParams()), Result::Ok);
  EXPECT_EQ(m_device->restoreBackBuffer(1), Result::InvalidCall);
  ASSERT_EQ(m_device->saveBackBuffer(0), Result::Ok);
  m_device->releaseBackBuffer(0);
  EXPECT_EQ(m_device->restoreBackBuffer(0), Result::InvalidCall);
}

// Saving and restoring work on the pixels drawn so far, also when the frame
// is being recorded: what came before a save is in the copy, and what came
// between the save and the restore is covered by it.
TEST_P(GlDeviceBothWays, SavingAndRestoringSeeEveryDrawBeforeThem) {
  ASSERT_EQ(m_device->clear(0, nullptr, CLEAR_TARGET, 0xFF336699, 1.0f, 0), Result::Ok);
  drawScreenQuad(8, 8, 24, 24, 0xFFFF0000u);
  ASSERT_EQ(m_device->saveBackBuffer(1), Result::Ok);
  ASSERT_EQ(m_device->clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0), Result::Ok);
  drawScreenQuad(30, 30, 40, 40, 0xFF00FF00u);
  ASSERT_EQ(m_device->restoreBackBuffer(1), Result::Ok);
  drawScreenQuad(0, 0, 4, 4, 0xFF0000FFu);
  const std::vector<std::uint32_t> p = pixels();
  EXPECT_EQ(at(p, 12, 12), 0xFFFF0000u);
  EXPECT_EQ(at(p, 34, 34), 0xFF336699u);
  EXPECT_EQ(at(p, 50, 50), 0xFF336699u);
  EXPECT_EQ(at(p, 1, 1), 0xFF0000FFu);
  m_device->releaseBackBuffer(1);
}

// Presenting waits for the display unless the parameters say not to. SDL's
// offscreen driver takes the request (a virtual X server refuses it, and
// presenting then goes on without waiting).
TEST_F(GlDeviceTest, PresentsInStepWithTheDisplayUnlessToldNotTo) {
  if (std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") != "offscreen")
    GTEST_SKIP() << "swap control is checked on SDL's offscreen driver";
  EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
  PresentParams p = m_device->presentParams();
  p.interval = PresentInterval::Immediate;
  ASSERT_EQ(m_device->reset(p), Result::Ok);
  EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
  p.interval = PresentInterval::Default;
  ASSERT_EQ(m_device->reset(p), Result::Ok);
  EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
  EXPECT_EQ(m_device->present(), Result::Ok);
}

// Pixels uploaded to a texture in the middle of a frame: what was drawn
// before keeps the old ones, what is drawn after shows the new ones.
TEST_P(GlDeviceBothWays, ATextureChangedMidFrameShowsItsNewPixelsOnlyFromThere) {
  const std::uint32_t grey = 0xFF808080, white = 0xFFFFFFFF;
  Texture* t = makeTexture(1, 1, Format::A8R8G8B8, &grey);
  m_device->clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
  m_device->setTexture(0, t);
  drawScreenQuad(0, 0, 32, 64, 0xFFFFFFFF);
  LockedRect lock;
  ASSERT_EQ(t->lockRect(0, lock, nullptr, 0), Result::Ok);
  std::memcpy(lock.bits, &white, 4);
  ASSERT_EQ(t->unlockRect(0), Result::Ok);
  drawScreenQuad(32, 0, 64, 64, 0xFFFFFFFF);
  ASSERT_EQ(m_device->present(), Result::Ok);
  const auto p = pixels();
  EXPECT_EQ(at(p, 16, 16), grey);
  EXPECT_EQ(at(p, 48, 16), white);
  m_device->setTexture(0, nullptr);
  t->release();
}

class GlDeviceSkipping : public GlDeviceTest {
 protected:
  bool skipsUnchanged() const override { return true; }
  // Presents skipped while `frames` runs.
  std::uint64_t skippedDuring(const std::function<void()>& frames) {
    const std::uint64_t before = m_device->stats().presentsSkipped;
    frames();
    return m_device->stats().presentsSkipped - before;
  }
};

TEST_F(GlDeviceSkipping, AFrameShownAlreadyIsNeitherDrawnNorPresentedAgain) {
  const std::uint32_t grey = 0xFF808080;
  Texture* t = makeTexture(1, 1, Format::A8R8G8B8, &grey);
  std::uint32_t colour = 0xFFFFFFFF;
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      m_device->clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
      m_device->setTexture(0, t);
      drawScreenQuad(8, 8, 24, 24, colour);
      m_device->setTexture(0, nullptr);
      ASSERT_EQ(m_device->present(), Result::Ok);
    }
  };
  // Drawn, drawn again (and found to leave the picture as it is), then skipped.
  EXPECT_EQ(skippedDuring([&] { frames(2); }), 0u);
  EXPECT_EQ(skippedDuring([&] { frames(5); }), 5u);
  EXPECT_EQ(m_device->stats().presents, 8u);  // the fixture's own frame too
  auto p = pixels();
  EXPECT_EQ(at(p, 16, 16), 0xFF808080u);  // the back buffer still holds the picture shown
  EXPECT_EQ(at(p, 4, 4), 0xFF000000u);

  // A vertex of another colour reaches the picture on that very frame.
  colour = 0xFFFF0000;
  EXPECT_EQ(skippedDuring([&] { frames(1); }), 0u);
  EXPECT_EQ(at(pixels(), 16, 16), 0xFF800000u);
  EXPECT_EQ(skippedDuring([&] { frames(3); }), 2u);

  // So do new pixels of a texture the frame draws, with the same calls.
  const std::uint32_t dark = 0xFF404040;
  LockedRect lock;
  ASSERT_EQ(t->lockRect(0, lock, nullptr, 0), Result::Ok);
  std::memcpy(lock.bits, &dark, 4);
  ASSERT_EQ(t->unlockRect(0), Result::Ok);
  EXPECT_EQ(skippedDuring([&] { frames(1); }), 0u);
  EXPECT_EQ(at(pixels(), 16, 16), 0xFF400000u);
  EXPECT_EQ(skippedDuring([&] { frames(3); }), 2u);

  // A window exposed (or shown, resized, restored) gets the picture again.
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = SDL_GetWindowID(window);
  ASSERT_EQ(SDL_PushEvent(&exposed), 1);
  SDL_FlushEvent(SDL_WINDOWEVENT);
  EXPECT_EQ(skippedDuring([&] { frames(1); }), 0u);
  EXPECT_EQ(at(pixels(), 16, 16), 0xFF400000u);
  t->release();
}

// A frame that copies a saved picture back is skipped like any other once it
// repeats; the same calls after the slot was filled again draw the new
// picture on that very frame.
TEST_F(GlDeviceSkipping, ASavedPictureCopiedBackRepeatsUntilTheSlotIsFilledAgain) {
  const auto saveOver = [&](std::uint32_t argb) {
    m_device->clear(0, nullptr, CLEAR_TARGET, argb, 1.0f, 0);
    ASSERT_EQ(m_device->saveBackBuffer(0), Result::Ok);
    ASSERT_EQ(m_device->present(), Result::Ok);
  };
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(m_device->restoreBackBuffer(0), Result::Ok);
      drawScreenQuad(8, 8, 24, 24, 0xFF00FF00u);
      ASSERT_EQ(m_device->present(), Result::Ok);
    }
  };
  saveOver(0xFF336699u);
  EXPECT_EQ(skippedDuring([&] { frames(2); }), 0u);
  EXPECT_EQ(skippedDuring([&] { frames(4); }), 4u);
  auto p = pixels();
  EXPECT_EQ(at(p, 4, 4), 0xFF336699u);
  EXPECT_EQ(at(p, 16, 16), 0xFF00FF00u);

  saveOver(0xFF996633u);
  EXPECT_EQ(skippedDuring([&] { frames(1); }), 0u);
  p = pixels();
  EXPECT_EQ(at(p, 4, 4), 0xFF996633u);
  EXPECT_EQ(at(p, 16, 16), 0xFF00FF00u);
  m_device->releaseBackBuffer(0);
}

// A frame without a clear that darkens what is under it: drawn again it
// changes the picture, until the picture stops changing. The back buffer
// holds what a device that draws every frame holds, after every frame.
TEST_F(GlDeviceSkipping, AFrameBuiltOnThePictureUnderItIsSkippedOnlyOnceThatStays) {
  PresentParams params = m_device->presentParams();
  params.skipUnchanged = false;
  Device* direct = nullptr;
  ASSERT_EQ(createOpenGlDeviceWithOwnWindow(params, &direct), Result::Ok);
  std::vector<std::uint32_t> seen;
  for (Device* d : {m_device, direct}) {
    d->setRenderState(RenderState::Lighting, 0);
    d->setRenderState(RenderState::CullMode, u32(Cull::None));
    d->setRenderState(RenderState::ZEnable, 0);
    d->clear(0, nullptr, CLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    ASSERT_EQ(d->present(), Result::Ok);
    d->setRenderState(RenderState::AlphaBlendEnable, 1);
    d->setRenderState(RenderState::SrcBlend, u32(Blend::SrcAlpha));
    d->setRenderState(RenderState::DestBlend, u32(Blend::InvSrcAlpha));
    d->setVertexShader(kScreenFormat);
  }
  const ScreenVertex shade[4] = {{-0.5f, -0.5f, 0, 1, 0x80000000, 0, 0},
                                 {63.5f, -0.5f, 0, 1, 0x80000000, 0, 0},
                                 {-0.5f, 63.5f, 0, 1, 0x80000000, 0, 0},
                                 {63.5f, 63.5f, 0, 1, 0x80000000, 0, 0}};
  std::vector<std::uint32_t> centre;
  for (int frame = 0; frame < 24; ++frame) {
    std::vector<std::uint32_t> p[2];
    Device* both[2] = {m_device, direct};
    for (int k = 0; k < 2; ++k) {
      ASSERT_EQ(
          both[k]->drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, shade, sizeof(ScreenVertex)),
          Result::Ok);
      ASSERT_EQ(both[k]->present(), Result::Ok);
      std::uint32_t w = 0, h = 0;
      ASSERT_EQ(both[k]->readBackBuffer(p[k], w, h), Result::Ok);
    }
    ASSERT_EQ(p[0], p[1]) << "frame " << frame;
    centre.push_back(at(p[0], 32, 32));
  }
  EXPECT_NE(centre[0], centre[4]) << "the picture darkens frame after frame";
  EXPECT_EQ(centre[22], centre[23]);
  const std::uint64_t skipped = m_device->stats().presentsSkipped;
  EXPECT_GT(skipped, 0u) << "skipped once the picture stayed";
  EXPECT_LT(skipped, 24u - 8u) << "not while it still darkened";
  EXPECT_EQ(direct->stats().presentsSkipped, 0u);
  EXPECT_EQ(direct->stats().backendErrors, 0u);
  delete direct;
}

// The device on the platform layer's own windows: a real one on the SDL
// backend, none on a headless window.
TEST(GlDeviceOnWindow, DrawsOnSdlWindowAndRefusesHeadlessOne) {
  for (pf::Backend backend : {pf::Backend::Sdl, pf::Backend::Headless}) {
    pf::selectBackend(backend);
    ASSERT_EQ(pf::activeBackend(), backend);
    int instance = 0;
    pf::WindowClass cls;
    cls.proc = pf::defWindowProc;
    cls.instance = reinterpret_cast<pf::InstanceHandle>(&instance);
    cls.name = L"Device_Test";
    ASSERT_TRUE(pf::registerClass(cls));
    pf::WindowHandle window = pf::createWindow(L"Device_Test", L"device", 0);
    ASSERT_NE(window, nullptr);
    PresentParams p;
    p.backBufferWidth = 32;
    p.backBufferHeight = 24;
    Device* device = nullptr;
    const Result r = createOpenGlDevice(window, p, &device);
    if (backend == pf::Backend::Sdl) {
      ASSERT_EQ(r, Result::Ok);
      device->clear(0, nullptr, CLEAR_TARGET, 0xFF102030, 1.0f, 0);
      EXPECT_EQ(device->present(), Result::Ok);
      device->clear(0, nullptr, CLEAR_TARGET, 0xFF102030, 1.0f, 0);
      std::vector<std::uint32_t> px;
      std::uint32_t w = 0, h = 0;
      ASSERT_EQ(device->readBackBuffer(px, w, h), Result::Ok);
      EXPECT_EQ(w * h, 32u * 24u);
      EXPECT_EQ(px[0], 0xFF102030u);
      delete device;
    } else {
      EXPECT_EQ(r, Result::NotAvailable);
      EXPECT_EQ(device, nullptr);
    }
    pf::destroyWindow(window);
    pf::unregisterClass(L"Device_Test", cls.instance);
  }
}

TEST(FitPicture, KeepsTheAspectAndCentresInTheArea) {
  struct Row {
    int pw, ph, aw, ah;
    Rect expected;
  } rows[] = {
      {1024, 768, 1024, 768, {0, 0, 1024, 768}},    // same size
      {1024, 768, 800, 600, {0, 0, 800, 600}},      // same aspect, smaller
      {1024, 768, 1280, 720, {160, 0, 1120, 720}},  // wider: bars left and right
      {800, 600, 800, 900, {0, 150, 800, 750}},     // taller: bars above and below
      {1024, 768, 801, 600, {0, 0, 800, 600}},      // rounded to the pixel
      {1024, 768, 0, 600, {0, 0, 0, 600}},          // an empty area stays as it is
      {0, 768, 640, 480, {0, 0, 640, 480}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.aw) + "x" + std::to_string(r.ah));
    const Rect got = fitPicture(r.pw, r.ph, r.aw, r.ah);
    EXPECT_EQ(got.left, r.expected.left);
    EXPECT_EQ(got.top, r.expected.top);
    EXPECT_EQ(got.right, r.expected.right);
    EXPECT_EQ(got.bottom, r.expected.bottom);
  }
}

// A window of another shape than the back buffer shows the picture fitted and
// centred, black around it.
TEST(GlDeviceOnWindow, PresentsIntoTheFittedPartOfAResizedWindow) {
  pf::selectBackend(pf::Backend::Sdl);
  ASSERT_EQ(pf::activeBackend(), pf::Backend::Sdl);
  int instance = 0;
  pf::WindowClass cls;
  cls.proc = pf::defWindowProc;
  cls.instance = reinterpret_cast<pf::InstanceHandle>(&instance);
  cls.name = L"Present_Test";
  ASSERT_TRUE(pf::registerClass(cls));
  pf::WindowHandle window = pf::createWindow(L"Present_Test", L"present", 0);
  ASSERT_NE(window, nullptr);
  pf::setClientSize(window, 64, 48);
  PresentParams p;
  p.backBufferWidth = 64;
  p.backBufferHeight = 48;
  Device* device = nullptr;
  ASSERT_EQ(createOpenGlDevice(window, p, &device), Result::Ok);
  device->clear(0, nullptr, CLEAR_TARGET, 0xFF102030, 1.0f, 0);
  EXPECT_EQ(device->present(), Result::Ok);
  EXPECT_EQ(device->stats().presentArea.right, 64);
  pf::setClientSize(window, 128, 48);
  EXPECT_EQ(device->present(), Result::Ok);
  const Rect area = device->stats().presentArea;
  EXPECT_EQ(area.left, 32);
  EXPECT_EQ(area.top, 0);
  EXPECT_EQ(area.right, 96);
  EXPECT_EQ(area.bottom, 48);
  EXPECT_EQ(device->stats().backendErrors, 0u);
  delete device;
  pf::destroyWindow(window);
  pf::unregisterClass(L"Present_Test", cls.instance);
}

// Draws copy their vertices into a stream buffer of a few megabytes that is
// reused from the front when full. After tens of megabytes, in draws of
// different strides, with index ranges that start past vertex 0 and with one
// draw larger than the whole buffer, each draw must still show its own
// vertices: each fills one pixel column with its own colour, its last quad
// the only one on screen.
TEST_P(GlDeviceBothWays, StreamedDrawsKeepTheirOwnVerticesAcrossManyMegabytes) {
  struct PaddedVertex {
    ScreenVertex v;
    std::uint32_t pad;
  };
  auto colourOf = [](int column) {
    return 0xFF000000u | std::uint32_t(column * 37 % 256) << 16 |
           std::uint32_t(column * 91 % 256) << 8 | std::uint32_t(255 - column * 5);
  };
  // Six vertices (two triangles) per quad; every quad but the last off screen.
  auto quads = [&](int column, int count) {
    std::vector<ScreenVertex> v;
    v.reserve(std::size_t(count) * 6);
    for (int q = 0; q < count; ++q) {
      const bool shown = q == count - 1;
      const float l = shown ? float(column) - 0.5f : -100.0f, r = l + 1.0f;
      const std::uint32_t c = shown ? colourOf(column) : 0xFFFFFFFFu;
      const ScreenVertex tl{l, -0.5f, 0, 1, c, 0, 0}, tr{r, -0.5f, 0, 1, c, 0, 0},
          bl{l, 63.5f, 0, 1, c, 0, 0}, br{r, 63.5f, 0, 1, c, 0, 0};
      for (const ScreenVertex& x : {tl, tr, bl, tr, bl, br}) v.push_back(x);
    }
    return v;
  };
  ASSERT_EQ(m_device->clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0), Result::Ok);
  ASSERT_EQ(m_device->setVertexShader(kScreenFormat), Result::Ok);
  int column = 0;
  // About 1.2 MB each: the 4 MB buffer starts again from the front every
  // few draws, and the free rest never holds a whole draw.
  for (; column < 24; ++column) {
    const auto v = quads(column, 7500);
    ASSERT_EQ(m_device->drawPrimitiveUP(PrimitiveType::TriangleList, 15000, v.data(),
                                        sizeof(ScreenVertex)),
              Result::Ok);
    if (column % 4 != 3) continue;
    // Between them: an indexed draw of another stride whose indices address
    // only the last quad of its vertices.
    ++column;
    const auto plain = quads(column, 2000);
    std::vector<PaddedVertex> padded;
    for (const ScreenVertex& x : plain) padded.push_back({x, 0});
    const std::uint16_t first = std::uint16_t(padded.size() - 6);
    std::uint16_t indices[6];
    for (std::uint16_t k = 0; k < 6; ++k) indices[k] = std::uint16_t(first + k);
    ASSERT_EQ(
        m_device->drawIndexedPrimitiveUP(PrimitiveType::TriangleList, first, 6, 2, indices,
                                         IndexFormat::Index16, padded.data(), sizeof(PaddedVertex)),
        Result::Ok);
  }
  // One draw of 7 MB, more than the whole buffer.
  const auto big = quads(column, 42000);
  ASSERT_EQ(m_device->drawPrimitiveUP(PrimitiveType::TriangleList, 84000, big.data(),
                                      sizeof(ScreenVertex)),
            Result::Ok);
  ++column;
  const auto after = quads(column, 10);
  ASSERT_EQ(m_device->drawPrimitiveUP(PrimitiveType::TriangleList, 20, after.data(),
                                      sizeof(ScreenVertex)),
            Result::Ok);
  const auto p = pixels();
  for (int c = 0; c <= column; ++c) {
    EXPECT_EQ(at(p, c, 0), colourOf(c)) << "column " << c;
    EXPECT_EQ(at(p, c, 63), colourOf(c)) << "column " << c;
  }
  EXPECT_EQ(at(p, column + 1, 32), 0xFF000000u);
}

// A stream buffer starts small and grows when it comes round to what the
// same frame wrote: draws smaller than the buffer, tens of them in one frame,
// make it grow twice while earlier draws still read the old buffers, and
// every draw must still show its own vertices (its own colour in its own
// pixel column, its last quad the only one on screen).
TEST_P(GlDeviceBothWays, StreamedDrawsKeepTheirOwnVerticesWhileTheBufferGrows) {
  auto colourOf = [](int column) {
    return 0xFF000000u | std::uint32_t(column * 53 % 256) << 16 |
           std::uint32_t(255 - column * 3) << 8 | std::uint32_t(column * 29 % 256);
  };
  ASSERT_EQ(m_device->clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0), Result::Ok);
  ASSERT_EQ(m_device->setVertexShader(kScreenFormat), Result::Ok);
  constexpr int kColumns = 48;
  constexpr int kQuads = 1000;  // 112 or 168 KB of vertices a draw, 6.7 MB in all
  for (int column = 0; column < kColumns; ++column) {
    std::vector<ScreenVertex> v;
    std::vector<std::uint16_t> indices;
    for (int q = 0; q < kQuads; ++q) {
      const bool shown = q == kQuads - 1;
      const float l = shown ? float(column) - 0.5f : -100.0f, r = l + 1.0f;
      const std::uint32_t c = shown ? colourOf(column) : 0xFFFFFFFFu;
      const auto base = std::uint16_t(v.size());
      v.push_back({l, -0.5f, 0, 1, c, 0, 0});
      v.push_back({r, -0.5f, 0, 1, c, 0, 0});
      v.push_back({l, 63.5f, 0, 1, c, 0, 0});
      v.push_back({r, 63.5f, 0, 1, c, 0, 0});
      for (int k : {0, 1, 2, 1, 2, 3}) indices.push_back(std::uint16_t(base + k));
    }
    // Every other draw indexed, its indices streamed beside the vertices.
    if (column % 2) {
      ASSERT_EQ(m_device->drawIndexedPrimitiveUP(
                    PrimitiveType::TriangleList, 0, std::uint32_t(v.size()), 2 * kQuads,
                    indices.data(), IndexFormat::Index16, v.data(), sizeof(ScreenVertex)),
                Result::Ok);
    } else {
      std::vector<ScreenVertex> list;
      for (std::uint16_t i : indices) list.push_back(v[i]);
      ASSERT_EQ(m_device->drawPrimitiveUP(PrimitiveType::TriangleList, 2 * kQuads, list.data(),
                                          sizeof(ScreenVertex)),
                Result::Ok);
    }
  }
  const auto p = pixels();
  for (int c = 0; c < kColumns; ++c) {
    EXPECT_EQ(at(p, c, 0), colourOf(c)) << "column " << c;
    EXPECT_EQ(at(p, c, 63), colourOf(c)) << "column " << c;
  }
  EXPECT_EQ(at(p, kColumns, 32), 0xFF000000u);
}

// Two quads in one vertex array, pixels [0,16) and [16,32) across: each
// indexed draw reads only its index range, with the texture bound for it.
TEST_P(GlDeviceBothWays, IndexedDrawsReadTheirRangeWithTheTextureBoundForEach) {
  std::vector<ScreenVertex> v;
  for (float x0 : {0.0f, 16.0f}) {
    const float x1 = x0 + 16.0f - 0.5f, l = x0 - 0.5f, b = 16.0f - 0.5f;
    v.push_back({l, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0});
    v.push_back({x1, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0});
    v.push_back({l, b, 0, 1, 0xFFFFFFFF, 0, 1});
    v.push_back({x1, b, 0, 1, 0xFFFFFFFF, 1, 1});
  }
  const std::uint16_t left[6] = {0, 1, 2, 1, 2, 3};
  const std::uint16_t right[6] = {4, 5, 6, 5, 6, 7};
  const std::uint32_t blueTexels[4] = {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
  const std::uint32_t yellowTexels[4] = {0xFFFFFF00, 0xFFFFFF00, 0xFFFFFF00, 0xFFFFFF00};
  Texture* blue = makeTexture(2, 2, Format::A8R8G8B8, blueTexels);
  Texture* yellow = makeTexture(2, 2, Format::A8R8G8B8, yellowTexels);
  auto draw = [&](std::uint32_t first, const std::uint16_t* indices) {
    return m_device->drawIndexedPrimitiveUP(PrimitiveType::TriangleList, first, 4, 2, indices,
                                            IndexFormat::Index16, v.data(), sizeof(ScreenVertex));
  };
  ASSERT_EQ(m_device->clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0), Result::Ok);
  ASSERT_EQ(m_device->setVertexShader(kScreenFormat), Result::Ok);
  // The texture alone gives the colour, so a combiner lost on a texture change shows.
  m_device->setTextureStageState(0, StageState::ColorOp, u32(TexOp::SelectArg1));
  m_device->setTextureStageState(0, StageState::ColorArg1, TA_TEXTURE);

  m_device->setTexture(0, blue);
  ASSERT_EQ(draw(4, right), Result::Ok);
  auto p = pixels();
  EXPECT_EQ(at(p, 24, 8), 0xFF0000FFu);
  EXPECT_EQ(at(p, 8, 8), 0xFF000000u) << "vertices below the range drawn";

  v[4].color = v[5].color = v[6].color = v[7].color = 0xFF00FF00;  // ignored by the combiner
  m_device->setTexture(0, yellow);
  ASSERT_EQ(draw(0, left), Result::Ok);
  m_device->setTexture(0, blue);
  ASSERT_EQ(draw(4, right), Result::Ok);
  p = pixels();
  EXPECT_EQ(at(p, 8, 8), 0xFFFFFF00u);
  EXPECT_EQ(at(p, 24, 8), 0xFF0000FFu);

  // Indices outside the declared range are refused.
  EXPECT_EQ(m_device->drawIndexedPrimitiveUP(PrimitiveType::TriangleList, 4, 3, 2, right,
                                             IndexFormat::Index16, v.data(), sizeof(ScreenVertex)),
            Result::InvalidCall);
  m_device->setTexture(0, nullptr);
  blue->release();
  yellow->release();
}

}  // namespace
