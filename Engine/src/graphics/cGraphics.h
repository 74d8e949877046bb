// Engine::cGraphics: the engine's graphics device over pf::gfx::Device.
//
// Owns the device of the main window (OpenGL where the window can draw, the
// recording device on the headless window backend), sizes the back buffer
// from the settings for windowed or fullscreen display (the window itself is
// placed by cWindowPlacement), keeps the logical screen (widened to the
// desktop's aspect in fullscreen) and the render state the engine draws with,
// converts between window and logical coordinates, resets a lost device, runs
// the frame (begin, end, present) with the statistics overlay, and creates
// textures, buffers and shaders for the resource classes. The image readers
// of iGraphics are cImageMaskReader's.
// Created by the engine after the constants and settings; main thread only.
#pragma once

#include <string>
#include <vector>

#include "Engine/DXColor.h"
#include "Engine/iEngine.h"
#include "Engine/iGraphics.h"
#include "Platform/device/gfxOverlayFont.h"
#include "decode/cImageMaskReader.h"
#include "graphics/QuadBatch.h"
#include "graphics/iQuadDrawer.h"
#include "logic/cWindowPlacement.h"

namespace Engine {

class cGraphics : public iGraphics, public iGraphResourceCreator, public iQuadDrawer {
 public:
  // Logical screen size before the settings are read.
  static constexpr int kDefaultWidth = 800;
  static constexpr int kDefaultHeight = 600;
  // Quads the sprite buffers hold before the settings say otherwise.
  static constexpr int kDefaultReservedSprites = 1024;
  // Line height of the statistics overlay, in back-buffer pixels.
  static constexpr unsigned kOverlayLineHeight = 16;
  // What the image readers return for PVR data ("PVR!" read as a number).
  static constexpr int kPvrTag = cImageMaskReader::kPvrTag;

  struct LightConfig {
    std::vector<pf::gfx::Light> lights;
    DXColor ambient{0, 0, 0, 0};
  };

  // Throws "Can't create Direct3D." when no device can be made and "Default
  // video card dosn't support stensil buffer." without a stencil format.
  explicit cGraphics(const EngineStartupRecord* record);
  ~cGraphics() override;

  // iGraphics
  bool beginFrame() override;
  bool endFrame() override;
  bool present() override;
  unsigned getWidth() const override { return static_cast<unsigned>(m_width); }
  unsigned getHeight() const override { return static_cast<unsigned>(m_height); }
  float getDisplayScale() const override { return m_displayScale; }
  bool getScreenRect(cRect& rect) const override;
  void screenToView(cVector2& point) const override;
  void setFlag(bool modeChangePending) override { m_modeChangePending = modeChangePending; }
  bool getFlag() const override { return m_modeChangePending; }
  bool windowFitsDesktop() const override;
  // Writes nothing.
  void saveScreenshot(const std::wstring& fileName, const cRect& region) override {}
  bool isFullscreen() const override { return m_fullscreen; }
  unsigned getTextureMemory() const override { return m_textureMemory; }
  int addTextureMemory(int bytes) override;
  void subtractTextureMemory(int bytes) override;
  int getReservedSpriteCount() const override { return m_reservedSprites; }
  int reserveSprites(int count) override;
  void addDebugText(const std::wstring& text) override;
  void setFillMode(bool wireframe) override;
  // The image readers belong to cImageMaskReader; these hand the calls on.
  int readImageFile(const std::string& fileName, std::vector<std::vector<bool>>& columns) override;
  int getColorMask(const std::string& fileName, std::vector<DXColor>& colors, int* width,
                   int* height) override;
  const pf::gfx::Matrix* getViewMatrix() const override { return &m_view; }
  void viewToScreen(cVector2& point) const override;
  const pf::gfx::Matrix* getTransform() const override { return &m_screenTransform; }
  const pf::gfx::Matrix* getProjectionMatrix() const override { return &m_projection; }
  bool isImageData(const void* data, int length) const override;

  // iQuadDrawer
  void drawQuad(const SpriteQuad& quad, cTexture* texture, unsigned flags) override;
  void drawQuadByTextureName(const SpriteQuad& quad, const std::string& textureName,
                             unsigned flags) override;
  void pushRenderState(MeshRenderInfo* record, unsigned flags) override;
  // This frame's batches so far (closed ones; the open one is not listed).
  const cQuadBatcher& getBatcher() const { return m_batcher; }

  // iGraphResourceCreator
  pf::gfx::Result createIndexBuffer(unsigned count, pf::gfx::IndexBuffer** out,
                                    pf::gfx::Pool pool) override;
  pf::gfx::Result createVertexBuffer(unsigned count, unsigned vertexSize,
                                     std::uint32_t vertexFormat, pf::gfx::VertexBuffer** out,
                                     pf::gfx::Pool pool) override;
  pf::gfx::Result createVertexShader(const std::uint32_t* function, const int* byteCount,
                                     std::uint32_t* handle) override;
  pf::gfx::Result createTexture(const void* data, const int* length, pf::gfx::Texture** out,
                                pf::gfx::Pool pool, int* imageSize, int width, int height) override;
  pf::gfx::Result deleteVertexShader(const std::uint32_t* handle) override;
  // Counted in the loading profiler as createTexture with image bytes is.
  pf::gfx::Result createTextureFromDecoded(const unsigned char* pixels, unsigned width,
                                           unsigned height, pf::gfx::Texture** out,
                                           int* imageSize) override;

  // A texture from image bytes (see createTexture); imageSize gets the image's
  // width and height (0, 0 when no texture was made). Throws the PNG/JNG
  // decoder's text for data it cannot read.
  pf::gfx::Result createTextureFromImage(const void* data, const int* length,
                                         pf::gfx::Texture** out, int* imageSize);
  // The texture of decoded BGRA pixels; imageSize as above.
  pf::gfx::Result textureFromPixels(const unsigned char* pixels, unsigned width, unsigned height,
                                    pf::gfx::Texture** out, int* imageSize);

  // Back buffer: the desktop size in fullscreen, else the logical size.
  int getBackBufferWidth() const override;
  int getBackBufferHeight() const override;
  // The placed picture (iGraphics::setPictureSize); a size not above 0 on
  // either side is the whole logical screen.
  void setPictureSize(int width, int height) override;
  int getPictureWidth() const override { return m_pictureWidth > 0 ? m_pictureWidth : m_width; }
  int getPictureHeight() const override { return m_pictureHeight > 0 ? m_pictureHeight : m_height; }
  pf::gfx::Rect getPictureArea() const override;
  // The device; the 2D renderer and the effects draw on it directly.
  pf::gfx::Device* getDevice() const override { return m_device; }
  // True when the device draws pixels (OpenGL), false for the recording device.
  bool hasPixels() const { return m_drawsPixels; }

  // Around each lit mesh batch: lighting from configuration `config` when
  // `lighting` (a configuration that does not exist draws unlit), then back to
  // the 2D state.
  void setMeshLighting(unsigned config, bool lighting);
  void restoreAfterMesh();
  const std::vector<LightConfig>& getLightConfigs() const { return m_lightConfigs; }
  float getFps() const { return m_fps; }
  void addTriangles(unsigned count) { m_triangles += count; }
  int getFittedWidth() const { return m_fittedWidth; }
  int getFittedHeight() const { return m_fittedHeight; }
  float getScaleX() const { return m_scaleX; }
  float getScaleY() const { return m_scaleY; }
  float getOffsetX() const { return m_offsetX; }
  float getOffsetY() const { return m_offsetY; }
  std::uint32_t getBackColor() const { return m_backColor; }
  std::uint32_t getSysFontColor() const { return m_sysFontColor; }
  pf::gfx::VertexBuffer* getBorderBuffer() const { return m_borderBuffer; }
  const std::wstring& getDebugText() const { return m_debugText; }

 private:
  void readGraphicsConfig();
  void readLightConfigs();
  void configurePresentation();
  // Where the back buffer shows in the window's client area, as presenting
  // places it (the back buffer's own size when there is no window).
  pf::gfx::Rect pictureInWindow() const;
  pf::gfx::DepthFormat chooseDepthFormat() const;
  void applyDeviceState();
  void buildBorderBars();
  void drawBorderBars();
  void createOverlayFont();
  void drawOverlay();
  void releaseFrameResources();
  void resetDevice();
  // Presents and handles a lost device; false when the device cannot be
  // reset yet (the caller returns at once).
  bool presentBackBuffer();
  void applyPendingModeChange();
  void setRenderState(pf::gfx::RenderState state, std::uint32_t value);
  void setStageState(pf::gfx::StageState state, std::uint32_t value);
  // Batches: lock the sprite buffers and start collecting; unlock; draw them.
  void openBatches();
  void closeBatches();
  void drawBatches();
  void applyBatchStates(const QuadBatch& batch);
  void setFilters(std::uint32_t flags, bool quadBatch);
  void drawBatchContent(const QuadBatch& batch);
  // Draws the record's mesh with its own buffers (and, when `full`, its
  // material and the blend pose); false when there is nothing to draw.
  bool drawMesh(MeshRenderInfo& record, bool full);

  cWindowPlacement m_placement;
  float m_displayScale = 1.0f;
  pf::gfx::Device* m_device = nullptr;
  bool m_drawsPixels = false;
  pf::gfx::Matrix m_projection, m_view, m_shaderTransform;
  bool m_modeChangePending = false;
  pf::gfx::PresentParams m_presentParams;
  bool m_fullscreen = false;
  bool m_presented = true;
  bool m_inFrame = false;
  std::uint32_t m_backColor = 0xFF000000u;
  pf::gfx::Material m_defaultMaterial;
  pf::gfx::IndexBuffer* m_indexBuffer = nullptr;
  pf::gfx::VertexBuffer* m_vertexBuffer = nullptr;
  pf::gfx::VertexBuffer* m_borderBuffer = nullptr;
  int m_reservedSprites = kDefaultReservedSprites;
  pf::gfx::OverlayFont* m_font = nullptr;
  std::wstring m_debugText;
  pf::gfx::Rect m_textRect;
  unsigned m_triangles = 0;
  bool m_showTriangles = false, m_showFps = false, m_showCursorPos = false;
  std::uint32_t m_sysFontColor = 0xFFFFFFFFu;
  bool m_wireframe = false;
  pf::gfx::DisplayMode m_desktopMode;
  pf::gfx::DepthFormat m_depthFormat = pf::gfx::DepthFormat::D24S8;
  pf::gfx::DepthFormat m_desktopDepthFormat = pf::gfx::DepthFormat::D24S8;
  int m_width = kDefaultWidth, m_height = kDefaultHeight;
  // The placed picture's size; 0: the logical screen.
  int m_pictureWidth = 0, m_pictureHeight = 0;
  int m_fittedWidth = 0, m_fittedHeight = 0;
  float m_scaleX = 1.0f, m_scaleY = 1.0f;
  float m_offsetX = 0.0f, m_offsetY = 0.0f;
  pf::gfx::Matrix m_screenTransform;
  std::vector<LightConfig> m_lightConfigs;
  float m_fpsTime = 0.0f, m_fps = 0.0f;
  unsigned m_fpsFrames = 0;
  unsigned m_textureMemory = 0;
  cImageMaskReader m_masks;
  cQuadBatcher m_batcher;
  bool m_buffersLocked = false;
};

}  // namespace Engine
