// The particle kit's outside world: what a program hands the kit so that it
// can draw and read files, and the kit's two failure types.
//
// Promises: the kit never touches a graphics API or the file system itself.
// It creates textures and one vertex buffer through an iDevice, draws batches
// of particle quads through iDevice::renderQuads, reads particle libraries
// through an iFileReader and takes atlas images from an iAtlasLoader. Every
// device call returns a code: 0 or above is success, negative a failure.
// Objects the device creates are deleted by the kit through their virtual
// destructors. Single-threaded.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pf::particles {

// Interface version a program compiled against this header passes to
// createLibrary.
constexpr std::uint32_t kInterfaceVersion = 0x1010F;
// Library option: particle vertices of 24 bytes (x, y, z floats, 0xAARRGGBB
// colour, u, v floats), vertex flags kVertexPosition | kVertexColor | kVertexTex1.
constexpr int kOptionColorTexVertices = 2;

// Vertex flag bits the kit asks its vertex buffer for.
constexpr std::uint32_t kVertexPosition = 0x1;     // x, y, z
constexpr std::uint32_t kVertexTransformed = 0x4;  // x, y, z, 1/w in screen pixels
constexpr std::uint32_t kVertexColor = 0x8;        // packed colour
constexpr std::uint32_t kVertexTex1 = 0x10000;     // one u, v pair
constexpr std::uint32_t kVertexTex2 = 0x20000;
constexpr std::uint32_t kVertexTex3 = 0x40000;
constexpr std::uint32_t kVertexTex4 = 0x80000;

// Render states the kit sets.
constexpr int kStateAlphaBlend = 0;  // value 0 off, anything else on

// Blend codes of setBlendMode.
enum BlendCode : int {
  kBlendZero = 0,
  kBlendOne = 1,
  kBlendDestColor = 2,
  kBlendInvDestColor = 3,
  kBlendSrcAlpha = 4,
  kBlendInvSrcAlpha = 5,
  kBlendDestAlpha = 6,
  kBlendInvDestAlpha = 7,
  kBlendSrcAlphaSat = 8,
};

// The kit's own failure: a version mismatch, a library that cannot be read.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A device object the kit needs cannot be made; `code` is the device's.
class DeviceError : public std::runtime_error {
 public:
  DeviceError(const std::string& text, std::int32_t code)
      : std::runtime_error(text), m_code(code) {}
  std::int32_t code() const { return m_code; }

 private:
  std::int32_t m_code;
};

// Pixels handed to texture creation: width x height pixels of 4 bytes
// (blue, green, red, alpha in memory), rows packed. Not owned.
struct Bitmap {
  const std::uint8_t* pixels = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t flags = 0;
};

class iTexture {
 public:
  virtual ~iTexture() = default;
};

class iVertexBuffer {
 public:
  virtual ~iVertexBuffer() = default;
  // Copies `bytes` bytes to the buffer at `offset`.
  virtual std::int32_t update(const void* data, std::uint32_t offset, std::uint32_t bytes) = 0;
};

class iIndexBuffer {
 public:
  virtual ~iIndexBuffer() = default;
  // The whole buffer; the pointer stays valid until unlock.
  virtual std::int32_t lock() = 0;
  virtual std::int32_t unlock() = 0;
  virtual void* lockedData() = 0;
};

// What the program draws the kit's particles with.
class iDevice {
 public:
  virtual ~iDevice() = default;
  virtual std::int32_t setRenderState(int state, int value) = 0;
  // Blend codes (BlendCode); codes above 8 are ignored by the device.
  virtual std::int32_t setBlendMode(int srcCode, int dstCode) = 0;
  // `count` vertices of `vertexSize` bytes laid out as `vertexFlags` say.
  // On failure *out stays null.
  virtual std::int32_t createVertexBuffer(iVertexBuffer** out, std::uint32_t count,
                                          std::uint32_t vertexSize, std::uint32_t vertexFlags) = 0;
  virtual std::int32_t createIndexBuffer(iIndexBuffer** out, std::uint32_t count) = 0;
  virtual std::int32_t createTexture(iTexture** out, const Bitmap& bitmap) = 0;
  virtual std::int32_t setTexture(int stage, iTexture* texture) = 0;
  // Draws `count` quads of four vertices each from quad `firstQuad` of the
  // buffer; a quad's vertices run around its corners (top-left, top-right,
  // bottom-right, bottom-left).
  virtual std::int32_t renderQuads(iVertexBuffer* buffer, std::uint32_t firstQuad,
                                   std::uint32_t count) = 0;
};

// A readable file. seek origins: 0 start, 1 current position, 2 end.
class iFileReader {
 public:
  virtual ~iFileReader() = default;
  virtual std::uint32_t read(void* buffer, std::uint32_t count) = 0;
  virtual std::uint32_t write(const void* buffer, std::uint32_t count) = 0;
  virtual std::int32_t seek(std::int32_t offset, int origin) = 0;
  virtual std::int32_t tell() = 0;
  virtual bool isOpen() = 0;
};

// One loaded atlas: named images, each a run of frames on one texture.
class iAtlas {
 public:
  virtual ~iAtlas() = default;
  virtual const char* getName() = 0;
  // 0 when the atlas has no such image.
  virtual int getFrameCount(const char* imageName) = 0;
  // The frame's rectangle in texture coordinates and its pixel size; null
  // (nothing written) when the image or the frame is not in the atlas.
  virtual iTexture* getFrame(const char* imageName, int frame, int* width, int* height, float* left,
                             float* top, float* right, float* bottom) = 0;
};

class iAtlasLoader {
 public:
  virtual ~iAtlasLoader() = default;
  // Every successful load is balanced by one releaseAtlas. Null when the file
  // cannot be read.
  virtual iAtlas* loadAtlas(const char* fileName, const char* imageName) = 0;
  virtual void releaseAtlas(iAtlas* atlas) = 0;
};

}  // namespace pf::particles
