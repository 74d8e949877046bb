// Per-profile files kept like the profile file: the same two generations
// (profileFiles::writeWithBackup) and the same fall-back to the backup.
#include "Engine/BackedUpFile.h"

#include "Engine/PlatformHelpers.h"
#include "logic/profile/ProfileFiles.h"

namespace Engine::backedUpFile {

namespace {

constexpr const char* kBackupSuffix = ".backup";
constexpr const char* kDamagedSuffix = ".bad";

// The document of one generation, or why there is none.
std::unique_ptr<cXML> open(const std::string& name, bool& exists, std::string& fault) {
  exists = profileFiles::exists(name);
  if (!exists) {
    fault = "is missing";
    return nullptr;
  }
  std::string why;
  auto document = profileFiles::openDocument(name, &why);
  if (!document) fault = why.empty() ? "is empty or can't be read" : "does not parse: " + why;
  return document;
}

// Keeps a damaged file's bytes aside (never over a copy kept before); the
// file itself goes. Where they went, as a line says it.
std::string moveAside(const std::string& name) {
  const profileFiles::KeptCopy kept = profileFiles::keepCopy(name, kDamagedSuffix);
  profileFiles::removeFile(name);
  return profileFiles::keptCopyText(kept);
}

}  // namespace

Reading read(const std::string& name) {
  Reading reading;
  reading.document = open(name, reading.fileExists, reading.fault);
  if (reading.document) {
    reading.source = eSource::kFile;
    return reading;
  }
  const std::string backup = name + kBackupSuffix;
  reading.document = open(backup, reading.backupExists, reading.backupFault);
  if (reading.fileExists) reading.keptAside = moveAside(name);
  if (!reading.document) return reading;
  reading.source = eSource::kBackup;
  try {
    profileFiles::copyOver(backup, name);
  } catch (const std::exception& error) {
    debugPrint("(EE) '%s' could not be restored from its backup: %s", name.c_str(), error.what());
  } catch (const std::string& error) {
    debugPrint("(EE) '%s' could not be restored from its backup: %s", name.c_str(), error.c_str());
  }
  return reading;
}

std::unique_ptr<cXML> openBackup(const std::string& name) {
  bool exists = false;
  std::string fault;
  return open(name + kBackupSuffix, exists, fault);
}

std::string restoreBackup(const std::string& name) {
  const std::string kept = profileFiles::keptCopyText(profileFiles::keepCopy(name, kDamagedSuffix));
  try {
    profileFiles::copyOver(name + kBackupSuffix, name);
  } catch (const std::exception& error) {
    debugPrint("(EE) '%s' could not be restored from its backup: %s", name.c_str(), error.what());
  } catch (const std::string& error) {
    debugPrint("(EE) '%s' could not be restored from its backup: %s", name.c_str(), error.c_str());
  }
  return kept;
}

void write(const std::string& name, const std::string& text) {
  profileFiles::writeWithBackup(name, text);
}

}  // namespace Engine::backedUpFile
