// The resource registry.
//
// Names are lower-cased (ASCII) on the way in. getTexture first applies the
// "textures.xml" substitution, then maps a sub-texture name to its atlas (a
// recursive getTexture, so the atlas name is substituted in turn); such chains
// are cut after kMaxTextureChain steps so that looping data cannot hang the
// game. Web addresses are registered lower-cased but created with the address
// as written, since the path part of a web address is case-sensitive.
//
// Deleting a resource re-enters the manager through unregisterResource, so
// every walk that deletes first collects what it will delete.
#include "resource/cResourceManager.h"

#include <algorithm>
#include <memory>

#include "Engine/DocumentRead.h"
#include "Engine/EngineErrors.h"
#include "Engine/LoadProfiler.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cResource.h"
#include "Engine/cXML.h"
#include "Engine/iFileManager.h"
#include "Engine/iGraphics.h"
#include "resource/ResourceFactory.h"

namespace Engine {

namespace {

// Expects text already lower-cased. With position 0, rfind can match only at the start, so this is
// a prefix test that does not scan the rest.
bool isWebAddress(const std::string& lowered) {
  return lowered.rfind("http://", 0) == 0 || lowered.rfind("https://", 0) == 0;
}

// What getSubTextureInfo points to for an unknown name, so that its callers get an address and not
// null.
const SubTextureInfo kNoSubTexture{};

// A file name whose extension says it holds another kind of resource than
// `kind` ("layout.xml" for a picture); a web address is always a picture.
bool namesFileOfOtherKind(const std::string& name, int kind) {
  const std::string lowered = asciiLower(name);
  if (kind == kResourceTexture && isWebAddress(lowered)) return false;
  const int named = getKindForExtension(getExtension(lowered));
  // An extension the table does not know yields kResourceNoFile and counts as no contradiction:
  // only a known extension of a different kind makes this true.
  return named != kind && named != kResourceNoFile;
}

iResource* createXml(const std::string& name) { return static_cast<cResource*>(new cXML(name)); }

// The hooks that resources and documents reach the manager through.
void hookUnregister(iResource* resource) {
  // Without a manager instance the hook does nothing, so a resource can still be destroyed when
  // there is no registry to leave.
  if (iResourceManager* manager = iResourceManager::getInstance())
    manager->unregisterResource(resource);
}
void hookDrop(const std::string& name) {
  if (iResourceManager* manager = iResourceManager::getInstance()) manager->dropResource(name);
}
cXML* hookGetXml(const std::string& name) {
  iResourceManager* manager = iResourceManager::getInstance();
  return manager ? manager->getXML(name) : nullptr;
}

// Counts a nested getTexture for the length of a scope. The destructor runs on an exception as
// well, so a failed atlas load cannot leave m_texture_depth raised and shorten later chains.
struct DepthGuard {
  explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
  ~DepthGuard() { --m_depth; }
  int& m_depth;
};

}  // namespace

// The comparison is exact: the extension must come without its dot and in lower case, so "png" is
// a texture while "PNG" and ".png" give kResourceNoFile.
int getKindForExtension(const std::string& extension) {
  static constexpr struct {
    const char* extension;
    int kind;
  } kKinds[] = {
      {"dds", kResourceTexture}, {"jng", kResourceTexture},    {"png", kResourceTexture},
      {"jpg", kResourceTexture}, {"tga", kResourceTexture},    {"bmp", kResourceTexture},
      {"pvr", kResourceTexture}, {"xml", kResourceXml},        {"fnt", kResourceFont},
      {"vsh", kResourceShader},  {"ogg", kResourceSound},      {"wav", kResourceSound},
      {"mesh", kResourceMesh},   {"anim", kResourceAnimation},
  };
  for (const auto& entry : kKinds)
    if (extension == entry.extension) return entry.kind;
  return kResourceNoFile;
}

cResourceManager::cResourceManager() {
  ResourceManagerHooks& hooks = resourceManagerHooks();
  // The hooks go in before anything is loaded, because the documents read below are resources
  // themselves and may use them.
  hooks.unregisterResource = &hookUnregister;
  hooks.dropResource = &hookDrop;
  hooks.getXML = &hookGetXml;
  readAtlases();
  readSubstitutions();
  // The atlases are read whole: what is logged next is not about them.
  forgetDocumentRead();
}

cResourceManager::~cResourceManager() {
  // Takes the first entry afresh on each turn, because deleting one resource can unregister others
  // and would invalidate a kept iterator.
  while (!m_resources.empty()) {
    iResource* resource = m_resources.begin()->second;
    // Unregistered here as well, so a resource class that forgets to do it
    // in its destructor cannot keep this loop going.
    unregisterResource(resource);
    delete resource;
  }
  m_substitutions.clear();
  m_sub_textures.clear();
  m_atlas_names.clear();
  m_graphic_resources.clear();
  m_resource_names.clear();
  m_atlas_textures.clear();
  // The hooks are emptied last, so that the destructors run by the loop above could still reach
  // them.
  resourceManagerHooks() = ResourceManagerHooks{};
}

// Registry ------------------------------------------------------------------

iResource* cResourceManager::getOrCreate(const std::string& key, int kind, Factory create,
                                         const std::string& createFrom) {
  // A hit adds one reference; a new resource starts with the one reference its construction gives.
  // Either way the caller owes one release.
  auto it = m_resources.find(key);
  if (it != m_resources.end()) {
    // A name is held as one kind at a time: a file loaded through getXML and then asked for
    // through getFont throws here instead of being cast to a class it is not.
    if (it->second->getType() != kind) {
      debugPrint("(EE) '%s' is wanted as a resource of kind %d but is loaded as kind %d.",
                 logExcerpt(key).c_str(), kind, it->second->getType());
      throw cError("Wrong resource type.");
    }
    return it->second->addRef();
  }
  // Nothing is registered until the factory returns, so an exception from it leaves both maps
  // without an entry for this resource and a later request tries again.
  iResource* resource = create(createFrom);
  auto [slot, inserted] = m_resources.emplace(key, resource);
  if (!inserted) {
    // The constructor registered the same name itself (a document that copies
    // from its own file name): keep the first, hand out this one unregistered.
    debugPrint("(WW) Resource '%s' was registered while it loaded.", key.c_str());
    return resource;
  }
  // m_resources and m_resource_names are the two directions of one mapping and must change
  // together; unregisterResource finds the key through this one.
  m_resource_names[resource] = key;
  return resource;
}

// For a sub-texture the result is the whole atlas, and the reference taken is the atlas's; the
// caller finds the part that belongs to the name through getSubTextureInfo.
cTexture* cResourceManager::getTexture(const std::string& name) {
  std::string key = asciiLower(name);
  std::string written = name;
  const std::string before = key;
  substituteTextureName(key);
  // The caller's spelling is kept only if substitution left the key alone; otherwise a web address
  // would be created from the name that was replaced.
  if (key != before) written = key;

  auto sub = m_sub_textures.find(key);
  if (sub != m_sub_textures.end()) {
    const int index = sub->second.atlasIndex;
    if (index < 0 || std::size_t(index) >= m_atlas_names.size()) {
      debugPrint("(EE) Sub-texture '%s' names no atlas.", key.c_str());
    } else if (m_texture_depth >= kMaxTextureChain) {
      debugPrint("(EE) Texture names loop through '%s'; loaded as a plain file.", key.c_str());
    } else {
      // Each nested call runs one level deeper: a name whose atlas is itself a sub-texture is
      // looked up at depth 0, then 1, then 2, until the limit above sends it to the plain-file
      // load below.
      cTexture* atlas = nullptr;
      {
        DepthGuard guard(m_texture_depth);
        atlas = getTexture(m_atlas_names[std::size_t(index)]);
      }
      iResource* atlasResource = resourceFactory::fromTexture(atlas);
      // Filled only when the texture class keeps no flag of its own, which is also the only case
      // in which isAtlasTexture reads this set.
      if (!resourceFactory::markAtlas(atlasResource)) m_atlas_textures.insert(atlasResource);
      return atlas;
    }
  }

  iResource* resource = nullptr;
  // Lower-cased again because substitution may have replaced the key since the first time, and
  // registry keys must not differ by case.
  const std::string registryKey = asciiLower(key);
  if (isWebAddress(registryKey))
    resource =
        getOrCreate(registryKey, kResourceTexture, &resourceFactory::createWebTexture, written);
  else
    resource =
        getOrCreate(registryKey, kResourceTexture, &resourceFactory::createTexture, registryKey);
  m_graphic_resources.insert(resource);
  return resourceFactory::toTexture(resource);
}

cFont* cResourceManager::getFont(const std::string& name) {
  const std::string key = asciiLower(name);
  return resourceFactory::toFont(
      getOrCreate(key, kResourceFont, &resourceFactory::createFont, key));
}

cSoundResource* cResourceManager::getSound(const std::string& name) {
  const std::string key = asciiLower(name);
  return resourceFactory::toSound(
      getOrCreate(key, kResourceSound, &resourceFactory::createSound, key));
}

cAnimation* cResourceManager::getAnimation(const std::string& name) {
  const std::string key = asciiLower(name);
  return resourceFactory::toAnimation(
      getOrCreate(key, kResourceAnimation, &resourceFactory::createAnimation, key));
}

cShader* cResourceManager::getShader(const std::string& name) {
  const std::string key = asciiLower(name);
  iResource* resource = getOrCreate(key, kResourceShader, &resourceFactory::createShader, key);
  m_graphic_resources.insert(resource);
  return resourceFactory::toShader(resource);
}

iMesh* cResourceManager::getMesh(const std::string& name) {
  const std::string key = asciiLower(name);
  const bool known = m_resources.count(key) != 0;
  iResource* resource = getOrCreate(key, kResourceMesh, &resourceFactory::createMesh, key);
  if (!known) m_graphic_resources.insert(resource);
  return resourceFactory::toMesh(resource);
}

cXML* cResourceManager::getXML(const std::string& name) {
  const std::string key = asciiLower(name);
  // The clock starts before the lookup, and the time of a document includes any documents its
  // constructor loads in turn. Requests for a document already registered are not counted.
  const std::int64_t start = getCurrentTimeMs();
  const bool known = m_resources.count(key) != 0;
  iResource* resource = getOrCreate(key, kResourceXml, &createXml, key);
  if (!known) {
    LoadProfile& profile = loadProfiler();
    profile.xmlCount += 1;
    profile.xmlTime += std::uint32_t(getCurrentTimeMs() - start);
  }
  return dynamic_cast<cXML*>(resource);
}

// Forgets a resource without deleting it or touching its references: holders keep their pointer,
// the next request for the name loads afresh, and unregisterResource later finds nothing to do for
// the old one.
void cResourceManager::dropResource(const std::string& name) {
  auto it = m_resources.find(asciiLower(name));
  if (it == m_resources.end()) return;
  iResource* resource = it->second;
  m_resources.erase(it);
  m_resource_names.erase(resource);
  m_graphic_resources.erase(resource);
  m_atlas_textures.erase(resource);
}

// Reached from resource destructors and also called by the manager just before it deletes, so a
// second call for the same resource is normal and returns at once.
void cResourceManager::unregisterResource(iResource* resource) {
  auto it = m_resource_names.find(resource);
  if (it == m_resource_names.end()) return;
  // The key string lives in the m_resource_names entry, so that entry has to be erased second.
  m_resources.erase(it->second);
  m_resource_names.erase(it);
  m_graphic_resources.erase(resource);
  m_atlas_textures.erase(resource);
}

// The returned reference points into m_resource_names and dies when the resource is unregistered,
// so copy it before any call that may delete. A resource that is not registered throws.
const std::string& cResourceManager::getResourceName(iResource* resource) {
  auto it = m_resource_names.find(resource);
  if (it == m_resource_names.end()) throw cError("Unknown resource.");
  return it->second;
}

void cResourceManager::getResourceNames(std::set<std::string>& names) {
  names.clear();
  for (const auto& entry : m_resources) names.insert(entry.first);
}

// Compares the name as given, without lower-casing, and adds no reference, so the pointer is good
// only while the resource is kept alive elsewhere.
iResource* cResourceManager::findResource(const std::string& name) {
  auto it = m_resources.find(name);
  return it == m_resources.end() ? nullptr : it->second;
}

// The reference each getter takes is not given back here, unlike in precache, so the resource
// stays in use.
void cResourceManager::getByExtension(const std::string& name) {
  switch (getKindForExtension(getExtension(name))) {
    case kResourceTexture:
      getTexture(name);
      break;
    case kResourceXml:
      getXML(name);
      break;
    case kResourceFont:
      getFont(name);
      break;
    case kResourceShader:
      getShader(name);
      break;
    case kResourceSound:
      getSound(name);
      break;
    case kResourceMesh:
      getMesh(name);
      break;
    case kResourceAnimation:
      getAnimation(name);
      break;
    default:
      break;
  }
}

bool cResourceManager::isAtlasTexture(cTexture* texture) {
  if (!texture) return false;
  const int flag = resourceFactory::atlasFlag(texture);
  if (flag >= 0) return flag == 1;
  return m_atlas_textures.count(resourceFactory::fromTexture(texture)) != 0;
}

// Group operations -----------------------------------------------------------

void cResourceManager::deleteCollected(const std::vector<iResource*>& resources) {
  for (iResource* resource : resources) {
    unregisterResource(resource);
    delete resource;
  }
}

void cResourceManager::purgeSoundResources() {
  std::vector<iResource*> sounds;
  for (iResource* resource : m_graphic_resources)
    if (resource->getType() == kResourceSound) sounds.push_back(resource);
  deleteCollected(sounds);
}

void cResourceManager::unloadAll() {
  // Works from a copy, so a change to the set during unload cannot break the loop. The resources
  // stay registered, and reloadAll can load them again.
  const std::vector<iResource*> graphic(m_graphic_resources.begin(), m_graphic_resources.end());
  for (iResource* resource : graphic) resource->unload();
}

void cResourceManager::reloadAll() {
  if (m_graphic_resources.empty()) return;
  // A callback takes over the reload entirely: no load is called here. With no graphic resources
  // the callback is not called either.
  if (m_reload_callback) {
    m_reload_callback();
    return;
  }
  const std::vector<iResource*> graphic(m_graphic_resources.begin(), m_graphic_resources.end());
  for (iResource* resource : graphic) resource->load();
}

void cResourceManager::reloadTextures() {
  std::vector<iResource*> textures;
  for (const auto& entry : m_resources)
    if (entry.second->getType() == kResourceTexture) textures.push_back(entry.second);
  for (iResource* texture : textures) {
    texture->unload();
    texture->load();
  }
}

// Collects once, before deleting: a resource that loses its last holder through these deletions is
// left for the next call.
void cResourceManager::purgeUnused() {
  std::vector<iResource*> unused;
  for (const auto& entry : m_resources)
    if (!entry.second->isUsed()) unused.push_back(entry.second);
  deleteCollected(unused);
}

void cResourceManager::deleteUnused() { purgeUnused(); }

// Gives back one reference and deletes the resource only if release reports that it was the last.
// An unknown name is ignored. No substitution or atlas lookup is made, so a sub-texture's name
// does not lead to its atlas.
void cResourceManager::deleteIfUnused(const std::string& name) {
  auto it = m_resources.find(asciiLower(name));
  if (it == m_resources.end()) return;
  iResource* resource = it->second;
  // Giving back a reference nobody holds is a caller's mistake; the resource
  // is deleted all the same, as with any last reference.
  ENGINE_ASSERT(resource->isUsed() || resource->getType() == kResourceXml);
  if (!resource->release()) return;
  unregisterResource(resource);
  debugPrint("(II) RES_MGR: deleting not used resource ");
  delete resource;
}

void cResourceManager::precache(iXML* node, unsigned first, unsigned end) {
  if (!node) return;
  int kind = -1;  // an entry without "Type" takes the previous entry's kind
  // With 10 children, first 8 and end 20, entries 8 and 9 are read. A negative child count becomes
  // 0 before the unsigned conversion, which would otherwise turn it into a huge limit.
  end = std::min(end, unsigned(std::max(node->getChildCount(), 0)));
  for (unsigned i = first; i < end; ++i) {
    iXML* child = nullptr;
    if (!node->getChildAt(int(i), child, nullptr) || !child) continue;
    const std::string path = wideToUtf8(child->getAttribute("Path"));
    parseIntW(kind, child->getAttribute("Type"));
    // The reference just taken is given back at once; nothing is deleted.
    switch (kind) {
      case kResourceTexture:
        // For a sub-texture it is the atlas's reference that is given back, since the atlas is
        // what getTexture returned.
        resourceFactory::fromTexture(getTexture(path))->release();
        break;
      case kResourceXml:
        getXML(path)->release();
        break;
      case kResourceFont:
        resourceFactory::fromFont(getFont(path))->release();
        break;
      case kResourceShader:
        resourceFactory::fromShader(getShader(path))->release();
        break;
      case kResourceSound:
        resourceFactory::fromSound(getSound(path))->release();
        break;
      case kResourceMesh:
        resourceFactory::fromMesh(getMesh(path))->release();
        break;
      case kResourceAnimation:
        resourceFactory::fromAnimation(getAnimation(path))->release();
        break;
      default:
        break;
    }
  }
}

std::u16string cResourceManager::composeResourceLog() const {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ResourceLog>\n";
  for (const auto& [name, resource] : m_resources)
    text += "<Tag Path=\"" + name + "\" Type=\"" + std::to_string(resource->getType()) + "\" />\n";
  text += "</ResourceLog>";
  // Each byte of a name becomes one code unit of the same value.
  std::u16string units;
  units.reserve(text.size());
  // The loop variable is unsigned so that a byte of 0x80 or more is not sign-extended: 0xC3
  // becomes 0x00C3, not 0xFFC3.
  for (unsigned char byte : text) units.push_back(char16_t(byte));
  return units;
}

void cResourceManager::writeResourceLog(const std::string& path) {
  const std::u16string units = composeResourceLog();
  std::string bytes;
  bytes.reserve(units.size() * 2);
  // Writes the low byte first whatever the machine's own byte order: '<', unit 0x003C, becomes 3C
  // 00.
  for (char16_t unit : units) {
    bytes.push_back(char(unit & 0xFF));
    bytes.push_back(char(unit >> 8));
  }
  iFileManager* files = iFileManager::getInstance();
  if (!files) {
    debugPrint("(EE) No file manager: the resource log '%s' is not written.", path.c_str());
    return;
  }
  std::unique_ptr<iFile> file(files->openWrite(path, true));
  if (file) file->write(bytes.data(), std::uint32_t(bytes.size()));
}

// Atlases and substitutions -------------------------------------------------------

void cResourceManager::readAtlases() {
  // Builds the two tables getTexture relies on: m_atlas_names lists the atlas pictures, and
  // m_sub_textures maps the name of a picture inside an atlas to an index into that list. Without
  // atlases.xml both stay empty.
  iFileManager* files = iFileManager::getInstance();
  if (!files || !files->fileExists("atlases.xml")) return;
  cXML* atlases = getXML("atlases.xml");
  if (!atlases) return;
  const int count = atlases->getChildCount();
  for (int i = 0; i < count; ++i) {
    iXML* atlas = nullptr;
    if (!atlases->getChildAt(i, atlas, nullptr) || !atlas) continue;
    std::wstring path, map;
    atlas->getChildWString("Path", path);
    atlas->getChildWString("Map", map);
    const std::string pathName = wideToUtf8(asciiLower(forwardSlashes(path)));
    const std::string mapName = wideToUtf8(map);
    // Loading a picture as the map, or a document as the picture, would hold
    // that file as the wrong kind of resource; the atlas is left out, and its
    // pictures are taken from their own files.
    if (namesFileOfOtherKind(mapName, kResourceXml)) {
      debugPrint("(WW) atlases.xml: atlas %d names '%s' as its map, which is no XML document; "
                 "the atlas is left out.",
                 i + 1, logExcerpt(mapName).c_str());
      continue;
    }
    if (namesFileOfOtherKind(pathName, kResourceTexture)) {
      debugPrint("(WW) atlases.xml: atlas %d names '%s' as its picture, which is no picture; "
                 "the atlas is left out.",
                 i + 1, logExcerpt(wideToUtf8(path)).c_str());
      continue;
    }
    // An entry without both files, or whose map is not there, has no
    // pictures to give: it is left out with a line.
    const char* missing = pathName.empty()  ? "no picture (Path)"
                          : mapName.empty() ? "no map (Map)"
                          : !files->fileExists(mapName) ? "a map that is not there"
                                                        : nullptr;
    if (missing) {
      debugPrint("(WW) atlases.xml: atlas %d ('%s', '%s') has %s; the atlas is left out.", i + 1,
                 logExcerpt(wideToUtf8(path)).c_str(), logExcerpt(mapName).c_str(), missing);
      continue;
    }
    // The index counts accepted atlases, not entries: if the second of three is left out, the
    // third gets index 1, while the log lines above number it by its entry, 3.
    const int atlasIndex = int(m_atlas_names.size());
    m_atlas_names.push_back(pathName);

    cXML* mapDocument = getXML(mapName);
    if (!mapDocument) continue;
    cVector2 pos, size;  // a sub-texture without Pos or Size repeats the previous one's
    const int subCount = mapDocument->getChildCount();
    for (int j = 0; j < subCount; ++j) {
      iXML* sub = nullptr;
      if (!mapDocument->getChildAt(j, sub, nullptr) || !sub) continue;
      std::wstring subName;
      sub->getChildWString("Name", subName);
      sub->getChildVector2("Pos", pos);
      sub->getChildVector2("Size", size);
      const std::string key = wideToUtf8(asciiLower(forwardSlashes(subName)));
      // emplace keeps an existing entry, so where two atlases list the same name the earlier one
      // in atlases.xml wins.
      m_sub_textures.emplace(key, SubTextureInfo{atlasIndex, pos, size});
    }
  }
}

void cResourceManager::readSubstitutions() {
  iFileManager* files = iFileManager::getInstance();
  if (!files || !files->fileExists("textures.xml")) {
    debugPrint("(WW) textures.xml not found!");
    return;
  }
  readTextureSubstitutions(getXML("textures.xml"), m_substitutions, "textures.xml");
}

// Asked on each lookup rather than stored, so a change of display scale affects the next name
// resolved. A scale equal to kHighResolutionScale, or no graphics object, selects the first set.
bool cResourceManager::useSecondSet() const {
  iGraphics* graphics = iGraphics::getInstance();
  return graphics && graphics->getDisplayScale() > kHighResolutionScale;
}

bool cResourceManager::isAtlasName(const std::string& name) {
  return std::find(m_atlas_names.begin(), m_atlas_names.end(), name) != m_atlas_names.end();
}

bool cResourceManager::isSubTextureResource(iResource* resource) {
  return resource && isSubTexture(resource->getName());
}

// Only the case of the name is adjusted. Substitution is not applied, so a name that leads to a
// sub-texture only through textures.xml gives false.
bool cResourceManager::isSubTexture(const std::string& name) {
  return m_sub_textures.count(asciiLower(name)) != 0;
}

const SubTextureInfo* cResourceManager::getSubTextureInfo(const std::string& name) {
  auto it = m_sub_textures.find(asciiLower(name));
  return it == m_sub_textures.end() ? &kNoSubTexture : &it->second;
}

void cResourceManager::substituteTextureName(std::string& name) {
  substituteName(m_substitutions, useSecondSet(), name);
}

bool cResourceManager::hasSubstitution(const std::string& name) {
  return m_substitutions.count(name) != 0;
}

void cResourceManager::getSubstitutionRect(const std::string& name, cRect& out) {
  substituteRect(m_substitutions, useSecondSet(), name, out);
}

void cResourceManager::getSubstitutionFont(const std::string& name, std::string& out) {
  substituteFont(m_substitutions, useSecondSet(), name, out);
}

// Follows the same path as getTexture, substitution and then atlas, but loads nothing and returns
// the final file names. Two pictures of one atlas yield a single entry, since the result is a set.
std::set<std::string> cResourceManager::resolveTextureFiles(const std::set<std::string>& names) {
  std::set<std::string> files;
  for (const std::string& original : names) {
    std::string name = asciiLower(original);
    substituteTextureName(name);
    int steps = 0;
    bool loops = false;
    for (auto sub = m_sub_textures.find(name); sub != m_sub_textures.end();
         sub = m_sub_textures.find(name)) {
      const int index = sub->second.atlasIndex;
      // A bad index and an overlong chain both end here; exactly kMaxTextureChain hops are allowed
      // and the next one is cut. Such a name is skipped, whereas getTexture falls back to loading
      // it as a plain file.
      if (index < 0 || std::size_t(index) >= m_atlas_names.size() || ++steps > kMaxTextureChain) {
        loops = true;
        break;
      }
      name = asciiLower(m_atlas_names[std::size_t(index)]);
      substituteTextureName(name);
    }
    if (loops) {
      debugPrint("(EE) Texture names loop through '%s'; skipped.", original.c_str());
      continue;
    }
    if (isWebAddress(name) || getKindForExtension(getExtension(name)) != kResourceTexture) {
      debugPrint("(EE) Assert Message('%s') at %s:%d", "wrong texture",
                 "Engine/src/resource/resourcemanager", 445);
      continue;
    }
    files.insert(name);
  }
  return files;
}

// Report ----------------------------------------------------------------------

void dumpLoadedTextures() {
  iResourceManager* manager = iResourceManager::getInstance();
  debugPrint("(II) -----------------Loaded textures: ----------------");
  std::uint32_t total = 0;
  if (manager) {
    std::set<std::string> names;
    manager->getResourceNames(names);
    // The names are registry keys, already in the exact spelling findResource needs, and the set
    // lists them in sorted order.
    for (const std::string& name : names) {
      iResource* resource = manager->findResource(name);
      if (!resource || resource->getType() != kResourceTexture) continue;
      int width = 0, height = 0, count = 0;
      std::uint32_t bytes = 0;
      resourceFactory::textureStats(resource, width, height, bytes, count);
      total += bytes;
      // Each line rounds down while the total adds bytes: two textures of 1536 bytes print 1kb
      // each but 3Kb together.
      debugPrint("(II) %s [%dx%d] %dkb using=%d", resource->getName().c_str(), width, height,
                 int(bytes / 1024), count);
    }
  }
  debugPrint("(II) --------- %dKb ---- %d Mb ------------------", int(total / 1024),
             int(total / 1048576));
}

}  // namespace Engine
