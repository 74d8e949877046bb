// One frame's drawing as a backend receives it: the state tables it started
// from and, in order, every state change, clear and draw handed to the
// backend, with copies of the vertices and indices each draw reads. Two
// records compare equal when they hold exactly the same drawing (byte for
// byte, textures by identity), and a record plays back to a Player in order.
// The OpenGL device keeps the frame it showed last and skips a frame that
// draws it again (gfxGlDevice.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "gfxDeviceBase.h"

namespace pf::gfx {

// The state tables of a device that drawing reads (texture bindings are not
// references here: the device holds those).
struct DrawTables {
  std::array<std::uint32_t, static_cast<std::size_t>(RenderState::Count)> renderStates{};
  std::array<std::array<std::uint32_t, static_cast<std::size_t>(StageState::Count)>,
             kMaxTextureStages>
      stageStates{};
  std::array<MemTexture*, kMaxTextureStages> textures{};
  Matrix view, projection;
  std::array<Matrix, kMaxTextureStages> textureTransforms;
  std::vector<Matrix> world;
  std::map<std::uint32_t, Light> lights;
  std::set<std::uint32_t> enabledLights;
  Material material;
  Viewport viewport;

  bool operator==(const DrawTables& other) const;
};

class FrameRecord {
 public:
  // Receives a record's entries in the order they were made.
  class Player {
   public:
    virtual void playRenderState(RenderState state, std::uint32_t value) = 0;
    virtual void playStageState(std::uint32_t stage, StageState state, std::uint32_t value) = 0;
    virtual void playTexture(std::uint32_t stage, MemTexture* texture) = 0;
    virtual void playTransform(TransformState state, const Matrix& matrix) = 0;
    // `light` is null when the device holds no light of that index.
    virtual void playLight(std::uint32_t index, const Light* light) = 0;
    virtual void playLightEnable(std::uint32_t index, bool enable, const Light* light) = 0;
    virtual void playMaterial(const Material& material) = 0;
    virtual void playViewport(const Viewport& viewport) = 0;
    virtual void playClear(std::uint32_t rectCount, const Rect* rects, std::uint32_t flags,
                           std::uint32_t argb, float z, std::uint32_t stencil) = 0;
    virtual void playDraw(const DrawRequest& request) = 0;
    // Copies a saved back buffer (the device's slot) over the back buffer.
    virtual void playRestorePicture(std::uint32_t slot) = 0;

   protected:
    ~Player() = default;
  };

  // Empties the entries (the start tables stay until overwritten).
  void clearEntries() { m_bytes.clear(); }
  bool hasEntries() const { return !m_bytes.empty(); }
  // Bytes the entries take.
  std::size_t size() const { return m_bytes.size(); }

  void renderState(RenderState state, std::uint32_t value);
  void stageState(std::uint32_t stage, StageState state, std::uint32_t value);
  void texture(std::uint32_t stage, MemTexture* texture);
  void transform(TransformState state, const Matrix& matrix);
  void light(std::uint32_t index, const Light* light);
  void lightEnable(std::uint32_t index, bool enable, const Light* light);
  void material(const Material& material);
  void viewport(const Viewport& viewport);
  void clear(std::uint32_t rectCount, const Rect* rects, std::uint32_t flags, std::uint32_t argb,
             float z, std::uint32_t stencil);
  // Keeps the vertices the draw reads (and its indices, made relative to the
  // first vertex kept), so the record no longer needs the caller's memory.
  void draw(const DrawRequest& request);
  // A saved back buffer copied over the back buffer; `generation` tells this
  // slot's contents from any it held before or will hold after.
  void restorePicture(std::uint32_t slot, std::uint64_t generation);

  void play(Player& player) const;

  // Same start tables and same entries.
  bool operator==(const FrameRecord& other) const;

  DrawTables start;

 private:
  enum class Op : std::uint32_t;
  void put(const void* data, std::size_t bytes);
  template <typename T>
  void put(const T& value) {
    put(&value, sizeof value);
  }
  void putOp(Op op);

  std::vector<std::uint8_t> m_bytes;
};

}  // namespace pf::gfx
