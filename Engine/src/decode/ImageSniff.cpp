/*
 * Tells image formats apart by their signature bytes and reads the header of RAW images. The
 * parser first asks the classifier, so both agree on what counts as RAW. No pixels are copied or
 * decoded: a parsed image points into the caller's buffer, which must outlive it.
 */
#include <cstring>

#include "Engine/ImageDecoders.h"
#include "Engine/PlatformHelpers.h"

namespace Engine {

namespace {

// Does no bounds check; the caller must know that n bytes are there.
bool startsWith(const unsigned char* p, const char* sig, std::size_t n) {
  return std::memcmp(p, sig, n) == 0;
}

}  // namespace

eImageKind classifyImage(const void* data, std::size_t size) {
  // Four bytes cover every signature tested at the start of the data.
  if (data == nullptr || size < 4) return eImageKind::None;
  const auto* p = static_cast<const unsigned char*>(data);
  if (startsWith(p, "RAW", 3)) return eImageKind::Raw;
  if (startsWith(p, "\x8BJNG", 4)) return eImageKind::Jng;
  if (startsWith(p, "\x89PNG", 4)) return eImageKind::Png;
  if (p[0] == 0xFF && p[1] == 0xD8) return eImageKind::Jpeg;
  if (startsWith(p, "\x8AMNG", 4)) return eImageKind::Mng;
  // This signature sits at offset 44 and ends at byte 48, hence its own size check.
  if (size > 48 && startsWith(p + 44, "PVR!", 4)) return eImageKind::Pvr;
  return eImageKind::None;
}

bool isImageData(const void* data, std::size_t size) {
  const eImageKind kind = classifyImage(data, size);
  return kind != eImageKind::None && kind != eImageKind::Mng;
}

bool parseRawImage(const void* data, std::size_t size, cRawImage& image) {
  constexpr std::size_t kHeader = 8;
  if (classifyImage(data, size) != eImageKind::Raw || size < kHeader) {
    debugPrint("(EE) RAW image: no RAW header (%zu bytes).", size);
    return false;
  }
  const auto* p = static_cast<const unsigned char*>(data);
  // Filled locally, so a refused image leaves the caller's struct untouched.
  cRawImage out;
  switch (p[3]) {
    case 1:
      out.format = eRawFormat::R5G6B5;
      break;
    case 2:
      out.format = eRawFormat::A4R4G4B4;
      break;
    case 3:
      out.format = eRawFormat::A1R5G5B5;
      break;
    // Any other format byte, 0 included, is read as 32-bit pixels.
    default:
      out.format = eRawFormat::A8R8G8B8;
      break;
  }
  out.bytesPerPixel = out.format == eRawFormat::A8R8G8B8 ? 4 : 2;
  // Sizes are stored low byte first: 0x40 0x01 gives 320.
  out.width = unsigned(p[4]) | unsigned(p[5]) << 8;
  out.height = unsigned(p[6]) | unsigned(p[7]) << 8;
  if (out.width == 0 || out.height == 0) {
    debugPrint("(EE) RAW image: empty size %ux%u.", out.width, out.height);
    return false;
  }
  // At most 65535 x 65535 x 4: no overflow in 64 bits.
  const std::uint64_t need = std::uint64_t(out.width) * out.height * out.bytesPerPixel;
  // The header check above keeps this subtraction from wrapping. A 320x200 image at 2 bytes per
  // pixel needs 128000 bytes, so 128008 in all; extra bytes are accepted.
  if (need > size - kHeader) {
    debugPrint("(EE) RAW image: %ux%u needs %llu pixel bytes, %zu present.", out.width, out.height,
               static_cast<unsigned long long>(need), size - kHeader);
    return false;
  }
  out.pixels = p + kHeader;
  image = out;
  return true;
}

}  // namespace Engine
