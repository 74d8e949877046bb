// The bonus button's flight over scripted ticks, with the real game sound
// manager (OpenAL Soft's null output) playing its own small event table; and
// the bonus check box clicked through a widget manager, its two picture sets
// swapping as wholes (the address sanitizer reports a double or missing
// free).
#include <memory>
#include <string>
#include <vector>

#include "../Engine/sound/SoundTestSupport.h"
#include "Engine/cXML.h"
#include "GameWidgetFixture.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Widgets/cBonusButton.h"
#include "Widgets/cBonusCheckBox.h"
#include "Widgets/cGameSoundManager.h"
#include "resource/cResourceManager.h"
#include "sound/cSoundManager.h"

namespace {

class BonusFlightTest : public soundtest::SoundWorld {
 protected:
  void SetUp() override {
    soundtest::useAudioDriver("null");
    SoundWorld::SetUp();
    addData("sfx/fly.wav", soundtest::makeWave(22050, 16, 1, 2.0));
    // Two at once at most: a third play while both run is refused.
    addData("sounds/soundmanager.xml",
            "<soundmanager><sounds><s name=\"zvezda_fly\" filename=\"sfx/fly.wav\""
            " max_count=\"2\"/></sounds></soundmanager>");
    // Both files are added before the services and the sound managers start, so the event table is
    // in place when cGameSoundManager is built.
    startServices();
    m_sounds = std::make_unique<Engine::cSoundManager>();
    m_resources = std::make_unique<Engine::cResourceManager>();
    m_game = std::make_unique<cGameSoundManager>();
  }
  void TearDown() override {
    // Reverse order of SetUp: the game's manager goes first, while the sound and resource managers
    // created before it still exist.
    m_game.reset();
    m_resources.reset();
    m_sounds.reset();
    SoundWorld::TearDown();
  }
  // The document stays in m_doc after the button is built. The next call frees it, so a test that
  // makes a second button does so after its last update of the first.
  std::unique_ptr<cBonusButton> make(const std::string& attributes) {
    const std::string text = "<b " + attributes + "><button><out rect=\"0,0,20,20\"/></button></b>";
    m_doc = std::make_unique<Engine::cXML>(text.data(), text.size());
    return std::make_unique<cBonusButton>(1, m_doc.get());
  }
  // How many plays of the event the button made: the event takes two at once.
  int flightSoundsPlaying() {
    // Counts by filling the free places: with one flight sound running, one probe starts and the
    // next is refused, so the result is 2 - 1 = 1. The probes keep their places, so a second call
    // in the same test would count them too. The bound of 3 ends the loop if the limit fails to
    // hold, and the result is then -1.
    int more = 0;
    while (more < 3 && m_game->play("zvezda_fly", false)) ++more;
    return 2 - more;
  }

  std::unique_ptr<Engine::cSoundManager> m_sounds;
  std::unique_ptr<Engine::cResourceManager> m_resources;
  std::unique_ptr<cGameSoundManager> m_game;
  std::unique_ptr<Engine::cXML> m_doc;
};

TEST_F(BonusFlightTest, WaitsThenFliesAtConstantSpeedPlaysOnceAndHides) {
  // The first tick is longer than the 0.1 s delay, but the 0.15 s left over does not move the
  // button. After that each tick is a quarter of the 1 s flight: 25 in x, 12.5 in y and 0.5 / 4 =
  // 0.125 off the scale. The fifth tick lands still visible, and the sixth hides it.
  auto bonus = make("delay=\"0.1\" fly_time=\"1\" to_pos=\"100,50\" to_scale=\"0.5\"");
  struct Tick {
    float x, y, scale;
    bool visible;
  };
  // Ticks of 0.25 s: the first only runs the delay out.
  const Tick ticks[] = {{0, 0, 1.0f, true},    {25, 12.5f, 0.875f, true},
                        {50, 25, 0.75f, true}, {75, 37.5f, 0.625f, true},
                        {100, 50, 0.5f, true}, {100, 50, 0.5f, false}};
  int tick = 0;
  for (const Tick& t : ticks) {
    EXPECT_EQ(bonus->update(0.25f), 1);
    ++tick;
    EXPECT_NEAR(bonus->getCurrentPosition().x, t.x, 1e-3) << "tick " << tick;
    EXPECT_NEAR(bonus->getCurrentPosition().y, t.y, 1e-3) << "tick " << tick;
    EXPECT_NEAR(bonus->getScale(), t.scale, 1e-4) << "tick " << tick;
    EXPECT_EQ(bonus->m_visible, t.visible) << "tick " << tick;
    // The sound belongs to the first moving tick, not to the one that runs the delay out.
    EXPECT_EQ(bonus->wasSoundPlayed(), tick >= 2) << "tick " << tick;
  }
  // The picture must have travelled with the button, not just the button's own position.
  EXPECT_NEAR(bonus->getCurrentVisual()->getPosition()->x, 100.0f, 1e-3);
  EXPECT_EQ(flightSoundsPlaying(), 1);
}

TEST_F(BonusFlightTest, ALongFrameEndsTheFlightOnItsTarget) {
  auto bonus = make("delay=\"0\" fly_time=\"0.5\" to_pos=\"40,40\" to_scale=\"0.1\"");
  bonus->update(0.016f);  // the delay drops below 0
  bonus->update(2.0f);    // four times the flight left
  EXPECT_FLOAT_EQ(bonus->getCurrentPosition().x, 40.0f);
  // Without a stop at the target, 2.0 / 0.5 = 4 flights would give a scale of 1 - 0.9 * 4 = -2.6
  // and an x of 160.
  EXPECT_FLOAT_EQ(bonus->getScale(), 0.1f) << "overshot: a negative scale draws mirrored";
  // Landing and hiding take separate updates, so the button goes only now.
  bonus->update(0.016f);
  EXPECT_FALSE(bonus->m_visible);
}

TEST_F(BonusFlightTest, WithoutFlyTimeItHidesSilentlyAndWhileHiddenItWaits) {
  auto bonus = make("delay=\"0\"");
  // This update only uses the delay up; the next one finds no flight to make and hides the button.
  bonus->update(0.1f);
  EXPECT_TRUE(bonus->m_visible);
  bonus->update(0.1f);
  EXPECT_FALSE(bonus->m_visible);
  EXPECT_EQ(flightSoundsPlaying(), 0);

  auto held = make("delay=\"0\" fly_time=\"1\" to_pos=\"10,0\"");
  held->m_visible = false;
  // Had the hidden button been counting, its delay would now be -5.
  held->update(5.0f);
  EXPECT_EQ(held->getDelay(), 0.0f) << "an invisible bonus keeps its values";
}

// The listener is a plain function, so it reaches the box and its record through these globals.
// The test sets the pointer before clicking, and TearDown clears it.
std::vector<bool> g_bonusStateSeenByListener;
cBonusCheckBox* g_bonusBox = nullptr;
void onBonusBoxRelease(guiObject*) {
  g_bonusStateSeenByListener.push_back(g_bonusBox->isChecked());
}

class BonusCheckBoxTest : public slidertest::GameWidgetFixture {
 protected:
  void SetUp() override {
    startGame(pf::Backend::Headless);
    // Both boxes wait long before their flight, so they stay to be clicked.
    m_doc = xml(
        "<root><toggle delay=\"1000\"><button>"
        "<out texture=\"widgets/white.png\" rect=\"0,0,40,40\" position=\"100,100\"/>"
        "<pressed texture=\"widgets/white.png\" rect=\"0,0,40,40\" position=\"100,102\"/>"
        "<disabled texture=\"widgets/white.png\" rect=\"0,0,40,40\" position=\"100,100\"/>"
        "<out2 texture=\"widgets/white.png\" rect=\"0,0,40,40\" position=\"100,100\"/>"
        "<pressed2 texture=\"widgets/white.png\" rect=\"0,0,40,40\" position=\"100,102\"/>"
        "<disabled2 texture=\"widgets/white.png\" rect=\"0,0,40,40\" position=\"100,100\"/>"
        "</button></toggle>"
        "<on delay=\"1000\"><button state=\"1\">"
        "<out texture=\"widgets/white.png\" rect=\"0,0,40,40\" position=\"100,100\"/>"
        "<out2 texture=\"widgets/white.png\" rect=\"0,0,40,40\" position=\"100,100\"/>"
        "</button></on></root>");
  }
  void TearDown() override {
    // The widgets go while the fixture still stands; left to the member's own destructor, they
    // would outlive the base TearDown.
    m_manager.clear();
    g_bonusBox = nullptr;
    slidertest::GameWidgetFixture::TearDown();
  }
  // Returns the first nonzero id from the press frame or the release frame. The pointer then
  // leaves the box for one more frame, whose id is dropped, so the next click starts from outside.
  std::int32_t click(int x, int y) {
    m_pointer->press(x, y);
    std::int32_t id = frame(m_manager);
    m_pointer->release();
    id = id ? id : frame(m_manager);
    m_pointer->moveTo(600, 600);
    frame(m_manager);
    return id;
  }
  std::unique_ptr<Engine::cXML> m_doc;
  guiManager m_manager;
};

TEST_F(BonusCheckBoxTest, AClickFlipsAfterTheListenersAndTheSetsSwapWhole) {
  auto* box = new cBonusCheckBox(4, slidertest::child(*m_doc, "toggle"));
  g_bonusBox = box;
  box->addActionListener(kActionRelease, onBonusBoxRelease, 0);
  // The manager takes the box over: nothing in the test deletes it.
  m_manager.addObject(box);
  // The sprites are remembered before any click, so the later pointer comparisons prove that the
  // same objects change places rather than being copied or loaded again.
  gfxSprite* const out = box->getOutVisual();
  gfxSprite* const pressed = box->getPressedVisual();
  gfxSprite* const out2 = box->getSecondOut();
  ASSERT_NE(out, nullptr);
  ASSERT_NE(out2, nullptr);
  EXPECT_FALSE(box->isChecked());

  g_bonusStateSeenByListener.clear();
  // The point lies inside both the out picture, from 100 to 140, and the pressed one, 2 lower, so
  // the box stays under the pointer when its picture changes.
  EXPECT_EQ(click(110, 110), 4);
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(g_bonusStateSeenByListener, std::vector<bool>{false}) << "listeners see the old state";
  EXPECT_EQ(box->getOutVisual(), out2);
  EXPECT_EQ(box->getSecondOut(), out);
  EXPECT_EQ(box->getSecondPressed(), pressed);

  EXPECT_EQ(click(110, 110), 4);
  EXPECT_FALSE(box->isChecked());
  // The second swap undoes the first, bringing the original sprite back.
  EXPECT_EQ(box->getOutVisual(), out);

  // A press without a release, and a release elsewhere, change nothing.
  m_pointer->press(110, 110);
  frame(m_manager);
  m_pointer->moveTo(600, 600);
  frame(m_manager);
  m_pointer->release();
  frame(m_manager);
  EXPECT_FALSE(box->isChecked());
  box->setChecked(true);  // left checked: the destructor frees the swapped sets
}

TEST_F(BonusCheckBoxTest, LayoutStateAndMissingPieces) {
  cBonusCheckBox on(1, slidertest::child(*m_doc, "on"));
  // The checked state comes from state="1" in the layout, without a click.
  EXPECT_TRUE(on.isChecked());
  ASSERT_NE(on.getCurrentVisual(), nullptr);
  EXPECT_EQ(on.getPressedVisual(), nullptr) << "no pressed2: no pressed picture while checked";
  gfxSprite* const current = on.getCurrentVisual();
  on.setChecked(true);  // the same state: only the visual is chosen again
  EXPECT_EQ(on.getCurrentVisual(), current);

  auto bare = xml("<b/>");
  cBonusCheckBox empty(2, bare.get());
  EXPECT_FALSE(empty.isChecked());
  EXPECT_EQ(empty.getSecondOut(), nullptr);
  // Nothing is expected after these two calls except that they run: both picture sets are empty,
  // so the swap and the choice of a visual meet only null sprites.
  empty.setChecked(true);
  empty.setChecked(false);
}

}  // namespace
