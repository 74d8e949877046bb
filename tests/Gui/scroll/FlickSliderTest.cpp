// The flick scroller's steps, coasting and tap answers, and the slider's
// value mapping, clamping and flick steps, driven by the real input service.
#include <cmath>

#include "Gfx/sprite/gfxSprite.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/scroll/cFlickScroll.h"
#include "Gui/scroll/guiSlider.h"
#include "ScrollFixture.h"

namespace {

using scrolltest::ScrollFixture;

class FlickTest : public ScrollFixture {
 protected:
  bool tick(cFlickScroll& f, float dt = 1.0f / 60.0f) {
    beginPointerButtonsFrame();
    return f.update(dt);
  }
};

TEST_F(FlickTest, DragStepsFollowThePointerAndCoastingDecays) {
  cFlickScroll flick(0);  // vertical
  m_pointer->press(100, 300);
  EXPECT_TRUE(tick(flick, 0.02f));  // a drag starts: answered true
  EXPECT_TRUE(flick.isTracking());
  for (int y : {290, 280, 270}) {
    m_pointer->moveTo(100, y);
    EXPECT_FALSE(tick(flick, 0.02f));
    EXPECT_FLOAT_EQ(flick.getStep(), 10.0f);  // upwards gives positive steps
  }
  EXPECT_FLOAT_EQ(flick.getSpeed(), 500.0f);

  // Released while moving 500 px/s at 1/60 s a frame.
  m_pointer->release();
  const float dt = 1.0f / 60.0f;
  EXPECT_FALSE(tick(flick, dt));  // 30 px from the press and still moving: no tap
  EXPECT_NEAR(flick.getStep(), 500.0f / 60.0f, 1e-3);
  EXPECT_NEAR(flick.getSpeed(), 500.0f - 500.0f * 10.0f / 60.0f, 1e-2);

  int coasting = 1;
  float expected = flick.getSpeed();
  while (flick.getSpeed() > 1.0f) {
    const float before = flick.getSpeed();
    EXPECT_FALSE(tick(flick, dt));
    EXPECT_NEAR(flick.getStep(), before * dt, 1e-3);
    expected = before - before * 10.0f * dt;
    EXPECT_NEAR(flick.getSpeed(), expected, 1e-3);
    ASSERT_LT(++coasting, 100);
  }
  // The first update that finds the speed at most 1 ends coasting.
  EXPECT_TRUE(tick(flick, dt));
  EXPECT_EQ(flick.getStep(), 0.0f);
  EXPECT_EQ(flick.getSpeed(), 0.0f);
}

TEST_F(FlickTest, LongFrameEndsCoastingAfterOneStep) {
  cFlickScroll flick(1);  // horizontal
  m_pointer->press(300, 100);
  tick(flick, 0.02f);
  m_pointer->moveTo(310, 100);  // rightwards: negative steps
  tick(flick, 0.02f);
  m_pointer->release();
  tick(flick, 0.1f);
  EXPECT_NEAR(flick.getStep(), -50.0f, 1e-3);
  EXPECT_LE(flick.getSpeed(), 0.0f);
  EXPECT_TRUE(tick(flick, 0.1f));
  EXPECT_EQ(flick.getStep(), 0.0f);
}

TEST_F(FlickTest, TapsAreToldFromDrags) {
  struct Case {
    const char* what;
    std::vector<int> moves;  // y positions after the press at 300, one a frame
    bool tap;
  };
  const Case cases[] = {
      {"no movement", {}, true},
      {"3 pixels (9 <= 30)", {297}, true},
      {"5 pixels (25 <= 30)", {295}, true},
      {"6 pixels while moving (36 > 30)", {294}, false},
      {"40 pixels, then still", {280, 260, 260}, true},
      {"40 pixels, released moving", {280, 260}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cFlickScroll flick(0);
    m_pointer->press(100, 300);
    tick(flick);
    for (int y : c.moves) {
      m_pointer->moveTo(100, y);
      tick(flick);
    }
    m_pointer->release();
    EXPECT_EQ(tick(flick), c.tap);
    // Let any coasting run out before the next case.
    for (int i = 0; i < 200 && flick.getSpeed() > 0.0f; ++i) tick(flick);
  }
}

TEST_F(FlickTest, PressOutsideTheBoundsIsNotFollowed) {
  cFlickScroll flick(0);
  flick.setBounds(cRect(0, 0, 200, 350));
  flick.setBoundsOrigin(Engine::cVector2(100.0f, 50.0f));
  EXPECT_TRUE(flick.containsPoint(Engine::cVector2(100.0f, 50.0f)));
  EXPECT_FALSE(flick.containsPoint(Engine::cVector2(300.0f, 50.0f)));  // right edge is out
  m_pointer->press(400, 100);
  EXPECT_FALSE(tick(flick));
  m_pointer->moveTo(390, 100);
  EXPECT_FALSE(tick(flick));
  EXPECT_FALSE(flick.isTracking());
  EXPECT_EQ(flick.getStep(), 0.0f);
  // Held pointer entering the bounds: a drag starts from there.
  m_pointer->moveTo(150, 100);
  EXPECT_TRUE(tick(flick));
  EXPECT_TRUE(flick.isTracking());
  m_pointer->release();
  EXPECT_TRUE(tick(flick));
}

TEST_F(FlickTest, DegenerateFrameTimesNeitherDivideByZeroNorCoastForever) {
  cFlickScroll flick(0);
  m_pointer->press(100, 300);
  tick(flick, 0.02f);
  m_pointer->moveTo(100, 290);
  tick(flick, 0.0f);  // no time passed: no speed measured
  EXPECT_TRUE(std::isfinite(flick.getSpeed()));
  tick(flick, 0.02f);  // no movement in this frame
  m_pointer->moveTo(100, 280);
  tick(flick, 0.02f);
  m_pointer->release();
  tick(flick, -1.0f);  // a negative frame time counts as none
  EXPECT_FLOAT_EQ(flick.getSpeed(), 500.0f);
  int frames = 0;
  while (flick.getSpeed() > 0.0f && frames < 1000) {
    tick(flick, 1.0f / 60.0f);
    ++frames;
  }
  EXPECT_LT(frames, 1000);
}

class SliderTest : public ScrollFixture {
 protected:
  guiSlider* music() {
    auto* slider = new guiSlider(3, load("slider_horizontal.xml"), "slidermusic");
    slider->setOrigin(Engine::cVector2(100.0f, 0.0f));
    m_parent.addObject(slider);
    return slider;
  }
};

TEST_F(SliderTest, ReadsTrackAndRangeFromTheButtonElement) {
  guiSlider* slider = music();
  EXPECT_FALSE(slider->m_vertical);
  EXPECT_EQ(slider->getLength(), 200);
  EXPECT_EQ(slider->getMax(), 10.0f);
  EXPECT_EQ(slider->getTrackPosition(), Engine::cVector2(50.0f, 100.0f));
  ASSERT_NE(slider->getTrackRect(), nullptr);
  EXPECT_EQ(*slider->getTrackRect(), cRect(50, 80, 200, 40));
  EXPECT_FLOAT_EQ(slider->m_depth, 2.0f);
}

TEST_F(SliderTest, DragMapsThePointerAndClamps) {
  guiSlider* slider = music();
  struct Case {
    float x;
    float value;
  };
  // Track from x = 150 to 350 on screen (origin 100 + position 50).
  for (const Case c : {Case{250, 5}, Case{400, 10}, Case{120, 0}, Case{200, 2.5f}}) {
    slider->onDrag(Engine::cVector2(c.x, 100.0f));
    EXPECT_FLOAT_EQ(slider->getSliderValue(), c.value) << "x = " << c.x;
  }
  slider->setSliderValue(0.0f);
  slider->setRange(3.0f, 8.0f);
  EXPECT_EQ(slider->getSliderValue(), 3.0f);
  slider->setRange(8.0f, 3.0f);  // min above max: ends at max
  EXPECT_EQ(slider->getSliderValue(), 3.0f);
  slider->setSliderValue(std::nanf(""));
  EXPECT_EQ(slider->getSliderValue(), 3.0f);
}

TEST_F(SliderTest, PressOnTheTrackAndDragPastItsEnd) {
  guiSlider* slider = music();
  m_pointer->press(250, 110);  // on the track band, beside the thumb
  step();
  EXPECT_FLOAT_EQ(slider->getSliderValue(), 5.0f);
  m_pointer->moveTo(300, 95);
  step();
  EXPECT_FLOAT_EQ(slider->getSliderValue(), 7.5f);
  // Off the band while held: the slider keeps following the pointer.
  m_pointer->moveTo(400, 300);
  step();
  step();
  EXPECT_FLOAT_EQ(slider->getSliderValue(), 10.0f);
  m_pointer->release();
  EXPECT_EQ(step(), 0);  // released away from the slider: no click
  EXPECT_FALSE(slider->isPressed());
  // A stand-alone slider (no pixel overflow) ignores flick steps.
  m_pointer->press(200, 400);
  step();
  m_pointer->moveTo(100, 400);
  step();
  m_pointer->release();
  for (int i = 0; i < 30; ++i) step();
  EXPECT_FLOAT_EQ(slider->getSliderValue(), 10.0f);
}

TEST_F(SliderTest, ThumbIsDrawnWhereTheValuePutsIt) {
  guiSlider* slider = music();
  m_renderer->beginFrame();
  slider->setSliderValue(5.0f);
  slider->draw();
  EXPECT_EQ(*slider->getCurrentVisual()->getPosition(), Engine::cVector2(150.0f, 100.0f));
  slider->setRange(2.0f, 2.0f);  // empty range: thumb at the track start
  slider->draw();
  EXPECT_EQ(*slider->getCurrentVisual()->getPosition(), Engine::cVector2(50.0f, 100.0f));
  m_renderer->endFrame();
}

TEST_F(SliderTest, DegenerateTrackIsRefusedWithAWarning) {
  guiSlider slider(4, load("slider_horizontal.xml"), "broken");
  EXPECT_NE(m_log.find("(WW) guiSlider 'broken': track length 0"), std::string::npos) << m_log;
  EXPECT_NE(m_log.find("(WW) guiSlider 'broken': min 5 is greater than max 1"), std::string::npos);
  slider.setSliderValue(3.0f);
  EXPECT_EQ(slider.getSliderValue(), 1.0f);
  slider.onDrag(Engine::cVector2(500.0f, 100.0f));  // no division by the zero length
  EXPECT_EQ(slider.getSliderValue(), 1.0f);
  // A missing element gives a slider without track or flick scroller.
  guiSlider missing(5, load("slider_horizontal.xml"), "nothing");
  EXPECT_EQ(missing.getFlick(), nullptr);
  EXPECT_FALSE(missing.hitTest(Engine::cVector2(0.0f, 0.0f)));
  EXPECT_EQ(missing.update(0.016f), 5);
}

}  // namespace
