// 20,000 sprites of 16 textures per frame through gfxRenderer on the OpenGL
// device, beside SDL's own 2D renderer (software and opengl drivers) drawing
// the same sprites in the same process. Sprites come grouped by texture (16
// runs) or interleaved (a texture change at every sprite). Each frame ends with
// a present. Runs under SDL's offscreen video driver when no display is set.
// Counters: draw_calls per frame (gfxRenderer, from the device's counters) and
// texture_runs per frame (the runs of equal texture both renderers see; SDL
// does not expose its own draw-call count).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Engine/cTexture.h"
#include "Gfx/render/gfxRenderer.h"
#include "Platform/device/gfxDevice.h"
#include "Platform/pfWindow.h"
#include "graphics/cGraphics.h"

namespace {

constexpr int kSprites = 20000;
constexpr int kTextures = 16;
constexpr int kWidth = 800, kHeight = 600;
constexpr int kSpriteW = 8, kSpriteH = 6;

pf::LResult proc(pf::WindowHandle w, unsigned m, pf::WParam wp, pf::LParam lp) {
  return pf::defWindowProc(w, m, wp, lp);
}

int textureOf(int i, bool grouped) { return grouped ? i * kTextures / kSprites : i % kTextures; }
void spriteAt(int i, float& x, float& y) {
  x = float(i % 100) * kSpriteW;
  y = float((i / 100) % 100) * kSpriteH;
}
std::uint32_t tintOf(int t) { return 0xFF000000u | (0x0F0F0Fu * std::uint32_t(t)); }

struct GfxScene {
  pf::WindowClass wc;
  pf::WindowHandle window = nullptr;
  std::unique_ptr<Engine::cGraphics> graphics;
  std::vector<std::unique_ptr<Engine::cTexture>> textures;
  gfxRenderer* renderer = nullptr;

  GfxScene() {
    wc.proc = proc;
    wc.name = L"bench_gfx_renderer";
    pf::registerClass(wc);
    window = pf::createWindow(wc.name, L"bench", pf::STYLE_CAPTION);
    EngineStartupRecord record("", nullptr, nullptr, nullptr, nullptr, nullptr);
    record.window = window;
    graphics = std::make_unique<Engine::cGraphics>(&record);
    for (int t = 0; t < kTextures; ++t) {
      pf::gfx::Texture* texture = nullptr;
      graphics->createTexture(nullptr, nullptr, &texture, pf::gfx::Pool::Managed, nullptr, 16, 16);
      textures.push_back(std::make_unique<Engine::cTexture>(texture));
    }
    renderer = new gfxRenderer();
    renderer->init(20000, int(graphics->getWidth()), int(graphics->getHeight()));
  }
  ~GfxScene() {
    gfxRenderer::destroyInstance();
    textures.clear();
    graphics.reset();
    pf::destroyWindow(window);
    pf::unregisterClass(wc.name, nullptr);
  }
};

void gfxRendererFrame(benchmark::State& state, bool grouped) {
  GfxScene scene;
  pf::gfx::Device* device = scene.graphics->getDevice();
  state.SetLabel(scene.graphics->hasPixels() ? "OpenGL" : "recording");
  std::vector<gfxQuad> quads(kSprites);
  for (int i = 0; i < kSprites; ++i) {
    float x, y;
    spriteAt(i, x, y);
    gfxQuad& q = quads[std::size_t(i)];
    const int t = textureOf(i, grouped);
    const float xs[4] = {x, x + kSpriteW, x, x + kSpriteW};
    const float ys[4] = {y, y, y + kSpriteH, y + kSpriteH};
    for (int k = 0; k < 4; ++k)
      q.vertex[k] = {xs[k], ys[k], 0.0f, tintOf(t), float(k & 1), float(k >> 1)};
    q.texture = scene.textures[std::size_t(t)].get();
  }
  std::uint64_t draws = 0;
  for (auto _ : state) {
    device->resetStats();
    scene.renderer->beginFrame();
    scene.renderer->clear(0, 0, 0, 1);
    scene.renderer->applyViewTransform();
    for (const gfxQuad& q : quads) scene.renderer->addQuad(q);
    scene.renderer->endFrame();
    draws = device->stats().drawCalls;
    device->present();
  }
  state.counters["draw_calls"] = double(draws);
  state.counters["texture_runs"] = grouped ? kTextures : kSprites;
  state.SetItemsProcessed(state.iterations() * kSprites);
}

void sdlRendererFrame(benchmark::State& state, const char* driver, bool grouped) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight,
                                        std::string(driver) == "opengl" ? SDL_WINDOW_OPENGL : 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != driver) {
    state.SkipWithError(
        (std::string("no SDL renderer '") + driver + "': " + SDL_GetError()).c_str());
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    return;
  }
  state.SetLabel(info.name);
  std::vector<SDL_Texture*> textures;
  std::vector<std::uint32_t> pixels(16 * 16, 0xFFFFFFFFu);
  for (int t = 0; t < kTextures; ++t) {
    SDL_Texture* tex =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 16, 16);
    SDL_UpdateTexture(tex, nullptr, pixels.data(), 16 * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const std::uint32_t c = tintOf(t);
    SDL_SetTextureColorMod(tex, Uint8(c >> 16), Uint8(c >> 8), Uint8(c));
    textures.push_back(tex);
  }
  std::vector<SDL_FRect> rects(kSprites);
  for (int i = 0; i < kSprites; ++i) {
    float x, y;
    spriteAt(i, x, y);
    rects[std::size_t(i)] = {x, y, float(kSpriteW), float(kSpriteH)};
  }
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < kSprites; ++i)
      SDL_RenderCopyF(renderer, textures[std::size_t(textureOf(i, grouped))], nullptr,
                      &rects[std::size_t(i)]);
    SDL_RenderPresent(renderer);
  }
  state.counters["texture_runs"] = grouped ? kTextures : kSprites;
  state.SetItemsProcessed(state.iterations() * kSprites);
  for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
}

// The gfxRenderer cases run first: SDL's opengl renderer makes its own context
// current, which the device's context does not expect.
BENCHMARK_CAPTURE(gfxRendererFrame, grouped, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gfxRendererFrame, interleaved, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sdlRendererFrame, software_grouped, "software", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sdlRendererFrame, software_interleaved, "software", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sdlRendererFrame, opengl_grouped, "opengl", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sdlRendererFrame, opengl_interleaved, "opengl", false)
    ->Unit(benchmark::kMillisecond);

}  // namespace

#include "SdlBenchMain.h"

int main(int argc, char** argv) {
  return runWindowBenchmarks(argc, argv);
}
