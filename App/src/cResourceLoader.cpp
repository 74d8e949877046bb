#include "App/cResourceLoader.h"

#include <algorithm>
#include <set>

#include "App/ModeMachine.h"
#include "App/iLoadingProgress.h"
#include "Engine/DocumentRead.h"
#include "Engine/ImagePrefetch.h"
#include "Engine/TextUtils.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cTextureSubstitutions.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"

namespace {

// The kind code the resource manager gives pictures.
constexpr int kImageKind = 0;

std::string extensionOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : Engine::asciiLower(name.substr(dot + 1));
}

bool contains(const std::list<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A document borrowed from the resource manager; it stays registered for the
// next reader when we are done.
using DocumentHandle =
    Engine::cResourceHandle<Engine::cXML, Engine::ResourceRelease::KeepRegistered>;

DocumentHandle openDocument(const std::string& path) {
  DocumentHandle document;
  if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
    document.adopt(resources->getXML(path));
  return document;
}

}  // namespace

cResourceLoader::cResourceLoader() : m_progressBar(App::getLoadingProgressBar()) {}

void cResourceLoader::setShowProgress(bool) { m_showProgress = false; }

void cResourceLoader::loadPrecacheDirsFrom(Engine::iXML* parent, const std::string& name) {
  Engine::iXML* child = nullptr;
  if (parent && !name.empty() && parent->getChild(name, child) && child) readPrecacheDirs(child);
}

void cResourceLoader::loadPrecacheGroup(const std::string& group) {
  DocumentHandle groups = openDocument(kPrecacheGroups);
  if (groups) loadPrecacheDirsFrom(groups.get(), group);
}

void cResourceLoader::readPrecacheDirs(Engine::iXML* node) {
  Engine::iXML* dirs = nullptr;
  if (!node || !node->getChild("precache_dirs", dirs) || !dirs) return;
  const int count = dirs->getChildCount();
  m_precacheDirs.resize(std::size_t(count));
  for (int i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    m_precacheDirs[std::size_t(i)] = dirs->getChildAt(i, child, nullptr) && child
                                         ? std::string(child->getAttributeUtf8("path"))
                                         : std::string();
  }
  const std::string* from = Engine::documentBeingRead();
  m_precacheDirsFrom = from ? *from : std::string();
}

void cResourceLoader::collectPending() {
  m_pending.clear();
  m_namedIn.clear();
  for (const std::string& path : m_precacheDirs) {
    // A document that is not there is said as named by the precache list.
    if (!m_precacheDirsFrom.empty()) Engine::noteDocumentRead(m_precacheDirsFrom);
    DocumentHandle document = openDocument(path);
    if (document) collectFromXml(document.get());
  }
}

void cResourceLoader::decodeGroupPicturesAhead(const std::string& group) {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!resources) return;
  cResourceLoader loader;
  loader.loadPrecacheGroup(group);
  loader.collectPending();
  // The names as loadStep hands them to the resource manager.
  std::set<std::string> pictures;
  for (std::string name : loader.m_pending) {
    if (Engine::getKindForExtension(extensionOf(name)) != kImageKind) continue;
    getTextureSubstitutions()->substituteTexture(name);
    pictures.insert(name);
  }
  std::vector<std::string> files;
  for (const std::string& file : resources->resolveTextureFiles(pictures))
    if (!resources->findResource(file)) files.push_back(file);
  Engine::prefetchImageData(files);
}

void cResourceLoader::collectPrecacheList() {
  collectPending();
  m_total = int(m_pending.size());
  if (m_progressBar) {
    m_progressBar->show(m_showProgress);
    m_progressBar->showRandomTip();
  }
}

void cResourceLoader::collectFromXml(Engine::iXML* node) {
  const std::string texture(node->getAttributeUtf8("texture"));
  const std::string filename(node->getAttributeUtf8("filename"));
  // A texture is added with its file only when neither is pending yet.
  if (!texture.empty() && !contains(m_pending, texture) && !contains(m_pending, filename)) {
    m_pending.push_back(texture);
    if (!filename.empty()) m_pending.push_back(filename);
    if (const std::string* from = Engine::documentBeingRead()) {
      m_namedIn.emplace(texture, *from);
      if (!filename.empty()) m_namedIn.emplace(filename, *from);
    }
  }
  // Documents are at most 64 levels deep (the XML reader refuses deeper
  // ones), so the recursion is bounded.
  const int count = node->getChildCount();
  for (int i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    if (node->getChildAt(i, child, nullptr) && child) collectFromXml(child);
  }
}

bool cResourceLoader::loadStep() {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  while (!m_pending.empty()) {
    std::string name = m_pending.back();
    // The table is read first (when it is made, its reading ends with no
    // file being read), so that the marks below stay.
    cTextureSubstitutions* table = getTextureSubstitutions();
    // Loaded long after its layout was read: a problem names that layout,
    // or the texture table when the table put another picture in its place
    // (the substitution marks the table as the file being read).
    const auto from = m_namedIn.find(name);
    if (from != m_namedIn.end()) Engine::noteDocumentRead(from->second);
    if (Engine::getKindForExtension(extensionOf(name)) == kImageKind)
      table->substituteTexture(name);
    const bool marked = from != m_namedIn.end() || name != m_pending.back();
    // The manager keeps what it loads counted as used until unloadResources.
    // A name of no known kind (as written, or as a damaged substitution
    // table turns it) loads nothing, so it holds no reference to give back
    // there: giving one back would take the reference of whoever loaded a
    // resource by that name another way (a sprite's missing picture).
    const int kind = Engine::getKindForExtension(extensionOf(name));
    if (resources && kind != Engine::kResourceNoFile) {
      resources->getByExtension(name);
      m_loaded.push_back(name);
    }
    if (marked) Engine::forgetDocumentRead();
    m_pending.pop_back();
    if (m_showProgress) {
      if (m_progressBar && m_total > 0)
        m_progressBar->setProgress(1.0f - float(m_pending.size()) / float(m_total));
      return m_pending.empty();
    }
  }
  return true;
}

void cResourceLoader::unloadResources() {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  while (!m_loaded.empty()) {
    if (resources) resources->deleteIfUnused(m_loaded.back());
    m_loaded.pop_back();
  }
}
