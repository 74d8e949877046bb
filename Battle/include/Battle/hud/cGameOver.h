// cGameOver: the dialog of a lost mission ("game/game_over.xml"): an optional
// particle background under it, the number of the current mission, and two
// buttons whose handlers (set by the owner) lead to the main menu and to the
// mission selection. The right button (id 2) leaves it shown; every other
// press hides it. Like every dialog it is owned, drawn and updated by
// whoever made it; show only sets the flag (and the mission number).
#pragma once

#include <memory>

#include "Widgets/cDialog.h"

class cBackground;

class cGameOver : public cDialog {
 public:
  static constexpr std::int32_t kMissionNumberId = 100;
  static constexpr std::int32_t kMainMenuId = 101;
  static constexpr std::int32_t kMissionSelectorId = 102;
  static constexpr const char* kLayout = "game/game_over.xml";

  cGameOver();
  ~cGameOver() override;

  void draw() override;
  bool update(float dt) override;
  // Showing puts the current mission's number (index + 1) into its text.
  void show(bool shown) override;

  void setMainMenuHandler(ButtonHandler handler, void* data);
  void setMissionSelectorHandler(ButtonHandler handler, void* data);
  bool hasBackground() const { return m_background != nullptr; }

 private:
  ButtonHandler m_mainMenuHandler = nullptr;
  void* m_mainMenuData = nullptr;
  ButtonHandler m_missionSelectorHandler = nullptr;
  void* m_missionSelectorData = nullptr;
  std::unique_ptr<cBackground> m_background;
};
