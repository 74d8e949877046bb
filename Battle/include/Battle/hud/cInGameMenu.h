// cInGameMenu: the battle's pause menu ("game/in_game_menu.xml"): the world's
// title and the mission number, and restart, back to the missions, shop,
// options and (when the layout has it) leave the game. The menu decides
// nothing itself: it reports the button to the handler the battle set, ends
// the mission's timed analytics event for restart and quit, and hides
// itself (the shop and options buttons leave it shown). The back key acts as
// its right button, or as the left one when it has none.
#pragma once

#include <cstdint>
#include <string>

#include "Widgets/cDialog.h"

class cInGameMenu : public cDialog {
 public:
  static constexpr const char* kLayoutPath = "game/in_game_menu.xml";
  enum Id : std::int32_t {
    kWorldName = 100,
    kMissionNumber = 101,
    kRestart = 102,
    kMissions = 103,
    kShop = 104,
    kOptions = 105,
    kExit = 107,
  };

  cInGameMenu();
  ~cInGameMenu() override = default;

  // True when a button was pressed in this frame.
  bool update(float elapsed) override;

  void setRestartHandler(ButtonHandler handler, void* data) { setSlot(m_restart, handler, data); }
  void setQuitHandler(ButtonHandler handler, void* data) { setSlot(m_quit, handler, data); }
  void setShopHandler(ButtonHandler handler, void* data) { setSlot(m_shop, handler, data); }
  void setOptionsHandler(ButtonHandler handler, void* data) { setSlot(m_options, handler, data); }
  void setShareHandler(ButtonHandler handler, void* data) { setSlot(m_share, handler, data); }
  // The leave-the-game button: the battle asks the player to confirm.
  void setExitHandler(ButtonHandler handler, void* data) { setSlot(m_exit, handler, data); }

  // The world's title and the 0-based mission index (shown from 1).
  void setMissionInfo(const std::wstring& worldTitle, int missionIndex);

  // "<world number>_<mission index>" of the game state's current mission.
  static std::string currentWorldMissionId();

 private:
  struct Slot {
    ButtonHandler handler = nullptr;
    void* data = nullptr;
  };
  static void setSlot(Slot& slot, ButtonHandler handler, void* data) {
    slot.handler = handler;
    slot.data = data;
  }
  // Ends "play_mission" with the reason, then calls the slot; nothing
  // without a handler.
  void endMission(const Slot& slot, const char* reason);

  Slot m_restart;
  Slot m_quit;
  Slot m_shop;
  Slot m_options;
  Slot m_share;
  Slot m_exit;
};
