// The dialog base over real widgets and input: what a description builds, where
// an autocentred dialog sits, the back key, clicks and their handlers, and
// drawing through the real OpenGL backend.
#include <memory>
#include <string>

#include "Gfx/render/gfxRenderer.h"
#include "Gui/panels/guiTiledImage.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiText.h"
#include "Widgets/BackKey.h"
#include "Widgets/SorryDialog.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cDialog.h"
#include "WidgetsFixture.h"

namespace {

// A dialog with both buttons (128 x 48 each) and a bounding box of 400 x 200.
const char* const kTwoButtons = R"(<d autocenter="1" bounding_box="400,200">
  <btnleft><button><out texture="gui/button_out.png" rect="0,0,128,48" position="32,120"/></button></btnleft>
  <btnright><button><out texture="gui/button_out.png" rect="0,0,128,48" position="240,120"/></button></btnright>
</d>)";

struct HandlerCalls {
  int left = 0;
  int right = 0;
};
void onLeft(void* data) { ++static_cast<HandlerCalls*>(data)->left; }
void onRight(void* data) { ++static_cast<HandlerCalls*>(data)->right; }

// Counts its own deletion, to see who owns it.
class CountedWidget : public guiImage {
 public:
  CountedWidget(std::int32_t id, int* deleted) : guiImage(id, nullptr), m_deleted(deleted) {}
  ~CountedWidget() override { ++*m_deleted; }
  // Takes the pointer everywhere, so a press and release click it.
  bool hitTest(const Engine::cVector2&) override { return true; }
  bool setPressed(bool down) override {
    const bool click = m_down && !down;
    m_down = down;
    return click;
  }

 private:
  int* m_deleted;
  bool m_down = false;
};

class DialogTest : public widgetstest::WidgetsFixture {
 protected:
  void SetUp() override {
    startGameWidgets(false);
    setBackRequested(false);
  }
  void TearDown() override {
    setBackRequested(false);
    WidgetsFixture::TearDown();
  }
  std::unique_ptr<cDialog> dialog(const std::string& text) {
    auto doc = xml(text);
    auto made = std::make_unique<cDialog>(doc.get());
    made->show(true);
    return made;
  }
  // Press and release at a point over two frames; the dialog's update results.
  std::pair<bool, bool> click(cDialog& d, int x, int y) {
    m_pointer->press(x, y);
    beginFrame();
    const bool first = d.update(0.016f);
    m_pointer->release();
    beginFrame();
    return {first, d.update(0.016f)};
  }
};

TEST_F(DialogTest, StaticChildrenBecomeTextsTiledImagesOrImagesByTheirAttributes) {
  // Children are visited by element name, then document order: a, b, b, c.
  auto d = dialog(R"(<d><static>
    <c texture="gui/panel.png" rect="0,0,32,32"/>
    <a string="" tile_size="8,8" font="fonts/main.font" texture="fonts/main.png"/>
    <b texture="gui/panel.png" rect="0,0,24,24" tile_size="8,8" extents="24,24" tiles_count="1,1"/>
    <b texture="gui/panel.png" rect="0,0,32,32" tile_size="   "/>
  </static></d>)");
  struct Row {
    std::int32_t id;
    const char* kind;
  };
  for (const Row& row : {Row{3, "text"}, Row{4, "tiled"}, Row{5, "image"}, Row{6, "image"}}) {
    guiObject* w = d->findGuiObject(row.id);
    ASSERT_NE(w, nullptr) << row.id;
    const std::string kind = dynamic_cast<guiText*>(w)         ? "text"
                             : dynamic_cast<guiTiledImage*>(w) ? "tiled"
                             : dynamic_cast<guiImage*>(w)      ? "image"
                                                               : "?";
    EXPECT_EQ(kind, row.kind) << row.id;
  }
  EXPECT_EQ(d->findGuiObject(7), nullptr);
  EXPECT_EQ(d->findGuiObject(1), nullptr);
}

TEST_F(DialogTest, AutocentringUsesTheBoundingBoxOffsetAndTruncatedHalves) {
  struct Row {
    int screenW, screenH;
    const char* attributes;
    float x, y;
  };
  const Row rows[] = {
      {1024, 768, R"(autocenter="1" bounding_box="600,300" offset="0,-20")", 212.0f, 214.0f},
      {1023, 768, R"(autocenter="1" bounding_box="600,300")", 211.0f, 234.0f},
      // A box wider than the screen: -5 / 2 is -2, not -3.
      {595, 768, R"(autocenter="1" bounding_box="600,300")", -2.0f, 234.0f},
      // Without autocenter the widgets keep their own places.
      {1024, 768, R"(bounding_box="600,300" offset="5,5")", 0.0f, 0.0f},
  };
  for (const Row& row : rows) {
    m_renderer->init(256, row.screenW, row.screenH);
    auto d = dialog(std::string("<d ") + row.attributes +
                    R"(><static><i texture="gui/panel.png" rect="0,0,32,32"/></static></d>)");
    EXPECT_EQ(d->getPosition(), Engine::cVector2(row.x, row.y)) << row.attributes;
    EXPECT_EQ(d->findGuiObject(3)->getOrigin(), Engine::cVector2(row.x, row.y));
  }
}

TEST_F(DialogTest, AScreenSizeChangeRecentresAutocentredDialogsWhenTheyDraw) {
  m_renderer->init(256, 800, 600);
  auto centred = dialog(R"(<d autocenter="1" bounding_box="400,200"/>)");
  auto fixed = dialog(R"(<d bounding_box="400,200"/>)");
  auto notDrawn = dialog(R"(<d autocenter="1" bounding_box="400,200"/>)");
  centred->show(false);  // hidden dialogs re-centre too
  EXPECT_EQ(centred->getPosition(), Engine::cVector2(200, 200));

  m_renderer->beginFrame();  // the graphics service is 1024 x 768
  ASSERT_TRUE(gfxRenderer::screenSizeChanged());
  centred->draw();
  fixed->draw();
  m_renderer->endFrame();
  EXPECT_EQ(centred->getPosition(), Engine::cVector2(312, 284));
  EXPECT_EQ(fixed->getPosition(), Engine::cVector2(0, 0));

  // The change is seen only in its own frame.
  m_renderer->beginFrame();
  notDrawn->draw();
  m_renderer->endFrame();
  EXPECT_EQ(notDrawn->getPosition(), Engine::cVector2(200, 200));
}

TEST_F(DialogTest, TheBackKeyPressesCancelOrElseTheOnlyButtonForOneDialogAFrame) {
  HandlerCalls calls;
  auto both = dialog(kTwoButtons);
  both->setLeftButtonHandler(onLeft, &calls);
  both->setRightButtonHandler(onRight, &calls);
  auto second = dialog(kTwoButtons);
  second->setRightButtonHandler(onRight, &calls);

  setBackRequested(true);
  beginFrame();
  EXPECT_TRUE(both->update(0.016f));
  EXPECT_EQ(both->getPressedId(), 2);
  EXPECT_FALSE(second->update(0.016f));
  EXPECT_EQ(second->getPressedId(), 0);
  EXPECT_EQ(calls.left, 0);
  EXPECT_EQ(calls.right, 1);
  EXPECT_FALSE(isBackRequested());
  // The press is taken: nothing below reacts to the pointer in this frame.
  EXPECT_TRUE(isPointerButtonHandled(0));

  auto leftOnly = dialog(
      R"(<d><btnleft><button><out texture="gui/button_out.png" rect="0,0,128,48"/></button></btnleft></d>)");
  leftOnly->setLeftButtonHandler(onLeft, &calls);
  setBackRequested(true);
  beginFrame();
  EXPECT_TRUE(leftOnly->update(0.016f));
  EXPECT_EQ(leftOnly->getPressedId(), 1);
  EXPECT_EQ(calls.left, 1);

  // A dialog described by nothing still answers the back key as its left button.
  auto empty = dialog("<d/>");
  setBackRequested(true);
  EXPECT_TRUE(empty->update(0.016f));
  EXPECT_EQ(empty->getPressedId(), 1);

  // Hidden dialogs never take it.
  empty->show(false);
  setBackRequested(true);
  EXPECT_FALSE(empty->update(0.016f));
  EXPECT_TRUE(isBackRequested());
}

TEST_F(DialogTest, AClickOnTheLeftButtonCallsItsHandlerOnce) {
  HandlerCalls calls;
  auto d = dialog(kTwoButtons);
  d->setLeftButtonHandler(onLeft, &calls);
  d->setRightButtonHandler(onRight, &calls);
  // The dialog sits at ((1024 - 400) / 2, (768 - 200) / 2) = (312, 284).
  const auto [pressed, released] = click(*d, 312 + 32 + 60, 284 + 120 + 20);
  EXPECT_FALSE(pressed);
  EXPECT_TRUE(released);
  EXPECT_EQ(d->getPressedId(), 1);
  EXPECT_EQ(calls.left, 1);
  EXPECT_EQ(calls.right, 0);
  beginFrame();
  EXPECT_FALSE(d->update(0.016f));
  EXPECT_EQ(calls.left, 1);

  // A click beside the buttons is nobody's.
  EXPECT_EQ(click(*d, 312 + 200, 284 + 20), std::make_pair(false, false));
  EXPECT_EQ(calls.left + calls.right, 1);
}

TEST_F(DialogTest, AWidgetOfADerivedDialogReportsItsIdWithoutAHandler) {
  HandlerCalls calls;
  int deleted = 0;
  auto d = dialog("<d/>");
  d->setLeftButtonHandler(onLeft, &calls);
  d->addGuiObject(new CountedWidget(100, &deleted));
  EXPECT_EQ(click(*d, 10, 10), std::make_pair(false, true));
  EXPECT_EQ(d->getPressedId(), 100);
  EXPECT_EQ(calls.left, 0);
  d.reset();
  EXPECT_EQ(deleted, 1);
}

TEST_F(DialogTest, AHandlerMayDeleteItsDialog) {
  auto* d = new cDialog(xml(kTwoButtons).get());
  d->show(true);
  d->setLeftButtonHandler([](void* self) { delete static_cast<cDialog*>(self); }, d);
  EXPECT_TRUE(click(*d, 312 + 32 + 60, 284 + 120 + 20).second);
  // d is gone; AddressSanitizer reports any touch of it after the handler.
}

TEST_F(DialogTest, AnUnloadedDialogShowsHidesAndOwnsWhatIsAddedToIt) {
  cDialog missing("common/no_such_dialog.xml");
  EXPECT_FALSE(missing.isLoaded());
  missing.show(true);
  EXPECT_TRUE(missing.isShown());
  setBackRequested(true);
  EXPECT_FALSE(missing.update(0.016f));
  EXPECT_EQ(missing.getPressedId(), 0);
  missing.draw();
  missing.show(false);
  EXPECT_FALSE(missing.isShown());

  int deleted = 0;
  {
    cDialog unloaded;
    unloaded.addGuiObject(new CountedWidget(7, &deleted));
    EXPECT_NE(unloaded.findGuiObject(7), nullptr);
    EXPECT_FALSE(unloaded.update(0.016f));
    // Loading replaces everything, the early widget included.
    auto doc = xml("<d/>");
    unloaded.load(doc.get());
    EXPECT_EQ(deleted, 1);
    unloaded.addGuiObject(new CountedWidget(8, &deleted));
  }
  EXPECT_EQ(deleted, 2);
}

TEST_F(DialogTest, TheFileConstructorReadsTheDocumentAndHandsItBack) {
  writeData("common/confirm.xml", kTwoButtons);
  // The file manager indexes files when it starts: restart it over the new file.
  m_files.reset();
  m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring() + L"/", "pack");
  cDialog d("common/confirm.xml");
  EXPECT_TRUE(d.isLoaded());
  EXPECT_NE(d.findGuiObject(1), nullptr);
  EXPECT_NE(d.findGuiObject(2), nullptr);
  // Nobody else took the document, so it left the resource manager.
  EXPECT_EQ(m_resources->findResource("common/confirm.xml"), nullptr);
}

TEST(AdoptXmlTest, TheHandleEmptiesAndASecondResetDoesNothing) {
  EXPECT_FALSE(adoptXml(nullptr));
  XmlHandle doc = adoptXml(new Engine::cXML("<a/>", 4));
  ASSERT_TRUE(doc);
  doc.reset();  // the only holder: the document is deleted
  EXPECT_FALSE(doc);
  doc.reset();
  EXPECT_FALSE(doc);
}

}  // namespace

namespace {

// The compensation notice: each call shows a new dialog from its layout in
// place of the one before, and the application's reset frees the last.
TEST_F(DialogTest, TheCompensationNoticeReplacesTheOneShownBefore) {
  writeData("common/sorrydlg.xml", kTwoButtons);
  m_files.reset();  // the file manager indexes files when it starts
  m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring() + L"/", "pack");
  showSorryDialog();
  cDialog* first = getSorryDialog();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isLoaded());
  EXPECT_TRUE(first->isShown());
  showSorryDialog();
  ASSERT_NE(getSorryDialog(), nullptr);
  EXPECT_TRUE(getSorryDialog()->isShown());
  resetSorryDialog();
  EXPECT_EQ(getSorryDialog(), nullptr);
}

}  // namespace
