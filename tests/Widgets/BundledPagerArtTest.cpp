// The pager pieces drawn with the bundled UI kit at 1024 x 768 through the
// real OpenGL backend: the page dots show the current page in amber and the
// others in khaki, and the offer disc shows its share in amber with the rest
// cut away. Layout: tests/fixtures/widgets/showcase.xml.
#include "GameWidgetFixture.h"
#include "Gui/widgets/guiButton.h"
#include "Widgets/cPageMarker.h"
#include "Widgets/cRadialProgressBar.h"
#include "Widgets/cSlideControls.h"

namespace {

using slidertest::child;

class BundledPagerArtTest : public slidertest::GameWidgetFixture {
 protected:
  bool startWithBundledKit() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    writeData("atlases/ui.png", test::readFile(test::sourceDir() + "/data/atlases/ui.png"));
    startGame(pf::Backend::Sdl, 1024, 768);
    // The fixture starts with an empty substitution table: the bundled one wins.
    writeData("textures.xml", test::readFile(test::sourceDir() + "/data/textures.xml"));
    delete cTextureSubstitutions::getInstance();
    // Forget the document read at start, so the table reads the bundled file.
    delete m_resources->findResource("textures.xml");
    return m_graphics->hasPixels();
  }
};

TEST_F(BundledPagerArtTest, DotsListAndDiscShowTheKitColours) {
  if (!startWithBundledKit()) GTEST_SKIP() << "no OpenGL context here";
  auto doc = layout("showcase.xml");
  cSlideControls list(1, child(*doc, "list"));
  for (int i = 1; i <= 8; ++i) list.addItem(new guiButton(i, child(*doc, "row")));
  cPageMarker marker(child(*doc, "pager"));
  marker.m_pageCount = 4;
  marker.m_currentPage = 1;
  cRadialProgressBar disc(2, child(*doc, "disc"));
  disc.setProgress(0.3f);  // 0.7 shown, up to straight up

  // Select the second row with a click.
  beginFrame();
  list.update(0.016f);
  m_pointer->press(150, 170);
  beginFrame();
  list.update(0.016f);
  m_pointer->release();
  beginFrame();
  list.update(0.016f);
  ASSERT_EQ(list.getSelectedIndex(), 1);

  m_renderer->beginFrame();
  m_renderer->clear(0.36f, 0.42f, 0.21f, 1);
  m_renderer->applyViewTransform();
  list.draw();
  marker.draw();
  disc.draw();
  m_renderer->flush();
  m_renderer->endFrame();
  const test::BackBuffer px = test::readBackBuffer(m_graphics->getDevice(), 1024);
  const std::uint32_t background = px.at(800, 400);
  // Four dots centred on 512, 32 apart: the second is the current page.
  // Amber, lit towards the centre.
  EXPECT_TRUE(test::nearColor(px.at(496, 600), 0xFBBD51, 24)) << std::hex << px.at(496, 600);
  EXPECT_TRUE(test::nearColor(px.at(464, 600), 0xE4D8AE, 8));  // khaki light
  EXPECT_TRUE(test::nearColor(px.at(528, 600), 0xE4D8AE, 8));
  // The selection band lies over the second row.
  EXPECT_TRUE(test::nearColor(px.at(250, 168), 0xB8701A, 24)) << std::hex << px.at(250, 168);
  // The disc: amber in the shown share, the top-right part cut away.
  EXPECT_FALSE(test::nearColor(px.at(680, 215), background, 24));
  EXPECT_TRUE(test::nearColor(px.at(712, 180), background, 4));
}

}  // namespace
