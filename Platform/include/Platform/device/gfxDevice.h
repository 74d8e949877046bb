// The graphics device: textures, buffers, render state and drawing.
//
// One device draws into the back buffer of one window (OpenGL backend) or into
// nothing at all (recording backend, for tests). Every state the device holds
// can be read back; a state set to the value it already has costs no backend
// call. Resources are reference counted: create gives one reference, release
// drops one and frees the object at zero. A resource may outlive its device; it
// then keeps its memory copy but can no longer be drawn.
// Single-threaded: use a device and its resources from one thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/device/gfxTypes.h"
#include "Platform/pfWindow.h"

namespace pf::gfx {

class Resource {
 public:
  // Returns the new reference count.
  virtual unsigned addRef() = 0;
  // Returns the count left; the object is gone when it returns 0.
  virtual unsigned release() = 0;

 protected:
  virtual ~Resource() = default;
};

// A 2D texture with one or more levels, each with a memory copy that lock
// exposes. Changes reach the backend at unlock.
class Texture : public Resource {
 public:
  virtual unsigned levelCount() const = 0;
  virtual Result getLevelDesc(unsigned level, SurfaceDesc& out) const = 0;
  // Locks a level (the whole level, or `rect` within it). Bits point at the
  // rectangle's first pixel; rows lie `pitch` bytes apart. A level can be
  // locked once at a time.
  virtual Result lockRect(unsigned level, LockedRect& out, const Rect* rect,
                          std::uint32_t flags) = 0;
  virtual Result unlockRect(unsigned level) = 0;
};

class VertexBuffer : public Resource {
 public:
  virtual std::uint32_t sizeBytes() const = 0;
  virtual std::uint32_t vertexFormat() const = 0;
  // Locks `size` bytes from `offset` (size 0: to the end). LOCK_DISCARD may
  // hand back memory with undefined content.
  virtual Result lock(std::uint32_t offset, std::uint32_t size, void** data,
                      std::uint32_t flags) = 0;
  virtual Result unlock() = 0;
};

// 16-bit indices.
class IndexBuffer : public Resource {
 public:
  virtual std::uint32_t sizeBytes() const = 0;
  virtual Result lock(std::uint32_t offset, std::uint32_t size, void** data,
                      std::uint32_t flags) = 0;
  virtual Result unlock() = 0;
};

// Input registers of a programmable vertex shader's declaration.
enum class DeclType : std::uint32_t { Float1, Float2, Float3, Float4, Color };
struct VertexElement {
  std::uint32_t reg = 0;  // input register
  DeclType type = DeclType::Float3;
};

// Vertex shader handles: a value without this bit is a vertex format (FVF_*).
constexpr std::uint32_t kShaderHandleBit = 0x80000000u;

class Device {
 public:
  virtual ~Device() = default;

  // --- presentation ----------------------------------------------------------
  // Applies new presentation parameters. All render states, stage states,
  // transforms, lights, stream and texture bindings return to their defaults;
  // resources survive.
  virtual Result reset(const PresentParams& params) = 0;
  virtual const PresentParams& presentParams() const = 0;
  // Ok, DeviceLost (not resettable yet) or DeviceNotReset (call reset).
  virtual Result testCooperativeLevel() = 0;
  // Shows the back buffer. DeviceLost when the device was lost.
  virtual Result present() = 0;
  virtual Result beginScene() = 0;
  virtual Result endScene() = 0;
  // Clears the viewport (or the given rectangles within it). Ignores the
  // colour and stencil write masks.
  virtual Result clear(std::uint32_t rectCount, const Rect* rects, std::uint32_t flags,
                       std::uint32_t argb, float z, std::uint32_t stencil) = 0;
  virtual Result setViewport(const Viewport& viewport) = 0;
  virtual Viewport getViewport() const = 0;
  // The back buffer as 0xAARRGGBB pixels, top row first. The recording backend
  // has no pixels and returns NotAvailable.
  virtual Result readBackBuffer(std::vector<std::uint32_t>& argb, std::uint32_t& width,
                                std::uint32_t& height) = 0;
  // Saved copies of the whole back buffer (colour only), kept by the device in
  // kBackBufferSlots slots, so that a picture drawn once can be put back in
  // later frames by a copy. saveBackBuffer fills the slot (making its storage
  // on first use); restoreBackBuffer copies it over the whole back buffer,
  // whatever the viewport, render states and write masks say. Both return
  // InvalidCall for a slot out of range, DeviceLost while the device is lost,
  // and NotAvailable where the backend keeps no pixels (the recording
  // backend); restoring an empty slot is InvalidCall. A reset empties every
  // slot (the back buffer may have changed size).
  virtual Result saveBackBuffer(unsigned slot) = 0;
  virtual Result restoreBackBuffer(unsigned slot) = 0;
  // Empties the slot and frees its storage (nothing for an empty slot).
  virtual void releaseBackBuffer(unsigned slot) = 0;
  virtual Caps caps() const = 0;
  virtual bool isDepthFormatSupported(DepthFormat format) const = 0;

  // --- resources -------------------------------------------------------------
  // levels 0 asks for a full chain down to 1x1. Any size up to the caps.
  virtual Result createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                               std::uint32_t usage, Format format, Pool pool, Texture** out) = 0;
  virtual Result createVertexBuffer(std::uint32_t bytes, std::uint32_t usage,
                                    std::uint32_t vertexFormat, Pool pool, VertexBuffer** out) = 0;
  virtual Result createIndexBuffer(std::uint32_t bytes, std::uint32_t usage, IndexFormat format,
                                   Pool pool, IndexBuffer** out) = 0;
  // A programmable vertex shader. The backends keep its declaration, function
  // and constants but draw with the fixed-function pipeline: inputs are read by
  // the declaration (register 0 position, 3 normal, 5 diffuse, 7 and 8
  // texture coordinates) and transformed by the world, view and projection
  // transforms.
  virtual Result createVertexShader(const VertexElement* declaration, std::size_t elementCount,
                                    const void* function, std::size_t functionBytes,
                                    std::uint32_t* handle) = 0;
  virtual Result deleteVertexShader(std::uint32_t handle) = 0;
  virtual Result setVertexShaderConstant(std::uint32_t reg, const float* data,
                                         std::uint32_t registerCount) = 0;

  // --- state -----------------------------------------------------------------
  virtual Result setRenderState(RenderState state, std::uint32_t value) = 0;
  virtual std::uint32_t getRenderState(RenderState state) const = 0;
  virtual Result setTextureStageState(std::uint32_t stage, StageState state,
                                      std::uint32_t value) = 0;
  virtual std::uint32_t getTextureStageState(std::uint32_t stage, StageState state) const = 0;
  // The device holds a reference to the bound texture until it is replaced.
  virtual Result setTexture(std::uint32_t stage, Texture* texture) = 0;
  virtual Texture* getTexture(std::uint32_t stage) const = 0;
  virtual Result setTransform(TransformState state, const Matrix& matrix) = 0;
  virtual Matrix getTransform(TransformState state) const = 0;
  virtual Result setLight(std::uint32_t index, const Light& light) = 0;
  virtual Result getLight(std::uint32_t index, Light& out) const = 0;
  virtual Result lightEnable(std::uint32_t index, bool enable) = 0;
  virtual bool isLightEnabled(std::uint32_t index) const = 0;
  virtual Result setMaterial(const Material& material) = 0;
  virtual Material getMaterial() const = 0;
  // A vertex format (FVF_* bits) or a handle from createVertexShader.
  virtual Result setVertexShader(std::uint32_t handleOrFormat) = 0;
  virtual std::uint32_t getVertexShader() const = 0;
  // The device holds references to the bound buffers until they are replaced.
  virtual Result setStreamSource(std::uint32_t stream, VertexBuffer* buffer,
                                 std::uint32_t stride) = 0;
  virtual Result setIndices(IndexBuffer* buffer, std::uint32_t baseVertexIndex) = 0;

  // --- drawing ---------------------------------------------------------------
  virtual Result drawPrimitive(PrimitiveType type, std::uint32_t startVertex,
                               std::uint32_t primitiveCount) = 0;
  // Indices are taken from startIndex on and offset by the base vertex index
  // of setIndices; minIndex and vertexCount bound the vertices they address.
  virtual Result drawIndexedPrimitive(PrimitiveType type, std::uint32_t minIndex,
                                      std::uint32_t vertexCount, std::uint32_t startIndex,
                                      std::uint32_t primitiveCount) = 0;
  // Draws from caller memory; unbinds stream 0 (and, for the indexed form,
  // the index buffer) as a side effect.
  virtual Result drawPrimitiveUP(PrimitiveType type, std::uint32_t primitiveCount,
                                 const void* vertices, std::uint32_t stride) = 0;
  virtual Result drawIndexedPrimitiveUP(PrimitiveType type, std::uint32_t minIndex,
                                        std::uint32_t vertexCount, std::uint32_t primitiveCount,
                                        const void* indices, IndexFormat indexFormat,
                                        const void* vertices, std::uint32_t stride) = 0;

  // --- counters --------------------------------------------------------------
  virtual const DeviceStats& stats() const = 0;
  virtual void resetStats() = 0;
};

// Creates the OpenGL device on the window (which must be an SDL window made for
// OpenGL). NotAvailable when the window has no GL-capable backend.
Result createOpenGlDevice(WindowHandle window, const PresentParams& params, Device** out);

// A device with no window that keeps everything in memory (see RecordingDevice).
Device* createRecordingDevice(const PresentParams& params);

// The desktop's display mode (the primary display); 1024x768 when no display
// is reachable.
DisplayMode desktopDisplayMode();

}  // namespace pf::gfx
