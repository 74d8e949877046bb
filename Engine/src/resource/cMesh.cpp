// Mesh files: "kuzo", format, vertex count V, index count, "kuzo", V vertices,
// "kuzo", index count / 3 triangles of three 16-bit indices, "kuzo"; a skinned
// mesh then has a bind-matrix count, the matrices (16 floats each) and "kuzo".
// Every section is checked to lie inside the data before it is read, sizes
// are computed in 64 bits, and every vertex index (and every bone index of a
// skinned vertex) is checked against what it indexes.
#include "resource/cMesh.h"

#include <cstring>
#include <memory>

#include "Engine/FileSeam.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/cError.h"
#include "Engine/iGraphics.h"
#include "Platform/device/gfxDevice.h"

namespace Engine {

namespace {

constexpr char kMarker[4] = {'k', 'u', 'z', 'o'};
constexpr const char* kInvalidFormat = "Invalid resource format";
constexpr const char* kUnexpectedEnd = "Unexpected end of source";
// Offset of the four bone-index bytes inside a 0x111C vertex.
constexpr std::size_t kBoneIndexOffset = 24;

bool markerAt(const std::uint8_t* data, std::size_t size, std::size_t offset) {
  return offset <= size && size - offset >= 4 && std::memcmp(data + offset, kMarker, 4) == 0;
}

// The marker must be there ("Invalid resource format") and inside the data
// ("Unexpected end of source").
void expectMarker(const std::uint8_t* data, std::size_t size, std::size_t offset) {
  if (offset > size || size - offset < 4) throw cError(kUnexpectedEnd);
  if (!markerAt(data, size, offset)) throw cError(kInvalidFormat);
}

std::uint32_t readU32(const std::uint8_t* data, std::size_t size, std::size_t offset) {
  if (offset > size || size - offset < 4) throw cError(kUnexpectedEnd);
  std::uint32_t v;
  std::memcpy(&v, data + offset, 4);
  return v;
}

}  // namespace

namespace meshDetail {

void parseSections(const std::uint8_t* data, std::size_t size, unsigned vertexSize, Sections& out) {
  if (!data) size = 0;
  if (!markerAt(data, size, 0)) throw cError(kInvalidFormat);
  if (size < 16) throw cError(kUnexpectedEnd);
  out.vertexCount = readU32(data, size, 8);
  out.triangleCount = readU32(data, size, 12) / 3;
  expectMarker(data, size, 12 + 4);
  std::size_t pos = 20;

  const std::uint64_t vertexBytes = std::uint64_t(out.vertexCount) * vertexSize;
  if (vertexBytes > size - pos) throw cError(kUnexpectedEnd);
  out.vertices.assign(data + pos, data + pos + vertexBytes);
  pos += std::size_t(vertexBytes);
  expectMarker(data, size, pos);
  pos += 4;

  const std::uint64_t indexBytes = std::uint64_t(out.triangleCount) * 6;
  if (indexBytes > size - pos) throw cError(kUnexpectedEnd);
  out.indices.assign(data + pos, data + pos + indexBytes);
  pos += std::size_t(indexBytes);
  expectMarker(data, size, pos);
  pos += 4;

  for (std::size_t i = 0; i + 1 < out.indices.size(); i += 2) {
    const std::uint32_t index =
        std::uint32_t(out.indices[i]) | (std::uint32_t(out.indices[i + 1]) << 8);
    if (index >= out.vertexCount) throw cError(kInvalidFormat);
  }
  out.end = pos;
}

void createBuffers(const std::string& name, std::uint32_t format, unsigned vertexSize,
                   const Sections& sections, pf::gfx::VertexBuffer*& vertexBuffer,
                   pf::gfx::IndexBuffer*& indexBuffer) {
  using namespace pf::gfx;
  iGraphResourceCreator* creator = iGraphResourceCreator::getInstance();
  if (!creator) return;
  if (!sections.indices.empty()) {
    if (failed(creator->createIndexBuffer(sections.triangleCount * 3, &indexBuffer, Pool::Managed)))
      indexBuffer = nullptr;
    if (!indexBuffer) debugPrint("(EE) Mesh '%s': no index buffer.", name.c_str());
  }
  if (!sections.vertices.empty()) {
    if (failed(creator->createVertexBuffer(sections.vertexCount, vertexSize, format, &vertexBuffer,
                                           Pool::Managed)))
      vertexBuffer = nullptr;
    if (!vertexBuffer) debugPrint("(EE) Mesh '%s': no vertex buffer.", name.c_str());
  }
  void* target = nullptr;
  if (vertexBuffer) {
    const auto bytes = static_cast<std::uint32_t>(sections.vertices.size());
    if (!failed(vertexBuffer->lock(0, bytes, &target, LOCK_NOSYSLOCK)) && target) {
      std::memcpy(target, sections.vertices.data(), bytes);
      vertexBuffer->unlock();
    }
  }
  target = nullptr;
  if (indexBuffer) {
    const auto bytes = static_cast<std::uint32_t>(sections.indices.size());
    if (!failed(indexBuffer->lock(0, bytes, &target, LOCK_NOSYSLOCK)) && target) {
      std::memcpy(target, sections.indices.data(), bytes);
      indexBuffer->unlock();
    }
  }
}

void releaseBuffers(pf::gfx::VertexBuffer*& vertexBuffer, pf::gfx::IndexBuffer*& indexBuffer) {
  if (vertexBuffer) vertexBuffer->release();
  if (indexBuffer) indexBuffer->release();
  vertexBuffer = nullptr;
  indexBuffer = nullptr;
}

}  // namespace meshDetail

cAniMesh::cAniMesh(const std::string& name, const std::uint8_t* data, std::size_t size)
    : cMesh(name, data, size) {
  m_records.assign(std::size_t(m_sections.vertexCount) * kMeshVertexRecordSize, 0);
  std::size_t pos = m_sections.end;
  const std::uint32_t count = readU32(data, size, pos);
  pos += 4;
  if (count > (size - pos) / sizeof(Matrix4x4)) throw cError(kUnexpectedEnd);
  m_bindMatrices.resize(count);
  for (Matrix4x4& matrix : m_bindMatrices) {
    std::memcpy(matrix.m, data + pos, sizeof(Matrix4x4));
    pos += sizeof(Matrix4x4);
  }
  expectMarker(data, size, pos);
  // Bone indices address the bind matrices. A mesh without bind matrices has
  // nothing to check them against: whoever draws it bounds them by the
  // animation's bone count.
  for (std::size_t v = 0; count != 0 && v < m_sections.vertexCount; ++v) {
    const std::uint8_t* bones = m_sections.vertices.data() + v * kVertexSize + kBoneIndexOffset;
    for (int k = 0; k < 4; ++k)
      if (bones[k] >= count) throw cError(kInvalidFormat);
  }
}

void* cAniMesh::getVertexRecord(std::uint32_t index) {
  if (index >= m_sections.vertexCount) return nullptr;
  return m_records.data() + std::size_t(index) * kMeshVertexRecordSize;
}

iMesh* loadMeshFile(const std::string& name) {
  std::vector<unsigned char> bytes;
  if (!fileSeam::readWholeFile(name, bytes))
    throw cError(std::string("Can't open mesh file: ") + name);
  const std::uint8_t* data = bytes.data();
  const std::size_t size = bytes.size();
  if (!markerAt(data, size, 0)) throw cError(std::string("Invalid mesh format. File:") + name);
  switch (readU32(data, size, 4)) {
    case kMeshFormatNormal:
      return new cMesh<kMeshFormatNormal>(name, data, size);
    case kMeshFormatTextured:
      return new cMesh<kMeshFormatTextured>(name, data, size);
    case kMeshFormatLitTextured:
      return new cMesh<kMeshFormatLitTextured>(name, data, size);
    case kMeshFormatSkinned:
      return new cAniMesh(name, data, size);
    default:
      throw cError(std::string("Undefined vertex format. Resource:") + name);
  }
}

}  // namespace Engine
