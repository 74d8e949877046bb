// A fixture screen with one of each special button (glow button and check
// box, bonus button and check box, mail button, pack button) drawn with the
// bundled UI kit at 1024 x 768 through the real OpenGL backend; the picture
// is written to the build folder. The standard start-up makes none of them.
// Layout: tests/fixtures/widgets/special_buttons.xml.
#include <numbers>

#include "../../Widgets/GameWidgetFixture.h"
#include "GameDriver.h"
#include "Gui/widgets/cGlow.h"
#include "Progress/cGameState.h"
#include "Widgets/cBonusButton.h"
#include "Widgets/cBonusCheckBox.h"
#include "Widgets/cGlowButton.h"
#include "Widgets/cGlowCheckBox.h"
#include "Widgets/cMailButton.h"
#include "Widgets/cPackButton.h"

namespace {

class SpecialButtonsScreenTest : public slidertest::GameWidgetFixture {
 protected:
  bool startWithBundledKit() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (const char* name :
         {"atlases/ui.png", "atlases/icons.png", "fonts/small.font", "fonts/small.png"})
      writeData(name, test::readFile(test::sourceDir() + "/data/" + name));
    startGame(pf::Backend::Sdl, 1024, 768);
    // The fixture starts with an empty substitution table: the bundled one wins.
    writeData("textures.xml", test::readFile(test::sourceDir() + "/data/textures.xml"));
    delete cTextureSubstitutions::getInstance();
    // Forget the document read at start, so the table reads the bundled file.
    delete m_resources->findResource("textures.xml");
    return m_graphics->hasPixels();
  }
};

TEST_F(SpecialButtonsScreenTest, OneOfEachDrawsInTheKitLook) {
  if (!startWithBundledKit()) GTEST_SKIP() << "no OpenGL context here";
  auto doc = layout("special_buttons.xml");
  guiManager screen;
  auto* glowButton = new cGlowButton(1, doc.get(), "glow_button");
  glowButton->setGlowEnabled(true);
  glowButton->getWidgetGlow()->m_phase = std::numbers::pi_v<float> / 2;
  screen.addObject(glowButton);
  auto* glowCheck = new cGlowCheckBox(2, doc.get(), "glow_check");
  screen.addObject(glowCheck);
  screen.addObject(new cBonusButton(3, doc.get(), "bonus"));
  auto* bonusCheck = new cBonusCheckBox(4, doc.get(), "bonus_check");
  bonusCheck->setChecked(true);
  screen.addObject(bonusCheck);
  auto* mail = new cMailButton(5, doc.get(), "mail");
  EXPECT_EQ(mail->getMessageFile(), "mail/subscribe.xml");
  screen.addObject(mail);
  auto* pack = new cPackButton(6, doc.get(), "pack");
  pack->setPlusShown(true);
  pack->setProgressShown(true);
  pack->setProgress(0.25f);
  screen.addObject(pack);

  m_renderer->beginFrame();
  m_renderer->clear(0.36f, 0.42f, 0.21f, 1);
  m_renderer->applyViewTransform();
  screen.draw();
  m_renderer->flush();
  m_renderer->endFrame();
  test::Screenshot shot;
  ASSERT_EQ(m_graphics->getDevice()->readBackBuffer(shot.pixels, shot.width, shot.height),
            pf::gfx::Result::Ok);
  shot.savePng(std::string(GAME_BINARY_DIR) + "/special_buttons.png");
  const auto at = [&](int x, int y) { return shot.pixels[std::size_t(y) * shot.width + x]; };
  const std::uint32_t background = at(900, 700);
  struct Probe {
    int x, y;
    const char* what;
  };
  for (const Probe& p : {Probe{110, 110, "glow button"}, Probe{116, 212, "glow check box"},
                         Probe{110, 286, "bonus button"}, Probe{116, 388, "bonus check box"},
                         Probe{110, 462, "mail button"}, Probe{410, 110, "pack button"},
                         Probe{540, 140, "pack progress"}})
    EXPECT_FALSE(test::nearColor(at(p.x, p.y), background, 8)) << p.what << " not drawn";
  // The glow at full strength lifts the amber button towards white.
  EXPECT_GT(int((at(110, 110) >> 8) & 0xFF), 0xE0) << std::hex << at(110, 110);
}

}  // namespace
