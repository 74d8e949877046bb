// The vertical slide list, driven by scripted pointer input: drags measured
// in rows and clamped by the slider, the release's target row and the easing
// to it, clicks that select and clicks outside the visible rows that do not,
// presses elsewhere on the screen left to other widgets, and removal of
// exactly the item given.
#include <memory>
#include <string>
#include <vector>

#include "GameWidgetFixture.h"
#include "Gui/scroll/guiSlider.h"
#include "Gui/widgets/guiButton.h"
#include "Widgets/cSlideControls.h"

namespace {

using slidertest::child;
constexpr float kSlideDt = 1.0f / 60.0f;

class SlideControlsTest : public slidertest::GameWidgetFixture {
 protected:
  void SetUp() override {
    startGame(pf::Backend::Headless);
    m_doc = layout("slide_controls.xml");
    m_list = std::make_unique<cSlideControls>(9, child(*m_doc, "list"));
  }
  void TearDown() override {
    m_list.reset();
    slidertest::GameWidgetFixture::TearDown();
  }
  guiButton* addRow(std::int32_t id) {
    auto* b = new guiButton(id, child(*m_doc, "row"));
    m_list->addItem(b);
    return b;
  }
  void fill(int rows) {
    for (int id = 1; id <= rows; ++id) addRow(id);
  }
  void step() {
    beginFrame();
    m_list->update(kSlideDt);
  }
  // Press at (x, y), then move to (x, y + dy) in one frame; still held.
  void dragBy(int x, int y, int dy) {
    m_pointer->press(x, y);
    step();
    m_pointer->moveTo(x, y + dy);
    step();
  }
  void release() {
    m_pointer->release();
    step();
  }
  void click(int x, int y) {
    m_pointer->press(x, y);
    step();
    release();
  }
  std::unique_ptr<Engine::cXML> m_doc;
  std::unique_ptr<cSlideControls> m_list;
};

TEST_F(SlideControlsTest, SliderRangeCountsTheRowsThatDoNotFit) {
  // Three rows of 100 exactly fill 300: still counted as not fitting.
  fill(3);
  EXPECT_TRUE(m_list->getSlider()->isVisible());
  EXPECT_FLOAT_EQ(m_list->getSlider()->getMax(), 0.0f);
  fill(7);  // ten rows
  EXPECT_FLOAT_EQ(m_list->getSlider()->getMax(), 7.0f);
  m_list->clearItems();
  fill(2);
  EXPECT_FALSE(m_list->getSlider()->isVisible());
  // Rows that all fit cannot be dragged out of view.
  step();
  dragBy(150, 100, -200);
  release();
  EXPECT_FLOAT_EQ(m_list->getScroll(), 0.0f);
}

TEST_F(SlideControlsTest, DraggingOneRowHeightScrollsOneRowClampedBySlider) {
  fill(10);
  step();
  dragBy(150, 250, -100);
  EXPECT_TRUE(m_list->isDragging());
  EXPECT_FLOAT_EQ(m_list->getScroll(), 1.0f);
  EXPECT_EQ(m_list->getItems()[1]->getPosition(), Engine::cVector2(0, -1));
  m_pointer->moveTo(150, 150 - 2000);
  step();
  EXPECT_FLOAT_EQ(m_list->getScroll(), 7.0f);  // the slider's maximum
  m_pointer->moveTo(150, 150 + 5000);
  step();
  EXPECT_FLOAT_EQ(m_list->getScroll(), 0.0f);
  release();
  EXPECT_FALSE(m_list->isDragging());
}

TEST_F(SlideControlsTest, ReleaseTargetsTheNearestRowAndEasesShortOfIt) {
  struct Row {
    int dy;
    float target;
  };
  const Row rows[] = {{-250, 3.0f}, {-249, 2.0f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dy);
    m_list->clearItems();
    fill(10);
    m_list->getSlider()->setSliderValue(0.0f);
    step();
    dragBy(150, 320, row.dy);
    release();
    EXPECT_FLOAT_EQ(m_list->getTarget(), row.target);
    for (int i = 0; i < 120; ++i) step();
    // At rest within one easing step (10 rows/s over 1/60 s) of the target.
    EXPECT_NEAR(m_list->getScroll(), row.target, 10.0f * kSlideDt + 1e-4f);
    EXPECT_FLOAT_EQ(m_list->getSlider()->getSliderValue(), m_list->getScroll());
  }
}

TEST_F(SlideControlsTest, ClicksSelectOnlyRowsInsideTheVisibleRectangle) {
  fill(10);
  step();
  click(150, 160);  // row 1 (rows start one pixel above the top: 49, 149, ...)
  EXPECT_EQ(m_list->getSelectedIndex(), 1);
  // Row 3 lies at 349..449, below the visible 50..350: a click there on its
  // button is not a click of the list.
  click(150, 400);
  EXPECT_EQ(m_list->getSelectedIndex(), 1);
  // Scrolled by one row, the first row sits above the top edge.
  dragBy(150, 250, -100);
  release();
  const std::int32_t afterDrag = m_list->getSelectedIndex();
  click(150, 40);
  EXPECT_EQ(m_list->getSelectedIndex(), afterDrag);
  click(150, 60);
  EXPECT_EQ(m_list->getSelectedIndex(), 1);  // row 1 is now the top row
  click(150, 300);
  EXPECT_EQ(m_list->getSelectedIndex(), 3);
}

TEST_F(SlideControlsTest, PressOutsideTheListIsLeftToOtherWidgets) {
  fill(10);
  step();
  m_pointer->press(700, 500);
  step();
  m_pointer->moveTo(700, 300);
  step();
  EXPECT_FALSE(m_list->isDragging());
  EXPECT_FALSE(isPointerButtonHandled(0));
  EXPECT_FLOAT_EQ(m_list->getScroll(), 0.0f);
  release();
}

TEST_F(SlideControlsTest, RemovingTheSelectedLastItemSelectsTheNewLastOne) {
  fill(3);
  step();
  click(150, 260);
  ASSERT_EQ(m_list->getSelectedIndex(), 2);
  m_list->removeItemAt(2);
  EXPECT_EQ(m_list->getSelectedIndex(), 1);
  m_list->removeItem(m_list->getItems()[1]);
  EXPECT_EQ(m_list->getSelectedIndex(), 0);
  m_list->removeItemAt(5);  // outside the list: nothing
  m_list->removeItemAt(0);
  EXPECT_EQ(m_list->getSelectedIndex(), -1);
  EXPECT_TRUE(m_list->getItems().empty());
}

TEST_F(SlideControlsTest, RemovalDeletesExactlyTheObjectGivenEvenWithSharedIds) {
  guiButton* first = addRow(5);
  guiButton* second = addRow(5);
  guiButton* third = addRow(6);
  m_list->removeItem(second);
  ASSERT_EQ(m_list->getItems().size(), 2u);
  EXPECT_EQ(m_list->getItems()[0], first);
  EXPECT_EQ(m_list->getItems()[1], third);
  // The one left behind is alive and laid out in the second row (a freed
  // object would be reported by the address sanitizer here).
  EXPECT_EQ(third->getPosition(), Engine::cVector2(0, 99));
  EXPECT_EQ(first->getPosition(), Engine::cVector2(0, -1));
  step();
  m_list->draw();
  m_renderer->flush();
  m_list->removeItem(second);  // no longer in the list: nothing
  EXPECT_EQ(m_list->getItems().size(), 2u);
}

TEST_F(SlideControlsTest, ItemHeightZeroCountsAsOnePixel) {
  cSlideControls flat(3, child(*m_doc, "flat"));
  EXPECT_EQ(flat.getItemHeight(), 1u);
  EXPECT_NE(m_log.find("(WW) cSlideControls: item_height 0"), std::string::npos);
  for (int id = 1; id <= 400; ++id) flat.addItem(new guiButton(id, child(*m_doc, "row")));
  EXPECT_FLOAT_EQ(flat.getSlider()->getMax(), 100.0f);
}

TEST_F(SlideControlsTest, SelectionPictureFollowsTheSelectedRow) {
  fill(4);
  step();
  click(150, 160);
  ASSERT_EQ(m_list->getSelectedIndex(), 1);
  device().clearCalls();
  m_list->draw();
  m_renderer->flush();
  // Rows and selection are drawn clipped: the stencil is switched on first.
  bool foundSelection = false;
  for (const auto& call : callsOf(pf::gfx::CallKind::DrawIndexedPrimitiveUP)) {
    const auto* v = reinterpret_cast<const gfxVertex*>(call.vertices.data());
    const std::size_t n = call.vertices.size() / sizeof(gfxVertex);
    for (std::size_t i = 0; i + 3 < n; i += 4) {
      // Four rows then the selection, all at x 100; the selection over row 1.
      if (i / 4 == 4) {
        EXPECT_FLOAT_EQ(v[i].x, 100.0f);
        EXPECT_FLOAT_EQ(v[i].y, 149.0f);
        foundSelection = true;
      }
    }
  }
  EXPECT_TRUE(foundSelection);
}

}  // namespace
