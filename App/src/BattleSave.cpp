#include "BattleSave.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "Engine/TextUtils.h"
#include "Engine/cProfile.h"
#include "Engine/iFileManager.h"

namespace App {

std::string getBattleSavePath() {
  Engine::cProfile* profile = Engine::cProfile::getInstance();
  if (!profile || profile->isDeleted()) return std::string();
  try {
    return Engine::asciiLower(Engine::getProfilesFolder() + profile->getProfileId() + ".save");
  } catch (const std::exception&) {
    return std::string();  // the live profile is not listed
  }
}

bool hasBattleSave() {
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  const std::string path = getBattleSavePath();
  return files && !path.empty() && files->fileExists(path);
}

bool readBattleSaveHeader(int& worldNumber, int& missionIndex) {
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  const std::string path = getBattleSavePath();
  if (!files || path.empty() || !files->fileExists(path)) return false;
  std::int32_t header[2] = {0, 0};
  try {
    std::unique_ptr<Engine::iFile> file(files->openRead(path));
    if (!file || file->read(header, sizeof header) != sizeof header) return false;
  } catch (const std::exception&) {
    return false;
  }
  worldNumber = header[0];
  missionIndex = header[1];
  return true;
}

bool deleteBattleSave() {
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  const std::string path = getBattleSavePath();
  return files && !path.empty() && files->deleteFile(path);
}

}  // namespace App
