// Engine::cAudioDeviceAL: the audio device over OpenAL Soft's default output.
#pragma once

#include <AL/alc.h>

#include <cstdint>

#include "Engine/iAudioDevice.h"

namespace Engine {

// One output device with one context, made current for the whole process on
// `open` (so only one device is open at a time). Distance model none: every
// source is heard at its own gain. What OpenAL and the sound system under it
// print while the device opens goes to the debug log, not to standard error.
class cAudioDeviceAL : public iAudioDevice {
 public:
  cAudioDeviceAL() = default;
  ~cAudioDeviceAL() override;
  cAudioDeviceAL(const cAudioDeviceAL&) = delete;
  cAudioDeviceAL& operator=(const cAudioDeviceAL&) = delete;

  bool open() override;
  void close() override;
  iAudioSource* createSource() override;
  iAudioBuffer* createBuffer() override;
  void suspend() override;
  void resume() override;

 private:
  void openDeviceAndContext();

  ALCdevice* m_device = nullptr;
  ALCcontext* m_context = nullptr;
};

// A new device object, not opened.
cAudioDeviceAL* createAudioDevice();

// Names of sources and buffers belong to the context they were made in. Each
// open context gets a new number; an object deletes its name only while the
// context it came from is still the open one (never a name of a later device).
std::uint32_t openAudioContextNumber();

}  // namespace Engine
