/*
 * Keeps one OpenAL buffer name with the number of the context that made it, so a name outliving
 * its device is neither deleted nor filled. create must succeed before setData, which uploads in
 * the recorded format.
 */
#include "AudioSystem/OpenAL/AudioBufferAL.h"

#include <AL/al.h>

#include "AudioSystem/OpenAL/AudioDeviceAL.h"
#include "Engine/EngineErrors.h"

namespace Engine {

cAudioBufferAL::~cAudioBufferAL() { release(); }

void cAudioBufferAL::release() {
  if (m_buffer == 0) return;
  // A name of a device that has been closed is gone with it.
  if (m_context == openAudioContextNumber()) {
    ALuint name = m_buffer;
    alDeleteBuffers(1, &name);
  }
  m_buffer = 0;
}

bool cAudioBufferAL::create(int frequency, int bitsPerSample, int channels, int byteSize) {
  release();
  // Clears an older error, which OpenAL holds until read and which would make this call look
  // failed.
  alGetError();
  ALuint name = 0;
  alGenBuffers(1, &name);
  if (alGetError() != AL_NO_ERROR || name == 0) return false;
  m_buffer = name;
  m_context = openAudioContextNumber();
  m_frequency = frequency;
  m_bitsPerSample = bitsPerSample;
  m_channels = channels;
  return true;
}

bool cAudioBufferAL::setData(const unsigned char* data, int byteSize) {
  ENGINE_ASSERT(m_buffer != 0);
  if (m_buffer == 0 || m_context != openAudioContextNumber() || byteSize < 0) return false;
  ALenum format;
  // Any channel count but 1 is taken as stereo, any width but 8 as 16 bits.
  if (m_channels == 1)
    format = m_bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  else
    format = m_bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
  alGetError();
  alBufferData(m_buffer, format, data, byteSize, m_frequency);
  return alGetError() == AL_NO_ERROR;
}

}  // namespace Engine
