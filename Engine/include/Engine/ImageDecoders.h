// Image decoders: turn image bytes held in memory into pixels.
//
// Every decoder reads only the bytes it is given, never crashes on bad data
// and hands out width x height 4-byte pixels, rows top to bottom, each pixel in
// the byte order blue, green, red, alpha (the memory layout of an A8R8G8B8
// texture). The caller owns the pixel block and frees it with delete[].
#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine {

// Largest image the decoders accept, per side and in pixels (1 GiB of BGRA
// would not be a texture anyone can use; a bigger header is a bad file).
constexpr unsigned kMaxImageSide = 16384;
constexpr std::uint64_t kMaxImagePixels = std::uint64_t(1) << 26;

// What the first bytes of a buffer say it is.
enum class eImageKind { None, Raw, Jpeg, Png, Jng, Mng, Pvr };

// Signatures, tested in this order: fewer than 4 bytes is nothing; "RAW";
// 0x8B "JNG"; 0x89 "PNG"; 0xFF 0xD8 (JPEG); 0x8A "MNG"; more than 48 bytes
// with "PVR!" at offset 44.
eImageKind classifyImage(const void* data, std::size_t size);

// True for the kinds a texture can be made from or that the device knows by
// name: RAW, JNG, PNG, JPEG and PVR. MNG animations are decoded only when asked
// for by name (decodeMng), so they do not count here.
bool isImageData(const void* data, std::size_t size);

// The engine's own uncompressed layout: "RAW", a format byte, 16-bit
// little-endian width and height, then the pixels rows top to bottom.
enum class eRawFormat : std::uint8_t {
  A8R8G8B8 = 0,  // any format byte other than 1..3; 4 bytes per pixel
  R5G6B5 = 1,
  A4R4G4B4 = 2,
  A1R5G5B5 = 3,
};

struct cRawImage {
  unsigned width = 0;
  unsigned height = 0;
  eRawFormat format = eRawFormat::A8R8G8B8;
  unsigned bytesPerPixel = 4;
  // Points into the caller's buffer (offset 8); valid as long as that buffer.
  const unsigned char* pixels = nullptr;
};

// Reads the RAW header. False (and a log line) when the data is not RAW, the
// size is zero, or fewer than width x height x bytes-per-pixel bytes follow the
// header. Extra bytes after the pixels are ignored.
bool parseRawImage(const void* data, std::size_t size, cRawImage& image);

// Decodes a baseline or progressive JPEG (colour, greyscale or CMYK); alpha is
// 255. Corrupt or truncated data never ends the process: a stream that stops
// early gives the rows decoded so far over grey, an unreadable one returns
// false with the outputs untouched and the reason in the debug log.
bool decodeJpeg(const unsigned char* data, unsigned size, unsigned* width, unsigned* height,
                unsigned char** pixels);

// Decodes the first frame of a PNG, JNG or MNG image; never reads past
// data + size. PNG pixels keep their stored colour also where their alpha is
// 0; JNG and MNG images are drawn onto a transparent black canvas, so there a
// pixel of alpha 0 comes out as transparent black. On failure it throws an
// Engine::cError with one of these texts, leaving the outputs untouched:
// "Can't initialize LIBMNG.", "Error mng_setcb_readdata.",
// "Error mng_setcb_gettickcount.", "Error mng_setcb_settimer.",
// "Error mng_setcb_getcanvasline.", "Error mng_setcb_refresh.",
// "Error mng_read." (also for an image larger than the limits above).
// Safe to call from several threads at once.
void decodeMng(const unsigned char* data, unsigned size, unsigned* width, unsigned* height,
               unsigned char** pixels);

}  // namespace Engine
