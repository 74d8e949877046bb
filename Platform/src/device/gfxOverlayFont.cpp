// The glyphs are packed once into a small white-with-alpha texture (16 x 6
// cells of 6 x 8 texels, the glyph in the top-left 5 x 7 of each cell, the
// rest transparent so point sampling never bleeds). A text becomes one
// triangle list of pre-transformed quads, each glyph texel covering scale x
// scale pixels exactly.
#include "Platform/device/gfxOverlayFont.h"

#include <array>
#include <cstring>
#include <vector>

#include "gfxOverlayGlyphs.h"

namespace pf::gfx {

namespace {

// The grid has 96 cells for 95 glyphs, so the last cell stays empty.
constexpr unsigned kAtlasColumns = 16;
constexpr unsigned kAtlasRows = 6;
constexpr unsigned kAtlasCellW = 6;
constexpr unsigned kAtlasCellH = 8;
constexpr unsigned kAtlasWidth = kAtlasColumns * kAtlasCellW;  // 96
constexpr unsigned kAtlasHeight = kAtlasRows * kAtlasCellH;    // 48

// Handed to the device as raw memory, so the field order must match kTextFormat: position with
// rhw, colour, then one texture coordinate pair, 28 bytes in all.
struct TextVertex {
  float x, y, z, rhw;
  std::uint32_t color;
  float u, v;
};
constexpr std::uint32_t kTextFormat = FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1;

// The result is always a valid index, 0 to 94: a tab counts as a space (0) and a character outside
// the table becomes '?' (63 - 32 = 31).
int glyphIndex(wchar_t c) {
  if (c == L'\t') c = L' ';
  if (c < kFirstGlyph || c >= kFirstGlyph + kGlyphCount) c = L'?';
  return static_cast<int>(c) - kFirstGlyph;
}

}  // namespace

// On failure *out stays null and the texture is released; on success the new font takes over the
// only reference held here.
Result OverlayFont::create(Device& device, unsigned lineHeight, OverlayFont** out) {
  if (!out) return Result::InvalidCall;
  *out = nullptr;
  Texture* texture = nullptr;
  Result r = device.createTexture(kAtlasWidth, kAtlasHeight, 1, 0, Format::A8R8G8B8, Pool::Managed,
                                  &texture);
  if (failed(r)) return r;
  LockedRect lock;
  r = texture->lockRect(0, lock, nullptr, 0);
  if (failed(r)) {
    texture->release();
    return r;
  }
  auto* bits = static_cast<std::uint8_t*>(lock.bits);
  // Cleared row by row because the pitch may be larger than the 384 bytes of a row. The glyph loop
  // writes set pixels only and relies on the rest being transparent.
  for (unsigned row = 0; row < kAtlasHeight; ++row)
    std::memset(bits + std::size_t(row) * lock.pitch, 0, kAtlasWidth * 4);
  for (int g = 0; g < kGlyphCount; ++g) {
    // Glyph 33, 'A', goes to column 1 of row 2, so its cell starts at texel (6, 16).
    const unsigned cx = (g % kAtlasColumns) * kAtlasCellW;
    const unsigned cy = (g / kAtlasColumns) * kAtlasCellH;
    const char* p = kOverlayGlyphs[g];
    unsigned x = 0, y = 0;
    for (; *p && y < kOverlayGlyphRows; ++p) {
      // A space in the glyph string ends a row and is not an empty pixel; other characters advance
      // x, and only '#' within the five columns is drawn.
      if (*p == ' ') {
        ++y;
        x = 0;
        continue;
      }
      if (x < kOverlayGlyphColumns && *p == '#') {
        std::uint8_t* px = bits + std::size_t(cy + y) * lock.pitch + std::size_t(cx + x) * 4;
        // Opaque white lets the modulate stages in drawText give the text exactly the vertex
        // colour and alpha.
        px[0] = px[1] = px[2] = px[3] = 0xFF;
      }
      ++x;
    }
  }
  texture->unlockRect(0);
  // Rounds to the nearest whole scale, and never below 1, since a scale of 0 would give quads
  // without area.
  const unsigned scale =
      lineHeight < kCellHeight ? 1 : (lineHeight + kCellHeight / 2) / kCellHeight;
  *out = new OverlayFont(device, texture, scale);
  return Result::Ok;
}

OverlayFont::OverlayFont(Device& device, Texture* texture, unsigned scale)
    : m_device(device), m_texture(texture), m_scale(scale) {}

OverlayFont::~OverlayFont() {
  // Stage 0 may still hold this texture, so it is unbound before the font gives up its reference.
  // The device must therefore outlive the font.
  if (m_device.getTexture(0) == m_texture) m_device.setTexture(0, nullptr);
  m_texture->release();
}

// Returns the height of all lines, even where glyphs were left out, so a caller can place text
// below it. Empty text gives 0, and a trailing newline counts as one more line. Lines are not
// wrapped.
int OverlayFont::drawText(const std::wstring& text, const Rect& rect, std::uint32_t argb) {
  std::vector<TextVertex> vertices;
  vertices.reserve(text.size() * 6);
  const float s = static_cast<float>(m_scale);
  const float du = 1.0f / kAtlasWidth, dv = 1.0f / kAtlasHeight;
  std::int32_t penX = rect.left, penY = rect.top;
  int lines = text.empty() ? 0 : 1;
  for (wchar_t c : text) {
    if (c == L'\n') {
      penX = rect.left;
      penY += static_cast<std::int32_t>(lineHeight());
      ++lines;
      continue;
    }
    const int g = glyphIndex(c);
    const std::int32_t right = penX + static_cast<std::int32_t>(kOverlayGlyphColumns * m_scale);
    const std::int32_t bottom = penY + static_cast<std::int32_t>(kOverlayGlyphRows * m_scale);
    // Glyph 0 is the space, which only moves the pen. A glyph that would cross the right or bottom
    // edge is left out whole, not cut.
    if (g != 0 && right <= rect.right && bottom <= rect.bottom) {
      // Pre-transformed vertices have pixel centres on whole coordinates, so the half-pixel shift
      // puts the quad's edges between pixels. With penX 10 and scale 2 the quad runs from 9.5 to
      // 19.5 and covers pixels 10 to 19.
      const float x0 = static_cast<float>(penX) - 0.5f, y0 = static_cast<float>(penY) - 0.5f;
      const float x1 = x0 + kOverlayGlyphColumns * s, y1 = y0 + kOverlayGlyphRows * s;
      const float u0 = static_cast<float>((g % kAtlasColumns) * kAtlasCellW) * du;
      const float v0 = static_cast<float>((g / kAtlasColumns) * kAtlasCellH) * dv;
      const float u1 = u0 + kOverlayGlyphColumns * du, v1 = v0 + kOverlayGlyphRows * dv;
      const TextVertex tl{x0, y0, 0, 1, argb, u0, v0}, tr{x1, y0, 0, 1, argb, u1, v0};
      const TextVertex bl{x0, y1, 0, 1, argb, u0, v1}, br{x1, y1, 0, 1, argb, u1, v1};
      // Two triangles sharing the tr-bl diagonal; these six vertices are what the reserve above
      // counts per character.
      vertices.insert(vertices.end(), {tl, tr, bl, tr, br, bl});
    }
    penX += static_cast<std::int32_t>(charWidth());
  }
  const int height = lines * static_cast<int>(lineHeight());
  // With nothing to draw, the device state is not touched at all.
  if (vertices.empty()) return height;

  // Save what we change, draw, restore.
  constexpr std::array<std::pair<RenderState, std::uint32_t>, 9> kStates{{
      {RenderState::AlphaBlendEnable, 1},
      {RenderState::SrcBlend, static_cast<std::uint32_t>(Blend::SrcAlpha)},
      {RenderState::DestBlend, static_cast<std::uint32_t>(Blend::InvSrcAlpha)},
      {RenderState::BlendOp, static_cast<std::uint32_t>(BlendOp::Add)},
      {RenderState::AlphaTestEnable, 0},
      {RenderState::ZEnable, 0},
      {RenderState::StencilEnable, 0},
      {RenderState::FillMode, static_cast<std::uint32_t>(Fill::Solid)},
      {RenderState::CullMode, static_cast<std::uint32_t>(Cull::None)},
  }};
  constexpr std::array<std::pair<StageState, std::uint32_t>, 12> kStage0{{
      {StageState::ColorOp, static_cast<std::uint32_t>(TexOp::Modulate)},
      {StageState::ColorArg1, TA_TEXTURE},
      {StageState::ColorArg2, TA_DIFFUSE},
      {StageState::AlphaOp, static_cast<std::uint32_t>(TexOp::Modulate)},
      {StageState::AlphaArg1, TA_TEXTURE},
      {StageState::AlphaArg2, TA_DIFFUSE},
      {StageState::TexCoordIndex, 0},
      {StageState::AddressU, static_cast<std::uint32_t>(Address::Clamp)},
      {StageState::AddressV, static_cast<std::uint32_t>(Address::Clamp)},
      {StageState::MagFilter, static_cast<std::uint32_t>(Filter::Point)},
      {StageState::MinFilter, static_cast<std::uint32_t>(Filter::Point)},
      {StageState::MipFilter, static_cast<std::uint32_t>(Filter::None)},
  }};
  std::array<std::uint32_t, kStates.size()> savedStates{};
  std::array<std::uint32_t, kStage0.size()> savedStage{};
  for (std::size_t i = 0; i < kStates.size(); ++i) {
    // The old value must be read before it is overwritten. A state added to the table is saved and
    // restored by the same loops.
    savedStates[i] = m_device.getRenderState(kStates[i].first);
    m_device.setRenderState(kStates[i].first, kStates[i].second);
  }
  for (std::size_t i = 0; i < kStage0.size(); ++i) {
    savedStage[i] = m_device.getTextureStageState(0, kStage0[i].first);
    m_device.setTextureStageState(0, kStage0[i].first, kStage0[i].second);
  }
  // Disabling stage 1 ends the texture stages after stage 0, so a second stage set up by the
  // caller cannot alter the text.
  const std::uint32_t savedStage1 = m_device.getTextureStageState(1, StageState::ColorOp);
  m_device.setTextureStageState(1, StageState::ColorOp, static_cast<std::uint32_t>(TexOp::Disable));
  Texture* savedTexture = m_device.getTexture(0);
  // This reference keeps the caller's texture alive while m_texture takes its place on stage 0; it
  // is dropped only after the texture is bound again.
  if (savedTexture) savedTexture->addRef();
  const std::uint32_t savedShader = m_device.getVertexShader();

  m_device.setTexture(0, m_texture);
  m_device.setVertexShader(kTextFormat);
  m_device.drawPrimitiveUP(PrimitiveType::TriangleList,
                           static_cast<std::uint32_t>(vertices.size() / 3), vertices.data(),
                           sizeof(TextVertex));

  m_device.setVertexShader(savedShader);
  m_device.setTexture(0, savedTexture);
  if (savedTexture) savedTexture->release();
  m_device.setTextureStageState(1, StageState::ColorOp, savedStage1);
  for (std::size_t i = 0; i < kStage0.size(); ++i)
    m_device.setTextureStageState(0, kStage0[i].first, savedStage[i]);
  for (std::size_t i = 0; i < kStates.size(); ++i)
    m_device.setRenderState(kStates[i].first, savedStates[i]);
  return height;
}

}  // namespace pf::gfx
