// The pack button and its two-state check box, clicked through a widget
// manager by scripted pointer input: which set of pictures sits in the
// button's slots, what a locked box does, and that every picture is owned by
// exactly one side (the address sanitizer reports a double or missing free).
#include <memory>
#include <string>

#include "GameWidgetFixture.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Widgets/cPackButton.h"
#include "Widgets/cPackCheckBox.h"
#include "Widgets/cRadialProgressBar.h"

namespace {

using slidertest::child;

class PackCheckBoxTest : public slidertest::GameWidgetFixture {
 protected:
  void SetUp() override {
    startGame(pf::Backend::Headless);
    m_doc = layout("pack.xml");
  }
  void TearDown() override {
    m_manager.clear();
    slidertest::GameWidgetFixture::TearDown();
  }
  template <typename T = cPackCheckBox>
  T* add(const char* element, std::int32_t id = 4) {
    auto* box = new T(id, child(*m_doc, element));
    m_manager.addObject(box);
    return box;
  }
  // Press and release at (x, y); the id the manager reported.
  std::int32_t click(int x, int y) {
    m_pointer->press(x, y);
    std::int32_t id = frame(m_manager);
    m_pointer->release();
    id = id ? id : frame(m_manager);
    m_pointer->moveTo(600, 600);  // leave, so the out visual comes back
    frame(m_manager);
    return id;
  }
  std::unique_ptr<Engine::cXML> m_doc;
  guiManager m_manager;
};

TEST_F(PackCheckBoxTest, TwoClicksFlipTwiceAndPutEveryPictureBack) {
  cPackCheckBox* box = add("toggle");
  gfxSprite* const out = box->getOutVisual();
  gfxSprite* const pressed = box->getPressedVisual();
  gfxSprite* const disabled = box->getDisabledVisual();
  gfxSprite* const out2 = box->getSecondOut();
  ASSERT_NE(out, nullptr);
  ASSERT_NE(out2, nullptr);
  EXPECT_FALSE(box->getState());

  EXPECT_EQ(click(110, 110), 4);
  EXPECT_TRUE(box->getState());
  EXPECT_EQ(box->getOutVisual(), out2);
  EXPECT_EQ(box->getCurrentVisual(), out2);
  EXPECT_EQ(box->getSecondOut(), out);

  EXPECT_EQ(click(110, 110), 4);
  EXPECT_FALSE(box->getState());
  EXPECT_EQ(box->getOutVisual(), out);
  EXPECT_EQ(box->getPressedVisual(), pressed);
  EXPECT_EQ(box->getDisabledVisual(), disabled);
  EXPECT_EQ(box->getSecondOut(), out2);
  EXPECT_EQ(box->getCurrentVisual(), out);
}

TEST_F(PackCheckBoxTest, LockedClicksFlipTheStateOnly) {
  cPackCheckBox* box = add("toggle");
  gfxSprite* const out = box->getOutVisual();
  box->setLockShown(true);
  EXPECT_EQ(click(110, 110), 4);
  EXPECT_TRUE(box->getState());
  EXPECT_FALSE(box->getShownState());
  EXPECT_EQ(box->getOutVisual(), out);
  // Unlocked, setting the current state swaps the pictures into line.
  box->setLockShown(false);
  box->setState(box->getState());
  EXPECT_TRUE(box->getShownState());
  EXPECT_EQ(box->getSecondOut(), out);
}

TEST_F(PackCheckBoxTest, PressWithoutReleaseOrReleaseElsewhereIsNoClick) {
  cPackCheckBox* box = add("toggle");
  m_pointer->press(110, 110);
  EXPECT_EQ(frame(m_manager), 0);
  m_pointer->moveTo(300, 300);
  frame(m_manager);
  m_pointer->release();
  EXPECT_EQ(frame(m_manager), 0);
  EXPECT_FALSE(box->getState());
  EXPECT_EQ(click(300, 300), 0);
  EXPECT_FALSE(box->getState());
}

TEST_F(PackCheckBoxTest, LayoutStateAndPartialSecondSets) {
  cPackCheckBox* on = add("on", 5);
  EXPECT_TRUE(on->getState());
  EXPECT_EQ(on->getCurrentVisual(), on->getOutVisual());
  EXPECT_NE(on->getSecondOut(), nullptr);  // the pack button's own out waits there

  // Only "out2": after the swap the button has no pressed or disabled
  // picture; pressing shows out, disabled shows out too.
  cPackCheckBox* partial = add("only_out2", 6);
  partial->setState(true);
  EXPECT_EQ(partial->getPressedVisual(), nullptr);
  EXPECT_EQ(partial->getDisabledVisual(), nullptr);
  m_pointer->press(110, 110);
  frame(m_manager);
  EXPECT_EQ(partial->getCurrentVisual(), partial->getOutVisual());
  m_pointer->release();
  frame(m_manager);
  partial->m_enabled = false;
  partial->updateVisual();
  EXPECT_NE(partial->getCurrentVisual(), nullptr);
}

TEST_F(PackCheckBoxTest, EmptyPackButtonNeverClicks) {
  cPackButton* empty = add<cPackButton>("empty", 7);
  EXPECT_FALSE(empty->hitTest(Engine::cVector2(0, 0)));
  EXPECT_EQ(click(0, 0), 0);
  device().clearCalls();
  empty->draw();
  m_renderer->flush();
  EXPECT_TRUE(callsOf(pf::gfx::CallKind::DrawIndexedPrimitiveUP).empty());
}

TEST_F(PackCheckBoxTest, PackButtonProgressIsTheRadialBar) {
  cPackCheckBox* box = add("toggle");
  ASSERT_NE(box->getProgressBar(), nullptr);
  box->setProgress(0.0f);  // shown share 1: a full disc
  EXPECT_EQ(box->getProgressBar()->getVertices().size(), 10u);
  box->setProgressShown(true);
  device().clearCalls();
  box->draw();
  m_renderer->flush();
  EXPECT_EQ(callsOf(pf::gfx::CallKind::DrawPrimitiveUP).size(), 1u);
}

}  // namespace
