// A new player's first mission of each world, met through the game window
// (SDL mouse events, as a desktop's mouse makes them) in a 1024 x 768 window
// and in fullscreen on a 16:10 (1280 x 800) and a 16:9 (1920 x 1080)
// desktop: world 1 straight from "Play", worlds 2 and 3 through the pause
// menu, the world map and the mission's briefing. The player builds nothing
// and lets the battle run, so the first lesson's hand keeps showing while
// the waves come, and in world 3 the first tank's lesson calls for its gun
// over it; the player resumes the battle the call stopped and plays on until
// the mission is lost, and then once more after Retry (a player who
// replays). In every frame, at most one lesson's hand shows, and a hand that
// shows starts its drag on a card of the towers bar that is the card a
// lesson lights and the card a lesson's balloon points at, if any.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "App/ModeMachine.h"
#include "Battle/cGame.h"
#include "Battle/cWorld.h"
#include "Battle/hud/cMissionOver.h"
#include "Battle/towers/cTowerSlot.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Battle/tutorial/cTutorialAntitank.h"
#include "Battle/tutorial/cTutorialHand.h"
#include "Battle/tutorial/cTutorialTowerDeployment.h"
#include "Battle/tutorial/cTutorialTowersManagement.h"
#include "Engine/cRect.h"
#include "Engine/iGraphics.h"
#include "GameDriver.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiManager.h"
#include "Menus/selection/cMissionButton.h"
#include "Menus/selection/cMissionSelector.h"
#include "Menus/selection/cSelectionManager.h"
#include "Menus/selection/cWorldIcon.h"
#include "Menus/selection/cWorldSelector.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorial.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cGlowCheckBox.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cToolTipBack.h"
#include "cSelectionScreen.h"

namespace lesson_hand_on_the_named_card {
namespace {

using test::Screen;

constexpr const char* kSelectionLayout = "missionselector/selectionmanager.xml";
constexpr const char* kBriefingLayout = "game/mission_goals_view.xml";

cGame& game() { return *getGame(); }
cGameState& state() { return *cGameState::getInstance(); }
cTutorialManager& lessons() { return *getTutorialManager(); }

struct Case {
  int world;
  Screen screen;
};

std::string caseName(const Case& c) {
  return "world_" + std::to_string(c.world) + "_" + c.screen.name;
}

// Where a card of the towers bar shows now: its picture.
cRect cardRect(int index) {
  cRect r;
  cTowerSlot* slot = game().getTowersBar()->getTowerSlot(index);
  gfxSprite* visual = slot && slot->isVisible() ? slot->getCurrentVisual() : nullptr;
  if (!visual) return r;
  Engine::cVector2 p = *visual->getPosition() + slot->getOrigin();
  if (*visual->getAnchor() != 0) visual->applyAnchor(p);
  r.extend(p.x - float(visual->getHotspot()->x), p.y - float(visual->getHotspot()->y));
  r.extend(r.left + float(visual->getDisplayedWidth()),
           r.top + float(visual->getDisplayedHeight()));
  return r;
}
int cardCount() { return game().getTowersBar()->getTowerSlotCount(); }
// The card under the point; -1 for none.
int cardAt(const Engine::cVector2& p) {
  for (int i = 0; i < cardCount(); ++i)
    if (!cardRect(i).isEmpty && cardRect(i).containsPoint(p)) return i;
  return -1;
}
// The cards a lesson lights now.
std::vector<int> litCards() {
  std::vector<int> lit;
  for (int i = 0; i < cardCount(); ++i) {
    const cTowerSlot* slot = game().getTowersBar()->getTowerSlot(i);
    if (slot->getPriceGlow() && slot->getPriceGlow()->isEnabled()) lit.push_back(i);
  }
  return lit;
}
// The card the balloon on the screen points at: above or below the card,
// its pointer within the card's width; -1 for none.
int balloonCard() {
  cToolTip* tips = cToolTip::getInstance();
  if (!tips || !tips->isShowing() || game().hasOpenDialog()) return -1;
  const cToolTipBack* balloon = tips->getBalloon();
  if (!balloon || !tips->isTipDrawn(unsigned(balloon->getTipIndex()))) return -1;
  const cRect body = balloon->getScreenRect();
  const Engine::cVector2 tip = balloon->getPointerTip();
  for (int i = 0; i < cardCount(); ++i) {
    const cRect card = cardRect(i);
    if (card.isEmpty || tip.x < card.left || tip.x > card.right) continue;
    if (body.bottom <= card.top || body.top >= card.bottom) return i;
  }
  return -1;
}

// A lesson's hand the screen shows now (as the lessons draw it).
bool handShows(const cTutorial* lesson, const cTutorialHand& hand) {
  return lesson->getState() == 1 && hand.m_visible && hand.m_phase != cTutorialHand::kRestart &&
         !game().hasOpenDialog();
}

// What is wrong with the hands, the lit cards and the balloon in this frame;
// empty when nothing is.
std::string handsAgainstTheNamedCard() {
  std::ostringstream wrong;
  int hands = 0;
  if (auto* lesson = dynamic_cast<cTutorialTowersManagement*>(
          lessons().findTutorial(cTutorialManager::kTowersManagement)))
    hands += handShows(lesson, lesson->hand());
  auto* deployment = dynamic_cast<cTutorialTowerDeployment*>(
      lessons().findTutorial(cTutorialManager::kTowerDeployment));
  if (deployment && handShows(deployment, deployment->hand())) {
    ++hands;
    const int card = cardAt(deployment->source());
    if (card < 0)
      wrong << "the hand starts on no card (" << deployment->source().x << ","
            << deployment->source().y << "); ";
    for (int lit : litCards())
      if (lit != card)
        wrong << "the hand drags card " << card << " while card " << lit << " glows; ";
    const int named = balloonCard();
    if (named >= 0 && named != card)
      wrong << "the hand drags card " << card << " while the balloon points at card " << named
            << "; ";
  }
  if (hands > 1) wrong << hands << " hands show; ";
  return wrong.str();
}

class LessonHandOnTheNamedCard : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const Screen& screen = GetParam().screen;
    test::GameDriver::Options options;
    options.dataFiles["sys/settings.xml"] =
        std::string(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n"
            "  <graphics width=\"1024\" height=\"768\" fullscreen=\"") +
        (screen.fullscreen ? "1" : "0") + "\"/>\n  <Sound Sound=\"1\" Music=\"1\"/>\n</main>\n";
    options.desktop = screen.fullscreen ? std::make_pair(screen.width, screen.height)
                                        : std::make_pair(1920, 1080);
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    m_game->setRasterizing(false);
  }
  void TearDown() override { test::GameDriver::setDrawing(true); }

  bool running(int mode, int frames) {
    return m_game->stepUntil(
        [&] { return m_game->mode() == mode && m_game->appState() == App::kRunning; }, frames);
  }
  // Clicks the middle of a button where it takes presses, through the window.
  void windowClickButton(guiButton* button) {
    gfxSprite* visual = button ? button->getCurrentVisual() : nullptr;
    ASSERT_TRUE(visual && button->isVisible());
    Engine::cVector2 at = *visual->getPosition() + button->getOrigin();
    if (*visual->getAnchor() != 0) visual->applyAnchor(at);
    m_game->windowClickInPicture(
        at.x + float(visual->getDisplayedWidth()) / 2 - float(visual->getHotspot()->x),
        at.y + float(visual->getDisplayedHeight()) / 2 - float(visual->getHotspot()->y));
  }
  void clickBox(int id) { ASSERT_TRUE(m_game->windowClickBattleBox(id)) << "box " << id; }

  // A new player: the first mission from "Play"; for another world, out
  // through the pause menu to the world map, the world's icon, its first
  // mission and the briefing's accept.
  void enterFirstMissionOfTheWorld() {
    ASSERT_TRUE(m_game->enterFirstMissionAsNewPlayer("Ann"))
        << "stopped in mode " << m_game->mode();
    ASSERT_EQ(Engine::iGraphics::getInstance()->isFullscreen(), GetParam().screen.fullscreen);
    const int world = GetParam().world;
    if (world != 1) {
      windowClickButton(dynamic_cast<guiButton*>(game().getGui()->getObject(cGame::kBackButton)));
      ASSERT_TRUE(m_game->stepUntil([] { return game().getState() == cGame::kInGameMenu; }, 10));
      ASSERT_TRUE(m_game->windowClickWidget("game/in_game_menu.xml", "btnmission"));
      m_game->step(5);
      ASSERT_TRUE(m_game->windowClickWidget("game/confirmation_exit.xml", "btnleft"));
      ASSERT_TRUE(running(App::kMissionSelection, 600));
      m_game->step(10);
      cSelectionManager* selection =
          static_cast<cSelectionScreen*>(App::getModeScreen(App::kMissionSelection))->getManager();
      ASSERT_TRUE(m_game->windowClickWidget(kSelectionLayout, "btnback"));
      m_game->step(20);
      // The world map turns a page a world: dragged to the left until the
      // world's icon stands in the middle, where a click chooses it.
      for (int page = 1; page < world; ++page) {
        const auto [px, py] = m_game->windowPointOf(700.0f, 384.0f);
        m_game->windowPress(px, py);
        m_game->step();
        for (float x = 680.0f; x >= 300.0f; x -= 40.0f) {
          const auto [mx, my] = m_game->windowPointOf(x, 384.0f);
          m_game->windowMove(mx, my);
          m_game->step();
        }
        const auto [rx, ry] = m_game->windowPointOf(300.0f, 384.0f);
        m_game->windowRelease(rx, ry);
        m_game->step(60);
      }
      const auto& icons = selection->getWorldSelector()->getIcons();
      ASSERT_LT(std::size_t(world - 1), icons.size());
      const Engine::cVector2 icon = *icons[std::size_t(world - 1)]->getIcon()->getPosition();
      // The mouse goes there first: a press away from where the last drag
      // let go would drag the map back.
      const auto [ix, iy] = m_game->windowPointOf(icon.x, icon.y);
      m_game->windowMove(ix, iy);
      m_game->step(2);
      // A tap: held for a frame or two, then let go in place.
      m_game->windowPress(ix, iy);
      m_game->step(2);
      m_game->windowRelease(ix, iy);
      m_game->step(20);
      ASSERT_NE(selection->getMissionSelector()->getMissionButtons(), nullptr)
          << "the click missed the world's icon " << icon.x << "," << icon.y;
      auto* mission = dynamic_cast<cMissionButton*>(
          selection->getMissionSelector()->getMissionButtons()->getObject(1));
      ASSERT_NE(mission, nullptr) << "the world opens without its first mission";
      const Engine::cVector2 at = mission->getOrigin() + mission->getPosition();
      m_game->windowClickInPicture(at.x, at.y);
      m_game->step(20);
      ASSERT_TRUE(m_game->windowClickWidget(kBriefingLayout, "accept"))
          << "the click missed the mission's button";
      ASSERT_TRUE(running(App::kBattle, 600));
      m_game->step(10);
    }
    ASSERT_EQ(game().getWorld()->getWorldNumber(), world);
    ASSERT_EQ(state().m_currentMission, 0);
  }

  // One try of the mission with nothing built, checked frame by frame until
  // it is lost: resumed and sped up at once, resumed again when a lesson's
  // call stopped it (once its words were read).
  void playUntilLost(const char* run) {
    SCOPED_TRACE(run);
    ASSERT_NE(lessons().findTutorial(cTutorialManager::kTowerDeployment), nullptr)
        << "no hand: the first lesson does not run";
    bool handSeen = false;
    int pausedFor = 0;
    int tankStage = -1;
    for (int frame = 0; frame < 60 * 60 * 10; ++frame) {
      if (game().getMissionOver() && game().getMissionOver()->isShown()) break;
      const std::string wrong = handsAgainstTheNamedCard();
      if (!wrong.empty()) {
        m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/lesson_hand_card_" +
                               caseName(GetParam()) + "_" + run + ".png");
        FAIL() << "frame " << frame << ": " << wrong;
      }
      if (auto* deployment = dynamic_cast<cTutorialTowerDeployment*>(
              lessons().findTutorial(cTutorialManager::kTowerDeployment)))
        handSeen = handSeen || handShows(deployment, deployment->hand());
      const cTutorial* tank = lessons().findTutorial(cTutorialManager::kAntitank);
      const int stage = tank ? tank->getStage() : -1;
      m_calls += stage == 2 && tankStage != 2;
      tankStage = stage;
      // A picture of the call with its words, once.
      if (stage == 2 && !m_callShot && balloonCard() >= 0) {
        m_callShot = true;
        m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/lesson_hand_card_call_" +
                               caseName(GetParam()) + ".png");
      }
      // The player resumes a stopped battle, after its words were read.
      pausedFor = state().m_paused && game().getState() == cGame::kPlaying ? pausedFor + 1 : 0;
      if (pausedFor == 150) {
        clickBox(cGame::kPauseBox);
        if (!state().m_speedUp) clickBox(cGame::kSpeedUpBox);
        pausedFor = 0;
        continue;
      }
      m_game->step();
    }
    EXPECT_TRUE(handSeen) << "the first lesson's hand never showed";
    ASSERT_TRUE(game().getMissionOver() && game().getMissionOver()->isShown())
        << "the mission with nothing built was not lost";
  }

  std::unique_ptr<test::GameDriver> m_game;
  // The first tank's lesson stopped the battle to call for its gun.
  int m_calls = 0;
  bool m_callShot = false;
};

TEST_P(LessonHandOnTheNamedCard, OneHandShowsAndItDragsTheCardTheLessonLightsAndNames) {
  ASSERT_NO_FATAL_FAILURE(enterFirstMissionOfTheWorld());
  test::GameDriver::setDrawing(false);
  ASSERT_NO_FATAL_FAILURE(playUntilLost("first_try"));
  // Retry, where the lost mission's screen shows it.
  test::GameDriver::setDrawing(true);
  m_game->step(30);
  ASSERT_TRUE(m_game->windowClickWidget("game/mission_over.xml", "btnleft")) << "no Retry";
  ASSERT_TRUE(m_game->stepUntil([] { return game().getState() == cGame::kPlaying; }, 60));
  test::GameDriver::setDrawing(false);
  ASSERT_NO_FATAL_FAILURE(playUntilLost("retried"));
  // In world 3 the tanks come before the mission is lost.
  if (GetParam().world == 3) EXPECT_GE(m_calls, 1) << "the first tank's lesson never called";
}

constexpr Screen kWindow{"window_1024x768", 1024, 768, false};
constexpr Screen kWide10{"fullscreen_16x10", 1280, 800, true};
constexpr Screen kWide9{"fullscreen_16x9", 1920, 1080, true};

// One suite a world: each is a process of its own, so no one process plays
// all nine missions.
INSTANTIATE_TEST_SUITE_P(World1, LessonHandOnTheNamedCard,
                         ::testing::Values(Case{1, kWindow}, Case{1, kWide10}, Case{1, kWide9}),
                         [](const auto& info) { return caseName(info.param); });
INSTANTIATE_TEST_SUITE_P(World2, LessonHandOnTheNamedCard,
                         ::testing::Values(Case{2, kWindow}, Case{2, kWide10}, Case{2, kWide9}),
                         [](const auto& info) { return caseName(info.param); });
INSTANTIATE_TEST_SUITE_P(World3, LessonHandOnTheNamedCard,
                         ::testing::Values(Case{3, kWindow}, Case{3, kWide10}, Case{3, kWide9}),
                         [](const auto& info) { return caseName(info.param); });

}  // namespace
}  // namespace lesson_hand_on_the_named_card
