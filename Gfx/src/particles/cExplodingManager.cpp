/*
 * Turns effect names into running particle emitters. The constructor sets up the kit library and
 * reads the effect descriptions; a spawn then goes from findEffect to makeEmitter, which loads the
 * kit file on first use and creates an emitter from it. Emitters in m_emitters belong to the
 * manager, which deletes them once update finds them finished, while those in the static external
 * list are only stepped here and are deleted by their holders. The renderer reaches back through
 * flushHook to flush the library.
 */
#include "Gfx/particles/cExplodingManager.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Engine/DocumentRead.h"
#include "Engine/MathHelpers.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cError.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iFileManager.h"
#include "Engine/iResourceManager.h"
#include "Gfx/particles/ParticleHooks.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/gfxParticleDevice.h"
#include "Gfx/particles/gfxParticleFile.h"
#include "Gfx/render/gfxRenderer.h"
#include "Platform/pfParticlesLibrary.h"

namespace kit = pf::particles;

namespace {

constexpr int kLibraryOption = kit::kOptionColorTexVertices;
constexpr float kMinPerformanceRating = 3.2f;
constexpr float kMinFps = 20.0f;

cExplodingManager::AtlasLoaderFactory g_atlasLoaderFactory;

}  // namespace

// The constructor reads the factory, so it must be set before the manager is made.
void cExplodingManager::setAtlasLoaderFactory(AtlasLoaderFactory factory) {
  g_atlasLoaderFactory = std::move(factory);
}

cExplodingManager::cExplodingManager() {
  // Local owners until initialise succeeds: the destructor does not run for a constructor that
  // throws, so these free what was made so far.
  std::unique_ptr<kit::Library> library;
  std::unique_ptr<gfxParticleDevice> device;
  std::unique_ptr<kit::iAtlasLoader> loader;
  // The kit's own failures leave here as engine errors.
  try {
    library.reset(kit::createLibrary(kit::kInterfaceVersion, kLibraryOption));
    // While loadFile or reloadTextures works, a line gets the file's name added; on a repeated
    // read it is dropped.
    library->setLogSink([this](const std::string& line) {
      if (m_readingFile.empty())
        Engine::debugPrint("%s", line.c_str());
      else if (!m_readingAgain)
        Engine::debugPrint("%s", (line + " (file '" + m_readingFile + "')").c_str());
    });
    gfxRenderer* renderer = gfxRenderer::getInstance();
    device.reset(new gfxParticleDevice(renderer ? renderer->getDevice() : nullptr,
                                       library->getQuadCapacity()));
    loader.reset(g_atlasLoaderFactory ? g_atlasLoaderFactory(*device) : nullptr);
    library->initialise(device.get(), loader.get());
  } catch (const kit::Error& e) {
    throw Engine::cError(e.what());
  } catch (const kit::DeviceError& e) {
    throw Engine::cError(e.what());
  }
  m_library = library.release();
  m_device = device.release();
  m_atlasLoader = loader.release();
  gfxRenderer::setParticleFlushHook(&cExplodingManager::flushHook);
  loadEffects();
}

// Emitters go first, as they were created from the files deleted next. External emitters are left
// to their holders.
cExplodingManager::~cExplodingManager() {
  for (cEmitter* e : m_emitters) delete e;
  m_emitters.clear();
  Engine::debugPrint("(II) (II) ~cExplodingManager() %d", static_cast<int>(m_effects.size()));
  for (auto& [name, file] : m_files) {
    Engine::debugPrint("(II) Deleting %s", name.c_str());
    file->destroyTextures();
    delete file;
  }
  m_files.clear();
  for (auto& entry : m_effects) delete entry.second;
  m_effects.clear();
  m_effectsByName.clear();
  // Taken off before the library is deleted, since flushHook flushes through m_library.
  gfxRenderer::setParticleFlushHook(nullptr);
  m_library->releaseDeviceObjects();
  delete m_library;
  delete m_atlasLoader;
  delete m_device;
}

void cExplodingManager::flushHook(const gfxRenderer::Box* area) {
  cExplodingManager* manager = getInstance();
  if (!manager) return;
  if (area)
    manager->m_library->flushUnder(kit::Area{area->left, area->top, area->right, area->bottom});
  else
    manager->m_library->flush();
}

void cExplodingManager::loadEffects() {
  std::string path = "particles/particles.xml";
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  if (g_devicePerformanceLevel <= PERFOMANCE_LOW && files &&
      files->fileExists("particlesSimplified/particles.xml"))
    path = "particlesSimplified/particles.xml";
  // Given back when read: deleted only when nobody else took the document.
  Engine::cResourceHandle<Engine::cXML> doc;
  if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
    doc.adopt(resources->getXML(path));
  else
    doc.adopt(new Engine::cXML(path));
  if (!doc) return;
  Engine::iXML* root = nullptr;
  if (doc->getChild("particles", root)) {
    Engine::XmlNodeList children;
    for (int i = 0; i < root->getChildCount(); ++i) {
      Engine::iXML* node = nullptr;
      if (root->getChildAt(i, node, nullptr)) children.push_back(node);
    }
    for (Engine::iXML* node : children) {
      auto* d = new cEffectDescription();
      Engine::parseStringW(d->m_name, node->getAttribute("name"));
      Engine::parseStringW(d->m_fileName, node->getAttribute("filename"));
      Engine::parseVector2W(d->m_position, node->getAttribute("position"));
      Engine::parseVector2W(d->m_offset, node->getAttribute("offset"));
      Engine::parseIntW(d->m_loop, node->getAttribute("loop"));
      Engine::parseFloatW(d->m_period, node->getAttribute("period"));
      Engine::parseBoolW(d->m_random, node->getAttribute("random"));
      Engine::parseBoolW(d->m_withoutAcceleration, node->getAttribute("without_acceleration"));
      Engine::parseBoolW(d->m_ignoreGamePause, node->getAttribute("ignore_game_pause"));
      m_effects.emplace(d->m_name, d);
    }
  }
  // Groups the descriptions by name, so that findEffect can pick among several. m_nameCache keeps
  // pointers to these lists, so they must stay in place once names are looked up.
  for (const auto& [name, description] : m_effects) m_effectsByName[name].push_back(description);
}

const std::vector<cEffectDescription*>* cExplodingManager::effectsNamed(
    std::string_view name) const {
  const auto found = m_effectsByName.find(name);
  return found == m_effectsByName.end() ? nullptr : &found->second;
}

// The slot comes from the address in name, not from its text, so a repeated literal is found
// without a search. The text is compared as well, because a buffer at the same address may hold
// another name by then. A miss overwrites the slot, and an unknown name is cached as null.
const std::vector<cEffectDescription*>* cExplodingManager::cachedEffectsNamed(const char* name) {
  sNameCacheEntry& entry =
      m_nameCache[(reinterpret_cast<std::uintptr_t>(name) >> 3) % kNameCacheSize];
  if (entry.key == name && std::strcmp(entry.name.c_str(), name) == 0) return entry.named;
  entry.key = name;
  entry.name = name;
  entry.named = effectsNamed(name);
  return entry.named;
}

cEffectDescription* cExplodingManager::findEffect(const char* name) {
  if (!name) return nullptr;
  const std::vector<cEffectDescription*>* named = nullptr;
  ParticleGameState state;
  if (readParticleGameState(state)) {
    // The holiday variant goes first: holiday 2 and the name snow look for feast2_snow, and if
    // that is unknown the plain name is used.
    const int holiday = lookupHolidayWorld(state.currentWorld);
    if (holiday != 0) named = effectsNamed("feast" + std::to_string(holiday) + "_" + name);
  }
  if (!named) named = cachedEffectsNamed(name);
  if (!named) return nullptr;
  return (*named)[std::size_t(Engine::visualRandomInt(0, int(named->size())))];
}

kit::File* cExplodingManager::loadFile(const std::string& fileName, const std::string& effect) {
  const auto loaded = m_files.find(fileName);
  if (loaded != m_files.end()) return loaded->second;
  // A file that could not be loaded is tried again at each spawn, but what
  // is wrong with it is said once.
  m_readingAgain = !m_filesRead.insert(fileName).second;
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  if (m_readingAgain && files && !files->fileExists(fileName)) return nullptr;
  // What is said while the file is read (its atlas included) names it.
  const Engine::ReadingFile reading(fileName);
  m_readingFile = fileName;
  // Clears the name on every way out, exceptions included; otherwise later library messages would
  // be tied to this file.
  struct Done {
    std::string& file;
    ~Done() { file.clear(); }
  } done{m_readingFile};
  kit::File* made = nullptr;
  try {
    gfxParticleFile file;
    if (file.open(fileName.c_str())) {
      made = m_library->loadFile(file);
      // Recorded before the textures are made, so if createTextures throws a kit::Error the file
      // is still returned, and later calls find it in m_files instead of reading it again.
      m_files.emplace(fileName, made);
      made->createTextures();
    }
  } catch (const kit::Error& e) {
    if (!m_readingAgain)
      Engine::debugPrint("(EE) ** Particle '%s' can't be loaded: %s (file '%s').", effect.c_str(),
                         e.what(), fileName.c_str());
  }
  return made;
}

// Returns null without a description, a loaded file or a kit emitter. A failed load leaves
// d->m_file null, so the next spawn tries again. Only the first emitter named in the file is used.
cEmitter* cExplodingManager::makeEmitter(cEffectDescription* d, const Engine::cVector2* position,
                                         bool managerOwned) {
  if (!d) return nullptr;
  if (!d->m_file) d->m_file = loadFile(d->m_fileName, d->m_name);
  if (!d->m_file) return nullptr;
  const char* prototype = d->m_file->getEmitterName(0);
  kit::Emitter* kitEmitter = prototype ? d->m_file->createEmitter(prototype) : nullptr;
  if (!kitEmitter) return nullptr;
  auto* e = new cEmitter(kitEmitter, position, !managerOwned, d->m_name, !d->m_withoutAcceleration,
                         d->m_ignoreGamePause);
  e->m_loops = d->m_loop;
  e->m_period = static_cast<int>(d->m_period);
  e->m_random = d->m_random;
  // A random effect begins with a random wait instead of its first run, so copies spawned together
  // tend to start apart.
  if (e->m_random) {
    e->m_state = cEmitter::kPausing;
    e->m_timer = static_cast<float>(Engine::visualRandomInt(0, e->m_period));
  }
  if (managerOwned) {
    m_emitters.push_back(e);
  } else {
    // The size before the push is the index the emitter is about to get; removeExternalEmitter
    // relies on it.
    s_externalSlots[e] = s_externalEmitters.size();
    s_externalEmitters.push_back(e);
  }
  return e;
}

// The emitter returned stays the manager's: a later update or removeAllEffects may delete it, so a
// kept pointer can go stale. Without force, a performance rating under 3.2 spawns nothing.
cEmitter* cExplodingManager::spawnEffect(const char* name, const Engine::cVector2* position,
                                         bool force) {
  if (!force && Engine::getPerformanceRating() < kMinPerformanceRating) return nullptr;
  cEffectDescription* d = findEffect(name);
  if (!d) return nullptr;
  cEmitter* e = makeEmitter(d, position ? position : &d->m_position, true);
  if (e) e->getKitEmitter()->setOffset(d->m_offset.x, d->m_offset.y, 0.0f);
  return e;
}

// The caller owns the result, and deleting it also takes it off the external list. Unlike
// spawnEffect, this refuses below 20 frames per second too, unless forced.
cEmitter* cExplodingManager::createExternalEmitter(const char* name,
                                                   const Engine::cVector2* position, bool force) {
  gfxRenderer* renderer = gfxRenderer::getInstance();
  if (!force && ((renderer && renderer->getFps() < kMinFps) ||
                 Engine::getPerformanceRating() < kMinPerformanceRating))
    return nullptr;
  cEffectDescription* d = findEffect(name);
  if (!d) return nullptr;
  cEmitter* e = makeEmitter(d, position ? position : &d->m_position, false);
  if (e) e->getKitEmitter()->setOffset(d->m_offset.x, d->m_offset.y, 0.0f);
  return e;
}

void cExplodingManager::removeExternalEmitter(cEmitter* emitter) {
  // The last one takes the place of the one taken off.
  auto& list = s_externalEmitters;
  const auto slot = s_externalSlots.find(emitter);
  if (slot == s_externalSlots.end()) return;
  const std::size_t index = slot->second;
  s_externalSlots.erase(slot);
  // Removing the first of three moves the third to index 0 and updates its slot. For the last one
  // this is skipped, or the entry just erased would be put back.
  if (index + 1 != list.size()) {
    list[index] = list.back();
    s_externalSlots[list[index]] = index;
  }
  list.pop_back();
}

// A frame of 0.02 s with a speed-up factor of 3 gives 0.06. A pause overrides that with 0, unless
// the emitter ignores pauses. Without a game state the frame time is used as it is.
float cExplodingManager::stepFor(const cEmitter& emitter, float frameTime) const {
  float step = frameTime;
  ParticleGameState state;
  if (readParticleGameState(state)) {
    if (state.speedUp && emitter.followsAcceleration())
      step *= static_cast<float>(state.speedUpFactor);
    if (state.paused && !emitter.ignoresGamePause()) step = 0.0f;
  }
  return step;
}

void cExplodingManager::update(float frameTime) {
  if (frameTime == 0.0f) return;
  for (std::size_t i = 0; i < m_emitters.size();) {
    cEmitter* e = m_emitters[i];
    if (!e->update(stepFor(*e, frameTime))) {
      delete e;
      // The last emitter fills the gap and i stays, so the moved one is still stepped in this
      // frame.
      m_emitters[i] = m_emitters.back();
      m_emitters.pop_back();
      continue;
    }
    ++i;
  }
  // The result of update is not used: a finished external emitter stays listed until its holder
  // deletes it.
  for (std::size_t i = 0; i < s_externalEmitters.size(); ++i) {
    cEmitter* e = s_externalEmitters[i];
    e->update(stepFor(*e, frameTime));
  }
}

void cExplodingManager::drawEffects() {
  beginDrawGroup();
  // External emitters are not in this list and are not drawn here.
  for (cEmitter* e : m_emitters) e->draw(-1);
  endDrawGroup();
}

void cExplodingManager::beginDrawGroup() {
  cExplodingManager* manager = getInstance();
  if (manager && s_drawGroups) manager->m_library->beginGroup();
}

void cExplodingManager::endDrawGroup() {
  cExplodingManager* manager = getInstance();
  if (manager && s_drawGroups) manager->m_library->endGroup();
}

void cExplodingManager::restartEmitterSeeds() {
  // Setting the options again restarts the library's creation numbers.
  if (m_library) m_library->setOptions(m_library->getOptions());
}

void cExplodingManager::removeAllEffects() {
  for (cEmitter* e : m_emitters) delete e;
  m_emitters.clear();
}

void cExplodingManager::flushParticles() { m_library->flush(); }

// Replaces only the textures; the file objects stay, so the pointers that descriptions keep in
// m_file remain valid.
void cExplodingManager::reloadTextures() {
  for (auto& [name, file] : m_files) {
    // Made again: what was said when the file was read is not said twice.
    m_readingFile = name;
    m_readingAgain = true;
    file->destroyTextures();
    file->createTextures();
    m_readingFile.clear();
  }
}
