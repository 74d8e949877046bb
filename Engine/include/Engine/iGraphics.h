// The graphics device: frames, present, the logical screen and its mapping to
// the window, pending display-mode changes, the statistics overlay text, the
// texture-memory counter, image sniffing and the two image readers
// (iGraphics); creation of device textures, buffers and shaders for the
// resource classes (iGraphResourceCreator). One object implements both.
// The logical screen is what every drawing coordinate is in;
// `getDisplayScale` is display pixels per logical unit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/DXColor.h"
#include "Engine/cSingleton.h"
#include "Platform/device/gfxDevice.h"

struct cRect;

namespace Engine {

struct cVector2;

// Near and far planes of every orthographic projection drawn with: the
// device's logical and display projections and the 2D renderer's view.
constexpr float kProjectionNear = -8000.0f;
constexpr float kProjectionFar = 8000.0f;

class iGraphics : public cSingleton<iGraphics> {
 public:
  virtual ~iGraphics() = default;
  virtual bool beginFrame() = 0;
  virtual bool endFrame() = 0;
  virtual bool present() = 0;
  virtual unsigned getWidth() const = 0;
  virtual unsigned getHeight() const = 0;
  virtual float getDisplayScale() const = 0;
  // The client rectangle in windowed mode, the window rectangle in fullscreen,
  // in the coordinates the cursor position is read in; false (the rectangle
  // untouched) when there is no window.
  virtual bool getScreenRect(cRect& rect) const = 0;
  // Maps a point relative to the screen rectangle's origin to the placed
  // picture's coordinates (see setPictureSize), in place: the inverse of how
  // the back buffer is presented in the window's client area (scaled to fit
  // with its aspect kept, centred), whatever size the window has been given,
  // and of where the picture lies on the back buffer.
  virtual void screenToView(cVector2& point) const = 0;
  // Marks a display-mode change; carried out at the next present or beginFrame.
  virtual void setFlag(bool modeChangePending) = 0;
  virtual bool getFlag() const = 0;
  // Whether a window of the logical size, with its frame, fits the desktop's
  // work area.
  virtual bool windowFitsDesktop() const = 0;
  virtual void saveScreenshot(const std::wstring& fileName, const cRect& region) = 0;

  // The operations below have neutral defaults so that stand-ins of the
  // device need not implement them; the engine's device implements them all.
  virtual bool isFullscreen() const { return false; }
  // The drawing device the 2D renderer and the effects draw on; null when the
  // graphics service draws nothing itself.
  virtual pf::gfx::Device* getDevice() const { return nullptr; }
  // Back buffer in pixels: the desktop size in fullscreen, else the logical
  // size.
  virtual int getBackBufferWidth() const { return static_cast<int>(getWidth()); }
  virtual int getBackBufferHeight() const { return static_cast<int>(getHeight()); }
  // The placed picture: the screens draw one picture of getPictureWidth x
  // getPictureHeight units, shown on the back buffer at getPictureArea
  // (back-buffer pixels) scaled to fit it with its aspect kept and centred,
  // and the pointer (screenToView) is given in its units. Size 0 x 0, the
  // start, makes the whole logical screen the picture; a size takes effect
  // at once and lasts until the next call.
  virtual void setPictureSize(int width, int height) {}
  virtual int getPictureWidth() const { return static_cast<int>(getWidth()); }
  virtual int getPictureHeight() const { return static_cast<int>(getHeight()); }
  virtual pf::gfx::Rect getPictureArea() const {
    return pf::gfx::Rect{0, 0, getBackBufferWidth(), getBackBufferHeight()};
  }
  // Bytes of texture memory the texture resources have counted.
  virtual unsigned getTextureMemory() const { return 0; }
  // Raised and lowered by the texture resources by the bytes of each device
  // texture they create and release; returns the argument.
  virtual int addTextureMemory(int bytes) { return bytes; }
  virtual void subtractTextureMemory(int bytes) {}
  virtual int getReservedSpriteCount() const { return 0; }
  virtual int reserveSprites(int count) { return count; }
  // Appends the text and a newline to this frame's overlay text.
  virtual void addDebugText(const std::wstring& text) {}
  virtual void setFillMode(bool wireframe) {}
  // Opacity of each pixel of an image file: one bit vector per column, bit i
  // set when row i is not transparent. Returns 0 when nothing was read (the
  // output is then untouched), 559044176 for PVR data.
  virtual int readImageFile(const std::string& fileName, std::vector<std::vector<bool>>& columns) {
    return 0;
  }
  // The pixels of an image file as colours, row by row (element x + y * width).
  virtual int getColorMask(const std::string& fileName, std::vector<DXColor>& colors, int* width,
                           int* height) {
    return 0;
  }
  virtual const pf::gfx::Matrix* getViewMatrix() const { return nullptr; }
  // Picture coordinates to window coordinates (the inverse of screenToView).
  virtual void viewToScreen(cVector2& point) const {}
  virtual const pf::gfx::Matrix* getTransform() const { return nullptr; }
  virtual const pf::gfx::Matrix* getProjectionMatrix() const { return nullptr; }
  // Whether the bytes begin like an image the device knows (RAW, PNG, JNG,
  // JPEG, PVR).
  virtual bool isImageData(const void* data, int length) const { return false; }

  int getUserValue() const { return m_userValue; }
  void setUserValue(int value) { m_userValue = value; }

 protected:
  // Non-zero: the 2D renderer treats the screen as rotated.
  int m_userValue = 0;
};

// What the resource classes create through the device. Results are the
// device's; on failure the out pointer is left null.
class iGraphResourceCreator : public cSingleton<iGraphResourceCreator> {
 public:
  virtual ~iGraphResourceCreator() = default;
  // `count` 16-bit indices, write-only.
  virtual pf::gfx::Result createIndexBuffer(unsigned count, pf::gfx::IndexBuffer** out,
                                            pf::gfx::Pool pool) = 0;
  virtual pf::gfx::Result createVertexBuffer(unsigned count, unsigned vertexSize,
                                             std::uint32_t vertexFormat,
                                             pf::gfx::VertexBuffer** out, pf::gfx::Pool pool) = 0;
  // A vertex shader over the engine's quad vertex (position, colour, one
  // texture coordinate pair). `byteCount`, when given, bounds the tokens;
  // without it the tokens end at the end token 0x0000FFFF.
  virtual pf::gfx::Result createVertexShader(const std::uint32_t* function, const int* byteCount,
                                             std::uint32_t* handle) = 0;
  // With data: a texture made from the image bytes (RAW, JPEG, PNG, JNG), its
  // sides rounded up to powers of two, the image's size written to
  // imageSize[0..1]; pool, width and height are not used. Without data: an
  // empty, cleared A8R8G8B8 texture of width x height in the pool. A texture
  // already in *out is not released: the caller releases what it holds first.
  virtual pf::gfx::Result createTexture(const void* data, const int* length, pf::gfx::Texture** out,
                                        pf::gfx::Pool pool, int* imageSize, int width,
                                        int height) = 0;
  virtual pf::gfx::Result deleteVertexShader(const std::uint32_t* handle) = 0;
  virtual void reserved(std::uint32_t) {}
  // The texture createTexture makes from image bytes, from the pixels those
  // bytes decode to (decodeTextureImage, ImagePrefetch.h): width x height
  // BGRA. A creator that cannot answers NotAvailable and the caller decodes
  // the bytes through createTexture instead.
  virtual pf::gfx::Result createTextureFromDecoded(const unsigned char* pixels, unsigned width,
                                                   unsigned height, pf::gfx::Texture** out,
                                                   int* imageSize) {
    (void)pixels, (void)width, (void)height, (void)imageSize;
    if (out) *out = nullptr;
    return pf::gfx::Result::NotAvailable;
  }
};

}  // namespace Engine
