// Screens built from layout XML through the composite widget: child ids in
// element-name order, anchored placement, depth order, visibility and enable
// flags, culling of an off-screen screen, and the example layout drawn on the
// real OpenGL backend (SDL's offscreen driver), where a click changes the
// picture.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GlPixelDevice.h"
#include "Gui/union/guiUnion.h"
#include "Gui/widgets/guiButton.h"
#include "WidgetFixture.h"

namespace {

using widgettest::WidgetFixture;

std::vector<std::string> g_clicks;
guiUnion* g_screen = nullptr;

void recordClick(guiObject* w) { g_clicks.push_back(g_screen->getChildName(w->m_id)); }
void switchLampOff(guiObject*) { g_screen->setChildVisible("lamp", false); }

class ScreenTest : public WidgetFixture {
 protected:
  void TearDown() override {
    m_screen.reset();
    g_screen = nullptr;
    g_clicks.clear();
    WidgetFixture::TearDown();
  }
  void loadScreen(const std::string& text) {
    m_doc = xml(text);
    m_screen = std::make_unique<guiUnion>(100);
    m_screen->load(m_doc.get());
    g_screen = m_screen.get();
  }
  static std::string fixture(const std::string& name) {
    return test::readFile(test::sourceDir() + "/tests/fixtures/gui/" + name);
  }
  std::int32_t frame() {
    beginPointerButtonsFrame();
    return m_screen->update(0.016f);
  }
  std::int32_t click(int x, int y) {
    m_pointer->press(x, y);
    frame();
    m_pointer->release();
    return frame();
  }
  // Quads that reached the device since the last clearCalls.
  std::size_t quadsDrawn() {
    std::size_t n = 0;
    for (const auto& c : recorder()->calls())
      if (c.kind == pf::gfx::CallKind::DrawIndexedPrimitiveUP) n += c.b / 2;
    return n;
  }

  std::unique_ptr<Engine::cXML> m_doc;
  std::unique_ptr<guiUnion> m_screen;
};

TEST_F(ScreenTest, ChildrenAreNumberedByElementNameAndOrderedByDepth) {
  startWidgets(pf::Backend::Headless);
  loadScreen(fixture("screen.xml"));
  EXPECT_EQ(m_screen->getChildId("ok"), 1);
  EXPECT_EQ(m_screen->getChildId("cancel"), 2);
  EXPECT_EQ(m_screen->getChildId("icon"), 3);  // equal names: document order
  EXPECT_EQ(m_screen->getChildId("bg"), 4);
  EXPECT_EQ(m_screen->getChildId("title"), 5);

  // Depth 0 became 0.00001, 0.00002, 0.00003 in the order added (cancel,
  // icon, title); all of them lie below the background (1) and ok (2).
  std::vector<std::int32_t> order;
  for (guiObject* o : m_screen->getChildManager()->getObjects()) order.push_back(o->m_id);
  EXPECT_EQ(order, (std::vector<std::int32_t>{2, 3, 5, 4, 1}));
  EXPECT_FLOAT_EQ(m_screen->getChild("title")->m_depth, 0.00003f);
}

TEST_F(ScreenTest, AnchoredButtonIsClickedWhereItIsDrawnAndFlagsGateIt) {
  startWidgets(pf::Backend::Headless);
  loadScreen(fixture("screen.xml"));
  m_screen->addChildActionListener("ok", kActionRelease, recordClick, 0);
  m_screen->addChildActionListener("cancel", kActionRelease, recordClick, 0);
  guiObject* ok = m_screen->getChild("ok");
  ASSERT_NE(ok, nullptr);
  // "ok" sits 40 units in from the bottom-right corner: (920, 600) .. (936, 616).
  EXPECT_EQ(click(925, 605), 1);
  EXPECT_EQ(click(915, 605), 0);
  // "cancel" lies under the background, which does not take the pointer.
  EXPECT_EQ(click(105, 105), 2);
  EXPECT_EQ(g_clicks, (std::vector<std::string>{"ok", "cancel"}));

  m_screen->getChildManager()->setEnabled(1, false);
  EXPECT_EQ(click(925, 605), 0);
  m_screen->getChildManager()->setEnabled(1, true);
  m_screen->setChildVisible("ok", false);
  EXPECT_EQ(click(925, 605), 0);
  m_screen->setChildVisible("ok", true);
  EXPECT_EQ(click(925, 605), 1);
}

TEST_F(ScreenTest, HiddenAndOffScreenChildrenAreNotDrawn) {
  startWidgets(pf::Backend::Headless);
  loadScreen(fixture("screen.xml"));
  m_renderer->beginFrame();
  recorder()->clearCalls();
  m_screen->draw();
  m_renderer->flush();
  EXPECT_EQ(quadsDrawn(), 4u);  // two buttons, two images; the text is empty

  m_screen->setChildVisible("icon", false);
  recorder()->clearCalls();
  m_screen->draw();
  m_renderer->flush();
  EXPECT_EQ(quadsDrawn(), 3u);

  m_screen->setPosition(Engine::cVector2(961, 0));  // the centre moved: wholly right of the screen
  recorder()->clearCalls();
  m_screen->draw();
  m_renderer->flush();
  EXPECT_EQ(quadsDrawn(), 0u);
  m_renderer->endFrame();
}

TEST_F(ScreenTest, ExampleLayoutRendersAndAClickSwitchesTheLampOff) {
  test::useOffscreenGl();
  startWidgets(pf::Backend::Sdl, 160, 120);
  if (!m_graphics->hasPixels()) GTEST_SKIP() << "no OpenGL context here";
  loadScreen(bundled("example.xml"));
  m_screen->addChildActionListener("switch", kActionRelease, switchLampOff, 0);

  auto render = [this] {
    m_renderer->beginFrame();
    m_renderer->clear(0, 0, 0, 1);
    m_renderer->applyViewTransform();
    m_screen->draw();
    m_renderer->endFrame();
    return test::readBackBuffer(m_graphics->getDevice(), 160);
  };
  auto at = [](const test::BackBuffer& p, int x, int y) { return p.at(x, y); };
  const std::uint32_t panel = 0xFF404040u, lamp = 0xFF1EC81Eu;
  const std::uint32_t red = 0xFFC81E1Eu, blue = 0xFF1E1EC8u;

  auto before = render();
  EXPECT_TRUE(test::nearColor(at(before, 5, 5), panel, 6)) << std::hex << at(before, 5, 5);
  EXPECT_TRUE(test::nearColor(at(before, 40, 60), red, 6)) << std::hex << at(before, 40, 60);
  EXPECT_TRUE(test::nearColor(at(before, 120, 60), lamp, 6)) << std::hex << at(before, 120, 60);

  m_pointer->press(40, 60);
  frame();
  auto held = render();
  EXPECT_TRUE(test::nearColor(at(held, 40, 60), blue, 6)) << std::hex << at(held, 40, 60);
  EXPECT_TRUE(test::nearColor(at(held, 120, 60), lamp, 6)) << std::hex << at(held, 120, 60);

  m_pointer->release();
  EXPECT_EQ(frame(), m_screen->getChildId("switch"));
  auto after = render();
  EXPECT_TRUE(test::nearColor(at(after, 40, 60), red, 6)) << std::hex << at(after, 40, 60);
  EXPECT_TRUE(test::nearColor(at(after, 120, 60), panel, 6)) << std::hex << at(after, 120, 60);
}

}  // namespace
