// The quads a drawing pass handed to the device, read back from the
// recording device's draws from memory: corners, colour and alpha.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "Gfx/render/gfxVertex.h"
#include "Platform/device/gfxRecordingDevice.h"

namespace battletest {

struct DrawnQuad {
  gfxVertex corner[4];
  float alpha() const { return static_cast<float>(corner[0].color >> 24) / 255.0f; }
  float centreX() const { return (corner[0].x + corner[3].x) * 0.5f; }
  float centreY() const { return (corner[0].y + corner[3].y) * 0.5f; }
};

// Every quad of the recorded draws, in drawing order.
inline std::vector<DrawnQuad> drawnQuads(const pf::gfx::RecordingDevice& device) {
  std::vector<DrawnQuad> out;
  for (const pf::gfx::Call& call : device.calls()) {
    if (call.kind != pf::gfx::CallKind::DrawIndexedPrimitiveUP) continue;
    const std::size_t vertices = call.vertices.size() / sizeof(gfxVertex);
    for (std::size_t q = 0; q + 4 <= vertices; q += 4) {
      DrawnQuad quad;
      std::memcpy(quad.corner, call.vertices.data() + q * sizeof(gfxVertex), sizeof quad.corner);
      out.push_back(quad);
    }
  }
  return out;
}

}  // namespace battletest
