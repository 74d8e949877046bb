/*
 * A sound handle that forwards playback to the sound manager, passing itself as the key; without a
 * manager, play and isPlaying return false.
 */
#include "Engine/cSound.h"

#include "Engine/iSoundManager.h"

namespace Engine {

// Stopping frees the manager's slot, which would otherwise keep a pointer to the deleted handle.
cSound::~cSound() { stop(); }

bool cSound::play() {
  m_paused = false;
  iSoundManager* manager = iSoundManager::getInstance();
  return manager && manager->playSound(this);
}

void cSound::pause() {
  m_paused = true;
  if (iSoundManager* manager = iSoundManager::getInstance()) manager->pauseSound(this);
}

void cSound::stop() {
  if (iSoundManager* manager = iSoundManager::getInstance()) manager->stopSound(this);
}

bool cSound::isPlaying() const {
  iSoundManager* manager = iSoundManager::getInstance();
  return manager && manager->isSoundPlaying(this);
}

}  // namespace Engine
