// Sanitizer settings every test executable starts with: leak checks on, with
// the leaks of system libraries we do not own (GL drivers, SDL's back ends,
// font and bus libraries) suppressed; undefined behaviour stops the test.
extern "C" {

const char* __asan_default_options() { return "detect_leaks=1"; }

const char* __lsan_default_options() { return "print_suppressions=0"; }

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

const char* __lsan_default_suppressions() {
  return "leak:libGLX\n"
         "leak:libGL.so\n"
         "leak:libEGL\n"
         "leak:libgallium\n"
         "leak:swrast_dri\n"
         "leak:libLLVM\n"
         "leak:libSDL2\n"
         "leak:libX11\n"
         "leak:libxcb\n"
         "leak:libdbus\n"
         "leak:libfontconfig\n"
         "leak:libopenal\n"
         "leak:libasound\n"
         "leak:libpulse\n";
}

}

// Libraries that SDL and the GL loader open and close again during a test run
// would leave their allocations unattributable ("<unknown module>") at exit:
// keep them loaded for the life of the process so the suppressions above can
// name them.
//
// The software GL driver keeps its screen, and with it two pools of worker
// threads as large as the machine has cores, until the process ends. The
// leak check at exit must stop every live thread before it scans memory,
// and with a hundred of them across parallel tests on a loaded machine that
// step has failed. Tests draw little, so two rasteriser threads do; a run
// that sets its own number keeps it.
#include <dlfcn.h>

#include <cstdlib>

namespace {

__attribute__((constructor)) void pinSystemLibraries() {
  setenv("LP_NUM_THREADS", "2", 0);
  const char* libraries[] = {
      "libGLdispatch.so.0", "libGLX.so.0",     "libGL.so.1",
      "libEGL.so.1",        "libGLX_mesa.so.0", "libEGL_mesa.so.0",
      "libglapi.so.0",      "libSDL2-2.0.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
      "libX11.so.6",        "libxcb.so.1",
  };
  for (const char* library : libraries) dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

}  // namespace
