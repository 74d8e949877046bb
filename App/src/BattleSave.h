// The mid-mission save of the current profile as the main menu's "play" sees
// it: whether it exists and the world number and mission index at its head.
// The battle writes and reads the whole file; "play" only looks at its head
// to resume the battle the player left, and a restart of the game deletes it.
#pragma once

#include <string>

namespace App {

// "<profiles folder><profile ID>.save"; empty without a live profile.
std::string getBattleSavePath();
bool hasBattleSave();
// The two 4-byte values at the head of the file; false when it cannot be
// read or is shorter than that.
bool readBattleSaveHeader(int& worldNumber, int& missionIndex);
// Deletes the save; false when there was none (or no live profile).
bool deleteBattleSave();

}  // namespace App
