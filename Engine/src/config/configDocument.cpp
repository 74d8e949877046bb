// Configuration documents are fetched here and nowhere else: through the
// resource manager's XML getter, or read directly when there is no manager
// (small tools, tests). Readers are done with a document once it is read, so
// it is deleted, which also takes it out of the manager's registry: a later
// request reads the file again.
#include <memory>

#include "Engine/EngineErrors.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "config/ConfigTable.h"

namespace Engine::config {

namespace {

std::unique_ptr<cXML> fetchDocument(const std::string& fileName) {
  if (iResourceManager* resources = iResourceManager::getInstance()) {
    std::unique_ptr<cXML> doc(resources->getXML(fileName));
    if (doc) return doc;
  }
  return std::make_unique<cXML>(fileName);
}

}  // namespace

void loadDocument(const std::string& fileName, GroupTable& table) {
  std::unique_ptr<cXML> docHolder = fetchDocument(fileName);
  cXML& doc = *docHolder;
  const int count = doc.getChildCount();
  for (int i = 0; i < count; ++i) {
    iXML* child = nullptr;
    std::string group;
    if (!doc.getChildAt(i, child, &group) || !child) continue;
    ValueTable& values = table[group];
    for (const auto& [name, text] : child->getAttributes()) values[name] = text;
  }
}

void loadTranslations(const std::string& fileName,
                      std::map<std::wstring, std::wstring>& translations) {
  std::unique_ptr<cXML> docHolder = fetchDocument(fileName);
  cXML& doc = *docHolder;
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
