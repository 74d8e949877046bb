// A hero deck slot bought in battle with too few stars: the "Not enough
// stars" dialog opens with its whole text inside its box, buys nothing, and
// closes with the back key (Escape) as with its buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Battle/cGame.h"
#include "Battle/towers/cBuyHeroSlotsDlg.h"
#include "Battle/towers/cHeroSlots.h"
#include "Battle/towers/cTowersBarV1.h"
#include "Engine/TextUtils.h"
#include "Engine/cXML.h"
#include "Gui/dialogs/cDialogsManager.h"
#include "GameDriver.h"
#include "Gfx/text/gfxFont.h"
#include "Progress/cGameState.h"

namespace {

// Every wrapped line of `text` within the width of the layout element's box,
// and all of them within its height, measured with its own font.
std::string misfit(const char* layout, const char* tag, const std::string& text) {
  const std::string bytes = test::readFile(std::string(test::sourceDir()) + "/data/" + layout);
  Engine::cXML doc(bytes.data(), bytes.size());
  for (int i = 0; i < doc.getChildCount(); ++i) {
    Engine::iXML* child = nullptr;
    if (!doc.getChildAt(i, child, nullptr) || !child ||
        Engine::wideToUtf8(child->getAttribute("tag")) != tag)
      continue;
    gfxFont font(child);
    font.setText(Engine::utf8StringToWide(text).c_str());
    const Engine::cVector2 box = *font.getSize();
    const std::wstring& shown = font.getText();
    for (std::size_t at = 0; at < shown.size();) {
      if (font.getLineWidth(shown.c_str() + at, true) > box.x + 1.0f) return "a word is too wide";
      const std::size_t next = shown.find(L' ', at);
      if (next == std::wstring::npos) break;
      at = next + 1;
    }
    const float height = font.getTextHeight(shown.c_str());
    if (height > box.y + 1.0f)
      return std::to_string(int(height)) + " high in a box " + std::to_string(int(box.y)) + " high";
    return "";
  }
  return "no element";
}

class NotEnoughStarsInBattle : public ::testing::Test {
 protected:
  void SetUp() override {
    m_game = std::make_unique<test::GameDriver>();
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    ASSERT_TRUE(m_game->enterBattle(0, 0));
    m_game->step(10);
  }
  // The hero-tower management phase's first buy button, pressed.
  void pressFirstBuyButton(int stars) {
    cTowersBarV1* bar = getGame()->getTowersBar();
    cGameState::getInstance()->setStars(stars);
    bar->setManagementMode(true);
    m_game->step(30);
    cHeroSlots* slots = bar->getHeroSlots();
    Engine::cVector2 last;
    ASSERT_TRUE(slots->getSlotPosition(slots->getSlotCount(), &last));
    const Engine::cVector2 delta = slots->getIconsDelta();
    m_game->click(int(last.x + delta.x) + 36, int(last.y) + 36);
    m_game->step(5);
  }
  std::unique_ptr<test::GameDriver> m_game;
};

TEST_F(NotEnoughStarsInBattle, ShowsItsWholeTextAndClosesWithTheBackKey) {
  pressFirstBuyButton(7);
  cHeroSlots* slots = getGame()->getTowersBar()->getHeroSlots();
  cNotEnoughDlg* dialog = slots->getNotEnoughDialog();
  ASSERT_TRUE(dialog->isVisible()) << "too few stars open the not-enough dialog";
  ASSERT_TRUE(cDialogsManager::getInstance()->containsDialog(dialog));
  const auto caption = m_game->findWidget(cNotEnoughDlg::kLayoutPath, "caption");
  ASSERT_TRUE(caption);
  m_game->saveScreenshot(GAME_BINARY_DIR "/battle_not_enough_stars.png");
  EXPECT_NE(caption->text.find("7"), std::string::npos) << caption->text;
  EXPECT_EQ(misfit(cNotEnoughDlg::kLayoutPath, "caption", caption->text), "") << caption->text;

  // A widget keeps its own shown flag inside a closed dialog: the dialog
  // itself and the dialogs manager tell whether it is open.
  m_game->character(27);  // Escape
  m_game->step(3);
  EXPECT_FALSE(dialog->isVisible()) << "Escape left the dialog open";
  EXPECT_FALSE(cDialogsManager::getInstance()->containsDialog(dialog));
  EXPECT_EQ(cGameState::getInstance()->getStars(), 7);
  EXPECT_EQ(std::string(cGameState::getInstance()->getStringValue("hero_towers_additional", "")),
            "0 0 0 0 ");
  // The slots take presses again, and the back key went to the dialog only.
  EXPECT_TRUE(slots->noDialogOpen());
  EXPECT_NE(getGame()->getState(), cGame::kInGameMenu) << "the back key also paused the battle";
}

// With the stars to pay, the buy question closes with Escape and buys nothing.
TEST_F(NotEnoughStarsInBattle, TheBuyQuestionClosesWithTheBackKeyBuyingNothing) {
  pressFirstBuyButton(500);
  cHeroSlots* slots = getGame()->getTowersBar()->getHeroSlots();
  ASSERT_TRUE(slots->getStarsDialog()->isVisible());
  m_game->character(27);
  m_game->step(3);
  EXPECT_FALSE(slots->getStarsDialog()->isVisible());
  EXPECT_TRUE(slots->noDialogOpen());
  EXPECT_EQ(cGameState::getInstance()->getStars(), 500);
  EXPECT_EQ(std::string(cGameState::getInstance()->getStringValue("hero_towers_additional", "")),
            "0 0 0 0 ");
}

}  // namespace
