// The logical screen, display-mode changes, device loss, lights and device
// state of the graphics device on the headless window backend (recording
// device).
#include <cmath>

#include "Engine/cError.h"
#include "Engine/cRect.h"
#include "Engine/cVector2.h"
#include "GraphicsFixture.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "Platform/pfSystem.h"

namespace {

using gfxtest::GraphicsFixture;
using namespace pf::gfx;

// Runs the real graphics device on the headless backend, where a recording device notes the calls
// made to it. SetUp only picks the backend and a 1920 x 1080 desktop. Each test then calls start()
// with its own settings, which builds the files, constants, settings, window and device in that
// order. Tests check the values cGraphics reports, the recorded calls, or the settings it writes
// back. A test that needs another desktop sets it before start(), and one that starts several
// times tears everything down in between.
class ScreenTest : public GraphicsFixture {
 protected:
  // The device is not created here because each test needs its own settings. Until start() has
  // run, m_graphics is null and device() must not be called.
  void SetUp() override {
    pf::selectBackend(pf::Backend::Headless);
    setDesktop(1920, 1080);
  }
  // The second rectangle is the work area, 40 pixels shorter than the desktop: 1080 leaves 1040
  // for windows.
  static void setDesktop(int w, int h) {
    pf::setHeadlessDesktop(pf::Rect{0, 0, w, h}, pf::Rect{0, 0, w, h - 40});
  }
  // Asks the settings and not the device, so a test can see whether a change was written back.
  bool fullscreenSetting() {
    bool on = false;
    m_settings->getBool("graphics", "fullscreen", &on);
    return on;
  }
};

// In the first row 768 lines fill 1080, so the scale is 1.40625 and the logical width 1920 /
// 1.40625 = 1365 after dropping the fraction. The fitted size is the largest 4:3 rectangle on the
// display, 1440 x 1080, with (1920 - 1440) / 2 = 240 pixels at each side. On the upright display
// of the third row it is 768 x 576, with (1024 - 576) / 2 = 224 above.
struct ScreenRow {
  int desktopW, desktopH, width, height;
  int logicalW, logicalH;
  float scale;
  int fittedW, fittedH;
  float offsetX, offsetY;
};

TEST_F(ScreenTest, FullscreenWidensTheLogicalScreenToTheDesktopAspect) {
  const ScreenRow rows[] = {
      {1920, 1080, 1024, 768, 1365, 768, 1.40625f, 1440, 1080, 240, 0},
      {1024, 768, 800, 600, 800, 600, 1.28f, 1024, 768, 0, 0},
      {768, 1024, 600, 800, 600, 800, 1.28f, 768, 576, 0, 224},
  };
  for (const ScreenRow& r : rows) {
    SCOPED_TRACE(std::to_string(r.desktopW) + "x" + std::to_string(r.desktopH));
    setDesktop(r.desktopW, r.desktopH);
    start("width=\"" + std::to_string(r.width) + "\" height=\"" + std::to_string(r.height) +
          "\" fullscreen=\"1\"");
    EXPECT_TRUE(m_graphics->isFullscreen());
    EXPECT_EQ(m_graphics->getWidth(), unsigned(r.logicalW));
    EXPECT_EQ(m_graphics->getHeight(), unsigned(r.logicalH));
    EXPECT_FLOAT_EQ(m_graphics->getDisplayScale(), r.scale);
    EXPECT_EQ(m_graphics->getFittedWidth(), r.fittedW);
    EXPECT_EQ(m_graphics->getFittedHeight(), r.fittedH);
    EXPECT_FLOAT_EQ(m_graphics->getOffsetX(), r.offsetX);
    EXPECT_FLOAT_EQ(m_graphics->getOffsetY(), r.offsetY);
    // The back buffer has the size of the display, not of the logical screen.
    EXPECT_EQ(m_graphics->getBackBufferWidth(), r.desktopW);
    EXPECT_EQ(device().presentParams().backBufferWidth, unsigned(r.desktopW));
    EXPECT_FALSE(device().presentParams().windowed);
    // Frames wait for the display's refresh in fullscreen as in a window.
    EXPECT_EQ(device().presentParams().interval, pf::gfx::PresentInterval::Default);
    // Logical to display and back: the logical screen spans the whole display.
    Engine::cVector2 p(100.0f, 50.0f);
    m_graphics->viewToScreen(p);
    // The factor is 1920 / 1365, which takes 100 to about 140.66. The display scale of 1.40625
    // would give 140.625, and the logical screen would then end just short of the display's edge.
    EXPECT_FLOAT_EQ(p.x, 100.0f * float(r.desktopW) / float(r.logicalW));
    EXPECT_FLOAT_EQ(p.y, 50.0f * float(r.desktopH) / float(r.logicalH));
    m_graphics->screenToView(p);
    EXPECT_NEAR(p.x, 100.0f, 1e-3);
    EXPECT_NEAR(p.y, 50.0f, 1e-3);
    // Called by hand because a second cGraphics is refused while the first one exists, so the next
    // row could not start.
    TearDown();
    std::filesystem::remove_all(m_root.path() / "user");  // the settings saved by this row
  }
}

TEST_F(ScreenTest, WindowedKeepsTheSettingsSizeAndMapsPointsUnchanged) {
  start("width=\"800\" height=\"600\"");
  EXPECT_FALSE(m_graphics->isFullscreen());
  EXPECT_EQ(m_graphics->getWidth(), 800u);
  EXPECT_FLOAT_EQ(m_graphics->getDisplayScale(), 1.0f);
  EXPECT_TRUE(device().presentParams().windowed);
  EXPECT_EQ(device().presentParams().interval, pf::gfx::PresentInterval::Default);
  EXPECT_EQ(device().presentParams().backBufferHeight, 600u);
  // The client area has to match the settings; the caption and frame come on top of it.
  const pf::Rect client = pf::getClientRect(m_window);
  EXPECT_EQ(client.right - client.left, 800);
  Engine::cVector2 p(123.0f, 45.0f);
  m_graphics->screenToView(p);
  // Compared exactly, since at scale 1 the mapping must not alter the numbers at all.
  EXPECT_EQ(p.x, 123.0f);
  EXPECT_EQ(p.y, 45.0f);
  cRect r;
  ASSERT_TRUE(m_graphics->getScreenRect(r));
  EXPECT_EQ(r.right - r.left, 800.0f);
  EXPECT_TRUE(pf::isVisible(m_window));
}

// The user (or the window manager) gives the window another size: the logical
// screen stays, the picture is fitted into the client area, and points map
// through that picture both ways.
TEST_F(ScreenTest, PointsMapThroughThePictureOfAResizedWindow) {
  start("width=\"800\" height=\"600\"");
  struct Row {
    int clientW, clientH;
    float x, y, viewX, viewY;
  } rows[] = {
      {400, 300, 100, 50, 200, 100},    // half size
      {1000, 600, 500, 300, 400, 300},  // wider: the picture starts at x 100
      {800, 900, 400, 450, 400, 300},   // taller: the picture starts at y 150
      {1000, 600, 100, 0, 0, 0},        // the picture's top-left corner
  };
  // The scale is the smaller of the two ratios. A 400 x 300 client gives 0.5, so x 100 becomes
  // 200. At 1000 x 600 it is 1 and the picture is centred, so x 500 becomes 500 - 100 = 400. At
  // 800 x 900, y 450 becomes 450 - 150 = 300.
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.clientW) + "x" + std::to_string(r.clientH));
    // One device lives through all the rows, so each resize has to replace the mapping left by the
    // one before.
    pf::resizeFromOutside(m_window, r.clientW, r.clientH);
    Engine::cVector2 p(r.x, r.y);
    m_graphics->screenToView(p);
    EXPECT_FLOAT_EQ(p.x, r.viewX);
    EXPECT_FLOAT_EQ(p.y, r.viewY);
    m_graphics->viewToScreen(p);
    EXPECT_FLOAT_EQ(p.x, r.x);
    EXPECT_FLOAT_EQ(p.y, r.y);
    EXPECT_EQ(m_graphics->getWidth(), 800u) << "the logical screen stays";
  }
}

// A screen drawn as a picture of its own size: the largest rectangle of its
// aspect on the back buffer, centred, and points map into the picture's
// units both ways (beside it they fall outside 0..size); size 0 goes back
// to the whole logical screen.
TEST_F(ScreenTest, APlacedPictureIsFittedIntoTheBackBufferAndPointsMapIntoIt) {
  // The area is in back buffer pixels, the point in window pixels and the view values in picture
  // units. On 1280 x 800 the scale is 800 / 768, which makes the picture 1067 wide and puts its
  // left edge at (1280 - 1067) / 2 = 106 after dropping the half. A point at x 53 is then 53
  // pixels left of the picture and maps to a negative x.
  struct Row {
    const char* name;
    int desktopW, desktopH;
    const char* settings;
    pf::gfx::Rect area;
    float x, y, viewX, viewY;
  } rows[] = {
      {"16:9 fullscreen",
       1920,
       1080,
       "width=\"1024\" height=\"768\" fullscreen=\"1\"",
       {240, 0, 1680, 1080},
       240,
       0,
       0,
       0},
      {"16:9 fullscreen, the middle",
       1920,
       1080,
       "width=\"1024\" height=\"768\" fullscreen=\"1\"",
       {240, 0, 1680, 1080},
       960,
       540,
       512,
       384},
      {"16:10 fullscreen",
       1280,
       800,
       "width=\"1024\" height=\"768\" fullscreen=\"1\"",
       {106, 0, 1173, 800},
       1173,
       800,
       1024,
       768},
      {"16:10 fullscreen, beside it",
       1280,
       800,
       "width=\"1024\" height=\"768\" fullscreen=\"1\"",
       {106, 0, 1173, 800},
       53,
       400,
       -53 * 1024.0f / 1067,
       384},
      {"wide window",
       1920,
       1080,
       "width=\"1280\" height=\"720\"",
       {160, 0, 1120, 720},
       640,
       360,
       512,
       384},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    setDesktop(r.desktopW, r.desktopH);
    start(r.settings);
    // Kept from before the picture size is set, to show that the logical width does not move and
    // that size 0 returns to it.
    const unsigned logicalW = m_graphics->getWidth();
    m_graphics->setPictureSize(1024, 768);
    EXPECT_EQ(m_graphics->getPictureWidth(), 1024);
    EXPECT_EQ(m_graphics->getPictureHeight(), 768);
    EXPECT_EQ(m_graphics->getWidth(), logicalW) << "the logical screen stays";
    const pf::gfx::Rect area = m_graphics->getPictureArea();
    EXPECT_EQ(area.left, r.area.left);
    EXPECT_EQ(area.top, r.area.top);
    EXPECT_EQ(area.right, r.area.right);
    EXPECT_EQ(area.bottom, r.area.bottom);
    Engine::cVector2 p(r.x, r.y);
    m_graphics->screenToView(p);
    EXPECT_NEAR(p.x, r.viewX, 1e-3);
    EXPECT_NEAR(p.y, r.viewY, 1e-3);
    // Back to the window's pixels: relative to the screen rectangle's origin.
    m_graphics->viewToScreen(p);
    cRect screen;
    if (m_graphics->getScreenRect(screen)) {
      p.x -= screen.left;
      p.y -= screen.top;
    }
    EXPECT_NEAR(p.x, r.x, 1e-2);
    EXPECT_NEAR(p.y, r.y, 1e-2);

    m_graphics->setPictureSize(0, 0);
    EXPECT_EQ(m_graphics->getPictureWidth(), int(logicalW));
    // With no picture size set the area reaches the right edge of the back buffer again.
    EXPECT_EQ(m_graphics->getPictureArea().right, m_graphics->getBackBufferWidth());
    TearDown();
    // The device saves its fullscreen state when destroyed. Left in place, that could carry over
    // to the wide window row, whose settings do not mention fullscreen.
    std::filesystem::remove_all(m_root.path() / "user");
  }
}

TEST_F(ScreenTest, AWindowLargerThanTheWorkAreaStartsFullscreenAndSaysSo) {
  // The work area is only 1040 pixels high, so a window with a client height of 1080 cannot fit.
  start("width=\"1920\" height=\"1080\"");
  EXPECT_TRUE(m_graphics->isFullscreen());
  // The choice is also stored, so the settings agree with the mode in use.
  EXPECT_TRUE(fullscreenSetting());
}

TEST_F(ScreenTest, ModeChangeIsCarriedOutByPresentThroughAReset) {
  start("width=\"800\" height=\"600\"");
  // Counted after start(), so that only resets caused by the mode change are compared.
  const std::size_t resets = device().count(CallKind::Reset);
  bool on = true;
  m_settings->setBool("graphics", "fullscreen", &on);
  // The new setting takes effect through this request: present() carries it out with a single
  // reset and clears the flag.
  m_graphics->setFlag(true);
  EXPECT_TRUE(m_graphics->present());
  EXPECT_FALSE(m_graphics->getFlag());
  EXPECT_EQ(device().count(CallKind::Reset), resets + 1);
  EXPECT_TRUE(m_graphics->isFullscreen());
  // The quotient is 1066.67; the fraction is dropped, not rounded.
  EXPECT_EQ(m_graphics->getWidth(), 1066u);  // 1920 / (1080 / 600)
}

TEST_F(ScreenTest, RefusedFullscreenChangeIsDroppedByPresentButKeptByBeginFrame) {
  // 1024 x 1040 in fullscreen on 1920 x 1080 widens to 1848 x 1040: with its frame no
  // window of that size fits the 1040-pixel work area.
  start("width=\"1024\" height=\"1040\" fullscreen=\"1\"");
  // Guards the premise: if a window did fit, the change would be carried out and the checks below
  // would say nothing about a refusal.
  ASSERT_FALSE(m_graphics->windowFitsDesktop());
  const std::size_t resets = device().count(CallKind::Reset);
  m_graphics->setFlag(true);
  EXPECT_TRUE(m_graphics->beginFrame());
  // The request is still pending after beginFrame(); only present() gives it up, and neither of
  // them resets the device.
  EXPECT_TRUE(m_graphics->getFlag());
  m_graphics->endFrame();
  m_graphics->present();
  EXPECT_FALSE(m_graphics->getFlag());
  EXPECT_EQ(device().count(CallKind::Reset), resets);
}

TEST_F(ScreenTest, LostDeviceSkipsFramesUntilItCanBeReset) {
  start("width=\"800\" height=\"600\"");
  ASSERT_TRUE(m_graphics->beginFrame());
  ASSERT_TRUE(m_graphics->endFrame());
  // With false the device is lost and cannot be reset yet, so frames are refused. With true,
  // further down, it is still lost but ready for a reset.
  device().simulateLoss(false);
  EXPECT_FALSE(m_graphics->beginFrame());
  EXPECT_FALSE(m_graphics->endFrame()) << "no frame was opened";
  const std::size_t resets = device().count(CallKind::Reset);
  device().simulateLoss(true);
  // Two failures and then a success make three resets, all inside the one beginFrame() that
  // follows.
  device().failNextResets(2);
  EXPECT_TRUE(m_graphics->beginFrame());
  EXPECT_EQ(device().count(CallKind::Reset), resets + 3) << "failed resets are retried";
  EXPECT_EQ(device().getRenderState(RenderState::SrcBlend), unsigned(Blend::SrcAlpha))
      << "the device state comes back after a reset";
  EXPECT_TRUE(m_graphics->endFrame());
}

TEST_F(ScreenTest, ALostDeviceWaitsOnThePlatformBetweenTries) {
  start("width=\"800\" height=\"600\"");
  ASSERT_TRUE(m_graphics->beginFrame());
  ASSERT_TRUE(m_graphics->endFrame());
  // The headless platform has no outside events: each wait is a sleep.
  std::vector<std::uint32_t> waits;
  // Takes the place of the real sleep, so the test records the waits without spending the time.
  // The function refers to the local vector, so it must be removed before the test returns.
  pf::setSleeper([&waits](std::uint32_t ms) { waits.push_back(ms); });
  device().simulateLoss(false);
  EXPECT_FALSE(m_graphics->beginFrame());
  EXPECT_EQ(waits, (std::vector<std::uint32_t>{10})) << "one short wait per skipped frame";
  device().simulateLoss(true);
  device().failNextResets(2);
  EXPECT_TRUE(m_graphics->beginFrame());
  pf::setSleeper({});
  // The 10 is left from the skipped frame. Each of the two failed resets adds 100, and the third,
  // successful one adds nothing.
  EXPECT_EQ(waits, (std::vector<std::uint32_t>{10, 100, 100})) << "a longer wait per failed reset";
}

TEST_F(ScreenTest, FrameClearsToTheBackColourAndFillsTheOverlay) {
  start("width=\"800\" height=\"600\"", "<graphics back_color=\"FF0080FF\" show_triangles=\"0\"/>");
  EXPECT_EQ(m_graphics->getBackColor(), 0xFF0080FFu);
  // Drops the calls made during startup, so that the counts below belong to this frame alone.
  device().clearCalls();
  ASSERT_TRUE(m_graphics->beginFrame());
  m_graphics->addDebugText(L"hello");
  ASSERT_TRUE(m_graphics->endFrame());
  ASSERT_GE(device().count(CallKind::Clear), 1u);
  for (const Call& c : device().calls()) {
    if (c.kind == CallKind::Clear) {
      EXPECT_EQ(c.b, m_graphics->getBackColor());
    }
  }
  // The sum covers the four ways of drawing, so the check does not depend on which one the text
  // uses.
  EXPECT_GT(
      device().count(CallKind::DrawPrimitiveUP) + device().count(CallKind::DrawIndexedPrimitiveUP) +
          device().count(CallKind::DrawPrimitive) + device().count(CallKind::DrawIndexedPrimitive),
      0u)
      << "the overlay text is drawn";
  EXPECT_TRUE(m_graphics->getDebugText().empty()) << "the overlay text lives for one frame";
  EXPECT_EQ(device().count(CallKind::Present), 0u) << "presented by the next beginFrame";
  // Opening the second frame is what presents the first one.
  m_graphics->beginFrame();
  EXPECT_EQ(device().count(CallKind::Present), 1u);
}

TEST_F(ScreenTest, LightsAreReadWithDirectionsFlippedAndNormalised) {
  // The second light has no type on purpose, and its direction is not of unit length.
  start("width=\"800\" height=\"600\"",
        "<lightConfig count=\"1\"/>"
        "<lights0 count=\"3\" ambient=\"FFFF0000\" light_0_type=\"3\" light_0_direction=\"0;1;0\""
        " light_1_direction=\"0;0;2\" light_2_type=\"1\" light_2_direction=\"1;1;0\""
        " light_2_range=\"5.5\"/>");
  const auto& configs = m_graphics->getLightConfigs();
  ASSERT_EQ(configs.size(), 1u);
  ASSERT_EQ(configs[0].lights.size(), 3u);
  const auto& l = configs[0].lights;
  EXPECT_EQ(l[0].type, LightType::Directional);
  // Only y changes sign. 0;1;0 becomes 0;-1;0, while 0;0;2 keeps its sign and is shortened to
  // 0;0;1, and 1;1;0 becomes 0.7071;-0.7071;0.
  EXPECT_NEAR(l[0].direction.y, -1.0f, 0.01f);
  EXPECT_EQ(l[1].type, LightType::None) << "a missing type is 0";
  EXPECT_NEAR(l[1].direction.z, 1.0f, 0.01f);
  EXPECT_NEAR(l[2].direction.x, 0.7071f, 0.01f);
  EXPECT_NEAR(l[2].direction.y, -0.7071f, 0.01f);
  EXPECT_FLOAT_EQ(l[2].range, 5.5f);

  m_graphics->setMeshLighting(0, true);
  // The constant FFFF0000 has its red and blue bytes exchanged on the way to the device.
  EXPECT_EQ(device().getRenderState(RenderState::Ambient), 0xFF0000FFu) << "packed A B G R";
  EXPECT_EQ(device().getRenderState(RenderState::Lighting), 1u);
  EXPECT_TRUE(device().isLightEnabled(2));
  m_graphics->restoreAfterMesh();
  EXPECT_EQ(device().getRenderState(RenderState::Lighting), 0u);
  // Only configuration 0 exists. An index past the list must turn lighting off even though
  // lighting was asked for.
  m_graphics->setMeshLighting(7, true);
  EXPECT_EQ(device().getRenderState(RenderState::Lighting), 0u) << "unknown configuration: unlit";
}

TEST_F(ScreenTest, UnchangedStatesAreNotWrittenAgain) {
  start("width=\"800\" height=\"600\"");
  device().clearCalls();
  m_graphics->restoreAfterMesh();
  // The first call may still have states to put back; the second finds them in place already and
  // has nothing left to change.
  m_graphics->restoreAfterMesh();
  for (const Call& c : device().calls()) {
    if (c.kind == CallKind::SetRenderState || c.kind == CallKind::SetTextureStageState) {
      // A state written with the value it already had would be recorded with changed false and
      // fail here.
      EXPECT_TRUE(c.changed) << c.describe();
    }
  }
}

TEST_F(ScreenTest, DestructionWritesFullscreenAndSpriteReserveBack) {
  start("width=\"800\" height=\"600\" reserve_sprite_count=\"77\"");
  EXPECT_EQ(m_graphics->getReservedSpriteCount(), 77);
  m_graphics->reserveSprites(300);
  // The values are written back by the destructor, so the device has to go while the settings
  // still exist, and they can be checked only after this line.
  m_graphics.reset();
  unsigned reserved = 0;
  m_settings->getUInt("graphics", "reserve_sprite_count", &reserved);
  // The larger reserve made at run time replaces the 77 from the file.
  EXPECT_EQ(reserved, 300u);
  EXPECT_FALSE(fullscreenSetting());
}

TEST_F(ScreenTest, ASecondDeviceIsRefused) {
  start("width=\"800\" height=\"600\"");
  EngineStartupRecord record("", nullptr, nullptr, nullptr, nullptr, nullptr);
  record.window = m_window;
  try {
    Engine::cGraphics second(&record);
    FAIL() << "no throw";
  } catch (const Engine::cError& error) {
    EXPECT_STREQ(error.what(), "Object already exist.");
  }
  // The failed constructor must leave the first device registered as the instance.
  EXPECT_EQ(Engine::iGraphics::getInstance(), m_graphics.get());
}

}  // namespace
