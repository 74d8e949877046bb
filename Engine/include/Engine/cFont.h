// Engine::cFont: the font resource (kind 2), the range and glyph tables of a
// binary font file (FontFile.h) exactly as stored; it converts nothing.
//
// Constructing from a name reads the file through the file manager (or from
// disk when there is none). A file whose first four bytes are not the font
// magic throws the engine error "Specified resourse (<name>) is not font.".
// A missing file or one whose counts run past its end is logged and leaves
// both tables empty.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/FontFile.h"
#include "Engine/cResource.h"

namespace Engine {

class cFont : public cResource {
 public:
  explicit cFont(const std::string& name);
  ~cFont() override;

  // A font with empty tables (what the resource factory hands out when the
  // constructor throws).
  static cFont* createEmpty(const std::string& name);

  int getType() override { return kResourceFont; }

  // Keyed by each range's last code.
  const std::map<std::uint16_t, FontRange>& getRanges() const { return m_ranges; }
  const std::vector<FontGlyphRecord>& getGlyphs() const { return m_glyphs; }

 private:
  struct EmptyTag {};
  cFont(const std::string& name, EmptyTag) : cResource(name) {}

  std::map<std::uint16_t, FontRange> m_ranges;
  std::vector<FontGlyphRecord> m_glyphs;
};

}  // namespace Engine
