// Mesh file parsing, without a graphics device (no device buffers are made).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../../tools/meshfiles/MeshFileWriter.h"
#include "Engine/cError.h"
#include "resource/cMesh.h"

namespace {

using meshfiles::Vertex;

// Each x equals the vertex's index, so a vertex can be recognised in the raw bytes.
std::vector<Vertex> vertices(int n) {
  std::vector<Vertex> v(n);
  for (int i = 0; i < n; ++i) v[i].x = float(i);
  return v;
}

// Runs make() and gives the error text, or "loaded" if it returns. Only cError is caught; another
// exception escapes and fails the test.
std::string errorOf(auto make) {
  try {
    make();
  } catch (const Engine::cError& error) {
    return error.what();
  }
  return "loaded";
}

TEST(MeshParse, IndexRemainderIsDropped) {
  // Seven indices make two whole triangles, 6 x 2 = 12 bytes; the seventh is dropped without an
  // error.
  const auto bytes = meshfiles::writeMesh(0x102, vertices(4), {0, 1, 2, 0, 2, 3, 1});
  Engine::cMesh<0x102> mesh("m", bytes.data(), bytes.size());
  EXPECT_EQ(mesh.getTriangleCount(), 2u);
  EXPECT_EQ(mesh.getIndexData().size(), 12u);
  EXPECT_EQ(mesh.getVertexCount(), 4u);
  EXPECT_EQ(mesh.getVertexData().size(), 4u * 20u);
  EXPECT_EQ(*mesh.getVertexFormat(), 0x102u);
  EXPECT_EQ(mesh.getVertexSize(), 20u);
  // Null marks a mesh without skinning. A skinned mesh with no bind matrices returns an empty list
  // instead.
  EXPECT_EQ(mesh.getBindMatrices(), nullptr);
  EXPECT_EQ(mesh.getVertexRecord(0), nullptr);
  EXPECT_EQ(mesh.getType(), 5);
  // Vertex bytes are kept as written: the second vertex's x.
  float x;
  // Vertices are 20 bytes here, so the second starts at 20. Copying avoids reading a float through
  // a byte pointer.
  std::memcpy(&x, mesh.getVertexData().data() + 20, 4);
  EXPECT_EQ(x, 1.0f);
}

TEST(MeshParse, SkinnedMeshReadsBindMatricesAndRecords) {
  const auto bytes = meshfiles::skinnedStrip();
  Engine::cAniMesh mesh("strip", bytes.data(), bytes.size());
  ASSERT_NE(mesh.getBindMatrices(), nullptr);
  ASSERT_EQ(mesh.getBindMatrices()->size(), 2u);
  // Row 3 holds the translation: the second bone is bound at x = 1.
  EXPECT_EQ((*mesh.getBindMatrices())[1].m[3][0], 1.0f);
  EXPECT_EQ(mesh.getVertexSize(), 48u);
  EXPECT_EQ(mesh.getTriangleCount(), 4u);
  // The strip has six vertices, so 5 is the last valid record and 6 gives null. Records start out
  // as 32 zero bytes.
  auto* record = static_cast<const std::uint8_t*>(mesh.getVertexRecord(5));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(std::vector<std::uint8_t>(record, record + 32), std::vector<std::uint8_t>(32, 0));
  EXPECT_EQ(mesh.getVertexRecord(6), nullptr);

  // No bind matrices at all also loads.
  const auto bare = meshfiles::writeMesh(0x111C, vertices(3), {0, 1, 2}, {});
  Engine::cAniMesh none("bare", bare.data(), bare.size());
  ASSERT_NE(none.getBindMatrices(), nullptr);
  EXPECT_TRUE(none.getBindMatrices()->empty());
}

TEST(MeshParse, EveryCutInsideTheFileIsAnUnexpectedEnd) {
  for (const auto& bytes : {meshfiles::texturedQuad(), meshfiles::skinnedStrip()}) {
    // The two files differ in length, so the size is enough to tell which class must parse the
    // bytes.
    const bool skinned = bytes.size() == meshfiles::skinnedStrip().size();
    auto parse = [&](std::size_t size) {
      if (skinned)
        Engine::cAniMesh("m", bytes.data(), size);
      else
        Engine::cMesh<0x102>("m", bytes.data(), size);
    };
    // Starts at 4 so that the first signature is whole and each cut falls in what follows it.
    for (std::size_t size = 4; size < bytes.size(); ++size)
      EXPECT_EQ(errorOf([&] { parse(size); }), "Unexpected end of source") << "cut at " << size;
    EXPECT_EQ(errorOf([&] { parse(bytes.size()); }), "loaded");
    // Bytes after the last marker are ignored.
    std::vector<std::uint8_t> longer = bytes;
    // Seven extra bytes do not form a whole number of 4-byte fields, and the parser must not try
    // to read them.
    longer.resize(bytes.size() + 7, 0xAB);
    EXPECT_EQ(errorOf([&] {
                if (skinned)
                  Engine::cAniMesh("m", longer.data(), longer.size());
                else
                  Engine::cMesh<0x102>("m", longer.data(), longer.size());
              }),
              "loaded");
  }
}

TEST(MeshParse, BadSectionsAreRefused) {
  // Layout of this file: header 0 to 19, with the counts at 8 and 12 and the second marker at 16;
  // three 24-byte vertices from 20; marker at 92; three indices from 96; marker at 102.
  const auto quad = meshfiles::writeMesh(0x12, vertices(3), {0, 1, 2});
  auto patched = [](std::vector<std::uint8_t> bytes, std::size_t offset, const void* v,
                    std::size_t n) {
    // The bytes come in by value, so the shared good file stays intact for the next case.
    std::memcpy(bytes.data() + offset, v, n);
    return bytes;
  };
  // Multiplied by any element size above one byte, this count no longer fits in 32 bits, so a size
  // check done in 32-bit arithmetic would wrap.
  const std::uint32_t hugeCount = 0xFFFFFFFFu;
  // Three vertices allow indices 0 to 2, so 3 is the smallest bad one.
  const std::uint16_t three = 3;
  Vertex badBone;
  badBone.bones[2] = 2;  // two bind matrices: 0 and 1 only
  // The file ends with the matrix count, two 64-byte matrices and a marker, which is why the count
  // is found at size - 4 - 128 - 4. The bad bone index is in this file too, so the "Unexpected
  // end" case also shows that the count is checked before the bone indices.
  const auto skinned = meshfiles::writeMesh(0x111C, {Vertex{}, badBone, Vertex{}}, {0, 1, 2},
                                            {meshfiles::identity(), meshfiles::identity()});
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool skinned;
    const char* error;
  };
  const Case cases[] = {
      {"second marker", patched(quad, 16, "kuzx", 4), false, "Invalid resource format"},
      {"marker after vertices", patched(quad, 20 + 72, "xuzo", 4), false,
       "Invalid resource format"},
      {"marker after indices", patched(quad, 96 + 6, "kuzz", 4), false, "Invalid resource format"},
      {"index equal to the vertex count", patched(quad, 96 + 2, &three, 2), false,
       "Invalid resource format"},
      {"vertex count past the end", patched(quad, 8, &hugeCount, 4), false,
       "Unexpected end of source"},
      {"index count past the end", patched(quad, 12, &hugeCount, 4), false,
       "Unexpected end of source"},
      {"bone index past the bind matrices", skinned, true, "Invalid resource format"},
      {"matrix count past the end", patched(skinned, skinned.size() - 4 - 128 - 4, &hugeCount, 4),
       true, "Unexpected end of source"},
      {"final marker", patched(skinned, skinned.size() - 4, "kuzO", 4), true,
       "Invalid resource format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(errorOf([&] {
                // The class is picked by hand, as its template argument fixes the vertex layout
                // used for parsing.
                if (c.skinned)
                  Engine::cAniMesh("m", c.bytes.data(), c.bytes.size());
                else
                  Engine::cMesh<0x12>("m", c.bytes.data(), c.bytes.size());
              }),
              c.error);
  }
}

}  // namespace
