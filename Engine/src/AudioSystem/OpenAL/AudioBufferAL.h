// Engine::cAudioBufferAL: one OpenAL buffer and the format of its samples.
#pragma once

#include <cstdint>

#include "Engine/iAudioDevice.h"

namespace Engine {

class cAudioBufferAL : public iAudioBuffer {
 public:
  cAudioBufferAL() = default;
  ~cAudioBufferAL() override;
  cAudioBufferAL(const cAudioBufferAL&) = delete;
  cAudioBufferAL& operator=(const cAudioBufferAL&) = delete;

  bool create(int frequency, int bitsPerSample, int channels, int byteSize) override;
  bool setData(const unsigned char* data, int byteSize) override;

  // The OpenAL buffer name; 0 before `create`.
  std::uint32_t getId() const { return m_buffer; }
  void release();

 private:
  std::uint32_t m_buffer = 0;
  std::int32_t m_frequency = 0;
  std::int32_t m_bitsPerSample = 0;
  std::int32_t m_channels = 0;
  std::uint32_t m_context = 0;  // openAudioContextNumber() when the name was made
};

}  // namespace Engine
