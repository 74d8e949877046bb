// A battle-like frame drawn through gfxRenderer on the OpenGL device, with
// the bundled atlases (data/atlases: maps, towers, units, effects, ui, icons)
// and the main font sheet (data/fonts/main.png), each loaded as the game
// loads it, through the graphics device's image decoding. Pictures are found
// by name in the atlas maps, as the texture substitution finds them.
//
// The frame, in the order the battle and its HUD draw it:
// - the map: 64-pixel ground tiles over the screen, tower cells and scenery;
// - 300 units (tanks with a turning turret, troopers, motorcycles, aircraft),
//   each a shadow and a body;
// - 60 towers, each a base and a turning turret;
// - 500 bullets, each a shell and an additive glow;
// - a health bar over every unit (back and fill);
// - the HUD, widget by widget as the widget manager draws it: the top bar
//   with three counters (icon and text), a build panel of eight buttons
//   (button, tower icon, cost label) and two speed buttons (button and icon).
// Everything moves every frame, so each frame builds all of its quads anew.
//
// Counters: draw_calls and quads per frame (the device's own counts);
// cpu_ms, the benchmark thread's CPU time per frame (moving the scene,
// building, batching and submitting the quads; llvmpipe rasterises on
// threads of its own), and the wall time per frame in the Time column (each
// frame ends with a present). Runs under SDL's offscreen video driver when no
// display is set.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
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
constexpr float kTile = 64.0f;
constexpr std::uint32_t kBlendOne = 2;  // additive glow: source alpha, one

pf::LResult proc(pf::WindowHandle w, unsigned m, pf::WParam wp, pf::LParam lp) {
  return pf::defWindowProc(w, m, wp, lp);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A picture of a sheet, in texels.
struct Cell {
  float x = 0, y = 0, w = 0, h = 0;
};

// One sheet: a device texture and, for atlases, the pictures packed into it.
struct Sheet {
  std::unique_ptr<Engine::cTexture> texture;
  float width = 1, height = 1;
  std::map<std::string, Cell> cells;

  const Cell& operator[](const std::string& name) const {
    static const Cell none;
    auto it = cells.find(name);
    return it == cells.end() ? none : it->second;
  }
};

// An atlas map lists <Image><Name>n</Name><Pos>x,y</Pos><Size>w,h</Size>.
std::map<std::string, Cell> readAtlasMap(const std::string& xml) {
  std::map<std::string, Cell> out;
  auto between = [&xml](const char* open, const char* close, std::size_t& at) {
    const std::size_t a = xml.find(open, at);
    if (a == std::string::npos) return std::string();
    const std::size_t b = xml.find(close, a);
    at = b;
    return xml.substr(a + std::strlen(open), b - a - std::strlen(open));
  };
  for (std::size_t at = 0;;) {
    const std::string name = between("<Name>", "</Name>", at);
    if (name.empty()) break;
    Cell c;
    std::sscanf(between("<Pos>", "</Pos>", at).c_str(), "%f,%f", &c.x, &c.y);
    std::sscanf(between("<Size>", "</Size>", at).c_str(), "%f,%f", &c.w, &c.h);
    out[name] = c;
  }
  return out;
}

struct Frame {
  gfxRenderer* renderer = nullptr;
  std::uint64_t quads = 0;

  // An axis-aligned sprite of the cell at (x, y), size w x h.
  void sprite(const Sheet& s, const Cell& c, float x, float y, float w, float h,
              std::uint32_t color = 0xFFFFFFFFu, std::uint32_t dstBlend = kGfxBlendInvSrcAlpha) {
    const float u0 = c.x / s.width, v0 = c.y / s.height;
    const float u1 = (c.x + c.w) / s.width, v1 = (c.y + c.h) / s.height;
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
  void sprite(const Sheet& s, const Cell& c, float x, float y) { sprite(s, c, x, y, c.w, c.h); }

  // A sprite of the cell centred on (cx, cy), turned by `angle` radians.
  void turned(const Sheet& s, const Cell& c, float cx, float cy, float angle) {
    const float u0 = c.x / s.width, v0 = c.y / s.height;
    const float u1 = (c.x + c.w) / s.width, v1 = (c.y + c.h) / s.height;
    const float ca = std::cos(angle), sa = std::sin(angle);
    const float hw = c.w * 0.5f, hh = c.h * 0.5f;
    const float dx[4] = {-hw, hw, -hw, hw}, dy[4] = {-hh, -hh, hh, hh};
    const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    gfxQuad q;
    for (int k = 0; k < 4; ++k)
      q.vertex[k] = {
          cx + dx[k] * ca - dy[k] * sa, cy + dx[k] * sa + dy[k] * ca, 0, 0xFFFFFFFFu, us[k], vs[k]};
    q.texture = s.texture.get();
    renderer->addQuad(q);
    ++quads;
  }

  // Text from the font sheet: one quad per character, 12 x 24 pixels each,
  // from a 16-column grid of cells (the batching and the cost are those of a
  // bitmap-font text; the glyph shapes do not matter here).
  void text(const Sheet& font, const std::string& s, float x, float y) {
    for (char ch : s) {
      const int g = (ch < ' ' || ch > '~') ? 0 : ch - ' ';
      sprite(font, {float(g % 16) * 16.0f, float(g / 16) * 28.0f, 14.0f, 26.0f}, x, y, 12.0f, 24.0f,
             0xFFFFE080u);
      x += 12.0f;
    }
  }
};

struct Unit {
  float along = 0;  // distance along the path
  float speed = 0;
  int kind = 0;  // 0 tank, 1 trooper, 2 motorcycle, 3 aircraft
  bool desert = false;
  float health = 1;
  // Pictures, found once by name as a sprite finds them when made.
  const Cell* shadow = nullptr;
  const Cell* body = nullptr;
  const Cell* turret = nullptr;  // tanks only
};
struct Tower {
  float x = 0, y = 0;
  int kind = 0, level = 1;
  const Cell* base = nullptr;
  const Cell* turret = nullptr;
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
    if (!m_graphics->hasPixels()) return;
    const std::string data = GAME_SOURCE_DIR "/data/";
    for (auto [sheet, name] : {std::pair{&m_maps, "maps"},
                               {&m_towersSheet, "towers"},
                               {&m_unitsSheet, "units"},
                               {&m_effects, "effects"},
                               {&m_ui, "ui"},
                               {&m_icons, "icons"}}) {
      if (!loadSheet(*sheet, data + "atlases/" + name + ".png")) return;
      sheet->cells = readAtlasMap(readFile(data + "atlases/" + name + ".xml"));
      if (sheet->cells.empty()) return;
    }
    if (!loadSheet(m_font, data + "fonts/main.png")) return;
    m_renderer = new gfxRenderer();  // on the graphics service's device
    m_renderer->init(20000, int(m_width), int(m_height));
    static const char* const unitKinds[] = {"tank", "trooper", "motorcycle", "aircraft"};
    for (int i = 0; i < kUnits; ++i) {
      Unit u{float(i) * 37.0f, 20.0f + float(i % 7) * 6.0f, i % 4, i % 3 == 0, 1.0f};
      const std::string kind = std::string("units/") + unitKinds[u.kind];
      const std::string paint = u.desert ? "desert.png" : "grey.png";
      u.shadow = &m_unitsSheet[kind + "_shadow.png"];
      u.body = &m_unitsSheet[kind + "_" + paint];
      if (u.kind == 0) u.turret = &m_unitsSheet["units/tank_turret_" + paint];
      m_units.push_back(u);
    }
    static const char* const turrets[] = {"cannon", "mg", "rocket"};
    for (int i = 0; i < kTowers; ++i) {
      Tower t{48.0f + float(i % 12) * 80.0f * m_width / 1024.0f,
              120.0f + float(i / 12) * 110.0f * m_height / 768.0f, i % 3, 1 + i % 3};
      const std::string level = std::to_string(t.level);
      t.base = &m_towersSheet["towers/base_" + level + ".png"];
      t.turret =
          &m_towersSheet["towers/" + std::string(turrets[t.kind]) + "_turret_" + level + ".png"];
      m_towers.push_back(t);
    }
    for (int i = 0; i < kBullets; ++i) m_bullets.push_back(newBullet(i));
    m_ok = true;
  }
  ~Battle() {
    gfxRenderer::destroyInstance();
    for (Sheet* s : {&m_maps, &m_towersSheet, &m_unitsSheet, &m_effects, &m_ui, &m_icons, &m_font})
      s->texture.reset();
    m_graphics.reset();
    pf::destroyWindow(m_window);
    pf::unregisterClass(wc.name, nullptr);
  }

  bool ok() const { return m_ok; }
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
    drawUnits(f);
    drawTowers(f);
    drawBullets(f);
    drawHealthBars(f);
    drawHud(f);
    m_renderer->endFrame();
    device()->present();
    return f.quads;
  }

 private:
  // The sheet's picture decoded and uploaded as the game's textures are.
  bool loadSheet(Sheet& s, const std::string& path) {
    const std::string bytes = readFile(path);
    if (bytes.empty()) return false;
    pf::gfx::Texture* texture = nullptr;
    int size[2] = {0, 0};
    const int length = int(bytes.size());
    m_graphics->createTexture(bytes.data(), &length, &texture, pf::gfx::Pool::Managed, size, 0, 0);
    if (!texture) return false;
    s.texture = std::make_unique<Engine::cTexture>(texture);
    s.width = float(s.texture->getTextureWidth());
    s.height = float(s.texture->getTextureHeight());
    if (s.width <= 0 || s.height <= 0) s.width = float(size[0]), s.height = float(size[1]);
    return s.width > 0 && s.height > 0;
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
    if (m_ground.empty()) {  // pictures found once by name
      for (const char* n : {"maps/grass_0.png", "maps/grass_1.png", "maps/grass_2.png",
                            "maps/grass_3.png", "maps/sand_0.png", "maps/sand_1.png"})
        m_ground.push_back(&m_maps[n]);
      for (const char* n : {"maps/tree_0.png", "maps/tree_1.png", "maps/bush.png",
                            "maps/rock_0.png", "maps/crater.png", "maps/sandbags.png"})
        m_scenery.push_back(&m_maps[n]);
    }
    for (float y = 0; y < m_height; y += kTile)
      for (float x = 0; x < m_width; x += kTile) {
        const int t = (int(x / kTile) * 7 + int(y / kTile) * 3) % 6;
        f.sprite(m_maps, *m_ground[std::size_t(t)], x, y, kTile, kTile);
      }
    const Cell& cell = m_maps["maps/tower_cell.png"];
    for (const Tower& t : m_towers) f.sprite(m_maps, cell, t.x - 32, t.y - 32);
    for (int i = 0; i < 40; ++i)
      f.sprite(m_maps, *m_scenery[std::size_t(i % 6)], float((i * 173) % int(m_width)),
               float((i * 97) % int(m_height)));
  }

  void drawUnits(Frame& f) {
    for (const Unit& u : m_units) {
      float x, y;
      pathPoint(u.along, x, y);
      const float heading = std::cos(x * 0.01f) * 0.4f;
      f.turned(m_unitsSheet, *u.shadow, x + 4, y + 6, heading);
      f.turned(m_unitsSheet, *u.body, x, y, heading);
      if (u.turret) f.turned(m_unitsSheet, *u.turret, x, y, heading + m_time);
    }
  }

  void drawTowers(Frame& f) {
    for (const Tower& t : m_towers) {
      f.sprite(m_towersSheet, *t.base, t.x - 32, t.y - 32);
      f.turned(m_towersSheet, *t.turret, t.x, t.y, m_time * 0.7f + t.x * 0.01f);
    }
  }

  void drawBullets(Frame& f) {
    const Cell& shell = m_effects["effects/shell.png"];
    const Cell& glow = m_effects["effects/muzzle_flash.png"];
    for (const Bullet& b : m_bullets) f.sprite(m_effects, shell, b.x - 4, b.y - 4, 8, 8);
    for (const Bullet& b : m_bullets)
      f.sprite(m_effects, glow, b.x - 12, b.y - 12, 24, 24, 0x80FFC040u, kBlendOne);
  }

  void drawHealthBars(Frame& f) {
    const Cell& back = m_ui["ui/health_back.png"];
    const Cell* fills[] = {&m_ui["ui/health_fill_red.png"], &m_ui["ui/health_fill_amber.png"],
                           &m_ui["ui/health_fill_green.png"]};
    for (const Unit& u : m_units) {
      float x, y;
      pathPoint(u.along, x, y);
      f.sprite(m_ui, back, x - 16, y - 30, 32, 5);
      const Cell& fill = *fills[u.health < 0.3f ? 0 : u.health < 0.6f ? 1 : 2];
      f.sprite(m_ui, fill, x - 16, y - 30, 32 * u.health, 5);
    }
  }

  void drawHud(Frame& f) {
    f.sprite(m_ui, m_ui["ui/panel.png"], 0, 0, m_width, 44);
    static const char* const counterIcons[] = {"icons/coins.png", "icons/heart.png",
                                               "icons/wave.png"};
    const std::string counters[3] = {std::to_string(1200 + m_frame % 100),
                                     std::to_string(20 - m_frame % 3),
                                     std::to_string(1 + m_frame / 600) + "/30"};
    for (int i = 0; i < 3; ++i) {
      const float x = 16.0f + float(i) * 200.0f;
      f.sprite(m_icons, m_icons[counterIcons[i]], x, 4, 36, 36);
      f.text(m_font, counters[i], x + 44, 10);
    }
    const float panelY = m_height - 96;
    f.sprite(m_ui, m_ui["ui/panel_paper.png"], 0, panelY, m_width, 96);
    static const char* const slotIcons[] = {"towers/cannon_turret_1.png", "towers/mg_turret_1.png",
                                            "towers/rocket_turret_1.png"};
    for (int i = 0; i < 8; ++i) {
      const float x = 16.0f + float(i) * 88.0f;
      f.sprite(m_ui, m_ui["ui/button_square_olive_normal.png"], x, panelY + 8, 80, 80);
      f.sprite(m_towersSheet, m_towersSheet[slotIcons[i % 3]], x + 12, panelY + 10, 56, 56);
      f.text(m_font, std::to_string(50 + i * 25), x + 22, panelY + 64);
    }
    static const char* const speedIcons[] = {"icons/pause.png", "icons/speed_up.png"};
    for (int i = 0; i < 2; ++i) {
      const float x = m_width - 128 + float(i) * 64;
      f.sprite(m_ui, m_ui["ui/button_square_signal_normal.png"], x, 2, 56, 40);
      f.sprite(m_icons, m_icons[speedIcons[i]], x + 10, 4, 36, 36);
    }
  }

  pf::WindowClass wc;
  pf::WindowHandle m_window = nullptr;
  std::unique_ptr<Engine::cGraphics> m_graphics;
  gfxRenderer* m_renderer = nullptr;
  Sheet m_maps, m_towersSheet, m_unitsSheet, m_effects, m_ui, m_icons, m_font;
  float m_width = 0, m_height = 0;
  float m_time = 0;
  int m_frame = 0;
  bool m_ok = false;
  std::vector<Unit> m_units;
  std::vector<Tower> m_towers;
  std::vector<Bullet> m_bullets;
  std::vector<const Cell*> m_ground, m_scenery;
};

// CPU time of the calling thread, in milliseconds.
double threadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

void battleFrame(benchmark::State& state) {
  Battle battle;
  if (!battle.ok()) {
    state.SkipWithError("no OpenGL device (SDL_VIDEODRIVER=offscreen expected) or no atlases");
    return;
  }
  battle.frame();  // first use of every state, outside the measurement
  std::uint64_t draws = 0, quads = 0;
  double cpu = 0;
  for (auto _ : state) {
    battle.device()->resetStats();
    const double start = threadMs();
    quads = battle.frame();
    cpu += threadMs() - start;
    draws = battle.device()->stats().drawCalls;
  }
  state.counters["draw_calls"] = double(draws);
  state.counters["quads"] = double(quads);
  state.counters["cpu_ms"] = state.iterations() ? cpu / double(state.iterations()) : 0.0;
}
BENCHMARK(battleFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

#include "SdlBenchMain.h"

int main(int argc, char** argv) {
  return runWindowBenchmarks(argc, argv);
}
