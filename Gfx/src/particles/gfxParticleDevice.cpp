/*
 * Lets the particle kit draw through the engine: buffers and textures are created on the graphics
 * device, while blending and texture changes go through gfxRenderer. The renderer is flushed
 * before each such change, so what it has collected is drawn under the state it was collected for.
 * Quads share one index buffer, filled in the constructor, and renderQuads shifts the base vertex
 * to reach later ones. Results are integer codes, negative on failure; calls that set state return
 * 0 even when nothing was done.
 */
#include "Gfx/particles/gfxParticleDevice.h"

#include <cstring>

#include "Engine/cError.h"
#include "Gfx/render/gfxRenderer.h"
#include "Platform/device/gfxLimits.h"

using namespace pf::gfx;
namespace kit = pf::particles;

namespace {

std::int32_t code(Result r) { return static_cast<std::int32_t>(r); }

}  // namespace

std::uint32_t particleVertexFormat(std::uint32_t flags) {
  std::uint32_t format = 0;
  // Transformed positions win if both flags are set, so the format holds one kind of position.
  if (flags & kit::kVertexTransformed)
    format = FVF_XYZRHW;
  else if (flags & kit::kVertexPosition)
    format = FVF_XYZ;
  if (flags & kit::kVertexColor) format |= FVF_DIFFUSE;
  if (flags & kit::kVertexTex1) format |= FVF_TEX1;
  if (flags & kit::kVertexTex2) format |= FVF_TEX2;
  if (flags & kit::kVertexTex3) format |= FVF_TEX3;
  if (flags & kit::kVertexTex4) format |= FVF_TEX4;
  return format;
}

std::uint32_t particleBlendFactor(int kitCode) {
  // In the order of the kit's codes: 4 gives SrcAlpha and 5 InvSrcAlpha. setBlendMode checks the
  // range itself, so the 0 returned for other codes does not reach the renderer from there.
  static constexpr Blend kTable[] = {Blend::Zero,         Blend::One,          Blend::DestColor,
                                     Blend::InvDestColor, Blend::SrcAlpha,     Blend::InvSrcAlpha,
                                     Blend::DestAlpha,    Blend::InvDestAlpha, Blend::SrcAlphaSat};
  if (kitCode < 0 || kitCode > 8) return 0;
  return static_cast<std::uint32_t>(kTable[kitCode]);
}

gfxParticleVertexBuffer::~gfxParticleVertexBuffer() {
  if (m_buffer) m_buffer->release();
}

std::int32_t gfxParticleVertexBuffer::update(const void* data, std::uint32_t offset,
                                             std::uint32_t bytes) {
  void* p = nullptr;
  const Result r = m_buffer->lock(offset, bytes, &p, 0);
  if (failed(r)) return code(r);
  std::memcpy(p, data, bytes);
  return code(m_buffer->unlock());
}

gfxParticleIndexBuffer::~gfxParticleIndexBuffer() {
  if (m_buffer) m_buffer->release();
}

// m_data is set once the lock succeeds and cleared by unlock; a failed unlock leaves it set.
std::int32_t gfxParticleIndexBuffer::lock() {
  void* p = nullptr;
  const Result r = m_buffer->lock(0, 0, &p, 0);
  if (succeeded(r)) m_data = p;
  return code(r);
}

std::int32_t gfxParticleIndexBuffer::unlock() {
  const Result r = m_buffer->unlock();
  if (succeeded(r)) m_data = nullptr;
  return code(r);
}

gfxParticleTexture::~gfxParticleTexture() {
  if (m_texture) m_texture->release();
}

gfxParticleDevice::gfxParticleDevice(Device* device, int quadCapacity) : m_device(device) {
  kit::iIndexBuffer* buffer = nullptr;
  const std::uint32_t quads = quadCapacity > 0 ? static_cast<std::uint32_t>(quadCapacity) : 0;
  // Stays InvalidCall for a null device, no quads or too many vertices, so these end in the throw
  // below.
  std::int32_t r = code(Result::InvalidCall);
  // 16-bit indices address at most kMaxIndexedVertices vertices.
  if (m_device && quads > 0 && quads * 4 <= kMaxIndexedVertices)
    r = createIndexBuffer(&buffer, 6 * quads);
  if (r < 0 || !buffer) throw Engine::cError("Can't create quad index buffer");
  m_quadIndices = static_cast<gfxParticleIndexBuffer*>(buffer);
  if (m_quadIndices->lock() >= 0) {
    auto* idx = static_cast<std::uint16_t*>(m_quadIndices->lockedData());
    for (std::uint32_t i = 0; i < quads; ++i) {
      const auto v = static_cast<std::uint16_t>(4 * i);
      // Two triangles sharing the diagonal from v to v + 2. Quad 1 uses vertices 4 to 7 and gets
      // 4, 6, 7, 4, 5, 6.
      const std::uint16_t quad[6] = {v, std::uint16_t(v + 2), std::uint16_t(v + 3),
                                     v, std::uint16_t(v + 1), std::uint16_t(v + 2)};
      std::memcpy(idx + 6 * i, quad, sizeof quad);
    }
    m_quadIndices->unlock();
  }
}

gfxParticleDevice::~gfxParticleDevice() { delete m_quadIndices; }

std::int32_t gfxParticleDevice::setRenderState(int state, int value) {
  if (state == kit::kStateAlphaBlend) {
    gfxRenderer* renderer = gfxRenderer::getInstance();
    if (!renderer) return 0;
    renderer->flush();
    renderer->setAlphaBlending(value != 0);
  }
  return 0;
}

std::int32_t gfxParticleDevice::setBlendMode(int srcCode, int dstCode) {
  // Codes outside the table leave the current blending as it is, without an error.
  if (srcCode < 0 || dstCode < 0 || srcCode > 8 || dstCode > 8) return 0;
  gfxRenderer* renderer = gfxRenderer::getInstance();
  if (!renderer) return 0;
  renderer->flush();
  renderer->setBlendPair(static_cast<int>(particleBlendFactor(srcCode)),
                         static_cast<int>(particleBlendFactor(dstCode)));
  return 0;
}

std::int32_t gfxParticleDevice::createVertexBuffer(kit::iVertexBuffer** out, std::uint32_t count,
                                                   std::uint32_t vertexSize,
                                                   std::uint32_t vertexFlags) {
  *out = nullptr;
  // Multiplied in 64 bits, because a wrapped product could pass the size check: 65537 vertices of
  // 65536 bytes would come out as 65536.
  const std::uint64_t bytes = std::uint64_t(count) * vertexSize;
  if (bytes == 0 || bytes > kMaxBufferBytes) return code(Result::InvalidCall);
  VertexBuffer* vb = nullptr;
  const Result r =
      m_device->createVertexBuffer(static_cast<std::uint32_t>(bytes), USAGE_WRITEONLY,
                                   particleVertexFormat(vertexFlags), Pool::Managed, &vb);
  // A call that succeeds without giving a buffer is reported as InvalidCall, so a success code
  // means *out is set.
  if (failed(r) || !vb) return failed(r) ? code(r) : code(Result::InvalidCall);
  *out = new gfxParticleVertexBuffer(vb, vertexFlags, vertexSize);
  return code(r);
}

std::int32_t gfxParticleDevice::createIndexBuffer(kit::iIndexBuffer** out, std::uint32_t count) {
  *out = nullptr;
  // Two bytes an index: 100 quads ask for 600 indices, 1200 bytes.
  const std::uint64_t bytes = std::uint64_t(count) * 2;
  if (bytes == 0 || bytes > kMaxBufferBytes) return code(Result::InvalidCall);
  IndexBuffer* ib = nullptr;
  const Result r = m_device->createIndexBuffer(static_cast<std::uint32_t>(bytes), USAGE_WRITEONLY,
                                               IndexFormat::Index16, Pool::Managed, &ib);
  if (failed(r) || !ib) return failed(r) ? code(r) : code(Result::InvalidCall);
  *out = new gfxParticleIndexBuffer(ib, static_cast<std::uint32_t>(bytes));
  return code(r);
}

// Copies the bitmap into a new texture of one level. The pixels must be four bytes each, with no
// gaps between rows; they are not needed after the call. On failure *out is null.
std::int32_t gfxParticleDevice::createTexture(kit::iTexture** out, const kit::Bitmap& bitmap) {
  *out = nullptr;
  if (!bitmap.pixels || bitmap.width <= 0 || bitmap.height <= 0 ||
      static_cast<unsigned>(bitmap.width) > kMaxTextureSize ||
      static_cast<unsigned>(bitmap.height) > kMaxTextureSize)
    return code(Result::InvalidCall);
  const auto w = static_cast<std::uint32_t>(bitmap.width);
  const auto h = static_cast<std::uint32_t>(bitmap.height);
  Texture* texture = nullptr;
  Result r = m_device->createTexture(w, h, 1, 0, Format::A8R8G8B8, Pool::Managed, &texture);
  if (failed(r) || !texture) return failed(r) ? code(r) : code(Result::InvalidCall);
  LockedRect locked;
  r = texture->lockRect(0, locked, nullptr, 0);
  if (failed(r)) {
    // Not wrapped yet, so nothing else would release it.
    texture->release();
    return code(r);
  }
  // Copied row by row, because the texture's pitch may be wider than the bitmap's w * 4 bytes.
  for (std::uint32_t y = 0; y < h; ++y)
    std::memcpy(static_cast<std::uint8_t*>(locked.bits) + std::size_t(y) * locked.pitch,
                bitmap.pixels + std::size_t(y) * w * 4, std::size_t(w) * 4);
  texture->unlockRect(0);
  *out = new gfxParticleTexture(texture);
  return code(r);
}

std::int32_t gfxParticleDevice::setTexture(int stage, kit::iTexture* texture) {
  gfxRenderer* renderer = gfxRenderer::getInstance();
  if (!renderer) return 0;
  renderer->flush();
  renderer->setTexture(texture ? static_cast<gfxParticleTexture*>(texture)->getTexture() : nullptr,
                       stage);
  return 0;
}

std::int32_t gfxParticleDevice::renderQuads(kit::iVertexBuffer* buffer, std::uint32_t firstQuad,
                                            std::uint32_t count) {
  gfxRenderer* renderer = gfxRenderer::getInstance();
  if (count == 0 || !buffer || !renderer) return 0;
  renderer->flush();
  auto* vb = static_cast<gfxParticleVertexBuffer*>(buffer);
  m_device->setStreamSource(0, vb->getBuffer(), vb->getVertexSize());
  const std::uint32_t format = particleVertexFormat(vb->getFlags());
  renderer->setVertexFormat(format);
  m_device->setVertexShader(format);
  // The shared indices start at vertex 0, so the base vertex selects the first quad: firstQuad 10
  // and count 3 draw 12 vertices from vertex 40 as 6 triangles. count must not exceed the quad
  // capacity given to the constructor, as the index buffer ends there.
  m_device->setIndices(m_quadIndices->getBuffer(), 4 * firstQuad);
  m_device->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4 * count, 0, 2 * count);
  return 0;
}
