// Fuzzes the Ogg Vorbis decoder (through the WAVE-then-Ogg loader).
#include <cstddef>
#include <cstdint>

#include "Engine/SoundDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine::cPcmData pcm;
  if (Engine::loadSoundData(pcm, data, size) && pcm.size > 0) {
    volatile unsigned char sink = pcm.samples[pcm.size - 1];
    (void)sink;
  }
  return 0;
}
