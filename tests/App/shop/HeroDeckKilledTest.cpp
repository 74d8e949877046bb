// A hero tower the player moves out of the deck in the shop is on disk as
// soon as it lands: the game, killed (SIGKILL) in the frames after the move
// while the shop is still open, starts next time with the tower where the
// player put it, moved by a drag or by the move button.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "HeroDeckFixture.h"
#include "KilledGame.h"

namespace shop_test {
namespace {

class HeroDeckKilled : public HeroDeckFixture {};

TEST_F(HeroDeckKilled, TheNextStartFindsTheMovedTowerWhereThePlayerPutIt) {
  struct Row {
    const char* name;
    bool byButton;
  };
  const Row rows[] = {{"drag", false}, {"move button", true}};
  // Every game is killed before this process starts one of its own (see
  // KilledGame.h), then each is started again over what it left.
  std::vector<std::map<std::string, std::string>> left;
  for (const Row& row : rows)
    left.push_back(test::killedGameFiles([&](const test::KillPoint& killMe) {
      startGame();
      fillHeroes({0, 1}, {3, -1});
      // The deck before the move, as an earlier save left it.
      game().saveGame();
      openCollections();
      if (row.byButton) {
        clickAt(deck().getItemCenter(0));
        clickShopWidget("collections/move");
      } else {
        drag(deck().getItemCenter(0), collection().getItemCenter(1));
      }
      if (HasFailure() || deckTypes(2) != std::vector<int>{-1, -1})
        test::leaveKilledGame("the tower did not leave the deck");
      // Still in the shop: nothing is written on the way out.
      killMe(*m_game);
    }));

  for (std::size_t i = 0; i < left.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    ASSERT_FALSE(left[i].empty());
    startGame(left[i]);
    EXPECT_EQ(deckTypes(2), (std::vector<int>{-1, -1})) << "the tower is back in the deck";
    const std::vector<int> collection = collectionTypes();
    EXPECT_EQ(collection.size(), 3u);
    EXPECT_EQ(std::count(collection.begin(), collection.end(), 3), 1);
    m_game.reset();
  }
}

}  // namespace
}  // namespace shop_test
