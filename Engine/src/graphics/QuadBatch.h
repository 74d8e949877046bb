// The quad batcher: the CPU half of the graphics device's sprite drawing.
//
// Between beginFrame and endFrame the device hands each SpriteQuad to
// cQuadBatcher::addQuad, which tessellates it into the locked dynamic vertex
// and index memory and groups consecutive quads with equal texture, flags,
// vertex shader and shader constants into one QuadBatch (one draw call).
// A mesh record (pushMesh) always closes the open batch and forms a batch of
// its own. The device draws the closed batches in order at endFrame.
// Quads that would not fit the reserved buffers are dropped; nothing is ever
// written outside the locked memory.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/cResourceHandle.h"

namespace pf::gfx {
class Texture;
}

namespace Engine {

class cShader;
struct MeshRenderInfo;

// Render-type bits: the flags of drawQuad and pushRenderState, and of a
// control's "RenderType" attribute.
enum : std::uint32_t {
  kRenderMultiplyFullscreen = 0x001,  // dest-colour blend; point magnification in fullscreen
  kRenderOpaque = 0x002,              // alpha blending and alpha test off
  kRenderStencilWrite = 0x004,        // drawn into the stencil first, then normally
  kRenderStencilTest = 0x008,         // drawn only where the stencil holds 1
  kRenderLinear = 0x020,              // linear filtering
  kRenderMultiply = 0x040,            // dest-colour blend
  kRenderAnisotropic = 0x080,         // anisotropic filtering (when 0x020 is clear)
  kRenderAlphaRef160 = 0x100,         // alpha reference 160 (without the stencil bits)
  kRenderMirror = 0x200,              // mirrored texture addressing
};

// One vertex-shader constant entry of a quad's batch.
struct ShaderConstant {
  std::uint32_t reg = 0;
  const float* data = nullptr;
  std::uint32_t registerCount = 0;  // 4-float registers
};
using ShaderConstantList = std::vector<ShaderConstant>;

// One textured quadrilateral. Corner 0 top-left, 1 top-right, 2 bottom-left,
// 3 bottom-right; corner 0 takes (tu0, tv0) and corner 3 (tu1, tv1).
// Copied as a whole. The quad holds one reference to its vertex shader
// (none: the fixed quad format, as controls use): set it with setVertexShader,
// which takes the reference; copies take their own, and the quad gives it
// back without deleting the shader.
struct SpriteQuad {
  struct Corner {
    float x = 0.0f, y = 0.0f;
    std::uint32_t color = 0xFFFFFFFFu;  // ARGB
  };

  SpriteQuad();
  SpriteQuad(const SpriteQuad& other);
  SpriteQuad& operator=(const SpriteQuad& other);
  ~SpriteQuad();
  // Releases the old shader and takes a reference to the new one (or none).
  void setVertexShader(cShader* shader);

  Corner corners[4];
  int subdivisions = 1;  // grid cells per side
  // Read freely; change only through setVertexShader.
  cResourceHandle<cShader, ResourceRelease::KeepRegistered> vertexShader;
  float tu0 = 0.0f, tv0 = 0.0f;
  float tu1 = 1.0f, tv1 = 1.0f;
  const ShaderConstantList* shaderConstants = nullptr;  // part of the batching key
};

// One draw call of the frame.
struct QuadBatch {
  pf::gfx::Texture* texture = nullptr;  // stage 0
  unsigned startIndex = 0;
  unsigned triangleCount = 0;
  unsigned vertexCount = 0;
  std::uint32_t flags = 0;
  unsigned baseVertex = 0;
  std::uint32_t vertexShader = 0;  // 0: the fixed quad vertex format
  const ShaderConstantList* shaderConstants = nullptr;
  MeshRenderInfo* mesh = nullptr;  // a mesh batch draws this record and no quads
};

// The engine's quad vertex (24 bytes): x, y, z, ARGB colour, u, v.
struct QuadVertex {
  float x, y, z;
  std::uint32_t color;
  float u, v;
};
static_assert(sizeof(QuadVertex) == 24);

// Where tessellated positions land: in a window shifted by half a pixel, in
// fullscreen mapped into the centred 4:3 area.
struct QuadPlacement {
  bool fullscreen = false;
  float scaleX = 1.0f, scaleY = 1.0f;
  float offsetX = 0.0f, offsetY = 0.0f;
};

class cQuadBatcher {
 public:
  // Starts a frame over locked memory of the given capacities (either may be
  // null with capacity 0: every quad is then dropped). Empties the batches.
  void open(QuadVertex* vertices, unsigned vertexCapacity, std::uint16_t* indices,
            unsigned indexCapacity);
  // Forgets the locked memory and appends the open batch when it has
  // triangles or a mesh. The batches stay until the next open.
  void close();
  // Whether a frame is open (open called, close not yet).
  bool isOpen() const { return m_open; }

  // Adds one quad. `texture` null draws untextured; su and sv scale the
  // texture coordinates (the used part of the texture). `shaderHandle` is the
  // quad's vertex shader (0: fixed format). Returns false when dropped.
  bool addQuad(const SpriteQuad& quad, pf::gfx::Texture* texture, float su, float sv,
               std::uint32_t flags, std::uint32_t shaderHandle, const QuadPlacement& placement);
  // Closes the open batch (also an empty one) and opens a mesh batch for the
  // record, which must stay valid until the batches are drawn.
  void pushMesh(MeshRenderInfo* mesh, std::uint32_t flags);

  const std::vector<QuadBatch>& batches() const { return m_batches; }
  const QuadBatch& openBatch() const { return m_batch; }
  unsigned frameVertices() const { return m_frameVertices; }
  unsigned frameIndices() const { return m_frameIndices; }
  // The end of a drawn frame: the vertex and index counts start again.
  void resetCounts() { m_frameVertices = m_frameIndices = 0; }

 private:
  bool m_open = false;
  QuadVertex* m_vertices = nullptr;
  std::uint16_t* m_indices = nullptr;
  unsigned m_vertexCapacity = 0, m_indexCapacity = 0;
  unsigned m_frameVertices = 0, m_frameIndices = 0;
  QuadBatch m_batch;
  std::vector<QuadBatch> m_batches;
};

}  // namespace Engine
