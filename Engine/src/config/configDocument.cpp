// Configuration documents are fetched here and nowhere else: through the
// resource manager's XML getter, or read directly when there is no manager
// (small tools, tests). Readers are done with a document once it is read and
// give it back through a handle: a document only they took is deleted, which
// also takes it out of the manager's registry (a later request reads the file
// again); one that someone else took too stays theirs to read.
#include "Engine/EngineErrors.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "config/ConfigTable.h"

namespace Engine::config {

namespace {

cResourceHandle<cXML> fetchDocument(const std::string& fileName) {
  cResourceHandle<cXML> doc;
  if (iResourceManager* resources = iResourceManager::getInstance())
    doc.adopt(resources->getXML(fileName));
  if (!doc) doc.adopt(new cXML(fileName));
  return doc;
}

}  // namespace

bool loadDocument(const std::string& fileName, GroupTable& table) {
  const cResourceHandle<cXML> docHolder = fetchDocument(fileName);
  cXML& doc = *docHolder.get();
  const bool whole = !doc.loadFailed();
  const int count = doc.getChildCount();
  for (int i = 0; i < count; ++i) {
    iXML* child = nullptr;
    std::string group;
    if (!doc.getChildAt(i, child, &group) || !child) continue;
    ValueTable& values = table[group];
    for (const auto& [name, text] : child->getAttributes()) values[name] = text;
  }
  return whole;
}

void loadTranslations(const std::string& fileName,
                      std::map<std::wstring, std::wstring>& translations) {
  const cResourceHandle<cXML> docHolder = fetchDocument(fileName);
  cXML& doc = *docHolder.get();
  const int count = doc.getChildCount();
  for (int i = 0; i < count; ++i) {
    iXML* entry = nullptr;
    if (!doc.getChildAt(i, entry, nullptr) || !entry) continue;
    std::wstring text, translation;
    entry->getChildWString("text", text);
    entry->getChildWString("translation", translation);
    translations[text] = translation;
  }
}

}  // namespace Engine::config
