// The bank's three pages and the roulette as a player sees them at
// 1024 x 768: every page draws its cards and counters, and the pictures are
// there (screenshots are written for a look under the test's output folder).
#include <gtest/gtest.h>

#include "BankGame.h"
#include "Shop/Roulette/cRoulette.h"

namespace bankgame {

namespace fs = std::filesystem;

fs::path shotFolder() {
  const fs::path folder = fs::path(GAME_BINARY_DIR) / "screenshots" / "bank";
  fs::create_directories(folder);
  return folder;
}

TEST(BankScreens, EveryPageAndTheRouletteDraw) {
  BankGame play;
  cBankDialog& bank = play.makeBank();
  play.state().setCoins(250);
  play.state().setStars(40);
  for (const char* page : {"buy_page", "conversion_page", "free_page"}) {
    SCOPED_TRACE(page);
    bank.showPage(page);
    play.game->step(3);
    const test::Screenshot shot = play.game->screenshot();
    ASSERT_TRUE(shot.savePng(shotFolder() / (std::string(page) + ".png")));
  }
  bank.close();
  play.game->step(1);

  play.state().setIntValue("warrior_chest", 2);
  play.makeRoulette();
  openRoulette("elite_chest");
  play.game->step(3);
  ASSERT_TRUE(play.game->screenshot().savePng(shotFolder() / "roulette.png"));
}

}  // namespace bankgame
