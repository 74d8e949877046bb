// The sound manager's pool: sources are taken once at start and bound to
// handles while they play. A handle's source is released when it is stopped
// or deleted, or when `update` finds the source neither playing nor paused,
// so a sound that ended still counts as playing until the next update.
#include "sound/cSoundManager.h"

#include "Engine/SoundFiles.h"
#include "Engine/cSoundResource.h"
#include "Engine/iAudioDevice.h"
#include "Engine/iResourceManager.h"
#include "Engine/iSettings.h"
#include "sound/MusicDefault/MusicDefault.h"
#include "Engine/cSound.h"

namespace Engine {

namespace {

// The registered sound resource of that name, or null.
cSoundResource* findSoundResource(const std::string& name) {
  iResourceManager* resources = iResourceManager::getInstance();
  return resources ? resources->getSound(name) : nullptr;
}

// `volume` goes in as the fallback and is also the variable the setting is read into. The result
// is clamped, so a stored 1.5 comes back as 1.
float readVolume(const char* key, float volume) {
  if (iSettings* settings = iSettings::getInstance()) settings->getFloat("Sound", key, &volume);
  return cSoundManager::clampVolume(volume);
}

}  // namespace

cSoundManager::cSoundManager() { init(); }

cSoundManager::~cSoundManager() {
  // Deleting a handle calls its stop, which can come back into stopSound, so the one-shots go
  // while the slots and sources still exist.
  for (cSound* sound : m_oneShots) delete sound;
  m_oneShots.clear();
  shutdown();
}

bool cSoundManager::init() {
  ENGINE_ASSERT(m_initialized == false);
  if (m_initialized) return true;
  if (!startAudioDevice()) return false;
  iAudioDevice* device = getAudioDevice();
  // The music takes its source before the loop below can use up what the device has to give. Its
  // result is ignored, so sounds work without music.
  initMusic();
  m_slots.reserve(kMaxSoundSources);
  for (int i = 0; i < kMaxSoundSources; ++i) {
    iAudioSource* source = device->createSource();
    // A device may give fewer sources than asked for; the pool is then simply smaller.
    if (!source) break;
    m_slots.push_back(Slot{source, nullptr});
  }
  m_initialized = true;
  const float sound = readVolume("Sound", 1.0f);
  setSoundVolume(sound);
  // A missing music volume follows the sound volume.
  setMusicVolume(readVolume("Music", sound));
  return true;
}

void cSoundManager::shutdown() {
  if (!m_initialized) return;
  if (iSettings* settings = iSettings::getInstance()) {
    // The music volume is read from the music source's gain, so it must be saved before
    // shutdownMusic deletes that source.
    const float music = getMusicVolume();
    settings->setFloat("Sound", "Music", &music);
    settings->setFloat("Sound", "Sound", &m_soundVolume);
  }
  shutdownMusic();
  dropPrefetchedSoundData();
  // The sources came from the device, so they are deleted before it is stopped.
  for (Slot& slot : m_slots) delete slot.source;
  m_slots.clear();
  stopAudioDevice();
  m_initialized = false;
}

// Passing null finds the first free slot, since a free slot holds a null sound; playSound relies
// on this.
int cSoundManager::findSlot(const cSound* sound) const {
  for (std::size_t i = 0; i < m_slots.size(); ++i)
    if (m_slots[i].sound == sound) return int(i);
  return -1;
}

void cSoundManager::update() {
  if (!m_initialized || m_paused) return;
  for (Slot& slot : m_slots) {
    if (!slot.sound) continue;
    // A paused source is not playing either, so both tests are needed; with the first alone, a
    // paused sound would lose its slot.
    if (!slot.source->isPlaying() && !slot.source->isPaused()) {
      slot.source->detachBuffer();
      slot.sound = nullptr;
      continue;
    }
    applySoundParams(slot.source, slot.sound);
  }
  // This runs after the slot loop, so a one-shot whose slot was just freed is deleted in the same
  // update. The last entry fills the gap and the index stays put to check it: with a, b, c and a
  // finished, the list becomes c, b and c is looked at next.
  for (std::size_t i = 0; i < m_oneShots.size();) {
    cSound* sound = m_oneShots[i];
    if (sound && findSlot(sound) < 0) {
      delete sound;
      m_oneShots[i] = m_oneShots.back();
      m_oneShots.pop_back();
      continue;
    }
    ++i;
  }
}

cSound* cSoundManager::createSound(cSoundResource* resource, bool loop) {
  if (!m_initialized) return nullptr;
  ENGINE_ASSERT(resource != NULL);
  if (!resource || !resource->getBuffer()) return nullptr;
  return new cSound(resource, loop);
}

cSound* cSoundManager::createSoundByName(const std::string& name, bool loop) {
  if (!m_initialized) return nullptr;
  cSoundResource* resource = findSoundResource(name);
  return resource ? createSound(resource, loop) : nullptr;
}

// The handle is returned even when play fails for want of a free source, so the caller can try
// again and must still delete it.
cSound* cSoundManager::createSoundEx(cSoundResource* resource, bool loop, bool start) {
  cSound* sound = createSound(resource, loop);
  if (sound && start) sound->play();
  return sound;
}

bool cSoundManager::playSound(cSound* sound) {
  ENGINE_ASSERT(sound != NULL);
  if (!sound || !sound->getResource() || !sound->getResource()->getBuffer()) return false;
  // A handle that already has a slot plays on the same source, so it never takes up two. This is
  // also how a paused sound resumes.
  const int bound = findSlot(sound);
  if (bound >= 0) {
    m_slots[bound].source->play();
    return true;
  }
  const int free = findSlot(nullptr);
  if (free < 0) return false;
  Slot& slot = m_slots[free];
  slot.sound = sound;
  // Buffer, looping, gain and pitch are all set before play, so the sound does not start with
  // values left by the slot's previous user.
  slot.source->setBuffer(sound->getResource()->getBuffer());
  slot.source->setLooping(sound->isLooping());
  applySoundParams(slot.source, sound);
  slot.source->play();
  return true;
}

void cSoundManager::stopSound(cSound* sound) {
  if (!sound) return;
  const int bound = findSlot(sound);
  if (bound < 0) return;
  m_slots[bound].source->stop();
  m_slots[bound].source->detachBuffer();
  m_slots[bound].sound = nullptr;
}

void cSoundManager::pauseSound(cSound* sound) {
  if (!sound) return;
  const int bound = findSlot(sound);
  // The slot stays bound, so a paused sound keeps its source and isSoundPlaying still returns true
  // for it.
  if (bound >= 0) m_slots[bound].source->pause();
}

bool cSoundManager::isSoundPlaying(const cSound* sound) const {
  return sound && findSlot(sound) >= 0;
}

iAudioSource* cSoundManager::sourceOf(const cSound* sound) const {
  const int bound = sound ? findSlot(sound) : -1;
  return bound >= 0 ? m_slots[bound].source : nullptr;
}

void cSoundManager::playSoundResource(cSoundResource* resource) {
  if (!m_initialized || !resource || !resource->getBuffer()) return;
  auto* sound = new cSound(resource, false);
  // Only a handle that got a source joins m_oneShots; otherwise it is deleted at once.
  if (playSound(sound))
    m_oneShots.push_back(sound);
  else
    delete sound;
}

void cSoundManager::playSoundByName(const std::string& name) {
  if (!m_initialized) return;
  if (cSoundResource* resource = findSoundResource(name)) playSoundResource(resource);
}

void cSoundManager::setPaused(bool paused) {
  pauseAllSounds(paused);
  // This runs even when pauseAllSounds returned early; pauseMusic checks the music source's own
  // state.
  pauseMusic(paused);
}

void cSoundManager::pauseAllSounds(bool paused) {
  if (!m_initialized || m_paused == paused) return;
  for (Slot& slot : m_slots) {
    if (!slot.sound || slot.sound->isPaused()) continue;
    // Only a source paused here resumes: one that ended just before the
    // pause must not start again from the beginning.
    if (paused)
      slot.source->pause();
    else if (slot.source->isPaused())
      slot.source->play();
  }
  m_paused = paused;
}

void cSoundManager::applySoundParams(iAudioSource* source, cSound* sound) {
  // The two volumes multiply: a manager volume of 0.5 and a sound volume of 0.8 give a gain of
  // 0.4.
  source->setGain(m_soundVolume * sound->getVolume());
  source->setPitch(sound->getPitch());
}

void cSoundManager::playMusic(const std::string& path) {
  if (!m_initialized) return;
  // The path is kept even while music is disabled, so that setMusicEnabled can start the track
  // later.
  m_musicName = path;
  if (m_musicEnabled) playMusicFile(path);
  // playMusicFile starts the source at once, so the pause has to come after it.
  if (m_paused) pauseMusic(true);
}

void cSoundManager::setMusicEnabled(bool on) {
  // Without this test, enabling music twice would restart the current track from its beginning.
  if (on == m_musicEnabled) return;
  m_musicEnabled = on;
  if (on)
    playMusicFile(m_musicName);
  else
    stopMusic();
}

}  // namespace Engine
