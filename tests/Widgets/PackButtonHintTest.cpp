// What the pack button reads from the player's progress: the supply count its
// caption shows, and the tutorial step and hint its update starts while its
// first caption shows a positive number; over the real game state, tutorial
// manager and tooltip.
#include <algorithm>
#include <memory>
#include <string>

#include "../Engine/sound/SoundTestSupport.h"
#include "Engine/iSoundManager.h"
#include "GameWidgetFixture.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Progress/GameStateKey.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cPackButton.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cToolTipBack.h"

namespace {

// A pack button at (100, 100) with one caption; one with two.
const char* kPackHintLayout =
    "<root><one><button><out texture=\"widgets/white.png\" rect=\"0,0,40,40\""
    " position=\"100,100\" hotspot=\"4,0\"/></button><caption string=\"\"/></one>"
    "<two><button><out texture=\"widgets/white.png\" rect=\"0,0,40,40\"/></button>"
    "<caption><second/></caption></two>"
    "<bare><caption/></bare></root>";

// A balloon of the bundled shape (48 px high, a 20 x 12 pointer) in white.
std::string balloonVariant(const char* name, const char* caps, const char* arrow) {
  // The text stops right after "hotspot=", so the caller's caps and arrow strings must bring their
  // own quotes. Left, middle and right share one hotspot, and the arrow has its own.
  const std::string piece = "texture=\"widgets/white.png\" rect=\"0,0,16,48\" hotspot=";
  return std::string("<") + name + "><left " + piece + caps + "/><middle " + piece + caps +
         "/><right " + piece + caps + "/><arrow texture=\"widgets/white.png\" rect=\"0,0,20,12\"" +
         " hotspot=" + arrow + "/></" + name + ">";
}

// The tips carry no id, so ten of them, t0 to t9, make sure that the hint number 8 queried by the
// tests exists.
std::string tenTips() {
  std::string tips;
  for (int i = 0; i < 10; ++i) tips += "<tip text=\"t" + std::to_string(i) + "\" width=\"64\"/>";
  return "<tooltip><background>" + balloonVariant("background_up", "\"0,-10\"", "\"10,0\"") +
         balloonVariant("background_dn", "\"0,58\"", "\"10,11\"") +
         balloonVariant("background_el", "\"-26,24\"", "\"-6,10\"") +
         balloonVariant("background_ri", "\"26,24\"", "\"26,10\"") + "</background><tips>" + tips +
         "</tips></tooltip>";
}

class PackButtonHintTest : public slidertest::GameWidgetFixture {
 protected:
  // The tooltip file has to be on disk before cToolTip is built, and the game has to be started
  // before the state and the tooltip.
  void SetUp() override {
    writeData("common/tooltip.xml", tenTips());
    startGame(pf::Backend::Headless, 1024, 768);
    m_state = std::make_unique<cGameState>();
    m_tips = std::make_unique<cToolTip>();
    m_doc = xml(kPackHintLayout);
  }
  // Both go before the base class shuts the game down. A test may have reset them already, in
  // which case these resets do nothing.
  void TearDown() override {
    m_tips.reset();
    m_state.reset();
    GameWidgetFixture::TearDown();
  }
  std::unique_ptr<cPackButton> make(const char* element) {
    return std::make_unique<cPackButton>(7, slidertest::child(*m_doc, element));
  }
  // Dereferences m_state, so it must not be called once a test has reset the state.
  cTutorialManager& tutorials() { return *m_state->getTutorialManager(); }

  std::unique_ptr<cGameState> m_state;
  std::unique_ptr<cToolTip> m_tips;
  std::unique_ptr<Engine::cXML> m_doc;
};

TEST_F(PackButtonHintTest, SupplyCountsOnlyForTheSupplyKeysAndASingleCaption) {
  // All four counts are 3, so a caption left at "-" means that the key was refused, not that its
  // count was zero.
  for (unsigned key : {27u, 28u, 33u, 34u}) m_state->setIntValue(getGameStateKeyName(key), 3);
  auto one = make("one");
  struct Row {
    int key;
    std::wstring shown;
  };
  // 27 and 34 sit just outside the keys that are shown, 28 and 33. Key 29 is accepted but was
  // never set, so it reads as 0.
  const Row rows[] = {{27, L"-"}, {28, L"3"}, {33, L"3"}, {34, L"-"}, {29, L"0"}};
  for (const Row& row : rows) {
    // The marker is put back for each row; otherwise row 34 would still show the 3 written by row
    // 33.
    one->getCaptions().front()->setText(L"-");
    one->showSupplyCount(row.key);
    EXPECT_EQ(one->getCaptions().front()->getText(), row.shown) << "key " << row.key;
  }
  auto two = make("two");
  two->getCaptions().front()->setText(L"-");
  // Key 28 did change the single caption above, so the second caption is the only reason for this
  // one to stay.
  two->showSupplyCount(28);
  EXPECT_EQ(two->getCaptions().front()->getText(), L"-") << "two captions: unchanged";
}

TEST_F(PackButtonHintTest, APositiveFirstCaptionStartsStepEightAndAsksForTheHintOnce) {
  // Made available up front, so that a missing step in the loop below is due to the caption text
  // alone.
  tutorials().setTutorialAvailable(cPackButton::kTutorialType, true);
  auto button = make("one");
  // Shifts the picture: 100 + 10 less the hotspot's 4 puts its left edge at 106, and the 40 px
  // size puts its right edge at 146.
  button->setOrigin(Engine::cVector2(10, 0));
  // Zero, text that is no number, and a negative number: none may start the step, yet the update
  // still returns the button's id.
  for (const wchar_t* text : {L"0", L"none", L"-5"}) {
    button->getCaptions().front()->setText(text);
    EXPECT_EQ(button->update(0.016f), 7);
    EXPECT_EQ(tutorials().findTutorial(cPackButton::kTutorialType), nullptr) << text;
    EXPECT_FALSE(m_tips->isQueued(8)) << text;
  }
  button->getCaptions().front()->setText(L"99999999999999999999");  // read without overflow
  button->update(0.016f);
  cTutorial* step = tutorials().findTutorial(cPackButton::kTutorialType);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->getStage(), 1);
  EXPECT_TRUE(tutorials().isTutorialShown(cPackButton::kTutorialType));
  ASSERT_TRUE(m_tips->isQueued(8));
  // The button only queues the hint; it takes an update of the tooltip to bring it up.
  m_tips->update(0.016f);
  ASSERT_TRUE(m_tips->isShowing());
  // Beside the button's picture, (106, 100) to (146, 140), never over it,
  // its pointer at the picture.
  cRect picture;
  picture.extend(106.0f, 100.0f);
  picture.extend(146.0f, 140.0f);
  const cRect balloon = m_tips->getBalloon()->getScreenRect();
  // An empty balloon would pass the overlap check below without proving anything.
  ASSERT_GT(balloon.getWidth(), 0.0f);
  EXPECT_FALSE(balloon.intersects(picture))
      << balloon.left << "," << balloon.top << " - " << balloon.right << "," << balloon.bottom;
  const Engine::cVector2 tip = m_tips->getBalloon()->getPointerTip();
  // The largest of the four differences is how far the tip lies beyond the picture's farthest
  // side, and is negative inside it. A tip at (150, 120) gives -44, 4, -20 and -20, so 4, which is
  // within the 8 px allowed.
  EXPECT_LE(std::max({picture.left - tip.x, tip.x - picture.right, picture.top - tip.y,
                      tip.y - picture.bottom}),
            8.0f)
      << "the pointer at " << tip.x << "," << tip.y;
  EXPECT_TRUE(m_tips->update(0.016f)) << "the hint is modal";

  m_tips->hideCurrentTip();
  // The caption is still positive here, so only the progress of the step can hold back a second
  // request.
  button->update(0.016f);
  EXPECT_FALSE(m_tips->isQueued(8)) << "asked again after the step moved on";
}

TEST_F(PackButtonHintTest, WithoutAVisualOrAGameStateTheUpdateOnlyAnswersItsId) {
  tutorials().setTutorialAvailable(cPackButton::kTutorialType, true);
  // This element has a caption but no button pictures, so a positive number alone must not queue
  // the hint.
  auto bare = make("bare");
  bare->getCaptions().front()->setText(L"3");
  EXPECT_EQ(bare->update(0.016f), 7);
  EXPECT_FALSE(m_tips->isQueued(8));

  auto one = make("one");
  one->getCaptions().front()->setText(L"3");
  // The button outlives both objects, so its calls below must cope with their absence. The caption
  // keeps its 3, which shows that no count was written.
  m_tips.reset();
  m_state.reset();
  EXPECT_EQ(one->update(0.016f), 7);
  one->showSupplyCount(28);
  EXPECT_EQ(one->getCaptions().front()->getText(), L"3");
}

// Counts the sounds the button hands to the engine's sound manager.
class ClickCounter : public Engine::iSoundManager {
 public:
  void setPaused(bool) override {}
  void update() override {}
  // Only counts the call; the resource is neither played nor kept.
  void playSoundResource(Engine::cSoundResource*) override { ++plays; }
  int plays = 0;
};

TEST_F(PackButtonHintTest, OneReleaseOverTheButtonIsOneClickAndOneClickSound) {
  // Written before the button is built, because the layout names this file as its click sound.
  writeData("sfx/click.wav", soundtest::makeWave(22050, 16, 1, 0.05));
  // Declared before the manager, so it is destroyed after the manager and the button in it.
  ClickCounter sounds;
  auto doc =
      xml("<p><button><out texture=\"widgets/white.png\" rect=\"0,0,40,40\" position=\"100,100\"/>"
          "<pressed texture=\"widgets/white.png\" rect=\"0,0,40,40\" position=\"100,100\"/>"
          "</button><sounds click=\"sfx/click.wav\"/></p>");
  guiManager manager;
  auto* pack = new cPackButton(9, doc.get());
  ASSERT_NE(pack->getClickSound(), nullptr);
  // The test never deletes the button; from here on it is left to the manager.
  manager.addObject(pack);
  m_pointer->press(110, 110);
  std::int32_t id = frame(manager);
  EXPECT_EQ(sounds.plays, 0) << "a press alone plays nothing";
  m_pointer->release();
  // Runs the release frame only if the press frame reported no id, so an id that came early is not
  // overwritten.
  id = id ? id : frame(manager);
  EXPECT_EQ(id, 9);
  EXPECT_EQ(sounds.plays, 1);
  EXPECT_EQ(frame(manager), 0) << "one release, one click";
  EXPECT_EQ(sounds.plays, 1);
  // (600, 600) is well outside the 40 px picture at (100, 100), so the next frame has to bring the
  // out picture back.
  m_pointer->moveTo(600, 600);
  frame(manager);
  EXPECT_EQ(pack->getCurrentVisual(), pack->getOutVisual());
}

}  // namespace
