// Wave trails built from their style file and run over real paths: refused
// styles, the head's window, and one path after the other.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "Battle/cWaveTrails.h"
#include "BattleFixture.h"
#include "Gfx/render/gfxRenderer.h"

namespace {

using TrailAttributes = std::map<std::string, std::string>;

// Untextured sprites: each drawn sprite is one quad in the renderer's batch.
// The overrides replace the active air style's attributes (an empty value
// leaves the attribute out).
std::string trailFile(const TrailAttributes& airOverrides = {}, const std::string& dropped = "") {
  std::string out = "<t>";
  for (const char* name : {"air_sprite", "not_active_air", "ground_sprite", "not_active_ground"}) {
    if (dropped == name) continue;
    TrailAttributes attributes = {{"rect", "0,0,8,8"},
                                  {"trail_speed", "100"},
                                  {"sprite_step", "20"},
                                  {"distance_to_min_alpha", "30"},
                                  {"delta_to_next_trail", "40"}};
    if (name == std::string("air_sprite"))
      for (const auto& [key, value] : airOverrides) attributes[key] = value;
    out += std::string("<") + name;
    for (const auto& [key, value] : attributes)
      if (!value.empty()) out += " " + key + "=\"" + value + "\"";
    out += "/>";
  }
  return out + "</t>";
}

std::unique_ptr<cPath> straight(float y, float length) {
  auto path = std::make_unique<cPath>(4);
  for (int i = 0; i < 4; ++i) path->addBasePoint(Engine::cVector2(length * i / 3.0f, y));
  path->build();
  return path;
}

class WaveTrailsTest : public battletest::BattleFixture {
 protected:
  void start(const std::string& file) {
    writeData("game/worlds.xml", battletest::catalogue());
    writeData("game/wave_trails.xml", file);
    ASSERT_TRUE(startBattle());
    m_renderer->init(4096, 1024, 768);
  }
  // Quads the call queued.
  template <class F>
  int quadsOf(F&& draw) {
    m_renderer->beginFrame();
    draw();
    const int quads = m_renderer->getVertexCount() / 4;
    m_renderer->endFrame();
    return quads;
  }
};

struct RefusedRow {
  const char* name;
  std::string file;
};

class RefusedTrailsTest : public WaveTrailsTest,
                          public ::testing::WithParamInterface<RefusedRow> {};

TEST_P(RefusedTrailsTest, StaysDarkWithoutFourUsableStyles) {
  start(GetParam().file);
  cWaveTrails trails;
  auto path = straight(100, 400);
  trails.setPaths({path.get()});
  EXPECT_FALSE(trails.isActive());
  trails.update(1.0f);
  EXPECT_EQ(trails.getTime(), 0.0f);
  EXPECT_EQ(quadsOf([&] { trails.draw(); }), 0);
  EXPECT_FALSE(logged("XML error"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedTrailsTest,
    ::testing::Values(RefusedRow{"StepZero", trailFile({{"sprite_step", "0"}})},
                      RefusedRow{"StepNegative", trailFile({{"sprite_step", "-5"}})},
                      RefusedRow{"NoSpeed", trailFile({{"trail_speed", ""}})},
                      RefusedRow{"SpeedZero", trailFile({{"trail_speed", "0"}})},
                      RefusedRow{"StyleMissing", trailFile({}, "not_active_ground")},
                      RefusedRow{"NoFile", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class TrailWindowTest : public WaveTrailsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TrailWindowTest, HeadLightsWhatLiesBehindItAndAheadOnlyWhenForward) {
  // Sprites every 10 units, a window of 25 units on each side of the head:
  // two or three sprites behind it, as many ahead.
  const bool forward = GetParam();
  start(trailFile({{"sprite_step", "10"},
                   {"distance_to_min_alpha", "25"},
                   {"forward_alpha", forward ? "1" : "0"}}));
  cWaveTrails trails;
  auto path = straight(100, 600);
  const float n = static_cast<float>(path->getSampleCount());
  const int row = static_cast<int>(std::ceil(n / (20 * 1.9230769f)));  // the passive row
  const float time = (n / 2 + 25 * 1.9230769f) / (100 * 1.9230769f);   // head mid-path
  const int lit = quadsOf([&] { trails.drawTrail(path.get(), time); }) - row;
  if (forward) {
    EXPECT_GE(lit, 4);
    EXPECT_LE(lit, 6);
  } else {
    EXPECT_GE(lit, 2);
    EXPECT_LE(lit, 3);
  }
  // Before the path's start the head lights nothing.
  EXPECT_EQ(quadsOf([&] { trails.drawTrail(path.get(), 0.0f); }) - row, 0);
}

INSTANTIATE_TEST_SUITE_P(ForwardAlpha, TrailWindowTest, ::testing::Bool());

TEST_F(WaveTrailsTest, PathsRunOneAfterTheOtherThenTheTrailsGoDark) {
  start(trailFile());
  cWaveTrails trails;
  auto first = straight(100, 300);
  auto second = straight(300, 300);
  auto empty = std::make_unique<cPath>(0);
  trails.setPaths({first.get(), empty.get(), second.get()});
  ASSERT_TRUE(trails.isActive());
  const float speed = 100 * 1.9230769f;
  const float n = static_cast<float>(first->getSampleCount());
  bool nextStarted = false;
  int frames = 0;
  while (trails.isActive() && trails.getPathIndex() == 0 && frames < 1000) {
    trails.update(0.02f);
    const float before = trails.getTime();
    quadsOf([&] { trails.draw(); });
    if (!nextStarted && trails.getNextTime() == 0.0f) {
      nextStarted = true;
      // The next head starts once this one is within delta_to_next_trail of the end.
      EXPECT_GT(before * speed, n - 40 * 1.9230769f);
    }
    ++frames;
  }
  EXPECT_TRUE(nextStarted);
  // The first head ran from one window before the start to one past the end.
  EXPECT_EQ(trails.getPathIndex(), 1);
  // The empty path is passed over at once, and the last path ends the trails.
  for (int i = 0; i < 1000 && trails.isActive(); ++i) {
    trails.update(0.02f);
    quadsOf([&] { trails.draw(); });
  }
  EXPECT_FALSE(trails.isActive());
  trails.update(1.0f);
  EXPECT_EQ(quadsOf([&] { trails.draw(); }), 0);
  // A new wave starts again from its first path.
  trails.setPaths({second.get()});
  EXPECT_TRUE(trails.isActive());
  EXPECT_EQ(trails.getPathIndex(), 0);
  EXPECT_EQ(trails.getTime(), 0.0f);
}

}  // namespace
