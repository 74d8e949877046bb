// gfxFontCache: the process-wide glyph tables of the bitmap-font texts, one
// per font file name, shared by reference count. A table is read once while
// any text uses its font; the last text to let go removes it. The cache's
// storage exists only while it holds entries, so it starts empty again after
// every text is gone. Main thread only.
//
// It also remembers the font files that could not be used and the bundled
// font that stands in for each, so that a damaged file is reported once and
// every later text in it goes straight to the stand-in. That memory belongs
// to the file manager the files came from: a new file manager starts it
// afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

// One glyph in memory: texture coordinates of its edges (v measured downward
// from the texture's top edge) and its advance in texture pixels.
struct gfxGlyph {
  float uLeft = 0.0f;
  float vBottom = 0.0f;
  float uRight = 0.0f;
  float vTop = 0.0f;
  float advance = 0.0f;
};

using gfxGlyphTable = std::unordered_map<std::uint16_t, gfxGlyph>;

class gfxFontCache {
 public:
  struct Entry {
    std::unique_ptr<gfxGlyphTable> glyphs;
    float lineHeight = 0.0f;
    int refCount = 0;
  };

  // The entry of that name with one more reference, or null when absent.
  static const Entry* acquire(const std::string& fontName);
  // Stores a freshly read table under the name with one reference. An entry
  // already there keeps its table and gains the reference instead.
  static const Entry* add(const std::string& fontName, std::unique_ptr<gfxGlyphTable> glyphs,
                          float lineHeight);
  // One reference less; the entry and its table go with the last one.
  // Unknown names are ignored.
  static void release(const std::string& fontName);

  // The font (and its picture) whose glyphs draw the texts of a font file
  // that could not be used; both empty when no font could stand in.
  struct StandIn {
    std::string font;
    std::string texture;
  };
  // What was decided for a font file that could not be used, or null when
  // none was recorded under this file manager.
  static const StandIn* findStandIn(const std::string& fontName);
  static void setStandIn(const std::string& fontName, StandIn standIn);

  // 0 for a name without an entry.
  static int getRefCount(const std::string& fontName);
  static std::size_t size();

 private:
  // Empties the stand-ins when the file manager is no longer the one they
  // were recorded under.
  static void checkStandInOwner();

  static inline std::map<std::string, Entry>* s_entries = nullptr;
  static inline std::map<std::string, StandIn> s_standIns;
  // getInstanceSerial of the file manager the stand-ins were recorded under.
  static inline unsigned long long s_standInOwner = 0;
};
