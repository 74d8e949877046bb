// The recording device, draw validation, the matrix helpers and texture
// creation from pixels (all without a display).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/device/gfxMath.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "Platform/device/gfxTextureLoad.h"
#include "TestSupport.h"

using namespace pf::gfx;

namespace {

using test::u32;

// Tests the parts of the graphics layer that need no display. The recording device logs calls with
// their arguments and state, so tests compare the log, the counters and the result codes instead
// of pixels. Its fixture gives each test a new device and can bind a vertex and an index buffer,
// which the draw tests then read within or beyond their limits. The other tests check device loss
// and reset, reference counts, matrix results against hand-computed points, and textures built
// from a generated image.
struct RecordedVertex {
  float x, y, z;
  std::uint32_t color;
  float u, v;
};
constexpr std::uint32_t kFormat = FVF_XYZ | FVF_DIFFUSE | FVF_TEX1;

class RecordingDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { m_device = createRecordingDeviceForTests(PresentParams{}); }
  void TearDown() override { delete m_device; }

  // A vertex buffer of n vertices and an index buffer of the given indices, bound.
  void bindBuffers(unsigned n, const std::vector<std::uint16_t>& indices) {
    VertexBuffer* vb = nullptr;
    IndexBuffer* ib = nullptr;
    // A failed ASSERT in this helper returns only from the helper; the calling test goes on.
    ASSERT_EQ(m_device->createVertexBuffer(n * sizeof(RecordedVertex), USAGE_WRITEONLY, kFormat,
                                           Pool::Managed, &vb),
              Result::Ok);
    ASSERT_EQ(
        m_device->createIndexBuffer(static_cast<std::uint32_t>(indices.size() * 2), USAGE_WRITEONLY,
                                    IndexFormat::Index16, Pool::Managed, &ib),
        Result::Ok);
    void* data = nullptr;
    // The lock has to span the whole buffer, since the copy writes all the indices, and it ends
    // before the buffer is bound for drawing.
    ASSERT_EQ(ib->lock(0, 0, &data, LOCK_DISCARD), Result::Ok);
    std::memcpy(data, indices.data(), indices.size() * 2);
    ASSERT_EQ(ib->unlock(), Result::Ok);
    m_device->setStreamSource(0, vb, sizeof(RecordedVertex));
    m_device->setIndices(ib, 0);
    // The device holds its own references.
    EXPECT_EQ(vb->release(), 1u);
    EXPECT_EQ(ib->release(), 1u);
  }

  RecordingDevice* m_device = nullptr;
};

TEST_F(RecordingDeviceTest, RecordsAScriptedFrameInOrder) {
  Texture* t = nullptr;
  ASSERT_EQ(m_device->createTexture(8, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, &t), Result::Ok);
  bindBuffers(4, {0, 1, 2, 1, 3, 2});
  // Drops the calls logged by the setup above, so the log starts at beginScene.
  m_device->clearCalls();

  m_device->beginScene();
  m_device->setRenderState(RenderState::ZEnable, 0);
  m_device->setRenderState(RenderState::ZEnable, 0);  // unchanged: recorded, not written
  m_device->setTexture(0, t);
  m_device->setVertexShader(kFormat);
  m_device->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 0, 2);
  const RecordedVertex fan[3] = {
      {0, 0, 0, 0xFF000000, 0, 0}, {1, 0, 0, 0xFF000000, 0, 0}, {1, 1, 0, 0xFF000000, 0, 0}};
  // A fan needs two vertices more than it has triangles, so one triangle reads all three.
  m_device->drawPrimitiveUP(PrimitiveType::TriangleFan, 1, fan, sizeof(RecordedVertex));
  m_device->endScene();
  m_device->present();

  const auto& calls = m_device->calls();
  const CallKind expected[] = {
      CallKind::BeginScene,      CallKind::SetRenderState,  CallKind::SetRenderState,
      CallKind::SetTexture,      CallKind::SetVertexShader, CallKind::DrawIndexedPrimitive,
      CallKind::DrawPrimitiveUP, CallKind::EndScene,        CallKind::Present};
  // Stops the test on a length mismatch, which keeps the loop from indexing past the end of
  // expected.
  ASSERT_EQ(calls.size(), std::size(expected));
  for (std::size_t i = 0; i < calls.size(); ++i)
    EXPECT_EQ(calls[i].kind, expected[i]) << i << ": " << calls[i].describe();
  EXPECT_TRUE(calls[1].changed);
  EXPECT_FALSE(calls[2].changed);
  EXPECT_EQ(calls[1].a, u32(RenderState::ZEnable));
  EXPECT_EQ(m_device->count(CallKind::SetRenderState), 2u);
  // Draws carry the texture and shader in force and what they drew.
  EXPECT_EQ(calls[5].object, t);
  EXPECT_EQ(calls[5].shader, kFormat);
  // These match the primitive count 2 and the vertex count 4 passed to the indexed draw.
  EXPECT_EQ(calls[5].b, 2u);
  EXPECT_EQ(calls[5].e, 4u);
  // The log keeps the vertex bytes of a draw from memory: 3 vertices of 24 bytes, 72 in all.
  EXPECT_EQ(calls[6].vertices.size(), 3 * sizeof(RecordedVertex));
  EXPECT_EQ(m_device->stats().drawCalls, 2u);
  // Two triangles from the indexed draw and one from the fan.
  EXPECT_EQ(m_device->stats().primitives, 3u);
  // The bound stage holds a reference, so it must be cleared before the last release can return 0.
  // The pointer kept in the log does not count as one.
  m_device->setTexture(0, nullptr);
  EXPECT_EQ(t->release(), 0u);
}

TEST_F(RecordingDeviceTest, DrawsOutsideTheBuffersAreRefused) {
  bindBuffers(4, {0, 1, 2, 1, 3, 7});  // index 7 lies past the four vertices
  m_device->setVertexShader(kFormat);
  // One triangle reads only indices 0, 1 and 2, so the bad index 7 is not reached. Two triangles
  // read all six and are refused.
  EXPECT_EQ(m_device->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 0, 1), Result::Ok);
  EXPECT_EQ(m_device->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 0, 2),
            Result::InvalidCall);
  // Start 3 plus six indices makes 9, but the buffer holds 6.
  EXPECT_EQ(m_device->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 3, 2),
            Result::InvalidCall);  // runs past the index buffer
  // First vertex 2 plus 4 vertices makes 6, but the buffer holds 4.
  EXPECT_EQ(m_device->drawIndexedPrimitive(PrimitiveType::TriangleList, 2, 4, 0, 1),
            Result::InvalidCall);  // vertex range past the vertex buffer
  // Start 2 plus three vertices needs 5 of the 4 present, while the strip of two triangles below
  // uses exactly 4.
  EXPECT_EQ(m_device->drawPrimitive(PrimitiveType::TriangleList, 2, 1), Result::InvalidCall);
  EXPECT_EQ(m_device->drawPrimitive(PrimitiveType::TriangleStrip, 0, 2), Result::Ok);
  // A stride shorter than the vertex format is refused.
  EXPECT_EQ(m_device->setVertexShader(kFormat | FVF_NORMAL), Result::Ok);
  // The normal adds 12 bytes, so the format needs 36 while the bound stride is 24. Setting the
  // format succeeds; the mismatch is found at the draw.
  EXPECT_EQ(m_device->drawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::InvalidCall);
  // Only the two accepted draws are counted; refused ones leave the counter alone.
  EXPECT_EQ(m_device->stats().drawCalls, 2u);
  // A locked buffer cannot be drawn from.
  void* data = nullptr;
  // Back to the format that fits the stride, so that the lock is the only reason left to refuse.
  m_device->setVertexShader(kFormat);
  VertexBuffer* vb = nullptr;
  m_device->createVertexBuffer(3 * sizeof(RecordedVertex), 0, kFormat, Pool::Managed, &vb);
  m_device->setStreamSource(0, vb, sizeof(RecordedVertex));
  ASSERT_EQ(vb->lock(0, 0, &data, 0), Result::Ok);
  // Locks do not nest: the second is refused, and the single unlock below makes the buffer
  // drawable again.
  EXPECT_EQ(vb->lock(0, 0, &data, 0), Result::InvalidCall);
  EXPECT_EQ(m_device->drawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::InvalidCall);
  vb->unlock();
  EXPECT_EQ(m_device->drawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::Ok);
  // Offset 40 plus 100 bytes ends at 140, past the buffer's 72.
  EXPECT_EQ(vb->lock(40, 100, &data, 0), Result::InvalidCall);  // past the end
  vb->release();
}

TEST_F(RecordingDeviceTest, LossIsReportedUntilResetWhichRestoresDefaults) {
  m_device->setRenderState(RenderState::Lighting, 0);
  // The argument tells whether the device may be reset yet: false reports DeviceLost, true reports
  // DeviceNotReset.
  m_device->simulateLoss(false);
  EXPECT_EQ(m_device->present(), Result::DeviceLost);
  EXPECT_EQ(m_device->testCooperativeLevel(), Result::DeviceLost);
  m_device->simulateLoss(true);
  EXPECT_EQ(m_device->testCooperativeLevel(), Result::DeviceNotReset);
  // Makes one reset fail even though the device is ready for it; the next one goes through.
  m_device->failNextResets(1);
  PresentParams p;
  p.backBufferWidth = 1024;
  p.backBufferHeight = 768;
  EXPECT_EQ(m_device->reset(p), Result::DeviceLost);
  EXPECT_EQ(m_device->reset(p), Result::Ok);
  EXPECT_EQ(m_device->testCooperativeLevel(), Result::Ok);
  EXPECT_EQ(m_device->present(), Result::Ok);
  // Lighting was set to 0 before the loss, so 1 shows the default came back. The viewport likewise
  // takes the new back buffer's size.
  EXPECT_EQ(m_device->getRenderState(RenderState::Lighting), 1u);
  EXPECT_EQ(m_device->getViewport().width, 1024u);
  EXPECT_EQ(m_device->presentParams().backBufferHeight, 768u);
}

TEST_F(RecordingDeviceTest, ResourcesOutliveTheirDevice) {
  Texture* t = nullptr;
  // A level count of 0 asks for the full mip chain.
  ASSERT_EQ(m_device->createTexture(4, 4, 0, 0, Format::R5G6B5, Pool::Managed, &t), Result::Ok);
  EXPECT_EQ(t->levelCount(), 3u);  // 4x4, 2x2, 1x1
  // Gives the device a reference of its own, which its destruction must drop for the final release
  // to return 0.
  m_device->setTexture(0, t);
  delete m_device;
  // TearDown deletes this pointer again, which is harmless only when it is null.
  m_device = nullptr;
  LockedRect lock;
  EXPECT_EQ(t->lockRect(2, lock, nullptr, 0), Result::Ok);
  EXPECT_EQ(t->unlockRect(2), Result::Ok);
  EXPECT_EQ(t->release(), 0u);
}

TEST(GfxMath, OrthoOffCentreMapsTheScreenBoxToClipSpace) {
  // Bottom is 600 and top is 0, so screen y grows downwards while clip y grows upwards. Depth
  // -8000 to 8000 maps to 0 to 1.
  const Matrix m = matrixOrthoOffCenterLH(0, 800, 600, 0, -8000, 8000);
  const Vector3 topLeft = transformCoord({0, 0, -8000}, m);
  const Vector3 bottomRight = transformCoord({800, 600, 8000}, m);
  EXPECT_FLOAT_EQ(topLeft.x, -1.0f);
  EXPECT_FLOAT_EQ(topLeft.y, 1.0f);
  EXPECT_FLOAT_EQ(topLeft.z, 0.0f);
  EXPECT_FLOAT_EQ(bottomRight.x, 1.0f);
  EXPECT_FLOAT_EQ(bottomRight.y, -1.0f);
  EXPECT_FLOAT_EQ(bottomRight.z, 1.0f);
  // Scale then translate, in that order, and the transpose swaps rows and columns.
  const Matrix st = matrixMultiply(matrixScaling(2, 3, 1), matrixTranslation(10, 20, 0));
  // Scaling first gives 1 * 2 + 10 = 12 and 1 * 3 + 20 = 23; translating first would give 22 and
  // 63.
  const Vector3 p = transformCoord({1, 1, 0}, st);
  EXPECT_FLOAT_EQ(p.x, 12.0f);
  EXPECT_FLOAT_EQ(p.y, 23.0f);
  // The x translation sits in m[3][0], the row-vector layout, and so lands in m[0][3] after the
  // transpose.
  EXPECT_FLOAT_EQ(matrixTranspose(st).m[0][3], 10.0f);
}

TEST(TextureFromPixels, PowerOfTwoPaddingColourKeyAndMipChain) {
  RecordingDevice* device = createRecordingDeviceForTests(PresentParams{});
  // Rows 4 bytes longer than the image's: the pitch must be honoured.
  constexpr std::uint32_t kPitch = 100 * 4 + 4;
  // The filler 0xEE stays in the 4 spare bytes of each row, so a loader that assumed 400-byte rows
  // would drift into it.
  std::vector<std::uint8_t> image(kPitch * 50, 0xEE);
  for (std::size_t y = 0; y < 50; ++y)
    for (std::size_t x = 0; x < 100; ++x) {
      std::uint8_t* p = &image[y * kPitch + x * 4];
      p[0] = 0x10;                          // B
      p[1] = 0x20;                          // G
      // Red holds the row number, so a pixel taken from the wrong row shows in its value.
      p[2] = static_cast<std::uint8_t>(y);  // R
      p[3] = 0xFF;                          // A
    }
  // Bytes in B, G, R, A order; as a 32-bit value this equals the colour key 0xFFFF00FF. It goes at
  // column 5, row 10, which lies inside even the smallest texture tested.
  const std::uint8_t magenta[4] = {0xFF, 0x00, 0xFF, 0xFF};
  std::memcpy(&image[10 * kPitch + 5 * 4], magenta, 4);

  // A full mip chain, and the single level most pictures get; a texture of
  // its own size smaller than the image keeps the top-left part.
  const struct {
    // A width and height of 0 let the loader choose: 100 by 50 rounds up to 128 by 64, and halving
    // 128 down to 1 gives 8 levels.
    std::uint32_t levels, width, height;
    bool powerOfTwo;
    std::uint32_t wantWidth, wantHeight, wantLevels;
  } rows[] = {
      {0, 0, 0, true, 128, 64, 8}, {1, 0, 0, true, 128, 64, 1}, {1, 64, 32, false, 64, 32, 1}};
  for (const auto& r : rows) {
    TextureLoadOptions o;
    o.powerOfTwo = r.powerOfTwo;
    o.levels = r.levels;
    o.width = r.width;
    o.height = r.height;
    o.colorKey = 0xFFFF00FF;
    Texture* t = nullptr;
    ImageInfo info;
    const std::string row =
        "levels " + std::to_string(r.levels) + ", width " + std::to_string(r.width);
    ASSERT_EQ(createTextureFromPixels(*device, image.data(), 100, 50, kPitch, o, &t, &info),
              Result::Ok)
        << row;
    EXPECT_EQ(info.width, 100u);
    EXPECT_EQ(info.height, 50u);
    SurfaceDesc desc;
    t->getLevelDesc(0, desc);
    EXPECT_EQ(desc.width, r.wantWidth) << row;
    EXPECT_EQ(desc.height, r.wantHeight) << row;
    EXPECT_EQ(t->levelCount(), r.wantLevels) << row;
    LockedRect lock;
    ASSERT_EQ(t->lockRect(0, lock, nullptr, LOCK_READONLY), Result::Ok);
    // Reads through the lock, so it may be called only until unlockRect below.
    auto pixel = [&](std::uint32_t x, std::uint32_t y) {
      std::uint32_t v;
      std::memcpy(&v, static_cast<std::uint8_t*>(lock.bits) + y * lock.pitch + x * 4, 4);
      return v;
    };
    // The last pixel that both the image and the texture have: (99, 49) in the padded texture,
    // expected as 0xFF312010, and (63, 31) in the cropped one, expected as 0xFF1F2010.
    const std::uint32_t right = std::min(desc.width, 100u) - 1,
                        bottom = std::min(desc.height, 50u) - 1;
    EXPECT_EQ(pixel(0, 0), 0xFF002010u) << row;
    EXPECT_EQ(pixel(right, bottom), 0xFF002010u | (bottom << 16)) << row;
    EXPECT_EQ(pixel(5, 10), 0x00FF00FFu) << row;  // the keyed pixel: transparent, colour kept
    if (desc.width > 100) {
      // padding right of the image
      EXPECT_EQ(pixel(100, 0), 0u) << row;
    }
    if (desc.height > 50) {
      // padding below it
      EXPECT_EQ(pixel(0, 50), 0u) << row;
    }
    t->unlockRect(0);
    t->release();
  }

  // Bad input is refused without a texture.
  TextureLoadOptions o;
  Texture* t = nullptr;
  // A row of 100 pixels takes 400 bytes, so a pitch of 399 is one too short.
  EXPECT_EQ(createTextureFromPixels(*device, image.data(), 100, 50, 399, o, &t),
            Result::InvalidCall);
  EXPECT_EQ(t, nullptr);
  EXPECT_EQ(createTextureFromPixels(*device, nullptr, 1, 1, 0, o, &t), Result::InvalidCall);
  delete device;
}

}  // namespace
