// Configuration documents are fetched here and nowhere else: by name through
// the file manager for now; once the resource manager's XML getter exists,
// this is the one place to switch over to it.
#include "ConfigTable.h"
#include "EngineErrors.h"
#include "cXML.h"

namespace Engine::config {

void loadDocument(const std::string& fileName, GroupTable& table) {
  cXML doc(fileName);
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
  cXML doc(fileName);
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
