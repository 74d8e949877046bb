// Decoding 100 PNG and 100 JPEG images of 512 x 512 and uploading each as a
// device texture through the graphics device, beside the decoders' own loop
// (the decode-only lower bound). Uploads go to the OpenGL device when SDL can
// open one (SDL_VIDEODRIVER=offscreen works without a display), else to the
// recording device.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/ImageDecoders.h"
#include "Platform/pfWindow.h"
#include "graphics/cGraphics.h"

namespace {

constexpr int kImages = 100;

// 512 x 512 test images made once by ImageMagick into a temporary folder.
const std::vector<std::string>& images(const char* ext) {
  static std::vector<std::string> png, jpg;
  std::vector<std::string>& out = std::string(ext) == "png" ? png : jpg;
  if (!out.empty()) return out;
  const auto dir = std::filesystem::temp_directory_path() / "bench_decode_upload";
  std::filesystem::create_directories(dir);
  const auto file = dir / (std::string("plasma.") + ext);
  if (!std::filesystem::exists(file)) {
    const std::string cmd = "convert -size 512x512 -seed 7 plasma:fractal '" + file.string() + "'";
    if (std::system(cmd.c_str()) != 0) return out;
  }
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  out.assign(kImages, bytes);
  return out;
}

pf::LResult proc(pf::WindowHandle w, unsigned m, pf::WParam wp, pf::LParam lp) {
  return pf::defWindowProc(w, m, wp, lp);
}

void decodeOnly(benchmark::State& state, const char* ext) {
  const auto& files = images(ext);
  if (files.empty()) return state.SkipWithError("convert is missing");
  for (auto _ : state) {
    for (const std::string& f : files) {
      unsigned w = 0, h = 0;
      unsigned char* px = nullptr;
      const auto* d = reinterpret_cast<const unsigned char*>(f.data());
      if (ext[0] == 'p')
        Engine::decodeMng(d, unsigned(f.size()), &w, &h, &px);
      else
        Engine::decodeJpeg(d, unsigned(f.size()), &w, &h, &px);
      delete[] px;
    }
  }
  state.SetItemsProcessed(state.iterations() * kImages);
}

void decodeAndUpload(benchmark::State& state, const char* ext) {
  const auto& files = images(ext);
  if (files.empty()) return state.SkipWithError("convert is missing");
  pf::WindowClass wc;
  wc.proc = proc;
  wc.name = L"bench_decode_upload";
  pf::registerClass(wc);
  pf::WindowHandle window = pf::createWindow(wc.name, L"bench", pf::STYLE_CAPTION);
  EngineStartupRecord record("", nullptr, nullptr, nullptr, nullptr, nullptr);
  record.window = window;
  {
    Engine::cGraphics graphics(&record);
    state.SetLabel(graphics.hasPixels() ? "OpenGL" : "recording");
    for (auto _ : state) {
      for (const std::string& f : files) {
        pf::gfx::Texture* t = nullptr;
        int size[2];
        const int length = int(f.size());
        graphics.createTexture(f.data(), &length, &t, pf::gfx::Pool::Managed, size, 0, 0);
        if (t) t->release();
      }
    }
  }
  pf::destroyWindow(window);
  pf::unregisterClass(wc.name, nullptr);
  state.SetItemsProcessed(state.iterations() * kImages);
}

BENCHMARK_CAPTURE(decodeOnly, png, "png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeAndUpload, png, "png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeOnly, jpg, "jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeAndUpload, jpg, "jpg")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
