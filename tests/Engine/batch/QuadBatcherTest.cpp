// The quad batcher on plain memory: tessellation, the batching rule and the
// capacity limit.
#include <gtest/gtest.h>

#include "RectQuad.h"

#include <vector>

#include "graphics/MeshBatch.h"
#include "graphics/QuadBatch.h"

namespace {

using namespace Engine;

using batchtest::rectQuad;

// Quads are fed to a batcher that writes into two plain vectors, and the tests then check the
// vertices, indices and batches it produced. Each test opens the buffers, adds quads, and closes
// the batcher before looking at the batch list. The batcher is given raw pointers into the
// vectors, so they must not be resized while it is adding.
class QuadBatcherTest : public ::testing::Test {
 protected:
  // Makes room for that many undivided quads, at 4 vertices and 6 indices each. The 0xEEEE filler
  // is far above the vertex numbers expected here, so an index left unwritten fails the
  // comparisons.
  void open(unsigned quads = 64) {
    m_vertices.assign(quads * 4, QuadVertex{});
    m_indices.assign(quads * 6, 0xEEEE);
    m_batcher.open(m_vertices.data(), quads * 4, m_indices.data(), quads * 6);
  }
  bool add(const SpriteQuad& q, std::uint32_t flags = 0, pf::gfx::Texture* t = nullptr) {
    return m_batcher.addQuad(q, t, 1.0f, 1.0f, flags, 0, m_window);
  }
  std::vector<QuadVertex> m_vertices;
  std::vector<std::uint16_t> m_indices;
  cQuadBatcher m_batcher;
  QuadPlacement m_window;
};

TEST_F(QuadBatcherTest, EqualQuadsShareOneBatch) {
  open();
  add(rectQuad(0, 0, 10, 10));
  add(rectQuad(20, 0, 30, 10));
  m_batcher.close();
  ASSERT_EQ(m_batcher.batches().size(), 1u);
  const QuadBatch& b = m_batcher.batches()[0];
  EXPECT_EQ(b.vertexCount, 8u);
  EXPECT_EQ(b.triangleCount, 4u);
  EXPECT_EQ(b.startIndex, 0u);
  EXPECT_EQ(m_batcher.frameIndices(), 12u);
  // Corners run top left, top right, bottom left, bottom right, so one quad is the triangles 0,2,1
  // and 1,2,3; the second quad repeats them 4 higher.
  const std::vector<std::uint16_t> expected = {0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7};
  EXPECT_EQ(std::vector<std::uint16_t>(m_indices.begin(), m_indices.begin() + 12), expected);
  // Half-pixel shift in a window.
  EXPECT_FLOAT_EQ(m_vertices[0].x, -0.5f);
  EXPECT_FLOAT_EQ(m_vertices[3].y, 9.5f);
}

TEST_F(QuadBatcherTest, SubdividedQuadInterpolatesCornersAndColours) {
  open();
  SpriteQuad q = rectQuad(0, 0, 20, 40);
  q.subdivisions = 2;
  q.corners[0].color = 0xFF000000u;
  q.corners[1].color = 0xFFFF0000u;
  q.corners[2].color = 0xFF00FF00u;
  q.corners[3].color = 0xFF0000FFu;
  q.tu1 = 0.5f;
  ASSERT_TRUE(add(q));
  m_batcher.close();
  ASSERT_EQ(m_batcher.batches().size(), 1u);
  // Two subdivisions halve each side: 3 x 3 vertices, and 4 cells of 2 triangles, hence 24
  // indices.
  EXPECT_EQ(m_batcher.batches()[0].vertexCount, 9u);
  EXPECT_EQ(m_batcher.batches()[0].triangleCount, 8u);
  EXPECT_EQ(m_batcher.frameIndices(), 24u);
  // Vertices run row by row, so number 4 is the middle one: x = 20 / 2 - 0.5 and y = 40 / 2 - 0.5.
  // Each colour channel is 255 in just one corner, and 255 / 4 = 63.75 rounds to 0x40.
  const QuadVertex& centre = m_vertices[4];
  EXPECT_FLOAT_EQ(centre.x, 9.5f);
  EXPECT_FLOAT_EQ(centre.y, 19.5f);
  EXPECT_EQ(centre.color, 0xFF404040u);  // the average of the four corners
  EXPECT_FLOAT_EQ(centre.u, 0.25f);
  EXPECT_FLOAT_EQ(centre.v, 0.5f);
  for (int k = 0; k < 24; ++k) EXPECT_LT(m_indices[k], 9u);
}

TEST_F(QuadBatcherTest, KeyChangesAndMeshesSplitBatches) {
  open();
  // A made-up address that serves only as a key different from null; nothing may read through it.
  auto* texA = reinterpret_cast<pf::gfx::Texture*>(0x1000);
  MeshRenderInfo mesh;
  add(rectQuad(0, 0, 1, 1), 0, texA);
  add(rectQuad(0, 0, 1, 1), 0, texA);
  add(rectQuad(0, 0, 1, 1), kRenderLinear, texA);     // flags differ
  add(rectQuad(0, 0, 1, 1), kRenderLinear, nullptr);  // texture differs
  m_batcher.pushMesh(&mesh, 0);
  add(rectQuad(0, 0, 1, 1), 0, nullptr);  // after a mesh, always new
  m_batcher.close();
  const auto& b = m_batcher.batches();
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[0].vertexCount, 8u);
  EXPECT_EQ(b[1].startIndex, 12u);
  EXPECT_EQ(b[1].baseVertex, 8u);
  EXPECT_EQ(b[1].flags, kRenderLinear);
  EXPECT_EQ(b[2].texture, nullptr);
  EXPECT_EQ(b[2].startIndex, 18u);
  EXPECT_EQ(b[3].mesh, &mesh);
  EXPECT_EQ(b[3].triangleCount, 0u);
  EXPECT_EQ(b[4].mesh, nullptr);
  // Four quads came before, which is 16 vertices and 24 indices; the mesh in between took nothing
  // from either buffer.
  EXPECT_EQ(b[4].baseVertex, 16u);
  EXPECT_EQ(b[4].startIndex, 24u);
}

TEST_F(QuadBatcherTest, FullscreenMapsIntoTheCentredArea) {
  open();
  QuadPlacement full{true, 1.40625f, 1.40625f, 240.0f, 0.0f};
  m_batcher.addQuad(rectQuad(0, 0, 10, 10), nullptr, 1, 1, 0, 0, full);
  EXPECT_FLOAT_EQ(m_vertices[0].x, 240.0f);
  EXPECT_FLOAT_EQ(m_vertices[0].y, 0.0f);
  // Scale, then offset, without the half-pixel shift of a window: 10 * 1.40625 + 240 = 254.0625.
  EXPECT_FLOAT_EQ(m_vertices[3].x, 254.0625f);
  EXPECT_FLOAT_EQ(m_vertices[3].y, 14.0625f);
}

TEST_F(QuadBatcherTest, QuadsBeyondTheBuffersAreDroppedAndNothingSpills) {
  open(2);
  EXPECT_TRUE(add(rectQuad(0, 0, 1, 1)));
  EXPECT_TRUE(add(rectQuad(0, 0, 1, 1)));
  EXPECT_FALSE(add(rectQuad(0, 0, 1, 1)));
  SpriteQuad big = rectQuad(0, 0, 1, 1);
  big.subdivisions = 1 << 20;  // would overflow the 16-bit indices
  EXPECT_FALSE(add(big));
  big.subdivisions = -3;
  EXPECT_FALSE(add(big));
  m_batcher.close();
  ASSERT_EQ(m_batcher.batches().size(), 1u);
  EXPECT_EQ(m_batcher.batches()[0].triangleCount, 4u);
  // With no buffers at all nothing is added.
  m_batcher.open(nullptr, 0, nullptr, 0);
  EXPECT_FALSE(add(rectQuad(0, 0, 1, 1)));
}

TEST_F(QuadBatcherTest, SubdivisionZeroAddsOneVertexAndNoTriangles) {
  open();
  SpriteQuad q = rectQuad(0, 0, 1, 1);
  q.subdivisions = 0;
  add(q);
  // One subdivision fewer than a plain quad leaves a 1 x 1 grid of vertices and no cell to fill.
  // That vertex still takes its place, so the next batch starts at vertex 1.
  EXPECT_EQ(m_batcher.frameVertices(), 1u);
  EXPECT_EQ(m_batcher.frameIndices(), 0u);
  add(rectQuad(0, 0, 1, 1), kRenderOpaque);  // still part of the batching rule
  m_batcher.close();
  ASSERT_EQ(m_batcher.batches().size(), 2u);
  EXPECT_EQ(m_batcher.batches()[1].baseVertex, 1u);
}

}  // namespace
