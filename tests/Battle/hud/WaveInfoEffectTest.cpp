// The wave number effect over real digit layouts: the zoom and fade phases,
// times of 0 from the file, two digits centred as a pair, the drawn alpha,
// and digits that have no picture.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Battle/hud/cWaveInfoEffect.h"
#include "HudFixture.h"

namespace {

std::string digitsLayout(const std::string& prefs, int count = 10) {
  std::string out = "<d>" + prefs + "<digits>";
  for (int i = 0; i < count; ++i)
    out += "<n" + std::to_string(i) + " name=\"" + std::to_string(i) + "\" texture=\"hud/digit_" +
           std::to_string(i) + ".png\" rect=\"0,0,64,96\"/>";
  return out + "</digits></d>";
}

class WaveInfoEffectTest : public hudtest::HudFixture {
 protected:
  void start(const std::string& layout) {
    copyHudData({});
    copyBundled("atlases/hud.png");
    writeData("game/digits.xml", layout);
    ASSERT_TRUE(startBattle());
  }
};

// Rows: the prefs and the seconds until the zoom passes 1 (with the defaults
// sin(t) x 2 = 1 at t = pi / 6).
struct ZoomRow {
  const char* prefs;
  float flatAt;
};

class WaveInfoZoomTest : public WaveInfoEffectTest,
                         public ::testing::WithParamInterface<ZoomRow> {};

TEST_P(WaveInfoZoomTest, ZoomReachingOneStartsTheFlatPhaseWithAlphaAtMostOne) {
  start(digitsLayout(GetParam().prefs));
  cWaveInfoEffect effect;
  effect.show(3);
  float t = 0.0f;
  while (effect.getState() == cWaveInfoEffect::kAppearing && t < 5.0f) {
    effect.update(0.01f);
    t += 0.01f;
  }
  EXPECT_NEAR(t, GetParam().flatAt, 0.011f);
  EXPECT_LE(effect.getAlpha(), 1.0f);
  EXPECT_GE(effect.getScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, WaveInfoZoomTest,
    ::testing::Values(ZoomRow{"", 0.5236f}, ZoomRow{"<prefs alpha_time_up=\"0.25\"/>", 0.5236f},
                      ZoomRow{"<prefs scale_factor=\"1\" scale_time=\"0.5\"/>", 0.7854f}));

TEST_F(WaveInfoEffectTest, TimesOfZeroEndTheirPhasesAtOnce) {
  start(digitsLayout(
      "<prefs scale_time=\"0\" alpha_time_up=\"0\" flat_time=\"0\" alpha_time_down=\"0\"/>"));
  cWaveInfoEffect effect;
  effect.show(4);
  effect.update(0.016f);
  EXPECT_EQ(effect.getState(), cWaveInfoEffect::kFlat);
  EXPECT_FLOAT_EQ(effect.getAlpha(), 1.0f);
  effect.update(0.016f);
  EXPECT_EQ(effect.getState(), cWaveInfoEffect::kFading);
  effect.update(0.016f);
  EXPECT_EQ(effect.getState(), cWaveInfoEffect::kIdle);
  EXPECT_TRUE(std::isfinite(effect.getScale()));
}

TEST_F(WaveInfoEffectTest, TwoDigitsAreCentredAsAPairAndARestartBeginsAtZero) {
  start(digitsLayout("<prefs scale_factor=\"1\" scale_time=\"0.1\"/>"));
  cWaveInfoEffect effect;
  effect.show(12);
  for (int i = 0; i < 20; ++i) effect.update(0.016f);
  beginDraw();
  effect.draw();
  const auto quads = endDrawQuads();
  ASSERT_EQ(quads.size(), 2u);
  // Two 64 x 96 digits at scale 1: 128 wide, from 448 to 576, top at 336.
  EXPECT_NEAR(quads[0].corner[0].x, 448.0f, 0.5f);
  EXPECT_NEAR(quads[1].corner[0].x, 512.0f, 0.5f);
  EXPECT_NEAR(quads[1].corner[3].x, 576.0f, 0.5f);
  EXPECT_NEAR(quads[0].corner[0].y, 336.0f, 0.5f);
  effect.show(7);
  EXPECT_EQ(effect.getScale(), 0.0f);
  EXPECT_EQ(effect.getAlpha(), 0.0f);
  EXPECT_EQ(effect.getState(), cWaveInfoEffect::kAppearing);
}

// The fade-in may run past 1 before the zoom does (the effect's alpha is
// cut back only when the flat phase starts); the digits must be drawn at
// full strength then, never with the alpha wrapped round to near nothing.
TEST_F(WaveInfoEffectTest, DrawnAlphaRisesThenFallsWithoutWrapping) {
  start(digitsLayout("<prefs alpha_time_up=\"0.25\"/>"));
  cWaveInfoEffect effect;
  effect.show(8);
  float last = 0.0f;
  bool fading = false;
  for (int frame = 0; frame < 400 && !(frame > 0 && effect.getState() == cWaveInfoEffect::kIdle);
       ++frame) {
    effect.update(0.016f);
    beginDraw();
    effect.draw();
    const auto quads = endDrawQuads();
    if (quads.empty()) continue;
    const float alpha = quads.front().alpha();
    SCOPED_TRACE("frame " + std::to_string(frame) + ", effect alpha " +
                 std::to_string(effect.getAlpha()));
    fading = fading || effect.getState() == cWaveInfoEffect::kFading;
    if (fading) {
      EXPECT_LE(alpha, last);
    } else {
      EXPECT_GE(alpha, last);
    }
    last = alpha;
  }
  EXPECT_EQ(effect.getState(), cWaveInfoEffect::kIdle);
}

TEST_F(WaveInfoEffectTest, DigitsWithoutAPictureAreSkipped) {
  // Five digits: slots 0..4; a second child named 7 lands in slot 2, taken.
  std::string layout = digitsLayout("<prefs scale_time=\"0.1\"/>", 4);
  layout.insert(layout.find("</digits>"),
                "<z7 name=\"7\" texture=\"hud/digit_7.png\" rect=\"0,0,64,96\"/>");
  start(layout);
  cWaveInfoEffect effect;
  EXPECT_TRUE(logged("(WW) Digit 2 already defined"));
  EXPECT_EQ(effect.getDigit(4), nullptr);
  effect.show(1895);
  for (int i = 0; i < 10; ++i) effect.update(0.016f);
  beginDraw();
  effect.draw();
  EXPECT_EQ(endDrawQuads().size(), 1u);  // only the 1
}

// A digit entry whose name lands on a slot already taken (the same name
// twice, or a name that is text, negative or too large, read as the slot of
// its number modulo the count): one line naming the file and the entry left
// out, and the slot keeps its first picture.
struct NameRow {
  const char* name;
  int slot;
};

void PrintTo(const NameRow& row, std::ostream* out) { *out << "name " << row.name; }

class WaveInfoDigitNameTest : public WaveInfoEffectTest,
                              public ::testing::WithParamInterface<NameRow> {};

TEST_P(WaveInfoDigitNameTest, AnEntryForATakenSlotIsLeftOutWithALineNamingTheFile) {
  // Nine digits and the entry: ten slots.
  std::string layout = digitsLayout("", 9);
  layout.insert(layout.find("</digits>"),
                std::string("<z name=\"") + GetParam().name +
                    "\" texture=\"hud/digit_7.png\" rect=\"0,0,32,48\"/>");
  start(layout);
  m_log.clear();
  cWaveInfoEffect effect;
  const std::string line = "(WW) Digit " + std::to_string(GetParam().slot) +
                           " already defined in 'game/digits.xml'; <z> is left out";
  std::vector<std::string> problems;
  std::istringstream log(m_log);
  for (std::string text; std::getline(log, text);)
    if (text.rfind("(WW)", 0) == 0 || text.rfind("(EE)", 0) == 0) problems.push_back(text);
  EXPECT_EQ(problems, std::vector<std::string>{line});
  EXPECT_NE(effect.getDigit(GetParam().slot), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Names, WaveInfoDigitNameTest,
                         ::testing::Values(NameRow{"1", 1}, NameRow{"abc", 0}, NameRow{"-1", 5},
                                           NameRow{"99999999999", 0}));

}  // namespace
