// gfxRenderer: the one path from the 2D drawables to the graphics device.
//
// Promises: consecutive quads with equal texture, blend pair, filter flag and
// glow colour are drawn by one indexed draw from memory; so are quads of one key that
// alternate with quads of a few other keys without covering them (pictures
// beside their texts): the batches after the current one are held back, and
// a quad joins the last earlier batch of its key when it touches none of the
// quads queued after that batch, which changes no pixel; device state (stage textures,
// blend pair, alpha blending) is written only when it differs from what the
// device holds (the device is the one record of its state, so drawing that
// bypasses the renderer, or a device reset, cannot leave a stale copy here);
// the projection is written only when the view changed. A batch never holds
// more than 65536 vertices, so its 16-bit indices stay exact.
//
// One renderer exists at a time (Engine::cSingleton): the application makes
// it on its first frame and deletes it at shut-down (destroyInstance);
// getInstance is null before and after, and drawables then draw nothing. It
// draws on the device it is given, else on the graphics service's, so that
// service must exist first. The logical screen size belongs to the graphics
// service; the renderer shows it to the 2D code frame by frame (screenWidth,
// screenHeight): the placed picture's size (iGraphics::setPictureSize), taken
// at each beginFrame, so a size stays the same for the whole frame, and
// flagged for that frame when it changed. On the graphics service's device
// each frame draws into the picture's place on the back buffer alone (the
// viewport), and everything around it is cleared to black at beginFrame, so
// nothing is drawn outside the picture and nothing of an earlier frame stays
// there. Without any device it draws nothing, but its view and screen values
// still work. Main thread only.
//
// Callers that set device state directly must call flush first; setClipRect
// does not flush, so flush before setting and before clearing a clip.
//
// The glow (setGlowColor) is part of a quad's key rather than device state
// set around it: a glowing picture amid others of its texture splits the
// batches only as much as its cover demands. Each batch sets texture stage 1
// for its own glow when drawn, and every flush leaves stage 1 as the current
// glow asks, so drawing that bypasses the renderer inside a glow (after its
// flush) gets the glow too.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/cSingleton.h"
#include "Gfx/render/gfxVertex.h"

struct cRect;
class gfxDeveloperMode;

namespace pf::gfx {
class Device;
class Texture;
struct Rect;
}  // namespace pf::gfx

class gfxRenderer : public Engine::cSingleton<gfxRenderer> {
 public:
  // An axis-aligned rectangle in world units, edges included.
  struct Box {
    float left, top, right, bottom;
  };
  // Called before the renderer takes a quad, with the box around the quad,
  // and before it changes the projection or ends the frame, with null, so
  // that another batcher (the particle kit's) draws first what must lie
  // under that quad (everything it holds, for null).
  using FlushHook = void (*)(const Box* area);

  // Draws on `device`; null takes the graphics service's device (none: draws
  // nothing). Throws "Object already exist." while another renderer exists.
  explicit gfxRenderer(pf::gfx::Device* device = nullptr);

  // The overlay of the renderer, or null while there is none.
  static gfxDeveloperMode* getDeveloperMode();
  // Deletes the renderer when there is one.
  static void destroyInstance();

  // Registers the flush hook (null removes it). Survives renderer re-creation.
  static void setParticleFlushHook(FlushHook hook) { s_particleFlushHook = hook; }
  static FlushHook getParticleFlushHook() { return s_particleFlushHook; }

  // The logical screen of the current frame: the size init was given until
  // the first beginFrame, then the graphics service's size at each
  // beginFrame; 960 x 640 while there is no renderer.
  static std::int32_t screenWidth();
  static std::int32_t screenHeight();
  // True from the beginFrame that saw a new size until that frame's endFrame.
  static bool screenSizeChanged();
  // Logical screen size before init or the first frame says otherwise.
  static constexpr std::int32_t kDefaultScreenWidth = 960;
  static constexpr std::int32_t kDefaultScreenHeight = 640;

  // Stencil reference of the next clip rectangle (1..254, then restarts).
  static inline std::uint8_t s_stencilRef = 1;

  // Largest number of vertices one batch holds (16-bit indices).
  static constexpr std::int32_t kMaxBatchVertices = 65536;

  ~gfxRenderer();

  // Allocates the batch arrays for quadCapacity quads (may be called again),
  // takes the screen size (-1 keeps a side), sets the 2D device state and
  // clears to opaque black. Returns true.
  bool init(int quadCapacity, int width, int height);
  // Drops queued quads, notes a change of the graphics size, begins the scene.
  bool beginFrame();
  // Draws the last batch and the particles queued after it (effects drawn
  // last in a frame belong to that frame, over everything drawn before
  // them), counts the frame, ends the scene.
  void endFrame();
  // Components are multiplied by 255, truncated, and only the low 8 bits kept.
  void clear(float r, float g, float b, float a);
  // Quads added before init are dropped (logged once).
  void addQuad(const gfxQuad& quad);
  void flush();

  void setTexture(pf::gfx::Texture* _tex, int _stage);
  void setAlphaBlending(bool enable);
  void setBlendPair(int src, int dst);
  // Adds the colour (0xAARRGGBB; the alpha byte is not used, stage 1 adds to
  // the colour only) to the quads added from now on, through texture stage 1;
  // 0 adds nothing. Nothing reaches the device before a batch is drawn.
  void setGlowColor(std::uint32_t color) { m_glowColor = color; }
  std::uint32_t getGlowColor() const { return m_glowColor; }
  // The vertex format the next drawPrimitives sets.
  void setVertexFormat(std::uint32_t format) { m_vertexFormat = format; }
  // With _ib, _count counts indices; without, _count counts primitives.
  void drawPrimitives(int _type, int _count, int _stride, const void* _vb,
                      const std::uint16_t* _ib);

  void setViewOffset(float x, float y);
  void getViewOffset(float* x, float* y) const;
  void setViewScale(float scale) { m_viewScale = scale; }
  float getViewScale() const { return m_viewScale; }
  void applyViewTransform();
  // r in logical screen coordinates; null switches clipping off.
  void setClipRect(const cRect* r);

  float getFps() const { return m_fps; }

  // For tests and statistics.
  pf::gfx::Device* getDevice() const { return m_device; }
  // Vertices queued and not yet drawn (the held batch's as well).
  std::int32_t getVertexCount() const;
  std::int32_t getVertexCapacity() const { return m_vertexCapacity; }

 private:
  // Batches held back behind the current one at most, and held quads
  // checked for cover at most: past these, batches are drawn as they come.
  static constexpr std::size_t kMaxHeldBatches = 16;
  static constexpr std::size_t kMaxHeldBoxes = 1024;

  void flushParticles(const Box* area = nullptr);
  // The viewport of the frame: the graphics service's placed picture on the
  // back buffer, with everything around it cleared to black.
  void placePicture(const pf::gfx::Rect& area);
  // Draws the current batch and the held ones, in order.
  void drawPending();
  void drawBatch();
  // Texture stage 1 adds `color` (0: stage 1 off), written where it differs.
  void applyGlow(std::uint32_t color);
  bool batchFull(std::int32_t vertexCount) const;
  // Whether the box touches a quad of the held batches from `first` on.
  bool coversHeld(const Box& box, std::size_t first) const;
  void dropHeld();

  static inline FlushHook s_particleFlushHook = nullptr;

  std::uint32_t m_vertexFormat = 0;
  Engine::cTexture* m_batchTexture = nullptr;
  std::int32_t m_batchSrcBlend = -1, m_batchDstBlend = -1;
  bool m_batchFilter = false;
  std::uint32_t m_batchGlow = 0;
  std::uint32_t m_glowColor = 0;
  // The batches after the current one while they are held back (at most
  // kMaxHeldBatches, in drawing order): key, vertices, each quad's box.
  struct HeldBatch {
    Engine::cTexture* texture = nullptr;
    std::int32_t srcBlend = -1, dstBlend = -1;
    bool filter = false;
    std::uint32_t glow = 0;
    Box bounds{};  // around every quad of the batch
    std::vector<gfxVertex> vertices;
    std::vector<Box> boxes;
  };
  std::vector<HeldBatch> m_held;  // the first m_heldCount are in use
  std::size_t m_heldCount = 0;
  bool m_viewApplied = false;
  std::int32_t m_appliedScreen[2] = {0, 0};
  float m_appliedViewOffset[2] = {0.0f, 0.0f};
  float m_appliedViewScale = 0.0f;
  float m_viewOffset[2] = {0.0f, 0.0f};
  float m_viewScale = 1.0f;
  gfxVertex* m_vertices = nullptr;
  std::int32_t m_vertexCount = 0;
  std::int32_t m_vertexCapacity = 4;
  pf::gfx::Device* m_device = nullptr;
  std::uint16_t* m_indices = nullptr;
  std::int32_t m_indexCount = 0;
  std::int32_t m_indexCapacity = 0;
  gfxDeveloperMode* m_developerMode = nullptr;
  std::uint32_t m_fpsFrames = 0;
  float m_fpsTime = 0.0f;
  float m_fps = 21.0f;
  bool m_loggedEarlyQuad = false;
  std::int32_t m_screenWidth = kDefaultScreenWidth;
  std::int32_t m_screenHeight = kDefaultScreenHeight;
  bool m_screenSizeChanged = false;
};
