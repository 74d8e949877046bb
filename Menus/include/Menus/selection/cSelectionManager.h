// cSelectionManager: the mission-selection screen (application mode 2): a
// background with particle effects, a back and a shop button, and either the
// world list or the mission list of the chosen world (with its briefing and
// resume question). It also makes the tournament selector and shows it in
// its tournament state (3), which only a caller of setState enters.
//
// The application precaches the screen's resources, then calls load once;
// while the mode runs it calls update (a screen code below) and draw; leaving
// the mode with unloading calls unload, which saves the game state.
//
// Back: on the mission list it returns to the world list; on the world list
// it leaves to the main menu. While the briefing is open back closes it, as
// its close button does; while the resume question is open the question
// takes it.
#pragma once

#include <memory>

#include "Engine/cResourceHandle.h"
#include "Menus/selection/SelectionHooks.h"

class cBackground;
class cMissionSelector;
class cTournamentSelector;
class cWorldSelector;
class gfxSprite;
class guiManager;

namespace Engine {
class cSoundResource;
class cXML;
}  // namespace Engine

class cSelectionManager {
 public:
  static constexpr const char* kLayout = "missionselector/selectionmanager.xml";
  enum State : int { kNone = 0, kWorlds = 1, kMissions = 2, kTournament = 3 };
  enum Code : int { kStay = 0, kMainMenu = 1, kShop = 2, kBattle = 3 };
  enum ButtonId : int { kBackButton = 1, kShopButton = 2 };

  cSelectionManager();
  cSelectionManager(const cSelectionManager&) = delete;
  cSelectionManager& operator=(const cSelectionManager&) = delete;
  virtual ~cSelectionManager();

  void setHooks(const SelectionHooks& hooks) { m_hooks = hooks; }
  // Builds the screen once its resources are loaded, entering m_initialState.
  void load();
  void unload();
  int update(float elapsed);
  void draw();
  void setState(int state);

  // The content state (1 or 2) the next load enters; set by the application.
  int m_initialState = kWorlds;
  int getState() const { return m_state; }
  cWorldSelector* getWorldSelector() const { return m_worldSelector.get(); }
  cMissionSelector* getMissionSelector() const { return m_missionSelector.get(); }
  cTournamentSelector* getTournamentSelector() const { return m_tournamentSelector.get(); }
  guiManager* getButtons() const { return m_buttons.get(); }

 private:
  int m_state = kNone;
  Engine::cResourceHandle<Engine::cSoundResource> m_clickSound;
  Engine::cResourceHandle<Engine::cXML> m_layout;
  std::unique_ptr<guiManager> m_buttons;
  std::unique_ptr<gfxSprite> m_background;
  std::unique_ptr<cWorldSelector> m_worldSelector;
  std::unique_ptr<cMissionSelector> m_missionSelector;
  std::unique_ptr<cTournamentSelector> m_tournamentSelector;
  std::unique_ptr<cBackground> m_particles;
  SelectionHooks m_hooks;
};
