// Frame animations: timing by mode over time, the strip's cell layout and
// per-frame sprite states, from XML layouts on the recording device.
#include <vector>

#include "Gfx/sprite/gfxAnimation.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "SpriteFixture.h"

namespace {

using spritetest::SpriteFixture;

// Drives two kinds of animation built from small XML layouts and checks the frame they show.
// gfxAnimation2 cuts equal cells out of one strip, while gfxAnimation takes texture, rectangle,
// hotspot and colour of each frame from child elements. A test starts an animation with
// setPlaying, feeds it seconds through update and reads the frame back, or jumps to a frame with
// setFrame. Problems in the layout data are checked through the log.
class AnimationTest : public SpriteFixture {
 protected:
  void SetUp() override { startSprites(pf::Backend::Headless); }
};

TEST_F(AnimationTest, ModesOverTime) {
  struct Row {
    const char* name;
    const char* attributes;
    std::vector<int> frames;  // frame after each update of 0.1 s
    bool playingAtEnd;
  } rows[] = {
      {"wrap around", "frames='3' mode='0'", {1, 2, 0, 1}, true},
      {"once stops on the last frame", "frames='3' mode='1'", {1, 2, 2, 2}, false},
      {"backwards wraps to the last frame", "frames='3' mode='2'", {2, 1, 0, 2}, true},
      {"back and forth", "frames='3' mode='4'", {1, 2, 1, 0, 1}, true},
      {"once wins over back and forth", "frames='3' mode='5'", {1, 2, 2}, false},
  };
  // At 10 fps each update of 0.1 s is one frame, counted from frame 0. Mode 5 is 1 and 4 together:
  // the animation goes 1, 2 and stays on 2, as it does with 1 alone.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto doc = xml(std::string("<a texture='ui/strip.png' rect='0,0,128,128' fps='10' ") +
                   r.attributes + "/>");
    gfxAnimation2 anim(doc.get());
    anim.setPlaying(true);
    std::vector<int> seen;
    for (std::size_t i = 0; i < r.frames.size(); ++i) {
      anim.update(0.1f);
      seen.push_back(anim.getFrame());
    }
    EXPECT_EQ(seen, r.frames);
    EXPECT_EQ(anim.isPlaying(), r.playingAtEnd);
  }
}

TEST_F(AnimationTest, LongStepAdvancesSeveralFramesAndKeepsTheRest) {
  auto doc = xml("<a texture='ui/strip.png' rect='0,0,128,128' fps='10' frames='4'/>");
  gfxAnimation2 anim(doc.get());
  anim.setPlaying(true);
  // At 0.1 s a frame, 0.35 s is three frames, and the remaining 0.05 s carries over to the next
  // update.
  anim.update(0.35f);
  EXPECT_EQ(anim.getFrame(), 3);
  EXPECT_NEAR(anim.getFrameElapsed(), 0.05f, 1e-5);
  // 1001 more frames, most of them skipped as whole cycles: 3 + 1001 = 4 x 251.
  anim.update(100.1f);
  EXPECT_EQ(anim.getFrame(), 0);
  // A negative step counts too: it delays the next frame.
  anim.setFrameElapsed(0.0f);
  anim.update(-0.05f);
  EXPECT_NEAR(anim.getFrameElapsed(), -0.05f, 1e-6);
  // -0.05 + 0.1 leaves 0.05, still short of the 0.1 s of a frame. A further 0.06 makes 0.11 and
  // moves on by one.
  anim.update(0.1f);
  EXPECT_EQ(anim.getFrame(), 0);
  anim.update(0.06f);
  EXPECT_EQ(anim.getFrame(), 1);

  // One frame never plays.
  auto one = xml("<a texture='ui/strip.png' rect='0,0,128,128' fps='10'/>");
  gfxAnimation2 still(one.get());
  still.setPlaying(true);
  EXPECT_FALSE(still.isPlaying());
}

TEST_F(AnimationTest, StripCellsRunToTheRightEdgeThenRowByRow) {
  // 512 pixels wide, first cell at (384, 0).
  auto doc = xml("<a texture='ui/strip.png' rect='384,0,128,128' frames='7'/>");
  gfxAnimation2 anim(doc.get());
  struct Row {
    int set, frame;
    float x, y;
  } rows[] = {{0, 0, 384, 0},    {1, 1, 0, 128},   {2, 2, 128, 128}, {5, 5, 0, 256},
              {-1, 6, 128, 256}, {9, 2, 128, 128}, {-8, 6, 128, 256}};
  // Only one cell fits between 384 and 512, so frame 1 starts the next row at x = 0. Frames 1 to 4
  // fill that row, and frame 5 goes down again. Numbers out of range wrap around the 7 frames: 9
  // gives 2, and both -1 and -8 give 6.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.set);
    anim.setFrame(r.set);
    EXPECT_EQ(anim.getFrame(), r.frame);
    cRect rect;
    anim.getTextureRect(&rect);
    EXPECT_FLOAT_EQ(rect.left, r.x);
    EXPECT_FLOAT_EQ(rect.top, r.y);
    // right holds the width of the cell and not its right edge, so it stays 128 wherever the cell
    // lies.
    EXPECT_FLOAT_EQ(rect.right, 128.0f);
  }
}

TEST_F(AnimationTest, NamedChildConstructor) {
  auto doc = xml("<w><run texture='ui/strip.png' rect='0,0,64,64' frames='5' fps='20'/></w>");
  gfxAnimation2 anim(doc.get(), "run");
  EXPECT_EQ(anim.getFrameCount(), 5);
  // A child that does not exist still gives a usable object, with a single frame.
  gfxAnimation2 absent(doc.get(), "walk");
  EXPECT_EQ(absent.getFrameCount(), 1);
}

TEST_F(AnimationTest, DegenerateDataIsClampedAndReported) {
  struct Row {
    const char* attributes;
    const char* logged;
  } rows[] = {{"frames='0' fps='10'", "(WW) gfxAnimation2: 0 frames, 1 taken"},
              {"frames='-3' fps='10'", "(WW) gfxAnimation2: -3 frames, 1 taken"},
              {"frames='3' fps='0'", "(WW) animation: fps 0 is not usable"},
              {"frames='3' fps='-5'", "(WW) animation: fps -5 is not usable"},
              {"frames='3' fps='1e9'", "(WW) animation: fps 1e+09 clamped to 1000"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.attributes);
    m_log.clear();
    auto doc =
        xml(std::string("<a texture='ui/strip.png' rect='0,0,128,128' ") + r.attributes + "/>");
    gfxAnimation2 anim(doc.get());
    EXPECT_EQ(logCount(r.logged), 1) << m_log;
    // After the warning the animation must still work. Frame 2 is asked for even where only one
    // frame was taken, and the result has to stay within the frame count.
    anim.setPlaying(true);
    anim.update(1.0f);
    anim.setFrame(2);
    EXPECT_GE(anim.getFrame(), 0);
    EXPECT_LT(anim.getFrame(), anim.getFrameCount());
  }
  // A huge step at the highest rate ends at once, on the frame the cycle gives.
  auto fast = xml("<a texture='ui/strip.png' rect='0,0,128,128' frames='3' fps='1000' mode='4'/>");
  gfxAnimation2 spinning(fast.get());
  spinning.setPlaying(true);
  // This step is 100,000,000 frames long. Three frames back and forth repeat every four steps (0,
  // 1, 2, 1), so whole cycles can be left out.
  spinning.update(100000.0f);
  EXPECT_GE(spinning.getFrame(), 0);
  EXPECT_LT(spinning.getFrame(), 3);
  EXPECT_TRUE(spinning.isPlaying());
  // A cell wider than the image keeps its rectangle.
  m_log.clear();
  auto wide = xml("<a texture='ui/strip.png' rect='0,0,600,128' frames='3'/>");
  gfxAnimation2 anim(wide.get());
  anim.setFrame(1);
  anim.setFrame(2);
  cRect rect;
  anim.getTextureRect(&rect);
  EXPECT_FLOAT_EQ(rect.left, 0.0f);
  // The frame was set twice, but the cell is reported once.
  EXPECT_EQ(logCount("does not fit the image"), 1);
  // A zero-size cell changes nothing.
  auto zero = xml("<a texture='ui/strip.png' frames='3'/>");
  gfxAnimation2 empty(zero.get());
  empty.setFrame(2);
  empty.getTextureRect(&rect);
  EXPECT_FLOAT_EQ(rect.left, 0.0f);
}

// The first frame carries a position of its own, which the checks below expect to have no effect:
// the sprite stays at (100, 50).
constexpr const char* kFrames =
    "<w texture='ui/quad.png' rect='0,0,8,8'>"
    "<anim fps='10' mode='4' position='100,50' hotspot='1,2'>"
    "<f texture='ui/quad.png' rect='0,0,32,32' hotspot='16,16' color='FFFF0000' position='5,5'/>"
    "<f texture='ui/quad.png' rect='32,0,32,32' hotspot='0,0' color='FF00FF00'/>"
    "<f texture='ui/strip.png' rect='0,0,64,16' hotspot='4,4' color='FF0000FF'/>"
    "</anim></w>";

TEST_F(AnimationTest, PerFrameStatesFromChildElements) {
  auto doc = xml(kFrames);
  gfxAnimation anim(doc.get(), "anim");
  ASSERT_EQ(anim.getFrameCount(), 3);
  struct Row {
    int set, frame;
    std::uint32_t color;
    int hx, hy;
    float width;
    const char* texture;
  } rows[] = {{0, 0, 0xFFFF0000u, 17, 18, 32, "ui/quad.png"},
              {2, 2, 0xFF0000FFu, 5, 6, 64, "ui/strip.png"},
              {7, 2, 0xFF0000FFu, 5, 6, 64, "ui/strip.png"},
              {-1, 2, 0xFF0000FFu, 5, 6, 64, "ui/strip.png"},
              {1, 1, 0xFF00FF00u, 1, 2, 32, "ui/quad.png"}};
  // A frame's hotspot is added to the element's: (16, 16) and (1, 2) give (17, 18). Numbers out of
  // range go to the last frame, so 7 gives 2 where wrapping, as the strip animation does, would
  // give 1.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.set);
    anim.setFrame(r.set);
    EXPECT_EQ(anim.getFrame(), r.frame);
    EXPECT_EQ(*anim.getColor(), r.color);
    EXPECT_EQ(anim.getHotspot()->x, r.hx);
    EXPECT_EQ(anim.getHotspot()->y, r.hy);
    EXPECT_FLOAT_EQ(anim.getPosition()->x, 100.0f);
    EXPECT_FLOAT_EQ(anim.getPosition()->y, 50.0f);
    cRect rect;
    anim.getTextureRect(&rect);
    EXPECT_FLOAT_EQ(rect.right, r.width);
    ASSERT_NE(anim.getTexture(), nullptr);
    EXPECT_EQ(anim.getTexture()->getName(), r.texture);
  }
  // Back and forth over three frames, from frame 0.
  anim.setFrame(0);
  anim.setPlaying(true);
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    anim.update(0.1f);
    seen.push_back(anim.getFrame());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 0, 1}));
  // A frame change puts the sprite back at the animation's position.
  anim.setPosition(Engine::cVector2(1, 1));
  // The position comes back because this step changes the frame, from 1 to 2.
  anim.update(0.1f);
  EXPECT_FLOAT_EQ(anim.getPosition()->x, 100.0f);
  m_renderer->beginFrame();
  anim.draw();
  EXPECT_EQ(m_renderer->getVertexCount(), 4);
  m_renderer->endFrame();
}

TEST_F(AnimationTest, FrameTexturesStayHeldUntilTheAnimationGoes) {
  // getTexture takes a reference for the test itself. It is the 1 left after the scope below,
  // given back by the release calls at the end.
  Engine::cTexture* quad = m_resources->getTexture("ui/quad.png");
  Engine::cTexture* strip = m_resources->getTexture("ui/strip.png");
  {
    auto doc = xml(kFrames);
    gfxAnimation anim(doc.get(), "anim");
    // The element's own texture and two frames of "ui/quad.png", one of "ui/strip.png".
    EXPECT_EQ(quad->getRefCount(), 4);
    EXPECT_EQ(strip->getRefCount(), 2);
    // The copy adds one reference to "ui/quad.png". Declared after anim, it is destroyed first.
    std::unique_ptr<gfxSprite> copy(anim.clone());
    EXPECT_EQ(quad->getRefCount(), 5);
  }
  EXPECT_EQ(quad->getRefCount(), 1);
  EXPECT_EQ(strip->getRefCount(), 1);
  quad->release();
  strip->release();
}

TEST_F(AnimationTest, MissingOrEmptyFrameListsAreReported) {
  auto doc = xml("<w texture='ui/quad.png' rect='0,0,8,8'><empty fps='10'/></w>");
  // A missing element leaves one frame, while an element without children leaves none. With no
  // frames, setFrame, setPlaying, update and draw must all get by without a frame to look at.
  gfxAnimation missing(doc.get(), "anim");
  EXPECT_EQ(logCount("Can't load 'anim' animation"), 1);
  EXPECT_EQ(missing.getFrameCount(), 1);
  EXPECT_FALSE(missing.isPlaying());
  gfxAnimation empty(doc.get(), "empty");
  EXPECT_EQ(logCount("(WW) gfxAnimation: the element has no frames"), 1);
  EXPECT_EQ(empty.getFrameCount(), 0);
  empty.setFrame(-1);
  empty.setPlaying(true);
  empty.update(1.0f);
  m_renderer->beginFrame();
  empty.draw();
  m_renderer->endFrame();
}

}  // namespace
