// The shared pointer-button queries over the real input service.
#include "WidgetFixture.h"

namespace {

using PointerButtonsTest = widgettest::InputFixture;

TEST_F(PointerButtonsTest, EdgesAreRefreshedOncePerFrame) {
  m_pointer->press(3, 4);
  Engine::cVector2 at;
  // First query of an untracked button: tracked as toggled.
  EXPECT_TRUE(isPointerButtonDown(0, &at));
  EXPECT_EQ(at.x, 3.0f);
  EXPECT_EQ(at.y, 4.0f);
  EXPECT_TRUE(hasPointerButtonToggled(0));
  beginPointerButtonsFrame();
  EXPECT_FALSE(hasPointerButtonToggled(0));  // still down: no edge
  m_pointer->release();
  EXPECT_FALSE(hasPointerButtonToggled(0));  // not refreshed before the next frame
  beginPointerButtonsFrame();
  EXPECT_TRUE(hasPointerButtonToggled(0));
  EXPECT_FALSE(isPointerButtonDown(0));

  // An untracked button asked for its edge answers false and is tracked.
  EXPECT_FALSE(hasPointerButtonToggled(3));
  beginPointerButtonsFrame();
  EXPECT_FALSE(hasPointerButtonToggled(3));

  forgetPointerButtons();
  m_pointer->press(3, 4);
  EXPECT_FALSE(hasPointerButtonToggled(0));
}

TEST_F(PointerButtonsTest, HandledMarksLastOneFrameAndHighButtonsShareOne) {
  m_pointer->press(1, 1);
  EXPECT_TRUE(isPointerButtonDownUnhandled(0));
  markPointerButtonHandled(0);
  EXPECT_FALSE(isPointerButtonDownUnhandled(0));
  EXPECT_TRUE(isPointerButtonDown(0));
  markPointerButtonHandled(12);
  EXPECT_TRUE(isPointerButtonHandled(9));
  EXPECT_FALSE(isPointerButtonHandled(8));
  beginPointerButtonsFrame();
  EXPECT_TRUE(isPointerButtonDownUnhandled(0));
  EXPECT_FALSE(isPointerButtonHandled(9));
}

TEST_F(PointerButtonsTest, SwitchedOffInputReportsEveryButtonReleased) {
  forgetPointerButtons();
  setInputEnabled(false);
  m_pointer->press(1, 1);
  EXPECT_FALSE(isPointerButtonDown(0));
  EXPECT_FALSE(isPointerButtonDownUnhandled(0));
  EXPECT_FALSE(hasPointerButtonToggled(0));
  setInputEnabled(true);
  // Nothing was tracked while input was off: the first query tracks now.
  EXPECT_FALSE(hasPointerButtonToggled(0));
  EXPECT_TRUE(isPointerButtonDown(0));
  EXPECT_EQ(getFlickTapThreshold(), 30.0f);
}

}  // namespace
