// What the player sees of the shop: every column and the fade between tower
// types, written as screenshots beside the test results.
#include <filesystem>

#include "ShopFixture.h"

namespace shop_test {
namespace {

class ShopLook : public ShopFixture {};

TEST_F(ShopLook, EveryColumnIsDrawn) {
  startGame();
  game().setStars(500);
  openShop();
  const std::filesystem::path out = std::filesystem::path(GAME_BINARY_DIR) / "shop_shots";
  std::filesystem::create_directories(out);
  ASSERT_TRUE(m_game->saveScreenshot(out / "towers.png"));
  clickShopWidget("collections/tab_button");
  ASSERT_TRUE(m_game->saveScreenshot(out / "collections.png"));
  clickShopWidget("base_upgrades/tab_button");
  ASSERT_TRUE(m_game->saveScreenshot(out / "base.png"));
}

}  // namespace
}  // namespace shop_test
