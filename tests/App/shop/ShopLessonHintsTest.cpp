// The shop's lesson hints as a player meets them, the mouse on the game
// window, in a 1024 x 768 window and fullscreen on a 16:10 and a 16:9
// desktop. The armoury's lesson points at "Buy" only when the stars pay for
// the selected upgrade; with fewer stars (10 where the first costs far more)
// it says, at the stars balance, how stars are earned. The heroes column's
// hint stands beside the move button, in the shop from the mission list and
// in the shop a mission's end opens over the battle. Each balloon lies inside the screen,
// over neither what it names nor any control of the shop: close, continue,
// the tabs, the column's buttons, the hero rows, nor the title's letters.
// Screenshots of every balloon go to the build folder.
#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../BalloonChecks.h"
#include "Engine/cRect.h"
#include "Engine/iGraphics.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiText.h"
#include "HeroDeckFixture.h"
#include "Progress/cTutorial.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cToolTipBack.h"

namespace shop_test {
namespace {

using test::Screen;

using Controls = std::vector<std::pair<std::string, cRect>>;

using balloon_checks::spriteRect;

// Every shown button of the manager, a price button with its tag.
void addButtons(Controls& into, const std::string& name, guiManager* manager) {
  if (!manager) return;
  for (guiObject* object : manager->getObjects()) {
    auto* button = dynamic_cast<guiButton*>(object);
    if (!button || !button->isVisible() || !button->getCurrentVisual()) continue;
    gfxSprite* visual = button->getCurrentVisual();
    const std::string label = name + " #" + std::to_string(button->m_id);
    into.emplace_back(label, spriteRect(visual, *visual->getPosition() + button->getOrigin()));
    auto* priced = dynamic_cast<cPriceButton*>(button);
    guiButton* tag = priced ? priced->getPriceTag() : nullptr;
    if (tag && tag->getCurrentVisual())
      into.emplace_back(label + " price",
                        spriteRect(tag->getCurrentVisual(),
                                   *tag->getCurrentVisual()->getPosition() + tag->getOrigin()));
  }
}

class ShopLessonHints : public HeroDeckFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void startOnScreen() {
    ShopFixture::startOnScreen(GetParam().fullscreen, GetParam().width, GetParam().height);
  }

  // Opens the heroes column over that collection and deck (and stars), by
  // its tab or as the page the shop opens on, and checks where its hint
  // stands; "shot" names its screenshot.
  void checkHeroesHint(const std::vector<int>& inCollection, const std::vector<int>& inDeck,
                       std::optional<int> stars, bool opensOnHeroes, const char* shot,
                       bool afterMission = false);

  std::deque<int> m_battleCodes;
  // On the screen with a stand-in battle (what matters is the screen it
  // leaves), up to the main menu.
  void startBehindBattle() {
    const Screen& screen = GetParam();
    test::GameDriver::Options options;
    App::GameObjectFactories factories = App::defaultGameObjectFactories();
    factories.mainMenu = [this] { return new QueuedMenu(m_menuCodes); };
    factories.battle = [this] { return new QueuedMenu(m_battleCodes); };
    options.factories = factories;
    if (screen.fullscreen) options.desktop = {screen.width, screen.height};
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    if (screen.fullscreen) {
      m_game->altEnter();
      m_game->step(3);
      ASSERT_TRUE(Engine::iGraphics::getInstance()->isFullscreen());
    }
  }
  // The battle, then the shop over it as a mission's end opens it.
  void openShopAfterMission() {
    App::switchMode(App::kBattle, true);
    ASSERT_TRUE(runningWithin(App::kBattle, 300));
    m_game->step(3);
    m_battleCodes.push_back(cModeScreen::kBattleShopAfterMission);
    ASSERT_TRUE(runningWithin(App::kShop, 300));
    m_game->step(2);
  }

  static cToolTip& tips() { return *cToolTip::getInstance(); }
  static bool tipOnScreen(unsigned tip) {
    return tips().isShowing() && tips().getBalloon()->getTipIndex() == int(tip);
  }
  cTutorial* armouryLesson() {
    return game().getTutorialManager()->findTutorial(cPageTower::kTutorialType);
  }
  bool buyGlows() {
    cGlow* glow = towerPage().getBuyButton()->getPriceGlow();
    return glow && glow->isEnabled();
  }

  // The shop's own buttons, every tab, the active column's buttons and the
  // title's letters (one centred line standing on its point).
  Controls shopControls() {
    Controls controls;
    auto* title = dynamic_cast<guiText*>(view().getChild("title"));
    if (gfxFont* font = title ? title->getFont() : nullptr) {
      const Engine::cVector2 at = *font->getPosition() + title->getOrigin();
      const float half = font->getLineWidth(title->getText().c_str(), false) / 2.0f;
      cRect r;
      r.extend(at.x - half, at.y - font->getLineHeight());
      r.extend(at.x + half, at.y);
      controls.emplace_back("title", r);
    }
    addButtons(controls, "shop", view().getChildManager());
    for (cTabbedControlPageBase* column : view().getTabControl()->getPages()) {
      addButtons(controls, column->getName() + " tab", column->getTabManager());
      if (column->isActive()) addButtons(controls, column->getName(), column->getChildManager());
    }
    return controls;
  }
  // With the tower page's buttons and the shown tower's level buttons.
  Controls towersControls() {
    Controls controls = shopControls();
    addButtons(controls, "tower page", towerPage().getManager());
    addButtons(controls, "levels", towerPage().getActiveSubPage()->getManager());
    return controls;
  }
  // The star and the number beside it (a line standing on its point, the
  // letters rising above it).
  cRect starsBalance() {
    const std::optional<test::WidgetInfo> star = m_game->findWidget(kShopLayout, "star_icon");
    cRect r;
    if (star) {
      r.extend(star->x, star->y);
      r.extend(star->x + star->width, star->y + star->height);
    }
    auto* number = dynamic_cast<guiText*>(view().getChild("info_stars"));
    gfxFont* font = number ? number->getFont() : nullptr;
    if (font) {
      const Engine::cVector2 at = *font->getPosition() + number->getOrigin();
      r.extend(at.x, at.y - font->getLineHeight());
      r.extend(at.x + font->getLineWidth(number->getText().c_str(), false), at.y);
    }
    return r;
  }

  // The balloon of `tip` is on the screen, beside what it names with its
  // pointer towards it, and over none of the controls.
  void expectBalloonClear(unsigned tip, const cRect& target, const Controls& controls) {
    ASSERT_TRUE(tipOnScreen(tip));
    cToolTipBack* balloon = tips().getBalloon();
    const cRect b = balloon->getScreenRect();
    balloon_checks::expectInsideAndClear(b, target, controls);
    // The pointer's tip at the target's edge, within its extent.
    const Engine::cVector2 p = balloon->getPointerTip();
    const float off =
        std::max({target.left - p.x, p.x - target.right, target.top - p.y, p.y - target.bottom});
    EXPECT_LE(off, 8.0f) << "the pointer at " << p.x << "," << p.y << " misses it";
  }
  void shoot(const std::string& name) {
    m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/shop_hint_" + name + "_" +
                           GetParam().name + ".png");
  }
};

// Stars that fall short of the selected upgrade: the lesson does not ask for
// "Buy" (no glow, no balloon there) but says how stars are earned, beside the
// balance; once the stars pay for it, the lesson points at "Buy".
TEST_P(ShopLessonHints, TheArmouryLessonAsksForBuyOnlyWhenTheStarsPay) {
  ASSERT_NO_FATAL_FAILURE(startOnScreen());
  game().setStars(10);
  ASSERT_NO_FATAL_FAILURE(openShopByWindow());
  const int price = towerPage().getBuyButton()->getPrice();
  ASSERT_GT(price, 10) << "the first upgrade costs more than the stars";
  ASSERT_TRUE(m_game->stepUntil([] { return tipOnScreen(cPageTower::kStarsTip); }, 30))
      << "nothing says how to get stars";
  m_game->step(5);
  shoot("stars");
  expectBalloonClear(cPageTower::kStarsTip, starsBalance(), towersControls());
  EXPECT_FALSE(buyGlows());
  ASSERT_NE(armouryLesson(), nullptr);
  EXPECT_EQ(armouryLesson()->getStage(), 0);
  EXPECT_FALSE(tips().isQueued(cPageTower::kBuyTip));

  // The stars now pay for it: the lesson points at "Buy".
  game().setStars(price);
  ASSERT_TRUE(m_game->stepUntil([] { return tipOnScreen(cPageTower::kBuyTip); }, 30));
  m_game->step(5);
  shoot("buy");
  EXPECT_TRUE(buyGlows());
  EXPECT_EQ(armouryLesson()->getStage(), 1);
  Controls others;
  cRect buy;
  Controls controls = towersControls();
  const std::string buyName = "tower page #" + std::to_string(cPageTower::kBuyButtonId);
  for (auto& [name, rect] : controls)
    if (name == buyName || name == buyName + " price") {
      buy.extend(rect.left, rect.top);
      buy.extend(rect.right, rect.bottom);
    } else {
      others.emplace_back(name, rect);
    }
  ASSERT_FALSE(buy.isEmpty) << "the buy button is shown";
  expectBalloonClear(cPageTower::kBuyTip, buy, others);
}

// The heroes column's hint beside the move button, over neither row: with
// heroes in the collection, and as a player finds the column after mission
// 2 (60 stars, the one hero in the deck, the collection empty), by its tab
// or as the page the shop opens on after a mission.
TEST_P(ShopLessonHints, TheHeroesHintLeavesTheMoveButtonAndTheRowsInView) {
  checkHeroesHint({0, 1}, {2, -1}, std::nullopt, false, "heroes");
}

TEST_P(ShopLessonHints, TheHeroesHintLeavesTheMoveButtonInViewWithTheCollectionEmpty) {
  checkHeroesHint({}, {0}, 60, false, "heroes_collection_empty");
}

TEST_P(ShopLessonHints, TheHeroesHintLeavesTheMoveButtonInViewWhenTheShopOpensOnHeroes) {
  checkHeroesHint({}, {0}, 60, true, "heroes_first_page");
}

// The shop after a mission stands over the battle, which uses the whole
// widened screen: the column turned to after it still finds the move button
// where the shop shows it.
TEST_P(ShopLessonHints, TheHeroesHintLeavesTheMoveButtonInViewInTheShopAfterAMission) {
  checkHeroesHint({}, {0}, 60, false, "heroes_after_mission", true);
}

void ShopLessonHints::checkHeroesHint(const std::vector<int>& inCollection,
                                      const std::vector<int>& inDeck, std::optional<int> stars,
                                      bool opensOnHeroes, const char* shot, bool afterMission) {
  if (afterMission) {
    ASSERT_NO_FATAL_FAILURE(startBehindBattle());
  } else {
    ASSERT_NO_FATAL_FAILURE(startOnScreen());
  }
  fillHeroes(inCollection, inDeck);
  if (stars) game().setStars(*stars);
  game().getTutorialManager()->setTutorialAvailable(cHeroTowersCollectionPage::kTutorialType, true);
  // The armoury's lesson is over: the column's hint is the only one.
  game().getTutorialManager()->markTutorialShown(cPageTower::kTutorialType);
  if (opensOnHeroes) {
    // The shop opens on the heroes column, as after a mission when the
    // player left it there.
    m_menuCodes.push_back(cModeScreen::kMenuPlay);
    ASSERT_TRUE(runningWithin(App::kMissionSelection, 300));
    m_game->step(2);
    game().setStringValue("shop_last_opened_page", "collections");
    App::switchMode(App::kShop, false);
    ASSERT_TRUE(runningWithin(App::kShop, 300));
  } else if (afterMission) {
    ASSERT_NO_FATAL_FAILURE(openShopAfterMission());
    ASSERT_EQ(view().getActiveColumnName(), "towers");
    ASSERT_TRUE(windowClickWidget(kShopLayout, "collections/tab_button"));
  } else {
    ASSERT_NO_FATAL_FAILURE(openShopByWindow());
    ASSERT_TRUE(windowClickWidget(kShopLayout, "collections/tab_button"));
  }
  ASSERT_EQ(view().getActiveColumnName(), "collections");
  ASSERT_TRUE(m_game->stepUntil([] { return tipOnScreen(cHeroTowersCollectionPage::kTip); }, 30));
  m_game->step(5);
  shoot(shot);
  Controls controls = shopControls();
  cRect move;
  Controls others;
  for (auto& [name, rect] : controls)
    if (name == "collections #" + std::to_string(page()->getChildId("move")))
      move = rect;
    else
      others.emplace_back(name, rect);
  ASSERT_FALSE(move.isEmpty) << "the move button is shown";
  others.emplace_back("the collection", collection().getList()->getScissorRect());
  others.emplace_back("the deck", deck().getList()->getScissorRect());
  expectBalloonClear(cHeroTowersCollectionPage::kTip, move, others);
}

// Where a line of the shop's words stands: on its point, the letters rising
// above it, from the point on (left aligned).
cRect wordsRect(guiObject* object) {
  auto* text = dynamic_cast<guiText*>(object);
  gfxFont* font = text ? text->getFont() : nullptr;
  cRect r;
  if (!font) return r;
  const Engine::cVector2 at = *font->getPosition() + text->getOrigin();
  r.extend(at.x, at.y - font->getLineHeight());
  r.extend(at.x + font->getLineWidth(text->getText().c_str(), false), at.y);
  return r;
}

// Whether the heroes column shows those words now (none: not at all).
bool wordsShown(cHeroTowersCollectionPage* page, const char* name) {
  guiObject* words = page->getChild(name);
  return words && words->isVisible();
}

// The grey move button says why it moves nothing when the player presses
// it, beside it, on the screen and over none of the shop's controls, the
// rows nor the column's hint: nothing picked on the first visit (the hint
// up), then a collection tower picked with the deck full. The words go after
// a few seconds, and when a pick makes the button move.
TEST_P(ShopLessonHints, TheGreyMoveButtonSaysWhyItMovesNothing) {
  ASSERT_NO_FATAL_FAILURE(startOnScreen());
  fillHeroes({1}, {0, 2});
  game().setStars(60);
  game().getTutorialManager()->setTutorialAvailable(cHeroTowersCollectionPage::kTutorialType, true);
  game().getTutorialManager()->markTutorialShown(cPageTower::kTutorialType);
  ASSERT_NO_FATAL_FAILURE(openShopByWindow());
  ASSERT_TRUE(windowClickWidget(kShopLayout, "collections/tab_button"));
  ASSERT_TRUE(m_game->stepUntil([] { return tipOnScreen(cHeroTowersCollectionPage::kTip); }, 30));
  m_game->step(5);
  auto* move = dynamic_cast<guiButton*>(page()->getChild("move"));
  ASSERT_NE(move, nullptr);
  const cRect button = ToolTipTarget::screenRectOf(move);
  ASSERT_FALSE(button.isEmpty);
  for (const char* words : {"move_why_none", "move_why_full"})
    EXPECT_FALSE(wordsShown(page(), words)) << words << " shows before a press";

  const struct {
    const char* why;
    std::optional<int> pick;  // the collection tower picked first, if any
    const wchar_t* words;
  } cases[] = {{"nothing picked", std::nullopt, L"Pick a hero tower first"},
               {"the deck full", 0, L"The deck is full: move a tower out first"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.pick) {
      const Engine::cVector2 at = collection().getItemCenter(*c.pick);
      m_game->windowClickInPicture(at.x, at.y);
      m_game->step(3);
      ASSERT_EQ(collection().getSelectedIndex(), *c.pick);
    }
    ASSERT_FALSE(move->isEnabled()) << "the button can move something";
    const std::vector<int> decks = deckTypes(2), collected = collectionTypes();
    m_game->windowClickInPicture(button.getCenter().x, button.getCenter().y);
    m_game->step(3);
    EXPECT_EQ(deckTypes(2), decks);
    EXPECT_EQ(collectionTypes(), collected);
    guiObject* why = page()->getShownMoveWhy();
    ASSERT_NE(why, nullptr) << "the grey button says nothing";
    ASSERT_TRUE(why->isVisible());
    EXPECT_EQ(dynamic_cast<guiText*>(why)->getText(), c.words);
    for (const char* other : {"move_why_none", "move_why_full"})
      if (page()->getChild(other) != why) {
        EXPECT_FALSE(wordsShown(page(), other)) << other << " shows as well";
      }
    shoot(std::string("move_why_") + (c.pick ? "full" : "none"));
    const cRect words = wordsRect(why);
    Controls others;
    for (auto& [name, rect] : shopControls())
      if (name != "collections #" + std::to_string(page()->getChildId("move")))
        others.emplace_back(name, rect);
    others.emplace_back("the collection", collection().getList()->getScissorRect());
    others.emplace_back("the deck", deck().getList()->getScissorRect());
    if (tips().isShowing()) others.emplace_back("the hint", tips().getBalloon()->getScreenRect());
    balloon_checks::expectInsideAndClear(words, button, others);
    cRect near = button;
    near.left -= 48.0f, near.top -= 48.0f, near.right += 48.0f, near.bottom += 48.0f;
    EXPECT_TRUE(words.intersects(near)) << "the words stand away from the button";
  }
  // Gone after a while.
  m_game->step(int(cHeroTowersCollectionPage::kMoveWhySeconds * 60.0f) + 30);
  EXPECT_EQ(page()->getShownMoveWhy(), nullptr);
  for (const char* words : {"move_why_none", "move_why_full"})
    EXPECT_FALSE(wordsShown(page(), words)) << words << " still shows";
  // Gone as soon as a pick lets the button move.
  m_game->windowClickInPicture(button.getCenter().x, button.getCenter().y);
  m_game->step(3);
  ASSERT_NE(page()->getShownMoveWhy(), nullptr);
  const Engine::cVector2 deckTower = deck().getItemCenter(0);
  m_game->windowClickInPicture(deckTower.x, deckTower.y);
  m_game->step(3);
  EXPECT_TRUE(move->isEnabled());
  EXPECT_EQ(page()->getShownMoveWhy(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens, ShopLessonHints,
                         ::testing::Values(Screen{"window_1024x768", 1024, 768, false},
                                           Screen{"fullscreen_1280x800", 1280, 800, true},
                                           Screen{"fullscreen_1920x1080", 1920, 1080, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shop_test
