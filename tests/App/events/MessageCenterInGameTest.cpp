// The message center and its button in the running game: made by the test
// (the standard start-up makes neither), drawn over the main menu at
// 1024 x 768 from the bundled layouts, a gift taken with its button.
#include <gtest/gtest.h>

#include "../shell/StubScreens.h"
#include "App/ModeMachine.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Events/Bonus/cBonusActionManager.h"
#include "Events/EventChange.h"
#include "Events/Notifications/cNotification.h"
#include "Events/cEventManager.h"
#include "Events/cMessageCenter.h"
#include "Events/cMessageCenterButton.h"
#include "Events/cRecieveStarsEventInfo.h"
#include "GameDriver.h"
#include "Gui/dialogs/ModalVeil.h"
#include "Gui/dialogs/cTemplateDialog.h"
#include "Progress/cGameState.h"
#include "Widgets/XmlDocument.h"

namespace messagesingame {

namespace fs = std::filesystem;

constexpr const char* kCenter = "message_center/message_center.xml";
constexpr const char* kButton = "message_center/message_center_button.xml";

// A dialog that only carries the button over the screen: a panel of the
// screen, not modal.
class ButtonHost : public cTemplateDialog {
 public:
  ButtonHost() {
    m_button = new cMessageCenterButton(1, adoptXml(openLayout(kButton)).get());
    addObject(m_button, "message_center_button");
    setModal(false);
  }
  cMessageCenterButton* m_button;
};

// The game over stand-in screens, run until the main menu is up, over the
// user folder of a first run (the player's profile exists).
struct MenuGame {
  explicit MenuGame(std::map<std::string, std::string> userFiles = {}) {
    test::GameDriver::Options options;
    options.factories = test::stubFactories(script);
    options.userFiles = std::move(userFiles);
    // No exit question: the close box quits at once.
    options.dataFiles = {{"mainmenu/confirmation_exit.xml", "<broken"}};
    script.codes[App::kSplash] = {1};
    game = std::make_unique<test::GameDriver>(std::move(options));
    game->stepUntil(
        [&] { return game->mode() == App::kMainMenu && game->appState() == App::kRunning; }, 300);
  }
  test::StubScript script;
  std::unique_ptr<test::GameDriver> game;
};

std::map<std::string, std::string> firstRunUserFiles() {
  MenuGame first;
  first.game->closeWindow();
  first.game->step(2);
  EXPECT_TRUE(first.game->hasQuit());
  return first.game->userFiles();
}

TEST(MessageCenterInGame, TheCenterListsAGiftAndTheOffersAndTheGiftIsTakenOnce) {
  MenuGame run(firstRunUserFiles());
  ASSERT_EQ(run.game->mode(), App::kMainMenu);
  EXPECT_EQ(cMessageCenter::getInstance(), nullptr) << "the standard start-up makes none";
  EXPECT_EQ(getBonusActionManager(), nullptr);

  getEventManager()->postEvent(new cRecieveStarsEventInfo(25), kEventAdded);
  cGameState::getInstance()->setIntValue("finish_missions_count", 5);
  auto* offers = new cBonusActionManager();
  offers->update(0.016f);  // the timed offer starts: its message and balloon
  auto host = std::make_unique<ButtonHost>();
  auto* center = new cMessageCenter();
  host->open();
  run.game->step(2);
  // The free offers, the gift and the timed offer's message.
  EXPECT_EQ(center->getMessageCount(), 5);
  EXPECT_TRUE(host->m_button->getChild("action_image")->m_visible);
  // Once the offer's balloon has gone.
  ASSERT_TRUE(run.game->stepUntil([] { return getNotifications()->isIdle(); }, 600));
  run.game->saveScreenshot(fs::path(GAME_BINARY_DIR) / "message_center_button.png");
  const auto badge = run.game->findWidget(kButton, "number");
  ASSERT_TRUE(badge);
  EXPECT_TRUE(badge->visible);

  // A corner of the screen, beside the center's panel: under the open center
  // it reads through the one veil of every modal view.
  const std::uint32_t before = run.game->screenshot().pixels[10 * 1024 + 1000];
  ASSERT_TRUE(run.game->clickWidget(kButton, "button"));
  run.game->step(2);
  EXPECT_TRUE(center->isVisible());
  {
    const std::uint32_t after = run.game->screenshot().pixels[10 * 1024 + 1000];
    const float cover = float(gui::kModalVeilColor >> 24) / 255.0f;
    for (int shift : {16, 8, 0}) {
      const float expected = float((before >> shift) & 0xFF) * (1 - cover) +
                             float((gui::kModalVeilColor >> shift) & 0xFF) * cover;
      EXPECT_NEAR(float((after >> shift) & 0xFF), expected, 6.0f)
          << "the screen under the center is not veiled (channel " << shift << ")";
    }
  }
  int opened = 0;
  for (const auto& report : run.game->reportedEvents())
    opened += report.name == "show_message_center";
  EXPECT_EQ(opened, 1);
  run.game->saveScreenshot(fs::path(GAME_BINARY_DIR) / "message_center.png");
  const test::Screenshot shot = run.game->screenshot();
  ASSERT_EQ(shot.width, 1024u);
  ASSERT_EQ(shot.height, 768u);

  const int stars = cGameState::getInstance()->getStars();
  const auto take = run.game->findWidget(kCenter, "getstars");
  ASSERT_TRUE(take && take->visible);
  ASSERT_TRUE(run.game->clickWidget(kCenter, "getstars"));
  run.game->step(2);
  EXPECT_EQ(cGameState::getInstance()->getStars(), stars + 25);
  EXPECT_EQ(center->getMessageCount(), 4);
  EXPECT_FALSE(run.game->findWidget(kCenter, "getstars")) << "its message is gone";
  run.game->step(2);
  EXPECT_EQ(cGameState::getInstance()->getStars(), stars + 25) << "once";

  ASSERT_TRUE(run.game->clickWidget(kCenter, "close"));
  run.game->step(2);
  EXPECT_FALSE(center->isVisible());
  host.reset();
  // The shut-down deletes the center and the manager.
  run.game.reset();
  EXPECT_EQ(cMessageCenter::getInstance(), nullptr);
  EXPECT_EQ(getBonusActionManager(), nullptr);
}

}  // namespace messagesingame
