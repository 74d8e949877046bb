// Passive widgets: texts with prefix and suffix, the pulsing urgent text,
// images and animations (recording device).
#include <memory>

#include "Gfx/sprite/gfxAnimation2.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/widgets/guiAnimation.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiText.h"
#include "WidgetFixture.h"

namespace {

// Builds texts, images and animations from small XML nodes and checks the state they report: text,
// colour, alpha, position and frame number. The headless backend is started before each test body,
// so it is running when the first widget is constructed. Some tests call a widget directly; those
// about clicks and playback put it in a guiManager and run frame(), which brings it the pointer
// and the elapsed time. A widget whose named child is absent from the node stays usable but empty.
class TextImageTest : public widgettest::WidgetFixture {
 protected:
  void SetUp() override { startWidgets(pf::Backend::Headless); }
};

TEST_F(TextImageTest, TextIsWrappedInItsPrefixAndSuffix) {
  auto doc = xml("<t localized=\"0\" string_before=\"x\" string_after=\"!\" deep=\"3\"/>");
  guiText text(1, doc.get());
  EXPECT_EQ(text.m_depth, 3.0f);
  text.setText(L"5");
  EXPECT_EQ(text.getText(), L"x5!");
  text.setText(L"");
  EXPECT_EQ(text.getText(), L"x!");
  text.setStringBefore(L"y");
  EXPECT_EQ(text.getText(), L"x!");  // shows at the next setText
  text.setText(L"1");
  EXPECT_EQ(text.getText(), L"y1!");
  // Even its own position is no hit, so a text cannot catch a click.
  EXPECT_FALSE(text.hitTest(text.getPosition()));

  // A missing child: logged, no font, and every operation still answers.
  guiText missing(2, doc.get(), "nothing");
  missing.setText(L"z");
  missing.draw();
  // Without its node the text ignores setText, and the prefix and suffix of the parent node are
  // not used either.
  EXPECT_EQ(missing.getText(), L"");
  EXPECT_EQ(missing.getAnchor(), 0);
  EXPECT_NE(m_log.find("(EE) guiText, not found: nothing"), std::string::npos);

  // More texts missing from the same node (a damaged layout) add no line;
  // one missing from another node does.
  guiText alsoMissing(3, doc.get(), "nothing_either");
  EXPECT_EQ(m_log.find("nothing_either"), std::string::npos) << m_log;
  auto other = xml("<t/>");
  guiText elsewhere(4, other.get(), "elsewhere");
  EXPECT_NE(m_log.find("(EE) guiText, not found: elsewhere"), std::string::npos) << m_log;
}

TEST_F(TextImageTest, UrgentTextPulsesItsAlphaAsATriangleWave) {
  struct Row {
    const char* color;
    std::uint32_t rgb;
  };
  // The same red with and without an alpha byte: the pulse replaces the 80, so both rows expect
  // equal alphas.
  for (const Row& row : {Row{"FF0000", 0xFF0000u}, Row{"80FF0000", 0xFF0000u}}) {
    auto doc = xml(std::string("<t localized=\"0\" speed=\"2\" color=\"") + row.color + "\"/>");
    guiTextUrgent text(1, doc.get());
    std::vector<std::uint32_t> alphas;
    for (int i = 0; i < 5; ++i) {
      text.update(0.25f);
      const std::uint32_t color = *text.getFont()->getColor();
      EXPECT_EQ(color & 0xFFFFFFu, row.rgb) << row.color;
      alphas.push_back(color >> 24);
    }
    // Each update moves the alpha by 2 * 0.25 = 0.5, and half of 255 is cut to 127. The first
    // update still shows full alpha; the next four go down to 0 and back, one cycle per second.
    EXPECT_EQ(alphas, (std::vector<std::uint32_t>{255, 127, 0, 127, 255})) << row.color;
    // A colour set from outside does not last: the next update writes the layout's red again.
    text.setColor(0xFF00FF00u);
    text.update(0.25f);
    EXPECT_EQ(*text.getFont()->getColor() & 0xFFFFFFu, row.rgb);
    text.clear();
    EXPECT_EQ(text.getAlpha(), 1.0f);
  }
}

TEST_F(TextImageTest, ImagesNeverTakeThePointer) {
  guiManager manager;
  auto buttonDoc =
      xml("<b deep=\"1\"><button><out texture=\"gui/button_out.png\" rect=\"0,0,16,16\" "
          "position=\"10,10\"/></button></b>");
  auto imageDoc =
      xml("<i deep=\"5\" texture=\"gui/lamp.png\" rect=\"0,0,16,16\" position=\"10,10\"/>");
  auto textDoc = xml("<t deep=\"6\" localized=\"0\" position=\"10,10\"/>");
  manager.addObject(new guiButton(1, buttonDoc.get()));
  auto* image = new guiImage(2, imageDoc.get());
  manager.addObject(image);
  manager.addObject(new guiText(3, textDoc.get()));
  m_pointer->press(12, 12);
  frame(manager);
  m_pointer->release();
  // The button covers 10 to 26 on both axes and lies lowest, at depth 1. The image and the text
  // above it at (12, 12) let the click through, unlike a disabled widget, which would block it.
  EXPECT_EQ(frame(manager), 1);

  image->setColor(0x80102030u);
  EXPECT_EQ(*image->getSprite()->getColor(), 0x80102030u);
  gfxSprite* same = image->getSprite();
  // Setting the sprite it already has must keep it; freeing the old one first would leave a
  // dangling pointer.
  image->setSprite(same);
  EXPECT_EQ(image->getSprite(), same);
  guiImage none(4, imageDoc.get(), "missing");
  none.draw();
  EXPECT_EQ(none.getPosition(), Engine::cVector2(0, 0));
}

TEST_F(TextImageTest, AnimationPlaysByItselfButOnlyAdvancesWithItsManager) {
  auto doc = xml("<a texture=\"gui/panel.png\" rect=\"0,0,4,4\" frames=\"4\" fps=\"10\"/>");
  guiManager manager;
  auto* animation = new guiAnimation(1, doc.get());
  manager.addObject(animation);
  ASSERT_NE(animation->getAnimation(), nullptr);
  EXPECT_TRUE(animation->getAnimation()->isPlaying());
  EXPECT_EQ(animation->getAnimation()->getFrame(), 0);
  frame(manager, nullptr, 0.15f);
  // At 10 fps a frame lasts 0.1 s, so 0.15 s reaches frame 1 and frame 2 would need 0.2 s.
  EXPECT_EQ(animation->getAnimation()->getFrame(), 1);
}

}  // namespace
