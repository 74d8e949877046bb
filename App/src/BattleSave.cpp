#include "BattleSave.h"

#include "Battle/BattleSave.h"

namespace App {

// The battle's own save functions: one file name, one reader.
std::string getBattleSavePath() {
  std::string path;
  return ::getBattleSavePath(path);
}

bool hasBattleSave() { return ::hasBattleSave(); }

bool readBattleSaveHeader(int& worldNumber, int& missionIndex) {
  return ::readBattleSaveHeader(&worldNumber, &missionIndex);
}

bool deleteBattleSave() { return ::deleteBattleSave(); }

}  // namespace App
