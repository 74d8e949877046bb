// Sanitizer settings every test executable starts with: leak checks on, with
// the leaks of system libraries we do not own (GL drivers, SDL's back ends,
// font and bus libraries) suppressed; undefined behaviour stops the test.
extern "C" {

// The leak check scans each thread's dynamically loaded thread-local blocks
// as the runtime recorded them from its hook on the loader's TLS lookup. With
// this C library the record of the main thread can hold a stale slot (a few
// bytes for an address, a length in the gigabytes) once the GL driver's
// libraries have used theirs, and the leak check at exit then dies on a
// fault in its tracer ("Tracer caught signal 11"; seen on about one run in
// thirty of a short drawing test on a loaded machine). Without the hook the
// blocks are still scanned: they are heap blocks reachable from the
// thread's own descriptor.
const char* __asan_default_options() { return "detect_leaks=1:intercept_tls_get_addr=0"; }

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
#include <dlfcn.h>

namespace {

__attribute__((constructor)) void pinSystemLibraries() {
  const char* libraries[] = {
      "libGLdispatch.so.0", "libGLX.so.0",     "libGL.so.1",
      "libEGL.so.1",        "libGLX_mesa.so.0", "libEGL_mesa.so.0",
      "libglapi.so.0",      "libSDL2-2.0.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
      "libX11.so.6",        "libxcb.so.1",
  };
  for (const char* library : libraries) dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

}  // namespace
