// The OpenAL device; the started one is the registered iAudioDevice.
#include "AudioSystem/OpenAL/AudioDeviceAL.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <new>
#include <string>

#include "AudioSystem/OpenAL/AudioBufferAL.h"
#include "AudioSystem/OpenAL/AudioSourceAL.h"
#include "Engine/PlatformHelpers.h"
#include "Platform/pfSystem.h"

namespace Engine {

namespace {

std::uint32_t g_contextCounter = 0;
std::uint32_t g_openContext = 0;  // 0 while no context is open

}  // namespace

std::uint32_t openAudioContextNumber() { return g_openContext; }

cAudioDeviceAL::~cAudioDeviceAL() {
  if (m_device) {
    if (m_context) {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(m_context);
      g_openContext = 0;
    }
    alcCloseDevice(m_device);
  }
}

// OpenAL and the sound system below it (ALSA, PulseAudio) print complaints of
// their own on standard error, a whole screen of them on a machine without a
// sound card. Those printed while the device opens go to the debug log; without
// a device the game runs silent.
bool cAudioDeviceAL::open() {
  if (m_device) return true;
  const std::string noise = pf::captureStandardError([this] { openDeviceAndContext(); });
  for (std::size_t start = 0; start < noise.size();) {
    std::size_t end = noise.find('\n', start);
    if (end == std::string::npos) end = noise.size();
    if (end > start) debugPrint("(II) audio: %s", noise.substr(start, end - start).c_str());
    start = end + 1;
  }
  if (!m_device) {
    debugPrint("(WW) No audio device could be opened: the game runs without sound.");
    return false;
  }
  alcMakeContextCurrent(m_context);
  alDistanceModel(AL_NONE);
  alcProcessContext(m_context);
  g_openContext = ++g_contextCounter;
  if (g_openContext == 0) g_openContext = ++g_contextCounter;
  return true;
}

void cAudioDeviceAL::openDeviceAndContext() {
  m_device = alcOpenDevice(nullptr);
  if (!m_device) return;
  m_context = alcCreateContext(m_device, nullptr);
  if (!m_context) {
    alcCloseDevice(m_device);
    m_device = nullptr;
  }
}

void cAudioDeviceAL::close() {
  if (!m_device) return;
  alcMakeContextCurrent(nullptr);
  if (m_context) alcDestroyContext(m_context);
  m_context = nullptr;
  g_openContext = 0;
  alcCloseDevice(m_device);
  m_device = nullptr;
}

iAudioSource* cAudioDeviceAL::createSource() {
  if (!m_context) return nullptr;
  auto* source = new (std::nothrow) cAudioSourceAL();
  if (source && !source->create()) {
    delete source;
    source = nullptr;
  }
  return source;
}

iAudioBuffer* cAudioDeviceAL::createBuffer() { return new (std::nothrow) cAudioBufferAL(); }

void cAudioDeviceAL::suspend() {
  if (!m_context) return;
  alcSuspendContext(m_context);
  alcMakeContextCurrent(nullptr);
}

void cAudioDeviceAL::resume() {
  if (!m_context) return;
  alcMakeContextCurrent(m_context);
  alcProcessContext(m_context);
}

cAudioDeviceAL* createAudioDevice() { return new (std::nothrow) cAudioDeviceAL(); }

bool isAudioAvailable() { return true; }

bool startAudioDevice() {
  if (!isAudioAvailable()) return false;
  if (iAudioDevice::getInstance()) return true;
  cAudioDeviceAL* device = createAudioDevice();
  if (!device) return false;
  if (!device->open()) {
    delete device;
    return false;
  }
  return true;
}

void stopAudioDevice() {
  iAudioDevice* device = iAudioDevice::getInstance();
  if (!device) return;
  device->close();
  delete device;
}

void suspendAudioDevice() {
  if (iAudioDevice* device = iAudioDevice::getInstance()) device->suspend();
}

void resumeAudioDevice() {
  if (iAudioDevice* device = iAudioDevice::getInstance()) device->resume();
}

}  // namespace Engine
