// Resource classes by kind. A kind whose class has not been built yet gets a
// placeholder; each plugs in here when its header appears.
#include "resource/ResourceFactory.h"

#include "PlatformHelpers.h"

#if __has_include("graphics/cTexture.h")
#include "graphics/cTexture.h"
#define RESOURCE_HAS_TEXTURE 1
#endif
#if __has_include("graphics/cWebTexture.h")
#include "graphics/cWebTexture.h"
#define RESOURCE_HAS_WEB_TEXTURE 1
#endif
#include "cAnimation.h"
#include "cShader.h"
#include "iMesh.h"
#include "resource/cMesh.h"
#if __has_include("sound/cSoundResource.h")
#include "sound/cSoundResource.h"
#define RESOURCE_HAS_SOUND 1
#endif

namespace Engine::resourceFactory {

namespace {

iResource* placeholder(const std::string& name, int kind, const char* className) {
  debugPrint("(WW) No %s class yet: '%s' stays an empty resource.", className, name.c_str());
  return new cPlaceholderResource(name, kind, className);
}

// Typed handles of kinds without a class are the resource pointer itself.
template <class T>
T* opaque(iResource* resource) {
  return reinterpret_cast<T*>(resource);
}
template <class T>
iResource* unopaque(T* handle) {
  return reinterpret_cast<iResource*>(handle);
}

}  // namespace

iResource* createTexture(const std::string& name) {
#ifdef RESOURCE_HAS_TEXTURE
  return new cTexture(name);
#else
  return placeholder(name, kResourceTexture, "cTexture");
#endif
}

iResource* createWebTexture(const std::string& address) {
#ifdef RESOURCE_HAS_WEB_TEXTURE
  return new cWebTexture(address);
#else
  return placeholder(address, kResourceTexture, "cWebTexture");
#endif
}

iResource* createFont(const std::string& name) { return placeholder(name, kResourceFont, "cFont"); }

// Shaders, meshes and animations throw from their constructors for a missing
// or malformed file; the manager still gets a resource of the kind it asked
// for, empty (no bytes, no bones, no vertices), so no name maps to nothing.
namespace {

template <class Make, class MakeEmpty>
iResource* loadOrEmpty(const std::string& name, const char* what, Make make, MakeEmpty makeEmpty) {
  try {
    return make();
  } catch (const char* text) {
    debugPrint("(EE) Can't load %s '%s': %s", what, name.c_str(), text);
  } catch (const std::string& text) {
    debugPrint("(EE) Can't load %s '%s': %s", what, name.c_str(), text.c_str());
  }
  return makeEmpty();
}

}  // namespace

iResource* createShader(const std::string& name) {
  return loadOrEmpty(
      name, "shader", [&] { return new cShader(name); },
      [&] { return cShader::createEmpty(name); });
}

iResource* createSound(const std::string& name) {
#ifdef RESOURCE_HAS_SOUND
  return new cSoundResource(name);
#else
  return placeholder(name, kResourceSound, "cSoundResource");
#endif
}

iResource* createMesh(const std::string& name) {
  return loadOrEmpty(
      name, "mesh", [&]() -> iResource* { return loadMeshFile(name); },
      [&]() -> iResource* { return cMesh<kMeshFormatTextured>::createEmpty(name); });
}

iResource* createAnimation(const std::string& name) {
  return loadOrEmpty(
      name, "animation", [&] { return new cAnimation(name); },
      [&] { return cAnimation::createEmpty(name); });
}

cTexture* toTexture(iResource* resource) {
#ifdef RESOURCE_HAS_TEXTURE
  return static_cast<cTexture*>(resource);
#else
  return opaque<cTexture>(resource);
#endif
}

iResource* fromTexture(cTexture* texture) {
#ifdef RESOURCE_HAS_TEXTURE
  return texture;
#else
  return unopaque(texture);
#endif
}

cFont* toFont(iResource* resource) { return opaque<cFont>(resource); }
iResource* fromFont(cFont* font) { return unopaque(font); }

cSoundResource* toSound(iResource* resource) {
#ifdef RESOURCE_HAS_SOUND
  return static_cast<cSoundResource*>(resource);
#else
  return opaque<cSoundResource>(resource);
#endif
}

iResource* fromSound(cSoundResource* sound) {
#ifdef RESOURCE_HAS_SOUND
  return sound;
#else
  return unopaque(sound);
#endif
}

cShader* toShader(iResource* resource) { return static_cast<cShader*>(resource); }
iResource* fromShader(cShader* shader) { return shader; }
cAnimation* toAnimation(iResource* resource) { return static_cast<cAnimation*>(resource); }
iResource* fromAnimation(cAnimation* animation) { return animation; }
iMesh* toMesh(iResource* resource) { return static_cast<iMesh*>(resource); }
iResource* fromMesh(iMesh* mesh) { return mesh; }

bool markAtlas(iResource* texture) {
#ifdef RESOURCE_HAS_TEXTURE
  if (auto* real = dynamic_cast<cTexture*>(texture)) {
    real->setAtlas(true);
    return true;
  }
#endif
  (void)texture;
  return false;
}

int atlasFlag(cTexture* texture) {
#ifdef RESOURCE_HAS_TEXTURE
  if (auto* real = dynamic_cast<cTexture*>(fromTexture(texture))) return real->isAtlas() ? 1 : 0;
#endif
  (void)texture;
  return -1;
}

void textureStats(iResource* texture, int& width, int& height, std::uint32_t& bytes, int& count) {
  width = height = 0;
  bytes = 0;
#ifdef RESOURCE_HAS_TEXTURE
  if (auto* real = dynamic_cast<cTexture*>(texture)) {
    width = int(real->getTextureWidth());
    height = int(real->getTextureHeight());
    bytes = std::uint32_t(real->getTextureWidth()) * real->getTextureHeight() * 4u;
  }
#endif
  // The count is not readable from outside a resource: give references back
  // until the last one, then take them again.
  count = 0;
  if (texture->isUsed()) {
    count = 1;
    while (!texture->release()) ++count;
    for (int i = 0; i < count; ++i) texture->addRef();
  }
}

}  // namespace Engine::resourceFactory
