#include "Engine/cTextureSubstitutions.h"

#include "Engine/DocumentRead.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Engine/iFileManager.h"
#include "Engine/iGraphics.h"
#include "Engine/iResourceManager.h"
#include "Engine/iXML.h"

namespace Engine {

namespace {

// A replacement that names a file of another kind of resource (an XML
// document, a sound, a font table, ...); a web address is always a picture.
bool namesOtherKind(const std::string& texture) {
  const std::string lowered = asciiLower(texture);
  if (lowered.rfind("http://", 0) == 0 || lowered.rfind("https://", 0) == 0) return false;
  const int kind = getKindForExtension(getExtension(lowered));
  return kind != kResourceTexture && kind != kResourceNoFile;
}

}  // namespace

void readTextureSubstitutions(iXML* document, TextureSubstitutionMap& out,
                              const std::string& reportAs) {
  if (!document) return;
  const int count = document->getChildCount();
  for (int i = 0; i < count; ++i) {
    iXML* entry = nullptr;
    if (!document->getChildAt(i, entry, nullptr) || !entry) continue;
    TextureSubstitution item;
    parseStringW(item.texture1, entry->getAttribute("texture1"));
    parseStringW(item.texture2, entry->getAttribute("texture2"));
    parseRectW(item.rect1, entry->getAttribute("rect1"));
    parseRectW(item.rect2, entry->getAttribute("rect2"));
    parseStringW(item.font1, entry->getAttribute("font1"));
    parseStringW(item.font2, entry->getAttribute("font2"));
    const std::string name = wideToUtf8(entry->getAttribute("name"));
    const std::string* wrong = namesOtherKind(item.texture1)   ? &item.texture1
                               : namesOtherKind(item.texture2) ? &item.texture2
                                                               : nullptr;
    if (wrong) {
      // Loading it as a picture would clash with the resource of its own
      // kind under the same name: the entry is left out, the name stands for
      // itself.
      if (!reportAs.empty())
        debugPrint(
            "(WW) %s: the entry '%s' names '%s' as its texture, which is no picture; "
            "the entry is ignored.",
            reportAs.c_str(), logExcerpt(name).c_str(), logExcerpt(*wrong).c_str());
      continue;
    }
    out[name] = item;
  }
  // The table is read whole: what is logged next is not about it.
  forgetDocumentRead();
}

void substituteName(const TextureSubstitutionMap& map, bool useSecond, std::string& name) {
  auto it = map.find(name);
  if (it == map.end()) return;
  if (useSecond && !it->second.texture2.empty())
    name = it->second.texture2;
  else if (!it->second.texture1.empty())
    name = it->second.texture1;
}

void substituteRect(const TextureSubstitutionMap& map, bool useSecond, const std::string& name,
                    cRect& out) {
  auto it = map.find(name);
  if (it == map.end()) return;
  if (useSecond && !it->second.texture2.empty())
    out = it->second.rect2;
  else if (!it->second.texture1.empty())
    out = it->second.rect1;
}

void substituteFont(const TextureSubstitutionMap& map, bool useSecond, const std::string& name,
                    std::string& out) {
  auto it = map.find(name);
  if (it == map.end()) return;
  if (useSecond && !it->second.font2.empty())
    out = it->second.font2;
  else if (!it->second.font1.empty())
    out = it->second.font1;
}

}  // namespace Engine

cTextureSubstitutions::cTextureSubstitutions() {
  Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
  m_use_second = graphics && graphics->getDisplayScale() > Engine::kHighResolutionScale;
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (files && resources && files->fileExists("textures.xml")) {
    // The manager's registered document; it stays registered.
    // The manager read the same document first and reported its faults.
    Engine::readTextureSubstitutions(resources->getXML("textures.xml"), m_entries);
  } else {
    Engine::debugPrint("(WW) textures.xml not found!");
  }
}

void cTextureSubstitutions::substituteTexture(std::string& name) const {
  const std::string asked = name;
  Engine::substituteName(m_entries, m_use_second, name);
  // The picture loaded next is the one the table names: a problem with it
  // is traced to the table.
  if (name != asked) Engine::noteDocumentRead("textures.xml");
}

void cTextureSubstitutions::getRect(const std::string& name, cRect& out) const {
  Engine::substituteRect(m_entries, m_use_second, name, out);
}

void cTextureSubstitutions::getFont(const std::string& name, std::string& out) const {
  Engine::substituteFont(m_entries, m_use_second, name, out);
}

cTextureSubstitutions* getTextureSubstitutions() {
  if (cTextureSubstitutions* table = cTextureSubstitutions::getInstance()) return table;
  return new cTextureSubstitutions();  // registers itself as the one table
}
