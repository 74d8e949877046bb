// The audio backend: one process-wide output device that hands out buffers
// (one decoded sound each) and sources (which play a buffer). Every source is
// heard at its own gain; there is no position, listener or streaming.
// Without a started device there is nothing to play: callers check
// `getAudioDevice()` for null and stay silent.
#pragma once

#include "Engine/cSingleton.h"

namespace Engine {

// One block of PCM samples held by the device.
class iAudioBuffer {
 public:
  virtual ~iAudioBuffer() = default;
  // Makes a fresh device buffer (dropping the one held) and records the format:
  // bits 8 means unsigned 8-bit, anything else signed 16-bit; channels 1 means
  // mono, anything else stereo. The byte size is informational.
  virtual bool create(int frequency, int bitsPerSample, int channels, int byteSize) = 0;
  // Copies the samples into the device buffer; the caller keeps its memory.
  virtual bool setData(const unsigned char* data, int byteSize) = 0;
};

// One voice that plays a buffer.
class iAudioSource {
 public:
  virtual ~iAudioSource() = default;
  // The buffer must have been created; the source does not own it, and the
  // buffer must stay alive while it is attached.
  virtual void setBuffer(iAudioBuffer* buffer) = 0;
  virtual void detachBuffer() = 0;
  virtual bool hasBuffer() = 0;
  // Playing again restarts from the beginning; a paused source resumes.
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void stop() = 0;
  virtual void setLooping(bool looping) = 0;
  virtual bool isLooping() = 0;
  virtual void setGain(float gain) = 0;
  virtual float getGain() = 0;
  virtual void setPitch(float pitch) = 0;
  virtual float getPitch() = 0;
  virtual bool isPlaying() = 0;
  virtual bool isPaused() = 0;
};

// The one device registers itself (cSingleton); startAudioDevice makes it and
// stopAudioDevice deletes it.
class iAudioDevice : public cSingleton<iAudioDevice> {
 public:
  virtual ~iAudioDevice() = default;
  virtual bool open() = 0;
  virtual void close() = 0;
  // A new source owned by the caller, or null when the device has no more.
  virtual iAudioSource* createSource() = 0;
  // A new, empty buffer owned by the caller.
  virtual iAudioBuffer* createBuffer() = 0;
  virtual void suspend() = 0;
  virtual void resume() = 0;
};

// Lifetime of the one device ------------------------------------------------
bool isAudioAvailable();
// Opens the system's default output; false (and no device) when it cannot.
bool startAudioDevice();
// Closes and deletes the device. Sources and buffers made by it must be
// deleted before (buffers deleted later only forget their names).
void stopAudioDevice();
// The started device, or null (iAudioDevice::getInstance).
inline iAudioDevice* getAudioDevice() { return iAudioDevice::getInstance(); }
void suspendAudioDevice();
void resumeAudioDevice();

}  // namespace Engine
