// Engine::iMesh: one indexed triangle list in one vertex format, read from a
// mesh file, with its device vertex and index buffers.
// The vertex and index bytes stay in memory for the mesh's whole life, so
// unload/load can release and rebuild the device buffers at any time. Only
// skinned meshes (format 0x111C) have bind matrices and vertex records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Matrix4x4.h"
#include "Engine/cResource.h"

namespace pf::gfx {
class VertexBuffer;
class IndexBuffer;
}  // namespace pf::gfx

namespace Engine {

// The vertex formats a mesh file may name (device vertex format bits).
enum MeshVertexFormat : std::uint32_t {
  kMeshFormatNormal = 0x12,        // position, normal: 24 bytes
  kMeshFormatTextured = 0x102,     // position, u v: 20 bytes
  kMeshFormatLitTextured = 0x112,  // position, normal, u v: 32 bytes
  kMeshFormatSkinned = 0x111C,     // position, 3 weights, 4 bone bytes, normal, u v: 48 bytes
};

// Bytes per vertex of a format; 0 for a format meshes do not support.
constexpr unsigned meshVertexSize(std::uint32_t format) {
  switch (format) {
    case kMeshFormatNormal:
      return 24;
    case kMeshFormatTextured:
      return 20;
    case kMeshFormatLitTextured:
      return 32;
    case kMeshFormatSkinned:
      return 48;
    default:
      return 0;
  }
}

// Size of one per-vertex record of a skinned mesh (zero-filled at load).
constexpr unsigned kMeshVertexRecordSize = 32;

class iMesh : public cResource {
 public:
  explicit iMesh(const std::string& name) : cResource(name) {}

  // Points at the mesh's format code; it is what the device takes as its
  // vertex shader when drawing the mesh.
  virtual const std::uint32_t* getVertexFormat() = 0;
  // Null while unloaded (or when the device refused the buffer). Borrowed.
  virtual pf::gfx::VertexBuffer* getVertexBuffer() = 0;
  // 16-bit indices, base vertex index 0. Null while unloaded. Borrowed.
  virtual pf::gfx::IndexBuffer* getIndexBuffer() = 0;
  virtual std::uint32_t getTriangleCount() = 0;
  virtual std::uint32_t getVertexCount() = 0;
  // Stride of stream 0 in bytes.
  virtual std::uint32_t getVertexSize() = 0;
  // The bind matrices of a skinned mesh, one per bone (possibly none); null
  // for the other formats. Owned by the mesh.
  virtual const std::vector<Matrix4x4>* getBindMatrices() = 0;
  // The index-th per-vertex record (kMeshVertexRecordSize bytes) of a skinned
  // mesh; null for other formats and for an index not below the vertex count.
  virtual void* getVertexRecord(std::uint32_t index) = 0;

  // Vertex bytes and 16-bit index bytes as read from the file (every index is
  // below the vertex count).
  virtual const std::vector<std::uint8_t>& getVertexData() const = 0;
  virtual const std::vector<std::uint8_t>& getIndexData() const = 0;
};

// Reads the mesh file of that name through the file manager and creates the
// mesh class of its format, holding one reference. Throws the engine errors
// "Invalid mesh format. File:<name>" for a wrong signature, "Undefined vertex
// format. Resource:<name>" for another format, and
// "Invalid resource format" / "Unexpected end of source" for a bad section.
// A name the file manager cannot find throws "Can't open mesh file: <name>".
iMesh* loadMeshFile(const std::string& name);
// The same as loadMeshFile.
inline iMesh* createMeshFromFile(const std::string& name) { return loadMeshFile(name); }

}  // namespace Engine
