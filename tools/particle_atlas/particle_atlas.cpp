// particle_atlas: draws the particle shapes of the bundled data set and writes
// them as one particle bitmap atlas.
//
//   particle_atlas <output file>
//
// Images: "dot" (a soft round dot, 1 frame), "spark" (a twinkling four-point
// star, 4 frames), "smoke" (soft puffs, 4 frames) and "flame" (a flickering
// tongue, 4 frames), each frame a 32 x 32 cell of a 128 x 128 texture. Shapes
// are white; effects tint them with their particle colours. Only +, -, *, /
// and sqrt are used, so the bytes are the same on every build of the tool
// (a test compares them with data/particles/particles.atlas).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Gui/particles/guiParticleAtlasWriter.h"

namespace {

constexpr int kCell = 32;    // frame size in pixels
constexpr int kColumns = 4;  // cells per texture row
constexpr int kTexture = kCell * kColumns;

// Alpha 0..1 of a frame at (x, y), both from -1 to 1 across the cell.
using Shape = std::function<float(float x, float y)>;

float smooth(float a) {
  a = std::clamp(a, 0.0f, 1.0f);
  return a * a * (3.0f - 2.0f * a);
}

// 1 at the centre, 0 from `radius` outwards.
float softDisc(float x, float y, float cx, float cy, float radius) {
  const float dx = x - cx, dy = y - cy;
  return smooth(1.0f - std::sqrt(dx * dx + dy * dy) / radius);
}

// A thin ray along the x axis: `length` long, `width` wide.
float ray(float along, float across, float length, float width) {
  const float a = 1.0f - std::fabs(along) / length;
  const float b = 1.0f - std::fabs(across) / width;
  return a <= 0.0f || b <= 0.0f ? 0.0f : a * a * b;
}

float dot(float x, float y) { return softDisc(x, y, 0, 0, 0.95f); }

Shape spark(int frame) {
  static constexpr float kLength[4] = {0.95f, 0.7f, 0.5f, 0.7f};
  static constexpr float kDiagonal[4] = {0.0f, 0.35f, 0.6f, 0.35f};
  return [frame](float x, float y) {
    const float l = kLength[frame], d = kDiagonal[frame];
    float a = softDisc(x, y, 0, 0, 0.3f);
    a = std::max(a, ray(x, y, l, 0.12f));
    a = std::max(a, ray(y, x, l, 0.12f));
    if (d > 0.0f) {
      const float inv = 0.70710678f;
      const float u = (x + y) * inv, v = (x - y) * inv;
      a = std::max(a, ray(u, v, d, 0.08f));
      a = std::max(a, ray(v, u, d, 0.08f));
    }
    return a;
  };
}

Shape smoke(int frame) {
  // Puff centres and radii, drawn once from a small fixed generator.
  struct Puff {
    float x, y, r;
  };
  std::vector<Puff> puffs;
  std::uint32_t s = 0x9E3779B9u * static_cast<std::uint32_t>(frame + 1);
  auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.0f;  // 0..1
  };
  puffs.push_back({0.0f, 0.0f, 0.7f});
  for (int i = 0; i < 5; ++i) {
    const float x = (next() - 0.5f) * 0.8f, y = (next() - 0.5f) * 0.8f;
    puffs.push_back({x, y, 0.35f + next() * 0.25f});
  }
  return [puffs](float x, float y) {
    float a = 0.0f;
    for (const Puff& p : puffs) a = std::max(a, softDisc(x, y, p.x, p.y, p.r));
    return a * 0.85f;
  };
}

Shape flame(int frame) {
  static constexpr float kSway[4] = {0.0f, 0.18f, 0.0f, -0.18f};
  static constexpr float kTip[4] = {-0.9f, -0.8f, -0.95f, -0.8f};
  return [frame](float x, float y) {
    const float base = 0.35f, radius = 0.5f, tip = kTip[frame];
    // The tongue leans with the sway, more towards its tip.
    const float lean = base - y;
    const float cx = kSway[frame] * lean * lean;
    float half;
    if (y >= base) {
      const float dy = (y - base) / radius;
      half = dy >= 1.0f ? 0.0f : radius * std::sqrt(1.0f - dy * dy);
    } else {
      half = y <= tip ? 0.0f : radius * (y - tip) / (base - tip);
    }
    if (half <= 0.0f) return 0.0f;
    const float edge = 1.0f - std::fabs(x - cx) / half;
    const float core = softDisc(x, y, 0.0f, base, 0.45f);
    return std::max(smooth(edge) * 0.8f, core);
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: particle_atlas <output file>\n");
    return 2;
  }
  std::vector<std::uint8_t> pixels(std::size_t(kTexture) * kTexture * 4, 0);
  int nextCell = 0;
  // Draws the shapes into consecutive cells; the frames' rectangles.
  auto draw = [&](const std::vector<Shape>& shapes) {
    std::vector<guiParticleAtlasFrame> frames;
    for (const Shape& shape : shapes) {
      const int cx = (nextCell % kColumns) * kCell, cy = (nextCell / kColumns) * kCell;
      ++nextCell;
      for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
          const float fx = (static_cast<float>(x) + 0.5f) / kCell * 2.0f - 1.0f;
          const float fy = (static_cast<float>(y) + 0.5f) / kCell * 2.0f - 1.0f;
          const float a = std::clamp(shape(fx, fy), 0.0f, 1.0f);
          std::uint8_t* p = &pixels[(std::size_t(cy + y) * kTexture + std::size_t(cx + x)) * 4];
          p[0] = p[1] = p[2] = 255;
          p[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
        }
      const float t = static_cast<float>(kTexture);
      frames.push_back({cx / t, cy / t, (cx + kCell) / t, (cy + kCell) / t});
    }
    return frames;
  };
  std::vector<guiParticleAtlasImage> images;
  images.push_back({"dot", draw({dot})});
  images.push_back({"spark", draw({spark(0), spark(1), spark(2), spark(3)})});
  images.push_back({"smoke", draw({smoke(0), smoke(1), smoke(2), smoke(3)})});
  images.push_back({"flame", draw({flame(0), flame(1), flame(2), flame(3)})});

  guiParticleAtlasWriter writer(kTexture, kTexture, std::move(pixels));
  for (const guiParticleAtlasImage& image : images)
    if (!writer.addImage(image)) {
      std::fprintf(stderr, "particle_atlas: image \"%s\" refused\n", image.name.c_str());
      return 1;
    }
  const std::vector<std::uint8_t> bytes = writer.write();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "particle_atlas: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
