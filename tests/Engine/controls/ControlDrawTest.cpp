// Controls drawn by the frame's draw pass through the graphics device's
// batches: in depth order, batched on the recording device, and as pixels on
// the real OpenGL backend.
#include <cstdlib>

#include "../graphics/GraphicsFixture.h"
#include "Engine/cXML.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "logic/cLogic.h"
#include "ui/ViewRegistry.h"
#include "ui/cControl.h"
#include "ui/cScavenger.h"

namespace {

using Engine::cControl;

// Owns the controls a test creates, so a test only describes them by attributes and calls
// drawFrame().
class ControlDrawTest : public gfxtest::GraphicsFixture {
 protected:
  void TearDown() override {
    // Controls are discarded and freed before the base fixture shuts down the graphics they were
    // drawn with.
    for (cControl* c : m_controls) Engine::cScavenger::discard(c);
    Engine::cScavenger::freeDiscarded();
    GraphicsFixture::TearDown();
  }
  cControl* control(const std::string& attributes) {
    const std::string text = "<c Visible=\"1\" " + attributes + "/>";
    // The node dies when this function returns, so load() has to take all it needs from it.
    Engine::cXML node(text.data(), text.size());
    auto* c = new cControl();
    c->load(&node);
    m_controls.push_back(c);
    return c;
  }
  // A failed ASSERT here leaves only this helper, not the calling test, which goes on to its own
  // checks.
  void drawFrame() {
    ASSERT_TRUE(m_graphics->beginFrame());
    Engine::drawPass(&Engine::cLogic::drawControl);
    ASSERT_TRUE(m_graphics->endFrame());
  }
  std::vector<cControl*> m_controls;
};

TEST_F(ControlDrawTest, EqualVisibleControlsShareOneDrawCall) {
  // The backend is chosen before start(), and the cast to RecordingDevice below relies on this
  // choice.
  pf::selectBackend(pf::Backend::Headless);
  start("width=\"160\" height=\"120\"");
  control("position=\"100,40\" size=\"20,20\" deep=\"2\"");
  control("position=\"40,40\" size=\"20,20\" deep=\"1\"");
  cControl* hidden = control("position=\"40,80\" size=\"20,20\"");
  // The helper makes every control visible, so this one is hidden by hand. If it were drawn, the
  // batch would hold six triangles instead of four.
  hidden->hide();
  auto& device = *static_cast<pf::gfx::RecordingDevice*>(m_graphics->getDevice());
  // Drops what was recorded during startup, so that only the calls of one frame are counted.
  device.clearCalls();
  drawFrame();
  std::vector<pf::gfx::Call> draws;
  for (const auto& c : device.calls())
    if (c.kind == pf::gfx::CallKind::DrawIndexedPrimitive) draws.push_back(c);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].b, 4u);  // two quads, four triangles
  EXPECT_EQ(draws[0].e, 8u);
}

TEST_F(ControlDrawTest, LayoutLandsOnItsPixels) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  pf::selectBackend(pf::Backend::Sdl);
  start("width=\"160\" height=\"120\"", "<graphics back_color=\"FFFF0000\"/>");
  if (!m_graphics->hasPixels()) GTEST_SKIP() << "no OpenGL context here";
  // Green lies over blue where they overlap; the half-transparent white one
  // blends over the background.
  control("position=\"60,40\" size=\"40,40\" color=\"FF00FF00\" deep=\"1\"");
  // Created after the green one but with a lower deep, so depth and not creation order decides.
  // Positions are centres: green covers x 40 to 80, blue 20 to 60.
  control("position=\"40,40\" size=\"40,40\" color=\"FF0000FF\" deep=\"0\"");
  control("position=\"120,90\" size=\"30,30\" color=\"FFFFFFFF\" alpha=\"0.5\" deep=\"0\"");
  drawFrame();
  std::vector<std::uint32_t> p;
  std::uint32_t w = 0, h = 0;
  ASSERT_EQ(m_graphics->getDevice()->readBackBuffer(p, w, h), pf::gfx::Result::Ok);
  ASSERT_EQ(w, 160u);
  auto at = [&](int x, int y) { return p[static_cast<std::size_t>(y) * w + x]; };
  // Compares the three low bytes with a tolerance of 4 each, as blending may round differently.
  // The top byte, alpha, is ignored.
  auto near = [](std::uint32_t a, std::uint32_t b) {
    for (int s = 0; s < 24; s += 8)
      if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 4) return false;
    return true;
  };
  EXPECT_TRUE(near(at(25, 40), 0xFF0000FFu)) << std::hex << at(25, 40);
  // x 55 lies in the overlap of 40 to 60, where green must win.
  EXPECT_TRUE(near(at(55, 40), 0xFF00FF00u)) << std::hex << at(55, 40);
  EXPECT_TRUE(near(at(75, 40), 0xFF00FF00u)) << std::hex << at(75, 40);
  // White at half alpha over red keeps red at 255 and lifts green and blue to about 128, which is
  // 0x80.
  EXPECT_TRUE(near(at(120, 90), 0xFFFF8080u)) << std::hex << at(120, 90);
  EXPECT_TRUE(near(at(150, 10), 0xFFFF0000u)) << std::hex << at(150, 10);
}

}  // namespace
