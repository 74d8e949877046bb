// Pixels come out as 0xAARRGGBB: the decoders' blue, green, red, alpha bytes,
// and the RAW formats with each channel widened to 8 bits (rounded), exactly
// what a texture of the same data would hold.
#include "decode/cImageMaskReader.h"

#include <cstring>
#include <memory>

#include "Engine/EngineErrors.h"
#include "Engine/ImageDecoders.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/iFile.h"
#include "Engine/iFileManager.h"

namespace Engine {

namespace {

// PVR data carries its tag at this offset; shorter files hold no image header.
constexpr std::size_t kPvrTagOffset = 44;
// The tag's offset plus its four bytes, 44 + 4.
constexpr std::size_t kMinImageFileSize = 48;

// Ends the colour reader's busy state on every return.
struct InUseGuard {
  // The flag is also cleared when a decoder throws, as the destructor runs during unwinding. The
  // flag must outlive the guard.
  explicit InUseGuard(bool& flag) : m_flag(flag) { m_flag = true; }
  ~InUseGuard() { m_flag = false; }
  bool& m_flag;
};

// False only when there is no file manager or the file cannot be opened. An empty file or a short
// read still returns true, so callers must check the size themselves.
bool readWholeFile(const std::string& fileName, std::vector<unsigned char>& data) {
  iFileManager* files = iFileManager::getInstance();
  if (!files) return false;
  std::unique_ptr<iFile> file(files->openRead(fileName, kFileAccessRead));
  if (!file) return false;
  data.resize(file->getSize());
  const std::uint32_t got =
      data.empty() ? 0 : file->read(data.data(), static_cast<std::uint32_t>(data.size()));
  // Cuts off the zero bytes that resize put where the read delivered nothing.
  data.resize(got);
  return true;
}

bool isPvr(const std::vector<unsigned char>& data) {
  // The size is tested first because the comparison reads bytes 44 to 47.
  return data.size() >= kMinImageFileSize &&
         std::memcmp(data.data() + kPvrTagOffset, "PVR!", 4) == 0;
}

unsigned widen(unsigned value, unsigned bits) {
  const unsigned max = (1u << bits) - 1;
  // Adding half of max rounds to the nearest value: for 5 bits, 16 gives (4080 + 15) / 31 = 132,
  // where plain division would give 131. Zero stays 0 and max becomes 255.
  return (value * 255 + max / 2) / max;
}

std::uint32_t rawPixel(eRawFormat format, const unsigned char* p) {
  // The 16-bit formats are stored low byte first. The 32-bit case does not use this value and
  // reads its four bytes itself.
  const unsigned w = p[0] | p[1] << 8;
  switch (format) {
    case eRawFormat::R5G6B5:
      // This format has no alpha, so every pixel is opaque: 0xF800 becomes 0xFFFF0000.
      return 0xFF000000u | widen(w >> 11, 5) << 16 | widen((w >> 5) & 63, 6) << 8 |
             widen(w & 31, 5);
    case eRawFormat::A4R4G4B4:
      return widen(w >> 12, 4) << 24 | widen((w >> 8) & 15, 4) << 16 |
             widen((w >> 4) & 15, 4) << 8 | widen(w & 15, 4);
    case eRawFormat::A1R5G5B5:
      // The single alpha bit gives either 0 or 255, with nothing between.
      return ((w & 0x8000) ? 0xFF000000u : 0u) | widen((w >> 10) & 31, 5) << 16 |
             widen((w >> 5) & 31, 5) << 8 | widen(w & 31, 5);
    default:
      return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 |
             p[0];
  }
}

// A decoded image: width x height pixels, 0xAARRGGBB, rows top to bottom.
struct Pixels {
  unsigned width = 0, height = 0;
  std::vector<std::uint32_t> argb;
};

// False, with the same report a texture made from the data would give, when
// no image can be had from the data.
bool decode(const std::vector<unsigned char>& data, Pixels& out) {
  const std::size_t size = data.size();
  // Still null after the switch means failure. The Raw case returns by itself on success, so a RAW
  // header that does not parse, a decoder without a result and an unknown kind all end in the one
  // report below.
  unsigned char* bgra = nullptr;
  switch (classifyImage(data.data(), size)) {
    case eImageKind::Raw: {
      cRawImage raw;
      if (!parseRawImage(data.data(), size, raw)) break;
      out.width = raw.width;
      out.height = raw.height;
      out.argb.resize(std::size_t(raw.width) * raw.height);
      for (std::size_t i = 0; i < out.argb.size(); ++i)
        out.argb[i] = rawPixel(raw.format, raw.pixels + i * raw.bytesPerPixel);
      return true;
    }
    case eImageKind::Jpeg:
      // The decoders take the size as an unsigned, and a larger one would be cut by the cast.
      if (size <= 0xFFFFFFFFu)
        decodeJpeg(data.data(), static_cast<unsigned>(size), &out.width, &out.height, &bgra);
      break;
    case eImageKind::Png:
    case eImageKind::Jng:
      if (size <= 0xFFFFFFFFu)
        decodeMng(data.data(), static_cast<unsigned>(size), &out.width, &out.height, &bgra);
      break;
    default:
      break;
  }
  if (!bgra) {
    debugPrint("(EE) Failed to create texture");
    return false;
  }
  // Takes ownership before the resize, which can throw, so that the buffer is freed on that path
  // too.
  std::unique_ptr<unsigned char[]> owned(bgra);
  out.argb.resize(std::size_t(out.width) * out.height);
  // The decoders' four bytes per pixel have the layout of A8R8G8B8, so the RAW conversion serves
  // here as well.
  for (std::size_t i = 0; i < out.argb.size(); ++i)
    out.argb[i] = rawPixel(eRawFormat::A8R8G8B8, bgra + i * 4);
  return true;
}

}  // namespace

int cImageMaskReader::readOpacity(const std::string& fileName,
                                  std::vector<std::vector<bool>>& columns) {
  std::vector<unsigned char> data;
  // A failure returns 0 just as success does; a caller can tell them apart only by whether columns
  // was filled.
  if (!readWholeFile(fileName, data)) return 0;
  if (isPvr(data)) return kPvrTag;
  Pixels image;
  if (!decode(data, image)) return 0;
  // The outer index is x and the inner one y, while the image lies row by row. Earlier contents
  // are replaced, and only once decoding has succeeded.
  columns.assign(image.width, std::vector<bool>(image.height, false));
  for (unsigned y = 0; y < image.height; ++y)
    for (unsigned x = 0; x < image.width; ++x) {
      DXColor c;
      c.setARGB(image.argb[std::size_t(y) * image.width + x]);
      columns[x][y] = c.a > 0.001f;
    }
  return 0;
}

int cImageMaskReader::readColors(const std::string& fileName, std::vector<DXColor>& colors,
                                 int* width, int* height) {
  // Read before the guard is made, because the guard sets the flag and the assertion would then
  // always fail.
  const bool used = m_colorsInUse;
  ENGINE_ASSERT(!used);
  InUseGuard guard(m_colorsInUse);
  std::vector<unsigned char> data;
  if (!readWholeFile(fileName, data)) return 0;
  // Data this short is reported here and never reaches the decoders, whereas readOpacity passes it
  // on to decode.
  if (data.size() < kMinImageFileSize) {
    debugPrint("(EE) [cGraphics::getColorMask] ERROR. Bad size file.");
    return 0;
  }
  if (isPvr(data)) return kPvrTag;
  Pixels image;
  if (!decode(data, image)) return 0;
  // Either pointer may be null. Like colors, the sizes are written only after a successful decode.
  if (width) *width = static_cast<int>(image.width);
  if (height) *height = static_cast<int>(image.height);
  // Keeps the image's row order: in a picture 10 pixels wide, x 3 of row 2 is element 23.
  colors.assign(image.argb.size(), DXColor());
  for (std::size_t i = 0; i < image.argb.size(); ++i) colors[i].setARGB(image.argb[i]);
  return 0;
}

}  // namespace Engine
