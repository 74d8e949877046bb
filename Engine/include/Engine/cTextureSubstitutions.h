// Texture substitutions from "textures.xml": for a texture name, a
// replacement for ordinary displays (texture1, rect1, font1) and one for
// displays whose scale is above 1.9 (texture2, rect2, font2); an empty second
// choice falls back to the first. Keys are compared exactly (case-sensitive).
//
// cTextureSubstitutions is the layout loaders' copy of the table: the
// high-resolution choice is fixed when it is built. The resource manager keeps
// its own copy and looks at the display scale on every request.
#pragma once

#include <map>
#include <string>

#include "Engine/cRect.h"
#include "Engine/cSingleton.h"

namespace Engine {
class iXML;

struct TextureSubstitution {
  std::string texture1;
  std::string texture2;
  cRect rect1;
  cRect rect2;
  std::string font1;
  std::string font2;
};

using TextureSubstitutionMap = std::map<std::string, TextureSubstitution>;

// Reads every child of the document's root as one entry; a repeated "name"
// replaces the earlier entry. An entry whose texture1 or texture2 names a file
// of another kind of resource (by its extension: "layout.xml", "click.ogg")
// is left out, so that its name stands for itself; with `reportAs` (the file
// name) each such entry is reported in one "(WW) " line.
void readTextureSubstitutions(iXML* document, TextureSubstitutionMap& out,
                              const std::string& reportAs = {});

// The choices of one entry; `useSecond` is "display scale above 1.9".
// Each leaves its argument unchanged when the name has no entry or the
// chosen field is empty.
void substituteName(const TextureSubstitutionMap& map, bool useSecond, std::string& name);
void substituteRect(const TextureSubstitutionMap& map, bool useSecond, const std::string& name,
                    cRect& out);
void substituteFont(const TextureSubstitutionMap& map, bool useSecond, const std::string& name,
                    std::string& out);

}  // namespace Engine

// One table exists at a time; getTextureSubstitutions makes it on first use
// and it is kept from then on (deleting it makes the next use read the file
// again).
class cTextureSubstitutions : public Engine::cSingleton<cTextureSubstitutions> {
 public:
  // Reads "textures.xml" through the resource manager when the file exists
  // ("textures.xml not found!" in the debug output otherwise). The display
  // scale is read now, once.
  cTextureSubstitutions();

  void substituteTexture(std::string& name) const;
  void getRect(const std::string& name, cRect& out) const;
  void getFont(const std::string& name, std::string& out) const;
  // Same as getRect and getFont.
  void substituteRect(const std::string& name, cRect& out) const { getRect(name, out); }
  void substituteFont(const std::string& name, std::string& out) const { getFont(name, out); }
  bool hasEntry(const std::string& name) const { return m_entries.count(name) != 0; }

 private:
  Engine::TextureSubstitutionMap m_entries;
  bool m_use_second = false;
};

// The layout loaders' table (the sprite loader, fonts), built from
// "textures.xml" on the first call, so the file and resource managers should
// exist by then; never null afterwards.
cTextureSubstitutions* getTextureSubstitutions();
