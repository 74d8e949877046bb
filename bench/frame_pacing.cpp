// Frame pacing of the engine's timer on the real clock: one second of ticks
// per iteration. Reports the measured frames per second (should sit inside
// [MinFps, MaxFps], that is at most 200 with the defaults) and the share of one
// core the idle loop burns (the sleep must keep it well below 1).
#include <benchmark/benchmark.h>

#include <ctime>

#include "BenchMain.h"
#include "logic/cTimer.h"

namespace {

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

void BM_IdleFrameLoop(benchmark::State& state) {
  Engine::cTimer timer;
  for (auto _ : state) {
    const float start = timer.getTotalTime();
    const double cpuStart = processCpuSeconds();
    int frames = 0;
    while (timer.getTotalTime() - start < 1.0f) {
      timer.tick();
      ++frames;
    }
    const double wall = timer.getTotalTime() - start;
    state.counters["fps"] = frames / wall;
    state.counters["timer_fps"] = timer.getFps();
    state.counters["cpu_share"] = (processCpuSeconds() - cpuStart) / wall;
  }
}
BENCHMARK(BM_IdleFrameLoop)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

GAME_BENCHMARK_MAIN()
