// Every question the game asks shows its safe answer ("Cancel", "Keep", "Not
// yet") in the accent, the look of the button a player takes without
// reading, and its confirming one plainly; the back key takes the safe one.
// Checked on the screen for the battle's sell and leave questions, and in
// the layouts for every question.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BattleInPlay.h"
#include "Battle/hud/cTowerInfo.h"
#include "Engine/TextUtils.h"
#include "Engine/cXML.h"

namespace {

using namespace battle_in_play;

// The mean colour of a widget's rectangle on the screen is the accent's
// (amber: much more red than blue) or not.
bool looksAccented(const test::Screenshot& shot, const test::WidgetInfo& button) {
  double red = 0, blue = 0;
  int count = 0;
  for (int y = int(button.y); y < int(button.y + button.height); ++y)
    for (int x = int(button.x); x < int(button.x + button.width); ++x) {
      if (x < 0 || y < 0 || x >= int(shot.width) || y >= int(shot.height)) continue;
      const std::uint32_t p = shot.pixels[std::size_t(y) * shot.width + std::size_t(x)];
      red += double((p >> 16) & 0xFFu);
      blue += double(p & 0xFFu);
      ++count;
    }
  return count > 0 && (red - blue) / count > 100.0;
}

class SafeAnswer : public BattleInPlay {
 protected:
  // The question on screen shows its cancelling button in the accent and
  // its confirming one not; the back key then answers it with the former.
  void expectSafeAnswerAccented(const std::string& layout) {
    ASSERT_NE(question(), nullptr) << layout;
    const test::Screenshot shot = m_game->screenshot();
    m_game->saveScreenshot(GAME_BINARY_DIR "/question_" +
                           layout.substr(layout.rfind('/') + 1) + ".png");
    const auto confirm = m_game->findWidget(layout, "btnleft");
    const auto cancel = m_game->findWidget(layout, "btnright");
    ASSERT_TRUE(confirm && confirm->visible && cancel && cancel->visible) << layout;
    EXPECT_TRUE(looksAccented(shot, *cancel)) << layout << ": the safe answer is not the accent";
    EXPECT_FALSE(looksAccented(shot, *confirm)) << layout << ": the confirming answer is";
  }
};

TEST_F(SafeAnswer, SellingATowerOffersToKeepIt) {
  dropFromBar(kCellX, kCellY);
  ASSERT_EQ(towers()->getTowers().size(), 1u);
  clickTower(towers()->getTowers().front());
  m_game->step(2);
  ASSERT_TRUE(clickButton(game()->getTowerInfo()->getSellButton()));
  m_game->step(3);
  expectSafeAnswerAccented("game/confirmation_sell.xml");
  m_game->character(27);  // Escape
  m_game->step(3);
  EXPECT_EQ(question(), nullptr);
  EXPECT_EQ(towers()->getTowers().size(), 1u) << "the back key sold the tower";
}

TEST_F(SafeAnswer, LeavingTheBattleOffersToStay) {
  m_game->click(kBackX, kButtonY);
  m_game->step(3);
  ASSERT_TRUE(m_game->clickWidget("game/in_game_menu.xml", "btnmission"));
  m_game->step(3);
  expectSafeAnswerAccented("game/confirmation_exit.xml");
  m_game->character(27);  // Escape
  m_game->step(5);
  EXPECT_EQ(question(), nullptr);
  EXPECT_EQ(m_game->mode(), App::kBattle);
}

// Every question of the game, by layout: its confirming button, its safe one.
TEST(SafeAnswerLayouts, EveryQuestionShowsItsSafeAnswerInTheAccent) {
  struct Question {
    const char* layout;
    const char* confirm;
    const char* safe;
  };
  const Question questions[] = {
      {"game/confirmation_sell.xml", "btnleft", "btnright"},
      {"game/confirmation_exit.xml", "btnleft", "btnright"},
      {"game/confirmation_restart.xml", "btnleft", "btnright"},
      {"game/confirmation_hero.xml", "btnleft", "btnright"},
      {"game/confirmation_nostars.xml", "btnleft", "btnright"},
      {"game/confirmation_nocoins.xml", "btnleft", "btnright"},
      {"game/confirmation_nomoney.xml", "btnleft", "btnright"},
      {"game/buy_hero_dialog.xml", "btnleft", "btnright"},
      {"game/confirmation_buy_hero_deck_slot_by_stars.xml", "buy_btn", "close_btn"},
      {"game/confirmation_buy_hero_deck_slot_by_coins.xml", "buy_btn", "close_btn"},
      {"mainmenu/confirmation_exit.xml", "btnleft", "btnright"},
      {"mainmenu/profiles.xml", "btnleft", "btnright"},
      {"options/confirmation.xml", "btnleft", "btnright"},
  };
  // The accent's picture in the button's normal look; found by element name
  // or by "tag", anywhere in the layout (the profiles' question is nested).
  auto accented = [](Engine::iXML& root, const std::string& name) -> std::optional<bool> {
    std::vector<Engine::iXML*> open{&root};
    while (!open.empty()) {
      Engine::iXML* node = open.back();
      open.pop_back();
      for (int i = node->getChildCount(); i-- > 0;) {
        Engine::iXML* child = nullptr;
        std::string element;
        if (!node->getChildAt(i, child, &element) || !child) continue;
        Engine::iXML *button = nullptr, *out = nullptr;
        if ((element == name || Engine::wideToUtf8(child->getAttribute("tag")) == name) &&
            child->getChild("button", button) && button->getChild("out", out))
          return Engine::wideToUtf8(out->getAttribute("texture")).find("_signal_") !=
                 std::string::npos;
        open.push_back(child);
      }
    }
    return std::nullopt;
  };
  for (const Question& q : questions) {
    const std::string bytes = test::readFile(std::string(test::sourceDir()) + "/data/" + q.layout);
    Engine::cXML doc(bytes.data(), bytes.size());
    const std::optional<bool> confirm = accented(doc, q.confirm);
    const std::optional<bool> safe = accented(doc, q.safe);
    ASSERT_TRUE(confirm && safe) << q.layout;
    EXPECT_TRUE(*safe) << q.layout << ": " << q.safe << " is not in the accent";
    EXPECT_FALSE(*confirm) << q.layout << ": " << q.confirm << " is in the accent";
  }
}

}  // namespace
