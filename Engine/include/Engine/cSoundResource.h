// Engine::cSoundResource: one decoded sound held by the audio device.
#pragma once

#include <string>

#include "Engine/cResource.h"

namespace Engine {

class iAudioBuffer;

// Loads its file (WAVE or Ogg Vorbis, by name through the file manager) into a
// device buffer when it is constructed. Without an audio device, or when the
// file is missing or cannot be decoded, it holds no buffer and plays nothing.
// The resource owns its buffer; sources playing it must stop before it dies.
class cSoundResource : public cResource {
 public:
  explicit cSoundResource(const std::string& name);
  ~cSoundResource() override;

  int getType() override { return kResourceSound; }
  // Null when nothing could be loaded.
  iAudioBuffer* getBuffer() const { return m_buffer; }

  bool loadSound(const std::string& name);

 private:
  iAudioBuffer* m_buffer = nullptr;
};

}  // namespace Engine
