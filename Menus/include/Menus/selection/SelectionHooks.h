// What the mission-selection screen needs of the application, which stands
// above the menus: the player's mid-mission save. Each hook may be empty; the
// screen then acts as if there were no save.
#pragma once

struct SelectionHooks {
  bool (*hasBattleSave)() = nullptr;
  // The world number and mission index at the head of the save.
  bool (*readBattleSaveHeader)(int& worldNumber, int& missionIndex) = nullptr;
  bool (*deleteBattleSave)() = nullptr;
};
