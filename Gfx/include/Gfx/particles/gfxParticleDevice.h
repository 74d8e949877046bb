// gfxParticleDevice: the particle kit's device, drawing on the engine's
// graphics device in step with the batch renderer.
//
// Promises: every operation that changes blend, alpha blending or a texture,
// or that draws, first lets gfxRenderer draw its queued quads and then changes
// the state through the renderer's cached setters, so the renderer's view of
// the device stays true. All particle batches share one quad index buffer,
// built once. Textures and buffers live in the managed pool. Main thread only.
#pragma once

#include <cstdint>

#include "Platform/device/gfxDevice.h"
#include "Platform/pfParticles.h"

// Kit vertex flags to a device vertex format (FVF_* bits). Transformed
// positions win over plain ones when both bits are set.
std::uint32_t particleVertexFormat(std::uint32_t kitFlags);
// Kit blend code (0..8) to a device blend factor; 0 for any other code.
std::uint32_t particleBlendFactor(int kitCode);

class gfxParticleVertexBuffer : public pf::particles::iVertexBuffer {
 public:
  // Takes over the caller's reference.
  gfxParticleVertexBuffer(pf::gfx::VertexBuffer* buffer, std::uint32_t flags,
                          std::uint32_t vertexSize)
      : m_buffer(buffer), m_flags(flags), m_vertexSize(vertexSize) {}
  ~gfxParticleVertexBuffer() override;
  std::int32_t update(const void* data, std::uint32_t offset, std::uint32_t bytes) override;
  pf::gfx::VertexBuffer* getBuffer() const { return m_buffer; }
  std::uint32_t getFlags() const { return m_flags; }
  std::uint32_t getVertexSize() const { return m_vertexSize; }

 private:
  pf::gfx::VertexBuffer* m_buffer;
  std::uint32_t m_flags;
  std::uint32_t m_vertexSize;
};

class gfxParticleIndexBuffer : public pf::particles::iIndexBuffer {
 public:
  gfxParticleIndexBuffer(pf::gfx::IndexBuffer* buffer, std::uint32_t bytes)
      : m_buffer(buffer), m_bytes(bytes) {}
  ~gfxParticleIndexBuffer() override;
  std::int32_t lock() override;
  std::int32_t unlock() override;
  void* lockedData() override { return m_data; }
  pf::gfx::IndexBuffer* getBuffer() const { return m_buffer; }
  std::uint32_t getSizeBytes() const { return m_bytes; }

 private:
  pf::gfx::IndexBuffer* m_buffer;
  void* m_data = nullptr;
  std::uint32_t m_bytes;
};

class gfxParticleTexture : public pf::particles::iTexture {
 public:
  explicit gfxParticleTexture(pf::gfx::Texture* texture) : m_texture(texture) {}
  ~gfxParticleTexture() override;
  pf::gfx::Texture* getTexture() const { return m_texture; }

 private:
  pf::gfx::Texture* m_texture;
};

class gfxParticleDevice : public pf::particles::iDevice {
 public:
  // Builds the shared index buffer for `quadCapacity` quads; throws the
  // engine error "Can't create quad index buffer" when the device cannot
  // make it.
  gfxParticleDevice(pf::gfx::Device* device, int quadCapacity);
  ~gfxParticleDevice() override;

  std::int32_t setRenderState(int state, int value) override;
  std::int32_t setBlendMode(int srcCode, int dstCode) override;
  std::int32_t createVertexBuffer(pf::particles::iVertexBuffer** out, std::uint32_t count,
                                  std::uint32_t vertexSize, std::uint32_t vertexFlags) override;
  std::int32_t createIndexBuffer(pf::particles::iIndexBuffer** out, std::uint32_t count) override;
  std::int32_t createTexture(pf::particles::iTexture** out,
                             const pf::particles::Bitmap& bitmap) override;
  std::int32_t setTexture(int stage, pf::particles::iTexture* texture) override;
  std::int32_t renderQuads(pf::particles::iVertexBuffer* buffer, std::uint32_t firstQuad,
                           std::uint32_t count) override;

  pf::gfx::Device* getDevice() const { return m_device; }

 private:
  gfxParticleIndexBuffer* m_quadIndices = nullptr;
  pf::gfx::Device* m_device;
};
