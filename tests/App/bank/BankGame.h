// The whole game with a bank (or a roulette) registered the way a tool or a
// later screen would: the game over stand-in screens up to the main menu, then
// the bank made and handed to the application. Widgets are found by their
// layout ("bank/bank.xml") and element ("tab", "buy_page/coins_pack_1/buy").
#pragma once

#include <memory>

#include "../shell/StubScreens.h"
#include "App/GameObjects.h"
#include "App/ModeMachine.h"
#include "GameDriver.h"
#include "Progress/cGameState.h"
#include "Shop/Bank/cBankDialog.h"
#include "Shop/Roulette/RouletteAccess.h"
#include "Shop/Roulette/cRouletteView.h"

namespace bankgame {

struct BankGame {
  explicit BankGame(std::map<std::string, std::string> dataFiles = {},
                    std::map<std::string, std::string> userFiles = {}) {
    test::GameDriver::Options options;
    options.factories = test::stubFactories(script);
    options.userFiles = std::move(userFiles);
    options.dataFiles = std::move(dataFiles);
    script.codes[App::kSplash] = {1};
    game = std::make_unique<test::GameDriver>(std::move(options));
    // Frames draw as a player's do but produce no pixel; a screenshot draws its own.
    game->setRasterizing(false);
    game->stepUntil(
        [&] { return game->mode() == App::kMainMenu && game->appState() == App::kRunning; }, 300);
    // The player's profile exists from here on (the first save makes it and
    // reloads the game state from it).
    cGameState::getInstance()->saveGame();
    game->step(2);
  }
  cBankDialog& makeBank() {
    new cBankDialog();  // registers itself; the game deletes it at shut-down
    return *cBankDialog::getInstance();
  }
  cRouletteView& makeRoulette() {
    new cRouletteView();  // registers itself; the game deletes it at shut-down
    return *cRouletteView::getInstance();
  }
  cGameState& state() { return *cGameState::getInstance(); }
  std::optional<test::WidgetInfo> bankWidget(const std::string& element) const {
    return game->findWidget("bank/bank.xml", element);
  }
  int reportCount(const std::string& name) const {
    int n = 0;
    for (const auto& report : game->reportedEvents()) n += report.name == name;
    return n;
  }

  test::StubScript script;
  std::unique_ptr<test::GameDriver> game;
};

}  // namespace bankgame
