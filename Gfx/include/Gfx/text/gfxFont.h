// gfxFont: a line or box of text drawn glyph by glyph from one texture, with
// the glyph geometry of a binary font file (FontFile.h). Reads its settings
// from a layout node; wraps at spaces, breaks at line feeds and at "/n" in the
// text, aligns, rotates, spaces, and can shrink (auto scale) or cut off with
// "..." (auto reduce) to fit a box. Each glyph is one quad for gfxRenderer.
//
// Ownership: the text holds one reference to its texture (given back when it
// is destroyed) and one to its font's shared glyph table (gfxFontCache). The
// resource manager must outlive it. Main thread only.
//
// Units: box size, position and gaps in screen units; space width,
// intersymbol and interlinear in texture pixels, all scaled by the multiplier.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Engine/cResourceHandle.h"
#include "Engine/cVector2.h"
#include "Gfx/draw/gfxObject.h"
#include "Gfx/text/gfxFontCache.h"

namespace Engine {
class iXML;
class cTexture;
}  // namespace Engine

class gfxFont : public gfxObject {
 public:
  // Loads from the node's attributes.
  explicit gfxFont(Engine::iXML* node);
  // Loads from the node's child of that name; without one the text has no
  // texture and no glyphs and draws and measures as an empty text.
  gfxFont(Engine::iXML* node, const char* childName);
  ~gfxFont() override;
  gfxFont(const gfxFont&) = delete;
  gfxFont& operator=(const gfxFont&) = delete;

  const Engine::cVector2* getPosition() override { return &m_position; }
  void setPosition(const Engine::cVector2& position) override { m_position = position; }
  const bool* getUseFilter() override { return &m_useFilter; }
  void setUseFilter(const bool& useFilter) override { m_useFilter = useFilter; }
  const std::uint32_t* getColor() override { return &m_color; }
  // Replaces the whole colour, alpha included.
  void setColor(const std::uint32_t& color) override { m_color = color; }
  // The colour's alpha byte / 255.
  float getAlpha() override;
  // Alpha byte = low 8 bits of alpha x 255 truncated; red, green, blue kept.
  void setAlpha(float alpha) override;
  // Reloads the texture; the glyph table stays.
  void reload() override;

  virtual void setMultiline(bool multiline) { m_multiline = multiline; }
  bool isMultiline() const { return m_multiline; }
  // "auto_scale": shrinks to its box; "auto_reduce": cut with "..." there.
  bool isAutoScale() const { return m_autoScale; }
  bool isAutoReduce() const { return m_autoReduce; }
  // Width and height of the box; (0, 0) means no box.
  virtual void setSize(const Engine::cVector2& size) { m_size = size; }
  virtual const Engine::cVector2* getSize() { return &m_size; }
  // Radians.
  virtual void setAngle(float angle) { m_angle = angle; }
  virtual float getAngle() { return m_angle; }

  void load(Engine::iXML* node);
  // Shares the cached glyph table of that font, or reads the file through
  // the file manager. False for a missing or damaged file (one that is cut,
  // whose counts run past its end, without the font magic, or that gives no
  // character a glyph): the text is then drawn with another font file of the
  // same folder whose picture of the same name is there (the one with the
  // lowest lines), taking that picture as its texture; with none, it keeps an
  // empty table of its own and draws nothing. Each such file is reported in
  // one "(WW) " line naming it, its fault and the stand-in, the first time a
  // text asks for it under the current file manager.
  bool readFontFile(const std::string& fontName);
  // Translates (when localized), turns every "/n" into a line feed, stores
  // the result and, with auto scale, shrinks to fit. Null is the empty text.
  void setText(const wchar_t* text);
  std::wstring getLocalizedText(const wchar_t* text) const;
  const std::wstring& getText() const { return m_text; }

  void draw();
  void drawAt(const Engine::cVector2& pos);
  void drawWString(const Engine::cVector2& pos, const std::wstring& text);
  // Lays out and draws any text with this object's settings; the position is
  // the left (centre, right) end of the first line's bottom, or with a box
  // its top-left corner, before anchoring.
  void drawString(const Engine::cVector2& pos, const wchar_t* text);

  // Width of the text up to its first line feed (with multiline, up to the
  // first wrap; with wordOnly, up to the first space), in screen units.
  float getLineWidth(const wchar_t* text, bool wordOnly);
  float getTextHeight(const wchar_t* text);
  // True for the space and for codes the glyph table holds.
  bool hasGlyph(wchar_t code) const;
  // Lowers the multiplier in steps of 0.01 until the text fits the box; never
  // raises it, and stops at kMinMultiplier.
  void fitToSize();
  void drawGlyph(const gfxGlyph& glyph, float x, float y);

  float getMultiplier() const { return m_multiplier; }
  // The drawing scale; screens that zoom a text scale it this way.
  void setMultiplier(float multiplier) { m_multiplier = multiplier; }
  // Horizontal alignment as read from "align" (0 centre, 1 left, 2 right).
  int getAlign() const { return m_align; }
  float getLineHeight() const { return m_lineHeight; }
  Engine::cTexture* getTexture() const { return m_texture.get(); }
  const std::string& getFontName() const { return m_fontName; }

  // Smallest multiplier fitToSize goes down to (a box of negative or zero
  // size would otherwise drive it below zero without end).
  static constexpr float kMinMultiplier = 0.01f;
  // Extension of a stand-in font's picture when the text has no texture.
  static constexpr const char* kStandInPictureExtension = "png";
  // Overlay channel of the texts' box rectangles.
  static constexpr int kDeveloperChannel = 4;

 private:
  const gfxGlyph* findGlyph(wchar_t code) const;
  void releaseFont();
  // Takes the cache entry (one reference already added) under that name.
  void useEntry(const gfxFontCache::Entry* entry, const std::string& cacheName);
  // Reads a font file into the cache for a text drawn with that texture (the
  // table's advances and line height are in its pixels), with one reference
  // for the caller; null when the file is missing (fault empty) or damaged
  // (fault says how).
  static const gfxFontCache::Entry* readGlyphTable(const std::string& fontName,
                                                   Engine::cTexture* texture, std::string& fault);
  gfxFontCache::StandIn chooseStandIn(const std::string& fontName);
  void useStandIn(const gfxFontCache::StandIn& standIn);

  Engine::cResourceHandle<Engine::cTexture> m_texture;
  float m_multiplier = 1.0f;
  float m_spaceWidth = 10.0f;
  float m_lineHeight = 0.0f;
  float m_angle = 0.0f;
  float m_intersymbol = 0.0f;
  float m_interlinear = 0.0f;
  bool m_localized = true;
  std::uint32_t m_color = 0xFFFFFFFFu;
  Engine::cVector2 m_position;
  int m_align = 0;
  int m_alignVertical = 0;
  std::wstring m_text;
  bool m_useFilter = true;
  bool m_autoReduce = false;
  bool m_autoScale = false;
  std::string m_fontName;
  bool m_multiline = false;
  Engine::cVector2 m_size;
  // The cached table, or m_ownGlyphs after a failed read; null before any.
  const gfxGlyphTable* m_glyphs = nullptr;
  std::unique_ptr<gfxGlyphTable> m_ownGlyphs;
  // The cache name this text holds a reference to (empty when none).
  std::string m_cachedName;
};
