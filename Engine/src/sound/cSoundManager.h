// Engine::cSoundManager: sounds and music over the audio device.
#pragma once

#include <string>
#include <vector>

#include "Engine/EngineErrors.h"
#include "Engine/iSoundManager.h"

namespace Engine {

class cSound;
class cSoundResource;
class iAudioSource;

// Most sources the manager takes from the device for sounds (the music has
// one more of its own).
constexpr int kMaxSoundSources = 32;

// The engine's sound service, reached through iSoundManager::getInstance(). It owns a pool
// of sources; a cSound holds one while it plays and gives it back when it is
// stopped, deleted, or found finished by `update`. Nothing is stolen: when
// every source is busy a new sound does not play. Without an audio device
// every operation is a silent no-op.
//
// The sound volume scales every sound; the music volume is the music source's
// gain. Both are read from the settings ("Sound"/"Sound", "Sound"/"Music") at
// construction and written back at destruction.
//
// Sound resources handed in must outlive the handles made from them.
class cSoundManager : public iSoundManager {
 public:
  cSoundManager();
  ~cSoundManager() override;

  bool init();
  void shutdown();
  bool isInitialized() const { return m_initialized; }

  // Frees the sources of sounds that ended, applies volume and pitch changes
  // and deletes finished one-shot sounds. Does nothing while paused.
  void update() override;

  // A new handle the caller owns, or null (no device, or nothing to play).
  cSound* createSound(cSoundResource* resource, bool loop);
  cSound* createSoundByName(const std::string& name, bool loop);
  cSound* createSoundEx(cSoundResource* resource, bool loop, bool start);

  bool playSound(cSound* sound) override;
  void stopSound(cSound* sound) override;
  void pauseSound(cSound* sound) override;
  bool isSoundPlaying(const cSound* sound) const override;
  // The source the handle holds while it plays, or null (for diagnostics).
  iAudioSource* sourceOf(const cSound* sound) const;

  // Fire and forget: the manager owns the handle and deletes it once it ended.
  void playSoundResource(cSoundResource* resource) override;
  void playSoundByName(const std::string& name);

  // Pauses or resumes all sounds (except those paused on their own) and the music.
  void setPaused(bool paused) override;
  void pauseAllSounds(bool paused);
  bool isPaused() const { return m_paused; }

  float getSoundVolume() const override { return m_soundVolume; }
  // 0..1; playing sounds take it at the next update.
  void setSoundVolume(float volume) override {
    ENGINE_ASSERT((0.0f <= volume) && (volume <= 1.0f));
    m_soundVolume = clampVolume(volume);
  }
  void applySoundParams(iAudioSource* source, cSound* sound);

  // Music: one looping track at a time, decoded whole before it starts.
  // Started while the manager is paused, it waits for the resume.
  void playMusic(const std::string& path) override;
  void setMusicEnabled(bool on);
  void stopMusic() override;
  void setMusicVolume(float volume) override;
  // 0 when there is no music source.
  float getMusicVolume() override;

  // Outside 0..1 (or not a number) is brought back into range.
  static float clampVolume(float volume) {
    if (!(volume >= 0.0f)) return 0.0f;
    return volume > 1.0f ? 1.0f : volume;
  }

 private:
  struct Slot {
    iAudioSource* source;  // owned
    cSound* sound;         // bound handle, null while free
  };
  // Index of the slot holding the sound, or -1.
  int findSlot(const cSound* sound) const;

  bool m_paused = false;
  bool m_initialized = false;
  std::string m_musicName;
  bool m_musicEnabled = true;
  std::vector<Slot> m_slots;
  std::vector<cSound*> m_oneShots;
  float m_soundVolume = 1.0f;
};

}  // namespace Engine
