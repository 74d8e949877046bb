// The music: one looping source and one buffer, refilled for each track. The
// music volume is the source's gain alone (the sound volume does not scale it).
#include "sound/MusicDefault/MusicDefault.h"

#include <climits>

#include "Engine/EngineErrors.h"
#include "Engine/SoundFiles.h"
#include "Engine/iAudioDevice.h"
#include "sound/cSoundManager.h"

namespace Engine {

namespace {

// Both pointers are owned here. They are null before initMusic and again after shutdownMusic, and
// the other functions test them for that.
iAudioSource* MusicSource = nullptr;
iAudioBuffer* MusicBuffer = nullptr;

}  // namespace

bool initMusic() {
  iAudioDevice* device = getAudioDevice();
  ENGINE_ASSERT(device != NULL);
  if (!device) return false;
  MusicSource = device->createSource();
  if (!MusicSource) return false;
  MusicSource->setLooping(true);
  // The result is not checked: without a buffer this still returns true, and playMusicFile then
  // returns at its first test.
  MusicBuffer = device->createBuffer();
  return true;
}

void shutdownMusic() {
  if (MusicSource) {
    if (MusicSource->hasBuffer()) {
      MusicSource->stop();
      // The source lets go of the buffer before either of them is deleted.
      MusicSource->detachBuffer();
    }
    delete MusicSource;
    MusicSource = nullptr;
  }
  delete MusicBuffer;
  MusicBuffer = nullptr;
}

void playMusicFile(const std::string& path) {
  if (!MusicSource || !MusicBuffer) return;
  // The one buffer is about to be refilled, so the source must release it first. Doing this before
  // the load is also what leaves the music stopped when a later step fails.
  if (MusicSource->hasBuffer()) {
    MusicSource->stop();
    MusicSource->detachBuffer();
  }
  cPcmData pcm;
  // The buffer calls take the size as an int, so data above INT_MAX bytes is refused before the
  // casts.
  if (!loadSoundData(pcm, path) || pcm.size > INT_MAX) return;
  if (!MusicBuffer->create(int(pcm.rate), int(pcm.bits), int(pcm.channels), int(pcm.size))) return;
  if (!MusicBuffer->setData(pcm.samples.get(), int(pcm.size))) return;
  MusicSource->setBuffer(MusicBuffer);
  MusicSource->play();
}

void pauseMusic(bool paused) {
  if (!MusicSource || !MusicSource->hasBuffer()) return;
  if (paused) {
    if (MusicSource->isPlaying()) MusicSource->pause();
  } else if (MusicSource->isPaused()) {
    // Only a paused track is resumed; a plain play could start a stopped one again.
    MusicSource->play();
  }
}

iAudioSource* getMusicSource() { return MusicSource; }

void cSoundManager::stopMusic() {
  if (MusicSource && MusicSource->hasBuffer()) {
    MusicSource->stop();
    MusicSource->detachBuffer();
  }
}

void cSoundManager::setMusicVolume(float volume) {
  ENGINE_ASSERT((0.0f <= volume) && (volume <= 1.0f));
  // The volume lives in the source alone: without one the value is dropped, and getMusicVolume
  // returns 0.
  if (MusicSource) MusicSource->setGain(clampVolume(volume));
}

float cSoundManager::getMusicVolume() { return MusicSource ? MusicSource->getGain() : 0.0f; }

}  // namespace Engine
