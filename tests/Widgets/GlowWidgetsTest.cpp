// The glow and the widgets wrapped in one, on the real OpenGL backend (SDL's
// offscreen driver) where pixels tell, on the recording device where the
// order of device calls does; and the mail button, a toolkit button with a
// message file.
#include <memory>
#include <numbers>
#include <string>

#include "GameWidgetFixture.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiManager.h"
#include "Widgets/cGlowButton.h"
#include "Widgets/cGlowCheckBox.h"
#include "Widgets/cMailButton.h"

namespace {

using slidertest::child;

// A white 40 x 40 button at (20, 20) tinted to (16, 16, 16), in both forms
// the glow widgets are read from.
const char* kGlowLayout =
    "<root><btn><button>"
    "<out texture=\"widgets/white.png\" rect=\"0,0,40,40\" position=\"20,20\" color=\"FF101010\"/>"
    "</button></btn>"
    "<anchored><button><out texture=\"widgets/white.png\" rect=\"0,0,40,40\" position=\"10,20\""
    " anchor=\"1\"/></button></anchored></root>";

// Draws real frames in a 160 x 120 window and reads single pixels back, since the added light
// shows only in the finished picture. The tests set the glow's phase by hand instead of running
// time, which pins the pulse to its highest or lowest point.
class GlowPixelTest : public slidertest::GameWidgetFixture {
 protected:
  // The offscreen driver has to be chosen before the graphics start. Where there is no context,
  // the skip leaves before the layout is parsed, and the test body doesn't run.
  void SetUp() override {
    test::useOffscreenGl();
    startGame(pf::Backend::Sdl, 160, 120);
    if (!m_graphics->hasPixels()) GTEST_SKIP() << "no OpenGL context here";
    m_doc = xml(kGlowLayout);
  }
  // One frame on black with draw() in it; the pixels read back.
  template <typename Draw>
  test::BackBuffer frameOf(Draw draw) {
    m_renderer->beginFrame();
    m_renderer->clear(0, 0, 0, 1);
    m_renderer->applyViewTransform();
    draw();
    m_renderer->endFrame();
    return test::readBackBuffer(m_graphics->getDevice(), 160);
  }
  std::unique_ptr<Engine::cXML> m_doc;
};

TEST_F(GlowPixelTest, ABracketAddsThePulseInsideAndNothingOutside) {
  Engine::iXML* button = nullptr;
  ASSERT_TRUE(child(*m_doc, "btn")->getChild("button", button));
  gfxSprite grey(button, "out");
  cGlow glow(0.5f, 0.9f, 0.5f);
  glow.setEnabled(true);
  struct Row {
    float phase;
    std::uint32_t expected;
  };
  // At a quarter turn the sine is 1 and the whole colour is added: 0.5 * 255 gives 127 and 0.9 *
  // 255 gives 229, so 16 becomes 143 (8F) and 245 (F5). At three quarters the pulse is at its
  // lowest and adds nothing, which leaves the sprite's own 16.
  const Row rows[] = {{std::numbers::pi_v<float> / 2, 0xFF8FF58Fu},  // 16 + (127, 229, 127)
                      {3 * std::numbers::pi_v<float> / 2, 0xFF101010u}};
  for (const Row& row : rows) {
    glow.m_phase = row.phase;
    const test::BackBuffer frame = frameOf([&] {
      glow.beginDraw();
      grey.drawAt(Engine::cVector2(20, 20));
      glow.endDraw();
      // The same sprite drawn after endDraw() must show its plain colour, even at the peak of the
      // pulse. This fails if the bracket leaves its additive stage switched on.
      grey.drawAt(Engine::cVector2(100, 60));  // after the bracket
    });
    EXPECT_TRUE(test::nearColor(frame.at(40, 40), row.expected, 3))
        << "phase " << row.phase << ": " << std::hex << frame.at(40, 40);
    EXPECT_TRUE(test::nearColor(frame.at(120, 80), 0xFF101010u, 3))
        << "outside the bracket: " << std::hex << frame.at(120, 80);
  }
}

TEST_F(GlowPixelTest, AGlowButtonWithItsGlowOffDrawsExactlyAsTheToolkitButton) {
  // Both buttons read the same element, one given the element itself, the other the document and
  // the child's name. The frames are then compared pixel for pixel with no tolerance, so a glow
  // that is off may not change the drawing at all.
  guiButton plain(1, child(*m_doc, "btn"));
  cGlowButton glowing(1, m_doc.get(), "btn");
  const test::BackBuffer a = frameOf([&] { plain.draw(); });
  const test::BackBuffer b = frameOf([&] { glowing.draw(); });
  EXPECT_EQ(a.pixels, b.pixels);

  glowing.setGlowEnabled(true);
  glowing.getWidgetGlow()->m_phase = std::numbers::pi_v<float> / 2;
  const test::BackBuffer c = frameOf([&] { glowing.draw(); });
  EXPECT_TRUE(test::nearColor(c.at(40, 40), 0xFF8FF58Fu, 3)) << std::hex << c.at(40, 40);
  // A tolerance of 0 on the black background: the glow may add light only where the button itself
  // is drawn.
  EXPECT_TRUE(test::nearColor(c.at(100, 100), 0xFF000000u, 0)) << "only the button glows";
}

// Runs on the headless backend, whose recorder keeps the device calls. That shows the order of
// state changes and draws, which a finished picture can't tell.
class GlowWidgetsTest : public slidertest::GameWidgetFixture {
 protected:
  void SetUp() override {
    startGame(pf::Backend::Headless, 960, 640);
    m_doc = xml(kGlowLayout);
  }
  std::unique_ptr<Engine::cXML> m_doc;
};

TEST_F(GlowWidgetsTest, TheWidgetGlowBracketsTheWholeBaseDrawingAndFollowsItsUpdate) {
  cGlowCheckBox box(3, m_doc.get(), "btn");
  box.setGlowEnabled(true);
  // The result is the id given to the constructor. The same call moves the glow on, so the
  // widget's own update is enough to keep it pulsing.
  EXPECT_EQ(box.update(0.5f), 3);
  EXPECT_FLOAT_EQ(box.getWidgetGlow()->getPhase(), 1.5f);
  // Forgets the calls made while loading, so that the list holds only what draw() causes.
  recorder()->clearCalls();
  box.draw();
  // Quads still held by the renderer have to reach the device before the calls are read.
  if (gfxRenderer* renderer = gfxRenderer::getInstance()) renderer->flush();
  std::vector<std::string> order;
  // Only the colour operation of texture stage 1 counts as the glow's switch: Add turns it on, and
  // any other operation is taken as off. The draw has to fall between the two, and there must be
  // exactly one of each.
  for (const auto& c : recorder()->calls()) {
    if (c.kind == pf::gfx::CallKind::DrawIndexedPrimitiveUP) order.push_back("draw");
    if (c.kind == pf::gfx::CallKind::SetTextureStageState && c.a == 1 &&
        c.b == std::uint32_t(pf::gfx::StageState::ColorOp))
      order.push_back(c.c == std::uint32_t(pf::gfx::TexOp::Add) ? "add" : "off");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"add", "draw", "off"}));
}

TEST_F(GlowWidgetsTest, VisualPositionIsTheAnchoredVisualPlusTheOrigin) {
  cGlowButton button(1, m_doc.get(), "anchored");
  button.setOrigin(Engine::cVector2(5, 7));
  Engine::cVector2 at(-1, -1);
  button.getVisualPosition(at);
  // Anchor 1 measures from the top-right corner of the 960 x 640 screen.
  EXPECT_FLOAT_EQ(at.x, 960 - 10 + 5);
  EXPECT_FLOAT_EQ(at.y, 20 + 7);

  // Without its element the box has no visual, and getVisualPosition() then leaves its argument as
  // it was. The -1 values make any write show.
  cGlowCheckBox empty(2, m_doc.get(), "no_such_child");
  Engine::cVector2 untouched(-1, -1);
  empty.getVisualPosition(untouched);
  EXPECT_EQ(untouched.x, -1.0f);
  EXPECT_EQ(untouched.y, -1.0f);
}

TEST_F(GlowWidgetsTest, AChannelAboveOneSaturatesInsteadOfWrapping) {
  cGlow glow(2.0f, 0.9f, -1.0f);
  glow.m_phase = std::numbers::pi_v<float> / 2;
  // 2.0 is held at 255 (FF), 0.9 gives 229 (E5) and -1 is held at 0. Unclamped, 2.0 * 255 = 510
  // would not fit in eight bits and would spoil the colour.
  EXPECT_EQ(glow.getFactorColor(), 0xFFFFE500u);
}

// The listener is a plain function with no object of its own, so it reports through this global,
// which the test clears before the click.
std::vector<std::string> g_mailReleases;
void onMailRelease(guiObject* sender) { g_mailReleases.push_back(std::to_string(sender->m_id)); }

TEST_F(GlowWidgetsTest, MailButtonKeepsItsMessageFileAndClicksAsAToolkitButton) {
  auto doc =
      xml("<root><with><button><out texture=\"widgets/white.png\" rect=\"0,0,40,40\""
          " position=\"100,100\"/></button><message message_file=\"mail/news letter.xml\"/></with>"
          "<without><button><out texture=\"widgets/white.png\" rect=\"0,0,40,40\""
          " position=\"100,100\"/></button></without></root>");
  struct Row {
    const char* element;
    std::string file;
  };
  for (const Row& row : {Row{"with", "mail/news letter.xml"}, Row{"without", ""}}) {
    cMailButton button(4, doc.get(), row.element);
    EXPECT_EQ(button.getMessageFile(), row.file) << row.element;
  }
  cMailButton button(4, doc.get(), "with");
  // Loading an element that has no message child must not wipe the file name read earlier.
  button.load(child(*doc, "without"));
  EXPECT_EQ(button.getMessageFile(), "mail/news letter.xml") << "a load without it keeps it";

  guiManager manager;
  auto* mail = new cMailButton(4, child(*doc, "without"));
  mail->addActionListener("release", onMailRelease, 0);
  manager.addObject(mail);
  g_mailReleases.clear();
  m_pointer->press(110, 110);
  // A click takes two frames, one with the button down and one after its release. The second runs
  // only if the first gave no id, and the release listener is expected to have run once, so the
  // press alone has to return 0.
  std::int32_t id = frame(manager);
  m_pointer->release();
  id = id ? id : frame(manager);
  EXPECT_EQ(id, 4);
  EXPECT_EQ(g_mailReleases, std::vector<std::string>{"4"});
}

}  // namespace
