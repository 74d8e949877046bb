// The running game's battle, busy: the whole game started headless (the
// game driver of the tests on the headless backend: the recording device
// keeps the textures in memory and rasterises nothing), the first world's
// first mission entered as a player enters it, and then filled with
// 300 enemy units of every kind (troopers, motorcycles, light and heavy
// tanks, self-propelled guns, trucks, fighters, bombers) spread along the
// mission's paths, 60 towers of the world's three kinds (control towers with
// their interceptors among them), 500 tower bullets in flight, and the
// particle effects the hits make. Every count doubles in the "/2" runs.
//
// - BM_BattleStep: CPU of one fixed simulation step of the battle (towers,
//   enemies, bullets, interceptors, constructions, the world and its waves)
//   with the particle effects' step of the frame it belongs to.
// - BM_BattleFrameDraw: CPU of preparing one frame's drawing, the game's own
//   draw callback (field, units, towers, bullets, effects, HUD, bar, dialogs),
//   up to the draw calls the device receives (the recording device keeps no
//   list of calls meanwhile, so its copies are not timed).
// - BM_BusyFrameOpenGL: the same scene drawn on SDL's offscreen OpenGL as the
//   player's game draws it, with draw calls, CPU over all threads and page
//   faults per frame.
// Between timed iterations, untimed, the scene is topped up to its counts
// (units killed or arrived, bullets landed), so every iteration sees the
// same load; the drawing iterations also step the battle, the effects and
// the floating texts, so every frame shows a moved scene and the texts fade
// as they do for a player. Counters: the live counts, draw calls per frame,
// and the resident memory of the process with the battle running (rss_mb;
// BM_BusyFrameOpenGL also gives its anonymous, file-backed and shared parts,
// rss_anon_mb, rss_file_mb and rss_shmem_mb).
//
// - BM_BusyBattleReplay: the busy scene stepped a fixed number of times
//   (topped up after every step); ms_per_step is the CPU of one step.
//   Its label is a fingerprint of the battle afterwards (every unit's id,
//   position and health, every tower's health, bullets, money and the next
//   draw of the simulation generator): a change that only makes the battle
//   faster leaves it as it was, and it is the same in every build (the
//   scene and the fingerprint are tests/support/game/BusyBattle.h, and
//   tests/App/battle/BusyBattleFingerprintTest.cpp holds the values).
//
// - BM_WholeMissionHeadless: the first mission from its start to its end
//   with a dozen machine guns and lives enough to play every wave, stepped by the
//   battle's own update at 60 steps per second of battle time with nothing
//   drawn and nothing sleeping; x_real_time is battle time over wall time.
//
// Run: build with -DGAME_BENCH=ON (Release), then bench/bench_battle_frame.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "App/AppHooks.h"
#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cWorld.h"
#include "Battle/enemies/cEnemyBase.h"
#include "Battle/enemies/cEnemyManager.h"
#include "Battle/enemies/cInterceptorsManager.h"
#include "Engine/MathHelpers.h"
#include "Engine/iGraphics.h"
#include "Engine/iLogic.h"
#include "BusyBattle.h"
#include "GameDriver.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/path/cPath.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "Progress/cGameState.h"
#include "Battle/towers/cBulletsManager.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersManager.h"
#include "Widgets/cFloatingText.h"

namespace {

using test::BusyBattle;
using test::RunningBattle;

// A line of /proc/self/status in kilobytes ("VmRSS" and its parts
// "RssAnon", "RssFile", "RssShmem"), 0 when missing.
long statusKilobytes(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
  return 0;
}

long residentKilobytes() { return statusKilobytes("VmRSS"); }

// The resident memory and its parts: anonymous (heap, stacks and the pages
// of libraries written at load), file-backed (the libraries' code and data
// as read from their files) and shared memory.
void countResident(benchmark::State& st) {
  st.counters["rss_mb"] = double(residentKilobytes()) / 1024.0;
  st.counters["rss_anon_mb"] = double(statusKilobytes("RssAnon")) / 1024.0;
  st.counters["rss_file_mb"] = double(statusKilobytes("RssFile")) / 1024.0;
  st.counters["rss_shmem_mb"] = double(statusKilobytes("RssShmem")) / 1024.0;
}

pf::gfx::RecordingDevice* recordingDevice() {
  Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
  return graphics ? dynamic_cast<pf::gfx::RecordingDevice*>(graphics->getDevice()) : nullptr;
}

void forgetRecordedCalls() {
  if (pf::gfx::RecordingDevice* device = recordingDevice()) device->clearCalls();
}

// The scene's live counts as counters.
void count(benchmark::State& st, const BusyBattle& scene) {
  cGame* game = scene.game();
  st.counters["units"] = double(game->getEnemyManager()->getUnits().size());
  st.counters["towers"] = double(game->getTowersManager()->getTowers().size());
  st.counters["bullets"] = double(game->getBulletsManager()->getBullets().size());
  st.counters["interceptors"] = double(game->getInterceptorsManager()->getInterceptors().size());
  if (cExplodingManager* effects = cExplodingManager::getInstance())
    st.counters["emitters"] = double(effects->getEmitters().size());
  if (cFloatingText* texts = game->getFloatingText())
    st.counters["texts"] = double(texts->getItems().size());
}

// A second of battle, so the fights are under way; false (the benchmark
// failed) when the battle did not start.
bool warmUp(benchmark::State& st, BusyBattle& scene) {
  forgetRecordedCalls();
  if (scene.warmUp()) return true;
  st.SkipWithError("the battle did not start");
  return false;
}

void BM_BattleStep(benchmark::State& st) {
  BusyBattle scene(int(st.range(0)));
  if (!warmUp(st, scene)) return;
  for (auto _ : st) {
    st.PauseTiming();
    scene.topUp();
    st.ResumeTiming();
    // A frame at the battle's normal speed: the particle effects (the
    // application steps them once a frame), then one fixed step.
    scene.step();
  }
  scene.topUp();
  count(st, scene);
  forgetRecordedCalls();
  st.counters["rss_mb"] = double(residentKilobytes()) / 1024.0;
}

void BM_BattleFrameDraw(benchmark::State& st) {
  BusyBattle scene(int(st.range(0)));
  if (!warmUp(st, scene)) return;
  // The device keeps no list of calls (and no copies of the vertices) while
  // timed: what is timed is the game's drawing; draws are the device's count.
  pf::gfx::RecordingDevice* device = recordingDevice();
  if (device) {
    device->clearCalls();
    device->setRecording(false);
  }
  std::uint64_t draws = 0;
  for (auto _ : st) {
    st.PauseTiming();
    scene.advanceFrame();
    scene.topUp();
    const std::uint64_t before = device ? device->stats().drawCalls : 0;
    st.ResumeTiming();
    App::onDraw();
    st.PauseTiming();
    if (device) draws = device->stats().drawCalls - before;
    st.ResumeTiming();
  }
  if (device) device->setRecording(true);
  count(st, scene);
  st.counters["draw_calls"] = double(draws);
}

// CPU time of this thread: on a shared machine it counts only our own work.
double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void BM_BusyBattleReplay(benchmark::State& st) {
  constexpr int kReplaySteps = BusyBattle::kReplaySteps;
  std::uint32_t fingerprint = 0;
  double steppedSeconds = 0.0;
  for (auto _ : st) {
    st.PauseTiming();
    BusyBattle scene(int(st.range(0)));
    forgetRecordedCalls();
    if (!scene.ready()) {
      st.SkipWithError("the battle did not start");
      return;
    }
    st.ResumeTiming();
    for (int i = 0; i < kReplaySteps; ++i) {
      const double start = threadCpuSeconds();
      scene.step();
      steppedSeconds += threadCpuSeconds() - start;
      st.PauseTiming();
      scene.topUp();
      st.ResumeTiming();
    }
    st.PauseTiming();
    fingerprint = test::battleFingerprint(scene.game());
    count(st, scene);
    st.ResumeTiming();
  }
  char label[32];
  std::snprintf(label, sizeof label, "state %08x", unsigned(fingerprint));
  st.SetLabel(label);
  st.counters["ms_per_step"] = steppedSeconds * 1000.0 / double(st.iterations() * kReplaySteps);
}

void BM_WholeMissionHeadless(benchmark::State& st) {
  double battleSeconds = 0.0;
  double wallSeconds = 0.0;
  int wavesPlayed = 0;
  int lives = 0, money = 0;
  for (auto _ : st) {
    st.PauseTiming();
    RunningBattle battle(false);
    forgetRecordedCalls();
    cGame* game = battle.game();
    if (!game) {
      st.SkipWithError("the battle did not start");
      return;
    }
    // A dozen machine guns on the cells nearest to the first road's entry.
    cWorld* world = game->getWorld();
    std::vector<Engine::cVector2> cells, small;
    world->collectCellCenters(2, cells);
    world->collectCellCenters(1, small);
    cells.insert(cells.end(), small.begin(), small.end());
    Engine::cVector2 entry;
    world->getPaths().front()->getSample(0, &entry);
    std::stable_sort(cells.begin(), cells.end(), [&](const auto& a, const auto& b) {
      return (a - entry).getLength() < (b - entry).getLength();
    });
    battle.buildTowers(12, cells, 1);
    cGameState* state = cGameState::getInstance();
    state->m_lives = 1000;
    state->m_speedUp = false;
    game->setPause(false);
    const auto start = std::chrono::steady_clock::now();
    st.ResumeTiming();
    long steps = 0;
    while (steps < 60L * 3600 &&
           (game->getState() == cGame::kPlaying || game->getState() == cGame::kWaveFinished)) {
      // The first mission's lessons pause the battle when a tank shows up.
      if (state->m_paused) state->setPaused(false);
      // The application's frame: the particle effects, then the battle.
      if (cExplodingManager* effects = cExplodingManager::getInstance())
        effects->update(cGame::kStep);
      game->update(cGame::kStep);
      ++steps;
    }
    st.PauseTiming();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    battleSeconds += double(steps) * cGame::kStep;
    wavesPlayed = int(state->m_currentWave) + 1;
    lives = state->m_lives;
    money = state->getMoney();
    const bool ended = game->getState() != cGame::kPlaying;
    st.ResumeTiming();
    if (!ended) {
      st.SkipWithError("the mission did not end in an hour of battle time");
      break;
    }
  }
  st.counters["battle_s"] = battleSeconds / double(st.iterations());
  st.counters["waves"] = double(wavesPlayed);
  // The outcome, in the label: the same on every run and after every change
  // that only makes the battle faster.
  st.SetLabel("lives " + std::to_string(lives) + ", money " + std::to_string(money));
  st.counters["x_real_time"] = wallSeconds > 0.0 ? battleSeconds / wallSeconds : 0.0;
}

// Process CPU time (every thread: the software rasteriser's as well) and
// minor page faults so far.
struct ProcessUsage {
  double cpuSeconds = 0.0;
  long pageFaults = 0;
};

ProcessUsage processUsage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  ProcessUsage u;
  u.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  u.pageFaults = usage.ru_minflt + usage.ru_majflt;
  return u;
}

// The busy battle as the player's game draws it: SDL's offscreen OpenGL
// (the driver's software rasteriser behind it), every frame a step of the
// battle, the floating texts' update, the game's drawing and the present.
// Counters per frame: draw calls the OpenGL device made (draw_calls; the
// benchmark fails above kMaxDrawCalls at /1), the process's CPU time over
// all threads (cpu_ms), page faults, and the resident memory afterwards.
// Topping the scene up is excluded from the CPU time (measured on its
// thread and taken off) and from the faults as far as they are counted
// apart; wall time is the benchmark's own.
// Units, their smoke and the bullets' trails overlap on the roads all the
// time, and a particle batch is only moved past quads it does not touch, so
// the busy battle draws about 281 times a frame; the bound catches a merge
// that stops working, not the overlaps themselves.
constexpr double kMaxDrawCalls = 320.0;

void BM_BusyFrameOpenGL(benchmark::State& st) {
  BusyBattle scene(int(st.range(0)), false);
  if (!warmUp(st, scene)) return;
  Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
  pf::gfx::Device* device = graphics ? graphics->getDevice() : nullptr;
  if (!device) {
    st.SkipWithError("no graphics device");
    return;
  }
  // Settle the driver's buffers before counting.
  for (int i = 0; i < 10; ++i) {
    scene.advanceFrame();
    scene.topUp();
    App::onDraw();
    graphics->present();
  }
  double topUpCpu = 0.0;
  long topUpFaults = 0;
  const std::uint64_t drawsBefore = device->stats().drawCalls;
  const ProcessUsage before = processUsage();
  for (auto _ : st) {
    scene.advanceFrame();
    st.PauseTiming();
    const double start = threadCpuSeconds();
    const long faults = processUsage().pageFaults;
    scene.topUp();
    topUpFaults += processUsage().pageFaults - faults;
    topUpCpu += threadCpuSeconds() - start;
    st.ResumeTiming();
    App::onDraw();
    graphics->present();
  }
  const ProcessUsage after = processUsage();
  const double frames = double(st.iterations());
  const double draws = double(device->stats().drawCalls - drawsBefore) / frames;
  count(st, scene);
  st.counters["draw_calls"] = draws;
  st.counters["cpu_ms"] = (after.cpuSeconds - before.cpuSeconds - topUpCpu) * 1000.0 / frames;
  st.counters["page_faults"] = double(after.pageFaults - before.pageFaults - topUpFaults) / frames;
  countResident(st);
  if (st.range(0) == 1 && draws > kMaxDrawCalls) {
    // An error drops the counters: the figures go into its text.
    char text[160];
    std::snprintf(text, sizeof text,
                  "%.1f draw calls per frame, above the bound of %.0f (cpu_ms %.1f, "
                  "page_faults %.0f, rss_mb %.0f)",
                  draws, kMaxDrawCalls, st.counters["cpu_ms"].value,
                  st.counters["page_faults"].value, st.counters["rss_mb"].value);
    st.SkipWithError(text);
  }
}

BENCHMARK(BM_BattleStep)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrameDraw)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyBattleReplay)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeMissionHeadless)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrameOpenGL)->Arg(1)->Arg(2)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

GAME_BENCHMARK_MAIN()
