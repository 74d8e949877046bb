/*
 * Builds the binary atlas file that guiParticleAtlas reads. Images are collected and checked by
 * addImage, and write then lays out the image table, the rectangle table, the texture size and the
 * raw pixels in that order. Any change to this layout has to be matched in guiParticleAtlas::read.
 */
#include "Gui/particles/guiParticleAtlasWriter.h"

#include <algorithm>
#include <cstring>

#include "Gui/particles/guiParticleAtlas.h"

namespace {

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void putF32(std::vector<std::uint8_t>& out, float f) {
  std::uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  putU32(out, v);
}

// NaN fails both comparisons and is rejected too.
bool inUnit(float f) { return f >= 0.0f && f <= 1.0f; }

}  // namespace

guiParticleAtlasWriter::guiParticleAtlasWriter(std::uint32_t width, std::uint32_t height,
                                               std::vector<std::uint8_t> pixels)
    : m_width(width), m_height(height), m_pixels(std::move(pixels)) {}

bool guiParticleAtlasWriter::addImage(const guiParticleAtlasImage& image) {
  if (image.frames.empty()) return false;
  for (const guiParticleAtlasFrame& f : image.frames)
    if (!inUnit(f.left) || !inUnit(f.top) || !inUnit(f.right) || !inUnit(f.bottom) ||
        f.right < f.left || f.bottom < f.top)
      return false;
  const std::uint32_t hash = particleNameHash(image.name.c_str());
  // The file stores only hashes, so two names with the same hash could not be told apart.
  for (const guiParticleAtlasImage& other : m_images)
    if (particleNameHash(other.name.c_str()) == hash) return false;
  m_images.push_back(image);
  return true;
}

std::vector<std::uint8_t> guiParticleAtlasWriter::write() const {
  // An empty result means failure: the pixels must be exactly four bytes for each texel.
  if (m_width == 0 || m_height == 0 ||
      m_pixels.size() != std::size_t(m_width) * std::size_t(m_height) * 4)
    return {};
  std::vector<const guiParticleAtlasImage*> sorted;
  for (const guiParticleAtlasImage& image : m_images) sorted.push_back(&image);
  // The reader's binary search depends on this order.
  std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
    return particleNameHash(a->name.c_str()) < particleNameHash(b->name.c_str());
  });
  std::vector<std::uint8_t> out;
  putU32(out, static_cast<std::uint32_t>(sorted.size()));
  // Running index into the rectangle table: images with 3 and 2 frames start at 0 and 3, and the
  // final 5 becomes the rectangle count.
  std::uint32_t first = 0;
  for (const guiParticleAtlasImage* image : sorted) {
    putU32(out, particleNameHash(image->name.c_str()));
    putU32(out, first);
    putU32(out, static_cast<std::uint32_t>(image->frames.size()));
    first += static_cast<std::uint32_t>(image->frames.size());
  }
  putU32(out, first);
  for (const guiParticleAtlasImage* image : sorted)
    for (const guiParticleAtlasFrame& f : image->frames) {
      putF32(out, f.left);
      putF32(out, f.top);
      putF32(out, f.right);
      putF32(out, f.bottom);
    }
  putU32(out, m_width);
  putU32(out, m_height);
  out.insert(out.end(), m_pixels.begin(), m_pixels.end());
  return out;
}
