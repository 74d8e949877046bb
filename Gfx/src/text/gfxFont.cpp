// Layout of a text, in short: the pen starts at the bottom of the first line
// (glyph quads rise above it), each line is placed horizontally by its own
// width and the alignment, the whole block once vertically by its height.
// Spaces advance by the space width; with multiline a space whose next word
// would cross the box's right edge becomes a line break. With auto reduce the
// last line that fits the box ends in "..." where one more space would not
// fit. With an angle every step is rotated about the first line's origin.
#include "Gfx/text/gfxFont.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "Engine/DXColor.h"
#include "Engine/FileSeam.h"
#include "Engine/FontFile.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cTexture.h"
#include "Engine/cTextureSubstitutions.h"
#include "Engine/iFileManager.h"
#include "Engine/iResourceManager.h"
#include "Engine/iStringManager.h"
#include "Engine/iXML.h"
#include "Gfx/render/gfxDeveloperMode.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/render/gfxVertex.h"

namespace {

// fitToSize lowers the multiplier by this much per try, so a smaller step fits the box more
// closely but measures the text more often.
constexpr float kDegreesToRadians = 0.0174532924f;
constexpr float kFitStep = 0.01f;
const wchar_t kEllipsis[] = L"...";

// The no-break space 0xA0 counts as a space as well, so measuring and drawing give it the space
// width and look up no glyph for it.
bool isSpace(wchar_t ch) { return ch == 32 || ch == 0xA0; }

// Without a texture both sizes are zero. Whatever is scaled by them, such as glyph advances, line
// height and quad size, then becomes zero too instead of failing.
void textureSize(Engine::cTexture* texture, float& width, float& height) {
  width = texture ? static_cast<float>(texture->getTextureWidth()) : 0.0f;
  height = texture ? static_cast<float>(texture->getTextureHeight()) : 0.0f;
}

}  // namespace

gfxFont::gfxFont(Engine::iXML* node) { load(node); }

// If the node, the name or the child is missing, nothing is loaded and the members keep their
// initial values.
gfxFont::gfxFont(Engine::iXML* node, const char* childName) {
  Engine::iXML* child = nullptr;
  if (node && childName && node->getChild(childName, child)) load(child);
}

gfxFont::~gfxFont() {
  m_texture.reset();
  releaseFont();
}

// Gives back the one cache reference held under m_cachedName. That may erase the entry m_glyphs
// points into, so the pointer is cleared as well. An empty name means no reference is held, which
// makes a second call harmless.
void gfxFont::releaseFont() {
  if (!m_cachedName.empty()) gfxFontCache::release(m_cachedName);
  m_cachedName.clear();
  m_glyphs = nullptr;
  m_ownGlyphs.reset();
}

// The alpha is the top byte of the ARGB colour: 0x80 gives 128 / 255, about 0.502.
float gfxFont::getAlpha() { return static_cast<float>(m_color >> 24) / 255.0f; }

// The fraction is cut off and the result wraps instead of being clamped: 0.5 gives 127.5 and is
// stored as 127, while 1.5 gives 382, whose low byte is 126. The colour's other three bytes are
// kept.
void gfxFont::setAlpha(float alpha) {
  float scaled = alpha * 255.0f;
  // The comparison is negated because NaN fails it. Such a value must not reach the integer cast
  // below, whose result would be undefined.
  if (!(std::fabs(scaled) < 1.0e9f)) scaled = 0.0f;  // NaN or out of any sensible range
  const auto byte = static_cast<std::uint32_t>(static_cast<std::int64_t>(scaled)) & 0xFFu;
  m_color = (m_color & 0x00FFFFFFu) | (byte << 24);
}

// Only the picture is loaded again. Advances and line height, scaled by the texture size when the
// font file was read, are not worked out anew.
void gfxFont::reload() {
  if (m_texture) m_texture->load();
}

// The order matters: box, multiplier and texture come before the font file, whose glyphs are
// scaled by the texture size, and the text comes last, because with auto scale it is measured with
// those glyphs.
void gfxFont::load(Engine::iXML* node) {
  if (!node) return;
  using namespace Engine;
  parseFloatW(m_spaceWidth, node->getAttribute("spacewidth"));
  parseFloatW(m_multiplier, node->getAttribute("multiplier"));
  parseFloatW(m_intersymbol, node->getAttribute("intersymbol"));
  parseFloatW(m_interlinear, node->getAttribute("interlinear"));
  float degrees = 0.0f;
  const std::wstring& angle = node->getAttribute("angle");
  // A node without an angle leaves m_angle as it was. Otherwise degrees become radians: 180 gives
  // about 3.14159.
  if (!angle.empty()) m_angle = parseFloatW(degrees, angle) * kDegreesToRadians;
  parseBoolW(m_localized, node->getAttribute("localized"));
  parseVector2W(m_position, node->getAttribute("position"));
  parseIntW(m_align, node->getAttribute("align"));
  parseIntW(m_alignVertical, node->getAttribute("align_vertical"));
  DXColor color(1.0f, 1.0f, 1.0f, 1.0f);
  m_color = parseColorW(color, node->getAttribute("color")).toARGB();
  parseBoolW(m_multiline, node->getAttribute("multiline"));
  parseVector2W(m_size, node->getAttribute("size"));
  parseBoolW(m_autoReduce, node->getAttribute("auto_reduce"));
  parseBoolW(m_autoScale, node->getAttribute("auto_scale"));
  // Parsed into a copy, so that the member still has its old value when the setter is called. The
  // relative flag and the filter flag are handled the same way.
  int anchor = m_anchor;
  setAnchor(parseIntW(anchor, node->getAttribute("anchor")));
  bool relative = m_anchorRelativeParent;
  setAnchorRelativeParent(parseBoolW(relative, node->getAttribute("anchor_relative_parent")));

  const std::string textureAsWritten = wideToUtf8(node->getAttribute("texture"));
  iResourceManager* resources = iResourceManager::getInstance();
  const std::wstring& font = node->getAttribute("font");
  if (!font.empty()) m_fontName = wideToUtf8(font);
  // The font substitution is looked up by the texture name as the node gives it, not by the
  // substituted name made further down.
  if (resources) getTextureSubstitutions()->substituteFont(textureAsWritten, m_fontName);
  // A font known to be unusable draws with its stand-in's picture: its own
  // picture is not loaded only to be let go again.
  const gfxFontCache::StandIn* standIn = gfxFontCache::findStandIn(m_fontName);
  if (!textureAsWritten.empty() && resources && !(standIn && !standIn->font.empty())) {
    std::string textureName = textureAsWritten;
    getTextureSubstitutions()->substituteTexture(textureName);
    m_texture.adopt(resources->getTexture(textureName));
    gfxRenderer* renderer = gfxRenderer::getInstance();
    if (m_texture && renderer) renderer->setTexture(m_texture->getTexture(), 0);
  }
  bool useFilter = m_useFilter;
  setUseFilter(parseBoolW(useFilter, node->getAttribute("use_filter")));
  readFontFile(m_fontName);
  setText(node->getAttribute("string").c_str());
}

bool gfxFont::readFontFile(const std::string& fontName) {
  // Must come first, since useEntry overwrites m_cachedName and the old reference could no longer
  // be given back. If this object was the last user, the same font is read from its file again.
  releaseFont();
  if (const gfxFontCache::Entry* entry = gfxFontCache::acquire(fontName)) {
    useEntry(entry, fontName);
    return true;
  }
  // A font that failed before comes here directly, so its file is not parsed again and the warning
  // is not repeated.
  if (const gfxFontCache::StandIn* standIn = gfxFontCache::findStandIn(fontName)) {
    useStandIn(*standIn);
    return false;
  }

  std::string fault;
  if (const gfxFontCache::Entry* entry = readGlyphTable(fontName, m_texture.get(), fault)) {
    useEntry(entry, fontName);
    if (m_autoScale) fitToSize();
    return true;
  }
  gfxFontCache::StandIn standIn = chooseStandIn(fontName);
  const std::string outcome = standIn.font.empty()
                                  ? std::string("Its texts draw nothing.")
                                  : "Its texts are drawn with '" + standIn.font + "' instead.";
  // readGlyphTable leaves the fault empty when the file is missing or cannot be read, which tells
  // this case apart from a file with bad content.
  if (fault.empty()) {
    Engine::debugPrint("(WW) Specified font '%s' not found. %s", fontName.c_str(), outcome.c_str());
  } else {
    // The fault starts a sentence in the message, hence the capital. The cast is needed because
    // toupper is undefined for negative char values.
    fault[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(fault[0])));
    Engine::debugPrint("(WW) Specified font '%s' is not valid. %s. %s", fontName.c_str(),
                       fault.c_str(), outcome.c_str());
  }
  gfxFontCache::setStandIn(fontName, standIn);
  useStandIn(standIn);
  return false;
}

void gfxFont::useEntry(const gfxFontCache::Entry* entry, const std::string& cacheName) {
  m_ownGlyphs.reset();
  m_glyphs = entry->glyphs.get();
  m_lineHeight = entry->lineHeight;
  m_cachedName = cacheName;
}

// Returns an entry with one reference counted for the caller, or null. The scaled values are
// cached under the font name alone, so later users of that name share the ones made with this
// texture.
const gfxFontCache::Entry* gfxFont::readGlyphTable(const std::string& fontName,
                                                   Engine::cTexture* texture, std::string& fault) {
  fault.clear();
  std::vector<unsigned char> bytes;
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  // Without a file manager the existence check is skipped and the read itself decides.
  if (fontName.empty() || (files && !files->fileExists(fontName)) ||
      !Engine::fileSeam::readWholeFile(fontName, bytes))
    return nullptr;
  Engine::FontFileData file;
  if (Engine::parseFontFile(bytes.data(), bytes.size(), file, &fault) != Engine::FontFileStatus::Ok)
    return nullptr;

  float texWidth = 0.0f, texHeight = 0.0f;
  textureSize(texture, texWidth, texHeight);
  auto table = std::make_unique<gfxGlyphTable>();
  // Turns v over, so 0.25 becomes 0.75, and converts the advance to texels: 0.05 on a texture 256
  // wide gives 12.8. If a code is reported more than once, the last record wins.
  Engine::forEachGlyphCode(file, [&](std::uint16_t code, std::size_t index) {
    const Engine::FontGlyphRecord& r = file.glyphs[index];
    (*table)[code] = {r.uLeft, 1.0f - r.vBottom, r.uRight, 1.0f - r.vTop, r.advance * texWidth};
  });
  if (table->empty()) {
    // Whole and well formed, yet not one character could be drawn with it.
    fault = "no glyph record receives a character code (range count " +
            std::to_string(file.ranges.size()) + ", glyph count " +
            std::to_string(file.glyphs.size()) + ")";
    return nullptr;
  }
  // The line height covers every record, also those that received no code.
  float lineHeight = 0.0f;
  // A record spanning 0.125 of a texture 256 high gives 32. Without a texture the height stays 0,
  // which chooseStandIn rejects.
  for (const Engine::FontGlyphRecord& r : file.glyphs)
    lineHeight = std::max(lineHeight, std::fabs(r.vBottom - r.vTop) * texHeight);
  // If the name has been cached already, add returns that entry and drops this table. One
  // reference is counted in both cases.
  return gfxFontCache::add(fontName, std::move(table), lineHeight);
}

// The stand-in is another font file in the same folder whose picture of the
// same name is there too (fonts/small.font with fonts/small.png beside
// fonts/main.font), that reads whole. Of those the one with the lowest lines
// is taken: its texts fit every box the damaged font's texts were laid out
// for, at worst smaller than meant.
gfxFontCache::StandIn gfxFont::chooseStandIn(const std::string& fontName) {
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  const std::string fontExtension = Engine::getExtension(fontName);
  // A slash in the extension shows that the last dot belongs to a folder name and the file has no
  // extension to search by.
  if (!files || !resources || fontExtension.empty() || fontExtension.find('/') != std::string::npos)
    return {};
  std::string pictureExtension = m_texture ? Engine::getExtension(m_texture->getName()) : "";
  if (pictureExtension.empty() || pictureExtension.find('/') != std::string::npos)
    pictureExtension = kStandInPictureExtension;

  const std::string lowered = Engine::asciiLower(fontName);
  const std::size_t slash = lowered.rfind('/');
  // The closing slash is kept, so folder.size() is where the bare file name starts: 6 for
  // "fonts/main.font".
  const std::string folder = slash == std::string::npos ? "" : lowered.substr(0, slash + 1);
  std::vector<std::string> names;
  files->findFiles(folder, names, true);

  gfxFontCache::StandIn best;
  float bestLineHeight = 0.0f;
  for (const std::string& name : names) {
    const std::string suffix = "." + fontExtension;
    // The length test must precede the compare, whose start position would wrap below zero for a
    // short name. It also drops names that are only an extension: "fonts/.font" has 11 characters,
    // not more than 6 + 5. The last test leaves out subfolders.
    if (name == lowered || name.size() <= folder.size() + suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0 ||
        name.find('/', folder.size()) != std::string::npos)
      continue;
    const gfxFontCache::StandIn* known = gfxFontCache::findStandIn(name);
    if (known) continue;  // itself damaged
    // Only the extension is cut off and the dot stays: "fonts/small." plus "png".
    const std::string picture =
        name.substr(0, name.size() - fontExtension.size()) + pictureExtension;
    if (!files->fileExists(picture)) continue;

    Engine::cResourceHandle<Engine::cTexture> texture;
    // Loaded before the glyph table, because line heights can be compared only once they are
    // scaled by the texture.
    texture.adopt(resources->getTexture(picture));
    const gfxFontCache::Entry* entry = gfxFontCache::acquire(name);
    std::string fault;
    if (!entry) entry = readGlyphTable(name, texture.get(), fault);
    if (!entry) continue;
    // Copied before the release, which may erase the entry if no one else uses it.
    const float lineHeight = entry->lineHeight;
    gfxFontCache::release(name);
    if (lineHeight <= 0.0f) continue;
    // On equal heights the earlier name stays: of 20, 14 and 14 the second is taken.
    if (best.font.empty() || lineHeight < bestLineHeight) {
      best = {name, picture};
      bestLineHeight = lineHeight;
    }
  }
  return best;
}

// Expects that no cache reference is held, as readFontFile ensures by releasing first.
void gfxFont::useStandIn(const gfxFontCache::StandIn& standIn) {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!standIn.font.empty() && resources) {
    // The picture is replaced together with the table, since the glyph coordinates refer to it and
    // readGlyphTable scales by its size.
    m_texture.adopt(resources->getTexture(standIn.texture));
    const gfxFontCache::Entry* entry = gfxFontCache::acquire(standIn.font);
    std::string fault;
    if (!entry) entry = readGlyphTable(standIn.font, m_texture.get(), fault);
    if (entry) {
      useEntry(entry, standIn.font);
      if (m_autoScale) fitToSize();
      return;
    }
  }
  // Nothing to draw with: an empty table of its own, so that spaces and
  // line feeds still count.
  m_ownGlyphs = std::make_unique<gfxGlyphTable>();
  // m_cachedName stays empty here, so releaseFont only frees this table and leaves the cache
  // alone.
  m_glyphs = m_ownGlyphs.get();
}

std::wstring gfxFont::getLocalizedText(const wchar_t* text) const {
  const std::wstring source = text ? text : L"";
  if (m_localized) {
    if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
      return strings->translate(source);
  }
  return source;
}

// Translation comes first, so "/n" in a translated text becomes a line feed too. The two
// characters shrink to one, "a/nb" from four to three.
void gfxFont::setText(const wchar_t* text) {
  m_text = getLocalizedText(text);
  for (std::size_t at = m_text.find(L"/n"); at != std::wstring::npos; at = m_text.find(L"/n", at))
    m_text.replace(at, 2, 1, L'\n');
  if (m_autoScale) fitToSize();
}

const gfxGlyph* gfxFont::findGlyph(wchar_t code) const {
  // Without the range check a wide code would be cut to 16 bits and find a wrong glyph: 0x10041
  // would be drawn as 0x0041, the letter A.
  if (!m_glyphs || code < 0 || code > 0xFFFF) return nullptr;
  auto it = m_glyphs->find(static_cast<std::uint16_t>(code));
  return it == m_glyphs->end() ? nullptr : &it->second;
}

// The plain space is always available, since its width comes from m_spaceWidth and not from the
// table.
bool gfxFont::hasGlyph(wchar_t code) const { return code == 32 || findGlyph(code) != nullptr; }

// Measures up to the line's end, or with wordOnly up to the next space. In a multiline box 100
// wide, a word of 60 followed by one of 40 ends the line at the space, because reaching the edge
// already counts as crossing it. getTextHeight and drawString make their own break tests, so a
// change here concerns them too.
float gfxFont::getLineWidth(const wchar_t* text, bool wordOnly) {
  if (!text) return 0.0f;
  const float m = m_multiplier;
  const float spaceAdvance = (m_intersymbol + m_spaceWidth) * m;
  float sum = 0.0f;
  for (const wchar_t* p = text; *p; ++p) {
    const wchar_t ch = *p;
    if (ch == 10) break;
    if (isSpace(ch)) {
      if (wordOnly) break;
      if (m_multiline && sum + getLineWidth(p + 1, true) >= m_size.x) break;
      sum += spaceAdvance;
    } else if (const gfxGlyph* g = findGlyph(ch)) {
      sum += (g->advance + m_intersymbol) * m;
    }
  }
  return sum;
}

float gfxFont::getTextHeight(const wchar_t* text) {
  if (!text) return 0.0f;
  const float m = m_multiplier;
  const float spaceAdvance = (m_intersymbol + m_spaceWidth) * m;
  int lines = *text ? 1 : 0;
  float w = 0.0f;
  for (const wchar_t* p = text; *p; ++p) {
    const wchar_t ch = *p;
    if (ch == 10) {
      ++lines;
      w = 0.0f;
    } else if (isSpace(ch)) {
      if (m_multiline && getLineWidth(p + 1, true) + w >= m_size.x) {
        ++lines;
        w = 0.0f;
      } else {
        w += spaceAdvance;
      }
    } else if (const gfxGlyph* g = findGlyph(ch)) {
      w += (g->advance + m_intersymbol) * m;
    }
  }
  // There is one gap fewer than lines: three lines of height 16 with interlinear 2 give 2 * 2 + 3
  // * 16 = 52 at multiplier 1. An empty text gives 0.
  return (static_cast<float>(std::max(lines - 1, 0)) * m_interlinear +
          static_cast<float>(lines) * m_lineHeight) *
         m;
}

void gfxFont::fitToSize() {
  while (m_size.x < getLineWidth(m_text.c_str(), false) && m_multiplier > kMinMultiplier)
    m_multiplier = std::max(kMinMultiplier, m_multiplier - kFitStep);
  while (m_size.y < getTextHeight(m_text.c_str()) && m_multiplier > kMinMultiplier)
    m_multiplier = std::max(kMinMultiplier, m_multiplier - kFitStep);
}

void gfxFont::draw() { drawString(m_position, m_text.c_str()); }

void gfxFont::drawAt(const Engine::cVector2& pos) { drawString(pos, m_text.c_str()); }

// The text is drawn as given, without the translation, "/n" replacement or fitting that setText
// does.
void gfxFont::drawWString(const Engine::cVector2& pos, const std::wstring& text) {
  drawString(pos, text.c_str());
}

void gfxFont::drawString(const Engine::cVector2& pos, const wchar_t* text) {
  const float m = m_multiplier;
  const float L = m_lineHeight;
  const float theta = m_angle;
  const float c = std::cos(theta), s = std::sin(theta);
  const float lineStep = (m_interlinear + L) * m;
  const float spaceAdvance = (m_intersymbol + m_spaceWidth) * m;
  const float ellipsisWidth = getLineWidth(kEllipsis, false);

  Engine::cVector2 p = pos;
  if (m_anchor != 0 && !m_anchorRelativeParent) applyAnchor(p);
  // Done before the empty-text return and before the pen is lowered, so the box of an empty text
  // is shown too.
  if (gfxDeveloperMode* developer = gfxRenderer::getDeveloperMode())
    developer->drawRect(kDeveloperChannel, p, static_cast<int>(m_size.x),
                        static_cast<int>(m_size.y), m_color, m_angle, 0);
  if (!text || !*text) return;

  // With a box, the position is its top corner and the pen goes down one line height, turned by
  // the angle. With a zero size the position is already the bottom of the first line.
  if (m_size.getLength() != 0.0f) {
    p.x -= L * s * m;
    p.y += L * c * m;
  }
  const Engine::cVector2 origin = p;
  float x = origin.x, y = origin.y, k = 0.0f;

  // Unrotated, this sets x only and leaves y to lineBreak. Rotated, both are worked out from the
  // origin, d along the line and k across it, so no error builds up from line to line.
  auto placeLine = [&](const wchar_t* line) {
    const float width = getLineWidth(line, false);
    float d = 0.0f;
    if (theta == 0.0f) {
      // Without multiline the text is centred on the position itself: a width of 40 gives -20. In
      // a multiline box of 100 it gives 30.
      if (m_align == 0)
        d = m_multiline ? (m_size.x - width) * 0.5f : -0.5f * width;
      else if (m_align == 2)
        d = m_size.x - width;
      x = origin.x + d;
    } else {
      if (m_align == 0)
        d = (m_size.x - width) * 0.5f;
      else if (m_align == 2)
        d = m_size.x - width;
      x = origin.x + d * c - k * s;
      y = origin.y + d * s + k * c;
    }
  };
  placeLine(text);

  const float height = getTextHeight(text);
  bool shift = false;
  float e = 0.0f;
  if (m_alignVertical == 0 && m_size.y > height) {
    e = (m_size.y - height) * 0.5f;
    shift = true;
  } else if (m_alignVertical == 2) {
    // Unlike centring, this also moves a text higher than its box: 50 minus 80 gives -30, so it
    // grows upwards.
    e = m_size.y - height;
    shift = true;
  }
  if (shift) {
    if (theta == 0.0f) {
      y += e;
    } else {
      // Kept in k because placeLine recalculates rotated lines from the origin and would otherwise
      // lose the shift after the first line.
      k = e;
      x -= e * s;
      y += e * c;
    }
  }

  auto advance = [&](float a) {
    if (theta == 0.0f) {
      x += a;
    } else {
      x += a * c;
      y += a * s;
    }
  };
  int line = 2;  // number of the next line
  bool ellipsis = false;
  // The last line that fits the box ends in "..." here when the ellipsis
  // still fits but one more space would not.
  auto lastLine = [&] { return m_autoReduce && !ellipsis && line * lineStep > m_size.y; };
  auto lineBreak = [&](const wchar_t* next) {
    // k has to grow before placeLine uses it.
    k += lineStep;
    ++line;
    if (theta == 0.0f) y += lineStep;
    placeLine(next);
  };

  const wchar_t* at = text;
  while (*at) {
    const wchar_t ch = *at;
    // With a line step of 20 and a box 50 high, the second line is the last: a third would need
    // 60.
    if (lastLine()) {
      const float used = (x - origin.x) + ellipsisWidth;
      // In a box 100 wide, with an ellipsis of 9 and a space of 5, this holds while the pen is
      // more than 86 and at most 91 from the origin.
      if (m_size.x >= used && used + spaceAdvance > m_size.x) {
        ellipsis = true;
        // The loop goes on with the dots and ends at their terminator, so the rest of the text is
        // dropped. The flag keeps the dots from being replaced again.
        at = kEllipsis;
        continue;
      }
    }
    if (m_multiline && ch == 32 && (x - origin.x) + getLineWidth(at + 1, true) >= m_size.x) {
      if (lastLine()) {
        ellipsis = true;
        at = kEllipsis;
      } else {
        // The space itself is used up by the break, so the new line starts with the word.
        lineBreak(at + 1);
        ++at;
      }
      continue;
    }
    if (isSpace(ch)) {
      advance(spaceAdvance);
    } else if (ch == 10) {
      lineBreak(at + 1);
    } else if (const gfxGlyph* g = findGlyph(ch)) {
      drawGlyph(*g, x, y);
      advance((g->advance + m_intersymbol) * m);
    }
    ++at;
  }
}

void gfxFont::drawGlyph(const gfxGlyph& glyph, float x, float y) {
  float texWidth = 0.0f, texHeight = 0.0f;
  textureSize(m_texture.get(), texWidth, texHeight);
  const float w = (glyph.uRight - glyph.uLeft) * texWidth * m_multiplier;
  // Negative while vTop is the smaller value: 0.5 - 0.75 on a texture 256 high gives -64 at
  // multiplier 1. As y grows downwards, the quad rises from the pen.
  const float h = (glyph.vTop - glyph.vBottom) * texHeight * m_multiplier;
  const float c = std::cos(m_angle), s = std::sin(m_angle);
  // Corner order is bottom left, bottom right, top left, top right. The texture coordinates below
  // must keep the same order.
  const float dx[4] = {0.0f, w, 0.0f, w};
  const float dy[4] = {0.0f, 0.0f, h, h};
  const float u[4] = {glyph.uLeft, glyph.uRight, glyph.uLeft, glyph.uRight};
  const float v[4] = {glyph.vBottom, glyph.vBottom, glyph.vTop, glyph.vTop};
  gfxQuad quad;
  for (int i = 0; i < 4; ++i) {
    gfxVertex& vertex = quad.vertex[i];
    if (m_angle == 0.0f) {
      vertex.x = x + dx[i];
      vertex.y = y + dy[i];
    } else {
      vertex.x = x + dx[i] * c - dy[i] * s;
      vertex.y = y + dx[i] * s + dy[i] * c;
    }
    vertex.z = 0.0f;
    vertex.color = m_color;
    vertex.u = u[i];
    vertex.v = v[i];
  }
  quad.texture = m_texture.get();
  quad.srcBlend = kGfxBlendSrcAlpha;
  quad.dstBlend = kGfxBlendInvSrcAlpha;
  quad.useFilter = m_useFilter;
  if (gfxRenderer* renderer = gfxRenderer::getInstance()) renderer->addQuad(quad);
}
