// Fuzzes the Ogg Vorbis decoder (through the WAVE-then-Ogg loader).
#include <cstddef>
#include <cstdint>

#include "Engine/SoundDecoders.h"

// libvorbisfile 1.3.7 (Debian's) loses 8 bytes of its own when its seekable
// open gives up on some broken streams (OV_EREAD), after the decoder was told
// of the failure and has nothing to free; only that library's leaks are let go.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine::cPcmData pcm;
  if (Engine::loadSoundData(pcm, data, size) && pcm.size > 0) {
    volatile unsigned char sink = pcm.samples[pcm.size - 1];
    (void)sink;
  }
  return 0;
}
