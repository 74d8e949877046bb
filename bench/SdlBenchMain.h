// The entry point of the benchmarks that draw through a real window: SDL's
// offscreen video driver unless the caller chose another, the window layer
// on SDL, then Google Benchmark through runBenchmarks (BenchMain.h: a
// benchmark that cannot run fails the program). Each such benchmark
// executable includes this header once, from its one source file.
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchMain.h"
#include "Platform/pfWindow.h"

// Sanitizer builds: allocations SDL and the GL driver keep until exit are theirs.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2\nleak:libGLX\nleak:libGL.so\nleak:libEGL\nleak:libgallium\n"
         "leak:swrast_dri\nleak:libLLVM\nleak:libX11\nleak:libxcb\n";
}

inline int runWindowBenchmarks(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  pf::selectBackend(pf::Backend::Sdl);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  const int status = runBenchmarks(argc, argv);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return status;
}
