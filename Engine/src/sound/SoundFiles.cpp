#include "Engine/SoundFiles.h"

#include <memory>
#include <new>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/iAudioDevice.h"
#include "Engine/iFileManager.h"
#include "decode/DecodeAhead.h"
#include "logic/DebugMute.h"

namespace Engine {

namespace {

// The largest sound file read into memory.
constexpr std::uint32_t kMaxSoundFileBytes = std::uint32_t(1) << 28;

bool readWhole(const std::string& name, std::vector<unsigned char>& bytes) {
  iFileManager* files = iFileManager::getInstance();
  if (!files) return false;
  std::unique_ptr<iFile> file;
  try {
    file.reset(files->openRead(name, kFileAccessRead));
  } catch (...) {
    debugPrint("(EE) Sound: cannot open \"%s\".", name.c_str());
    return false;
  }
  if (!file) {
    debugPrint("(WW) Sound: no file \"%s\".", name.c_str());
    return false;
  }
  const std::uint32_t size = file->getSize();
  if (size > kMaxSoundFileBytes) {
    debugPrint("(EE) Sound: \"%s\" is too large (%u bytes).", name.c_str(), unsigned(size));
    return false;
  }
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const std::uint32_t got = size ? file->read(bytes.data(), size) : 0;
  bytes.resize(got);
  return true;
}

// Cuts 24- and 32-bit little-endian samples to their upper 16 bits, in place.
void narrowTo16Bits(cPcmData& pcm) {
  const std::uint32_t width = pcm.bits / 8;
  const std::uint32_t count = pcm.size / width;
  unsigned char* p = pcm.samples.get();
  for (std::uint32_t i = 0; i < count; ++i) {
    const unsigned char* from = p + std::size_t(i) * width + (width - 2);
    p[std::size_t(i) * 2] = from[0];
    p[std::size_t(i) * 2 + 1] = from[1];
  }
  pcm.size = count * 2;
  pcm.bits = 16;
}

bool suitDevice(cPcmData& pcm, const std::string& name) {
  if (pcm.channels > 2) {
    debugPrint("(EE) Sound: \"%s\" has %u channels; mono or stereo only.", name.c_str(),
               unsigned(pcm.channels));
    pcm.clear();
    return false;
  }
  if ((pcm.bits == 24 || pcm.bits == 32) && pcm.samples) narrowTo16Bits(pcm);
  return true;
}

// Decoding ahead (decode/DecodeAhead.h): reading the files and the checks
// that log stay on the engine's thread.

// Helpers beside the engine's thread, at most.
constexpr unsigned kMaxHelpers = 4;

// A failure is logged once, by loadSoundData(name).
bool decodeSound(const std::vector<unsigned char>& bytes, cPcmData& pcm) {
  setThreadDebugMuted(true);
  const bool ok = loadSoundData(pcm, bytes.data(), bytes.size());
  setThreadDebugMuted(false);
  return ok;
}

using cSoundPrefetch = cDecodeAhead<cPcmData>;

std::unique_ptr<cSoundPrefetch> g_prefetch;

}  // namespace

void prefetchSoundData(const std::vector<std::string>& names) {
  if (!getAudioDevice()) return;
  for (const std::string& name : names) {
    if (name.empty() || (g_prefetch && g_prefetch->has(name))) continue;
    std::vector<unsigned char> bytes;
    // A file that cannot be read is left to loadSoundData, which says so.
    setThreadDebugMuted(true);
    const bool read = readWhole(name, bytes);
    setThreadDebugMuted(false);
    if (!read) continue;
    if (!g_prefetch) g_prefetch = std::make_unique<cSoundPrefetch>(decodeSound, kMaxHelpers);
    g_prefetch->add(name, std::move(bytes));
  }
}

void dropPrefetchedSoundData() { g_prefetch.reset(); }

bool loadSoundData(cPcmData& pcm, const std::string& name) {
  pcm.clear();
  if (std::shared_ptr<cSoundPrefetch::Job> job = g_prefetch ? g_prefetch->take(name) : nullptr) {
    if (job->ok) {
      pcm = std::move(job->decoded);
      return suitDevice(pcm, name);
    }
    // The failure is decoded once more below, where it is logged.
  }
  std::vector<unsigned char> bytes;
  if (!readWhole(name, bytes)) return false;
  cSoundDecodeScope scope(name);
  if (!loadSoundData(pcm, bytes.data(), bytes.size())) {
    // A decoder that knew the format said why, naming the file.
    if (!scope.said())
      debugPrint("(EE) Sound: \"%s\" is neither PCM WAVE nor Ogg Vorbis.", name.c_str());
    return false;
  }
  return suitDevice(pcm, name);
}

bool parsePcmWave(cPcmData& pcm, const std::string& name) { return loadSoundData(pcm, name); }

}  // namespace Engine
