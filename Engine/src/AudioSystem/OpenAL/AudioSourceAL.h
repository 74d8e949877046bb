// Engine::cAudioSourceAL: one OpenAL source.
#pragma once

#include <cstdint>

#include "Engine/iAudioDevice.h"

namespace Engine {

// Every operation expects `create` to have succeeded; on a source without a
// name it reports the failed check and does nothing.
class cAudioSourceAL : public iAudioSource {
 public:
  cAudioSourceAL() = default;
  ~cAudioSourceAL() override;
  cAudioSourceAL(const cAudioSourceAL&) = delete;
  cAudioSourceAL& operator=(const cAudioSourceAL&) = delete;

  // Generates the OpenAL source (dropping the one held); false on an OpenAL error.
  bool create();
  void release();
  std::uint32_t getId() const { return m_source; }

  void setBuffer(iAudioBuffer* buffer) override;
  void detachBuffer() override;
  bool hasBuffer() override;
  void play() override;
  void pause() override;
  void stop() override;
  void setLooping(bool looping) override;
  bool isLooping() override;
  void setGain(float gain) override;
  float getGain() override;
  void setPitch(float pitch) override;
  float getPitch() override;
  bool isPlaying() override;
  bool isPaused() override;

 private:
  bool valid() const;
  int state() const;

  std::uint32_t m_source = 0;
  std::uint32_t m_context = 0;  // openAudioContextNumber() when the name was made
};

}  // namespace Engine
