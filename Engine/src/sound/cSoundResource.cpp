/*
 * Loads a named sound into a device buffer that the resource owns. After loadSound, m_buffer is
 * either filled or null, and the sound manager tests for null before making a handle.
 */
#include "Engine/cSoundResource.h"

#include <climits>

#include "Engine/SoundFiles.h"
#include "Engine/iAudioDevice.h"

namespace Engine {

cSoundResource::cSoundResource(const std::string& name) : cResource(name) { loadSound(name); }

cSoundResource::~cSoundResource() { delete m_buffer; }

bool cSoundResource::loadSound(const std::string& name) {
  delete m_buffer;
  m_buffer = nullptr;
  iAudioDevice* device = getAudioDevice();
  if (!device) return false;
  m_buffer = device->createBuffer();
  if (!m_buffer) return false;
  cPcmData pcm;
  // The order matters: the size is checked before the casts to int, and create precedes setData.
  const bool ok =
      loadSoundData(pcm, name) && pcm.size <= INT_MAX &&
      m_buffer->create(int(pcm.rate), int(pcm.bits), int(pcm.channels), int(pcm.size)) &&
      m_buffer->setData(pcm.samples.get(), int(pcm.size));
  if (!ok) {
    delete m_buffer;
    m_buffer = nullptr;
  }
  return ok;
}

}  // namespace Engine
