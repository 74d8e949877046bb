// Composites and dialogs over the real widgets, the real input service and
// the renderer on the recording device.
#include <gtest/gtest.h>

#include "../widgets/WidgetFixture.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/dialogs/cDialogsManager.h"
#include "Gui/dialogs/cTemplateDialog.h"
#include "Gui/panels/guiTiledImage.h"
#include "Gui/scroll/guiList.h"
#include "Gui/union/cCommandHandler.h"
#include "Gui/union/cConfigurableGuiUnion.h"
#include "Gui/union/cParticleEffect.h"
#include "Gui/union/guiImageBackground.h"
#include "Gui/union/guiUnion.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiText.h"

namespace {

// Builds composites and dialogs from layout XML and checks child order, click results, listeners
// added by name, image fades, deletion during a running update, and which of two stacked dialogs
// takes a press. SetUp starts the widgets and parses the shared layout into m_doc, which the
// fixture owns and which can be loaded into several composites in turn. Pointer input goes through
// click, or in the dialog test through the same press and release frames written out. Listeners
// are plain functions, so they report through globals that a test must reset before use.
class RealWidgetsTest : public widgettest::WidgetFixture {
 protected:
  void SetUp() override {
    startWidgets(pf::Backend::Headless);
    m_doc = xml(test::readFile(test::sourceDir() + "/tests/fixtures/union/real.xml"));
  }
  // Plays a whole click as two frames, because a button reports a click only after it has seen the
  // press in an earlier update. The first update's result is dropped; the second's is returned by
  // value, and target is not touched afterwards, so the second update may delete it.
  std::int32_t click(guiObject& target, int x, int y) {
    m_pointer->press(x, y);
    beginPointerButtonsFrame();
    target.update(0.016f);
    m_pointer->release();
    beginPointerButtonsFrame();
    return target.update(0.016f);
  }

  std::unique_ptr<Engine::cXML> m_doc;
};

TEST_F(RealWidgetsTest, UnionBuildsEveryType) {
  guiUnion u(1);
  u.load(m_doc.get());
  // Element names in byte order: "_image_background" < "button" < "button_ex"
  // < "image" < "list" < "particle_effect" < "text" < "text_urgent"
  // < "tiled_image" < "union".
  const std::vector<std::string> names = {"shade",  "ok",    "cancel", "back",  "items",
                                          "sparks", "title", "alarm",  "tiles", "panel"};
  ASSERT_EQ(u.getChildNames().size(), names.size());
  // Child ids start at 1 and follow the sorted order, which leaves 0 free to mean that no child
  // was clicked.
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(u.getChildName(std::int32_t(i + 1)), names[i]);
  EXPECT_NE(dynamic_cast<guiImageBackground*>(u.getChild("shade")), nullptr);
  EXPECT_NE(dynamic_cast<guiButtonEx*>(u.getChild("cancel")), nullptr);
  EXPECT_NE(dynamic_cast<guiImage*>(u.getChild("back")), nullptr);
  EXPECT_NE(dynamic_cast<guiUnion*>(u.getChild("panel")), nullptr);
  EXPECT_NE(dynamic_cast<guiTextUrgent*>(u.getChild("alarm")), nullptr);
  // No particle manager exists: the effect widget holds no emitter.
  auto* sparks = dynamic_cast<cParticleEffect*>(u.getChild("sparks"));
  ASSERT_NE(sparks, nullptr);
  EXPECT_EQ(sparks->getEmitter(), nullptr);
  EXPECT_NE(dynamic_cast<guiList*>(u.getChild("items")), nullptr);
  EXPECT_NE(dynamic_cast<guiTiledImage*>(u.getChild("tiles")), nullptr);
  // Drawing has to cope with the effect widget that holds no emitter.
  u.draw();
}

TEST_F(RealWidgetsTest, ClicksOnRealButtonsComeBackAsChildIds) {
  guiUnion u(1);
  u.load(m_doc.get());
  // The union's top-left corner is (100, 100); "ok" sits 10 units in.
  EXPECT_EQ(click(u, 115, 115), u.getChildId("ok"));
  EXPECT_EQ(click(u, 155, 115), u.getChildId("cancel"));
  EXPECT_EQ(click(u, 300, 300), 0);
  auto* panel = dynamic_cast<guiUnion*>(u.getChild("panel"));
  // The click goes straight to the inner union but still uses screen coordinates, and the result
  // is an id in the panel's own numbering, not in that of u.
  EXPECT_EQ(click(*panel, 125, 225), panel->getChildId("inner_ok"));
}

std::vector<std::string> g_released;
void onUnionChildRelease(guiObject* sender) { g_released.push_back(std::to_string(sender->m_id)); }

TEST_F(RealWidgetsTest, ListenersAreAddedByChildName) {
  guiUnion u(1);
  u.load(m_doc.get());
  g_released.clear();
  u.addChildActionListener("ok", kActionRelease, onUnionChildRelease, 0);
  // A name without a child must be ignored, not crash or attach the listener elsewhere.
  u.addChildActionListener("nobody", kActionRelease, onUnionChildRelease, 0);
  click(u, 115, 115);
  click(u, 155, 115);
  // One entry is expected: "cancel" was clicked too, but the listener hangs on "ok" alone.
  EXPECT_EQ(g_released, std::vector<std::string>{std::to_string(u.getChildId("ok"))});
}

// The fade runs at 5 alpha units a second, so a full one takes 0.2 seconds: 0.1 gives 0.5, and
// hiding for 0.15 goes from 1 down to 0.25.
TEST_F(RealWidgetsTest, ImageBackgroundFadesWithShowAndHide) {
  auto doc = xml("<_image_background texture='gui/panel.png' rect='0,0,16,16'/>");
  guiImageBackground image(3, doc.get());
  image.onShow();
  EXPECT_EQ(image.getFadeState(), guiImageBackground::kFadingIn);
  EXPECT_FLOAT_EQ(image.getAlpha(), 0.0f);
  EXPECT_EQ(image.update(0.1f), 3);
  EXPECT_FLOAT_EQ(image.getAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(image.getSprite()->getAlpha(), 0.5f);
  // Unclamped this step would reach 0.5 + 1.0 = 1.5; alpha must stop at 1 and the state return to
  // idle.
  image.update(0.2f);
  EXPECT_FLOAT_EQ(image.getAlpha(), 1.0f);
  EXPECT_EQ(image.getFadeState(), guiImageBackground::kIdle);
  image.onHide();
  image.update(0.15f);
  EXPECT_FLOAT_EQ(image.getAlpha(), 0.25f);
  image.update(1.0f);
  EXPECT_FLOAT_EQ(image.getAlpha(), 0.0f);
  EXPECT_EQ(image.getFadeState(), guiImageBackground::kIdle);

  // In instant mode onShow alone must bring the sprite to full alpha, with no update in between.
  image.setInstant(true);
  image.onShow();
  EXPECT_FLOAT_EQ(image.getSprite()->getAlpha(), 1.0f);
  EXPECT_EQ(image.getFadeState(), guiImageBackground::kIdle);
}

// Deletes whatever it is pointed at from inside a configurable composite's
// update: a release listener of a child, or the handler's execute.
guiObject* g_doomed = nullptr;
// Counts calls of deleteDoomed, not objects freed, so an unwanted second call shows up even though
// g_doomed is null by then and the delete does nothing.
int g_deletions = 0;
void deleteDoomed(guiObject*) {
  delete g_doomed;
  g_doomed = nullptr;
  ++g_deletions;
}
class DeletingHandler : public cCommandHandler {
 public:
  // Ignores the command and works on globals only, so no member of the handler is used once the
  // delete has run.
  void execute(const std::string&) override { deleteDoomed(nullptr); }
};

TEST_F(RealWidgetsTest, ConfigurableCompositeDeletedDuringItsOwnUpdate) {
  g_deletions = 0;
  // By a child's listener, with a handler that must not be reached.
  auto* composite = new cConfigurableGuiUnion(7, new DeletingHandler(), nullptr);
  composite->load(m_doc.get());
  composite->addChildActionListener("ok", kActionRelease, deleteDoomed, 0);
  g_doomed = composite;
  // A composite deleted during its update returns 0 instead of a child id. The count of 1 below
  // also proves that the handler was not run after the listener.
  EXPECT_EQ(click(*composite, 115, 115), 0);
  EXPECT_EQ(g_deletions, 1);

  // By the handler, when the click reaches it.
  composite = new cConfigurableGuiUnion(7, new DeletingHandler(), nullptr);
  composite->load(m_doc.get());
  g_doomed = composite;
  EXPECT_EQ(click(*composite, 115, 115), 0);
  EXPECT_EQ(g_deletions, 2);

  // By the handler deleting the union that holds the composite, whose own
  // update is running too.
  auto outerDoc =
      xml("<u hotspot='0,0' size='960,640'>"
          "<configurable_union tag='item' hotspot='0,0' size='400,300' position='100,100'>"
          "<button tag='ok'><button>"
          "<out texture='gui/button_out.png' rect='0,0,16,16' position='10,10'/>"
          "</button></button></configurable_union></u>");
  auto* outer = new guiUnion(1);
  outer->load(outerDoc.get());
  auto* item = dynamic_cast<cConfigurableGuiUnion*>(outer->getChild("item"));
  ASSERT_NE(item, nullptr);
  // The item was built from XML, so its handler is set here, after loading and before the click.
  item->setCommandHandler(new DeletingHandler());
  g_doomed = outer;
  click(*outer, 115, 115);
  EXPECT_EQ(g_deletions, 3);
  EXPECT_EQ(g_doomed, nullptr);
}

TEST_F(RealWidgetsTest, TemplateDialogFromXmlTakesTheClickOnlyWhenOnTop) {
  // Declared before the dialogs, so it is destroyed after them.
  cDialogsManager manager;
  cTemplateDialog lower, upper;
  lower.load(m_doc.get());
  upper.load(m_doc.get());
  EXPECT_TRUE(upper.isFullscreen());
  lower.open();
  upper.open();
  m_pointer->press(115, 115);
  beginPointerButtonsFrame();
  EXPECT_TRUE(manager.updateTopDialog(0.016f));
  m_pointer->release();
  beginPointerButtonsFrame();
  // The release frame updates the upper dialog directly, because updateTopDialog returns only a
  // bool and the test needs the clicked child's id.
  EXPECT_EQ(upper.update(0.016f), upper.getChildId("ok"));
  auto* lowerOk = dynamic_cast<guiButton*>(lower.getChild("ok"));
  ASSERT_NE(lowerOk, nullptr);
  // Both dialogs share one layout, so the lower "ok" lies under the same point and would look
  // pressed if the press had reached it.
  EXPECT_NE(lowerOk->getCurrentVisual(), lowerOk->getPressedVisual());
  EXPECT_TRUE(manager.draw());
  upper.close();
  lower.close();
  EXPECT_FALSE(manager.isAnyFullscreen());
}

}  // namespace
