#include "logic/profile/ProfileList.h"

#include <algorithm>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cProfile.h"
#include "Engine/cXML.h"
#include "Engine/iFileManager.h"
#include "logic/profile/ListMending.h"
#include "logic/profile/ProfileFiles.h"

namespace Engine::profileList {

namespace {

constexpr const char* kListName = "profiles.xml";
constexpr const char* kBackupSuffix = ".backup";
// Digits of a profile ID in a file name: the 8-digit text, or more for IDs
// past 99,999,999.
constexpr std::size_t kMinIdDigits = 8;
constexpr std::size_t kMaxIdDigits = 10;

template <class Visit>
void forEachEntry(iXML& root, Visit visit) {
  const int count = root.getChildCount();
  for (int i = 0; i < count; ++i) {
    iXML* child = nullptr;
    if (!root.getChildAt(i, child, nullptr) || !child) break;
    visit(*child);
  }
}

std::string fileName(std::uint32_t id) { return profileIdToText(id) + ".xml"; }

// What the list text gets wrong whatever lies in the folder; empty when
// nothing.
std::string documentFault(iXML& root) {
  const std::vector<Entry> entries = readEntries(root);
  std::map<std::uint32_t, std::string> byId;
  std::set<std::string> names;
  for (const Entry& entry : entries)
    if (!entry.id) return "lists an ID that is not a number";
  for (const Entry& entry : entries) {
    if (!names.insert(entry.name).second) return "lists the name '" + entry.name + "' twice";
    auto [at, added] = byId.emplace(*entry.id, entry.name);
    if (!added)
      return "lists ID " + std::to_string(*entry.id) + " for both '" + at->second + "' and '" +
             entry.name + "'";
  }
  const std::string current = wideToUtf8(root.getAttribute("CurrentUser"));
  if (!current.empty() && !names.count(current))
    return "names the current user '" + current + "', whom it does not list";
  return {};
}

// The owner each profile file of the folder records, where the file and its
// backup record the same name, by ID; files without such a record are left out.
std::map<std::uint32_t, std::string> ownersOnDisk(const std::string& folder,
                                                  const std::set<std::uint32_t>& onDisk) {
  std::map<std::uint32_t, std::string> owners;
  for (std::uint32_t id : onDisk) {
    std::string owner = profileFiles::ownerOfFile(asciiLower(folder + fileName(id)));
    if (!owner.empty()) owners.emplace(id, std::move(owner));
  }
  return owners;
}

// The names the sound copies of each profile file without a counted owner
// record, as owner or as guess, the file's own first (Evidence::recorded).
std::map<std::uint32_t, std::vector<std::string>> recordedOnDisk(
    const std::string& folder, const std::set<std::uint32_t>& onDisk,
    const std::map<std::uint32_t, std::string>& owners) {
  std::map<std::uint32_t, std::vector<std::string>> recorded;
  for (std::uint32_t id : onDisk) {
    if (owners.count(id)) continue;
    const std::string path = asciiLower(folder + fileName(id));
    std::vector<std::string> names;
    for (const std::string& copy : {path, path + kBackupSuffix}) {
      std::string whyNot;
      auto doc = profileFiles::openDocument(copy, &whyNot);
      if (!doc || !profileFiles::damageIn(*doc).empty()) continue;
      for (std::string name : {profileFiles::ownerOf(*doc), profileFiles::guessOf(*doc)})
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
          names.push_back(std::move(name));
    }
    if (!names.empty()) recorded.emplace(id, std::move(names));
  }
  return recorded;
}

// What keeps a parsed list from being used as it stands; empty when nothing.
// Besides the list's own faults and the files it leaves out, a player listed
// on a file that records another owner is a fault: he would play another
// player's progress (the game never renames a player, so a file's owner is
// the one name it was saved under).
std::string listFault(iXML& root, const std::set<std::uint32_t>& onDisk,
                      const std::map<std::uint32_t, std::string>& owners) {
  std::string fault = documentFault(root);
  if (!fault.empty()) return fault;
  const std::vector<Entry> entries = readEntries(root);
  std::set<std::uint32_t> listed;
  for (const Entry& entry : entries) listed.insert(*entry.id);
  for (const Entry& entry : entries) {
    auto owner = owners.find(*entry.id);
    if (owner != owners.end() && owner->second != entry.name)
      return "lists '" + entry.name + "' under ID " + std::to_string(*entry.id) + ", whose file '" +
             fileName(*entry.id) + "' is '" + owner->second + "''s";
  }
  for (std::uint32_t id : onDisk) {
    if (listed.count(id)) continue;
    // A file left out while a listed profile has none: that profile is
    // likely the file's owner under a damaged ID.
    for (const Entry& entry : entries)
      if (!onDisk.count(*entry.id))
        return "lists '" + entry.name + "' under ID " + std::to_string(*entry.id) +
               ", which has no file, and does not list the profile file '" + fileName(id) + "'";
    return "does not list the profile file '" + fileName(id) + "'";
  }
  return {};
}

bool listsFileOnDisk(iXML& root, const std::set<std::uint32_t>& onDisk) {
  for (const Entry& entry : readEntries(root))
    if (entry.id && onDisk.count(*entry.id)) return true;
  return false;
}

// Adds what can still be read of a list file that does not parse.
void salvageFile(const std::string& path, Evidence& evidence) {
  std::string bytes;
  if (!profileFiles::readBytes(path, bytes)) return;
  std::vector<Entry> entries;
  std::string current;
  salvageText(bytes, entries, current);
  evidence.add(entries, current);
}

// The end of a mending's line naming each player put on a file that
// nothing told was his; empty when there was no guess.
std::string guessText(const std::string& folder, const std::vector<Guess>& guesses) {
  std::string text;
  for (const Guess& guess : guesses)
    text += (text.empty() ? "" : ", ") +
            ("'" + guess.name + "' on '" + folder + fileName(guess.id) + "'");
  if (text.empty()) return text;
  return "; no file or list tells whose some files are, so the mending put " + text +
         " (a guess, which those files record as one: deleting such a player sets his files "
         "aside instead of removing them)";
}

void readHeader(iXML& root, StoredList& list) {
  unsigned long next = list.nextId;
  parseULongW(next, root.getAttribute("NextID"));
  // Identifiers are 32-bit: a larger number is not one of ours.
  if (next <= 0xFFFFFFFFul) list.nextId = std::uint32_t(next);
  list.currentUser = wideToUtf8(root.getAttribute("CurrentUser"));
  parseBoolW(list.nowPlaying, root.getAttribute("NowPlaying"));
}

}  // namespace

bool readId(const std::wstring& text, std::uint32_t& id) {
  id = 0;
  if (text.empty()) return true;
  if (text.size() > kMaxIdDigits) return false;
  unsigned long long value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    value = value * 10 + unsigned(c - L'0');
  }
  if (value > 0xFFFFFFFFull) return false;
  id = std::uint32_t(value);
  return true;
}

std::vector<Entry> readEntries(iXML& root) {
  std::vector<Entry> entries;
  forEachEntry(root, [&](iXML& child) {
    Entry entry{wideToUtf8(child.getAttribute("Name")), std::nullopt};
    std::uint32_t id = 0;
    if (readId(child.getAttribute("ID"), id)) entry.id = id;
    entries.push_back(std::move(entry));
  });
  return entries;
}

void readDocument(iXML& root, StoredList& list) {
  readHeader(root, list);
  forEachEntry(root, [&](iXML& entry) {
    unsigned long id = 0;
    parseULongW(id, entry.getAttribute("ID"));
    if (id > 0xFFFFFFFFul) id = 0;
    list.headers.emplace(wideToUtf8(entry.getAttribute("Name")), std::uint32_t(id));
  });
}

bool isConsistent(iXML& root) { return documentFault(root).empty(); }

std::string render(const StoredList& list) {
  const auto attribute = [](const std::string& name) {
    std::wstring wide;
    utf8ToWide(name, wide);
    return profileFiles::attributeText(wide);
  };
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  out += "<Profiles NextID=\"" + std::to_string(list.nextId) + "\" CurrentUser=\"" +
         attribute(list.currentUser) + "\" NowPlaying=\"" + (list.nowPlaying ? "1" : "0") +
         "\" >\n";
  for (const auto& [name, id] : list.headers)
    out += "<Profile Name=\"" + attribute(name) + "\" ID=\"" + std::to_string(id) + "\" />\n";
  out += "</Profiles>";
  return out;
}

void recordGuesses(const std::string& folder, const std::vector<Guess>& guesses) {
  for (const Guess& guess : guesses) {
    const std::string path = folder + fileName(guess.id);
    try {
      profileFiles::recordGuess(asciiLower(path), guess.name);
    } catch (const std::exception& error) {
      debugPrint("(EE) The guessed owner could not be recorded in '%s': %s", path.c_str(),
                 error.what());
    } catch (const std::string& error) {
      debugPrint("(EE) The guessed owner could not be recorded in '%s': %s", path.c_str(),
                 error.c_str());
    }
  }
}

std::size_t dropLostPlayers(const std::string& folder,
                            std::map<std::string, std::uint32_t>& headers,
                            const std::string& keep) {
  std::size_t dropped = 0;
  for (auto it = headers.begin(); it != headers.end();) {
    const std::string path = folder + fileName(it->second);
    if (it->first == keep || profileFiles::exists(path) ||
        profileFiles::exists(path + kBackupSuffix)) {
      ++it;
      continue;
    }
    debugPrint(
        "(WW) Profile '%s' is lost: its file '%s' and the backup are missing; it is taken off "
        "the profile list",
        it->first.c_str(), path.c_str());
    it = headers.erase(it);
    ++dropped;
  }
  return dropped;
}

std::set<std::uint32_t> profileIdsOnDisk(const std::string& folder) {
  std::set<std::uint32_t> ids;
  iFileManager* files = iFileManager::getInstance();
  if (!files) return ids;
  std::vector<std::string> names;
  files->listUserFolder(asciiLower(folder), names);
  for (const std::string& name : names) {
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    if (digits < kMinIdDigits || digits > kMaxIdDigits) continue;
    const std::string rest = name.substr(digits);
    if (rest != ".xml" && rest != std::string(".xml") + kBackupSuffix) continue;
    std::uint32_t id = 0;
    if (readId(utf8StringToWide(name.substr(0, digits)), id)) ids.insert(id);
  }
  return ids;
}

eListSource load(const std::string& folder, StoredList& list, bool& corrupted,
                 std::vector<Guess>* guessesOut) {
  corrupted = false;
  if (guessesOut) guessesOut->clear();
  const std::string path = folder + kListName;
  const std::string backup = path + kBackupSuffix;
  const bool present = profileFiles::exists(path);
  const std::set<std::uint32_t> onDisk = profileIdsOnDisk(folder);
  const std::map<std::uint32_t, std::string> owners = ownersOnDisk(folder, onDisk);

  std::string fault = "is missing";
  std::unique_ptr<cXML> doc;
  if (present) {
    std::string why;
    doc = profileFiles::openDocument(path, &why);
    if (doc) {
      fault = listFault(*doc, onDisk, owners);
      if (fault.empty()) {
        readDocument(*doc, list);
        return eListSource::kList;
      }
    } else {
      fault = why.empty() ? "is empty" : "does not parse (" + why + ")";
    }
  }

  std::string backupFault;
  auto saved = profileFiles::openDocument(backup, &backupFault);
  // A list deleted with its last profile leaves its backup behind: that
  // backup only counts while a profile it lists still has a file.
  if (saved && listFault(*saved, onDisk, owners).empty() &&
      (present || listsFileOnDisk(*saved, onDisk))) {
    debugPrint("(WW) Profile list '%s' %s; its backup is loaded", path.c_str(), fault.c_str());
    readDocument(*saved, list);
    return eListSource::kBackup;
  }
  if (!present && onDisk.empty()) return eListSource::kNone;

  // What the damaged list and its backup still tell, the newer text first.
  Evidence evidence;
  evidence.owners = owners;
  evidence.recorded = recordedOnDisk(folder, onDisk, owners);
  std::vector<Entry> entries;
  if (doc) {
    entries = readEntries(*doc);
    evidence.currentUsers.push_back(wideToUtf8(doc->getAttribute("CurrentUser")));
  } else {
    salvageFile(path, evidence);
  }
  if (saved)
    evidence.add(readEntries(*saved), wideToUtf8(saved->getAttribute("CurrentUser")));
  else
    salvageFile(backup, evidence);

  if (doc) {
    // The list parses: what it holds stays, only what is wrong is mended.
    readHeader(*doc, list);
    std::vector<Guess> guesses;
    const std::size_t changed = mend(entries, onDisk, evidence, list, &guesses);
    debugPrint(
        "(WW) Profile list '%s' %s; its backup can't be used either, so the list is mended "
        "(%zu profile file(s) listed again, current user '%s')%s",
        path.c_str(), fault.c_str(), changed, list.currentUser.c_str(),
        guessText(folder, guesses).c_str());
    if (guessesOut) *guessesOut = std::move(guesses);
    return eListSource::kRepaired;
  }

  if (onDisk.empty()) {
    debugPrint("(EE) Profile list '%s' %s, its backup can't be read and no profile file is left",
               path.c_str(), fault.c_str());
    corrupted = true;
    return eListSource::kNone;
  }
  std::vector<Guess> guesses;
  const std::size_t found = mend({}, onDisk, evidence, list, &guesses);
  debugPrint(
      "(WW) Profile list '%s' %s; its backup can't be read either: %zu profile(s) found "
      "again from their files, current user '%s'%s",
      path.c_str(), fault.c_str(), found, list.currentUser.c_str(),
      guessText(folder, guesses).c_str());
  if (guessesOut) *guessesOut = std::move(guesses);
  return eListSource::kRebuilt;
}

}  // namespace Engine::profileList
