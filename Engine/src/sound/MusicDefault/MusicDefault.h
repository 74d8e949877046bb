// The background music's own source and buffer, kept beside the sound
// manager. Only the sound manager calls these.
#pragma once

#include <string>

namespace Engine {

class iAudioSource;

// Takes the music source and buffer from the current device; false (and no
// music) when there is no device or no source.
bool initMusic();
void shutdownMusic();
// Stops the current music, decodes the file whole and plays it in a loop; on
// failure the music stays stopped.
void playMusicFile(const std::string& path);
void pauseMusic(bool paused);
// The music's source, or null without a device (for diagnostics).
iAudioSource* getMusicSource();

}  // namespace Engine
