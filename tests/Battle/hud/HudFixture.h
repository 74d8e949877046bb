// The battle HUD over the battle fixture's real services: the bundled HUD
// layouts and atlases copied into the data folder, frames drawn through the
// recording device (quads read back) or the real OpenGL backend (pixels), and
// screenshots written as PNG pictures when GAME_SCREENSHOT_DIR is set.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "../BattleFixture.h"
#include "../DrawnQuads.h"
#include "Gfx/render/gfxRenderer.h"

namespace hudtest {

class HudFixture : public battletest::BattleFixture {
 protected:
  // The HUD's pictures and the bundled layouts named.
  void copyHudData(std::initializer_list<const char*> layouts) {
    for (const char* name : {"atlases/ui.png", "atlases/icons.png", "atlases/units.png",
                             "atlases/effects.png", "atlases/hud.png"})
      copyBundled(name);
    for (const char* name : layouts) copyBundled(name);
  }
  // Starts a frame with the screen cleared to a dark green.
  void beginDraw() {
    if (recorder()) recorder()->clearCalls();
    m_renderer->beginFrame();
    m_renderer->clear(0.2f, 0.3f, 0.15f, 1.0f);
  }
  std::vector<battletest::DrawnQuad> endDrawQuads() {
    m_renderer->endFrame();
    return recorder() ? battletest::drawnQuads(*recorder()) : std::vector<battletest::DrawnQuad>();
  }
  test::BackBuffer endDrawPixels(const char* screenshot = nullptr) {
    m_renderer->endFrame();
    test::BackBuffer frame = test::readBackBuffer(m_graphics->getDevice(), 1024);
    if (const char* dir = std::getenv("GAME_SCREENSHOT_DIR"); dir && screenshot) {
      std::ofstream out(std::string(dir) + "/" + screenshot + ".ppm", std::ios::binary);
      out << "P6\n" << frame.width << " " << frame.height << "\n255\n";
      for (std::uint32_t p : frame.pixels) {
        const char rgb[3] = {char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF)};
        out.write(rgb, 3);
      }
    }
    return frame;
  }
};

}  // namespace hudtest
