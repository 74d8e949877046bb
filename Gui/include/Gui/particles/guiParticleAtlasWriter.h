// Writes particle bitmap atlas files, the format guiParticleAtlas reads:
// image table sorted by name hash, frame rectangles, texture size and pixels,
// all little-endian with no header.
//
// The images' frames are stored in the order given, one run per image. Two
// image names with the same hash could not be told apart by the reader, so
// the writer refuses them, as it refuses frames outside the texture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct guiParticleAtlasFrame {
  // Normalised texture coordinates (0 to 1).
  float left, top, right, bottom;
};

struct guiParticleAtlasImage {
  std::string name;
  std::vector<guiParticleAtlasFrame> frames;
};

class guiParticleAtlasWriter {
 public:
  // `pixels`: width x height pixels of 4 bytes (blue, green, red, alpha),
  // rows from the top, packed.
  guiParticleAtlasWriter(std::uint32_t width, std::uint32_t height,
                         std::vector<std::uint8_t> pixels);

  // False (nothing added) for an image without frames, a frame outside 0..1,
  // or a name whose hash another image already has.
  bool addImage(const guiParticleAtlasImage& image);

  // The whole file; empty when the pixel buffer does not match the size.
  std::vector<std::uint8_t> write() const;

 private:
  std::uint32_t m_width, m_height;
  std::vector<std::uint8_t> m_pixels;
  std::vector<guiParticleAtlasImage> m_images;
};
