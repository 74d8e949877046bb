// Engine::iResourceManager: hands out named resources (textures, XML documents,
// fonts, shaders, sounds, meshes, animations). Each name is created once and
// shared: every getter adds one reference, holders give it back with the
// resource's release(). Names are lower-cased (ASCII) before every lookup;
// "\" is NOT turned into "/", so "ui\a.png" and "ui/a.png" are two entries.
// A name registered under another kind throws the engine error "Wrong
// resource type.". Atlases ("atlases.xml") map sub-texture names to their
// atlas texture; "textures.xml" substitutes texture names, with a second set
// for displays whose scale is above 1.9.
#pragma once

#include <set>
#include <string>

#include "Engine/cSingleton.h"
#include "Engine/cVector2.h"

struct cRect;

namespace Engine {

class iResource;
class iXML;
class cXML;
class cTexture;
class cFont;
class cSoundResource;
class cShader;
class cAnimation;
class iMesh;

// One sub-texture of an atlas: which atlas (index into the atlas names) and
// where inside it, in texture pixels.
struct SubTextureInfo {
  int atlasIndex = 0;
  cVector2 pos;
  cVector2 size;
};

// The display scale above which the second ("high resolution") set of a
// substitution is chosen; a scale of exactly 1.9 keeps the first set.
constexpr float kHighResolutionScale = 1.9f;

class iResourceManager : public cSingleton<iResourceManager> {
 public:
  // Deletes every resource still registered, whatever its count: holders must
  // be done with their resources first.
  virtual ~iResourceManager() = default;

  // The texture files that the given texture names need: substitutions and
  // atlases applied, web addresses and non-texture names dropped.
  virtual std::set<std::string> resolveTextureFiles(const std::set<std::string>& names) = 0;
  virtual void reserved() {}

  // Typed getters: never null for a name that can be created; a file that
  // cannot be loaded still gives a (empty) resource. One reference is the
  // caller's. A sub-texture name gives its whole atlas texture.
  virtual cTexture* getTexture(const std::string& name) = 0;
  virtual cFont* getFont(const std::string& name) = 0;
  virtual cSoundResource* getSound(const std::string& name) = 0;
  virtual iMesh* getMesh(const std::string& name) = 0;
  virtual cAnimation* getAnimation(const std::string& name) = 0;
  // The shared document; a missing or broken file gives an empty one. Readers
  // that are done with it may delete it (that unregisters it).
  virtual cXML* getXML(const std::string& name) = 0;

  // Forgets the name without touching its resource; a later getter creates a
  // new one. Used before a file of that name is rewritten or moved.
  virtual void dropResource(const std::string& name) = 0;
  // Called from the resource's destructor; unknown resources are ignored.
  virtual void unregisterResource(iResource* resource) = 0;

  // Group operations on registered resources.
  virtual void purgeSoundResources() = 0;
  virtual void unloadAll() = 0;
  virtual void reloadAll() = 0;
  virtual void reloadTextures() = 0;
  // The registered name; throws "Unknown resource." for an unregistered one.
  virtual const std::string& getResourceName(iResource* resource) = 0;
  // The registry as a UTF-16 XML text, written through the file manager (so
  // into the user folder); throws what the file layer throws.
  virtual void writeResourceLog(const std::string& path) = 0;
  // Loads the children [first, end) of a list node ("Path", "Type") and gives
  // back the references taken, so they stay registered unused.
  virtual void precache(iXML* node, unsigned first, unsigned end) = 0;
  virtual void purgeUnused() = 0;
  virtual void deleteUnused() = 0;
  virtual void getResourceNames(std::set<std::string>& names) = 0;
  // The resource registered under exactly this name (not lower-cased), or
  // null; nothing is loaded and no reference is taken.
  virtual iResource* findResource(const std::string& name) = 0;
  // Loads the name through the getter of its extension's kind and keeps the
  // reference; unknown extensions load nothing.
  virtual void getByExtension(const std::string& name) = 0;
  // Gives back one reference; deletes the resource when that was the last.
  virtual void deleteIfUnused(const std::string& name) = 0;

  // Atlases and substitutions.
  virtual bool isAtlasTexture(cTexture* texture) = 0;
  virtual bool isAtlasName(const std::string& name) = 0;
  virtual bool isSubTextureResource(iResource* resource) = 0;
  virtual bool isSubTexture(const std::string& name) = 0;
  // Never null: a name that is no sub-texture gives a shared record of zeros.
  virtual const SubTextureInfo* getSubTextureInfo(const std::string& name) = 0;
  virtual void substituteTextureName(std::string& name) = 0;
  virtual bool hasSubstitution(const std::string& name) = 0;
  virtual void getSubstitutionRect(const std::string& name, cRect& out) = 0;
  virtual void getSubstitutionFont(const std::string& name, std::string& out) = 0;

  virtual cShader* getShader(const std::string& name) = 0;
  // Called by reloadAll in place of reloading the graphic resources itself;
  // null restores that.
  virtual void setReloadCallback(void (*callback)()) = 0;
};

// The kind code of a lower-case file extension ("png" gives 0); 8 for any
// other text, the empty one included.
int getKindForExtension(const std::string& extension);
constexpr int kResourceNoFile = 8;

// Sends the loaded-textures report to the debug output.
void dumpLoadedTextures();

}  // namespace Engine
