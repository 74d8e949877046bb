// A battle-like frame drawn through gfxRenderer on the OpenGL device: the map
// (ground tiles and decorations), 60 towers (base and a turning turret), 300
// units (shadow, body and a two-part health bar), 500 bullets with a glow
// pass in additive blending, and the HUD (a top bar with three counters, a
// build panel of eight buttons with icons and cost labels, two speed
// buttons). The sprites come from a few shared atlases, as the art pipeline
// packs what one screen draws: the ground sheet, the battle sheet (units,
// towers, bullets, glows and a white cell for bars), the HUD sheet, and the
// font sheet the text is drawn from. Everything moves every frame, so each
// frame builds all of its quads anew.
//
// Counters: draw_calls and quads per frame (from the device's counters).
// Time is wall time per frame (the rasteriser's threads included, each frame
// ends with a present); CPU is the benchmark thread's time per frame: building
// the quads, batching and submitting them. Runs under SDL's offscreen video
// driver when no display is set.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Engine/cTexture.h"
#include "Gfx/render/gfxRenderer.h"
#include "Platform/device/gfxDevice.h"
#include "Platform/pfWindow.h"
#include "graphics/cGraphics.h"

namespace {

constexpr int kUnits = 300;
constexpr int kTowers = 60;
constexpr int kBullets = 500;
constexpr float kTile = 32.0f;
constexpr std::uint32_t kBlendOne = 2;  // additive glow: source alpha, one

pf::LResult proc(pf::WindowHandle w, unsigned m, pf::WParam wp, pf::LParam lp) {
  return pf::defWindowProc(w, m, wp, lp);
}

// A rectangle of an atlas sheet, in texels.
struct Cell {
  float x, y, w, h;
};

// One atlas sheet: a device texture and the cells packed into it.
struct Sheet {
  std::unique_ptr<Engine::cTexture> texture;
  float side = 1.0f;
};

struct Frame {
  gfxRenderer* renderer = nullptr;
  std::uint64_t quads = 0;

  // An axis-aligned sprite of the cell at (x, y), size w x h.
  void sprite(const Sheet& s, const Cell& c, float x, float y, float w, float h,
              std::uint32_t color = 0xFFFFFFFFu, std::uint32_t dstBlend = kGfxBlendInvSrcAlpha) {
    const float u0 = c.x / s.side, v0 = c.y / s.side;
    const float u1 = (c.x + c.w) / s.side, v1 = (c.y + c.h) / s.side;
    gfxQuad q;
    q.vertex[0] = {x, y, 0, color, u0, v0};
    q.vertex[1] = {x + w, y, 0, color, u1, v0};
    q.vertex[2] = {x, y + h, 0, color, u0, v1};
    q.vertex[3] = {x + w, y + h, 0, color, u1, v1};
    q.texture = s.texture.get();
    q.dstBlend = dstBlend;
    renderer->addQuad(q);
    ++quads;
  }

  // A sprite of the cell centred on (cx, cy), turned by `angle` radians.
  void turned(const Sheet& s, const Cell& c, float cx, float cy, float angle) {
    const float u0 = c.x / s.side, v0 = c.y / s.side;
    const float u1 = (c.x + c.w) / s.side, v1 = (c.y + c.h) / s.side;
    const float ca = std::cos(angle), sa = std::sin(angle);
    const float hw = c.w * 0.5f, hh = c.h * 0.5f;
    const float dx[4] = {-hw, hw, -hw, hw}, dy[4] = {-hh, -hh, hh, hh};
    const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    gfxQuad q;
    for (int k = 0; k < 4; ++k)
      q.vertex[k] = {cx + dx[k] * ca - dy[k] * sa, cy + dx[k] * sa + dy[k] * ca, 0, 0xFFFFFFFFu,
                     us[k], vs[k]};
    q.texture = s.texture.get();
    renderer->addQuad(q);
    ++quads;
  }

  // Text in a fixed-pitch font whose 16 x 6 glyph cells (from ' ') fill the
  // font sheet's top-left 512 x 192 texels.
  void text(const Sheet& font, const std::string& s, float x, float y) {
    for (char ch : s) {
      const int g = (ch < ' ' || ch > '~') ? 0 : ch - ' ';
      sprite(font, {float(g % 16) * 32.0f, float(g / 16) * 32.0f, 20.0f, 32.0f}, x, y, 10.0f,
             16.0f, 0xFFFFE080u);
      x += 10.0f;
    }
  }
};

struct Unit {
  float along = 0;  // distance along the path
  float speed = 0;
  int kind = 0;
  float health = 1;
};
struct Tower {
  float x = 0, y = 0;
  int kind = 0;
};
struct Bullet {
  float x = 0, y = 0, dx = 0, dy = 0;
};

class Battle {
 public:
  Battle() {
    wc.proc = proc;
    wc.name = L"bench_battle_scene";
    pf::registerClass(wc);
    m_window = pf::createWindow(wc.name, L"bench", pf::STYLE_CAPTION);
    EngineStartupRecord record("", nullptr, nullptr, nullptr, nullptr, nullptr);
    record.window = m_window;
    m_graphics = std::make_unique<Engine::cGraphics>(&record);
    m_width = float(m_graphics->getWidth());
    m_height = float(m_graphics->getHeight());
    m_ground = makeSheet(1024, 0x406030u);
    m_battle = makeSheet(2048, 0x805030u);
    m_hud = makeSheet(1024, 0x304060u);
    m_font = makeSheet(512, 0xF0F0F0u);
    m_renderer = gfxRenderer::getInstance();
    m_renderer->init(20000, int(m_width), int(m_height));
    for (int i = 0; i < kUnits; ++i)
      m_units.push_back({float(i) * 37.0f, 20.0f + float(i % 7) * 6.0f, i % 6, 1.0f});
    for (int i = 0; i < kTowers; ++i)
      m_towers.push_back({48.0f + float(i % 12) * 80.0f, 120.0f + float(i / 12) * 110.0f, i % 5});
    for (int i = 0; i < kBullets; ++i) m_bullets.push_back(newBullet(i));
  }
  ~Battle() {
    gfxRenderer::destroyInstance();
    m_ground.texture.reset();
    m_battle.texture.reset();
    m_hud.texture.reset();
    m_font.texture.reset();
    m_graphics.reset();
    pf::destroyWindow(m_window);
    pf::unregisterClass(wc.name, nullptr);
  }

  bool hasPixels() const { return m_graphics->hasPixels(); }
  pf::gfx::Device* device() const { return m_graphics->getDevice(); }

  // Advances the battle by one frame of 1/60 s and draws it.
  std::uint64_t frame() {
    step(1.0f / 60.0f);
    Frame f;
    f.renderer = m_renderer;
    m_renderer->beginFrame();
    m_renderer->clear(0, 0, 0, 1);
    m_renderer->applyViewTransform();
    drawMap(f);
    drawField(f);
    drawBullets(f);
    drawHud(f);
    m_renderer->endFrame();
    device()->present();
    return f.quads;
  }

 private:
  Sheet makeSheet(std::uint32_t side, std::uint32_t rgb) {
    pf::gfx::Texture* texture = nullptr;
    device()->createTexture(side, side, 1, 0, pf::gfx::Format::A8R8G8B8, pf::gfx::Pool::Managed,
                            &texture);
    pf::gfx::LockedRect locked;
    if (texture && pf::gfx::succeeded(texture->lockRect(0, locked, nullptr, 0))) {
      for (std::uint32_t y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(locked.bits) +
                                                     std::size_t(y) * std::size_t(locked.pitch));
        for (std::uint32_t x = 0; x < side; ++x)
          row[x] = ((x ^ y) & 16) ? 0xFF000000u | rgb : 0xC0000000u | (rgb ^ 0x202020u);
      }
      texture->unlockRect(0);
    }
    Sheet s;
    s.texture = std::make_unique<Engine::cTexture>(texture);
    s.side = float(side);
    return s;
  }

  Bullet newBullet(int i) const {
    const Tower& t = m_towers[std::size_t(i) % m_towers.size()];
    const float a = float(i) * 0.37f;
    return {t.x, t.y, std::cos(a) * 240.0f, std::sin(a) * 240.0f};
  }

  // The units' path: a wave across the field, left to right and round again.
  void pathPoint(float along, float& x, float& y) const {
    const float span = m_width + 200.0f;
    x = std::fmod(along, span) - 100.0f;
    y = m_height * 0.5f + std::sin(x * 0.01f) * m_height * 0.3f;
  }

  void step(float dt) {
    m_time += dt;
    for (Unit& u : m_units) {
      u.along += u.speed * dt;
      u.health = 0.5f + 0.5f * std::sin(m_time + u.along * 0.01f);
    }
    for (std::size_t i = 0; i < m_bullets.size(); ++i) {
      Bullet& b = m_bullets[i];
      b.x += b.dx * dt;
      b.y += b.dy * dt;
      if (b.x < 0 || b.y < 0 || b.x > m_width || b.y > m_height) b = newBullet(int(i) + m_frame);
    }
    ++m_frame;
  }

  void drawMap(Frame& f) {
    for (float y = 0; y < m_height; y += kTile)
      for (float x = 0; x < m_width; x += kTile) {
        const int t = (int(x / kTile) * 7 + int(y / kTile) * 3) % 16;
        f.sprite(m_ground, {float(t % 8) * 33.0f, float(t / 8) * 33.0f, 32, 32}, x, y, kTile,
                 kTile);
      }
    for (int i = 0; i < 60; ++i)
      f.sprite(m_ground, {float(i % 6) * 64.0f, 128.0f + float(i % 3) * 64.0f, 60, 60},
               float((i * 173) % int(m_width)), float((i * 97) % int(m_height)), 48, 48);
  }

  // Towers and units, bottom-most last, as one list of battle-sheet sprites.
  void drawField(Frame& f) {
    for (const Tower& t : m_towers) {
      f.sprite(m_battle, {float(t.kind) * 72.0f, 0, 64, 64}, t.x - 32, t.y - 32, 64, 64);
      f.turned(m_battle, {float(t.kind) * 72.0f, 72, 48, 64}, t.x, t.y - 8,
               m_time * 0.7f + t.x * 0.01f);
    }
    for (const Unit& u : m_units) {
      float x, y;
      pathPoint(u.along, x, y);
      const Cell body{float(u.kind) * 48.0f, 160.0f + float(m_frame / 6 % 4) * 48.0f, 40, 40};
      f.sprite(m_battle, {400, 0, 40, 16}, x - 18, y + 12, 36, 12, 0x80FFFFFFu);  // shadow
      f.sprite(m_battle, body, x - 20, y - 20, 40, 40);
      f.sprite(m_battle, {500, 0, 4, 4}, x - 16, y - 28, 32, 4, 0xFF202020u);  // bar back
      f.sprite(m_battle, {500, 0, 4, 4}, x - 16, y - 28, 32 * u.health, 4, 0xFF30E030u);
    }
  }

  void drawBullets(Frame& f) {
    for (const Bullet& b : m_bullets)
      f.sprite(m_battle, {520, 0, 12, 12}, b.x - 4, b.y - 4, 8, 8);
    for (const Bullet& b : m_bullets)
      f.sprite(m_battle, {540, 0, 32, 32}, b.x - 12, b.y - 12, 24, 24, 0x80FFC040u, kBlendOne);
  }

  void drawHud(Frame& f) {
    f.sprite(m_hud, {0, 0, 512, 48}, 0, 0, m_width, 40);
    const std::string counters[3] = {"Gold " + std::to_string(1200 + m_frame % 100),
                                     "Lives " + std::to_string(20 - m_frame % 3),
                                     "Wave " + std::to_string(1 + m_frame / 600) + "/30"};
    for (int i = 0; i < 3; ++i) {
      const float x = 16.0f + float(i) * 220.0f;
      f.sprite(m_hud, {float(i) * 40.0f, 64, 32, 32}, x, 4, 32, 32);
      f.text(m_font, counters[i], x + 40, 12);
    }
    const float panelY = m_height - 96;
    f.sprite(m_hud, {0, 128, 512, 96}, 0, panelY, m_width, 96);
    for (int i = 0; i < 8; ++i) {
      const float x = 16.0f + float(i) * 88.0f;
      f.sprite(m_hud, {0, 256, 80, 80}, x, panelY + 8, 80, 80);
      f.sprite(m_hud, {96.0f + float(i % 4) * 64.0f, 256, 56, 56}, x + 12, panelY + 12, 56, 56);
      f.text(m_font, std::to_string(50 + i * 25), x + 24, panelY + 68);
    }
    for (int i = 0; i < 2; ++i)
      f.sprite(m_hud, {float(i) * 64.0f, 352, 56, 56}, m_width - 136 + float(i) * 64, 4, 56, 32);
  }

  pf::WindowClass wc;
  pf::WindowHandle m_window = nullptr;
  std::unique_ptr<Engine::cGraphics> m_graphics;
  gfxRenderer* m_renderer = nullptr;
  Sheet m_ground, m_battle, m_hud, m_font;
  float m_width = 0, m_height = 0;
  float m_time = 0;
  int m_frame = 0;
  std::vector<Unit> m_units;
  std::vector<Tower> m_towers;
  std::vector<Bullet> m_bullets;
};

void battleFrame(benchmark::State& state) {
  Battle battle;
  if (!battle.hasPixels()) {
    state.SkipWithError("no OpenGL device (SDL_VIDEODRIVER=offscreen expected)");
    return;
  }
  battle.frame();  // first use of every state, outside the measurement
  std::uint64_t draws = 0, quads = 0;
  for (auto _ : state) {
    battle.device()->resetStats();
    quads = battle.frame();
    draws = battle.device()->stats().drawCalls;
  }
  state.counters["draw_calls"] = double(draws);
  state.counters["quads"] = double(quads);
}
BENCHMARK(battleFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

// Sanitizer builds: allocations SDL and the GL driver keep until exit are theirs.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2\nleak:libGLX\nleak:libGL.so\nleak:libEGL\nleak:libgallium\n"
         "leak:swrast_dri\nleak:libLLVM\nleak:libX11\nleak:libxcb\n";
}

int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  pf::selectBackend(pf::Backend::Sdl);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return 0;
}
