// The whole game through the test driver, up to its running main menu, with
// helpers to type, click the menu's layouts and make profiles on disk.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "App/ModeMachine.h"
#include "Engine/TextUtils.h"
#include "Engine/cProfile.h"
#include "GameDriver.h"
#include "Menus/cMainMenu.h"
#include "Progress/cGameState.h"

namespace menus_test {

// Frames a flow may take before a test gives up on it.
constexpr int kFlowFrames = 600;

inline std::unique_ptr<test::GameDriver> startMenu(test::GameDriver::Options options = {}) {
  auto game = std::make_unique<test::GameDriver>(std::move(options));
  // Frames draw as a player's do but produce no pixel; a screenshot draws its own.
  game->setRasterizing(false);
  game->skipSplash();
  game->stepUntil(
      [&] { return game->mode() == App::kMainMenu && game->appState() == App::kRunning; },
      kFlowFrames);
  game->step(2);
  return game;
}

inline void typeText(test::GameDriver& game, const std::wstring& text) {
  for (wchar_t c : text) game.character(std::uint32_t(c));
  game.step(1);
}

// Makes profiles through the store, each saved with the given coins; the
// last one stays current. The game state then holds the current one.
inline void makeProfiles(const std::map<std::string, int>& coins, const std::string& current) {
  delete Engine::cProfile::getInstance();
  for (const auto& [name, amount] : coins) {
    if (name == current) continue;
    auto* profile = new Engine::cProfile(name);
    profile->saveProfileList();
    cGameState::getInstance()->recreateProfile();
    cGameState::getInstance()->loadGame();
    cGameState::getInstance()->setCoins(amount);
    cGameState::getInstance()->saveGame();
    delete Engine::cProfile::getInstance();
  }
  auto* profile = new Engine::cProfile(current);
  profile->saveProfileList();
  cGameState::getInstance()->recreateProfile();
  cGameState::getInstance()->loadGame();
  cGameState::getInstance()->setCoins(coins.at(current));
  cGameState::getInstance()->saveGame();
}

inline std::string currentProfileName() {
  Engine::cProfile* profile = Engine::cProfile::getInstance();
  return profile ? profile->getName() : std::string();
}

}  // namespace menus_test
