// The class behind each resource kind, and the typed views of a resource.
#include "resource/ResourceFactory.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/cAnimation.h"
#include "Engine/cError.h"
#include "Engine/cFont.h"
#include "Engine/cShader.h"
#include "Engine/cSoundResource.h"
#include "Engine/cTexture.h"
#include "Engine/cWebTexture.h"
#include "Engine/iMesh.h"
#include "resource/cMesh.h"

namespace Engine::resourceFactory {

iResource* createTexture(const std::string& name) { return new cTexture(name); }

iResource* createWebTexture(const std::string& address) { return new cWebTexture(address); }

// Fonts, shaders, meshes and animations throw from their constructors for a missing
// or malformed file; the manager still gets a resource of the kind it asked
// for, empty (no bytes, no bones, no vertices), so no name maps to nothing.
namespace {

template <class Make, class MakeEmpty>
iResource* loadOrEmpty(const std::string& name, const char* what, Make make, MakeEmpty makeEmpty) {
  try {
    return make();
  } catch (const cError& error) {
    debugPrint("(EE) Can't load %s '%s': %s", what, name.c_str(), error.what());
  }
  return makeEmpty();
}

}  // namespace

iResource* createFont(const std::string& name) {
  return loadOrEmpty(
      name, "font", [&] { return new cFont(name); }, [&] { return cFont::createEmpty(name); });
}

iResource* createShader(const std::string& name) {
  return loadOrEmpty(
      name, "shader", [&] { return new cShader(name); },
      [&] { return cShader::createEmpty(name); });
}

iResource* createSound(const std::string& name) { return new cSoundResource(name); }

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

cTexture* toTexture(iResource* resource) { return static_cast<cTexture*>(resource); }

iResource* fromTexture(cTexture* texture) { return texture; }

cFont* toFont(iResource* resource) { return static_cast<cFont*>(resource); }
iResource* fromFont(cFont* font) { return font; }

cSoundResource* toSound(iResource* resource) { return static_cast<cSoundResource*>(resource); }

iResource* fromSound(cSoundResource* sound) { return sound; }

cShader* toShader(iResource* resource) { return static_cast<cShader*>(resource); }
iResource* fromShader(cShader* shader) { return shader; }
cAnimation* toAnimation(iResource* resource) { return static_cast<cAnimation*>(resource); }
iResource* fromAnimation(cAnimation* animation) { return animation; }
iMesh* toMesh(iResource* resource) { return static_cast<iMesh*>(resource); }
iResource* fromMesh(iMesh* mesh) { return mesh; }

bool markAtlas(iResource* texture) {
  if (auto* real = dynamic_cast<cTexture*>(texture)) {
    real->setAtlas(true);
    return true;
  }
  return false;
}

int atlasFlag(cTexture* texture) {
  if (auto* real = dynamic_cast<cTexture*>(fromTexture(texture))) return real->isAtlas() ? 1 : 0;
  return -1;
}

void textureStats(iResource* texture, int& width, int& height, std::uint32_t& bytes, int& count) {
  width = height = 0;
  bytes = 0;
  if (auto* real = dynamic_cast<cTexture*>(texture)) {
    width = int(real->getTextureWidth());
    height = int(real->getTextureHeight());
    bytes = std::uint32_t(real->getTextureWidth()) * real->getTextureHeight() * 4u;
  }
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
