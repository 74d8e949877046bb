// Decoding 100 PNG and 100 JPEG images of 512 x 512 (made here) and uploading each as a
// device texture through the graphics device, beside the decoders' own loop
// (the decode-only lower bound). Uploads go to the OpenGL device when SDL can
// open one (SDL_VIDEODRIVER=offscreen works without a display), else to the
// recording device.
#include <benchmark/benchmark.h>

#include <jpeglib.h>
#include <spng.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "Engine/ImageDecoders.h"
#include "Platform/pfWindow.h"
#include "graphics/cGraphics.h"

namespace {

constexpr int kImages = 100;
constexpr int kSide = 512;

// A 512 x 512 picture of smooth waves with fine grain, which compresses about
// as a photograph does, made here so the benchmark needs no outside tool.
std::vector<unsigned char> wavesRgb() {
  std::vector<unsigned char> rgb(std::size_t(kSide) * kSide * 3);
  // A fixed seed makes the grain, and so the encoded file, repeat from run to run.
  std::uint32_t seed = 7;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // A linear congruential step; the unsigned product wraps modulo 2^32 by definition. The top
      // four bits are used below, giving grain from -8 to 7.
      seed = seed * 1664525u + 1013904223u;
      const float grain = float(seed >> 28) - 8.0f;
      // Each wave is a sum of two terms within -1 to 1, so a channel spans 128 - 120 - 8 = 0 to
      // 128 + 120 + 7 = 255. The clamp keeps the cast in range if these constants change.
      const float waves[3] = {std::sin(x * 0.031f) + std::cos(y * 0.017f),
                              std::sin((x + y) * 0.023f) + std::cos(x * 0.011f),
                              std::cos((x - y) * 0.019f) + std::sin(y * 0.029f)};
      for (int c = 0; c < 3; ++c)
        rgb[(std::size_t(y) * kSide + x) * 3 + c] =
            static_cast<unsigned char>(std::clamp(128.0f + 60.0f * waves[c] + grain, 0.0f, 255.0f));
    }
  return rgb;
}

// Returns an empty string when encoding fails, which the benchmarks turn into a skip.
std::string encodePng(const std::vector<unsigned char>& rgb) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  if (!ctx) return {};
  // Makes libspng keep the file in a buffer of its own; spng_get_png_buffer depends on it, so it
  // is set before encoding.
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = ihdr.height = kSide;
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
  spng_set_ihdr(ctx, &ihdr);
  std::string out;
  // SPNG_FMT_PNG says the pixels are already laid out as the header describes, and the finalize
  // flag writes the closing chunk.
  if (spng_encode_image(ctx, rgb.data(), rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0) {
    std::size_t size = 0;
    int error = 0;
    if (void* png = spng_get_png_buffer(ctx, &size, &error)) {
      out.assign(static_cast<const char*>(png), size);
      // The buffer passes to the caller once fetched, so it is freed here after the copy;
      // spng_ctx_free does not release it.
      std::free(png);
    }
  }
  spng_ctx_free(ctx);
  return out;
}

// Takes its own copy of the pixels because libjpeg's row pointers are not const.
std::string encodeJpeg(std::vector<unsigned char> rgb) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = info.image_height = kSide;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = rgb.data() + std::size_t(info.next_scanline) * kSide * 3;
    jpeg_write_scanlines(&info, &row, 1);
  }
  // Flushes the remaining output and settles buffer and size, which are read only below.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

// The test images, made once: kImages copies of the same file.
const std::vector<std::string>& images(const char* ext) {
  static std::vector<std::string> png, jpg;
  const bool isPng = std::string(ext) == "png";
  std::vector<std::string>& out = isPng ? png : jpg;
  // A filled list is returned at once, so the decode-only and upload benchmarks of one format
  // share the same files. After a failed encoding the list stays empty and the next call tries
  // again.
  if (!out.empty()) return out;
  const std::string bytes = isPng ? encodePng(wavesRgb()) : encodeJpeg(wavesRgb());
  if (!bytes.empty()) out.assign(kImages, bytes);
  return out;
}

pf::LResult proc(pf::WindowHandle w, unsigned m, pf::WParam wp, pf::LParam lp) {
  return pf::defWindowProc(w, m, wp, lp);
}

void decodeOnly(benchmark::State& state, const char* ext) {
  const auto& files = images(ext);
  if (files.empty()) return state.SkipWithError("the test image could not be encoded");
  for (auto _ : state) {
    for (const std::string& f : files) {
      unsigned w = 0, h = 0;
      unsigned char* px = nullptr;
      const auto* d = reinterpret_cast<const unsigned char*>(f.data());
      // The first letter picks the decoder, so ext must name the same format that images() was
      // asked for.
      if (ext[0] == 'p')
        Engine::decodeMng(d, unsigned(f.size()), &w, &h, &px);
      else
        Engine::decodeJpeg(d, unsigned(f.size()), &w, &h, &px);
      // Freeing the pixels is part of the measured time.
      delete[] px;
    }
  }
  state.SetItemsProcessed(state.iterations() * kImages);
}

void decodeAndUpload(benchmark::State& state, const char* ext) {
  const auto& files = images(ext);
  if (files.empty()) return state.SkipWithError("the test image could not be encoded");
  // The window and the graphics device are set up before the timed loop, so their cost is not
  // counted.
  pf::WindowClass wc;
  wc.proc = proc;
  wc.name = L"bench_decode_upload";
  pf::registerClass(wc);
  pf::WindowHandle window = pf::createWindow(wc.name, L"bench", pf::STYLE_CAPTION);
  EngineStartupRecord record("", nullptr, nullptr, nullptr, nullptr, nullptr);
  record.window = window;
  {
    // The inner scope destroys the graphics object before the window it was given is destroyed.
    Engine::cGraphics graphics(&record);
    // The label records which device took the uploads, since times from the two are not
    // comparable.
    state.SetLabel(graphics.hasPixels() ? "OpenGL" : "recording");
    for (auto _ : state) {
      for (const std::string& f : files) {
        pf::gfx::Texture* t = nullptr;
        int size[2];
        const int length = int(f.size());
        // One call takes the encoded bytes and yields a texture, so decoding and upload are timed
        // together.
        graphics.createTexture(f.data(), &length, &t, pf::gfx::Pool::Managed, size, 0, 0);
        // Released at once, so the 100 textures do not pile up; the release is timed too.
        if (t) t->release();
      }
    }
  }
  // The window goes before its class, the reverse of their creation.
  pf::destroyWindow(window);
  pf::unregisterClass(wc.name, nullptr);
  state.SetItemsProcessed(state.iterations() * kImages);
}

// The second argument only names the case in the report; the third is passed on as ext.
BENCHMARK_CAPTURE(decodeOnly, png, "png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeAndUpload, png, "png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeOnly, jpg, "jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeAndUpload, jpg, "jpg")->Unit(benchmark::kMillisecond);

}  // namespace

GAME_BENCHMARK_MAIN()
