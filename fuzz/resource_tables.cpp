// The texture tables of the data folder from any bytes: the input gives
// "atlases.xml", "textures.xml" and two atlas maps ("map1.xml", "map2.xml").
// The resource manager and the layout loaders' substitution table read them;
// then textures are asked for by name, following substitutions and atlases.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Engine/cTextureSubstitutions.h"
#include "Engine/cRect.h"
#include "FuzzSupport.h"
#include "file/cFileManager.h"
#include "resource/cResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::fs::path folder = fuzz::root() / "data";
  static const char* const kFiles[] = {"atlases.xml", "textures.xml", "map1.xml", "map2.xml"};
  const std::vector<std::string> parts = fuzz::split(data, size, 4);
  for (std::size_t i = 0; i < 4; ++i) {
    std::error_code ignored;
    fuzz::fs::remove(folder / kFiles[i], ignored);
    if (i < parts.size()) fuzz::writeFile(folder / kFiles[i], parts[i]);
  }

  Engine::cFileManager files(fuzz::root().wstring(), "pack");
  Engine::cResourceManager resources;
  delete cTextureSubstitutions::getInstance();
  const cTextureSubstitutions* table = getTextureSubstitutions();

  static const char* const kNames[] = {
      "ui/button.png", "ui/icon.png", "ui/star.png", "ui/atlas1.png", "loop/a.png", "menu/bg.png",
      "to_sub.png", "dup.png", "web.png", "a.png", "", "atlases.xml",
      // Names the bundled tables hold.
      "towers/base_1.png", "effects/bullet.png", "ui/button_large_olive_disabled.png"};
  std::set<std::string> names;
  for (const char* name : kNames) {
    names.insert(name);
    std::string texture = name, font;
    cRect rect;
    table->substituteTexture(texture);
    table->getRect(name, rect);
    table->getFont(name, font);
    resources.isSubTexture(name);
    resources.getSubTextureInfo(name);
    resources.hasSubstitution(name);
    resources.getSubstitutionRect(name, rect);
    resources.getSubstitutionFont(name, font);
    try {
      resources.getTexture(name);
    } catch (...) {
      // A name that stands for another kind of resource is refused by a throw.
    }
  }
  resources.resolveTextureFiles(names);
  delete cTextureSubstitutions::getInstance();
  return 0;
}
