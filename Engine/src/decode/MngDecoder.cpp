// PNG, JNG and MNG decoding from a memory buffer. A complete PNG stream is
// read by the PNG reader (decode/PngDecoder.h), which keeps the colour of
// transparent pixels; everything else, and a PNG that reader refuses, goes
// through libmng.
//
// libmng pulls its input through the read callback, which never hands out more
// than the bytes left, and asks for canvas rows, which all lie in one block of
// width x height BGRA pixels allocated once the header is known. The header
// callback refuses sizes above the decoder limits before libmng allocates its
// own buffers. The timer callback does nothing, so an animation stops after its
// first frame. Each call has its own state, reached through the user data.
//
// libmng draws each image over the canvas and leaves the canvas as it was
// under a fully transparent pixel, which would make such pixels transparent
// black. So a stream with transparency is decoded a second time with its
// transparency left out (see makeOpaqueStream), and the pixels the first
// decode leaves fully transparent take their colour from the second, as the
// PNG reader keeps it. (An MNG's embedded PNG with an alpha channel cannot be
// made opaque without re-encoding it; its transparent pixels stay black.)
//
// Colour-space chunks (gAMA, cHRM, sRGB, iCCP) are left out of what libmng
// sees: textures hold the stored values, as the artist painted them, and the
// result does not depend on whether libmng was built with a colour manager.
// So are the MNG repeat and loop chunks (see isDroppedChunk).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <vector>

// libmng.h pulls in jpeglib.h, which needs FILE declared first.
#include <libmng.h>
#include <zlib.h>

#include "Engine/ImageDecoders.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/cError.h"
#include "decode/PngDecoder.h"

namespace Engine {

namespace {

struct MngJob {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  std::size_t offset = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned char* pixels = nullptr;
  unsigned char* spareRow = nullptr;  // for rows outside the canvas
};

bool sizeAllowed(mng_uint32 w, mng_uint32 h) {
  return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide &&
         std::uint64_t(w) * h <= kMaxImagePixels;
}

std::uint32_t be32(const unsigned char* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Chunks left out of what libmng sees: the colour-space ones, and the MNG
// repeat and loop chunks, which add nothing to the first frame but let a
// stream without frames loop inside mng_display for billions of rounds.
bool isDroppedChunk(const unsigned char* type) {
  static constexpr char kDropped[][5] = {"gAMA", "cHRM", "sRGB", "iCCP", "TERM", "LOOP", "ENDL"};
  for (const char* name : kDropped)
    if (std::memcmp(type, name, 4) == 0) return true;
  return false;
}

bool isImageHeader(const unsigned char* type) {
  return std::memcmp(type, "IHDR", 4) == 0 || std::memcmp(type, "JHDR", 4) == 0 ||
         std::memcmp(type, "MHDR", 4) == 0 || std::memcmp(type, "BASI", 4) == 0;
}

// Walks the chunks after the 8-byte signature: refuses a stream in which any
// image or frame header (not only the first, which libmng reports) is larger
// than the decoder limits, or an image header (not the MNG frame's, which may
// leave its size open) says 0 columns or 0 rows, which libmng would read
// past; and copies the stream without the chunks it drops
// into `filtered` when it has any (otherwise `filtered` stays empty).
// A chunk that runs past the end stops the walk; libmng then reports the cut.
bool inspectChunks(const unsigned char* data, std::size_t size,
                   std::vector<unsigned char>& filtered) {
  constexpr std::size_t kSignature = 8, kFrame = 12;  // length, type, CRC
  auto walk = [&](auto&& onChunk) {
    std::size_t pos = kSignature;
    while (size - pos >= kFrame) {
      const std::uint32_t length = be32(data + pos);
      if (length > size - pos - kFrame) break;
      onChunk(pos, length);
      pos += kFrame + length;
    }
    return pos;
  };
  if (size < kSignature) return true;
  bool drop = false, refused = false;
  walk([&](std::size_t pos, std::uint32_t length) {
    const unsigned char* type = data + pos + 4;
    drop = drop || isDroppedChunk(type);
    if (isImageHeader(type) && length >= 8) {
      const std::uint32_t w = be32(type + 4), h = be32(type + 8);
      if (w > kMaxImageSide || h > kMaxImageSide || std::uint64_t(w) * h > kMaxImagePixels)
        refused = true;
      // MNG frames may leave their size 0 (unspecified); images may not.
      if (std::memcmp(type, "MHDR", 4) != 0 && (w == 0 || h == 0)) refused = true;
    }
  });
  if (refused) return false;
  if (drop) {
    filtered.assign(data, data + kSignature);
    const std::size_t end = walk([&](std::size_t pos, std::uint32_t length) {
      if (!isDroppedChunk(data + pos + 4))
        filtered.insert(filtered.end(), data + pos, data + pos + kFrame + length);
    });
    filtered.insert(filtered.end(), data + end, data + size);
  }
  return true;
}

// A copy of the stream without its transparency, for the decode that gives
// the colour of transparent pixels: JNG images with an alpha channel say
// "colour only" in their JHDR and lose their alpha chunks (IDAT, JDAA), and
// every tRNS chunk goes. False, and `out` left empty, when the stream has
// none of these.
bool makeOpaqueStream(const unsigned char* data, std::size_t size,
                      std::vector<unsigned char>& out) {
  constexpr std::size_t kSignature = 8, kFrame = 12;  // length, type, CRC
  constexpr std::size_t kJhdrLength = 16, kColourType = 8, kAlphaFields = 12;
  out.clear();
  if (size < kSignature) return false;
  out.assign(data, data + kSignature);
  bool changed = false, jngAlpha = false;
  std::size_t pos = kSignature;
  while (size - pos >= kFrame) {
    const std::uint32_t length = be32(data + pos);
    if (length > size - pos - kFrame) break;
    const unsigned char* chunk = data + pos;
    const unsigned char* type = chunk + 4;
    const std::size_t whole = kFrame + length;
    pos += whole;
    if (std::memcmp(type, "IEND", 4) == 0) jngAlpha = false;
    if (std::memcmp(type, "tRNS", 4) == 0 ||
        (jngAlpha && (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "JDAA", 4) == 0))) {
      changed = true;
      continue;
    }
    const std::size_t at = out.size();
    out.insert(out.end(), chunk, chunk + whole);
    if (std::memcmp(type, "JHDR", 4) != 0 || length != kJhdrLength) continue;
    unsigned char* header = out.data() + at + 8;
    // Colour types 12 and 14 are grey and colour with alpha; 8 and 10 without.
    if (header[kColourType] != 12 && header[kColourType] != 14) continue;
    jngAlpha = changed = true;
    header[kColourType] = static_cast<unsigned char>(header[kColourType] - 4);
    std::memset(header + kAlphaFields, 0, 4);
    const uLong crc = crc32(crc32(0, nullptr, 0), out.data() + at + 4, uInt(length + 4));
    for (int i = 0; i < 4; ++i)
      out[at + 8 + length + std::size_t(i)] = static_cast<unsigned char>(crc >> (24 - 8 * i));
  }
  out.insert(out.end(), data + pos, data + size);
  if (!changed) out.clear();
  return changed;
}

MngJob& jobOf(mng_handle handle) { return *static_cast<MngJob*>(mng_get_userdata(handle)); }

// libmng loses a few blocks on some error paths. Every block it asks for is
// kept in a list of the decode running on this thread, and what is still in
// the list after mng_cleanup is freed with it.
struct alignas(std::max_align_t) Block {
  Block* prev;
  Block* next;
};

struct BlockList {
  Block head{&head, &head};
  ~BlockList() {
    while (head.next != &head) {
      Block* b = head.next;
      head.next = b->next;
      std::free(b);
    }
  }
};

// The list of the decode that runs on this thread (the allocation callbacks
// get no user data).
thread_local BlockList* t_blocks = nullptr;

// No block libmng needs for an image within the limits comes near this
// (16-bit RGBA of the largest image); bigger requests come from size
// arithmetic that went wrong inside a bad stream. libmng reports a refusal as
// out of memory.
constexpr std::size_t kMaxMngBlock = std::size_t(kMaxImagePixels) * 8 + 65536;

mng_ptr MNG_DECL allocZeroed(mng_size_t size) {
  if (t_blocks == nullptr || size > kMaxMngBlock) return nullptr;
  auto* b = static_cast<Block*>(std::calloc(1, sizeof(Block) + size));
  if (b == nullptr) return nullptr;
  Block& head = t_blocks->head;
  b->prev = &head;
  b->next = head.next;
  head.next->prev = b;
  head.next = b;
  return b + 1;
}

void MNG_DECL freeMemory(mng_ptr p, mng_size_t) {
  if (p == nullptr) return;
  Block* b = static_cast<Block*>(p) - 1;
  b->prev->next = b->next;
  b->next->prev = b->prev;
  std::free(b);
}

mng_bool MNG_DECL readData(mng_handle handle, mng_ptr buffer, mng_uint32 length, mng_uint32p read) {
  MngJob& job = jobOf(handle);
  *read = 0;
  if (length == 0) return MNG_TRUE;
  const std::size_t left = job.size - job.offset;
  const std::size_t n = length < left ? length : left;
  if (n > 0) std::memcpy(buffer, job.data + job.offset, n);
  job.offset += n;
  *read = static_cast<mng_uint32>(n);
  return MNG_TRUE;
}

mng_bool MNG_DECL processHeader(mng_handle handle, mng_uint32 width, mng_uint32 height) {
  if (!sizeAllowed(width, height)) {
    debugPrint("(EE) MNG: image size %ux%u refused.", unsigned(width), unsigned(height));
    return MNG_FALSE;
  }
  return MNG_TRUE;
}

mng_ptr MNG_DECL canvasLine(mng_handle handle, mng_uint32 line) {
  MngJob& job = jobOf(handle);
  if (job.pixels == nullptr || line >= job.height) {
    // libmng writes a whole canvas row through whatever it gets back.
    if (job.spareRow == nullptr) {
      job.spareRow = static_cast<unsigned char*>(
          std::calloc(std::size_t(job.width ? job.width : kMaxImageSide), 4));
    }
    return job.spareRow;
  }
  return job.pixels + std::size_t(line) * job.width * 4;
}

// This libmng build insists on stream open and close callbacks.
mng_bool MNG_DECL streamOpenClose(mng_handle) { return MNG_TRUE; }

mng_uint32 MNG_DECL tickCount(mng_handle) { return static_cast<mng_uint32>(getCurrentTimeMs()); }
mng_bool MNG_DECL setTimer(mng_handle, mng_uint32) { return MNG_TRUE; }
mng_bool MNG_DECL refresh(mng_handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32) {
  return MNG_TRUE;
}

// Owns the libmng handle and the buffers until the pixels are handed out.
class MngDecode {
 public:
  explicit MngDecode(MngJob& job) : m_job(job), m_outer(t_blocks) { t_blocks = &m_blocks; }
  ~MngDecode() {
    if (m_handle != MNG_NULL) mng_cleanup(&m_handle);
    t_blocks = m_outer;
    delete[] m_job.pixels;
    std::free(m_job.spareRow);
  }
  MngDecode(const MngDecode&) = delete;
  MngDecode& operator=(const MngDecode&) = delete;

  void run() {
    m_handle = mng_initialize(&m_job, allocZeroed, freeMemory, MNG_NULL);
    if (m_handle == MNG_NULL) throw cError("Can't initialize LIBMNG.");
    if (mng_setcb_openstream(m_handle, streamOpenClose) != MNG_NOERROR ||
        mng_setcb_closestream(m_handle, streamOpenClose) != MNG_NOERROR ||
        mng_setcb_readdata(m_handle, readData) != MNG_NOERROR ||
        mng_setcb_processheader(m_handle, processHeader) != MNG_NOERROR ||
        mng_setcb_getcanvasline(m_handle, canvasLine) != MNG_NOERROR) {
      throw cError("Error mng_setcb_readdata.");
    }
    if (mng_setcb_gettickcount(m_handle, tickCount) != MNG_NOERROR)
      throw cError("Error mng_setcb_gettickcount.");
    if (mng_setcb_settimer(m_handle, setTimer) != MNG_NOERROR)
      throw cError("Error mng_setcb_settimer.");
    if (mng_setcb_getcanvasline(m_handle, canvasLine) != MNG_NOERROR)
      throw cError("Error mng_setcb_getcanvasline.");
    if (mng_setcb_refresh(m_handle, refresh) != MNG_NOERROR)
      throw cError("Error mng_setcb_refresh.");
    mng_set_maxcanvassize(m_handle, kMaxImageSide, kMaxImageSide);

    if (mng_read(m_handle) != MNG_NOERROR) throw cError("Error mng_read.");
    const mng_uint32 w = mng_get_imagewidth(m_handle);
    const mng_uint32 h = mng_get_imageheight(m_handle);
    if (!sizeAllowed(w, h)) throw cError("Error mng_read.");
    m_job.width = w;
    m_job.height = h;
    // Zeroed, so whatever the first frame leaves undrawn is transparent black.
    m_job.pixels = new unsigned char[std::size_t(w) * h * 4]();

    mng_set_canvasstyle(m_handle, MNG_CANVAS_BGRA8);
    const mng_retcode shown = mng_display(m_handle);
    if (shown != MNG_NOERROR && shown != MNG_NEEDTIMERWAIT) {
      debugPrint("(WW) MNG: display stopped with code %d.", int(shown));
    }
  }

  unsigned char* release() {
    unsigned char* p = m_job.pixels;
    m_job.pixels = nullptr;
    return p;
  }

 private:
  MngJob& m_job;
  BlockList m_blocks;  // destroyed after the handle is cleaned up
  BlockList* m_outer;
  mng_handle m_handle = MNG_NULL;
};

// Decodes the opaque copy of the stream and gives every fully transparent
// pixel of `pixels` (the first decode, of the job's size) its colour there.
// A copy that does not decode, or decodes to another size, changes nothing.
void keepTransparentColour(const std::vector<unsigned char>& opaque, unsigned char* pixels,
                           const MngJob& first) {
  MngJob job;
  job.data = opaque.data();
  job.size = opaque.size();
  try {
    MngDecode decode(job);
    decode.run();
    if (job.width != first.width || job.height != first.height) return;
    const std::size_t count = std::size_t(job.width) * job.height;
    for (std::size_t i = 0; i < count; ++i) {
      unsigned char* p = pixels + i * 4;
      if (p[3] == 0) std::memcpy(p, job.pixels + i * 4, 3);
    }
  } catch (const std::exception& error) {
    debugPrint("(WW) MNG: the colour of transparent pixels is lost: %s", error.what());
  }
}

}  // namespace

void decodeMng(const unsigned char* data, unsigned size, unsigned* width, unsigned* height,
               unsigned char** pixels) {
  std::unique_ptr<unsigned char[]> png;
  unsigned pngWidth = 0, pngHeight = 0;
  if (decodePng(data, size, pngWidth, pngHeight, png)) {
    *width = pngWidth;
    *height = pngHeight;
    *pixels = png.release();
    return;
  }
  MngJob job;
  job.data = data;
  job.size = data != nullptr ? size : 0;
  std::vector<unsigned char> filtered;
  if (!inspectChunks(job.data, job.size, filtered)) {
    debugPrint("(EE) MNG: an image in the stream is larger than %ux%u.", kMaxImageSide,
               kMaxImageSide);
    throw cError("Error mng_read.");
  }
  if (!filtered.empty()) {
    job.data = filtered.data();
    job.size = filtered.size();
  }
  MngDecode decode(job);
  decode.run();
  *width = job.width;
  *height = job.height;
  *pixels = decode.release();
  std::vector<unsigned char> opaque;
  if (makeOpaqueStream(job.data, job.size, opaque)) keepTransparentColour(opaque, *pixels, job);
}

}  // namespace Engine
