// "Buy" in the armoury with fewer stars than the price, as a new player
// presses it: through the game window, in a 1024 x 768 window and fullscreen
// on a 16:10 and a 16:9 desktop. Every press answers at the stars balance,
// the first as the second when the lesson has said it all already: the
// number lights up red, with a red halo, and the shop's stars hint says
// beside it how stars are earned, for seconds whatever the player clicks,
// inside the screen and off the button pressed. Nothing else changes: the
// stars, the levels and the saved profile stay as they were. The number is
// compared by its pixels before, during and after each answer: the answer
// must reach beyond the figures into the panel around them (more pixels of
// the panel change than the figures have), and end without a trace.
#include <algorithm>
#include <map>
#include <string>

#include "Engine/cRect.h"
#include "Engine/iGraphics.h"
#include "Engine/iTime.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/widgets/guiText.h"
#include "HeroDeckFixture.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cToolTipBack.h"

namespace shop_test {
namespace {

struct ArmouryScreen {
  const char* name;
  int width = 1024, height = 768;
  bool fullscreen = false;
};

constexpr int kArmouryStars = 25;

class ArmouryShortfall : public HeroDeckFixture,
                         public ::testing::WithParamInterface<ArmouryScreen> {
 protected:
  void startOnScreen() {
    ShopFixture::startOnScreen(GetParam().fullscreen, GetParam().width, GetParam().height);
  }
  void openArmouryByWindow() {
    ASSERT_NO_FATAL_FAILURE(openShopByWindow());
    ASSERT_EQ(view().getActiveColumnName(), "towers");
  }
  // The stars number, in the screenshot's pixels: the shop is one 1024 x 768
  // picture fitted into the screen and centred.
  cRect numberInShot(const test::Screenshot& shot) {
    cRect r;
    auto* number = dynamic_cast<guiText*>(view().getChild("info_stars"));
    gfxFont* font = number ? number->getFont() : nullptr;
    if (!font) return r;
    const Engine::cVector2 at = *font->getPosition() + number->getOrigin();
    const float scale = std::min(float(shot.width) / 1024.0f, float(shot.height) / 768.0f);
    const float left = (float(shot.width) - 1024.0f * scale) / 2.0f;
    const float top = (float(shot.height) - 768.0f * scale) / 2.0f;
    // The figures with a few pixels of the panel around them.
    const float margin = 8.0f;
    r.extend(left + (at.x - margin) * scale, top + (at.y - font->getLineHeight() - margin) * scale);
    r.extend(left + (at.x + font->getLineWidth(number->getText().c_str(), false) + margin) * scale,
             top + (at.y + margin) * scale);
    return r;
  }
  static bool isFigure(std::uint32_t p) {
    return ((p >> 16) & 0xFFu) > 200 && ((p >> 8) & 0xFFu) > 150;
  }
  static bool isPanel(std::uint32_t p) { return ((p >> 8) & 0xFFu) < 120; }
  // The figures' own pixels (the yellow of the number) in the box.
  static int figurePixels(const test::Screenshot& shot, const cRect& box) {
    int count = 0;
    for (int y = int(box.top); y < int(box.bottom); ++y)
      for (int x = int(box.left); x < int(box.right); ++x)
        count += isFigure(shot.pixels[std::size_t(y) * shot.width + std::size_t(x)]);
    return count;
  }
  // Pixels that changed clearly from `before`: all of them, or only those
  // of the panel around the figures.
  static int changedPixels(const test::Screenshot& before, const test::Screenshot& after,
                           const cRect& box, bool panelOnly = false) {
    int count = 0;
    for (int y = int(box.top); y < int(box.bottom); ++y)
      for (int x = int(box.left); x < int(box.right); ++x) {
        if (x < 0 || y < 0 || x >= int(after.width) || y >= int(after.height)) continue;
        const std::size_t i = std::size_t(y) * after.width + std::size_t(x);
        if (panelOnly && !isPanel(before.pixels[i])) continue;
        int most = 0;
        for (int shift : {0, 8, 16})
          most = std::max(most, std::abs(int((before.pixels[i] >> shift) & 0xFFu) -
                                         int((after.pixels[i] >> shift) & 0xFFu)));
        count += most > 60;
      }
    return count;
  }
  static float now() { return Engine::iTime::getInstance()->getTotalTime(); }
  // Steps until that many seconds of the game's time have passed since `from`.
  void stepUntilSeconds(float from, float seconds) {
    m_game->stepUntil([&] { return now() - from >= seconds; }, int(seconds * 240.0f));
  }
  static bool starsWordsDrawn() {
    return cToolTip::getInstance()->isTipDrawn(cPageTower::kStarsTip);
  }
  // The stars hint's balloon stands inside the screen and off the button.
  static void expectWordsClearOf(const cRect& button, const char* when) {
    SCOPED_TRACE(when);
    const cRect balloon = cToolTip::getInstance()->getBalloon()->getScreenRect();
    EXPECT_GE(balloon.left, 0.0f);
    EXPECT_GE(balloon.top, 0.0f);
    EXPECT_LE(balloon.right, float(gfxRenderer::screenWidth()));
    EXPECT_LE(balloon.bottom, float(gfxRenderer::screenHeight()));
    EXPECT_FALSE(balloon.intersects(button))
        << "the words cover the button pressed: balloon " << balloon.left << "," << balloon.top
        << " - " << balloon.right << "," << balloon.bottom << ", button " << button.left << ","
        << button.top << " - " << button.right << "," << button.bottom;
  }
  // Where the words under Buy stand, letters only; empty while hidden.
  cRect shortfallRect() {
    guiText* words = towerPage().getShortfall();
    gfxFont* font = words ? words->getFont() : nullptr;
    cRect r;
    if (!font || !words->isVisible()) return r;
    const Engine::cVector2 at = *font->getPosition() + words->getOrigin();
    const float width = font->getLineWidth(words->getText().c_str(), false);
    r.extend(at.x - width / 2.0f, at.y - font->getLineHeight());
    r.extend(at.x + width / 2.0f, at.y);
    return r;
  }
  // The words beside the pressed button say its price and the stars, on
  // the screen and over nothing of the button.
  void expectShortfallBeside(const cRect& button, int price, const char* when) {
    SCOPED_TRACE(when);
    guiText* words = towerPage().getShortfall();
    ASSERT_NE(words, nullptr) << "the armoury has no words beside Buy";
    ASSERT_TRUE(words->isVisible()) << "no words beside the button pressed";
    EXPECT_EQ(words->getText(), std::to_wstring(price) + L" stars needed, you have " +
                                    std::to_wstring(kArmouryStars));
    const cRect r = shortfallRect();
    EXPECT_GE(r.left, 0.0f);
    EXPECT_LE(r.right, float(gfxRenderer::screenWidth()));
    EXPECT_LE(r.bottom, float(gfxRenderer::screenHeight()));
    EXPECT_FALSE(r.intersects(button))
        << "the words cover the button: words " << r.left << "," << r.top << " - " << r.right << ","
        << r.bottom << ", button " << button.left << "," << button.top << " - " << button.right
        << "," << button.bottom;
    // Near enough to be read with the button: two lines' height away at
    // most, above or under it.
    const float gapY = std::max(r.top - button.bottom, button.top - r.bottom);
    EXPECT_LE(gapY, 2.0f * words->getFont()->getLineHeight())
        << "the words stand " << gapY << " away";
    EXPECT_LT(std::max(r.left, button.left), std::min(r.right, button.right))
        << "the words do not stand at the button's side";
  }
  // A press on "Buy" through the window, then the most balance pixels that
  // changed over the frames of the answer.
  int pressBuyAndWatchBalance(const test::Screenshot& before, const cRect& box) {
    const Engine::cVector2 at = middleOf(*towerPage().getBuyButton());
    m_game->windowClickInPicture(at.x, at.y);
    int most = 0;
    for (int frame = 0; frame < 24; ++frame) {
      most = std::max(most, changedPixels(before, m_game->screenshot(), box, true));
      m_game->step(1);
    }
    return most;
  }
};

TEST_P(ArmouryShortfall, EveryBuyTheStarsDoNotPayForAnswersAtTheBalanceAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(startOnScreen());
  game().setStars(kArmouryStars);
  game().saveGame();
  ASSERT_NO_FATAL_FAILURE(openArmouryByWindow());
  cPriceButton* buy = towerPage().getBuyButton();
  ASSERT_TRUE(buy->isVisible());
  ASSERT_TRUE(buy->isEnabled()) << "Buy shows as a button the player may press";
  ASSERT_GT(buy->getPrice(), kArmouryStars);
  // The lesson's balloon about stars, as a new player sees the armoury.
  m_game->step(40);
  const test::Screenshot before = m_game->screenshot();
  const cRect box = numberInShot(before);
  ASSERT_GT(box.right - box.left, 20.0f);
  const int figures = figurePixels(before, box);
  ASSERT_GT(figures, 50) << "no number where the balance stands";
  const std::map<std::string, std::string> files = m_game->userFiles();
  std::map<int, int> levels;
  for (int type = 0; type < 4; ++type)
    for (int index = 0; index < 3; ++index) levels[type * 3 + index] = levelValue(0, type, index);

  const cRect buyRect = ToolTipTarget::screenRectOf(buy);
  ASSERT_FALSE(buyRect.isEmpty);
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE("press " + std::to_string(press));
    const float pressed = now();
    const int changed = pressBuyAndWatchBalance(before, box);
    if (press == 1)
      m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/shop_buy_short_" + GetParam().name +
                             ".png");
    // Beyond the figures themselves: a tint of two small digits is missed.
    EXPECT_GT(changed, figures) << "the balance shows no answer around "
                                << "the figures (" << changed << " pixels of the panel changed, "
                                << figures << " pixels of figures)";
    // The words say why, at the balance and off the button pressed.
    ASSERT_TRUE(starsWordsDrawn()) << "nothing says why";
    EXPECT_EQ(cToolTip::getInstance()->getBalloon()->getTipIndex(), int(cPageTower::kStarsTip));
    expectWordsClearOf(buyRect, "at once");
    expectShortfallBeside(buyRect, buy->getPrice(), "at once");
    // Long enough to be read, whatever the player clicks meanwhile (here:
    // "Buy" again, which the words do not hide).
    stepUntilSeconds(pressed, 1.8f);
    const Engine::cVector2 at = middleOf(*buy);
    m_game->windowClickInPicture(at.x, at.y);
    stepUntilSeconds(pressed, 3.0f);
    EXPECT_TRUE(starsWordsDrawn()) << "the words went before they could be read";
    if (press == 1)
      m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/shop_buy_short_words_" +
                             GetParam().name + ".png");
    expectWordsClearOf(buyRect, "three seconds on");
    expectShortfallBeside(buyRect, buy->getPrice(), "three seconds on");
    EXPECT_EQ(game().getStars(), kArmouryStars);
    // The answer ends and leaves the balance as it was.
    stepUntilSeconds(pressed, 8.0f);
    EXPECT_FALSE(starsWordsDrawn()) << "the words stay for good";
    EXPECT_FALSE(towerPage().getShortfall()->isVisible()) << "the words under Buy stay for good";
    EXPECT_LE(changedPixels(before, m_game->screenshot(), box), figures / 20);
    EXPECT_EQ(game().getStars(), kArmouryStars);
    for (const auto& [key, value] : levels)
      EXPECT_EQ(levelValue(0, key / 3, key % 3), value)
          << "type " << key / 3 << " level " << key % 3;
    EXPECT_EQ(view().getActiveColumnName(), "towers");
  }
  EXPECT_EQ(m_game->userFiles(), files) << "the profile changed";
}

// The armoury's title banner and its word stand clear of the screen's top
// edge on every screen (it touched the edge on a 16:9 desktop).
TEST_P(ArmouryShortfall, TheTitleBannerStandsClearOfTheScreenTop) {
  ASSERT_NO_FATAL_FAILURE(startOnScreen());
  ASSERT_NO_FATAL_FAILURE(openArmouryByWindow());
  m_game->step(2);
  guiObject* ribbon = view().getChild("title_ribbon");
  ASSERT_NE(ribbon, nullptr);
  const float top = (ribbon->getPosition() + ribbon->getOrigin()).y;
  EXPECT_GE(top, 8.0f) << "the banner touches the top edge";
  auto* title = dynamic_cast<guiText*>(view().getChild("title"));
  ASSERT_TRUE(title && title->getFont());
  const float letters = (*title->getFont()->getPosition() + title->getOrigin()).y -
                        title->getFont()->getLineHeight();
  EXPECT_GE(letters, top) << "the title rises above its banner";
}

INSTANTIATE_TEST_SUITE_P(Screens, ArmouryShortfall,
                         ::testing::Values(ArmouryScreen{"window"},
                                           ArmouryScreen{"fullscreen_1280x800", 1280, 800, true},
                                           ArmouryScreen{"fullscreen_1920x1080", 1920, 1080, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shop_test
