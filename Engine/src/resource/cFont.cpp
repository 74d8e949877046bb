/*
 * Builds a font from its file: the bytes are parsed into a local FontFileData, whose ranges and
 * glyphs move into the font only after a successful parse.
 */
#include "Engine/cFont.h"

#include "Engine/FileSeam.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/cError.h"

namespace Engine {

cFont::cFont(const std::string& name) : cResource(name) {
  std::vector<unsigned char> bytes;
  if (!fileSeam::readWholeFile(name, bytes)) {
    debugPrint("(WW) Font file '%s' not found.", name.c_str());
    return;
  }
  FontFileData data;
  switch (parseFontFile(bytes.data(), bytes.size(), data)) {
    // Wrong magic is the one status that throws; a missing or truncated file leaves the font
    // empty.
    case FontFileStatus::BadMagic:
      throw cError("Specified resourse (" + name + ") is not font.");
    case FontFileStatus::Truncated:
      debugPrint("(EE) Font file '%s' is cut short: its counts run past the end.", name.c_str());
      return;
    case FontFileStatus::Ok:
      break;
  }
  m_ranges = std::move(data.ranges);
  m_glyphs = std::move(data.glyphs);
}

cFont::~cFont() = default;

cFont* cFont::createEmpty(const std::string& name) { return new cFont(name, EmptyTag{}); }

}  // namespace Engine
