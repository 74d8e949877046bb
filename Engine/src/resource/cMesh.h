// Engine::cMesh<format>: a mesh of one vertex format (0x12, 0x102, 0x112 or
// 0x111C), and Engine::cAniMesh, the skinned 0x111C mesh with bind matrices.
//
// The constructors parse the mesh file's bytes (the caller keeps them; the
// mesh copies its vertex and index sections) and create the device buffers
// at once. A bad file throws the engine error "Invalid resource format" or
// "Unexpected end of source" from the constructor. The graphics device must
// outlive every mesh that holds device buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/iMesh.h"

namespace pf::gfx {
class VertexBuffer;
class IndexBuffer;
}  // namespace pf::gfx

namespace Engine {

namespace meshDetail {

struct Sections {
  std::uint32_t vertexCount = 0;
  std::uint32_t triangleCount = 0;
  std::vector<std::uint8_t> vertices;
  std::vector<std::uint8_t> indices;
  std::size_t end = 0;  // offset just past the marker closing the index section
};

// Parses the header, the vertex and the index sections of a mesh file of the
// given vertex size; every index must be below the vertex count. Throws the
// section texts.
void parseSections(const std::uint8_t* data, std::size_t size, unsigned vertexSize, Sections& out);
// Creates and fills the device buffers (none for empty sections); on a device
// failure the buffers stay null and a "(EE) " line is logged.
void createBuffers(const std::string& name, std::uint32_t format, unsigned vertexSize,
                   const Sections& sections, pf::gfx::VertexBuffer*& vertexBuffer,
                   pf::gfx::IndexBuffer*& indexBuffer);
void releaseBuffers(pf::gfx::VertexBuffer*& vertexBuffer, pf::gfx::IndexBuffer*& indexBuffer);

}  // namespace meshDetail

template <std::uint32_t Format>
class cMesh : public iMesh {
 public:
  static constexpr unsigned kVertexSize = meshVertexSize(Format);
  static_assert(kVertexSize != 0, "not a mesh vertex format");

  cMesh(const std::string& name, const std::uint8_t* data, std::size_t size) : iMesh(name) {
    meshDetail::parseSections(data, size, kVertexSize, m_sections);
    load();
  }
  // A mesh with no vertices and no triangles (what a failed load leaves).
  static cMesh* createEmpty(const std::string& name) { return new cMesh(name, EmptyTag{}); }
  ~cMesh() override { meshDetail::releaseBuffers(m_vertexBuffer, m_indexBuffer); }

  int getType() override { return kResourceMesh; }
  void unload() override { meshDetail::releaseBuffers(m_vertexBuffer, m_indexBuffer); }
  void load() override {
    if (m_vertexBuffer || m_indexBuffer) return;
    meshDetail::createBuffers(m_name, m_format, kVertexSize, m_sections, m_vertexBuffer,
                              m_indexBuffer);
  }

  const std::uint32_t* getVertexFormat() override { return &m_format; }
  pf::gfx::VertexBuffer* getVertexBuffer() override { return m_vertexBuffer; }
  pf::gfx::IndexBuffer* getIndexBuffer() override { return m_indexBuffer; }
  std::uint32_t getTriangleCount() override { return m_sections.triangleCount; }
  std::uint32_t getVertexCount() override { return m_sections.vertexCount; }
  std::uint32_t getVertexSize() override { return kVertexSize; }
  const std::vector<Matrix4x4>* getBindMatrices() override { return nullptr; }
  void* getVertexRecord(std::uint32_t) override { return nullptr; }
  const std::vector<std::uint8_t>& getVertexData() const override { return m_sections.vertices; }
  const std::vector<std::uint8_t>& getIndexData() const override { return m_sections.indices; }

 protected:
  struct EmptyTag {};
  cMesh(const std::string& name, EmptyTag) : iMesh(name) {}

  pf::gfx::VertexBuffer* m_vertexBuffer = nullptr;
  pf::gfx::IndexBuffer* m_indexBuffer = nullptr;
  meshDetail::Sections m_sections;
  std::uint32_t m_format = Format;
};

// Skinned mesh: the 0x111C sections followed by the bind-matrix section. Every
// bone index of every vertex is below the bind-matrix count.
class cAniMesh : public cMesh<kMeshFormatSkinned> {
 public:
  cAniMesh(const std::string& name, const std::uint8_t* data, std::size_t size);
  static cAniMesh* createEmpty(const std::string& name) { return new cAniMesh(name, EmptyTag{}); }

  const std::vector<Matrix4x4>* getBindMatrices() override { return &m_bindMatrices; }
  void* getVertexRecord(std::uint32_t index) override;

 private:
  cAniMesh(const std::string& name, EmptyTag) : cMesh(name, EmptyTag{}) {}

  std::vector<Matrix4x4> m_bindMatrices;
  std::vector<std::uint8_t> m_records;  // vertex count x kMeshVertexRecordSize, zeroed
};

}  // namespace Engine
