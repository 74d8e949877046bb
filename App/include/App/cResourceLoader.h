// cResourceLoader: the precaching part of every screen the mode machine shows.
// A screen names the XML documents that list its resources (its precache
// dirs, usually its group of "common/precached_pathes.xml"); every element of
// those documents, at any depth, with a "texture" attribute contributes that
// name and its "filename" when present. The names are loaded through the
// resource manager either all in one loadStep or one per loadStep, and given
// back (one reference each) by unloadResources.
//
// Names are compared byte for byte here; the resource manager normalises them
// itself. The loader borrows the application's loading progress bar as it is
// when the loader is made (null before the first frame).
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

class iLoadingProgress;

namespace Engine {
class iXML;
}

class cResourceLoader {
 public:
  // The document that holds every screen's precache group.
  static constexpr const char* kPrecacheGroups = "common/precached_pathes.xml";

  cResourceLoader();
  cResourceLoader(const cResourceLoader&) = delete;
  cResourceLoader& operator=(const cResourceLoader&) = delete;
  // Loaded resources stay loaded: unloadResources gives them back.
  virtual ~cResourceLoader() = default;

  // Entering the screen's mode; screens override it, usually with
  // setShowProgress and collectPrecacheList.
  virtual void beginLoading() {}
  // Gives back every loaded name once, last loaded first.
  virtual void unloadResources();
  // Loads the pending names: one (answering whether that was the last) while
  // showing progress, else all of them; true once nothing is pending.
  virtual bool loadStep();
  // The "path" attributes of the children of the node's "precache_dirs".
  virtual void readPrecacheDirs(Engine::iXML* node);
  // readPrecacheDirs on the parent's child of that name, when there is one.
  virtual void loadPrecacheDirsFrom(Engine::iXML* parent, const std::string& name);

  // Switches the loader to loading everything in one step, whatever `show`
  // says; nothing switches it back.
  void setShowProgress(bool show);
  // Rebuilds the pending names from the precache documents.
  void collectPrecacheList();
  // loadPrecacheDirsFrom over the group of that name in kPrecacheGroups.
  void loadPrecacheGroup(const std::string& group);

  // Starts decoding the pictures of that group, those whose texture is not
  // loaded yet, on helper threads (Engine/ImagePrefetch.h), so that loading
  // the group later only makes their textures. Nothing else is loaded, and
  // neither the progress bar nor the random tip is touched.
  static void decodeGroupPicturesAhead(const std::string& group);

  int getTotal() const { return m_total; }
  bool isShowingProgress() const { return m_showProgress; }
  const std::list<std::string>& getPending() const { return m_pending; }
  const std::list<std::string>& getLoaded() const { return m_loaded; }
  const std::vector<std::string>& getPrecacheDirs() const { return m_precacheDirs; }

 protected:
  void collectFromXml(Engine::iXML* node);
  // The pending names of the precache documents, built anew.
  void collectPending();

  iLoadingProgress* m_progressBar = nullptr;
  int m_total = 0;
  bool m_showProgress = true;
  std::list<std::string> m_pending;
  std::list<std::string> m_loaded;
  std::vector<std::string> m_precacheDirs;
  // The file that named the precache documents, and each pending name's
  // document: a name that cannot be loaded is traced to the file naming it.
  std::string m_precacheDirsFrom;
  std::map<std::string, std::string> m_namedIn;
};
