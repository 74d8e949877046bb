// The profile list and the profile files.
//
// "profiles.xml" lists every profile (name and numeric ID); each profile's
// values live in "<8-digit ID>.xml", which also records its owner's name
// (profileFiles::kOwnerEntry) so that a damaged list cannot move a player
// onto another's file. Each save first turns the current file
// into its ".backup" (only when that file parses, so a damaged file never
// replaces a good backup) and then writes the new text to a temporary name
// that is renamed over the file, so a crash at any moment leaves a whole
// file and a whole backup behind; a temporary that a crash left behind is
// removed when the next profile loads.
//
// Loading falls back to the backup whenever a file is damaged (does not
// parse, is empty) or missing while its backup is there. A damaged profile
// file that gives way to its backup is kept aside as "<ID>.xml1.7" (or,
// beside copies kept before, "<ID>.xml1.7.2" and on, never over one; nine at
// most, the oldest removed), where no save writes, and the line says where,
// after what the player loses with the backup (the game state's loss
// callback judges it). Only when neither the file nor its
// backup can be read does the corrupted callback run. A file that parses but
// holds a value its type cannot take, or entries that no longer match the
// digest it was saved with (their order aside), is damaged too: a sound
// backup is loaded instead. New IDs never reuse an ID that still has files
// in the profiles folder.
#include "Engine/cProfile.h"

#include <algorithm>
#include <cstdio>
#include <set>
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
#include "logic/profile/ListMending.h"
#include "logic/profile/ProfileFiles.h"
#include "logic/profile/ProfileList.h"

namespace Engine {

namespace {

constexpr const char* kListName = "profiles.xml";
constexpr const char* kBackupSuffix = ".backup";

ProfileCallback g_resetCallback = nullptr;
ProfileCallback g_corruptedCallback = nullptr;
ProfileLossCallback g_lossCallback = nullptr;

void callReset() {
  if (g_resetCallback) g_resetCallback();
}
void callCorrupted() {
  if (g_corruptedCallback) g_corruptedCallback();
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
void cProfile::setLossCallback(ProfileLossCallback callback) { g_lossCallback = callback; }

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

std::set<std::uint32_t> cProfile::idsOnDisk() const {
  std::set<std::uint32_t> ids;
  iFileManager* files = iFileManager::getInstance();
  if (!files) return ids;
  std::vector<std::string> names;
  files->listUserFolder(asciiLower(getProfilesFolder()), names);
  for (const std::string& name : names) {
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    if (digits < 8 || digits > 10) continue;
    const unsigned long long id = std::stoull(name.substr(0, digits));
    if (id <= 0xFFFFFFFFull) ids.insert(std::uint32_t(id));
  }
  return ids;
}

void cProfile::registerNewProfile() {
  // One past every ID the list or a file in the folder holds, counted wide:
  // a file named for the highest ID must not turn the next one round to 0,
  // onto another player's files. Past the top, the lowest ID nothing holds.
  const std::set<std::uint32_t> onDisk = idsOnDisk();
  std::uint64_t id = m_nextId;
  for (const auto& [name, listed] : m_headers)
    if (listed >= id) id = std::uint64_t(listed) + 1;
  if (!onDisk.empty() && *onDisk.rbegin() >= id) id = std::uint64_t(*onDisk.rbegin()) + 1;
  if (id > 0xFFFFFFFFull) {
    std::set<std::uint32_t> taken = onDisk;
    for (const auto& [name, listed] : m_headers) taken.insert(listed);
    id = 1;
    while (taken.count(std::uint32_t(id))) ++id;
  }
  m_nextId = std::uint32_t(id + 1);
  m_headers.emplace(m_name, std::uint32_t(id));
  clearAllValues();
  callReset();
  m_listChanged = true;
}

void cProfile::readProfileList(iXML& list) {
  profileList::StoredList stored;
  stored.nextId = m_nextId;
  stored.nowPlaying = m_nowPlaying;
  stored.headers = std::move(m_headers);
  profileList::readDocument(list, stored);
  takeList(stored.nextId, std::move(stored.currentUser), stored.nowPlaying,
           std::move(stored.headers));
  m_listChanged = false;
}

void cProfile::takeList(std::uint32_t nextId, std::string currentUser, bool nowPlaying,
                        std::map<std::string, std::uint32_t> headers) {
  m_nextId = nextId;
  m_currentUser = std::move(currentUser);
  m_nowPlaying = nowPlaying;
  m_headers = std::move(headers);
}

// True when a list was read (from "profiles.xml", from its backup, or found
// again from the profile files).
bool cProfile::readProfileListWithRecovery(const std::string& folder) {
  profileList::StoredList stored;
  bool corrupted = false;
  std::vector<profileList::Guess> guesses;
  const profileList::eListSource source = profileList::load(folder, stored, corrupted, &guesses);
  if (corrupted) callCorrupted();
  if (source == profileList::eListSource::kNone) return false;
  profileList::recordGuesses(folder, guesses);
  // A player whose files are both gone has nothing left to choose; the one
  // this object opens is kept (a new profile before its first save).
  const bool dropped = profileList::dropLostPlayers(folder, stored.headers, m_name) > 0;
  takeList(stored.nextId, std::move(stored.currentUser), stored.nowPlaying,
           std::move(stored.headers));
  m_listChanged = dropped || source != profileList::eListSource::kList;
  return true;
}

namespace {
// The backup's document when it is there, parses and every value reads.
std::unique_ptr<cXML> soundBackupOf(const std::string& path, bool& exists) {
  const std::string backupPath = path + kBackupSuffix;
  exists = profileFiles::exists(backupPath);
  std::string whyNot;
  auto backup = exists ? profileFiles::openDocument(backupPath, &whyNot) : nullptr;
  if (backup && !profileFiles::damageIn(*backup).empty()) backup.reset();
  return backup;
}

// Keeps a damaged profile file's bytes aside, where no save writes: under
// its name + "1.7", or beside the copies kept before ("1.7.2" and on, never
// over one; the oldest go beyond profileFiles::kKeptCopies). Returns how a
// line says where they went.
std::string keepAside(const std::string& path) {
  return profileFiles::keptCopyText(profileFiles::keepCopy(path, profileFiles::kKeptAsideSuffix));
}

// The values of a parsed profile file, its records aside.
ProfileValues valuesOf(iXML& root) {
  ProfileValues values;
  const int count = root.getChildCount();
  for (int i = 0; i < count; ++i) {
    iXML* child = nullptr;
    if (!root.getChildAt(i, child, nullptr) || !child) break;
    const std::string type(child->getAttributeUtf8("t")), name(child->getAttributeUtf8("n"));
    if (!profileFiles::isFileRecord(type, name))
      values.emplace(std::pair(type, name), child->getAttributeUtf8("v"));
  }
  return values;
}

// What a profile file that does not parse still tells: each whole entry
// line ("<p n=... v=... t=... />") up to where it breaks off. Empty when
// none is left.
ProfileValues salvagedValues(const std::string& path) {
  ProfileValues values;
  std::string text;
  if (!profileFiles::readBytes(path, text)) return values;
  auto attribute = [](const std::string& entry, const char* name, std::string& value) {
    const std::string key = std::string(" ") + name + "=\"";
    const std::size_t at = entry.find(key);
    if (at == std::string::npos) return false;
    const std::size_t from = at + key.size(), to = entry.find('"', from);
    if (to == std::string::npos) return false;
    value = entry.substr(from, to - from);
    return true;
  };
  for (std::size_t at = text.find("<p "); at != std::string::npos; at = text.find("<p ", at)) {
    const std::size_t end = text.find("/>", at);
    if (end == std::string::npos || text.find('<', at + 1) < end) break;
    const std::string entry = text.substr(at, end - at);
    std::string type, name, value;
    if (attribute(entry, "t", type) && attribute(entry, "n", name) &&
        attribute(entry, "v", value) && !profileFiles::isFileRecord(type, name))
      values.emplace(std::pair(type, name), value);
    at = end;
  }
  return values;
}

// What loading `loaded` in the damaged file's place costs the player, as the
// game state judges it (see ProfileLossCallback); without its judge, only
// that an unreadable file may have lost its last saves.
std::string lossClause(const ProfileValues* damaged, ProfileValues& loaded,
                       const std::vector<std::string>* taken) {
  if (g_lossCallback) return g_lossCallback(damaged, loaded, taken);
  return damaged ? std::string() : "may lose whatever the last saves earned since it was saved";
}

// The names of the values a profile file and its backup hold differently
// (or one of them only), the file's records aside; at most a few, then "...".
std::string valuesDifferingIn(const std::string& path, iXML& backup) {
  using Values = ProfileValues;
  std::string whyNot;
  auto doc = profileFiles::openDocument(path, &whyNot);
  if (!doc) return {};
  const Values file = valuesOf(*doc), saved = valuesOf(backup);
  std::set<std::string> names;
  for (const auto& [key, value] : file) {
    auto it = saved.find(key);
    if (it == saved.end() || it->second != value) names.insert(key.second);
  }
  for (const auto& [key, value] : saved)
    if (!file.count(key)) names.insert(key.second);
  std::string text;
  int listed = 0;
  for (const std::string& name : names) {
    if (++listed > 4) {
      text += ", ...";
      break;
    }
    text += (text.empty() ? "'" : ", '") + name + "'";
  }
  return text;
}

// Puts the sound backup in the damaged file's place, the damaged file kept
// aside, with one line naming the file, why, what the player loses with it,
// what else the backup holds differently and where the damaged file is.
void restoreFromBackup(const std::string& path, const std::string& why, iXML& backup) {
  const std::string differing = valuesDifferingIn(path, backup);
  std::string whyNot;
  auto doc = profileFiles::openDocument(path, &whyNot);
  const ProfileValues damaged = doc ? valuesOf(*doc) : salvagedValues(path);
  ProfileValues loaded = valuesOf(backup);
  const std::string loss = lossClause(damaged.empty() ? nullptr : &damaged, loaded, nullptr);
  std::string which;
  if (!loss.empty()) which = ", which " + loss;
  if (!differing.empty()) which += "; it differs in " + differing;
  const std::string keep = keepAside(path);
  debugPrint("(WW) Profile file '%s' is damaged (%s); its backup is loaded%s; %s", path.c_str(),
             why.c_str(), which.c_str(), keep.c_str());
  try {
    profileFiles::copyOver(path + kBackupSuffix, path);
  } catch (...) {
    debugPrint("(EE) Profile file '%s' could not be restored from its backup", path.c_str());
  }
}
}  // namespace

// A file that parses but holds values that cannot be read as their type
// gives way to a sound backup, which then replaces it (the damaged one is
// kept aside once). Without a sound backup, the values that read are used.
// A sound file that lacks entries its backup holds keeps its own values and
// takes those from the backup (`lost`).
namespace {
std::unique_ptr<cXML> preferBackupOfDamaged(std::unique_ptr<cXML> doc, const std::string& path,
                                            std::string& docPath,
                                            std::vector<profileFiles::Entry>& lost) {
  const std::string backupPath = path + kBackupSuffix;
  bool backupExists = false;
  auto backup = soundBackupOf(path, backupExists);
  const std::string damage = profileFiles::damageIn(*doc);
  if (damage.empty()) {
    if (backupExists && !backup)
      debugPrint(
          "(WW) Profile file '%s' is sound but its backup '%s' is damaged; the next save "
          "replaces the backup",
          path.c_str(), backupPath.c_str());
    if (backup) lost = profileFiles::entriesLostFrom(*doc, *backup);
    if (!lost.empty()) {
      std::string names;
      for (const profileFiles::Entry& entry : lost)
        names += (names.empty() ? "'" : ", '") + entry.name + "'";
      debugPrint(
          "(WW) Profile file '%s' lacks %s, which its backup '%s' holds; the backup's "
          "value is used",
          path.c_str(), names.c_str(), backupPath.c_str());
    }
    return doc;
  }
  // Without a backup, the reading of the values names each one it cannot
  // take; entries changed into others that read are said here.
  const bool changed = damage == profileFiles::kDigestMismatch;
  if (!backupExists) {
    if (changed)
      debugPrint("(WW) Profile file '%s' is damaged (%s) and has no backup; what it lost is lost",
                 path.c_str(), damage.c_str());
    return doc;
  }
  if (!backup) {
    debugPrint("(WW) Profile file '%s' is damaged (%s) and so is its backup; %s", path.c_str(),
               damage.c_str(), changed ? "what it lost is lost" : "it is read as far as it can be");
    return doc;
  }
  // A file saved by a version that knows no digest holds the progress of
  // its last save, and its backup is a save older: where the only fault is
  // values that cannot be read, those come from the backup and the rest of
  // the file stands.
  if (!changed) {
    const ProfileValues damaged = valuesOf(*doc);
    const std::vector<std::string> mended = profileFiles::mendUnreadableFrom(*doc, *backup);
    if (!mended.empty() && profileFiles::damageIn(*doc).empty()) {
      std::string names;
      for (const std::string& one : mended) names += (names.empty() ? "" : ", ") + one;
      // The values taken from the backup (a save older) are made to agree
      // with the file's others where the game state finds they do not; the
      // changed values are read after the file's.
      const ProfileValues mendedValues = valuesOf(*doc);
      std::vector<std::string> taken;
      for (const auto& [key, value] : mendedValues)
        if (auto it = damaged.find(key); it == damaged.end() || it->second != value)
          taken.push_back(key.second);
      ProfileValues loaded = mendedValues;
      const std::string loss = lossClause(&damaged, loaded, &taken);
      for (const auto& [key, value] : loaded)
        if (auto it = mendedValues.find(key); it == mendedValues.end() || it->second != value)
          lost.push_back({key.first, key.second, value});
      const std::string keep = keepAside(path);
      debugPrint(
          "(WW) Profile file '%s' is damaged (%s); its other values are kept and the backup's "
          "are used for %s%s; %s",
          path.c_str(), damage.c_str(), names.c_str(),
          loss.empty() ? "" : (", which " + loss).c_str(), keep.c_str());
      return doc;
    }
  }
  restoreFromBackup(path, damage, *backup);
  docPath = backupPath;
  return backup;
}
}  // namespace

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
    std::string whyNot;
    auto doc = present ? profileFiles::openDocument(path, &whyNot) : nullptr;
    std::string docPath = path;
    if (!doc) {
      const std::string backup = path + kBackupSuffix;
      doc = profileFiles::openDocument(backup);
      docPath = backup;
      // One line says why the file cannot be read, what its backup costs
      // (what the damaged file still tells against it) and where it is kept.
      if (present) {
        const std::string why = whyNot.empty() ? "it is empty" : "it does not parse: " + whyNot;
        std::string which;
        if (doc) {
          const ProfileValues damaged = salvagedValues(path);
          ProfileValues loaded = valuesOf(*doc);
          const std::string loss =
              lossClause(damaged.empty() ? nullptr : &damaged, loaded, nullptr);
          which = "; its backup is loaded" + (loss.empty() ? std::string() : ", which " + loss);
        }
        const std::string keep = keepAside(path);
        debugPrint("(WW) Profile file '%s' cannot be read (%s)%s; %s", path.c_str(), why.c_str(),
                   which.c_str(), keep.c_str());
      }
      if (doc) {
        if (!present)
          debugPrint("(WW) Profile file '%s' is missing; its backup is loaded", path.c_str());
        try {
          profileFiles::copyOver(backup, path);
        } catch (...) {
          logFailure("restore its backup");
        }
      } else if (present || profileFiles::exists(backup)) {
        debugPrint("(EE) Profile file '%s' and its backup can't be read; '%s' starts anew",
                   path.c_str(), m_name.c_str());
        callCorrupted();
      }
    }
    std::vector<profileFiles::Entry> lost;
    if (doc && docPath == path) doc = preferBackupOfDamaged(std::move(doc), path, docPath, lost);
    if (doc) readProps(*doc, docPath);
    for (const profileFiles::Entry& entry : lost) readEntry(entry.type, entry.name, entry.value);
  }

  m_nowPlaying = true;
  m_listChanged = true;
  saveProfileList();
}

bool cProfile::loadBackupInstead(const std::string& why) {
  auto it = m_headers.find(m_name);
  if (m_backupTried || m_deleted || it == m_headers.end()) return false;
  m_backupTried = true;
  const std::string path = getProfilesFolder() + profileIdToText(it->second) + ".xml";
  bool backupExists = false;
  auto backup = soundBackupOf(path, backupExists);
  if (!backup) return false;
  restoreFromBackup(path, why, *backup);
  clearAllValues();
  readProps(*backup, path + kBackupSuffix);
  return true;
}

std::string cProfile::renderProfileList() const {
  profileList::StoredList list;
  list.nextId = m_nextId;
  list.currentUser = m_name;
  list.nowPlaying = m_nowPlaying;
  list.headers = m_headers;
  return profileList::render(list);
}

void cProfile::saveProfileList() {
  if (!m_listChanged) return;
  m_listChanged = false;
  const std::string path = getProfilesFolder() + kListName;
  if (m_headers.empty()) {
    profileFiles::removeFile(path);
    return;
  }
  profileFiles::writeWithBackup(path, renderProfileList(), profileList::isConsistent);
}

void cProfile::saveProfile() {
  // After deleteProfile the store still holds the deleted profile's values
  // while m_name names another profile: they must not go into its file.
  if (m_name.empty() || m_deleted) return;
  ENGINE_ASSERT(!m_headers.empty());
  auto it = m_headers.find(m_name);
  if (it == m_headers.end()) return;
  const std::string path = asciiLower(getProfilesFolder() + profileIdToText(it->second) + ".xml");
  // A file whose owner the list's mending only guessed keeps saying so: the
  // player on it is never recorded as its known owner.
  const bool guessed = !profileFiles::guessedOwnerOfFile(path).empty();
  const std::string props = guessed ? profileFiles::withGuess(renderProps(), m_name)
                                    : profileFiles::withOwner(renderProps(), m_name);
  profileFiles::writeWithBackup(path, profileFiles::withDigest(props));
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
  const std::uint32_t id = it->second;
  const std::string idText = profileIdToText(id);
  m_headers.erase(it);
  m_currentUser = m_headers.empty() ? std::string() : m_headers.begin()->first;
  m_name = m_currentUser;
  m_listChanged = true;
  m_deleted = true;
  saveProfileList();

  // The files carry only the ID: while another entry lists it, they are
  // that profile's as well, and stay.
  for (const auto& [other, otherId] : m_headers)
    if (otherId == id) {
      debugPrint("(WW) Profile '%s' had the ID of '%s'; the files of ID %s are kept", name.c_str(),
                 other.c_str(), idText.c_str());
      return;
    }

  // A file that records another player as its owner holds that player's
  // progress (a damaged list had put this one on it): it stays, and the
  // list's mending gives it back to its owner at the next start.
  const std::string owner =
      profileFiles::ownerOfFile(asciiLower(getProfilesFolder() + idText + ".xml"));
  if (!owner.empty() && owner != name) {
    debugPrint(
        "(WW) Profile '%s' was listed on the file '%s%s.xml', which is '%s''s; the files "
        "of ID %s are kept",
        name.c_str(), getProfilesFolder().c_str(), idText.c_str(), owner.c_str(), idText.c_str());
    return;
  }

  // A file whose owner the list's mending only guessed may hold another
  // player's progress: no deletion removes it. Its files are set aside,
  // never read again, kept for whoever they belong to. Any copy's guess
  // counts, also beside an owner the previous version recorded from it; so
  // do two sound copies that name different owners.
  const std::string profilePath = asciiLower(getProfilesFolder() + idText + ".xml");
  const bool guessed = profileFiles::ownerInDoubt(profilePath);

  iFileManager* files = iFileManager::getInstance();
  if (!files) return;
  const std::string folder = asciiLower(getProfilesFolder());
  std::vector<std::string> names;
  files->listUserFolder(folder, names);
  std::sort(names.begin(), names.end());
  std::string went, stayed;
  const auto add = [](std::string& text, const std::string& file) {
    text += (text.empty() ? "'" : ", '") + file + "'";
  };
  for (const std::string& file : names) {
    // The ID text must not run on into more digits: "10000000" is not a
    // prefix of the files of ID 100000000.
    if (file.compare(0, idText.size(), idText) != 0) continue;
    if (file.size() > idText.size() && file[idText.size()] >= '0' && file[idText.size()] <= '9')
      continue;
    // What an earlier deletion set aside stays as it is.
    if (file.find(profileFiles::kUnclaimedSuffix) != std::string::npos) continue;
    if (!guessed) {
      add(profileFiles::removeFile(folder + file) ? went : stayed, folder + file);
      continue;
    }
    const std::string target = profileFiles::setAside(folder + file);
    add(target.empty() ? stayed : went, target.empty() ? folder + file : target);
  }
  if (guessed) {
    debugPrint(
        "(WW) Profile '%s' is deleted, but the owner of its file '%s%s.xml' was only guessed "
        "when the profile list was mended (or its copies name different players), so the "
        "files of ID %s are set aside, not read again: %s%s%s",
        name.c_str(), getProfilesFolder().c_str(), idText.c_str(), idText.c_str(), went.c_str(),
        stayed.empty() ? "" : "; these could not be moved and stay where they are: ",
        stayed.c_str());
  } else if (!stayed.empty()) {
    debugPrint("(WW) Profile '%s' is deleted; of the files of ID %s, %s could not be removed%s%s",
               name.c_str(), idText.c_str(), stayed.c_str(),
               went.empty() ? "" : ", and these were: ", went.c_str());
  } else if (!went.empty()) {
    // A warning, so that it reaches the run's log: what a deletion removed is
    // gone for good, and the log is where a player's lost progress is traced.
    debugPrint("(WW) Profile '%s' is deleted with the files of ID %s: %s", name.c_str(),
               idText.c_str(), went.c_str());
  } else {
    debugPrint("(II) Profile '%s' is deleted; it had no files yet", name.c_str());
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
