// The shipped message box and add-stars dialog drawn at 1024 x 768 through the
// real OpenGL backend: centred, their texts on the paper. With
// GAME_SCREENSHOT_DIR set, each frame is also written there as a PPM picture
// for a person to look at.
#include <cstdlib>
#include <fstream>
#include <string>

#include "Gui/widgets/guiText.h"
#include "Widgets/cAddStarsDialog.h"
#include "Widgets/cMessageBox.h"
#include "Widgets/cStarsDialog.h"
#include "WidgetsFixture.h"

namespace {

class ShippedDialogsPixelTest : public widgetstest::WidgetsFixture {
 protected:
  void SetUp() override {
    for (const char* layout : {"game/confirmation_nomoney.xml", "game/confirmation_nostars.xml",
                               "game/confirmation_nocoins.xml"})
      copyBundled(layout);
    if (!startGameWidgets(true)) GTEST_SKIP() << "no OpenGL context here";
  }
  // Draws the dialog over a sand-coloured screen.
  test::BackBuffer shoot(cDialog& dialog, const char* name) {
    m_renderer->beginFrame();
    m_renderer->clear(0.84f, 0.75f, 0.54f, 1);
    m_renderer->applyViewTransform();
    dialog.draw();
    m_renderer->endFrame();
    test::BackBuffer frame = test::readBackBuffer(m_graphics->getDevice(), 1024);
    if (const char* dir = std::getenv("GAME_SCREENSHOT_DIR")) {
      std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
      out << "P6\n" << frame.width << " " << frame.height << "\n255\n";
      for (std::uint32_t p : frame.pixels) {
        const char rgb[3] = {char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF)};
        out.write(rgb, 3);
      }
    }
    return frame;
  }
  // Pixels in the rectangle darker than 0x60 in every channel: ink on paper.
  static int inkPixels(const test::BackBuffer& frame, int x0, int y0, int x1, int y1) {
    int ink = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::uint32_t p = frame.at(x, y);
        ink += ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
      }
    return ink;
  }
};

TEST_F(ShippedDialogsPixelTest, TheAddStarsDialogShowsItsCountCentred) {
  cAddStarsDialog stars;
  stars.setStarCount(25);
  stars.show(true);
  ASSERT_TRUE(stars.isShown()) << m_log;
  auto* text = dynamic_cast<guiText*>(stars.findGuiObject(cAddStarsDialog::kTextId));
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->getText().find(L"received 25 stars"), std::wstring::npos);
  EXPECT_EQ(stars.getPosition(), Engine::cVector2(272, 224));
  const test::BackBuffer frame = shoot(stars, "addstars");
  // The panel's frame starts where centring puts it; outside it, the screen.
  EXPECT_FALSE(test::nearColor(frame.at(272 + 4, 384), frame.at(10, 10), 8));
  EXPECT_FALSE(test::nearColor(frame.at(272 + 480 - 4, 384), frame.at(10, 10), 8));
  EXPECT_TRUE(test::nearColor(frame.at(272 - 4, 384), frame.at(10, 10), 0));
  EXPECT_TRUE(test::nearColor(frame.at(272 + 480 + 3, 384), frame.at(10, 10), 0));
  // The text is written on the paper inset.
  EXPECT_GT(inkPixels(frame, 272 + 56, 224 + 120, 272 + 424, 224 + 216), 300);
}

TEST_F(ShippedDialogsPixelTest, TheMessageBoxShowsItsTextCentred) {
  cMessageBox box;
  box.setText(L"The tournament has ended. Your score was sent to the board.", 0);
  box.show(true);
  EXPECT_EQ(box.getPosition(), Engine::cVector2(272, 240));
  const test::BackBuffer frame = shoot(box, "messagebox");
  EXPECT_TRUE(test::nearColor(frame.at(272 - 4, 384), frame.at(10, 10), 0));
  EXPECT_FALSE(test::nearColor(frame.at(272 + 4, 384), frame.at(10, 10), 8));
  EXPECT_GT(inkPixels(frame, 272 + 56, 240 + 48, 272 + 424, 240 + 176), 300);
}

// The shipped currency confirmations, centred, their text on the paper and
// their one centred button when the player is short.
TEST_F(ShippedDialogsPixelTest, TheCurrencyConfirmationsShowTheirAmounts) {
  for (const char* name : {"nomoney", "nostars", "nocoins"}) {
    SCOPED_TRACE(name);
    const std::string layout = std::string("game/confirmation_") + name + ".xml";
    cStarsDialog dialog(layout.c_str(), 150, 100);
    dialog.show(true);
    ASSERT_TRUE(dialog.isLoaded()) << m_log;
    EXPECT_EQ(dialog.getPosition(), Engine::cVector2(272, 224));
    const test::BackBuffer frame = shoot(dialog, name);
    EXPECT_GT(inkPixels(frame, 272 + 56, 224 + 120, 272 + 424, 224 + 216), 300);
    // The centred button covers the middle of the bottom row; the left
    // button's place shows the panel.
    EXPECT_FALSE(
        test::nearColor(frame.at(272 + 240, 224 + 260), frame.at(272 + 100, 224 + 290), 8));
  }
}

}  // namespace
