// 10,000 quads of 8 textures per frame through the graphics device's quad
// batches, grouped by texture (8 draw calls) and interleaved (a texture change
// at every quad), beside a plain loop that submits the same vertices from
// memory in one call per texture (the floor). Draws go to the OpenGL device
// when SDL can open one (SDL_VIDEODRIVER=offscreen works without a display),
// else to the recording device. Counters: draw calls per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchMain.h"
#include "Engine/cTexture.h"
#include "Platform/pfWindow.h"
#include "graphics/QuadBatch.h"
#include "graphics/cGraphics.h"

namespace {

constexpr int kQuads = 10000;
constexpr int kTextures = 8;

pf::LResult proc(pf::WindowHandle w, unsigned m, pf::WParam wp, pf::LParam lp) {
  return pf::defWindowProc(w, m, wp, lp);
}

Engine::SpriteQuad quadAt(int i) {
  const float x = float(i % 100) * 8.0f, y = float(i / 100) * 6.0f;
  Engine::SpriteQuad q;
  q.corners[0] = {x, y, 0xFFFFFFFFu};
  q.corners[1] = {x + 8, y, 0xFFFFFFFFu};
  q.corners[2] = {x, y + 6, 0xFFFFFFFFu};
  q.corners[3] = {x + 8, y + 6, 0xFFFFFFFFu};
  return q;
}

struct Scene {
  pf::WindowClass wc;
  pf::WindowHandle window = nullptr;
  std::unique_ptr<Engine::cGraphics> graphics;
  std::vector<std::unique_ptr<Engine::cTexture>> textures;

  Scene() {
    wc.proc = proc;
    wc.name = L"bench_quad_batches";
    pf::registerClass(wc);
    window = pf::createWindow(wc.name, L"bench", pf::STYLE_CAPTION);
    EngineStartupRecord record("", nullptr, nullptr, nullptr, nullptr, nullptr);
    record.window = window;
    graphics = std::make_unique<Engine::cGraphics>(&record);
    graphics->reserveSprites(kQuads);
    for (int t = 0; t < kTextures; ++t) {
      pf::gfx::Texture* texture = nullptr;
      graphics->createTexture(nullptr, nullptr, &texture, pf::gfx::Pool::Managed, nullptr, 8, 8);
      textures.push_back(std::make_unique<Engine::cTexture>(texture));
    }
  }
  ~Scene() {
    textures.clear();
    graphics.reset();
    pf::destroyWindow(window);
    pf::unregisterClass(wc.name, nullptr);
  }
};

void batched(benchmark::State& state, bool grouped) {
  Scene scene;
  Engine::cGraphics& g = *scene.graphics;
  state.SetLabel(g.hasPixels() ? "OpenGL" : "recording");
  std::vector<Engine::SpriteQuad> quads;
  for (int i = 0; i < kQuads; ++i) quads.push_back(quadAt(i));
  std::uint64_t draws = 0;
  for (auto _ : state) {
    g.getDevice()->resetStats();
    g.beginFrame();
    for (int i = 0; i < kQuads; ++i) {
      const int t = grouped ? i * kTextures / kQuads : i % kTextures;
      g.drawQuad(quads[i], scene.textures[t].get(), 0);
    }
    g.endFrame();
    draws = g.getDevice()->stats().drawCalls;
  }
  state.counters["draw_calls"] = double(draws);
  state.SetItemsProcessed(state.iterations() * kQuads);
}

// The same vertices, prepared once, submitted in one call per texture.
void floorLoop(benchmark::State& state) {
  Scene scene;
  Engine::cGraphics& g = *scene.graphics;
  state.SetLabel(g.hasPixels() ? "OpenGL" : "recording");
  pf::gfx::Device* d = g.getDevice();
  constexpr int perTexture = kQuads / kTextures;
  std::vector<Engine::QuadVertex> vertices;
  for (int i = 0; i < kQuads; ++i) {
    const Engine::SpriteQuad q = quadAt(i);
    const int order[6] = {0, 2, 1, 1, 2, 3};
    for (int k : order)
      vertices.push_back(
          {q.corners[k].x, q.corners[k].y, 0, q.corners[k].color, float(k & 1), float(k >> 1)});
  }
  std::uint64_t draws = 0;
  for (auto _ : state) {
    d->resetStats();
    d->clear(0, nullptr, pf::gfx::CLEAR_TARGET, 0xFF000000u, 0.0f, 0);
    d->beginScene();
    d->setVertexShader(pf::gfx::FVF_XYZ | pf::gfx::FVF_DIFFUSE | pf::gfx::FVF_TEX1);
    for (int t = 0; t < kTextures; ++t) {
      d->setTexture(0, scene.textures[t]->getTexture());
      d->drawPrimitiveUP(pf::gfx::PrimitiveType::TriangleList, perTexture * 2,
                         &vertices[std::size_t(t) * perTexture * 6], sizeof(Engine::QuadVertex));
    }
    d->endScene();
    d->present();
    draws = d->stats().drawCalls;
  }
  state.counters["draw_calls"] = double(draws);
  state.SetItemsProcessed(state.iterations() * kQuads);
}

BENCHMARK_CAPTURE(batched, grouped, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(batched, interleaved, false)->Unit(benchmark::kMicrosecond);
BENCHMARK(floorLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

GAME_BENCHMARK_MAIN()
