// Tessellation: a quad with n subdivisions becomes an (n + 1) x (n + 1) grid
// of vertices, rows top to bottom, interpolated bilinearly between the four
// corners (positions, colours through DXColor, texture coordinates), and
// 2 n^2 triangles. Vertices of one frame are numbered from 0 across all quad
// batches; each batch records its first vertex and first index so that one
// indexed draw per batch covers exactly its quads.
#include "graphics/QuadBatch.h"

#include <cstdint>

#include "Engine/DXColor.h"
#include "Engine/cShader.h"

namespace Engine {

// Defined here, where the shader is a complete type: the handle copies and
// gives back references.
SpriteQuad::SpriteQuad() = default;
SpriteQuad::SpriteQuad(const SpriteQuad& other) = default;
SpriteQuad& SpriteQuad::operator=(const SpriteQuad& other) = default;
SpriteQuad::~SpriteQuad() = default;

void SpriteQuad::setVertexShader(cShader* shader) { vertexShader.share(shader); }

void cQuadBatcher::open(QuadVertex* vertices, unsigned vertexCapacity, std::uint16_t* indices,
                        unsigned indexCapacity) {
  m_open = true;
  m_vertices = vertices;
  m_indices = indices;
  // Null memory forces its capacity to 0 whatever was passed, so the capacity check in addQuad
  // keeps it from writing through the pointer.
  m_vertexCapacity = vertices ? vertexCapacity : 0;
  m_indexCapacity = indices ? indexCapacity : 0;
  m_frameVertices = m_frameIndices = 0;
  m_batch = QuadBatch{};
  m_batches.clear();
}

void cQuadBatcher::close() {
  if (!m_open) return;
  m_open = false;
  m_vertices = nullptr;
  m_indices = nullptr;
  m_vertexCapacity = m_indexCapacity = 0;
  if (m_batch.triangleCount > 0 || m_batch.mesh) m_batches.push_back(m_batch);
  m_batch = QuadBatch{};
}

bool cQuadBatcher::addQuad(const SpriteQuad& quad, pf::gfx::Texture* texture, float su, float sv,
                           std::uint32_t flags, std::uint32_t shaderHandle,
                           const QuadPlacement& placement) {
  if (!m_open || quad.subdivisions < 0) return false;
  // The counts are 64-bit so that a huge subdivision count cannot wrap round and pass the capacity
  // check. With n = 2 a quad takes 9 vertices, 24 indices and 8 triangles.
  const std::uint64_t n = static_cast<std::uint64_t>(quad.subdivisions);
  const std::uint64_t vertexCount = (n + 1) * (n + 1);
  const std::uint64_t indexCount = 6 * n * n;
  // Checked before any state changes, so a dropped quad leaves the open batch and both counts as
  // they were.
  if (m_frameVertices + vertexCount > m_vertexCapacity ||
      m_frameIndices + indexCount > m_indexCapacity)
    return false;

  const ShaderConstantList* constants = quad.shaderConstants;
  // With no vertex stored yet and no mesh open, the open batch is still empty, so the else branch
  // sets its key in place instead of closing it.
  if (m_frameVertices > 0 || m_batch.mesh) {
    if (m_batch.mesh || m_batch.texture != texture || m_batch.flags != flags ||
        m_batch.vertexShader != shaderHandle || m_batch.shaderConstants != constants) {
      m_batches.push_back(m_batch);
      // Must run before vertexCount is cleared: after a first batch of three quads with n = 1, the
      // base moves from 0 to 12.
      m_batch.baseVertex += m_batch.vertexCount;
      m_batch.texture = texture;
      m_batch.startIndex = m_frameIndices;
      m_batch.triangleCount = 0;
      m_batch.vertexCount = 0;
      m_batch.vertexShader = shaderHandle;
      m_batch.shaderConstants = constants;
      m_batch.flags = flags;
      m_batch.mesh = nullptr;
    }
  } else {
    m_batch.texture = texture;
    m_batch.flags = flags;
    m_batch.vertexShader = shaderHandle;
    m_batch.shaderConstants = constants;
  }

  const SpriteQuad::Corner* p = quad.corners;
  DXColor c[4];
  for (int k = 0; k < 4; ++k) c[k].setARGB(p[k].color);
  // With n = 0 the loops write a single vertex; dividing by 1 keeps the fractions at 0 instead of
  // computing 0 / 0.
  const float cells = n > 0 ? static_cast<float>(n) : 1.0f;
  QuadVertex* out = m_vertices + m_frameVertices;
  for (std::uint64_t r = 0; r <= n; ++r) {
    const float d = static_cast<float>(r) / cells;
    for (std::uint64_t col = 0; col <= n; ++col) {
      const float f = static_cast<float>(col) / cells;
      // d runs down the quad and f across it. The last term corrects for corners that do not form
      // a parallelogram; at d = f = 1 the sum comes to p[3].x.
      float x = p[0].x + (p[2].x - p[0].x) * d + (p[1].x - p[0].x) * f +
                (p[3].x - p[1].x - p[2].x + p[0].x) * d * f;
      float y = p[0].y + (p[2].y - p[0].y) * d + (p[1].y - p[0].y) * f +
                (p[3].y - p[1].y - p[2].y + p[0].y) * d * f;
      if (placement.fullscreen) {
        x = x * placement.scaleX + placement.offsetX;
        y = y * placement.scaleY + placement.offsetY;
      } else {
        x -= 0.5f;
        y -= 0.5f;
      }
      const DXColor color =
          c[0] * ((1 - d) * (1 - f)) + c[1] * ((1 - d) * f) + c[2] * (d * (1 - f)) + c[3] * (d * f);
      out->x = x;
      out->y = y;
      out->z = 0.0f;
      out->color = color.toARGB();
      // su limits u to the used part of the texture: with su = 0.5 and tu from 0 to 1, the right
      // edge gets u = 0.5.
      out->u = su * (quad.tu0 + (quad.tu1 - quad.tu0) * f);
      out->v = sv * (quad.tv0 + (quad.tv1 - quad.tv0) * d);
      ++out;
    }
  }

  std::uint16_t* index = m_indices + m_frameIndices;
  for (std::uint64_t r = 0; r < n; ++r) {
    for (std::uint64_t col = 0; col < n; ++col) {
      // Indices are absolute within the frame's vertex memory, not relative to the batch. A quad
      // with n = 1 starting at vertex 4 gives a = 4 and b = 6, so its triangles are 4, 6, 5 and 5,
      // 6, 7.
      const auto a = static_cast<std::uint16_t>(m_frameVertices + r * (n + 1) + col);
      const auto b = static_cast<std::uint16_t>(a + (n + 1));
      *index++ = a;
      *index++ = b;
      *index++ = static_cast<std::uint16_t>(a + 1);
      *index++ = static_cast<std::uint16_t>(a + 1);
      *index++ = b;
      *index++ = static_cast<std::uint16_t>(b + 1);
    }
  }

  m_batch.vertexCount += static_cast<unsigned>(vertexCount);
  m_batch.triangleCount += static_cast<unsigned>(2 * n * n);
  m_frameIndices += static_cast<unsigned>(indexCount);
  m_frameVertices += static_cast<unsigned>(vertexCount);
  return true;
}

// The mesh batch keeps the vertex and index positions reached so far, so the next quad batch
// continues from them. addQuad sees the mesh pointer and closes this batch even when the rest of
// the key matches.
void cQuadBatcher::pushMesh(MeshRenderInfo* mesh, std::uint32_t flags) {
  m_batches.push_back(m_batch);
  m_batch.baseVertex += m_batch.vertexCount;
  m_batch.startIndex = m_frameIndices;
  m_batch.flags = flags;
  m_batch.texture = nullptr;
  m_batch.triangleCount = 0;
  m_batch.vertexCount = 0;
  m_batch.vertexShader = 0;
  m_batch.shaderConstants = nullptr;
  m_batch.mesh = mesh;
}

}  // namespace Engine
