/*
 * Starts and stops the background music, remembering the current path so that a repeated request
 * does not restart the track.
 */
#include "Widgets/BackgroundMusic.h"

#include <string>

#include "Engine/iSoundManager.h"

namespace {
std::string g_currentMusicPath;
}  // namespace

void setBackgroundMusic(const char* path) {
  Engine::iSoundManager* sound = Engine::iSoundManager::getInstance();
  if (!path) {
    g_currentMusicPath.clear();
    if (sound) sound->stopMusic();
    return;
  }
  if (g_currentMusicPath == path) return;
  g_currentMusicPath = path;
  if (!g_currentMusicPath.empty() && sound) sound->playMusic(g_currentMusicPath);
}

// Forgets the path without stopping the track.
void resetBackgroundMusic() { g_currentMusicPath.clear(); }
