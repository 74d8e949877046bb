/*
 * Loads particle atlases from binary files and hands out single frames of named images. The loader
 * opens a file, has the atlas read and check its tables and create the texture, then caches it
 * under a hash of the file name with a reference count. A lookup hashes the image name, finds its
 * entry by binary search and uses the entry's first frame as an offset into one shared rectangle
 * table. An atlas lives until releaseAtlas has been called once for each successful loadAtlas.
 */
#include "Gui/particles/guiParticleAtlas.h"

#include <cstring>

#include "Engine/PlatformHelpers.h"
#include "Engine/iFile.h"
#include "Engine/iFileManager.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/particles/gfxParticleDevice.h"
#include "Platform/device/gfxLimits.h"

namespace {

// Largest image and rectangle counts an atlas may announce.
constexpr std::uint32_t kMaxEntries = 1u << 20;

// Builds the value low byte first, so the result does not depend on the machine's byte order.
bool readU32(Engine::iFile& file, std::uint32_t& out) {
  std::uint8_t b[4];
  if (file.read(b, 4) != 4) return false;
  out = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
        std::uint32_t(b[3]) << 24;
  return true;
}

}  // namespace

// The writer stores hashes made by this same function, so changing it would make images in
// existing atlas files impossible to find. The name must not be null.
std::uint32_t particleNameHash(const char* name) {
  std::uint32_t h = 0;
  for (const char* p = name; *p; ++p) {
    // Bytes are widened with their sign: 0xE9 adds 0xFFFFFFE9, not 0xE9, which matters for names
    // outside ASCII.
    h += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*p)));
    h += h << 10;
    h ^= h >> 6;
  }
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  return h;
}

guiParticleAtlas::guiParticleAtlas(const char* name, gfxParticleDevice* device)
    : m_name(name ? name : ""), m_device(device) {}

guiParticleAtlas::~guiParticleAtlas() { delete m_texture; }

bool guiParticleAtlas::read(Engine::iFile& file) {
  const std::uint32_t size = file.getSize();
  std::uint32_t count = 0;
  auto fail = [&](const char* what) {
    Engine::debugPrint("(EE) Particle atlas '%s': %s.", m_name.c_str(), what);
    return false;
  };
  if (!readU32(file, count)) return fail("no image count");
  // Checked before the resize, so a false count cannot cause a huge allocation. At 12 bytes per
  // entry, a 120-byte file is refused if it announces 11 images.
  if (count > kMaxEntries || std::uint64_t(count) * 12 > size) return fail("image count too large");
  m_entries.resize(count);
  for (Entry& e : m_entries)
    if (!readU32(file, e.hash) || !readU32(file, e.firstFrame) || !readU32(file, e.frameCount))
      return fail("image table cut short");
  if (!readU32(file, count)) return fail("no rectangle count");
  if (count > kMaxEntries || std::uint64_t(count) * 16 > size)
    return fail("rectangle count too large");
  m_rectangles.resize(count);
  for (Rect& r : m_rectangles) {
    if (file.read(&r, sizeof r) != sizeof r) return fail("rectangle table cut short");
    // Texture coordinates: a frame's size in pixels is worked out from them.
    for (float v : {r.left, r.top, r.right, r.bottom})
      if (!(v >= 0.0f && v <= 1.0f)) return fail("a rectangle lies outside the texture");
  }
  // The sum is taken in 64 bits so that it cannot wrap. getFrame relies on this check when it
  // indexes the rectangles.
  for (const Entry& e : m_entries)
    if (std::uint64_t(e.firstFrame) + e.frameCount > m_rectangles.size())
      return fail("an image's frames lie outside the rectangle table");
  if (!readU32(file, m_width) || !readU32(file, m_height)) return fail("no texture size");
  if (m_width == 0 || m_height == 0 || m_width > pf::gfx::kMaxTextureSize ||
      m_height > pf::gfx::kMaxTextureSize)
    return fail("bad texture size");
  std::vector<std::uint8_t> pixels(std::size_t(m_width) * m_height * 4);
  if (file.read(pixels.data(), static_cast<std::uint32_t>(pixels.size())) != pixels.size())
    return fail("pixels cut short");
  // Without a device the file is still read and checked, but no texture is created.
  if (m_device) {
    pf::particles::Bitmap bitmap{pixels.data(), static_cast<std::int32_t>(m_width),
                                 static_cast<std::int32_t>(m_height), 0};
    if (m_device->createTexture(&m_texture, bitmap) < 0) return fail("texture not created");
  }
  return true;
}

// Works only with entries in ascending hash order, as the writer stores them.
const guiParticleAtlas::Entry* guiParticleAtlas::find(const char* imageName) const {
  if (!imageName || m_entries.empty()) return nullptr;
  const std::uint32_t h = particleNameHash(imageName);
  // Signed bounds let hi fall to -1 when the hash is below the first entry.
  std::int64_t lo = 0, hi = static_cast<std::int64_t>(m_entries.size()) - 1;
  while (lo <= hi) {
    const std::int64_t mid = (lo + hi) / 2;
    const std::uint32_t v = m_entries[static_cast<std::size_t>(mid)].hash;
    if (v < h)
      lo = mid + 1;
    else if (v > h)
      hi = mid - 1;
    else
      return &m_entries[static_cast<std::size_t>(mid)];
  }
  return nullptr;
}

int guiParticleAtlas::getFrameCount(const char* imageName) {
  const Entry* e = find(imageName);
  return e ? static_cast<int>(e->frameCount) : 0;
}

// The outputs are written only when the frame exists. Sizes are cut to whole pixels: left 0.25 and
// right 0.5 on a texture 512 wide give 128. The texture still belongs to the atlas.
pf::particles::iTexture* guiParticleAtlas::getFrame(const char* imageName, int frame, int* width,
                                                    int* height, float* left, float* top,
                                                    float* right, float* bottom) {
  const Entry* e = find(imageName);
  if (!e || frame < 0 || static_cast<std::uint32_t>(frame) >= e->frameCount) return nullptr;
  const Rect& r = m_rectangles[e->firstFrame + static_cast<std::uint32_t>(frame)];
  *left = r.left, *top = r.top, *right = r.right, *bottom = r.bottom;
  *width = static_cast<int>((r.right - r.left) * static_cast<float>(m_width));
  *height = static_cast<int>((r.bottom - r.top) * static_cast<float>(m_height));
  return m_texture;
}

pf::particles::iAtlas* guiParticleAtlasLoader::loadAtlas(const char* fileName, const char*) {
  if (!fileName) return nullptr;
  const std::uint32_t key = particleNameHash(fileName);
  auto it = m_cache.find(key);
  if (it != m_cache.end()) {
    it->second->m_referenceCount++;
    return it->second;
  }
  // Every effect of every file may name the same atlas: one that could not
  // be read was said once.
  if (m_failed.count(key)) return nullptr;
  // Marked as failed up front and cleared only on success, so every early return below leaves the
  // mark in place.
  m_failed.insert(key);
  Engine::iFile* file = nullptr;
  if (Engine::iFileManager* files = Engine::iFileManager::getInstance()) {
    try {
      file = files->openRead(fileName, Engine::kFileAccessRead);
    } catch (...) {
      file = nullptr;
    }
  }
  if (!file) {
    Engine::debugPrint("(EE) Particle atlas '%s' can't be opened.", fileName);
    return nullptr;
  }
  auto* atlas = new guiParticleAtlas(fileName, m_device);
  const bool ok = atlas->read(*file);
  delete file;
  if (!ok) {
    delete atlas;
    return nullptr;
  }
  atlas->m_referenceCount = 1;
  m_cache[key] = atlas;
  m_failed.erase(key);
  return atlas;
}

void guiParticleAtlasLoader::releaseAtlas(pf::particles::iAtlas* iatlas) {
  auto* atlas = static_cast<guiParticleAtlas*>(iatlas);
  if (!atlas || --atlas->m_referenceCount > 0) return;
  // The cache entry goes before the atlas does, or a later load would return a dangling pointer.
  auto it = m_cache.find(particleNameHash(atlas->getName()));
  if (it != m_cache.end() && it->second == atlas) m_cache.erase(it);
  delete atlas;
}

void guiParticleAtlasLoader::install() {
  cExplodingManager::setAtlasLoaderFactory(
      [](gfxParticleDevice& device) { return new guiParticleAtlasLoader(&device); });
}
