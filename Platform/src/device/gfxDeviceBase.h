// Shared core of both device backends: the state tables with their defaults,
// the change filter in front of the backend, memory-backed resources, vertex
// layouts and draw validation. A backend implements the apply* and do* hooks;
// they are called only when a value really changes or a draw is valid.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "Platform/device/gfxDevice.h"
#include "Platform/device/gfxRecordingDevice.h"

namespace pf::gfx {

class DeviceBase;

// Where each field of a vertex sits; offsets -1 when absent.
struct VertexLayout {
  bool valid = false;
  bool pretransformed = false;
  unsigned stride = 0;  // natural size of the format
  int position = 0;
  int weights = -1;
  unsigned weightCount = 0;  // float weights stored
  int matrixIndices = -1;    // four index bytes
  int normal = -1;
  int diffuse = -1;
  int specular = -1;
  unsigned texCount = 0;
  std::array<int, 8> tex{-1, -1, -1, -1, -1, -1, -1, -1};
};
VertexLayout layoutFromFormat(std::uint32_t vertexFormat);

class ResourceBase {
 public:
  explicit ResourceBase(DeviceBase* device);
  virtual ~ResourceBase();
  DeviceBase* device() const { return m_device; }
  // The device is going away: free backend objects, keep memory.
  virtual void detach();

 protected:
  unsigned addRefImpl() { return ++m_refs; }
  unsigned releaseImpl();

 private:
  DeviceBase* m_device;
  unsigned m_refs = 1;
};

class MemTexture final : public Texture, public ResourceBase {
 public:
  MemTexture(DeviceBase* device, std::uint32_t width, std::uint32_t height, std::uint32_t levels,
             std::uint32_t usage, Format format, Pool pool);
  ~MemTexture() override;
  unsigned addRef() override { return addRefImpl(); }
  unsigned release() override { return releaseImpl(); }
  unsigned levelCount() const override { return static_cast<unsigned>(m_levels.size()); }
  Result getLevelDesc(unsigned level, SurfaceDesc& out) const override;
  Result lockRect(unsigned level, LockedRect& out, const Rect* rect, std::uint32_t flags) override;
  Result unlockRect(unsigned level) override;
  void detach() override;
  // Gives up the memory copy of a level the backend has uploaded.
  void dropLevelCopy(unsigned level);

  struct Level {
    std::uint32_t width = 0, height = 0;
    // The level's pixels; empty while only the backend holds them (a backend
    // that keeps its own copy drops this one after each upload, and a lock
    // reads the pixels back first).
    std::vector<std::uint8_t> bytes;
    bool held = true;
    bool locked = false;
    bool readOnly = false;
    Rect lockedRect;
  };
  const Level& level(unsigned i) const { return m_levels[i]; }
  Format format() const { return m_format; }
  std::uint32_t pitch(unsigned level) const {
    return m_levels[level].width * bytesPerPixel(m_format);
  }

  // Backend data (the GL backend's texture name and the sampler values it last set).
  std::uint32_t backendName = 0;
  std::array<std::uint32_t, 5> backendSampler{0, 0, 0, 0, 0};

 private:
  // Makes the level's memory copy whole again (read back from the backend).
  void restoreLevelCopy(unsigned level);

  Format m_format;
  Pool m_pool;
  std::uint32_t m_usage;
  std::vector<Level> m_levels;
};

class MemVertexBuffer final : public VertexBuffer, public ResourceBase {
 public:
  MemVertexBuffer(DeviceBase* device, std::uint32_t bytes, std::uint32_t format);
  unsigned addRef() override { return addRefImpl(); }
  unsigned release() override { return releaseImpl(); }
  std::uint32_t sizeBytes() const override { return static_cast<std::uint32_t>(m_bytes.size()); }
  std::uint32_t vertexFormat() const override { return m_format; }
  Result lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) override;
  Result unlock() override;
  const std::uint8_t* data() const { return m_bytes.data(); }
  bool isLocked() const { return m_locked; }

 private:
  std::vector<std::uint8_t> m_bytes;
  std::uint32_t m_format;
  bool m_locked = false;
};

class MemIndexBuffer final : public IndexBuffer, public ResourceBase {
 public:
  MemIndexBuffer(DeviceBase* device, std::uint32_t bytes);
  unsigned addRef() override { return addRefImpl(); }
  unsigned release() override { return releaseImpl(); }
  std::uint32_t sizeBytes() const override { return static_cast<std::uint32_t>(m_bytes.size()); }
  Result lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) override;
  Result unlock() override;
  const std::uint16_t* indices() const {
    return reinterpret_cast<const std::uint16_t*>(m_bytes.data());
  }
  std::uint32_t indexCount() const { return static_cast<std::uint32_t>(m_bytes.size() / 2); }
  bool isLocked() const { return m_locked; }

 private:
  std::vector<std::uint8_t> m_bytes;
  bool m_locked = false;
};

// A validated draw as the backend receives it. `vertices` points at vertex 0
// of the draw (the base vertex already applied); indices, when present, are
// relative to it and lie within [0, vertexEnd).
struct DrawRequest {
  PrimitiveType type = PrimitiveType::TriangleList;
  std::uint32_t primitiveCount = 0;
  const std::uint8_t* vertices = nullptr;
  std::uint32_t stride = 0;
  std::uint32_t firstVertex = 0;  // non-indexed: first vertex drawn
  std::uint32_t vertexEnd = 0;    // vertices [0, vertexEnd) may be read
  const std::uint16_t* indices = nullptr;
  std::uint32_t indexCount = 0;
  // Indexed: the lowest and highest index the draw uses.
  std::uint32_t minIndex = 0;
  std::uint32_t maxIndex = 0;
  VertexLayout layout;
};

class DeviceBase : public RecordingDevice {
 public:
  explicit DeviceBase(const PresentParams& params);
  ~DeviceBase() override;

  // Device
  Result reset(const PresentParams& params) override;
  const PresentParams& presentParams() const override { return m_params; }
  Result testCooperativeLevel() override;
  Result present() override;
  Result beginScene() override;
  Result endScene() override;
  Result clear(std::uint32_t rectCount, const Rect* rects, std::uint32_t flags, std::uint32_t argb,
               float z, std::uint32_t stencil) override;
  Result setViewport(const Viewport& viewport) override;
  Viewport getViewport() const override { return m_viewport; }
  Result readBackBuffer(std::vector<std::uint32_t>& argb, std::uint32_t& width,
                        std::uint32_t& height) override;
  Result saveBackBuffer(unsigned slot) override;
  Result restoreBackBuffer(unsigned slot) override;
  void releaseBackBuffer(unsigned slot) override;
  Caps caps() const override;
  bool isDepthFormatSupported(DepthFormat format) const override;
  Result createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                       std::uint32_t usage, Format format, Pool pool, Texture** out) override;
  Result createVertexBuffer(std::uint32_t bytes, std::uint32_t usage, std::uint32_t vertexFormat,
                            Pool pool, VertexBuffer** out) override;
  Result createIndexBuffer(std::uint32_t bytes, std::uint32_t usage, IndexFormat format, Pool pool,
                           IndexBuffer** out) override;
  Result createVertexShader(const VertexElement* declaration, std::size_t elementCount,
                            const void* function, std::size_t functionBytes,
                            std::uint32_t* handle) override;
  Result deleteVertexShader(std::uint32_t handle) override;
  Result setVertexShaderConstant(std::uint32_t reg, const float* data,
                                 std::uint32_t registerCount) override;
  Result setRenderState(RenderState state, std::uint32_t value) override;
  std::uint32_t getRenderState(RenderState state) const override;
  Result setTextureStageState(std::uint32_t stage, StageState state, std::uint32_t value) override;
  std::uint32_t getTextureStageState(std::uint32_t stage, StageState state) const override;
  Result setTexture(std::uint32_t stage, Texture* texture) override;
  Texture* getTexture(std::uint32_t stage) const override;
  Result setTransform(TransformState state, const Matrix& matrix) override;
  Matrix getTransform(TransformState state) const override;
  Result setLight(std::uint32_t index, const Light& light) override;
  Result getLight(std::uint32_t index, Light& out) const override;
  Result lightEnable(std::uint32_t index, bool enable) override;
  bool isLightEnabled(std::uint32_t index) const override;
  Result setMaterial(const Material& material) override;
  Material getMaterial() const override { return m_material; }
  Result setVertexShader(std::uint32_t handleOrFormat) override;
  std::uint32_t getVertexShader() const override { return m_vertexShader; }
  Result setStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t stride) override;
  Result setIndices(IndexBuffer* buffer, std::uint32_t baseVertexIndex) override;
  Result drawPrimitive(PrimitiveType type, std::uint32_t startVertex,
                       std::uint32_t primitiveCount) override;
  Result drawIndexedPrimitive(PrimitiveType type, std::uint32_t minIndex, std::uint32_t vertexCount,
                              std::uint32_t startIndex, std::uint32_t primitiveCount) override;
  Result drawPrimitiveUP(PrimitiveType type, std::uint32_t primitiveCount, const void* vertices,
                         std::uint32_t stride) override;
  Result drawIndexedPrimitiveUP(PrimitiveType type, std::uint32_t minIndex,
                                std::uint32_t vertexCount, std::uint32_t primitiveCount,
                                const void* indices, IndexFormat indexFormat, const void* vertices,
                                std::uint32_t stride) override;
  const DeviceStats& stats() const override { return m_stats; }
  void resetStats() override { m_stats = DeviceStats{}; }

  // RecordingDevice (the list stays empty unless recording is on)
  const std::vector<Call>& calls() const override { return m_calls; }
  void clearCalls() override { m_calls.clear(); }
  void setRecording(bool on) override { m_recording = on; }
  std::size_t count(CallKind kind) const override;
  void simulateLoss(bool resettable) override;
  void failNextResets(unsigned n) override { m_failResets = n; }

  // Resources register themselves so the device can detach them when it dies.
  void registerResource(ResourceBase* r) { m_resources.insert(r); }
  void unregisterResource(ResourceBase* r) { m_resources.erase(r); }

  // Backend hooks for resources.
  virtual void onTextureCreated(MemTexture&) {}
  virtual void onTextureUnlocked(MemTexture&, unsigned /*level*/, const Rect& /*rect*/) {}
  virtual void onTextureDestroyed(MemTexture&) {}
  // Whether the backend keeps the texture's pixels itself, byte for byte, so
  // that the memory copy of a level may go once uploaded (and come back by
  // readTextureLevel).
  virtual bool holdsTextureCopy(const MemTexture&) const { return false; }
  // Fills `bytes` (the level's size) with the level's pixels; false when the
  // backend cannot.
  virtual bool readTextureLevel(const MemTexture&, unsigned /*level*/,
                                std::vector<std::uint8_t>& /*bytes*/) {
    return false;
  }

 protected:
  // Backend hooks, called only with changed values.
  virtual void applyRenderState(RenderState, std::uint32_t) {}
  virtual void applyStageState(std::uint32_t /*stage*/, StageState, std::uint32_t) {}
  virtual void applyTexture(std::uint32_t /*stage*/, MemTexture*) {}
  virtual void applyTransform(TransformState, const Matrix&) {}
  virtual void applyLight(std::uint32_t /*index*/) {}
  virtual void applyLightEnable(std::uint32_t /*index*/, bool) {}
  virtual void applyMaterial() {}
  virtual void applyViewport() {}
  virtual Result doReset(const PresentParams&) { return Result::Ok; }
  virtual Result doPresent() { return Result::Ok; }
  virtual Result doClear(std::uint32_t, const Rect*, std::uint32_t, std::uint32_t, float,
                         std::uint32_t) {
    return Result::Ok;
  }
  virtual Result doDraw(const DrawRequest&) { return Result::Ok; }
  virtual Result doReadBackBuffer(std::vector<std::uint32_t>&, std::uint32_t&, std::uint32_t&) {
    return Result::NotAvailable;
  }
  // Saved back buffers, slot already checked: fill, copy back (InvalidCall
  // when the slot holds nothing), free. A reset must empty them all.
  virtual Result doSaveBackBuffer(unsigned /*slot*/) { return Result::NotAvailable; }
  virtual Result doRestoreBackBuffer(unsigned /*slot*/) { return Result::NotAvailable; }
  virtual void doReleaseBackBuffer(unsigned /*slot*/) {}
  virtual Caps backendCaps() const;
  // Pushes every state to the backend (after creation and reset).
  void applyAllState();
  // Returns every state to its default (reset).
  void restoreDefaults();
  // Must be called by the most derived destructor while its backend still works.
  void detachAllResources();

  Call& record(CallKind kind);

  // State tables, readable by backends.
  std::array<std::uint32_t, static_cast<size_t>(RenderState::Count)> m_renderStates{};
  std::array<std::array<std::uint32_t, static_cast<size_t>(StageState::Count)>, kMaxTextureStages>
      m_stageStates{};
  std::array<MemTexture*, kMaxTextureStages> m_textures{};
  Matrix m_view, m_projection;
  std::array<Matrix, kMaxTextureStages> m_textureTransforms;
  std::vector<Matrix> m_world;  // kMaxWorldMatrices
  std::map<std::uint32_t, Light> m_lights;
  std::set<std::uint32_t> m_enabledLights;
  Material m_material;
  Viewport m_viewport;
  std::uint32_t m_vertexShader = 0;
  MemVertexBuffer* m_stream = nullptr;
  std::uint32_t m_streamStride = 0;
  MemIndexBuffer* m_indexBuffer = nullptr;
  std::uint32_t m_baseVertexIndex = 0;
  PresentParams m_params;
  DeviceStats m_stats;
  bool m_inScene = false;

  struct Shader {
    std::vector<VertexElement> declaration;
    std::vector<std::uint8_t> function;
    VertexLayout layout;
  };
  std::map<std::uint32_t, Shader> m_shaders;
  std::uint32_t m_nextShader = 1;
  std::vector<float> m_shaderConstants;  // kMaxShaderConstants * 4

 private:
  VertexLayout currentLayout() const;
  Result finishDraw(Call* call, const DrawRequest& request);
  static bool validRenderState(RenderState state, std::uint32_t value);

  std::set<ResourceBase*> m_resources;
  std::vector<Call> m_calls;
  Call m_scratch;  // written instead of the list when not recording; never read
  bool m_recording = false;
  bool m_lost = false;
  bool m_lostResettable = false;
  unsigned m_failResets = 0;
};

}  // namespace pf::gfx
