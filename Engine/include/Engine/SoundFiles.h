// Sound files by name: read whole through the file manager and decoded with
// the memory decoders of SoundDecoders.h (RIFF/WAVE first, then Ogg Vorbis).
//
// The result always suits the audio device: 8-bit or 16-bit samples, mono or
// stereo (24- and 32-bit WAVE samples are cut to 16 bits; more than two
// channels is refused). Failures are logged, return false and leave the
// record empty; nothing is thrown.
#pragma once

#include <string>
#include <vector>

#include "Engine/SoundDecoders.h"

namespace Engine {

bool loadSoundData(cPcmData& pcm, const std::string& name);

// Decoding ahead: the named files are read now, on the calling thread, and
// decoded by helper threads while the caller goes on. A later loadSoundData
// of exactly the same name takes that result, waiting for it when its decode
// is under way, or decoding it itself when no helper has started it yet; the
// samples are the same either way. A failed decode is done again by
// loadSoundData, which logs it as usual. Names already waiting, and all names
// while no audio device runs, are left out.
void prefetchSoundData(const std::vector<std::string>& names);
// Ends the helper threads and frees every result nobody took. The sound
// manager calls it when it shuts down.
void dropPrefetchedSoundData();

// The same decoding as loadSoundData: WAVE, or else Ogg Vorbis.
bool parsePcmWave(cPcmData& pcm, const std::string& name);

}  // namespace Engine
