#include <gtest/gtest.h>

#include <functional>

#include "Gui/dialogs/cDialogsManager.h"
#include "Gui/dialogs/cTemplateDialog.h"
#include "UnionTestSupport.h"

namespace uniontest {
namespace {

// A dialog that logs its visible draws and counts its updates; hooks let a
// test run code from inside a draw or a hide, as derived dialogs do.
class ProbeDialog : public cTemplateDialog {
 public:
  explicit ProbeDialog(std::string name, bool fullscreen = false) : m_name(std::move(name)) {
    m_fullscreen = fullscreen;
  }
  void draw() override {
    if (m_visible) drawLog().push_back(m_name);
    cTemplateDialog::draw();
    if (onDraw) onDraw();
  }
  std::int32_t update(float elapsed) override {
    ++m_updates;
    m_lastResult = cTemplateDialog::update(elapsed);
    return m_lastResult;
  }
  void show(bool shown) override {
    cTemplateDialog::show(shown);
    if (!shown && onHidden) onHidden();
  }
  guiObject* createObject(Engine::iXML* node, const std::string& typeName) override {
    if (node && isProbeType(typeName)) return new ProbeWidget(getNextChildId(), node);
    return cTemplateDialog::createObject(node, typeName);
  }

  std::string m_name;
  int m_updates = 0;
  std::int32_t m_lastResult = 0;
  std::function<void()> onDraw;
  std::function<void()> onHidden;
};

class DialogsTest : public UnionTest {
 protected:
  void SetUp() override {
    UnionTest::SetUp();
    m_manager = std::make_unique<cDialogsManager>();
  }
  void TearDown() override {
    m_manager.reset();
    UnionTest::TearDown();
  }
  std::vector<std::string> drawAll() {
    drawLog().clear();
    m_manager->draw();
    return drawLog();
  }
  std::size_t layers() const { return m_manager->getLayers().size(); }

  std::unique_ptr<cDialogsManager> m_manager;
};

using Names = std::vector<std::string>;

TEST_F(DialogsTest, NoDialogTakesNoInputAndDrawsNothing) {
  EXPECT_FALSE(m_manager->updateTopDialog(0.016f));
  EXPECT_FALSE(m_manager->draw());
  EXPECT_EQ(layers(), 1u);
  ProbeDialog never("never");
  EXPECT_FALSE(never.isVisible());
  EXPECT_FALSE(never.isEnabled());
}

TEST_F(DialogsTest, DialogsOpenInLayersAndOnlyTheTopOneIsUpdated) {
  ProbeDialog a("A"), b("B");
  a.open();
  b.open();
  EXPECT_EQ(layers(), 3u);
  EXPECT_TRUE(b.isVisible());
  EXPECT_TRUE(m_manager->updateTopDialog(0.016f));
  EXPECT_EQ(a.m_updates, 0);
  EXPECT_EQ(b.m_updates, 1);
  EXPECT_EQ(drawAll(), (Names{"A", "B"}));

  b.close();
  EXPECT_FALSE(b.isVisible());
  EXPECT_EQ(layers(), 2u);
  m_manager->updateTopDialog(0.016f);
  EXPECT_EQ(a.m_updates, 1);
  EXPECT_EQ(b.m_updates, 1);

  // Opening the top dialog again changes no layer.
  a.open();
  EXPECT_EQ(layers(), 2u);
  a.close();
  EXPECT_EQ(layers(), 1u);
}

TEST_F(DialogsTest, ClosingALowerDialogRemovesNoLayer) {
  ProbeDialog a("A"), b("B");
  a.open();
  b.open();
  a.close();
  EXPECT_FALSE(a.isVisible());
  EXPECT_EQ(layers(), 3u);
  EXPECT_TRUE(m_manager->containsDialog(&a));
  a.open();  // still registered below: shown, but not moved and not on top
  EXPECT_TRUE(a.isVisible());
  EXPECT_EQ(layers(), 3u);
  m_manager->updateTopDialog(0.016f);
  EXPECT_EQ(b.m_updates, 1);
  EXPECT_EQ(a.m_updates, 0);
}

TEST_F(DialogsTest, InputGoesToTheTopDialogOnly) {
  auto xml = parseXml("<d hotspot='0,0' size='200,200'><probe size='100,100'/></d>");
  ProbeDialog a("A"), b("B");
  a.load(xml.get());
  b.load(xml.get());
  a.open();
  b.open();
  m_input->press(50.0f, 50.0f);
  frame([&] { return m_manager->updateTopDialog(0.016f); });
  m_input->release();
  frame([&] { return m_manager->updateTopDialog(0.016f); });
  EXPECT_EQ(b.m_lastResult, 1);
  EXPECT_EQ(a.m_updates, 0);
  auto* underneath = dynamic_cast<ProbeWidget*>(a.getChildManager()->getObject(1));
  ASSERT_NE(underneath, nullptr);
  EXPECT_EQ(underneath->m_updates, 0);
}

TEST_F(DialogsTest, FullscreenDialogsHideWhatLiesBelowThem) {
  auto fullXml = parseXml("<d fullscreen='1'/>");
  ProbeDialog n("N"), f("F"), g("G"), top("T");
  f.load(fullXml.get());
  ASSERT_TRUE(f.isFullscreen());
  g.setFullscreen(true);

  n.open();
  EXPECT_FALSE(m_manager->isAnyFullscreen());
  f.open();
  top.open();
  EXPECT_TRUE(m_manager->isAnyFullscreen());
  EXPECT_TRUE(m_manager->draw());
  EXPECT_EQ(drawAll(), (Names{"F", "T"}));

  top.close();
  g.open();  // a second fullscreen dialog: only it and what is above it
  EXPECT_EQ(drawAll(), (Names{"G"}));
  g.close();
  EXPECT_EQ(drawAll(), (Names{"F"}));
  f.close();
  EXPECT_FALSE(m_manager->isAnyFullscreen());
  EXPECT_EQ(drawAll(), (Names{"N"}));

  // A fullscreen dialog opened first stays below: both are drawn.
  n.close();
  f.open();
  n.open();
  EXPECT_EQ(drawAll(), (Names{"F", "N"}));
  n.close();
  m_manager->updateTopDialog(0.016f);
  EXPECT_EQ(f.m_updates, 1);
}

TEST_F(DialogsTest, AHiddenTopDialogStillTakesTheInput) {
  auto xml = parseXml("<d><probe/></d>");
  ProbeDialog a("A", true);
  a.load(xml.get());
  a.open();
  a.show(false);
  EXPECT_TRUE(m_manager->updateTopDialog(0.016f));
  EXPECT_TRUE(m_manager->isAnyFullscreen());
  auto* child = dynamic_cast<ProbeWidget*>(a.getChildManager()->getObject(1));
  EXPECT_EQ(child->m_updates, 0);
}

// Mended: a dialog deleted while open leaves no dangling entry behind.
TEST_F(DialogsTest, DeletingAnOpenDialogUnregistersIt) {
  ProbeDialog a("A");
  auto* b = new ProbeDialog("B", true);
  a.open();
  b->open();
  delete b;
  EXPECT_EQ(layers(), 2u);
  EXPECT_FALSE(m_manager->isAnyFullscreen());
  EXPECT_TRUE(m_manager->updateTopDialog(0.016f));
  EXPECT_EQ(a.m_updates, 1);
  EXPECT_EQ(drawAll(), (Names{"A"}));

  // Sharing a layer: the others stay open in it.
  auto* c = new ProbeDialog("C");
  ProbeDialog d("D");
  m_manager->addToTopLayer(c);
  m_manager->addToTopLayer(&d);
  delete c;
  EXPECT_EQ(layers(), 2u);
  EXPECT_EQ(drawAll(), (Names{"A", "D"}));
  m_manager->updateTopDialog(0.016f);
  EXPECT_EQ(d.m_updates, 1);

  // A dialog that outlives the manager is deleted safely too.
  auto* late = new ProbeDialog("late");
  late->open();
  m_manager.reset();
  delete late;
}

// Mended: the base layer is never removed and no layer is left empty.
TEST_F(DialogsTest, TopLayerSharingKeepsTheBaseLayer) {
  ProbeDialog a("A"), b("B");
  m_manager->addToTopLayer(&a);  // no dialog open: opens a layer of its own
  EXPECT_EQ(layers(), 2u);
  EXPECT_TRUE(a.isVisible());
  m_manager->addToTopLayer(&b);
  EXPECT_EQ(layers(), 2u);
  EXPECT_TRUE(m_manager->isInTopLayer(&b));
  m_manager->addToTopLayer(&a);  // already there and it opened the layer: stays first
  EXPECT_EQ(m_manager->getLayers().back().front(), &a);
  m_manager->removeFromTopLayer(&a);
  EXPECT_FALSE(a.isVisible());
  EXPECT_EQ(layers(), 2u);
  m_manager->removeFromTopLayer(&b);
  EXPECT_EQ(layers(), 1u);
  m_manager->removeFromTopLayer(nullptr);
  m_manager->removeFromTopLayer(&a);
  m_manager->closeDialog(nullptr);
  m_manager->closeDialog(&a);
  ASSERT_EQ(layers(), 1u);
  EXPECT_EQ(m_manager->getLayers()[0], (cDialogsManager::Layer{nullptr}));
  EXPECT_FALSE(m_manager->updateTopDialog(0.016f));

  // A dialog opened over a shared layer closes only its own layer.
  m_manager->addToTopLayer(&a);
  b.open();
  EXPECT_TRUE(m_manager->bringToFront(&b));
  EXPECT_FALSE(m_manager->bringToFront(&a));
  b.close();
  EXPECT_TRUE(a.isVisible());
  EXPECT_EQ(layers(), 2u);
}

// Mended: callbacks that close or delete dialogs during a walk are safe.
TEST_F(DialogsTest, WalksSurviveCallbacksThatCloseOrDeleteDialogs) {
  ProbeDialog a("A");
  auto* b = new ProbeDialog("B");
  auto* c = new ProbeDialog("C");
  a.open();
  m_manager->addToTopLayer(b);
  m_manager->addToTopLayer(c);
  // A's draw deletes C, which is still waiting in the same walk.
  a.onDraw = [&] {
    delete c;
    c = nullptr;
  };
  EXPECT_EQ(drawAll(), (Names{"A", "B"}));
  a.onDraw = nullptr;

  // Hiding A while its layer closes deletes B, the next to be hidden.
  a.onHidden = [&] {
    delete b;
    b = nullptr;
  };
  a.close();
  a.onHidden = nullptr;
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(layers(), 1u);

  // A draw that closes its own dialog.
  ProbeDialog d("D"), e("E");
  d.open();
  e.open();
  e.onDraw = [&] { e.close(); };
  EXPECT_EQ(drawAll(), (Names{"D", "E"}));
  EXPECT_EQ(layers(), 2u);
}

}  // namespace
}  // namespace uniontest
