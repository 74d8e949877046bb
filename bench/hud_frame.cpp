// One frame of the battle HUD's unit bars and wave-entry markers, prepared on
// the CPU: the marker manager's update and drawing (the kind panel and the
// stacks with their blinking pointers at the entries of 6 paths, 3 coming
// groups each) and the health bars of 300 damaged enemy units and of 60
// damaged towers (health bar and upgrade icon), every quad built and batched
// by gfxRenderer. The graphics service runs on the headless backend (the
// recording device keeps textures in memory and records each batch), so the
// figure is the game's own work per frame, without any rasterising.
//
// Run: build with -DGAME_BENCH=ON (Release), then bench/bench_hud_frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Battle/iWaveSpawner.h"
#include "Battle/hud/cEntryPointMarkerExt.h"
#include "Battle/hud/cHealthBar.h"
#include "Battle/hud/cMainWaveMarker.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Engine/cTextureSubstitutions.h"
#include "Engine/cXML.h"
#include "Engine/iEngine.h"
#include "Gfx/render/gfxRenderer.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "Platform/pfWindow.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "config/cConstants.h"
#include "config/cSettings.h"
#include "file/cFileManager.h"
#include "graphics/cGraphics.h"
#include "resource/cResourceManager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEnemies = 300;
constexpr int kTowers = 60;

pf::LResult hudBenchProc(pf::WindowHandle w, unsigned m, pf::WParam wp, pf::LParam lp) {
  return pf::defWindowProc(w, m, wp, lp);
}

// Units of the waves: every kind the markers show.
class BenchSpawner : public iWaveSpawner {
 public:
  // The position in the table serves as both unit type and kind, so "plane" gives 2 and 2. An
  // unknown name returns false and leaves both outputs as they were. The four names must stay the
  // same as those levelFile() writes into the wave.
  bool findUnitType(const std::string& name, int& unitType, int& kind) override {
    const char* names[] = {"soldier", "tank", "plane", "moto"};
    for (int k = 0; k < 4; ++k)
      if (name == names[k]) {
        unitType = k;
        kind = k;
        return true;
      }
    return false;
  }
  int getUnitKind(int unitType) override { return unitType >= 0 && unitType < 4 ? unitType : -1; }
  // The result is a reference, so the fallback has to be a member that outlives the call. Until
  // HudScene sets `world`, callers get this empty list.
  const std::vector<cPath*>& getPaths() override { return world ? world->getPaths() : none; }
  // Creates nothing and gives the same result for each request; the units whose bars are drawn are
  // made by HudScene itself.
  sResult spawn(const sRequest&) override { return {true, 0}; }
  const cWorld* world = nullptr;
  std::vector<cPath*> none;
};

// Names may hold a subfolder ("atlases/ui.png"), and copy_file does not create folders, so the
// parent is made first. A missing source file throws, which stops the benchmark while the scene is
// being built.
void copyData(const fs::path& data, const std::string& name) {
  fs::create_directories((data / name).parent_path());
  fs::copy_file(std::string(GAME_SOURCE_DIR) + "/data/" + name, data / name,
                fs::copy_options::overwrite_existing);
}

// A 1024 x 768 field with paths entering from all four sides.
std::string levelFile() {
  // Each pair holds a path's first point, 40 units outside the field (1064 = 1024 + 40, 808 = 768
  // + 40), and its second point inside it. All six paths then share the points 512,384 and
  // 520,390.
  const char* starts[6][2] = {{"-40,200", "100,220"},  {"-40,560", "100,540"},
                              {"300,-40", "320,100"},  {"700,-40", "690,100"},
                              {"1064,380", "900,380"}, {"500,808", "500,650"}};
  std::string paths, groups;
  const char* units[4] = {"soldier", "tank", "plane", "moto"};
  for (int p = 0; p < 6; ++p) {
    paths += "<path id=\"" + std::to_string(p + 1) + "\"><p point=\"" + starts[p][0] +
             "\"/><p point=\"" + starts[p][1] + "\"/><p point=\"512,384\"/><p point=\"520,390\"/></path>";
    // Shifting the unit by path and group mixes the kinds at each entry: path 4 (p = 3) gets moto
    // at 60, soldier at 70 and tank at 80.
    for (int g = 0; g < 3; ++g)
      groups += "<g enemy_id=\"" + std::string(units[(p + g) % 4]) + "\" path_id=\"" +
                std::to_string(p + 1) + "\" start_time=\"" + std::to_string(60 + 10 * g) +
                "\" count=\"4\" delta_time=\"1\"/>";
  }
  return "<w><mission><background><background rect=\"0,0,1024,768\"/><pathes>" + paths +
         "</pathes></background><waves><wave><enemies>" + groups +
         "</enemies></wave></waves></mission></w>";
}

// Owns everything one run needs, from the temporary data folder to the units and tower values that
// frame() draws. `renderer` is a plain pointer because the destructor releases it through
// gfxRenderer::destroyInstance().
struct HudScene {
  fs::path root;
  pf::WindowHandle window = nullptr;
  std::unique_ptr<Engine::cFileManager> files;
  std::unique_ptr<Engine::cConstants> constants;
  std::unique_ptr<Engine::cSettings> settings;
  std::unique_ptr<Engine::cGraphics> graphics;
  std::unique_ptr<Engine::cResourceManager> resources;
  gfxRenderer* renderer = nullptr;
  std::unique_ptr<cGameState> state;
  std::unique_ptr<BenchSpawner> spawner;
  std::unique_ptr<cWorld> world;
  std::unique_ptr<cPanZoom> camera;
  std::unique_ptr<cMainWaveMarker> markers;
  std::unique_ptr<cHealthBar> bars;
  std::unique_ptr<Engine::cXML> unitsDoc;
  std::vector<std::unique_ptr<cEnemyBase>> enemies;
  std::vector<cHealthBar::TowerBarValues> towers;

  // The order matters: the data files are written before the file manager and the services that
  // read them, the backend is chosen before the window and graphics are created, and the world
  // comes before the camera and markers that take a pointer to it.
  HudScene() {
    // The process id keeps two runs at the same time from sharing, and later deleting, one folder.
    root = fs::temp_directory_path() / ("hud_bench_" + std::to_string(::getpid()));
    const fs::path data = root / "data";
    fs::create_directories(data / "sys");
    fs::create_directories(data / "game");
    // Each stream is a temporary that is closed at the end of its statement, so the file is
    // complete on disk before anything below reads it.
    std::ofstream(data / "sys/constants.xml") << "<c><game app_directory=\"HudBench\"/></c>";
    std::ofstream(data / "sys/settings.xml") << "<main><graphics width=\"1024\" height=\"768\"/></main>";
    std::ofstream(data / "game/worlds.xml")
        << "<c world_size=\"1024,768\"><worlds><world world_number=\"1\" path=\"game/w1.xml\"/>"
           "</worlds></c>";
    std::ofstream(data / "game/w1.xml") << levelFile();
    std::ofstream(data / "game/complexity.xml")
        << "<c><easy factor_health=\"1\" factor_hit_power=\"1\" factor_speed_attack=\"1\""
           " factor_speed_move=\"1\"/></c>";
    std::ofstream(data / "game/mission_score_ranges.xml") << "<r/>";
    for (const char* name : {"textures.xml", "atlases/ui.png", "atlases/icons.png", "atlases/hud.png",
                             "game/healthbar.xml", "game/main_wave_marker.xml"})
      copyData(data, name);
    ::setenv("XDG_DATA_HOME", (root / "user").c_str(), 1);
    pf::selectBackend(pf::Backend::Headless);
    files = std::make_unique<Engine::cFileManager>(root.wstring() + L"/", "pack");
    constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
    settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
    pf::WindowClass wc;
    wc.proc = hudBenchProc;
    wc.name = L"hud_bench_window";
    pf::registerClass(wc);
    window = pf::createWindow(wc.name, L"hud", pf::STYLE_CAPTION | pf::STYLE_SYSMENU);
    // The window travels to cGraphics inside this record, so it has to be created first.
    EngineStartupRecord record("", nullptr, nullptr, nullptr, nullptr, nullptr);
    record.window = window;
    graphics = std::make_unique<Engine::cGraphics>(&record);
    resources = std::make_unique<Engine::cResourceManager>();
    renderer = new gfxRenderer();
    renderer->init(4096, 1024, 768);
    state = std::make_unique<cGameState>();
    spawner = std::make_unique<BenchSpawner>();
    world = std::make_unique<cWorld>();
    world->loadWorld(0);
    world->loadMission(0);
    // From here on getPaths() returns the loaded paths instead of the empty list.
    spawner->world = world.get();
    world->startWave(0);
    camera = std::make_unique<cPanZoom>(world.get(), 2.0f, 1.0f);
    camera->resetView();
    markers = std::make_unique<cMainWaveMarker>(world.get(), camera.get());
    markers->rebuildEntries(true);
    // Eight steps of 1/60 s, about 0.13 s of marker time, pass before measuring, so the first
    // timed frame is not the markers' first update.
    for (int i = 0; i < 8; ++i) markers->update(1.0f / 60.0f);
    bars = std::make_unique<cHealthBar>();
    const std::string units =
        "<soldier internal_id=\"0\" kind=\"0\" health=\"100\" health_delta=\"0,-16\"><base/></soldier>";
    unitsDoc = std::make_unique<Engine::cXML>(units.data(), units.size());
    for (int i = 0; i < kEnemies; ++i) {
      std::unique_ptr<cEnemyBase> unit(createEnemyUnit(unitsDoc.get(), 0));
      unit->loadParams(0xFFFFFFFFu);
      // The multipliers scatter the units without random numbers, so each run draws the same
      // scene. Unit 27 lands at x = 20 + 999 % 980 = 39 and y = 20 + 1431 % 720 = 731; x stays
      // within 20..999 and y within 20..739, inside the field.
      unit->setPosition(Engine::cVector2(float(20 + (i * 37) % 980), float(20 + (i * 53) % 720)));
      // Damage runs from 1 to 90, never 0 and below the 100 health given above: unit 89 takes 90,
      // unit 90 starts again at 1.
      unit->takeDamage(float(1 + i % 90), Engine::cVector2(), iTarget::kDirectHit);
      enemies.push_back(std::move(unit));
    }
    for (int i = 0; i < kTowers; ++i) {
      cHealthBar::TowerBarValues t;
      t.position = Engine::cVector2(float(40 + (i * 97) % 940), float(60 + (i * 61) % 660));
      // With 60 towers the percentages run from 30 to 89, so no tower is at full health. Every
      // third one, 20 in all, is ready to upgrade.
      t.healthPercent = 30 + i % 60;
      t.repairCost = 20;
      t.readyToUpgrade = i % 3 == 0;
      t.experience = float(i);
      t.experienceHigh = 100.0f;
      towers.push_back(t);
    }
  }
  // Takes the scene down by hand, users before what they use: units before their document, markers
  // and camera before the world, graphics before its window. The table, substitutions and renderer
  // belong to no smart pointer here, so they need their own calls.
  ~HudScene() {
    enemies.clear();
    unitsDoc.reset();
    bars.reset();
    markers.reset();
    camera.reset();
    world.reset();
    spawner.reset();
    state.reset();
    clearWorldsTable();
    delete cTextureSubstitutions::getInstance();
    gfxRenderer::destroyInstance();
    resources.reset();
    graphics.reset();
    settings.reset();
    constants.reset();
    files.reset();
    if (window) pf::destroyWindow(window);
    pf::unregisterClass(L"hud_bench_window", nullptr);
    std::error_code ec;
    // The error_code form reports failure without throwing; an exception leaving a destructor
    // would end the program.
    fs::remove_all(root, ec);
  }

  // The fixed 1/60 s step advances the markers equally in each frame, however long the frame
  // really took. Units and towers are not updated, so their bars cost the same work each time.
  void frame() {
    renderer->beginFrame();
    markers->update(1.0f / 60.0f);
    markers->draw();
    for (const auto& unit : enemies) bars->drawEnemyHealth(unit.get());
    for (std::size_t i = 0; i < towers.size(); ++i) bars->drawTowerBars(towers[i], i == 0);
    renderer->endFrame();
  }
};

void BM_HudFrame(benchmark::State& st) {
  HudScene scene;
  // Gives null when the graphics service runs on another kind of device; the loop then skips the
  // clearing.
  auto* device = dynamic_cast<pf::gfx::RecordingDevice*>(scene.graphics->getDevice());
  for (auto _ : st) {
    scene.frame();
    // Without this the recorded calls would pile up over the iterations and memory use would grow.
    // The clearing is part of the measured time.
    if (device) device->clearCalls();
  }
  // Counted after the last frame, as a check on the figure: 0 would mean that the time includes no
  // entry markers.
  std::size_t shown = 0;
  for (const auto& entry : scene.markers->getEntryMarkers()) shown += entry->getShownMarkers().size();
  st.counters["entry_markers"] = double(shown);
}

BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

GAME_BENCHMARK_MAIN()
