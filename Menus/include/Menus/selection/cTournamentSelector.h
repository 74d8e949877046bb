// cTournamentSelector: the tournament panel of the mission-selection screen
// ("survival_selector" of the screen's layout): the tournament mission's map
// scheme, the time left in the period, the friends' table, the daily hint,
// and the buttons to play, to log in, to send a gift and to add friends.
//
// The selection screen makes one whenever it loads its layout, loads it when
// it enters its tournament state, updates and draws it there, and unloads it
// when it leaves that state. update returns 1 when the tournament battle is
// to start: the game state then holds the tournament flag, the tournament
// world and its mission. The panel reads the tournament through
// tournamentSelectorLink(); the manager calls refreshState when its data
// changed. The panel built last is reached through getCurrent.
#pragma once

#include <cstdint>
#include <string>

#include "Menus/selection/SelectionHooks.h"

class cDialog;
class cFriend;
class cTournamentCountdown;
class gfxAnimation2;
class guiManager;

namespace Engine {
class iXML;
}

class cTournamentSelector {
 public:
  static constexpr const char* kSchemesFile = "missionselector/map_schemes.xml";
  static constexpr const char* kResumeFile = "game/resume_saved_game_confirmation.xml";
  // Widget ids of the panel.
  enum WidgetId : std::int32_t {
    kTitleId = 0,
    kDaysId = 100,
    kHoursId = 101,
    kMinutesId = 102,
    kSecondsId = 103,
    kSchemeId = 104,
    kPlayId = 105,
    kDailyHintId = 106,
    kAddFriendId = 108,
    kSendGiftId = 109,
    kListId = 110,
    kAuthorizeTextId = 116,
    kAuthorizeId = 117,
  };

  explicit cTournamentSelector(Engine::iXML* layoutRoot);
  cTournamentSelector(const cTournamentSelector&) = delete;
  cTournamentSelector& operator=(const cTournamentSelector&) = delete;
  virtual ~cTournamentSelector();

  // The player's mid-mission save, as the screen reaches it.
  void setHooks(const SelectionHooks& hooks) { m_hooks = hooks; }
  void load();
  // 1: start the tournament battle; 0: nothing.
  int update(float dt);
  void draw();
  // Deletes the widgets and forgets the built panel.
  void unload();

  // The manager's state changed: the panel shows it again (nothing while no
  // panel is built).
  static void refreshState();
  static void rebuildFriendsList();
  static void refreshResources();

  static cTournamentSelector* getCurrent() { return s_instance; }
  Engine::iXML* getLayout() const { return m_layout; }
  guiManager* getWidgets() const { return m_gui; }
  cDialog* getBackground() const { return m_background; }
  cDialog* getResumeDialog() const { return m_resumeDialog; }
  gfxAnimation2* getProgressAnimation() const { return m_progressAnimation; }
  cTournamentCountdown* getCountdown() const { return m_countdown; }
  int getSchemeIndex() const { return m_schemeIndex; }
  const std::wstring& getDailyText(int index) const { return m_dailyTexts[index & 1]; }
  const std::wstring& getAddFriendMessage() const { return m_addFriendMessage; }

 private:
  static inline cTournamentSelector* s_instance = nullptr;

  Engine::iXML* panelElement() const;
  void showMapScheme(int mission);
  void showCountdown();
  void showResumeDialog();
  // Marks the battle as a tournament battle in the tournament world.
  bool prepareBattle();
  static void onResumeSavedGame(void* selector);
  static void onStartNewGame(void* selector);

  Engine::iXML* m_layout = nullptr;  // not owned
  cTournamentCountdown* m_countdown = nullptr;
  cDialog* m_background = nullptr;
  cDialog* m_resumeDialog = nullptr;
  gfxAnimation2* m_progressAnimation = nullptr;
  std::wstring m_dailyTexts[2];
  guiManager* m_gui = nullptr;
  int m_schemeIndex = -1;
  std::wstring m_addFriendMessage;
  SelectionHooks m_hooks;
};
