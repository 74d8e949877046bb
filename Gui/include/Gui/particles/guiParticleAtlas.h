// Particle bitmap atlases: one texture holding named images, each a run of
// frame rectangles, read from an atlas file through the engine's files.
//
// guiParticleAtlasLoader keeps each atlas once, keyed by the hash of its file
// name, with a reference count; guiParticleAtlas answers the kit's frame
// questions by a binary search over name hashes. Counts and indexes read
// from a file are checked against the bytes present and the tables' sizes: a
// file that does not hold what it announces is not loaded (logged), and a
// frame outside its image or the rectangle table is not found.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Platform/pfParticles.h"

class gfxParticleDevice;
class gfxParticleTexture;
namespace Engine {
class iFile;
}

// One-at-a-time hash of the bytes up to the terminating zero, each byte added
// as a signed 8-bit value.
std::uint32_t particleNameHash(const char* name);

class guiParticleAtlas : public pf::particles::iAtlas {
 public:
  struct Entry {
    std::uint32_t hash, firstFrame, frameCount;
  };
  struct Rect {
    float left, top, right, bottom;
  };

  guiParticleAtlas(const char* name, gfxParticleDevice* device);
  ~guiParticleAtlas() override;

  const char* getName() override { return m_name.c_str(); }
  int getFrameCount(const char* imageName) override;
  pf::particles::iTexture* getFrame(const char* imageName, int frame, int* width, int* height,
                                    float* left, float* top, float* right, float* bottom) override;

  // Reads the whole atlas; false (logged) when the file is short or its
  // numbers do not fit.
  bool read(Engine::iFile& file);

  std::int32_t m_referenceCount = 0;

 private:
  const Entry* find(const char* imageName) const;

  std::string m_name;
  gfxParticleDevice* m_device;
  std::uint32_t m_width = 0, m_height = 0;
  std::vector<Entry> m_entries;
  std::vector<Rect> m_rectangles;
  pf::particles::iTexture* m_texture = nullptr;
};

class guiParticleAtlasLoader : public pf::particles::iAtlasLoader {
 public:
  explicit guiParticleAtlasLoader(gfxParticleDevice* device) : m_device(device) {}
  // Atlases still loaded are left to their holders.
  ~guiParticleAtlasLoader() override = default;

  // The cached atlas or a newly read one (null, logged, when the file is
  // missing or broken: logged once, a file that failed is not read again);
  // each success adds one reference.
  pf::particles::iAtlas* loadAtlas(const char* fileName, const char* imageName) override;
  void releaseAtlas(pf::particles::iAtlas* atlas) override;

  std::size_t getCacheSize() const { return m_cache.size(); }

  // Installs this loader as the particle manager's atlas loader.
  static void install();

 private:
  gfxParticleDevice* m_device;
  std::map<std::uint32_t, guiParticleAtlas*> m_cache;
  std::set<std::uint32_t> m_failed;  // atlases that could not be read
};
