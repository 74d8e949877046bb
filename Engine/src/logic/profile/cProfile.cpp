// The profile list and the profile files.
//
// "profiles.xml" lists every profile (name and numeric ID); each profile's
// values live in "<8-digit ID>.xml". Each save first turns the current file
// into its ".backup" (only when that file parses, so a damaged file never
// replaces a good backup) and then writes the new text to a temporary name
// that is renamed over the file, so a crash at any moment leaves a whole
// file and a whole backup behind; a temporary that a crash left behind is
// removed when the next profile loads.
//
// Loading falls back to the backup whenever a file is damaged (does not
// parse, is empty) or missing while its backup is there. A damaged profile
// file is kept once as "<ID>.xml1.7". Only when neither the file nor its
// backup can be read does the corrupted callback run. New IDs never reuse an
// ID that still has files in the profiles folder.
#include "Engine/cProfile.h"

#include <cstdio>
#include <sstream>

#include "Engine/EngineErrors.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Engine/iAchievementsSystem.h"
#include "Engine/iConstants.h"
#include "Engine/iFileManager.h"
#include "file/AppFolderName.h"
#include "logic/profile/ProfileFiles.h"

namespace Engine {

namespace {

constexpr const char* kListName = "profiles.xml";
constexpr const char* kBackupSuffix = ".backup";
constexpr const char* kKeepCopySuffix = "1.7";
// The profiles folder used when the constants name one that is not a plain
// folder name inside the user folder.
constexpr const char* kBuiltInProfilesFolder = "profiles";

ProfileCallback g_resetCallback = nullptr;
ProfileCallback g_corruptedCallback = nullptr;

void callReset() {
  if (g_resetCallback) g_resetCallback();
}
void callCorrupted() {
  if (g_corruptedCallback) g_corruptedCallback();
}

// Names in the list are written as text values are (escaped UTF-8).
std::string nameAttribute(const std::string& name) {
  std::wstring wide;
  utf8ToWide(name, wide);
  return profileFiles::attributeText(wide);
}

// A list that parses may still be damaged in ways the XML reader cannot see.
// Every ID the program writes is a decimal number, and the current user it
// writes is always listed; a list breaking either is treated as damaged.
bool isListConsistent(iXML& list) {
  const std::wstring& current = list.getAttribute("CurrentUser");
  bool currentListed = current.empty();
  const int count = list.getChildCount();
  for (int i = 0; i < count; ++i) {
    iXML* child = nullptr;
    if (!list.getChildAt(i, child, nullptr) || !child) break;
    const std::wstring& id = child->getAttribute("ID");
    for (wchar_t c : id)
      if (c < L'0' || c > L'9') return false;
    if (id.size() > 10) return false;
    if (child->getAttribute("Name") == current) currentListed = true;
  }
  return currentListed;
}

}  // namespace

std::string profileIdToText(std::uint32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "%08u", id);
  return text;
}

std::string getProfilesFolder() {
  std::string folder;
  if (iConstants* constants = iConstants::getInstance())
    constants->getString("game", "profiles", &folder);
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  // Empty keeps the profiles in the user folder itself; anything else is one
  // folder inside it, never a path that data could point elsewhere.
  if (!folder.empty() && !isPlainFolderName(utf8StringToWide(folder))) {
    debugPrint(
        "(EE) The profiles folder name '%s' in the constants is not one plain name; '%s' is "
        "used instead.",
        folder.c_str(), kBuiltInProfilesFolder);
    folder = kBuiltInProfilesFolder;
  }
  if (!folder.empty()) folder += '/';
  return folder;
}

void cProfile::setResetCallback(ProfileCallback callback) { g_resetCallback = callback; }
void cProfile::setCorruptedCallback(ProfileCallback callback) { g_corruptedCallback = callback; }

cProfile::cProfile(const std::string& name) : m_name(name) {
  callReset();
  try {
    loadProfileList();
  } catch (...) {
    logFailure("load");
  }
  if (iAchievementsSystem* achievements = iAchievementsSystem::getInstance())
    achievements->onProfileLoaded();
}

cProfile::cProfile(const std::wstring& name) : cProfile(wideToUtf8(name)) {}

cProfile::~cProfile() {
  if (!m_deleted && !m_discardChanges) {
    m_nowPlaying = false;
    m_listChanged = true;
    try {
      saveProfileList();
      saveProfile();
    } catch (...) {
      logFailure("save");
    }
    auto it = m_headers.find(m_name);
    if (it != m_headers.end())
      profileFiles::dropCached(
          asciiLower(getProfilesFolder() + profileIdToText(it->second) + ".xml"));
  }
  clearAllValues();
}

void cProfile::logFailure(const char* what) const {
  std::string text;
  try {
    throw;
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
    text = "unknown error";
  }
  debugPrint("(EE) Profile '%s' could not %s: %s", m_name.c_str(), what, text.c_str());
}

std::uint32_t cProfile::highestIdOnDisk() const {
  iFileManager* files = iFileManager::getInstance();
  if (!files) return 0;
  std::vector<std::string> names;
  files->listUserFolder(asciiLower(getProfilesFolder()), names);
  std::uint32_t highest = 0;
  for (const std::string& name : names) {
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    if (digits < 8 || digits > 10) continue;
    const unsigned long long id = std::stoull(name.substr(0, digits));
    if (id <= 0xFFFFFFFFull && id > highest) highest = std::uint32_t(id);
  }
  return highest;
}

void cProfile::registerNewProfile() {
  std::uint32_t id = m_nextId;
  for (const auto& [name, listed] : m_headers)
    if (listed >= id) id = listed + 1;
  const std::uint32_t onDisk = highestIdOnDisk();
  if (onDisk >= id) id = onDisk + 1;
  m_nextId = id + 1;
  m_headers.emplace(m_name, id);
  clearAllValues();
  callReset();
  m_listChanged = true;
}

void cProfile::readProfileList(iXML& list) {
  unsigned long next = m_nextId;
  parseULongW(next, list.getAttribute("NextID"));
  // Identifiers are 32-bit: a larger number is not one of ours.
  if (next <= 0xFFFFFFFFul) m_nextId = std::uint32_t(next);
  m_currentUser = wideToUtf8(list.getAttribute("CurrentUser"));
  parseBoolW(m_nowPlaying, list.getAttribute("NowPlaying"));
  const int count = list.getChildCount();
  for (int i = 0; i < count; ++i) {
    iXML* child = nullptr;
    if (!list.getChildAt(i, child, nullptr) || !child) break;
    unsigned long id = 0;
    parseULongW(id, child->getAttribute("ID"));
    if (id > 0xFFFFFFFFul) id = 0;
    m_headers.emplace(wideToUtf8(child->getAttribute("Name")), std::uint32_t(id));
  }
  m_listChanged = false;
}

// True when a list was read (from "profiles.xml" or, when that is damaged or
// lost, from its backup).
bool cProfile::readProfileListWithRecovery(const std::string& folder) {
  const std::string path = folder + kListName;
  const std::string backup = path + kBackupSuffix;
  const bool present = profileFiles::exists(path);
  if (present) {
    auto doc = profileFiles::openDocument(path);
    if (doc && isListConsistent(*doc)) {
      readProfileList(*doc);
      return true;
    }
  }
  auto saved = profileFiles::openDocument(backup);
  if (saved && isListConsistent(*saved)) {
    // A list deleted with its last profile leaves its backup behind: that
    // backup only counts while a profile it lists still has a file.
    bool hasFiles = present;
    for (int i = 0; !hasFiles && i < saved->getChildCount(); ++i) {
      iXML* child = nullptr;
      if (!saved->getChildAt(i, child, nullptr) || !child) break;
      unsigned long id = 0;
      parseULongW(id, child->getAttribute("ID"));
      if (id > 0xFFFFFFFFul) id = 0;
      const std::string file = folder + profileIdToText(std::uint32_t(id)) + ".xml";
      hasFiles = profileFiles::exists(file) || profileFiles::exists(file + kBackupSuffix);
    }
    if (hasFiles) {
      debugPrint("(WW) Profile list has been %s, loading its backup",
                 present ? "corrupted" : "lost");
      readProfileList(*saved);
      m_listChanged = true;
      return true;
    }
  }
  if (present) {
    debugPrint("(EE) Profile list and its backup can't be read");
    callCorrupted();
  }
  return false;
}

void cProfile::loadProfileList() {
  if (m_name.empty()) return;
  const std::string folder = getProfilesFolder();
  profileFiles::removeStrayTemporaries(asciiLower(folder));

  if (!readProfileListWithRecovery(folder)) {
    registerNewProfile();
  } else {
    if (m_currentUser != m_name) {
      m_currentUser = m_name;
      m_listChanged = true;
    }
    if (!m_headers.count(m_name)) registerNewProfile();

    std::string path = folder + profileIdToText(m_headers[m_name]) + ".xml";
    const bool present = profileFiles::exists(path);
    auto doc = present ? profileFiles::openDocument(path) : nullptr;
    if (!doc) {
      if (present) {
        const std::string keep = path + kKeepCopySuffix;
        if (!profileFiles::exists(keep)) {
          try {
            profileFiles::copyOver(path, keep);
          } catch (...) {
            logFailure("keep its damaged file");
          }
        }
        debugPrint("(WW) Profile file has been corrupted, try to load backup");
      }
      const std::string backup = path + kBackupSuffix;
      doc = profileFiles::openDocument(backup);
      if (doc) {
        if (!present) debugPrint("(WW) Profile file is missing, loading its backup");
        try {
          profileFiles::copyOver(backup, path);
        } catch (...) {
          logFailure("restore its backup");
        }
      } else if (present || profileFiles::exists(backup)) {
        callCorrupted();
      }
    }
    if (doc) readProps(*doc);
  }

  m_nowPlaying = true;
  m_listChanged = true;
  saveProfileList();
}

std::string cProfile::renderProfileList() const {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  out += "<Profiles NextID=\"" + std::to_string(m_nextId) + "\" CurrentUser=\"" +
         nameAttribute(m_name) + "\" NowPlaying=\"" + (m_nowPlaying ? "1" : "0") + "\" >\n";
  for (const auto& [name, id] : m_headers)
    out += "<Profile Name=\"" + nameAttribute(name) + "\" ID=\"" + std::to_string(id) + "\" />\n";
  out += "</Profiles>";
  return out;
}

void cProfile::saveProfileList() {
  if (!m_listChanged) return;
  m_listChanged = false;
  const std::string path = getProfilesFolder() + kListName;
  if (m_headers.empty()) {
    profileFiles::removeFile(path);
    return;
  }
  profileFiles::writeWithBackup(path, renderProfileList(), isListConsistent);
}

void cProfile::saveProfile() {
  // After deleteProfile the store still holds the deleted profile's values
  // while m_name names another profile: they must not go into its file.
  if (m_name.empty() || m_deleted) return;
  ENGINE_ASSERT(!m_headers.empty());
  auto it = m_headers.find(m_name);
  if (it == m_headers.end()) return;
  const std::string path = asciiLower(getProfilesFolder() + profileIdToText(it->second) + ".xml");
  profileFiles::writeWithBackup(path, renderProps());
}

void cProfile::saveAll() {
  m_listChanged = true;
  saveProfileList();
  saveProfile();
}

void cProfile::deleteProfile(const std::string& name) {
  auto it = m_headers.find(name);
  if (it == m_headers.end()) return;
  // The store holds the live profile's values; when another profile goes,
  // they are saved first, since this object saves nothing afterwards.
  if (name != m_name && !m_deleted && !m_discardChanges) {
    try {
      saveProfile();
    } catch (...) {
      logFailure("save");
    }
  }
  const std::string idText = profileIdToText(it->second);
  m_headers.erase(it);
  m_currentUser = m_headers.empty() ? std::string() : m_headers.begin()->first;
  m_name = m_currentUser;
  m_listChanged = true;
  m_deleted = true;
  saveProfileList();

  iFileManager* files = iFileManager::getInstance();
  if (!files) return;
  const std::string folder = asciiLower(getProfilesFolder());
  std::vector<std::string> names;
  files->listUserFolder(folder, names);
  for (const std::string& file : names) {
    // The ID text must not run on into more digits: "10000000" is not a
    // prefix of the files of ID 100000000.
    if (file.compare(0, idText.size(), idText) != 0) continue;
    if (file.size() > idText.size() && file[idText.size()] >= '0' && file[idText.size()] <= '9')
      continue;
    profileFiles::removeFile(folder + file);
  }
}

void cProfile::getProfileNames(std::vector<std::string>& out) const {
  for (const auto& entry : m_headers) out.push_back(entry.first);
}

std::string cProfile::getProfileId() const {
  auto it = m_headers.find(m_name);
  if (it == m_headers.end()) throw cError("ProfileID error.");
  return profileIdToText(it->second);
}

}  // namespace Engine
