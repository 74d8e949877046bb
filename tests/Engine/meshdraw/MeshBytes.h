// Mesh and animation files made in memory, in the formats the mesh and
// animation resources read, for the mesh drawing tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Matrix4x4.h"

namespace meshtest {

inline void put(std::string& out, const void* data, std::size_t size) {
  out.append(static_cast<const char*>(data), size);
}
inline void putU32(std::string& out, std::uint32_t v) { put(out, &v, 4); }
inline void putF32(std::string& out, float v) { put(out, &v, 4); }
inline void putMarker(std::string& out) { out += "kuzo"; }

// A skinned vertex (format 0x111C, 48 bytes).
struct SkinVertex {
  float x, y, z;
  float weights[3];
  std::uint8_t bones[4];
  float nx = 0, ny = 0, nz = -1;
  float u = 0, v = 0;
};
static_assert(sizeof(SkinVertex) == 48);

// A lit textured vertex (format 0x112, 32 bytes).
struct LitVertex {
  float x, y, z;
  float nx = 0, ny = 0, nz = -1;
  float u = 0, v = 0;
};
static_assert(sizeof(LitVertex) == 32);

template <class Vertex>
std::string meshFile(std::uint32_t format, const std::vector<Vertex>& vertices,
                     const std::vector<std::uint16_t>& indices,
                     const std::vector<Matrix4x4>* bind = nullptr) {
  std::string out;
  putMarker(out);
  putU32(out, format);
  putU32(out, static_cast<std::uint32_t>(vertices.size()));
  putU32(out, static_cast<std::uint32_t>(indices.size()));
  putMarker(out);
  put(out, vertices.data(), vertices.size() * sizeof(Vertex));
  putMarker(out);
  put(out, indices.data(), indices.size() * 2);
  putMarker(out);
  if (bind) {
    putU32(out, static_cast<std::uint32_t>(bind->size()));
    for (const Matrix4x4& m : *bind) put(out, m.m, sizeof m.m);
    putMarker(out);
  }
  return out;
}

struct Key {
  Matrix4x4 matrix;
  float time;
};
struct Track {
  std::vector<Key> keys;
  std::int32_t parent = -1;
};

inline std::string animationFile(float length, const std::vector<Track>& tracks) {
  std::string out;
  putMarker(out);
  putU32(out, static_cast<std::uint32_t>(tracks.size()));
  putF32(out, length);
  for (const Track& t : tracks) {
    putU32(out, static_cast<std::uint32_t>(t.keys.size()));
    put(out, &t.parent, 4);
    for (const Key& k : t.keys) {
      put(out, k.matrix.m, sizeof k.matrix.m);
      putF32(out, k.time);
    }
    putMarker(out);
  }
  return out;
}

inline Matrix4x4 translation(float x, float y, float z) {
  Matrix4x4 m;
  m.setTranslation(Vector3{x, y, z});
  return m;
}

// An axis-aligned square (both windings, so no cull mode hides it) appended
// to a skinned mesh; every corner gets the same weights and bone indices.
inline void addSquare(std::vector<SkinVertex>& v, std::vector<std::uint16_t>& idx, float l, float t,
                      float r, float b, float w0, std::uint8_t bone0, std::uint8_t otherBone) {
  const auto base = static_cast<std::uint16_t>(v.size());
  const std::uint8_t bones[4] = {bone0, otherBone, otherBone, otherBone};
  for (auto [x, y] : {std::pair{l, t}, std::pair{r, t}, std::pair{l, b}, std::pair{r, b}}) {
    SkinVertex s{x, y, 0, {w0, 0, 0}, {}};
    std::memcpy(s.bones, bones, 4);
    v.push_back(s);
  }
  for (int k : {0, 1, 2, 2, 1, 3, 0, 2, 1, 1, 2, 3})
    idx.push_back(static_cast<std::uint16_t>(base + k));
}

// Two bones: bone 0 stands still, bone 1 moves 40 units along x from time 0
// to time 1 (length 2). The mesh's squares, in mesh units (y up):
//   A [-50, -40] x [-5, 5]   all on bone 0;
//   B [-20, -10] x [-5, 5]   all on bone 1;
//   C [-20, -10] x [20, 30]  half on bone 1, the implied last weight on bone 0.
inline std::string twoBoneMesh() {
  std::vector<SkinVertex> v;
  std::vector<std::uint16_t> idx;
  addSquare(v, idx, -50, -5, -40, 5, 1.0f, 0, 0);
  addSquare(v, idx, -20, -5, -10, 5, 1.0f, 1, 1);
  addSquare(v, idx, -20, 20, -10, 30, 0.5f, 1, 0);
  const std::vector<Matrix4x4> bind(2);
  return meshFile(0x111C, v, idx, &bind);
}

inline std::string twoBoneWalk() {
  return animationFile(2.0f, {Track{{Key{Matrix4x4{}, 0.0f}}},
                              Track{{Key{Matrix4x4{}, 0.0f}, Key{translation(40, 0, 0), 1.0f}}}});
}

}  // namespace meshtest
