// Engine::cSound: a handle of one sound of the sound manager.
#pragma once

namespace Engine {

class cSoundResource;

// Made by cSoundManager::createSound or directly, and owned by whoever made it; the
// resource must outlive the handle. While a handle plays it holds one of the
// manager's sources; deleting or stopping it gives the source back. The
// operations reach the manager through its global pointer and do nothing when
// there is none.
class cSound {
 public:
  cSound(cSoundResource* resource, bool loop) : m_resource(resource), m_loop(loop) {}
  ~cSound();
  cSound(const cSound&) = delete;
  cSound& operator=(const cSound&) = delete;

  // Clears the paused flag and plays (a paused sound resumes, a playing one
  // restarts). False when no source is free or there is nothing to play.
  bool play();
  // Pauses this sound on its own: it stays paused through a pause and resume
  // of all sounds.
  void pause();
  // Stops the sound and frees its source; the handle can play again.
  void stop();
  // True from a successful play until stopped, or until the manager's update
  // after the sound ended; a paused sound counts as playing.
  bool isPlaying() const;

  cSoundResource* getResource() const { return m_resource; }
  bool isPaused() const { return m_paused; }
  bool isLooping() const { return m_loop; }
  // Volume (multiplied by the manager's sound volume) and pitch reach a
  // playing sound at the manager's next update.
  float getVolume() const { return m_volume; }
  void setVolume(float volume) { m_volume = volume; }
  float getPitch() const { return m_pitch; }
  void setPitch(float pitch) { m_pitch = pitch; }

 private:
  cSoundResource* m_resource;
  bool m_paused = false;
  bool m_loop;
  float m_volume = 1.0f;
  float m_pitch = 1.0f;
};

}  // namespace Engine
