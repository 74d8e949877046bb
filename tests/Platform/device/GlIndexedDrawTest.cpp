// Indexed draws from memory on the OpenGL device: the index range a draw uses
// and the texture bound for it, checked by the pixels read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../../../Platform/src/device/gfxSdlGl.h"
#include "Platform/device/gfxDevice.h"

using namespace pf::gfx;

namespace {

// Checks that indexed draws from caller memory pick the right vertices and the right texture, by
// reading pixels back from a 32 by 16 window. The fixture opens a new OpenGL device for the test,
// turns lighting, culling and depth off so that nothing else affects a pixel, and owns the
// textures made through its helper. The test draws the right half alone, then both halves with
// different textures, and compares one pixel inside each half. Teardown releases the textures and
// reads the error count while the device still exists.
constexpr std::uint32_t kW = 32, kH = 16;

struct ScreenVertex {
  float x, y, z, rhw;
  std::uint32_t color;
  float u, v;
};
// Must describe ScreenVertex field by field: four position floats, one packed colour and one
// texture coordinate pair, 28 bytes in all, which the draws pass as their stride.
constexpr std::uint32_t kScreenFormat = FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1;

std::uint32_t u32(auto e) { return static_cast<std::uint32_t>(e); }

class GlIndexedDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PresentParams p;
    p.backBufferWidth = kW;
    p.backBufferHeight = kH;
    // A fatal failure here skips the test body, but TearDown still runs.
    ASSERT_EQ(createOpenGlDeviceWithOwnWindow(p, &m_device), Result::Ok)
        << "no OpenGL context (SDL_VIDEODRIVER=offscreen expected)";
    m_device->setRenderState(RenderState::Lighting, 0);
    m_device->setRenderState(RenderState::CullMode, u32(Cull::None));
    m_device->setRenderState(RenderState::ZEnable, 0);
  }
  void TearDown() override {
    for (Texture* t : m_textures) t->release();
    // The pointer is still null when device creation failed, hence the test before reading the
    // count.
    EXPECT_EQ(m_device ? m_device->stats().backendErrors : 0u, 0u);
    delete m_device;
  }

  Texture* solidTexture(std::uint32_t argb) {
    Texture* t = nullptr;
    EXPECT_EQ(m_device->createTexture(2, 2, 1, 0, Format::A8R8G8B8, Pool::Managed, &t), Result::Ok);
    LockedRect lock;
    EXPECT_EQ(t->lockRect(0, lock, nullptr, 0), Result::Ok);
    for (int y = 0; y < 2; ++y) {
      // The pitch counts bytes, so the row is found on a byte pointer before the cast to pixels.
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(lock.bits) +
                                                   std::size_t(y) * lock.pitch);
      row[0] = row[1] = argb;
    }
    EXPECT_EQ(t->unlockRect(0), Result::Ok);
    m_textures.push_back(t);
    return t;
  }

  // Each call copies the whole back buffer, and at() throws if the coordinates fall outside it.
  std::uint32_t pixel(int x, int y) {
    std::vector<std::uint32_t> out;
    std::uint32_t w = 0, h = 0;
    EXPECT_EQ(m_device->readBackBuffer(out, w, h), Result::Ok);
    return out.at(std::size_t(y) * w + std::size_t(x));
  }

  Device* m_device = nullptr;
  std::vector<Texture*> m_textures;
};

// Two quads in one vertex array: pixels [0,16) and [16,32) of the width.
TEST_F(GlIndexedDrawTest, DrawsReadTheirIndexRangeWithTheTextureBoundForEach) {
  std::vector<ScreenVertex> v;
  for (float x0 : {0.0f, 16.0f}) {
    // Shifting by half a pixel keeps the edges between pixel centres: for x0 = 16 they lie at 15.5
    // and 31.5, which covers columns 16 to 31.
    const float x1 = x0 + 16.0f - 0.5f, l = x0 - 0.5f, b = kH - 0.5f;
    v.push_back({l, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0});
    v.push_back({x1, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0});
    v.push_back({l, b, 0, 1, 0xFFFFFFFF, 0, 1});
    v.push_back({x1, b, 0, 1, 0xFFFFFFFF, 1, 1});
  }
  const std::uint16_t left[6] = {0, 1, 2, 1, 2, 3};
  // These count from the start of the whole array, not from the range's first vertex. Index 7 is
  // also what falls outside the last draw's declared range of 4 to 6.
  const std::uint16_t right[6] = {4, 5, 6, 5, 6, 7};
  Texture* blue = solidTexture(0xFF0000FF);
  Texture* yellow = solidTexture(0xFFFFFF00);
  ASSERT_EQ(m_device->clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0), Result::Ok);
  ASSERT_EQ(m_device->setVertexShader(kScreenFormat), Result::Ok);
  // The texture alone gives the colour, so a combiner lost on a texture change shows.
  m_device->setTextureStageState(0, StageState::ColorOp, u32(TexOp::SelectArg1));
  m_device->setTextureStageState(0, StageState::ColorArg1, TA_TEXTURE);

  m_device->setTexture(0, blue);
  ASSERT_EQ(m_device->drawIndexedPrimitiveUP(PrimitiveType::TriangleList, 4, 4, 2, right,
                                             IndexFormat::Index16, v.data(), sizeof(ScreenVertex)),
            Result::Ok);
  EXPECT_EQ(pixel(24, 8), 0xFF0000FFu);
  EXPECT_EQ(pixel(8, 8), 0xFF000000u) << "vertices below the range drawn";

  // White vertices multiplied by the texture would look the same as the texture alone. Green times
  // blue gives black, so a lost SelectArg1 would now change pixel (24, 8).
  v[4].color = v[5].color = v[6].color = v[7].color = 0xFF00FF00;  // ignored by the combiner
  m_device->setTexture(0, yellow);
  ASSERT_EQ(m_device->drawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 4, 2, left,
                                             IndexFormat::Index16, v.data(), sizeof(ScreenVertex)),
            Result::Ok);
  // No pixel is read between the two draws, so each must keep the texture bound when it was
  // issued.
  m_device->setTexture(0, blue);
  ASSERT_EQ(m_device->drawIndexedPrimitiveUP(PrimitiveType::TriangleList, 4, 4, 2, right,
                                             IndexFormat::Index16, v.data(), sizeof(ScreenVertex)),
            Result::Ok);
  EXPECT_EQ(pixel(8, 8), 0xFFFFFF00u);
  EXPECT_EQ(pixel(24, 8), 0xFF0000FFu);

  // Indices outside the declared range are refused.
  EXPECT_EQ(m_device->drawIndexedPrimitiveUP(PrimitiveType::TriangleList, 4, 3, 2, right,
                                             IndexFormat::Index16, v.data(), sizeof(ScreenVertex)),
            Result::InvalidCall);
  // Unbinds the texture before TearDown releases the fixture's references.
  m_device->setTexture(0, nullptr);
}

}  // namespace
