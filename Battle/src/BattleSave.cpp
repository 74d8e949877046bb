/*
 * Stores one battle per profile as a single file and brings it back: world number, mission index,
 * the bytes of the sections in list order, then a check sum. Writing collects everything in memory
 * before the disk is touched; reading checks the whole file first and only then lets the sections'
 * objects restore themselves. No section is tagged or sized in the file by this code, so writer
 * and reader must pass the same sections in the same order. The path and the check sum both come
 * from the live profile's id, so without a profile nothing is saved or found.
 */
#include "Battle/BattleSave.h"

#include <memory>
#include <stdexcept>

#include "Battle/cSaveBuffer.h"
#include "Battle/cSaveReader.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/FileSeam.h"
#include "Engine/cProfile.h"
#include "Engine/iConstants.h"
#include "Engine/iFileManager.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/iSerializable.h"
#include "SaveStream.h"

namespace {

// Header (two int32) and check sum (uint32).
constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kChecksumBytes = 4;
// A save larger than this is not read: a battle's streams stay far below it.
constexpr std::uint32_t kMaxSaveBytes = 4u * 1024u * 1024u;

// Builds the value byte by byte, lowest first, so neither alignment nor the machine's byte order
// matters: 02 01 00 00 gives 2 + 256 = 258.
std::int32_t readLe32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                   std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
}

// The whole file, or false when it cannot be opened, is too large or reads short.
bool readWholeSave(std::vector<std::uint8_t>& out) {
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  std::string path;
  getBattleSavePath(path);
  if (!files || path.empty() || !files->fileExists(path)) return false;
  std::unique_ptr<Engine::iFile> file;
  try {
    file.reset(files->openRead(path));
  } catch (const std::exception& e) {
    Engine::debugPrint("(WW) battle save: '%s' cannot be opened: %s", path.c_str(), e.what());
    return false;
  }
  if (!file) return false;
  const std::uint32_t size = file->getSize();
  // Tested before the resize, so a huge file costs no memory.
  if (size > kMaxSaveBytes) return false;
  out.resize(size);
  // An empty file counts as read; callers must check the length themselves.
  return size == 0 || file->read(out.data(), size) == size;
}

}  // namespace

// CRC-32 over the profile id and then the data, so a save copied to a profile with another id does
// not match. The term 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise,
// which applies the polynomial without a branch.
std::uint32_t battleSaveChecksum(const std::string& profileId, const std::uint8_t* data,
                                 std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  auto add = [&crc](std::uint8_t byte) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  };
  for (char ch : profileId) add(static_cast<std::uint8_t>(ch));
  for (std::size_t i = 0; i < size; ++i) add(data[i]);
  return ~crc;
}

std::string getBattleSaveProfileId() {
  if (const Engine::cProfile* profile = Engine::cProfile::getInstance()) {
    try {
      return profile->getProfileId();
    } catch (const std::exception&) {
      // The live profile is not listed: it has no save.
    }
  }
  return std::string();
}

// Clears out first, so an empty result means there is no live, listed profile; returning out lets
// callers test it in the same expression.
std::string& getBattleSavePath(std::string& out) {
  out.clear();
  const Engine::cProfile* profile = Engine::cProfile::getInstance();
  if (!profile || profile->isDeleted()) return out;
  const std::string id = getBattleSaveProfileId();
  if (id.empty()) return out;
  out = Engine::asciiLower(Engine::getProfilesFolder() + id + ".save");
  return out;
}

bool writeBattleSave(const std::vector<sBattleSaveSection>& sections) {
  const cGameState* state = cGameState::getInstance();
  if (!state) {
    Engine::debugPrint("(WW) battle save: no game state; nothing written");
    return false;
  }
  // The flag is only read here, so it keeps blocking saves until other code resets it.
  if (state->m_skipNextBattleSave) return false;
  if (!Engine::iFileManager::getInstance()) return false;

  cSaveBuffer buffer;
  savestream::put(&buffer, static_cast<std::int32_t>(getWorldNumber(state->m_currentWorld)));
  savestream::put(&buffer, static_cast<std::int32_t>(state->m_currentMission));
  for (const sBattleSaveSection& section : sections)
    if (section.object) section.object->save(&buffer);
  // Summed before the sum itself is appended; the check covers the same bytes, header included.
  const std::uint32_t sum =
      battleSaveChecksum(getBattleSaveProfileId(), buffer.bytes().data(), buffer.bytes().size());
  savestream::put(&buffer, sum);

  std::string path;
  getBattleSavePath(path);
  if (path.empty()) {
    Engine::debugPrint("(WW) battle save: no live profile; nothing written");
    return false;
  }
  try {
    // Written beside the save and renamed over it once on disk: a failed
    // write leaves the previous save whole and no temporary behind.
    Engine::fileSeam::replaceWholeFile(path, buffer.bytes().data(), buffer.bytes().size());
  } catch (const std::exception& e) {
    Engine::debugPrint("(WW) battle save: '%s' not written (%s); the previous save stays",
                       path.c_str(), e.what());
    return false;
  }
  return true;
}

// Touches no game object. In a 20-byte save the body is 16 bytes, the sum sits at offset 16 and
// the sections share 8 bytes. A section without a check function rejects the save.
bool checkBattleSave(const std::uint8_t* data, std::size_t size, int worldNumber, int missionIndex,
                     const std::vector<sBattleSaveSection>& sections) {
  if (!data || size < kHeaderBytes + kChecksumBytes) return false;
  const std::size_t body = size - kChecksumBytes;
  if (battleSaveChecksum(getBattleSaveProfileId(), data, body) !=
      static_cast<std::uint32_t>(readLe32(data + body)))
    return false;
  if (readLe32(data) != worldNumber || readLe32(data + 4) != missionIndex) return false;
  cSaveReader reader(data + kHeaderBytes, body - kHeaderBytes);
  for (const sBattleSaveSection& section : sections) {
    if (!section.check || !section.check(reader) || !reader.ok()) return false;
  }
  // Leftover bytes mean the file was written with a different section layout.
  return reader.ok() && reader.remaining() == 0;
}

// A missing save just returns false, but one that is unreadable, damaged or for another mission is
// deleted. To merely ask, use isBattleSaveFor.
bool readBattleSave(int worldNumber, int missionIndex,
                    const std::vector<sBattleSaveSection>& sections) {
  std::vector<std::uint8_t> bytes;
  if (!hasBattleSave()) return false;
  if (!readWholeSave(bytes) ||
      !checkBattleSave(bytes.data(), bytes.size(), worldNumber, missionIndex, sections)) {
    Engine::debugPrint(
        "(WW) battle save: the save does not fit world %d mission %d or is "
        "damaged; deleted, the mission starts afresh",
        worldNumber, missionIndex);
    deleteBattleSave();
    return false;
  }
  // Header and sum are cut off, so the first restore starts at the first section's bytes.
  cSaveBuffer stream(
      std::vector<std::uint8_t>(bytes.begin() + kHeaderBytes, bytes.end() - kChecksumBytes));
  for (const sBattleSaveSection& section : sections)
    if (section.object) section.object->restore(&stream);
  return true;
}

// Does not verify the check sum, so true does not promise that the save will load. Either pointer
// may be null.
bool readBattleSaveHeader(int* worldNumber, int* missionIndex) {
  std::vector<std::uint8_t> bytes;
  if (!readWholeSave(bytes) || bytes.size() < kHeaderBytes) return false;
  if (worldNumber) *worldNumber = readLe32(bytes.data());
  if (missionIndex) *missionIndex = readLe32(bytes.data() + 4);
  return true;
}

bool isBattleSaveFor(const int& worldNumber, const int& missionIndex) {
  int world = 0;
  int mission = 0;
  return readBattleSaveHeader(&world, &mission) && world == worldNumber && mission == missionIndex;
}

// Tells only that the file exists. getBattleSavePath must run before fileExists, since it fills
// path.
bool hasBattleSave() {
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  std::string path;
  return files && !getBattleSavePath(path).empty() && files->fileExists(path);
}

bool deleteBattleSave() {
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  std::string path;
  return files && !getBattleSavePath(path).empty() && files->deleteFile(path);
}
