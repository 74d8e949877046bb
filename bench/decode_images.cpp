// Decoding 100 PNG and 100 JPEG images of 512x512 with the engine's decoders,
// beside a bare decode loop over the same libraries (libmng and libjpeg into a
// reused buffer, no checks, no per-image allocation): the lower bound.
// The images are made at start-up: PNG through zlib, JPEG through libjpeg.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <libmng.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "BenchMain.h"
#include "Engine/ImageDecoders.h"

namespace {

constexpr unsigned kSide = 512;
constexpr int kImages = 100;

using Bytes = std::vector<unsigned char>;

// Gradients, a few discs and some noise: compresses like drawn game art.
std::vector<unsigned char> makeRgba(unsigned seed) {
  // mt19937 gives the same sequence for a given seed on every platform, so the pictures, and hence
  // the work measured, are the same on each run. The radius falls between 40 and 159.
  std::mt19937 rng(seed);
  std::vector<unsigned char> px(kSide * kSide * 4);
  const int cx = rng() % kSide, cy = rng() % kSide, r = 40 + rng() % 120;
  for (unsigned y = 0; y < kSide; ++y) {
    for (unsigned x = 0; x < kSide; ++x) {
      unsigned char* p = &px[(y * kSide + x) * 4];
      const int dx = int(x) - cx, dy = int(y) - cy;
      // Comparing squares avoids a root; the largest sum, 2 * 511 * 511 = 522242, fits an int
      // easily.
      const bool inside = dx * dx + dy * dy < r * r;
      // The generator is advanced only outside the disc, because the conditional evaluates just
      // one branch.
      p[0] = static_cast<unsigned char>(inside ? 220 : x / 2 + (rng() & 7));
      p[1] = static_cast<unsigned char>(inside ? 40 : y / 2);
      p[2] = static_cast<unsigned char>((x + y + seed) / 4);
      // Alpha is 255 inside the disc and 128 to 191 outside, so the PNG files carry real partial
      // transparency.
      p[3] = static_cast<unsigned char>(inside ? 255 : 128 + (x % 64));
    }
  }
  return px;
}

// Appends one PNG chunk: length, four-letter type, body, CRC. The length is big-endian and counts
// the body only, so a 13-byte IHDR starts with 0, 0, 0, 13.
void putChunk(Bytes& out, const char* type, const Bytes& body) {
  const unsigned n = static_cast<unsigned>(body.size());
  const unsigned char len[4] = {static_cast<unsigned char>(n >> 24),
                                static_cast<unsigned char>(n >> 16),
                                static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n)};
  out.insert(out.end(), len, len + 4);
  // The CRC covers the type and the body but not the length, so its start is marked after the
  // length is written.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<unsigned char>(crc >> (8 * i)));
}

Bytes encodePng(const std::vector<unsigned char>& rgba) {
  Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // Width and height are big-endian 32-bit values: 512 becomes 0, 0, 2, 0. Then come bit depth 8,
  // colour type 6 (RGBA), and zeros for compression, filter method and no interlacing.
  Bytes ihdr = {0, 0, kSide >> 8, kSide & 0xFF, 0, 0, kSide >> 8, kSide & 0xFF, 8, 6, 0, 0, 0};
  putChunk(out, "IHDR", ihdr);
  // Filter "Sub" on every row.
  Bytes raw;
  // One filter byte plus 2048 pixel bytes per row, 1,049,088 bytes in all, so the pushes below
  // never reallocate.
  raw.reserve(kSide * (kSide * 4 + 1));
  for (unsigned y = 0; y < kSide; ++y) {
    raw.push_back(1);
    const unsigned char* row = &rgba[y * kSide * 4];
    // Each byte is stored as its difference from the same channel of the pixel to the left, modulo
    // 256: 10 after 250 gives -240, stored as 16. The first pixel has no left neighbour and is
    // stored as it is.
    for (unsigned i = 0; i < kSide * 4; ++i)
      raw.push_back(static_cast<unsigned char>(row[i] - (i >= 4 ? row[i - 4] : 0)));
  }
  // The buffer is sized for the worst case; compress2 then overwrites packed with the real length,
  // which the resize trims to.
  uLongf packed = compressBound(static_cast<uLong>(raw.size()));
  Bytes idat(packed);
  compress2(idat.data(), &packed, raw.data(), static_cast<uLong>(raw.size()), 6);
  idat.resize(packed);
  putChunk(out, "IDAT", idat);
  putChunk(out, "IEND", {});
  return out;
}

// JPEG has no alpha here: each row is repacked from four bytes per pixel to three before it is
// handed to libjpeg.
Bytes encodeJpeg(const std::vector<unsigned char>& rgba) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The error manager must be attached before jpeg_create_compress, which may already report
  // through it. The standard one ends the process on a fatal error.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // A null pointer and zero size make libjpeg allocate and grow the output itself; the caller then
  // owns it and releases it with free.
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  jpeg_mem_dest(&c, &mem, &memSize);
  c.image_width = kSide;
  c.image_height = kSide;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(kSide * 3);
  // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
  while (c.next_scanline < kSide) {
    const unsigned char* src = &rgba[c.next_scanline * kSide * 4];
    for (unsigned x = 0; x < kSide; ++x) std::memcpy(&row[x * 3], src + x * 4, 3);
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&c, &p, 1);
  }
  // Finishing flushes the last bytes and sets mem and memSize to their final values, so they are
  // read only afterwards.
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes out(mem, mem + memSize);
  std::free(mem);
  return out;
}

// Both formats are encoded from the same pixels, so the PNG and JPEG results concern the same
// pictures.
struct Corpus {
  std::vector<Bytes> png, jpeg;
  Corpus() {
    for (int i = 0; i < kImages; ++i) {
      const auto rgba = makeRgba(static_cast<unsigned>(i) * 7919u + 1);
      png.push_back(encodePng(rgba));
      jpeg.push_back(encodeJpeg(rgba));
    }
  }
};

std::unique_ptr<Corpus> g_corpus;

// Built on first use, so the encoding is not timed.
const Corpus& corpus() {
  if (!g_corpus) g_corpus = std::make_unique<Corpus>();
  return *g_corpus;
}

// Bare libmng loop ---------------------------------------------------------
struct BareMng {
  // Reading state for one file, reached from the callbacks through libmng's user data. It owns
  // neither the file nor the canvas; both must outlive the handle.
  const Bytes* data;
  std::size_t offset;
  unsigned char* canvas;
};
// libmng expects its memory to be zeroed, hence calloc rather than malloc.
mng_ptr MNG_DECL bareAlloc(mng_size_t n) { return std::calloc(1, n); }
void MNG_DECL bareFree(mng_ptr p, mng_size_t) { std::free(p); }
// Serves as both the open and the close callback, since the data is already in memory.
mng_bool MNG_DECL bareOpen(mng_handle) { return MNG_TRUE; }
mng_bool MNG_DECL bareRead(mng_handle h, mng_ptr buf, mng_uint32 len, mng_uint32p read) {
  auto* s = static_cast<BareMng*>(mng_get_userdata(h));
  // Clamped to what is left, so a request past the end copies fewer bytes, or none, and the count
  // goes back through read.
  const std::size_t n = std::min<std::size_t>(len, s->data->size() - s->offset);
  std::memcpy(buf, s->data->data() + s->offset, n);
  s->offset += n;
  *read = static_cast<mng_uint32>(n);
  return MNG_TRUE;
}
mng_ptr MNG_DECL bareLine(mng_handle h, mng_uint32 line) {
  return static_cast<BareMng*>(mng_get_userdata(h))->canvas + std::size_t(line) * kSide * 4;
}
// A still image has no frame delays to wait for, so a stopped clock and an ignored timer are
// enough.
mng_uint32 MNG_DECL bareTicks(mng_handle) { return 0; }
mng_bool MNG_DECL bareTimer(mng_handle, mng_uint32) { return MNG_TRUE; }
mng_bool MNG_DECL bareRefresh(mng_handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32) {
  return MNG_TRUE;
}

void BM_Png_Engine_decodeMng(benchmark::State& state) {
  const auto& c = corpus();
  for (auto _ : state) {
    for (const auto& file : c.png) {
      unsigned w, h;
      unsigned char* px = nullptr;
      Engine::decodeMng(file.data(), static_cast<unsigned>(file.size()), &w, &h, &px);
      benchmark::DoNotOptimize(px);
      // The decoder hands over a new[] array for each image, so allocation and release count in
      // the measured time, unlike in the bare loop.
      delete[] px;
    }
  }
  // One item is one image, so the reported rate is images per second.
  state.SetItemsProcessed(state.iterations() * kImages);
}

void BM_Png_LibmngBareLoop(benchmark::State& state) {
  const auto& c = corpus();
  // Allocated once outside the timed loop; each image overwrites the previous one.
  std::vector<unsigned char> canvas(kSide * kSide * 4);
  for (auto _ : state) {
    for (const auto& file : c.png) {
      BareMng s{&file, 0, canvas.data()};
      mng_handle h = mng_initialize(&s, bareAlloc, bareFree, MNG_NULL);
      mng_setcb_openstream(h, bareOpen);
      mng_setcb_closestream(h, bareOpen);
      mng_setcb_readdata(h, bareRead);
      mng_setcb_getcanvasline(h, bareLine);
      mng_setcb_gettickcount(h, bareTicks);
      mng_setcb_settimer(h, bareTimer);
      mng_setcb_refresh(h, bareRefresh);
      mng_read(h);
      // The style fixes four bytes per pixel, which bareLine's stride relies on, and must be set
      // before mng_display asks for rows.
      mng_set_canvasstyle(h, MNG_CANVAS_BGRA8);
      mng_display(h);
      mng_cleanup(&h);
      benchmark::DoNotOptimize(canvas.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kImages);
}

void BM_Jpeg_Engine_decodeJpeg(benchmark::State& state) {
  const auto& c = corpus();
  for (auto _ : state) {
    for (const auto& file : c.jpeg) {
      unsigned w, h;
      unsigned char* px = nullptr;
      Engine::decodeJpeg(file.data(), static_cast<unsigned>(file.size()), &w, &h, &px);
      benchmark::DoNotOptimize(px);
      delete[] px;
    }
  }
  state.SetItemsProcessed(state.iterations() * kImages);
}

void BM_Jpeg_LibjpegBareLoop(benchmark::State& state) {
  const auto& c = corpus();
  std::vector<unsigned char> out(kSide * kSide * 4);
  for (auto _ : state) {
    for (const auto& file : c.jpeg) {
      jpeg_decompress_struct d;
      jpeg_error_mgr err;
      d.err = jpeg_std_error(&err);
      jpeg_create_decompress(&d);
      jpeg_mem_src(&d, file.data(), static_cast<unsigned long>(file.size()));
      jpeg_read_header(&d, TRUE);
      // This libjpeg-turbo extension writes four-byte pixels directly. It must come after
      // jpeg_read_header, which sets the default output space, and before jpeg_start_decompress,
      // which fixes it.
      d.out_color_space = JCS_EXT_BGRA;
      jpeg_start_decompress(&d);
      // output_scanline moves on with each row read and also selects the destination row in the
      // buffer.
      while (d.output_scanline < d.output_height) {
        JSAMPROW row = out.data() + std::size_t(d.output_scanline) * kSide * 4;
        jpeg_read_scanlines(&d, &row, 1);
      }
      jpeg_finish_decompress(&d);
      jpeg_destroy_decompress(&d);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kImages);
}

}  // namespace

// Each engine decoder is registered next to its bare loop, so the pairs appear together in the
// report.
BENCHMARK(BM_Png_Engine_decodeMng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png_LibmngBareLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg_Engine_decodeJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg_LibjpegBareLoop)->Unit(benchmark::kMillisecond);

GAME_BENCHMARK_MAIN()
