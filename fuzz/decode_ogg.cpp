// Fuzzes the Ogg Vorbis decoder (through the WAVE-then-Ogg loader).
#include <cstddef>
#include <cstdint>

#include "Engine/SoundDecoders.h"

// libvorbisfile 1.3.7 (Debian's) loses 8 bytes of its own when its seekable
// open gives up on some broken streams (OV_EREAD), after the decoder was told
// of the failure and has nothing to free; only that library's leaks are let go.
// Some inputs make its open lose tens of kilobytes that libvorbis allocated
// for it: the full unwinder is needed to see the vorbisfile frame above
// libvorbis, which has no frame pointers.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine::cPcmData pcm;
  if (Engine::loadSoundData(pcm, data, size) && pcm.size > 0) {
    volatile unsigned char sink = pcm.samples[pcm.size - 1];
    (void)sink;
  }
  return 0;
}
