// Engine::cResourceManager: the registry behind iResourceManager.
//
// Owns every registered resource from its first getter call until its
// destructor runs, the name is dropped, or the manager is destroyed (which
// deletes them all, whatever their counts). The manager itself deletes a
// resource only in the unused-resource purges, deleteIfUnused and its own
// destruction. Fills the resource hooks of cResource.h while it exists.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Engine/cTextureSubstitutions.h"
#include "Engine/iResourceManager.h"

namespace Engine {

// Longest chain of substitutions and atlas look-ups a texture name may take
// before it is taken as a plain file name (a loop in the data files).
constexpr int kMaxTextureChain = 16;

class cResourceManager : public iResourceManager {
 public:
  // Reads "atlases.xml" and "textures.xml" when the file manager has them.
  cResourceManager();
  ~cResourceManager() override;

  std::set<std::string> resolveTextureFiles(const std::set<std::string>& names) override;
  cTexture* getTexture(const std::string& name) override;
  cFont* getFont(const std::string& name) override;
  cSoundResource* getSound(const std::string& name) override;
  iMesh* getMesh(const std::string& name) override;
  cAnimation* getAnimation(const std::string& name) override;
  cXML* getXML(const std::string& name) override;
  void dropResource(const std::string& name) override;
  void unregisterResource(iResource* resource) override;
  void purgeSoundResources() override;
  void unloadAll() override;
  void reloadAll() override;
  void reloadTextures() override;
  const std::string& getResourceName(iResource* resource) override;
  void writeResourceLog(const std::string& path) override;
  void precache(iXML* node, unsigned first, unsigned end) override;
  void purgeUnused() override;
  void deleteUnused() override;
  void getResourceNames(std::set<std::string>& names) override;
  void getByExtension(const std::string& name) override;
  void deleteIfUnused(const std::string& name) override;
  bool isAtlasTexture(cTexture* texture) override;
  bool isAtlasName(const std::string& name) override;
  bool isSubTextureResource(iResource* resource) override;
  bool isSubTexture(const std::string& name) override;
  const SubTextureInfo* getSubTextureInfo(const std::string& name) override;
  void substituteTextureName(std::string& name) override;
  bool hasSubstitution(const std::string& name) override;
  void getSubstitutionRect(const std::string& name, cRect& out) override;
  void getSubstitutionFont(const std::string& name, std::string& out) override;
  cShader* getShader(const std::string& name) override;
  void setReloadCallback(void (*callback)()) override { m_reload_callback = callback; }

  iResource* findResource(const std::string& name) override;
  // The whole text of the resource log (UTF-16 code units).
  std::u16string composeResourceLog() const;

 private:
  using Factory = iResource* (*)(const std::string&);
  // The registered resource of the lower-cased `key` with one more
  // reference, or a new one made by `create`.
  iResource* getOrCreate(const std::string& key, int kind, Factory create,
                         const std::string& createFrom);
  void readAtlases();
  void readSubstitutions();
  bool useSecondSet() const;
  void deleteCollected(const std::vector<iResource*>& resources);

  std::map<std::string, iResource*> m_resources;
  std::map<iResource*, std::string> m_resource_names;
  std::set<iResource*> m_graphic_resources;
  std::vector<std::string> m_atlas_names;
  std::map<std::string, SubTextureInfo> m_sub_textures;
  void (*m_reload_callback)() = nullptr;
  TextureSubstitutionMap m_substitutions;
  // Textures handed out for a sub-texture (their atlas flag).
  std::set<iResource*> m_atlas_textures;
  int m_texture_depth = 0;
};

}  // namespace Engine
