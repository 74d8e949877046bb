/*
 * Plays sound through one OpenAL source, holding its name together with the number of the context
 * that made it. Operations first go through valid(), which compares that number with the open
 * context's, so an object that outlives its device does nothing and answers false or 0. create()
 * has to succeed before the others take effect, and release(), which the destructor also runs,
 * gives the name back.
 */
#include "AudioSystem/OpenAL/AudioSourceAL.h"

#include <AL/al.h>

#include "AudioSystem/OpenAL/AudioBufferAL.h"
#include "AudioSystem/OpenAL/AudioDeviceAL.h"
#include "Engine/EngineErrors.h"

namespace Engine {

cAudioSourceAL::~cAudioSourceAL() { release(); }

bool cAudioSourceAL::create() {
  release();
  // Discards an error left by earlier OpenAL calls, which the check after alGenSources would
  // otherwise take for its own.
  alGetError();
  ALuint name = 0;
  alGenSources(1, &name);
  if (alGetError() != AL_NO_ERROR || name == 0) return false;
  m_source = name;
  m_context = openAudioContextNumber();
  return true;
}

void cAudioSourceAL::release() {
  if (m_source == 0) return;
  if (m_context == openAudioContextNumber()) {
    ALuint name = m_source;
    alDeleteSources(1, &name);
  }
  // Zeroed in both cases, so the destructor after an explicit release returns at once.
  m_source = 0;
}

bool cAudioSourceAL::valid() const {
  ENGINE_ASSERT(m_source != 0);
  // A source of a closed device has no name left to act on.
  return m_source != 0 && m_context == openAudioContextNumber();
}

// Leaves the name check to its callers. If the query fails, value stays AL_INITIAL, which counts
// as neither playing nor paused.
int cAudioSourceAL::state() const {
  ALint value = AL_INITIAL;
  alGetSourcei(m_source, AL_SOURCE_STATE, &value);
  return value;
}

void cAudioSourceAL::setBuffer(iAudioBuffer* buffer) {
  if (!valid()) return;
  // Null or another kind of buffer makes the cast null; the source then keeps the buffer it has.
  auto* b = dynamic_cast<cAudioBufferAL*>(buffer);
  ENGINE_ASSERT(b && b->getId() != 0);
  if (!b || b->getId() == 0) return;
  alSourcei(m_source, AL_BUFFER, static_cast<ALint>(b->getId()));
}

void cAudioSourceAL::detachBuffer() {
  if (valid()) alSourcei(m_source, AL_BUFFER, 0);
}

bool cAudioSourceAL::hasBuffer() {
  if (!valid()) return false;
  ALint value = 0;
  alGetSourcei(m_source, AL_BUFFER, &value);
  return value != 0;
}

void cAudioSourceAL::play() {
  if (valid()) alSourcePlay(m_source);
}

void cAudioSourceAL::pause() {
  if (valid()) alSourcePause(m_source);
}

void cAudioSourceAL::stop() {
  if (valid()) alSourceStop(m_source);
}

void cAudioSourceAL::setLooping(bool looping) {
  if (valid()) alSourcei(m_source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

bool cAudioSourceAL::isLooping() {
  if (!valid()) return false;
  ALint value = AL_FALSE;
  alGetSourcei(m_source, AL_LOOPING, &value);
  return value == AL_TRUE;
}

void cAudioSourceAL::setGain(float gain) {
  if (valid()) alSourcef(m_source, AL_GAIN, gain);
}

float cAudioSourceAL::getGain() {
  if (!valid()) return 0.0f;
  ALfloat value = 0.0f;
  alGetSourcef(m_source, AL_GAIN, &value);
  return value;
}

void cAudioSourceAL::setPitch(float pitch) {
  if (valid()) alSourcef(m_source, AL_PITCH, pitch);
}

float cAudioSourceAL::getPitch() {
  if (!valid()) return 0.0f;
  ALfloat value = 0.0f;
  alGetSourcef(m_source, AL_PITCH, &value);
  return value;
}

bool cAudioSourceAL::isPlaying() { return valid() && state() == AL_PLAYING; }

bool cAudioSourceAL::isPaused() { return valid() && state() == AL_PAUSED; }

}  // namespace Engine
