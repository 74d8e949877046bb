// The graphics device's half of the batches: locking the sprite buffers when a
// frame opens, handing quads and mesh records to the batcher, and drawing the
// closed batches in order at endFrame. Every render and texture-stage state is
// compared with the device's value first and written only when it differs.
#include <algorithm>

#include "Engine/cResourceHandle.h"
#include "Engine/cShader.h"
#include "Engine/cTexture.h"
#include "Engine/iResourceManager.h"
#include "graphics/MeshBatch.h"
#include "graphics/QuadBatch.h"
#include "graphics/cGraphics.h"

namespace Engine {

using namespace pf::gfx;

namespace {

// Must describe QuadVertex field for field: position, ARGB colour, one pair of texture
// coordinates.
constexpr std::uint32_t kQuadFormat = FVF_XYZ | FVF_DIFFUSE | FVF_TEX1;
constexpr std::uint32_t kQuadStride = sizeof(QuadVertex);
// Alpha reference while a batch writes the stencil: only clearly visible
// pixels mark it.
constexpr std::uint32_t kStencilAlphaRef = 136;
constexpr std::uint32_t kHighAlphaRef = 160;

std::uint32_t u32(auto e) { return static_cast<std::uint32_t>(e); }

}  // namespace

// Locks both buffers or neither. If a lock fails, the batcher still opens with null memory: quads
// are dropped, but mesh records can still be queued.
void cGraphics::openBatches() {
  QuadVertex* vertices = nullptr;
  std::uint16_t* indices = nullptr;
  unsigned vertexCapacity = 0, indexCapacity = 0;
  m_buffersLocked = false;
  if (m_vertexBuffer && m_indexBuffer) {
    void* v = nullptr;
    void* i = nullptr;
    const bool vOk = succeeded(m_vertexBuffer->lock(0, 0, &v, LOCK_DISCARD));
    const bool iOk = vOk && succeeded(m_indexBuffer->lock(0, 0, &i, LOCK_DISCARD));
    if (vOk && iOk) {
      vertices = static_cast<QuadVertex*>(v);
      indices = static_cast<std::uint16_t*>(i);
      vertexCapacity = m_vertexBuffer->sizeBytes() / kQuadStride;
      indexCapacity = m_indexBuffer->sizeBytes() / sizeof(std::uint16_t);
      m_buffersLocked = true;
    } else if (vOk) {
      m_vertexBuffer->unlock();
    }
  }
  m_batcher.open(vertices, vertexCapacity, indices, indexCapacity);
}

// Must run before drawBatches, which draws from these buffers and reads the batch list that close
// completes.
void cGraphics::closeBatches() {
  if (m_buffersLocked) {
    if (m_vertexBuffer) m_vertexBuffer->unlock();
    if (m_indexBuffer) m_indexBuffer->unlock();
    m_buffersLocked = false;
  }
  m_batcher.close();
}

void cGraphics::drawQuad(const SpriteQuad& quad, cTexture* texture, unsigned flags) {
  if (!m_inFrame || !m_batcher.isOpen()) return;
  Texture* t = texture ? texture->getTexture() : nullptr;
  const float su = texture ? texture->getUScale() : 1.0f;
  const float sv = texture ? texture->getVScale() : 1.0f;
  QuadPlacement placement;
  placement.fullscreen = m_fullscreen;
  placement.scaleX = m_scaleX;
  placement.scaleY = m_scaleY;
  placement.offsetX = m_offsetX;
  placement.offsetY = m_offsetY;
  // Only the shader handle and the raw texture pointer enter the batch, with no reference taken,
  // so both must stay valid until drawBatches.
  const std::uint32_t shader = quad.vertexShader ? quad.vertexShader->getHandle() : 0;
  m_batcher.addQuad(quad, t, su, sv, flags, shader, placement);
}

void cGraphics::drawQuadByTextureName(const SpriteQuad& quad, const std::string& textureName,
                                      unsigned flags) {
  if (textureName.empty()) {
    drawQuad(quad, nullptr, flags);
    return;
  }
  // Borrowed for this one quad; the manager keeps the texture afterwards.
  cResourceHandle<cTexture, ResourceRelease::KeepRegistered> texture;
  // Without a resource manager the handle stays empty and the quad is drawn untextured.
  if (iResourceManager* resources = iResourceManager::getInstance())
    texture.adopt(resources->getTexture(textureName));
  drawQuad(quad, texture.get(), flags);
}

void cGraphics::pushRenderState(MeshRenderInfo* record, unsigned flags) {
  m_batcher.pushMesh(record, flags);
}

void cGraphics::setFilters(std::uint32_t flags, bool quadBatch) {
  Filter filter = Filter::Point;
  if (flags & kRenderLinear)
    filter = Filter::Linear;
  else if (flags & kRenderAnisotropic)
    filter = Filter::Anisotropic;
  setStageState(StageState::MinFilter, u32(filter));
  setStageState(StageState::MagFilter, u32(filter));
  (void)quadBatch;
}

// Draws quads in both the stencil pass and the normal pass, but meshes only in the stencil pass;
// drawBatches makes their normal draw itself through drawMesh.
void cGraphics::drawBatchContent(const QuadBatch& batch) {
  if (batch.mesh) {
    // Into the stencil: the geometry as computed, without blend pose,
    // lighting or material.
    drawMesh(*batch.mesh, false);
    m_device->setIndices(m_indexBuffer, 0);
    m_device->setStreamSource(0, m_vertexBuffer, kQuadStride);
    return;
  }
  // pushMesh can close a batch that holds no quads, so empty batches do reach this point.
  if (batch.triangleCount == 0) return;
  m_device->drawIndexedPrimitive(PrimitiveType::TriangleList, batch.baseVertex, batch.vertexCount,
                                 batch.startIndex, batch.triangleCount);
  m_triangles += batch.triangleCount;
}

// Sets the states for the normal pass, which the caller draws afterwards. With the stencil-write
// bit it also draws the batch once itself, so such a batch is submitted twice and its triangles
// are counted twice.
void cGraphics::applyBatchStates(const QuadBatch& batch) {
  const std::uint32_t f = batch.flags;
  Texture* texture = m_wireframe ? nullptr : batch.texture;
  if (m_device->getTexture(0) != texture) m_device->setTexture(0, texture);

  if (f & kRenderStencilWrite) {
    setRenderState(RenderState::StencilEnable, 1);
    setRenderState(RenderState::StencilFunc, u32(Cmp::Always));
    setRenderState(RenderState::StencilRef, 1);
    setRenderState(RenderState::StencilMask, 0xFFFFFFFFu);
    setRenderState(RenderState::StencilWriteMask, 0xFFFFFFFFu);
    setRenderState(RenderState::StencilZFail, u32(StencilOp::Keep));
    setRenderState(RenderState::StencilFail, u32(StencilOp::Keep));
    // Pixels that pass store the reference value 1, which stencil-test batches compare against;
    // pixels hidden by depth leave the stencil as it was.
    setRenderState(RenderState::StencilPass, u32(StencilOp::Replace));
    setRenderState(RenderState::AlphaRef, kStencilAlphaRef);
    setRenderState(RenderState::SrcBlend, u32(Blend::Zero));
    setRenderState(RenderState::DestBlend, u32(Blend::One));
    drawBatchContent(batch);
    // Reset so that the normal pass neither cuts pixels by the reference of 136 nor marks the
    // stencil again.
    setRenderState(RenderState::AlphaRef, 0);
    setRenderState(RenderState::StencilEnable, 0);
  }
  // With both bits set, the batch has just marked the stencil and is now limited to its own marks
  // and earlier ones. Keep leaves the marks in place for later batches.
  if (f & kRenderStencilTest) {
    setRenderState(RenderState::StencilEnable, 1);
    setRenderState(RenderState::StencilRef, 1);
    setRenderState(RenderState::StencilFunc, u32(Cmp::Equal));
    setRenderState(RenderState::StencilPass, u32(StencilOp::Keep));
  } else if (!(f & kRenderStencilWrite)) {
    setRenderState(RenderState::StencilEnable, 0);
    setRenderState(RenderState::AlphaRef, (f & kRenderAlphaRef160) ? kHighAlphaRef : 0);
  }
  // The blended result is destination x (source colour + source alpha): a destination of 0.4 with
  // source 0.25 and alpha 0.5 becomes 0.4 x 0.75 = 0.3.
  if (f & (kRenderMultiplyFullscreen | kRenderMultiply)) {
    setRenderState(RenderState::SrcBlend, u32(Blend::DestColor));
    setRenderState(RenderState::DestBlend, u32(Blend::SrcAlpha));
  } else {
    setRenderState(RenderState::SrcBlend, u32(Blend::SrcAlpha));
    setRenderState(RenderState::DestBlend, u32(Blend::InvSrcAlpha));
  }
  // Opaque batches skip the alpha test too, so the alpha reference set above has no effect on
  // their normal pass.
  const std::uint32_t blend = (f & kRenderOpaque) ? 0 : 1;
  setRenderState(RenderState::AlphaBlendEnable, blend);
  setRenderState(RenderState::AlphaTestEnable, blend);
}

// Keeps submission order, which lets a stencil-write batch mask the stencil-test batches after it.
// Without both sprite buffers nothing is drawn, mesh batches included.
void cGraphics::drawBatches() {
  if (!m_vertexBuffer || !m_indexBuffer) return;
  m_device->setIndices(m_indexBuffer, 0);
  m_device->setStreamSource(0, m_vertexBuffer, kQuadStride);
  for (const QuadBatch& batch : m_batcher.batches()) {
    applyBatchStates(batch);
    if (batch.mesh) {
      // A negative table names no configuration: the mesh draws unlit.
      setMeshLighting(static_cast<unsigned>(batch.mesh->lightTable), batch.mesh->lighting);
      setFilters(batch.flags, false);
      drawMesh(*batch.mesh, true);
      // drawMesh left the mesh's buffers bound, and the indices of the next quad batch are only
      // meaningful against the sprite buffers.
      m_device->setIndices(m_indexBuffer, 0);
      m_device->setStreamSource(0, m_vertexBuffer, kQuadStride);
      restoreAfterMesh();
      continue;
    }
    setFilters(batch.flags, true);
    const Address address = (batch.flags & kRenderMirror) ? Address::Mirror : Address::Clamp;
    setStageState(StageState::AddressU, u32(address));
    setStageState(StageState::AddressV, u32(address));
    if (batch.vertexShader) {
      if (m_device->getVertexShader() != batch.vertexShader)
        m_device->setVertexShader(batch.vertexShader);
      // Registers 0 to 3 take the transform before the batch's own constants, so an entry for one
      // of them overrides it. The constants are read here, not in drawQuad, so the list and the
      // data it points to must live until now.
      m_device->setVertexShaderConstant(0, &m_shaderTransform.m[0][0], 4);
      if (batch.shaderConstants)
        for (const ShaderConstant& c : *batch.shaderConstants)
          if (c.data) m_device->setVertexShaderConstant(c.reg, c.data, c.registerCount);
    } else if (m_device->getVertexShader() != kQuadFormat) {
      m_device->setVertexShader(kQuadFormat);
    }
    // Runs after setFilters and overrides it, so in fullscreen even a linear batch is magnified
    // anisotropically; the minification filter keeps its setting.
    if (m_fullscreen)
      setStageState(
          StageState::MagFilter,
          u32((batch.flags & kRenderMultiplyFullscreen) ? Filter::Point : Filter::Anisotropic));
    drawBatchContent(batch);
  }
  // A stencil-test batch leaves the test enabled, which would otherwise carry over into whatever
  // is drawn after the batches.
  setRenderState(RenderState::StencilEnable, 0);
}

}  // namespace Engine
