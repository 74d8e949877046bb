// What the engine and the game need of the sound manager: pausing every sound
// with the window's focus, the per-frame update, fire-and-forget sounds, the
// background music, and the operations a sound handle asks of the manager
// that made it.
#pragma once

#include <string>

#include "Engine/cSingleton.h"

namespace Engine {

class cSound;
class cSoundResource;

class iSoundManager : public cSingleton<iSoundManager> {
 public:
  virtual ~iSoundManager() = default;
  // Pauses or resumes every sound holding a source and the music.
  virtual void setPaused(bool paused) = 0;
  virtual void update() = 0;
  // Plays a sound resource once on a free source; nothing when none is free.
  virtual void playSoundResource(cSoundResource* resource) = 0;
  // The background music: one looping track at a time (a new one replaces
  // the old). A manager without a device plays nothing.
  virtual void playMusic(const std::string& path) {}
  virtual void stopMusic() {}

  // A handle's own operations (cSound calls these). A manager without sources
  // of its own plays nothing: false, no-ops.
  virtual bool playSound(cSound* sound) { return false; }
  virtual void stopSound(cSound* sound) {}
  // The handle's paused flag is the caller's to set (cSound::pause does).
  virtual void pauseSound(cSound* sound) {}
  virtual bool isSoundPlaying(const cSound* sound) const { return false; }

  // Music and sound-effect gains, 0..1; a manager without sources ignores them.
  virtual void setMusicVolume(float volume) {}
  virtual void setSoundVolume(float volume) {}
  // The gains as set (the music's is 0 while there is no music source).
  virtual float getMusicVolume() { return 0.0f; }
  virtual float getSoundVolume() const { return 0.0f; }
};

}  // namespace Engine
