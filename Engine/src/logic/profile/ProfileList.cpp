#include "logic/profile/ProfileList.h"

#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cProfile.h"
#include "Engine/cXML.h"
#include "Engine/iFileManager.h"
#include "logic/profile/ProfileFiles.h"

namespace Engine::profileList {

namespace {

constexpr const char* kListName = "profiles.xml";
constexpr const char* kBackupSuffix = ".backup";
// Digits of a profile ID in a file name: the 8-digit text, or more for IDs
// past 99,999,999.
constexpr std::size_t kMinIdDigits = 8;
constexpr std::size_t kMaxIdDigits = 10;

// Every ID the program writes is a decimal number of at most ten digits; an
// entry without one is the profile of ID 0.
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

template <class Visit>
void forEachEntry(iXML& root, Visit visit) {
  const int count = root.getChildCount();
  for (int i = 0; i < count; ++i) {
    iXML* child = nullptr;
    if (!root.getChildAt(i, child, nullptr) || !child) break;
    visit(*child);
  }
}

// What keeps a parsed list from being used as it stands; empty when nothing.
std::string listFault(iXML& root, const std::set<std::uint32_t>& onDisk) {
  if (!isConsistent(root)) {
    bool badId = false;
    forEachEntry(root, [&](iXML& entry) {
      std::uint32_t id = 0;
      if (!readId(entry.getAttribute("ID"), id)) badId = true;
    });
    if (badId) return "lists an ID that is not a number";
    return "names the current user '" + wideToUtf8(root.getAttribute("CurrentUser")) +
           "', whom it does not list";
  }
  std::set<std::uint32_t> listed;
  forEachEntry(root, [&](iXML& entry) {
    std::uint32_t id = 0;
    if (readId(entry.getAttribute("ID"), id)) listed.insert(id);
  });
  for (std::uint32_t id : onDisk)
    if (!listed.count(id))
      return "does not list the profile file '" + profileIdToText(id) + ".xml'";
  return {};
}

bool listsFileOnDisk(iXML& root, const std::set<std::uint32_t>& onDisk) {
  bool found = false;
  forEachEntry(root, [&](iXML& entry) {
    std::uint32_t id = 0;
    if (readId(entry.getAttribute("ID"), id) && onDisk.count(id)) found = true;
  });
  return found;
}

// Names and the current user read from what is left of a damaged list text:
// each "<Profile .../>" tag that still parses on its own gives its name.
struct Salvage {
  std::map<std::uint32_t, std::string> names;
  std::string currentUser;
};

void salvageText(const std::string& bytes, Salvage& out) {
  const std::string open = "<Profile";
  for (std::size_t pos = bytes.find(open); pos != std::string::npos;
       pos = bytes.find(open, pos + 1)) {
    const std::size_t end = bytes.find('>', pos);
    if (end == std::string::npos) break;
    std::string tag = bytes.substr(pos, end - pos + 1);
    const bool isList = tag.size() > open.size() && tag[open.size()] == 's';
    if (isList)
      tag += "</Profiles>";
    else if (tag.size() < 2 || tag[tag.size() - 2] != '/')
      tag += "</Profile>";
    cXML doc(static_cast<XML_ParserStruct*>(nullptr));
    std::string error;
    if (!doc.parseText(tag.data(), tag.size(), error)) continue;
    if (isList) {
      if (out.currentUser.empty()) out.currentUser = wideToUtf8(doc.getAttribute("CurrentUser"));
      continue;
    }
    std::uint32_t id = 0;
    const std::string name = wideToUtf8(doc.getAttribute("Name"));
    if (!name.empty() && readId(doc.getAttribute("ID"), id)) out.names.emplace(id, name);
  }
}

void salvageFile(const std::string& path, Salvage& out) {
  std::string bytes;
  if (profileFiles::readBytes(path, bytes)) salvageText(bytes, out);
}

// Lists every profile file the list lacks, under the name the salvage gives
// its ID, or "Profile <ID>" when that name is missing or taken.
std::size_t addUnlisted(StoredList& list, const std::set<std::uint32_t>& onDisk,
                        const Salvage& salvage) {
  std::set<std::uint32_t> listed;
  for (const auto& [name, id] : list.headers) listed.insert(id);
  std::size_t added = 0;
  for (std::uint32_t id : onDisk) {
    if (listed.count(id)) continue;
    auto known = salvage.names.find(id);
    std::string name = known != salvage.names.end() ? known->second : std::string();
    for (int n = 1; name.empty() || list.headers.count(name); ++n)
      name = "Profile " + std::to_string(id) + (n > 1 ? " (" + std::to_string(n) + ")" : "");
    list.headers.emplace(name, id);
    ++added;
  }
  return added;
}

// A next ID above every listed one and every file, so no new profile takes
// the ID of a file already there.
void raiseNextId(StoredList& list, const std::set<std::uint32_t>& onDisk) {
  for (const auto& [name, id] : list.headers)
    if (id >= list.nextId && id < 0xFFFFFFFFu) list.nextId = id + 1;
  if (!onDisk.empty() && *onDisk.rbegin() >= list.nextId && *onDisk.rbegin() < 0xFFFFFFFFu)
    list.nextId = *onDisk.rbegin() + 1;
}

// A current user the list names: the given one when listed, else the first
// listed profile that has a file, else the first listed.
void chooseCurrentUser(StoredList& list, const std::set<std::uint32_t>& onDisk) {
  if (list.headers.count(list.currentUser)) return;
  list.currentUser.clear();
  for (const auto& [name, id] : list.headers)
    if (onDisk.count(id)) {
      list.currentUser = name;
      return;
    }
  if (!list.headers.empty()) list.currentUser = list.headers.begin()->first;
}

}  // namespace

void readDocument(iXML& root, StoredList& list) {
  unsigned long next = list.nextId;
  parseULongW(next, root.getAttribute("NextID"));
  // Identifiers are 32-bit: a larger number is not one of ours.
  if (next <= 0xFFFFFFFFul) list.nextId = std::uint32_t(next);
  list.currentUser = wideToUtf8(root.getAttribute("CurrentUser"));
  parseBoolW(list.nowPlaying, root.getAttribute("NowPlaying"));
  forEachEntry(root, [&](iXML& entry) {
    unsigned long id = 0;
    parseULongW(id, entry.getAttribute("ID"));
    if (id > 0xFFFFFFFFul) id = 0;
    list.headers.emplace(wideToUtf8(entry.getAttribute("Name")), std::uint32_t(id));
  });
}

bool isConsistent(iXML& root) {
  const std::wstring& current = root.getAttribute("CurrentUser");
  bool currentListed = current.empty();
  bool idsRead = true;
  forEachEntry(root, [&](iXML& entry) {
    std::uint32_t id = 0;
    if (!readId(entry.getAttribute("ID"), id)) idsRead = false;
    if (entry.getAttribute("Name") == current) currentListed = true;
  });
  return idsRead && currentListed;
}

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

eListSource load(const std::string& folder, StoredList& list, bool& corrupted) {
  corrupted = false;
  const std::string path = folder + kListName;
  const std::string backup = path + kBackupSuffix;
  const bool present = profileFiles::exists(path);
  const std::set<std::uint32_t> onDisk = profileIdsOnDisk(folder);

  std::string fault = "is missing";
  std::unique_ptr<cXML> doc;
  if (present) {
    std::string why;
    doc = profileFiles::openDocument(path, &why);
    if (doc) {
      fault = listFault(*doc, onDisk);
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
  if (saved && listFault(*saved, onDisk).empty() && (present || listsFileOnDisk(*saved, onDisk))) {
    debugPrint("(WW) Profile list '%s' %s; its backup is loaded", path.c_str(), fault.c_str());
    readDocument(*saved, list);
    return eListSource::kBackup;
  }
  if (!present && onDisk.empty()) return eListSource::kNone;

  // Names for profile files the list lacks: from the newer text first.
  Salvage salvage;
  if (!doc) salvageFile(path, salvage);
  if (saved)
    forEachEntry(*saved, [&](iXML& entry) {
      std::uint32_t id = 0;
      if (readId(entry.getAttribute("ID"), id))
        salvage.names.emplace(id, wideToUtf8(entry.getAttribute("Name")));
    });
  else
    salvageFile(backup, salvage);

  if (doc) {
    // The list parses: what it holds stays, only what is wrong is mended.
    list.currentUser = wideToUtf8(doc->getAttribute("CurrentUser"));
    parseBoolW(list.nowPlaying, doc->getAttribute("NowPlaying"));
    unsigned long next = list.nextId;
    parseULongW(next, doc->getAttribute("NextID"));
    if (next <= 0xFFFFFFFFul) list.nextId = std::uint32_t(next);
    forEachEntry(*doc, [&](iXML& entry) {
      std::uint32_t id = 0;
      if (readId(entry.getAttribute("ID"), id))
        list.headers.emplace(wideToUtf8(entry.getAttribute("Name")), id);
    });
    const std::size_t added = addUnlisted(list, onDisk, salvage);
    raiseNextId(list, onDisk);
    chooseCurrentUser(list, onDisk);
    debugPrint(
        "(WW) Profile list '%s' %s and its backup can't be used; the list is mended (%zu "
        "profile file(s) listed again, current user '%s')",
        path.c_str(), fault.c_str(), added, list.currentUser.c_str());
    return eListSource::kRepaired;
  }

  if (onDisk.empty()) {
    debugPrint("(EE) Profile list '%s' %s, its backup can't be read and no profile file is left",
               path.c_str(), fault.c_str());
    corrupted = true;
    return eListSource::kNone;
  }
  list.currentUser = salvage.currentUser;
  const std::size_t added = addUnlisted(list, onDisk, salvage);
  raiseNextId(list, onDisk);
  chooseCurrentUser(list, onDisk);
  debugPrint(
      "(WW) Profile list '%s' %s and its backup can't be read; %zu profile(s) found again "
      "from their files, current user '%s'",
      path.c_str(), fault.c_str(), added, list.currentUser.c_str());
  return eListSource::kRebuilt;
}

}  // namespace Engine::profileList
