/*
 * Tests how a union loads children from XML, numbers and names them, lays them out, draws them and
 * reports clicks on them. Probe widgets stand in for real children and write their labels to a
 * shared draw log, which shows both the drawing order and what was left out. Layout is checked
 * through absolute screen positions on a 960 by 640 screen, including nested unions, anchors and a
 * change of screen size. The input tests move the pointer between updates and read the child id
 * that the update returns.
 */
#include <gtest/gtest.h>

#include "Gui/widgets/guiManager.h"
#include "ScaledGraphics.h"
#include "UnionTestSupport.h"

namespace uniontest {
namespace {

// Null both when the name is unknown and when the child is not a probe.
ProbeWidget* probe(guiUnion& u, const std::string& name) {
  return dynamic_cast<ProbeWidget*>(u.getChild(name));
}

// Needed where children share a name or have an empty one, since a lookup by name reaches only the
// one with the lowest id.
ProbeWidget* probeById(guiUnion& u, std::int32_t id) {
  return dynamic_cast<ProbeWidget*>(u.getChildManager()->getObject(id));
}

TEST_F(UnionTest, ChildIdsFollowElementNameThenDocumentOrder) {
  auto xml = loadFixture("order.xml");
  ProbeUnion u(9);
  u.load(xml.get());

  // probe_button x4 (document order), then probe_image, then probe_text; the
  // unknown element is skipped.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"first", "b1"}, {"probe_button", "b2"}, {"first", "b3"},
      {"", "b4"},      {"pic", "i"},           {"probe_text", "t"}};
  ASSERT_EQ(u.getChildNames().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Ids start at 1, which leaves 0 free as the answer for a name that is not there.
    const std::int32_t id = std::int32_t(i + 1);
    SCOPED_TRACE(id);
    EXPECT_EQ(u.getChildName(id), expected[i].first);
    ASSERT_NE(probeById(u, id), nullptr);
    EXPECT_EQ(probeById(u, id)->m_label, expected[i].second);
  }
  EXPECT_EQ(u.getChildId("first"), 1);  // the lower of two equal names
  EXPECT_EQ(probe(u, "probe_text")->m_label, "t");
  EXPECT_TRUE(u.hasChild(""));
  EXPECT_EQ(u.getChildId("missing"), 0);
  EXPECT_EQ(u.getChild("missing"), nullptr);
  EXPECT_FALSE(u.hasChild("missing"));
  // An empty result does not prove that the id is unknown: child 4 really has an empty name.
  EXPECT_EQ(u.getChildName(99), "");
  EXPECT_EQ(u.getNextChildId(), 7);

  // Children without a depth are drawn in the order they were added.
  u.draw();
  EXPECT_EQ(drawLog(), (std::vector<std::string>{"b1", "b2", "b3", "b4", "i", "t"}));

  // Loading again rebuilds the children from scratch.
  u.load(xml.get());
  EXPECT_EQ(u.getChildNames().size(), expected.size());
  // Numbering starts over on a reload: four buttons take 1 to 4, so the image is 5 again and not
  // 11.
  EXPECT_EQ(u.getChildId("pic"), 5);
}

TEST_F(UnionTest, DetachKeepsWidgetAndFreesItsId) {
  auto xml = parseXml("<u><probe a='1'/><probe a='2'/><probe a='3'/></u>");
  {
    ProbeUnion u(1);
    u.load(xml.get());
    // Detaching hands the widget to the caller, who must delete it; the unique_ptr does that here.
    std::unique_ptr<guiObject> third(u.detachObject(3));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->m_id, 3);
    // The highest id was freed, so it is handed out again.
    EXPECT_EQ(u.getNextChildId(), 3);
    EXPECT_EQ(u.getChildManager()->getObject(3), nullptr);
  }
  {
    ProbeUnion u(1);
    u.load(xml.get());
    std::unique_ptr<guiObject> first(u.detachObject(1));
    ASSERT_NE(first, nullptr);
    // Removing a child from the front leaves a gap that is not refilled: 2 and 3 remain, so the
    // next id is 4.
    EXPECT_EQ(u.getNextChildId(), 4);
    EXPECT_EQ(u.detachObject(42), nullptr);
  }
}

TEST_F(UnionTest, SizeHotspotAndAutocenter) {
  auto xml = parseXml("<u autocenter='1' size='101,51'/>");
  guiUnion u(1);
  u.load(xml.get());
  EXPECT_EQ(u.getAnchor(), 4);
  // Loading halves the size in whole pixels, 101 to 50 and 51 to 25, whereas setSize below keeps
  // the fraction and gives 50.5 and 25.5.
  EXPECT_EQ(u.getHotspot().x, 50.0f);
  EXPECT_EQ(u.getHotspot().y, 25.0f);
  const Engine::cVector2 topLeft = u.computeScreenPosition();
  EXPECT_FLOAT_EQ(topLeft.x, 480.0f - 50.0f);
  EXPECT_FLOAT_EQ(topLeft.y, 320.0f - 25.0f);

  u.setSize(101.0f, 51.0f);
  EXPECT_EQ(u.getSize()[0], 101);
  EXPECT_EQ(u.getHotspot().x, 50.5f);
  EXPECT_EQ(u.getHotspot().y, 25.5f);

  // A second load keeps what it does not override.
  auto again = parseXml("<u hotspot='7,8'/>");
  u.load(again.get());
  // The second layout gives only a hotspot, so the size and the centring anchor of the first stay.
  EXPECT_EQ(u.getSize()[1], 51);
  EXPECT_EQ(u.getHotspot().x, 7.0f);
  EXPECT_EQ(u.getAnchor(), 4);
}

TEST_F(UnionTest, ChildAnchorIsResolvedOnceAgainstTheUnion) {
  struct Row {
    const char* size;
    float x, y;
  };
  // Bottom-right, offset 10: the integer centre makes an odd width half a pixel short.
  for (const Row& row : {Row{"200,100", 190.0f, 90.0f}, Row{"201,100", 190.5f, 90.0f}}) {
    SCOPED_TRACE(row.size);
    auto xml = parseXml(std::string("<u hotspot='0,0' size='") + row.size +
                        "'><probe anchor='2' position='10,10'/></u>");
    ProbeUnion u(1);
    u.load(xml.get());
    ProbeWidget* child = probeById(u, 1);
    // The anchor is worked into the position and then reset to 0, so the child is placed from the
    // union's top-left corner from then on.
    EXPECT_EQ(child->getAnchor(), 0);
    // For width 201 the centre is 100 and half the width 100.5; their sum less the offset of 10
    // gives 190.5. Width 200 gives 100 + 100 - 10 = 190.
    EXPECT_FLOAT_EQ(child->getPosition().x, row.x);
    EXPECT_FLOAT_EQ(child->getPosition().y, row.y);
  }
}

TEST_F(UnionTest, LayoutFollowsPositionParentAndNesting) {
  auto xml = loadFixture("layout.xml");
  ProbeUnion u(1);
  u.load(xml.get());
  auto* inner = dynamic_cast<guiUnion*>(u.getChild("inner"));
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(probe(*inner, "probe"), nullptr);

  auto screen = [](ProbeWidget* p) { return p->screenPosition(); };
  EXPECT_EQ(screen(probe(u, "probe")).x, 290.0f);  // corner: 100 + 190
  EXPECT_EQ(screen(probe(u, "probe")).y, 140.0f);  // 50 + 90
  EXPECT_EQ(screen(probeById(u, 2)).x, 105.0f);    // plain
  EXPECT_EQ(screen(probe(*inner, "probe")).x, 121.0f);
  EXPECT_EQ(screen(probe(*inner, "probe")).y, 82.0f);

  // Moving the outer union moves the nested union's children as well.
  u.setPosition(Engine::cVector2(200.0f, 60.0f));
  // The union moved by (100, 10), so 290 becomes 390, and the nested child goes from (121, 82) to
  // (221, 92).
  EXPECT_EQ(screen(probe(u, "probe")).x, 390.0f);
  EXPECT_EQ(screen(probe(*inner, "probe")).x, 221.0f);
  EXPECT_EQ(screen(probe(*inner, "probe")).y, 92.0f);

  // Placed against the screen's bottom-right corner.
  u.setAnchor(2);
  u.setPosition(Engine::cVector2(300.0f, 200.0f));
  // With this anchor the position counts inwards from the corner: 960 - 300 = 660 and 640 - 200 =
  // 440.
  EXPECT_EQ(u.computeScreenPosition().x, 660.0f);
  EXPECT_EQ(u.computeScreenPosition().y, 440.0f);
}

TEST_F(UnionTest, ChildrenAreNotDrawnWhileTheBoxIsOffScreen) {
  struct Row {
    const char* position;
    bool drawn;
  };
  // The box is 200 by 100 and touching the screen edge still counts as on screen. At x = -200 its
  // right edge lies at 0 and it is drawn; at y = -101 its bottom lies at -1 and it is not.
  for (const Row& row : {Row{"-300,0", false}, Row{"-200,0", true}, Row{"960,640", true},
                         Row{"961,0", false}, Row{"0,-101", false}}) {
    SCOPED_TRACE(row.position);
    // The log is shared, so entries from the previous row would spoil this count.
    drawLog().clear();
    auto xml = parseXml(std::string("<u hotspot='0,0' size='200,100' position='") + row.position +
                        "'><probe label='c'/></u>");
    ProbeUnion u(1);
    u.load(xml.get());
    u.draw();
    EXPECT_EQ(drawLog().size(), row.drawn ? 1u : 0u);
  }
  // Hidden: nothing.
  drawLog().clear();
  auto xml = parseXml("<u size='10,10' visible='0'><probe/></u>");
  ProbeUnion u(1);
  u.load(xml.get());
  u.draw();
  EXPECT_TRUE(drawLog().empty());
}

TEST_F(UnionTest, ScreenResizeRelaysOutAtTheNextDraw) {
  auto xml = parseXml("<u autocenter='1' size='100,100'><probe/></u>");
  ProbeUnion u(1);
  u.load(xml.get());
  ProbeWidget* child = probeById(u, 1);
  EXPECT_EQ(child->getOrigin().x, 430.0f);
  // The graphics service reports a new size; the renderer's frame takes it.
  test::ScaledGraphics graphics;
  graphics.width = 1000;
  graphics.height = 700;
  gfxRenderer* renderer = gfxRenderer::getInstance();
  renderer->beginFrame();
  // The renderer already has the new size, but the union places its children again only when it is
  // drawn.
  EXPECT_EQ(child->getOrigin().x, 430.0f);
  u.draw();
  renderer->endFrame();
  // Centred anew: 1000 / 2 - 50 = 450 across and 700 / 2 - 50 = 300 down.
  EXPECT_EQ(child->getOrigin().x, 450.0f);
  EXPECT_EQ(child->getOrigin().y, 300.0f);
}

TEST_F(UnionTest, UpdateReturnsTheClickedChildThroughThePointer) {
  auto xml = loadFixture("layout.xml");
  ProbeUnion u(1);
  u.load(xml.get());
  const std::int32_t corner = u.getChildId("probe");

  // Two pixels inside the corner child, whose top-left is at (290, 140).
  m_input->press(292.0f, 142.0f);
  EXPECT_EQ(frame([&] { return u.update(0.016f); }), 0);
  m_input->release();
  EXPECT_EQ(frame([&] { return u.update(0.016f); }), corner);
  // A click is reported for a single frame, so the next update returns 0 again.
  EXPECT_EQ(frame([&] { return u.update(0.016f); }), 0);

  // A press that leaves the child before the release is no click.
  m_input->press(292.0f, 142.0f);
  frame([&] { return u.update(0.016f); });
  // Pressing at another point without a release moves the pointer while the button stays down.
  m_input->press(500.0f, 500.0f);
  frame([&] { return u.update(0.016f); });
  m_input->release();
  EXPECT_EQ(frame([&] { return u.update(0.016f); }), 0);

  // Hidden: no child is updated and the click is not reported.
  u.show(false);
  const int updates = probe(u, "probe")->m_updates;
  m_input->press(292.0f, 142.0f);
  EXPECT_EQ(frame([&] { return u.update(0.016f); }), 0);
  m_input->release();
  EXPECT_EQ(frame([&] { return u.update(0.016f); }), 0);
  EXPECT_EQ(probe(u, "probe")->m_updates, updates);
  EXPECT_GE(probe(u, "probe")->m_hides, 1);
}

TEST_F(UnionTest, UnionBlocksNothingBelowItInItsParent) {
  guiManager parent;
  auto belowXml = parseXml("<p position='0,0' size='100,100' deep='1'/>");
  auto* below = new ProbeWidget(1, belowXml.get());
  parent.addObject(below);
  auto xml = parseXml("<u hotspot='0,0' size='100,100' deep='2'><probe size='50,50'/></u>");
  auto* u = new ProbeUnion(2);
  u->load(xml.get());
  parent.addObject(u);

  // Both boxes cover this point and the union has the greater depth, so a union that claimed the
  // pointer would keep it from the widget below.
  m_input->press(10.0f, 10.0f);
  frame([&] { return parent.update(0.016f, nullptr); });
  EXPECT_TRUE(below->m_hovered);
  EXPECT_TRUE(below->m_pressed);
  // The union's own child sees the same pointer through the union's update.
  EXPECT_TRUE(probeById(*u, 1)->m_pressed);
}

TEST_F(UnionTest, DestroyingAnEnabledUnionHidesItsChildrenFirst) {
  auto xml = parseXml("<u><probe/></u>");
  auto* u = new ProbeUnion(1);
  u->load(xml.get());
  ProbeWidget* child = probeById(*u, 1);
  // No hide count can be -1, so this value would show that the spy's destructor never ran.
  int hides = -1;
  // A widget cannot be read after its deletion, so the spy copies its hide count out as it is
  // destroyed. A hide that came later would leave 0 here.
  struct Spy : ProbeWidget {
    using ProbeWidget::ProbeWidget;
    int* out = nullptr;
    ~Spy() override { *out = m_hides; }
  };
  auto* spy = new Spy(2, xml.get());
  spy->out = &hides;
  u->addObject(spy, "spy");
  EXPECT_NE(child, nullptr);
  delete u;
  EXPECT_EQ(hides, 1);
}

TEST_F(UnionTest, SetChildVisibleAndUnknownTypes) {
  auto xml = parseXml("<u><probe tag='a'/><widget_of_no_kind/></u>");
  ProbeUnion u(1);
  u.load(xml.get());
  // The unknown element is skipped without leaving an empty entry.
  EXPECT_EQ(u.getChildNames().size(), 1u);
  u.setChildVisible("a", false);
  EXPECT_FALSE(probe(u, "a")->m_visible);
  u.setChildVisible("nobody", false);  // changes nothing
  u.draw();
  EXPECT_TRUE(drawLog().empty());

  // A type the table does not know makes nothing.
  EXPECT_EQ(createUnionWidget(1, xml.get(), "gauge"), nullptr);
  // A known type is not enough: without a node nothing is built.
  EXPECT_EQ(createUnionWidget(1, nullptr, "union"), nullptr);
  EXPECT_EQ(createUnionWidget(1, xml.get(), ""), nullptr);
}

}  // namespace
}  // namespace uniontest
