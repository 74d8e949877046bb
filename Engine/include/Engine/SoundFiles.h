// Sound files by name: read whole through the file manager and decoded with
// the memory decoders of SoundDecoders.h (RIFF/WAVE first, then Ogg Vorbis).
//
// The result always suits the audio device: 8-bit or 16-bit samples, mono or
// stereo (24- and 32-bit WAVE samples are cut to 16 bits; more than two
// channels is refused). Failures are logged, return false and leave the
// record empty; nothing is thrown.
#pragma once

#include <string>

#include "Engine/SoundDecoders.h"

namespace Engine {

bool loadSoundData(cPcmData& pcm, const std::string& name);

// The same decoding as loadSoundData: WAVE, or else Ogg Vorbis.
bool parsePcmWave(cPcmData& pcm, const std::string& name);

}  // namespace Engine
