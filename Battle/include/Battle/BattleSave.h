// The mid-mission save: one file per profile in the user folder, written at
// every wave start but the first (a save of the mission's start would only
// start it afresh, so a save always holds something to resume) and read when
// the player resumes the mission.
//
// Layout: int32 world number, int32 mission index, then the streams of the
// sections in order (the battle's with the world and towers inside, the
// statistics panel's when there is one, the towers bar's), then a uint32
// check sum (CRC-32 over the profile's identifier and everything before it).
//
// Promises: a save is applied only when its header names the mission being
// loaded, its check sum matches and every section's check accepts its stream
// (values a battle of that mission can reach: the check sum is no guard
// against a hand-edited file) and the sections end exactly at the check sum; otherwise nothing is applied,
// the file is deleted and the battle starts at wave 0. A save replaces the
// old one through Engine::fileSeam::replaceWholeFile (a temporary file,
// flushed and renamed over it), so a failed write keeps the previous save.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class cSaveReader;
class iSerializable;

// One stream of the save: the object that writes and restores it, and the
// check that reads the same bytes without applying them (false refuses the
// save; the reader may be left anywhere).
struct sBattleSaveSection {
  iSerializable* object = nullptr;
  std::function<bool(cSaveReader&)> check;
};

// The file name: the profiles folder (Engine::getProfilesFolder), the live
// profile's identifier and ".save", lower-cased; empty without a live,
// listed profile (then there is no save to read, write or delete).
std::string& getBattleSavePath(std::string& out);
// Writes header, sections and check sum for the game state's current world
// and mission. Nothing while the save is suppressed or without a game state;
// false when nothing was written (the previous save, if any, stays).
bool writeBattleSave(const std::vector<sBattleSaveSection>& sections);
// Restores the sections from the save of that mission. False when there is
// no save, or it was refused (then it is deleted and nothing was applied).
bool readBattleSave(int worldNumber, int missionIndex,
                    const std::vector<sBattleSaveSection>& sections);
// The checks alone over a whole file image: header, check sum, sections.
bool checkBattleSave(const std::uint8_t* data, std::size_t size, int worldNumber, int missionIndex,
                     const std::vector<sBattleSaveSection>& sections);
bool readBattleSaveHeader(int* worldNumber, int* missionIndex);
bool isBattleSaveFor(const int& worldNumber, const int& missionIndex);
bool hasBattleSave();
bool deleteBattleSave();
// The check sum: CRC-32 (the zip polynomial) of the profile's identifier
// followed by the bytes, so a file copied from another profile is refused.
std::uint32_t battleSaveChecksum(const std::string& profileId, const std::uint8_t* data,
                                 std::size_t size);
// The current profile's identifier ("" without a profile).
std::string getBattleSaveProfileId();
