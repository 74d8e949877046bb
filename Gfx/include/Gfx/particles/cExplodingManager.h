// cExplodingManager: the one particle-effects manager.
//
// Reads the effect descriptions ("particles/particles.xml", or the simplified
// set on low-performance devices) at construction, loads a particle library
// the first time an effect of it is spawned (once for all its effects), and
// makes cEmitter objects.
// Manager-owned emitters are updated, drawn (drawEffects) and deleted here;
// caller-owned ones are updated here and drawn and deleted by their owners.
// While it exists, the batch renderer lets the kit draw its queued particles
// (in a draw group, those the quad must cover) before it queues a sprite
// quad or changes the view, so both keep their order. One manager exists at
// a time (getExplodingManager); the application creates it once the
// renderer is set up and deletes it before the renderer. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Engine/cSingleton.h"
#include "Engine/cVector2.h"
#include "Gfx/render/gfxRenderer.h"

namespace pf::particles {
class Library;
class File;
class iAtlasLoader;
}  // namespace pf::particles
class cEmitter;
class gfxParticleDevice;

struct cEffectDescription {
  // The manager's; loaded on the first spawn of an effect of its file.
  pf::particles::File* m_file = nullptr;
  Engine::cVector2 m_position{0.0f, 0.0f};
  Engine::cVector2 m_offset{0.0f, 0.0f};
  int m_loop = 1;
  float m_period = 0.0f;
  bool m_random = false;
  std::string m_name;
  std::string m_fileName;
  bool m_withoutAcceleration = false;
  bool m_ignoreGamePause = false;
};

class cExplodingManager : public Engine::cSingleton<cExplodingManager> {
 public:
  // Makes the bitmap-atlas loader over the adapter. The GUI toolkit installs
  // its loader here; without one, effects use the kit's built-in shapes.
  using AtlasLoaderFactory = std::function<pf::particles::iAtlasLoader*(gfxParticleDevice&)>;
  static void setAtlasLoaderFactory(AtlasLoaderFactory factory);

  // Throws an engine error when the kit refuses the interface version, when
  // the adapter or the kit's vertex buffer cannot be made (the kit's text),
  // and "Object already exist." while another manager exists. Draws on the
  // batch renderer's device.
  cExplodingManager();
  virtual ~cExplodingManager();
  cExplodingManager(const cExplodingManager&) = delete;
  cExplodingManager& operator=(const cExplodingManager&) = delete;

  // Null when refused (slow machine and not forced) or when the effect does
  // not exist or cannot be loaded.
  cEmitter* spawnEffect(const char* name, const Engine::cVector2* position, bool force);
  cEmitter* createExternalEmitter(const char* name, const Engine::cVector2* position, bool force);
  // Takes an emitter off the external list; unknown emitters change nothing.
  static void removeExternalEmitter(cEmitter* emitter);

  void update(float frameTime);
  void drawEffects();
  // Effects made from now on get the particle seeds the first effects of
  // the run got: each emitter's generator is seeded by its creation number,
  // which counts from one again. A battle starts here, so its effects do not
  // depend on how many emitters the screens before it made.
  void restartEmitterSeeds();
  void removeAllEffects();
  // Lets the kit draw every particle it holds or has queued.
  void flushParticles();
  void reloadTextures();
  // The particles drawn between these two are held back and merged into a
  // few draws, one per picture where they do not overlap: a pass of many
  // units or bullets each with its own trail then costs a few draws instead
  // of two per unit. The picture stays the one drawing each particle as it
  // comes would give: a quad the renderer takes first lets out the held
  // particles it must cover, and particles of different pictures that
  // overlap keep their order. Both do nothing without a manager (static).
  static void beginDrawGroup();
  static void endDrawGroup();
  // With groups off, begin and end do nothing: every particle goes out as it
  // comes (the picture a group must not change, for tests). On by default.
  static void setDrawGroupsEnabled(bool on) { s_drawGroups = on; }

  cEffectDescription* findEffect(const char* name);
  cEmitter* makeEmitter(cEffectDescription* description, const Engine::cVector2* position,
                        bool managerOwned);

  pf::particles::Library* getLibrary() const { return m_library; }
  const std::vector<cEmitter*>& getEmitters() const { return m_emitters; }
  static const std::vector<cEmitter*>& getExternalEmitters() { return s_externalEmitters; }
  const std::multimap<std::string, cEffectDescription*>& getEffects() const { return m_effects; }

 private:
  void loadEffects();
  float stepFor(const cEmitter& emitter, float frameTime) const;
  static void flushHook(const gfxRenderer::Box* area);
  static inline bool s_drawGroups = true;

  pf::particles::Library* m_library = nullptr;
  // The effect files loaded, by name: every effect of a file shares it.
  std::map<std::string, pf::particles::File*> m_files;
  // The file's library, read at its first use and kept; null while it cannot
  // be loaded (the line that says so names `effect`, the effect spawned).
  pf::particles::File* loadFile(const std::string& fileName, const std::string& effect);
  // The effect file being read, named in the library's lines; a file read
  // before (one that could not be loaded, tried again) says nothing again.
  std::string m_readingFile;
  bool m_readingAgain = false;
  std::set<std::string> m_filesRead;
  gfxParticleDevice* m_device = nullptr;
  std::vector<cEmitter*> m_emitters;
  pf::particles::iAtlasLoader* m_atlasLoader = nullptr;
  std::multimap<std::string, cEffectDescription*> m_effects;
  // The same descriptions by name, each name's in m_effects' order: effects
  // are spawned by name for every hit, and a hash lookup of the name as it
  // comes takes no copy of it.
  struct sNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>()(name);
    }
  };
  std::unordered_map<std::string, std::vector<cEffectDescription*>, sNameHash, std::equal_to<>>
      m_effectsByName;
  const std::vector<cEffectDescription*>* effectsNamed(std::string_view name) const;
  // effectsNamed through a small cache placed by the name's address: most
  // names come from the same few literals hit after hit. An entry serves only
  // a name of the same text, so a buffer reused for another name misses.
  const std::vector<cEffectDescription*>* cachedEffectsNamed(const char* name);
  struct sNameCacheEntry {
    const char* key = nullptr;
    std::string name;
    const std::vector<cEffectDescription*>* named = nullptr;
  };
  static constexpr std::size_t kNameCacheSize = 64;
  std::array<sNameCacheEntry, kNameCacheSize> m_nameCache;

  static inline std::vector<cEmitter*> s_externalEmitters;
  // Each listed external emitter's place in the list, so that taking one
  // off costs the same however many are listed. Keyed by address only: a
  // caller may hand in an emitter it has already deleted.
  static inline std::unordered_map<const cEmitter*, std::size_t> s_externalSlots;
};

// The manager, or null before the application creates one and after it
// deletes it (cExplodingManager::getInstance).
inline cExplodingManager* getExplodingManager() { return cExplodingManager::getInstance(); }
