#include "sound/cSound.h"

#include "sound/cSoundManager.h"

namespace Engine {

cSound::~cSound() { stop(); }

bool cSound::play() {
  m_paused = false;
  cSoundManager* manager = cSoundManager::getInstance();
  return manager && manager->playSound(this);
}

void cSound::pause() {
  m_paused = true;
  if (cSoundManager* manager = cSoundManager::getInstance()) manager->pauseSound(this);
}

void cSound::stop() {
  if (cSoundManager* manager = cSoundManager::getInstance()) manager->stopSound(this);
}

bool cSound::isPlaying() const {
  cSoundManager* manager = cSoundManager::getInstance();
  return manager && manager->isSoundPlaying(this);
}

}  // namespace Engine
