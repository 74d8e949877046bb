// The one place that knows which class stands behind each resource kind.
//
// A file that is missing or malformed still gives a resource of the kind
// asked for, empty, after a "(EE) " line, so a name never maps to nothing.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/cResource.h"

namespace Engine {

class cTexture;
class cFont;
class cSoundResource;
class cShader;
class cAnimation;
class iMesh;

namespace resourceFactory {

// Each constructs the resource from the name; the new resource holds one
// reference. A constructor's exception passes to the caller.
iResource* createTexture(const std::string& name);
// `address` is the web address as written (its case kept: servers may care).
iResource* createWebTexture(const std::string& address);
iResource* createFont(const std::string& name);
iResource* createShader(const std::string& name);
iResource* createSound(const std::string& name);
iResource* createMesh(const std::string& name);
iResource* createAnimation(const std::string& name);

cTexture* toTexture(iResource* resource);
iResource* fromTexture(cTexture* texture);
cFont* toFont(iResource* resource);
iResource* fromFont(cFont* font);
cSoundResource* toSound(iResource* resource);
iResource* fromSound(cSoundResource* sound);
cShader* toShader(iResource* resource);
iResource* fromShader(cShader* shader);
cAnimation* toAnimation(iResource* resource);
iResource* fromAnimation(cAnimation* animation);
iMesh* toMesh(iResource* resource);
iResource* fromMesh(iMesh* mesh);

// Sets the texture's atlas flag where the texture class keeps one; false
// when it does not (the manager then keeps the flag itself).
bool markAtlas(iResource* texture);
// The texture's own atlas flag: 1 or 0, or -1 when the class keeps none.
int atlasFlag(cTexture* texture);

// A texture's size and holder count for the loaded-textures report; zero
// sizes for anything that is not a texture.
void textureStats(iResource* texture, int& width, int& height, std::uint32_t& bytes, int& count);

}  // namespace resourceFactory
}  // namespace Engine
