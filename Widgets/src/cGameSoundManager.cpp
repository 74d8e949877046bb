#include "Widgets/cGameSoundManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/MathHelpers.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/SoundFiles.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cSound.h"
#include "Engine/cSoundResource.h"
#include "Engine/cXML.h"
#include "Engine/iFileManager.h"
#include "Engine/iResourceManager.h"
#include "Engine/iSoundManager.h"

namespace {
constexpr const char* kSoundsFile = "sounds/soundmanager.xml";
}

cGameSound::~cGameSound() {
  for (Engine::cSound* sound : m_playing) delete sound;  // stops it
}

void cGameSound::addVariant(Engine::cSoundResource* variant) {
  m_variants.emplace_back();
  m_variants.back().adopt(variant);
}

Engine::cSound* cGameSound::play(bool loop) {
  if (m_variants.empty()) return nullptr;
  const std::size_t count = m_variants.size();
  // The variant is chosen before the checks, so a refused play still moves
  // the turn on.
  std::size_t index;
  if (m_random) {
    // Any of the variants, from the visual generator: a sound never moves
    // the battle's random sequence.
    index = static_cast<std::size_t>(Engine::visualRandomInt(0, static_cast<int>(count)));
  } else {
    index = m_nextVariant;
    m_nextVariant = (m_nextVariant + 1) % count;
  }
  index = std::min(index, count - 1);

  if (m_remaining > 0.0f) return nullptr;
  if (m_maxCount > 0 && m_playing.size() >= m_maxCount) return nullptr;
  m_remaining = m_timeout;

  Engine::cSoundResource* variant = m_variants[index].get();
  if (m_maxCount == 0) {
    if (Engine::iSoundManager* sounds = Engine::iSoundManager::getInstance())
      sounds->playSoundResource(variant);
    return nullptr;
  }
  // A sound that finds no free voice is not kept: handing it out would give
  // the caller a sound that the next update deletes under it.
  auto* sound = new Engine::cSound(variant, loop);
  if (!sound->play()) {
    delete sound;
    return nullptr;
  }
  m_playing.push_back(sound);
  return sound;
}

void cGameSound::update(float dt) {
  if (m_remaining > 0.0f) m_remaining -= dt;
  for (auto it = m_playing.begin(); it != m_playing.end();) {
    if ((*it)->isPlaying()) {
      ++it;
      continue;
    }
    delete *it;
    it = m_playing.erase(it);
  }
}

bool cGameSound::kill(Engine::cSound* sound) {
  auto it = std::find(m_playing.begin(), m_playing.end(), sound);
  if (it == m_playing.end()) return false;
  delete *it;
  m_playing.erase(it);
  return true;
}

cGameSoundManager::cGameSoundManager() {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!resources) return;
  // The document stays with the resource manager for the next reader.
  Engine::cResourceHandle<Engine::cXML, Engine::ResourceRelease::KeepRegistered> doc;
  doc.adopt(resources->getXML(kSoundsFile));
  Engine::iXML* sounds = nullptr;
  if (doc.get() && doc.get()->getChild("sounds", sounds) && sounds) load(sounds);
}

cGameSoundManager::~cGameSoundManager() {
  for (auto& [name, event] : m_sounds) delete event;
}

void cGameSoundManager::decodeAhead() {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  if (!resources || !files || !files->fileExists(kSoundsFile)) return;
  // The document stays with the resource manager for the manager itself.
  Engine::cResourceHandle<Engine::cXML, Engine::ResourceRelease::KeepRegistered> doc;
  doc.adopt(resources->getXML(kSoundsFile));
  Engine::iXML* sounds = nullptr;
  if (doc.get() && doc.get()->getChild("sounds", sounds) && sounds)
    Engine::prefetchSoundData(unloadedFiles(sounds));
}

std::vector<std::string> cGameSoundManager::unloadedFiles(Engine::iXML* sounds) {
  std::vector<std::string> files;
  for (int i = 0; i < sounds->getChildCount(); ++i) {
    Engine::iXML* element = nullptr;
    if (!sounds->getChildAt(i, element, nullptr) || !element) continue;
    collectFileNames(element, files);
  }
  return files;
}

void cGameSoundManager::load(Engine::iXML* sounds) {
  // Every file is decoded ahead, side by side (names already waiting since
  // decodeAhead are left as they are); the loop below takes them in its own
  // order.
  Engine::prefetchSoundData(unloadedFiles(sounds));
  for (int i = 0; i < sounds->getChildCount(); ++i) {
    Engine::iXML* element = nullptr;
    if (!sounds->getChildAt(i, element, nullptr) || !element) continue;
    std::string name;
    Engine::parseStringW(name, element->getAttribute("name"));
    if (m_sounds.count(name)) {
      Engine::debugPrint("(WW) Sound name '%s' already loaded.", name.c_str());
      continue;
    }
    float timeout = 0.0f;
    unsigned maxCount = 0;
    bool random = false;
    Engine::parseFloatW(timeout, element->getAttribute("timeout"));
    Engine::parseUIntW(maxCount, element->getAttribute("max_count"));
    Engine::parseBoolW(random, element->getAttribute("random"));
    auto* event = new cGameSound(timeout, maxCount, random);
    m_sounds.emplace(name, event);
    addVariant(*event, element);
    for (int v = 0; v < element->getChildCount(); ++v) {
      Engine::iXML* child = nullptr;
      if (element->getChildAt(v, child, nullptr) && child) addVariant(*event, child);
    }
  }
}

namespace {

// The file of a sound element, by the name the resource manager loads it
// under, when it is not loaded yet.
void addUnloadedFile(Engine::iXML* element, std::vector<std::string>& files) {
  std::string path;
  Engine::parseStringW(path, element->getAttribute("filename"));
  if (path.empty()) return;
  path = Engine::asciiLower(path);
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (resources && !resources->findResource(path)) files.push_back(path);
}

}  // namespace

void cGameSoundManager::collectFileNames(Engine::iXML* element, std::vector<std::string>& files) {
  addUnloadedFile(element, files);
  for (int v = 0; v < element->getChildCount(); ++v) {
    Engine::iXML* child = nullptr;
    if (element->getChildAt(v, child, nullptr) && child) addUnloadedFile(child, files);
  }
}

void cGameSoundManager::addVariant(cGameSound& event, Engine::iXML* element) {
  std::string path;
  Engine::parseStringW(path, element->getAttribute("filename"));
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  Engine::cSoundResource* variant =
      resources && !path.empty() ? resources->getSound(path) : nullptr;
  if (!variant) {
    Engine::debugPrint("(WW) Sound '%s' can't be loaded.", path.c_str());
    return;
  }
  event.addVariant(variant);
}

Engine::cSound* cGameSoundManager::play(const char* name, bool loop) {
  auto it = name ? m_sounds.find(name) : m_sounds.end();
  if (it == m_sounds.end()) {
    Engine::debugPrint("(WW) Sound name '%s' not found.", name ? name : "");
    return nullptr;
  }
  return it->second->play(loop);
}

void cGameSoundManager::killSound(Engine::cSound* sound) {
  for (auto& [name, event] : m_sounds)
    if (event->kill(sound)) return;
  Engine::debugPrint("(WW) Kill sound failed: sound not found.");
}

bool cGameSoundManager::hasSound(const char* name) const {
  return name && m_sounds.count(name) > 0;
}

void cGameSoundManager::update(float dt) {
  for (auto& [name, event] : m_sounds) event->update(dt);
}
