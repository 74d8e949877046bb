// Tournament rows and the next-friend panel drawn by the running game at
// 1024 x 768 over the bundled pictures: a row's prize cell for places 1 to 3
// (gold, silver, bronze in the picture's cells) and its place number
// otherwise, the player's own text positions, and the panel's bar, whose
// drawn width follows the score.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "App/GameObjects.h"
#include "App/ModeMachine.h"
#include "App/cModeScreen.h"
#include "Engine/iXML.h"
#include "GameDriver.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiText.h"
#include "Menus/selection/cFriend.h"
#include "Social/cFacebookComponent.h"
#include "Social/cSurvivalFBDelegate.h"
#include "Social/tournament/cServerScore.h"
#include "Social/tournament/cTournamentEventManager.h"
#include "Social/tournament/cTrackingPerson.h"
#include "Widgets/XmlDocument.h"

namespace {

// Draws the rows and the panel the test hands it.
class PanelsScreen : public cModeScreen {
 public:
  int update(float) override { return 0; }
  void draw() override {
    if (gfxRenderer* renderer = gfxRenderer::getInstance()) renderer->clear(0.16f, 0.2f, 0.12f, 1);
    for (auto& row : rows) row->draw();
    if (panel) panel->draw();
  }
  std::vector<std::unique_ptr<cFriend>> rows;
  std::unique_ptr<cTrackingPerson> panel;
};

struct Rgb {
  int r, g, b;
};
Rgb pixelAt(const test::Screenshot& shot, int x, int y) {
  const std::uint32_t argb = shot.pixels[std::size_t(y) * shot.width + std::size_t(x)];
  return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)};
}

class TournamentPanelsInGame : public ::testing::Test {
 protected:
  void SetUp() override {
    test::GameDriver::Options options;
    App::GameObjectFactories made = App::defaultGameObjectFactories();
    made.mainMenu = [this] { return m_screen = new PanelsScreen(); };
    options.factories = made;
    m_game = std::make_unique<test::GameDriver>(options);
    // Frames draw as a player's do but produce no pixel; a screenshot draws its own.
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->skipSplash());
    ASSERT_TRUE(m_game->stepUntil([&] { return m_game->mode() == App::kMainMenu; }, 600));
    m_game->step(2);
    ASSERT_NE(m_screen, nullptr);
  }
  void TearDown() override {
    if (m_screen) {
      m_screen->rows.clear();
      m_screen->panel.reset();
    }
    m_game.reset();
  }
  std::unique_ptr<test::GameDriver> m_game;
  PanelsScreen* m_screen = nullptr;  // owned by the game
};

TEST_F(TournamentPanelsInGame, RowsShowThePrizeCellOfTheirPlace) {
  const XmlHandle layout = adoptXml(openLayout("missionselector/selectionmanager.xml"));
  ASSERT_NE(layout.get(), nullptr);
  Engine::iXML* panel = nullptr;
  Engine::iXML* row = nullptr;
  ASSERT_TRUE(layout->getChild("survival_selector", panel));
  ASSERT_TRUE(panel->getChild("friend", row));
  for (int place = 1; place <= 4; ++place) {
    auto friendRow = std::make_unique<cFriend>(
        place, row, socialUserRecord(socialUserRecord::kDelivered, "f", "Friend", "", ""), 100 * place,
        place == 4);
    // As a list does: the place first, then the row is laid out.
    friendRow->setPlace(place);
    friendRow->setOrigin(Engine::cVector2(100.0f, 100.0f * place));
    m_screen->rows.push_back(std::move(friendRow));
  }
  cFriend& gold = *m_screen->rows[0];
  cFriend& silver = *m_screen->rows[1];
  cRect cell;
  silver.getPrizeImage()->getSprite()->getTextureRect(&cell);
  EXPECT_EQ(cell.left, 48.0f) << "place 2 is the second cell";
  EXPECT_EQ(cell.right, 48.0f);
  // Place 4 shows its number; a place moving from the podium drops the cell.
  cFriend& fourth = *m_screen->rows[3];
  EXPECT_EQ(fourth.getPlaceText()->getText(), L"4");
  EXPECT_EQ(fourth.getWidgets().back(), static_cast<guiObject*>(fourth.getPlaceText()));
  // The player's row writes its name where its own attribute says.
  EXPECT_EQ(fourth.getNameText()->getPosition().x, 120.0f);
  silver.setPlace(2);
  const std::size_t drawn = silver.getWidgets().size();
  silver.setPlace(2);
  EXPECT_EQ(silver.getWidgets().size(), drawn) << "the same place twice changes nothing";
  (void)gold;
  m_game->step(2);
  m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/tournament_rows.png");
  const test::Screenshot shot = m_game->screenshot();
  // The medal's middle (the cell's 24, 30 from the prize's 4, 6) in each row.
  const Rgb g = pixelAt(shot, 100 + 4 + 24, 100 + 6 + 36);
  const Rgb s = pixelAt(shot, 100 + 4 + 24, 200 + 6 + 36);
  const Rgb b = pixelAt(shot, 100 + 4 + 24, 300 + 6 + 36);
  EXPECT_GT(g.r - g.b, 80) << "gold is warm";
  EXPECT_LT(std::abs(s.r - s.b), 40) << "silver is grey";
  EXPECT_GT(b.r - b.g, 30) << "bronze is red-brown";
}

TEST_F(TournamentPanelsInGame, TheNextFriendBarIsDrawnAsFarAsTheScoreReaches) {
  cFacebookComponent* social = createFacebookComponent(new cSurvivalFBDelegate());
  auto* client = new cServerScore();
  auto* manager = new cTournamentEventManager();
  manager->setPlayer(socialUserRecord(socialUserRecord::kDelivered, "me", "Me", "", ""));
  manager->setFriends({socialUserRecord(socialUserRecord::kDelivered, "F1", "One", "", ""),
                       socialUserRecord(socialUserRecord::kDelivered, "F2", "Two", "", "")});
  manager->updateScores({{"F1", 900}, {"F2", 500}, {"me", 300}});
  XmlHandle layout = adoptXml(openLayout("game/tracking_person.xml"));
  ASSERT_NE(layout.get(), nullptr);
  m_screen->panel = std::make_unique<cTrackingPerson>(layout.get(), "tracking_person");
  layout.reset();
  cTrackingPerson& panel = *m_screen->panel;
  ASSERT_TRUE(panel.isBuilt());
  panel.startTracking();
  panel.setPlayerScore(250);
  m_game->step(2);
  m_game->saveScreenshot(std::string(GAME_BINARY_DIR) + "/tournament_tracking.png");
  const int full = 196;
  EXPECT_EQ(panel.getOverlay()->getDisplayedWidth(), full / 2);
  // Green up to the half of the bar, the frame's dark inside after it.
  const test::Screenshot shot = m_game->screenshot();
  const int y = 16 + 32 + 14;
  const Rgb filled = pixelAt(shot, 744 + 64 + full / 4, y);
  const Rgb empty = pixelAt(shot, 744 + 64 + full * 3 / 4, y);
  EXPECT_GT(filled.g, empty.g + 40);
  panel.setPlayerScore(600);
  EXPECT_EQ(panel.getTargetScore(), 900);
  EXPECT_EQ(panel.getOverlay()->getDisplayedWidth(), int(float(full) * (600.0f / 900.0f)));
  m_screen->panel.reset();
  delete manager;
  delete client;
  delete social;
}

}  // namespace
