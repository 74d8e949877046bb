// gfxVertex and gfxQuad: what every 2D drawable hands to the batch renderer.
//
// A vertex is 24 bytes in vertex format 0x142 (x, y, z; ARGB colour; u, v).
// A quad's corners are top-left, top-right, bottom-left, bottom-right and are
// drawn as the triangles (0, 1, 2) and (1, 2, 3).
#pragma once

#include <cstdint>

namespace Engine {
class cTexture;
}

struct gfxVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;           // always 0 for 2D objects
  std::uint32_t color = 0;  // ARGB, alpha in the top byte
  float u = 0.0f;
  float v = 0.0f;
};
static_assert(sizeof(gfxVertex) == 24, "gfxVertex must stay 24 bytes");

// Vertex format of gfxVertex: position, diffuse colour, one texture pair.
constexpr std::uint32_t kGfxVertexFormat = 0x142;

// Blend factors the quads carry (numbers as the device takes them).
constexpr std::uint32_t kGfxBlendSrcAlpha = 5;
constexpr std::uint32_t kGfxBlendInvSrcAlpha = 6;

struct gfxQuad {
  gfxVertex vertex[4];
  // Not owned. Null, or a texture without a device texture, draws untextured.
  Engine::cTexture* texture = nullptr;
  std::uint32_t srcBlend = kGfxBlendSrcAlpha;
  std::uint32_t dstBlend = kGfxBlendInvSrcAlpha;
  // Part of the batch key; every batch is drawn with linear filtering.
  bool useFilter = false;
};
