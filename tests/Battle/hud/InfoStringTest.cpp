// The dot-matrix announcement over real layout and mask files: which symbols
// a text takes, the flight in, the rest in the middle and the flight out, and
// a mask file of the wrong size.
#include <gtest/gtest.h>

#include "Battle/hud/cInfoString.h"
#include "HudFixture.h"

namespace {

// Symbols "05A" of 5 x 2 dots; every dot of row 0 lit, row 1 unlit.
std::string infoMask(std::size_t bytes) {
  std::string mask(15, '\0');
  mask += std::string(15, '\1');
  mask.resize(bytes, '\1');
  return mask;
}

class InfoStringTest : public hudtest::HudFixture {
 protected:
  void start(std::size_t maskBytes, const char* size = "width=\"5\" height=\"2\"") {
    copyHudData({});
    writeData("game/infostring.xml",
              std::string("<i><dot texture=\"hud/dot.png\" rect=\"0,0,12,12\" dots_delta=\"8\""
                          " amplitude=\"3\"/><font ") +
                  size + " symbols=\"05A\" file=\"game/m.mask\"/></i>");
    writeData("game/m.mask", infoMask(maskBytes));
    ASSERT_TRUE(startBattle());
  }
};

TEST_F(InfoStringTest, NumbersTakeTwoDigitsAndUnknownCharactersAreDropped) {
  start(30);
  cInfoString info;
  info.setNumber(5);
  ASSERT_EQ(info.getText().size(), 2u);
  EXPECT_EQ(info.getText()[0].getColumn(), 0);
  EXPECT_EQ(info.getText()[1].getColumn(), 5);
  info.setText("%s-%d", "A", 50);
  ASSERT_EQ(info.getText().size(), 3u);
  EXPECT_EQ(info.getText()[0].getColumn(), 10);
}

TEST_F(InfoStringTest, FliesInRestsOneSecondAndFliesOutUntilNothingIsLeft) {
  start(30);
  cInfoString info;
  info.setText("A50");
  EXPECT_TRUE(info.isVisible());
  EXPECT_FLOAT_EQ(info.getX(), 1024.0f);
  info.update(0.05f);
  EXPECT_FLOAT_EQ(info.getX(), 1024.0f - 45.0f);
  int steps = 1;
  while (info.getState() == cInfoString::kFlyingIn && steps < 100) {
    info.update(0.05f);
    ++steps;
  }
  // (1024 - 15 columns x 8) / 2.
  EXPECT_FLOAT_EQ(info.getX(), 452.0f);
  for (int i = 0; i < 19; ++i) info.update(0.05f);
  EXPECT_EQ(info.getState(), cInfoString::kPausing);
  info.update(0.06f);
  EXPECT_EQ(info.getState(), cInfoString::kFlyingOut);
  // Three symbols of three lit dots in row 0 each... drawn while on screen.
  beginDraw();
  info.draw();
  EXPECT_EQ(endDrawQuads().size(), 15u);
  while (info.getX() + 15 * 8 > 0.0f) info.update(0.05f);
  beginDraw();
  info.draw();
  EXPECT_TRUE(endDrawQuads().empty());
  EXPECT_FALSE(info.isVisible());
  const float x = info.getX();
  info.update(0.05f);
  EXPECT_EQ(info.getX(), x);
}

TEST_F(InfoStringTest, AMaskOneByteShortIsReportedAndLeavesItsLastDotUnlit) {
  start(29);
  cInfoString info;
  EXPECT_TRUE(logged("Font mask 'game/m.mask' size should be 30"));
  EXPECT_TRUE(info.isLit(0, 0));
  EXPECT_FALSE(info.isLit(14, 1));
}

TEST_F(InfoStringTest, AHugeMaskIsRefusedAndDrawsNothing) {
  start(30, "width=\"2000000\" height=\"2000000\"");
  cInfoString info;
  info.setText("05");
  EXPECT_TRUE(info.getText().empty());
  beginDraw();
  info.draw();
  EXPECT_TRUE(endDrawQuads().empty());
}

}  // namespace
