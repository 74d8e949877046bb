// What the player sees of the shop: every column and the fade between tower
// types, written as screenshots beside the test results.
#include <filesystem>

#include "ShopFixture.h"
#include "TestSupport.h"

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

// A level button draws the level's icon first and its own picture over it:
// the game's picture is a frame whose open middle shows the icon, and a
// picture without an opening hides the icon whole.
TEST_F(ShopLook, ALevelButtonsPictureIsDrawnOverItsIcon) {
  constexpr std::uint32_t kOpaque = 0xFFFF00FFu;
  test::Screenshot solid;
  solid.width = solid.height = 56;
  solid.pixels.assign(std::size_t(56 * 56), kOpaque);
  const test::TempDir dir;
  const std::filesystem::path file = dir.path() / "solid.png";
  ASSERT_TRUE(solid.savePng(file));
  startGame({}, {{"shop_extended/level_frame_normal.png", test::readFile(file)}});
  openShop();
  cTowerLevelButton& root = *subPage(0).getButton(0);
  ASSERT_GE(root.getNode()->getMaxSublevel(), 0) << "the root level is open";
  const Engine::cVector2 middle = middleOf(root);
  const test::Screenshot shot = m_game->screenshot();
  ASSERT_EQ(shot.width, 1024u);
  const std::uint32_t seen = shot.pixels[std::size_t(middle.y) * shot.width + std::size_t(middle.x)];
  EXPECT_EQ(seen, kOpaque) << std::hex << seen;
}

}  // namespace
}  // namespace shop_test
