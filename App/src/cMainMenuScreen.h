// cMainMenuScreen: the main menu as the mode machine's screen of mode 1. It
// precaches the "main_menu" group and hands the frames to the one cMainMenu
// it owns, giving it what only the application can do: the exit question,
// the ads state and the battle save.
#pragma once

#include <memory>

#include "App/cModeScreen.h"

class cMainMenu;

class cMainMenuScreen : public cModeScreen {
 public:
  // The menu's group in cResourceLoader::kPrecacheGroups.
  static constexpr const char* kPrecacheGroup = "main_menu";

  cMainMenuScreen();
  ~cMainMenuScreen() override;

  void beginLoading() override;
  bool loadStep() override;
  void unloadResources() override;
  int update(float dt) override;
  void draw() override;
  void afterLoadStep() override;
  void onPause(bool paused) override;
  // The options screen opens the menu's credits.
  cTemplateDialog* getCreditsDialog() override;
  bool isAwaitingFirstProfile() const override;

  cMainMenu* getMenu() const { return m_menu.get(); }

 private:
  std::unique_ptr<cMainMenu> m_menu;
};
