// Writers of the engine's mesh and animation files, and the sample meshes and
// animation of the bundled data set. Header-only: the mesh_gen tool and the
// tests both include it.
//
// Both formats are little-endian and use the four-byte marker "kuzo":
//   mesh:      "kuzo", format, vertex count, index count, "kuzo", vertices,
//              "kuzo", indices (16-bit, whole triangles), "kuzo"
//              [0x111C: matrix count, matrices (16 floats), "kuzo"]
//   animation: "kuzo", bone count, length (s), then per bone: key count,
//              parent (-1 root), keys (16 floats + time), "kuzo"
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace meshfiles {

using Matrix = std::array<float, 16>;  // row by row, row-vector convention

inline Matrix identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }
inline Matrix translation(float x, float y, float z) {
  Matrix m = identity();
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}
// Rotation by `radians` about z, then translation (row vectors: R x T).
inline Matrix rotationZThenTranslation(float radians, float x, float y, float z) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

class Bytes {
 public:
  void u32(std::uint32_t v) { raw(&v, 4); }
  void i32(std::int32_t v) { raw(&v, 4); }
  void u16(std::uint16_t v) { raw(&v, 2); }
  void f32(float v) { raw(&v, 4); }
  void u8(std::uint8_t v) { m_data.push_back(v); }
  void marker() { raw("kuzo", 4); }
  void matrix(const Matrix& m) {
    for (float v : m) f32(v);
  }
  void raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    m_data.insert(m_data.end(), b, b + n);
  }
  std::vector<std::uint8_t>& data() { return m_data; }

 private:
  std::vector<std::uint8_t> m_data;
};

// --- animation ---------------------------------------------------------------

struct Key {
  Matrix matrix = identity();
  float time = 0.0f;
};
struct Bone {
  std::int32_t parent = -1;
  std::vector<Key> keys;
};

inline std::vector<std::uint8_t> writeAnimation(float length, const std::vector<Bone>& bones) {
  Bytes out;
  out.marker();
  out.u32(static_cast<std::uint32_t>(bones.size()));
  out.f32(length);
  for (const Bone& bone : bones) {
    out.u32(static_cast<std::uint32_t>(bone.keys.size()));
    out.i32(bone.parent);
    for (const Key& key : bone.keys) {
      out.matrix(key.matrix);
      out.f32(key.time);
    }
    out.marker();
  }
  return out.data();
}

// --- meshes ------------------------------------------------------------------

struct Vertex {
  float x = 0, y = 0, z = 0;
  float nx = 0, ny = 0, nz = 1;
  float u = 0, v = 0;
  float weights[3] = {1, 0, 0};
  std::uint8_t bones[4] = {0, 0, 0, 0};
};

inline unsigned vertexSize(std::uint32_t format) {
  switch (format) {
    case 0x12:
      return 24;
    case 0x102:
      return 20;
    case 0x112:
      return 32;
    case 0x111C:
      return 48;
    default:
      return 0;
  }
}

// The vertex bytes of `format` (0x12, 0x102, 0x112 or 0x111C).
inline void writeVertex(Bytes& out, std::uint32_t format, const Vertex& v) {
  out.f32(v.x);
  out.f32(v.y);
  out.f32(v.z);
  if (format == 0x111C) {
    for (float w : v.weights) out.f32(w);
    for (std::uint8_t b : v.bones) out.u8(b);
  }
  if (format != 0x102) {
    out.f32(v.nx);
    out.f32(v.ny);
    out.f32(v.nz);
  }
  if (format != 0x12) {
    out.f32(v.u);
    out.f32(v.v);
  }
}

// A whole mesh file. `indices` may hold a count that is not a multiple of 3:
// the count is written as given and the remainder is not written, as the
// loader drops it. Bind matrices are written for 0x111C only.
inline std::vector<std::uint8_t> writeMesh(std::uint32_t format,
                                           const std::vector<Vertex>& vertices,
                                           const std::vector<std::uint16_t>& indices,
                                           const std::vector<Matrix>& bindMatrices = {}) {
  Bytes out;
  out.marker();
  out.u32(format);
  out.u32(static_cast<std::uint32_t>(vertices.size()));
  out.u32(static_cast<std::uint32_t>(indices.size()));
  out.marker();
  for (const Vertex& v : vertices) writeVertex(out, format, v);
  out.marker();
  for (std::size_t i = 0; i < indices.size() / 3 * 3; ++i) out.u16(indices[i]);
  out.marker();
  if (format == 0x111C) {
    out.u32(static_cast<std::uint32_t>(bindMatrices.size()));
    for (const Matrix& m : bindMatrices) out.matrix(m);
    out.marker();
  }
  return out.data();
}

// --- the data set's samples ----------------------------------------------------

// A unit quad in the xy plane centred on the origin, facing -z, textured 0..1.
inline std::vector<std::uint8_t> texturedQuad() {
  std::vector<Vertex> v(4);
  const float p[4][4] = {
      {-0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 1}, {-0.5f, -0.5f, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    v[i].x = p[i][0];
    v[i].y = p[i][1];
    v[i].u = p[i][2];
    v[i].v = p[i][3];
    v[i].nz = -1;
  }
  return writeMesh(0x102, v, {0, 1, 2, 0, 2, 3});
}

// A unit cube centred on the origin: 4 vertices per face with the face's
// normal and a 0..1 texture square, 12 triangles.
inline std::vector<std::uint8_t> litCube() {
  std::vector<Vertex> v;
  std::vector<std::uint16_t> idx;
  // Each face: normal n and two in-plane axes a, b with a x b = n.
  const float faces[6][9] = {{0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, -1, 0, 0, 0, 1, 0},
                             {1, 0, 0, 0, 0, -1, 0, 1, 0}, {-1, 0, 0, 0, 0, 1, 0, 1, 0},
                             {0, 1, 0, 1, 0, 0, 0, 0, -1}, {0, -1, 0, 1, 0, 0, 0, 0, 1}};
  const float corner[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  for (const auto& f : faces) {
    const auto base = static_cast<std::uint16_t>(v.size());
    for (const auto& c : corner) {
      Vertex x;
      x.x = 0.5f * (f[0] + c[0] * f[3] + c[1] * f[6]);
      x.y = 0.5f * (f[1] + c[0] * f[4] + c[1] * f[7]);
      x.z = 0.5f * (f[2] + c[0] * f[5] + c[1] * f[8]);
      x.nx = f[0];
      x.ny = f[1];
      x.nz = f[2];
      x.u = (c[0] + 1) * 0.5f;
      x.v = (1 - c[1]) * 0.5f;
      v.push_back(x);
    }
    for (std::uint16_t i : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<std::uint16_t>(base + i));
  }
  return writeMesh(0x112, v, idx);
}

// A strip along x from 0 to 2, 0.5 high: bone 0 holds x = 0, bone 1 (bound
// at x = 1) holds x = 2, the middle pair is shared half and half.
inline std::vector<std::uint8_t> skinnedStrip() {
  std::vector<Vertex> v;
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 2; ++row) {
      Vertex x;
      x.x = float(column);
      x.y = row ? 0.25f : -0.25f;
      x.u = column * 0.5f;
      x.v = row ? 0.0f : 1.0f;
      x.nz = -1;
      const float w0 = column == 0 ? 1.0f : column == 1 ? 0.5f : 0.0f;
      x.weights[0] = w0;
      x.weights[1] = 1.0f - w0;
      x.weights[2] = 0.0f;
      x.bones[0] = 0;
      x.bones[1] = 1;
      v.push_back(x);
    }
  }
  return writeMesh(0x111C, v, {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4},
                   {identity(), translation(1, 0, 0)});
}

// Two seconds: bone 1 (child of bone 0, one unit along x) goes from straight
// at 0 s to bent by 60 degrees at 1 s and holds the bend.
inline std::vector<std::uint8_t> stripBendAnimation() {
  Bone root;
  root.keys = {{identity(), 0.0f}, {identity(), 1.0f}};
  Bone tip;
  tip.parent = 0;
  tip.keys = {{translation(1, 0, 0), 0.0f}, {rotationZThenTranslation(1.0471976f, 1, 0, 0), 1.0f}};
  return writeAnimation(2.0f, {root, tip});
}

}  // namespace meshfiles
