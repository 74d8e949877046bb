// Fixed limits of the graphics device layer, in one place.
#pragma once

#include <cstdint>

namespace pf::gfx {

// Largest texture side the device accepts (the GL backend may report less).
constexpr unsigned kMaxTextureSize = 8192;
// Texture stages the fixed-function pipeline offers.
constexpr unsigned kMaxTextureStages = 4;
// Lights that can be enabled at once.
constexpr unsigned kMaxActiveLights = 8;
// Highest light index accepted by setLight (lights beyond the active limit are stored only).
constexpr unsigned kMaxLightIndex = 255;
// World matrices addressable by indexed vertex blending (skinned meshes).
constexpr unsigned kMaxWorldMatrices = 256;
// Vertex streams (only stream 0 is drawn from).
constexpr unsigned kMaxStreams = 1;
// Vertex-shader constant registers of four floats each.
constexpr unsigned kMaxShaderConstants = 96;
// Vertices addressable through 16-bit indices.
constexpr unsigned kMaxIndexedVertices = 65536;
// Largest vertex or index buffer, in bytes.
constexpr std::uint32_t kMaxBufferBytes = 64u * 1024u * 1024u;
// Largest back buffer side.
constexpr unsigned kMaxBackBufferSize = 8192;
// Slots for saved copies of the back buffer (saveBackBuffer): two for the
// battle's map, two for the main menu's backdrop, so that neither can take
// the other's picture even in a frame that draws both.
constexpr unsigned kBackBufferSlots = 4;
// Rows of a glyph in the built-in overlay font, before scaling.
constexpr unsigned kOverlayGlyphRows = 7;
// Columns of a glyph in the built-in overlay font, before scaling.
constexpr unsigned kOverlayGlyphColumns = 5;

}  // namespace pf::gfx
