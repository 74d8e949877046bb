#include "logic/profile/ProfileFiles.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "Engine/FileSeam.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/cError.h"
#include "Engine/cResource.h"
#include "Engine/iFileManager.h"

namespace Engine::profileFiles {

namespace {
constexpr const char* kTempSuffix = fileSeam::kReplaceSuffix;  // a file being written
}

bool readBytes(const std::string& name, std::string& bytes) {
  iFileManager* files = iFileManager::getInstance();
  if (!files || !files->fileExists(name)) return false;
  try {
    std::unique_ptr<iFile> file(files->openRead(name, kFileAccessRead));
    if (!file) return false;
    const std::uint32_t size = file->getSize();
    bytes.assign(size, '\0');
    bytes.resize(size ? file->read(bytes.data(), size) : 0);
    return true;
  } catch (...) {
    debugPrint("(WW) Profile file '%s' can't be read.", name.c_str());
    return false;
  }
}

bool exists(const std::string& name) {
  iFileManager* files = iFileManager::getInstance();
  return files && files->fileExists(name);
}

std::unique_ptr<cXML> openDocument(const std::string& name, std::string* whyNot) {
  if (whyNot) whyNot->clear();
  std::string bytes;
  if (!readBytes(name, bytes)) return nullptr;
  // An empty file is what a write cut short leaves: it holds no profile.
  if (bytes.empty()) return nullptr;
  auto doc = std::make_unique<cXML>(static_cast<XML_ParserStruct*>(nullptr));
  std::string error;
  if (!doc->parseText(bytes.data(), bytes.size(), error)) {
    if (whyNot) {
      *whyNot = error;
      return nullptr;
    }
    debugPrint("(WW) Profile file '%s' does not parse: %s", name.c_str(), error.c_str());
    return nullptr;
  }
  return doc;
}

void dropCached(const std::string& name) {
  if (resourceManagerHooks().dropResource) resourceManagerHooks().dropResource(name);
}

void replaceFile(const std::string& name, const std::string& bytes) {
  fileSeam::replaceWholeFile(name, bytes.data(), bytes.size());
}

void writeWithBackup(const std::string& name, const std::string& text, const DocumentCheck& check) {
  // The file's damage was said when it was read: one line says that the
  // save keeps its backup, with the reason again.
  std::string whyNot;
  auto current = openDocument(name, &whyNot);
  if (current && (!check || check(*current))) {
    copyOver(name, name + ".backup");
  } else if (exists(name)) {
    if (whyNot.empty())
      debugPrint("(WW) '%s' is damaged; its backup is kept.", name.c_str());
    else
      debugPrint("(WW) '%s' is damaged (it does not parse: %s); its backup is kept.", name.c_str(),
                 whyNot.c_str());
  }
  replaceFile(name, text);
}

bool copyOver(const std::string& from, const std::string& to) {
  std::string bytes;
  if (!readBytes(from, bytes)) return false;
  replaceFile(to, bytes);
  return true;
}

void removeStrayTemporaries(const std::string& folder) {
  iFileManager* files = iFileManager::getInstance();
  if (!files) return;
  std::vector<std::string> names;
  files->listUserFolder(folder, names);
  const std::string suffix = kTempSuffix;
  for (const std::string& name : names) {
    if (name.size() <= suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    if (files->deleteFile(folder + name))
      debugPrint("(WW) '%s%s' of a save cut short was removed.", folder.c_str(), name.c_str());
  }
}

namespace {
// The value of the file's String record `name`, or empty.
std::string recordOf(iXML& root, const char* name) {
  const int count = root.getChildCount();
  for (int i = 0; i < count; ++i) {
    iXML* child = nullptr;
    if (!root.getChildAt(i, child, nullptr) || !child) break;
    if (child->getAttributeUtf8("n") == name && child->getAttributeUtf8("t") == "String")
      return std::string(child->getAttributeUtf8("v"));
  }
  return {};
}
}  // namespace

std::string ownerOf(iXML& root) { return recordOf(root, kOwnerEntry); }

std::string guessOf(iXML& root) { return recordOf(root, kGuessEntry); }

namespace {

// The copies of the profile file `path` that hold its records: the file, its
// backup and the copies a damage kept aside.
std::vector<std::string> copiesOf(const std::string& path) {
  std::vector<std::string> copies{path, path + ".backup"};
  iFileManager* files = iFileManager::getInstance();
  if (!files) return copies;
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string kept = path.substr(folder.size()) + kKeptAsideSuffix;
  std::vector<std::string> names;
  files->listUserFolder(folder, names);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (name.compare(0, kept.size(), kept) != 0) continue;
    const std::string rest = name.substr(kept.size());
    if (!rest.empty() && (rest.size() < 2 || rest[0] != '.' ||
                          rest.find_first_not_of("0123456789", 1) != std::string::npos))
      continue;
    copies.push_back(folder + name);
  }
  return copies;
}

// What the copies of a profile file record of whose it is.
struct Records {
  std::string owner;  // as ownerOfFile says, guesses aside
  std::string guess;  // the first guess a copy records
  bool disputed = false;  // two sound copies record different owners
};

Records recordsOf(const std::string& path) {
  Records records;
  bool disagree = false;
  for (const std::string& name : copiesOf(path)) {
    std::string whyNot;
    auto doc = openDocument(name, &whyNot);
    if (!doc) continue;
    // A guess in any copy that reads makes the file's owner a guess: it only
    // keeps the file from being taken for a known player's, so even a damaged
    // copy's guess is heeded.
    if (records.guess.empty()) records.guess = guessOf(*doc);
    // The owner a backup or the file itself records counts; a copy a damage
    // kept aside does not, nor does a record in a damaged copy, nor a copy
    // that records none (the previous version's) either way.
    if (name != path && name != path + ".backup") continue;
    if (!damageIn(*doc).empty()) continue;
    const std::string recorded = ownerOf(*doc);
    if (recorded.empty()) continue;
    // Two sound copies that disagree: neither is believed.
    if (!records.owner.empty() && records.owner != recorded) disagree = true;
    records.owner = recorded;
  }
  if (disagree) records.owner.clear();
  records.disputed = disagree;
  return records;
}

}  // namespace

std::string ownerOfFile(const std::string& path) {
  // An owner recorded beside a guess, in the same copy or another, is no
  // known owner: this game never writes both, but the previous version keeps
  // the guess as a plain value and records the player it had on the file as
  // the owner, from the guess.
  Records records = recordsOf(path);
  return records.guess.empty() ? std::move(records.owner) : std::string();
}

namespace {
// The rendered store with a String record of the file added after the
// root's opening line (unchanged without that line).
std::string withRecord(const std::string& props, const char* name, const std::string& value) {
  const std::string open = "<props>\n";
  const std::size_t at = props.find(open);
  if (at == std::string::npos) return props;
  const std::string entry = "<p n=\"" + std::string(name) + "\" v=\"" +
                            attributeText(utf8StringToWide(value)) + "\" t=\"String\" />\n";
  return std::string(props).insert(at + open.size(), entry);
}
}  // namespace

bool isFileRecord(std::string_view type, std::string_view name) {
  return type == "String" && (name == kOwnerEntry || name == kGuessEntry || name == kDigestEntry);
}

std::string withOwner(const std::string& props, const std::string& owner) {
  return withRecord(props, kOwnerEntry, owner);
}

std::string withGuess(const std::string& props, const std::string& name) {
  return withRecord(props, kGuessEntry, name);
}

std::string guessedOwnerOfFile(const std::string& path) { return recordsOf(path).guess; }

bool ownerInDoubt(const std::string& path) {
  const Records records = recordsOf(path);
  return !records.guess.empty() || records.disputed;
}

void recordGuess(const std::string& path, const std::string& name) {
  for (const std::string& copy : {path, path + ".backup"}) {
    std::string bytes, error;
    if (!readBytes(copy, bytes) || bytes.empty()) continue;
    cXML doc(static_cast<XML_ParserStruct*>(nullptr));
    if (!doc.parseText(bytes.data(), bytes.size(), error) || !damageIn(doc).empty() ||
        !ownerOf(doc).empty() || !guessOf(doc).empty())
      continue;
    // The digest covers every entry: the root's goes, and a new one covers
    // the guess too. A digest entry (as one version wrote it) proves nothing
    // and goes as well.
    if (const std::size_t at = bytes.find(std::string("<p n=\"") + kDigestEntry + "\"");
        at != std::string::npos) {
      const std::size_t end = bytes.find('\n', at);
      if (end == std::string::npos) continue;
      bytes.erase(at, end + 1 - at);
    }
    const bool digested = !doc.getAttributeUtf8(kDigestAttribute).empty();
    if (digested) {
      const std::size_t at = bytes.find("<props ");
      const std::size_t end = at == std::string::npos ? at : bytes.find('>', at);
      if (end == std::string::npos) continue;
      bytes.replace(at, end + 1 - at, "<props>");
    }
    std::string text = withGuess(bytes, name);
    if (text == bytes) continue;  // not a value store this game writes
    if (digested) text = withDigest(text);
    dropCached(copy);
    replaceFile(copy, text);
  }
}

std::string setAside(const std::string& name) {
  std::string target = name + kUnclaimedSuffix;
  for (int n = 2; exists(target); ++n) target = name + kUnclaimedSuffix + std::to_string(n);
  try {
    if (!copyOver(name, target)) return {};
  } catch (...) {
    return {};
  }
  removeFile(name);
  return target;
}

std::string digestOf(iXML& root) {
  // FNV-1a over each entry's type, name and value, each ended by a zero, the
  // entries taken in byte order: their order in the file tells nothing.
  std::vector<std::array<std::string, 3>> entries;
  const int count = root.getChildCount();
  for (int i = 0; i < count; ++i) {
    iXML* child = nullptr;
    if (!root.getChildAt(i, child, nullptr) || !child) break;
    std::array<std::string, 3> entry{std::string(child->getAttributeUtf8("t")),
                                     std::string(child->getAttributeUtf8("n")),
                                     std::string(child->getAttributeUtf8("v"))};
    if (entry[0] == "String" && entry[1] == kDigestEntry) continue;
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end());
  std::uint64_t hash = 14695981039346656037ull;
  auto add = [&](std::string_view text) {
    for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    hash *= 1099511628211ull;
  };
  for (const auto& entry : entries)
    for (const std::string& part : entry) add(part);
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string withDigest(const std::string& text) {
  cXML doc(static_cast<XML_ParserStruct*>(nullptr));
  std::string error;
  if (!doc.parseText(text.data(), text.size(), error)) return text;
  const std::string open = "<props>";
  const std::size_t at = text.find(open);
  if (at == std::string::npos) return text;
  return std::string(text).replace(
      at, open.size(), "<props " + std::string(kDigestAttribute) + "=\"" + digestOf(doc) + "\">");
}

std::string entryText(const std::string& name, const std::string& tag, int number) {
  if (!name.empty()) return "'" + name + "'";
  return "the nameless <" + tag + "> element number " + std::to_string(number);
}

bool removeFile(const std::string& name) {
  iFileManager* files = iFileManager::getInstance();
  dropCached(name);
  return files && files->deleteFile(name);
}

namespace {
// The copy number of `name` among the copies keepCopy makes of `base`
// (`base` itself: 1, `base` + ".<n>": n), or 0 for another name.
long copyNumber(const std::string& name, const std::string& base) {
  if (name.size() < base.size() || asciiLower(name.substr(0, base.size())) != asciiLower(base))
    return 0;
  if (name.size() == base.size()) return 1;
  if (name[base.size()] != '.' || name.size() == base.size() + 1 || name.size() > base.size() + 10)
    return 0;
  long number = 0;
  for (std::size_t i = base.size() + 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    number = number * 10 + (name[i] - '0');
  }
  return number >= 2 ? number : 0;
}
}  // namespace

KeptCopy keepCopy(const std::string& path, const std::string& suffix) {
  std::string bytes;
  if (!readBytes(path, bytes)) return {};
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base = path.substr(folder.size()) + suffix;
  // The copies kept so far, by number (oldest first).
  std::map<long, std::string> copies;
  if (iFileManager* files = iFileManager::getInstance()) {
    std::vector<std::string> names;
    files->listUserFolder(asciiLower(folder), names);
    for (const std::string& name : names)
      if (const long number = copyNumber(name, base); number > 0)
        copies.emplace(number, folder + name);
  }
  for (const auto& [number, name] : copies) {
    std::string kept;
    if (readBytes(name, kept) && kept == bytes) return {name, {}};
  }
  // One past the highest number kept; never a name a file already has (one
  // whose number is too long to be counted, say), so no copy is written over.
  long next = copies.empty() ? 1 : copies.rbegin()->first + 1;
  const auto nameOf = [&](long number) {
    std::string name = folder + base;
    if (number != 1) name += '.' + std::to_string(number);
    return name;
  };
  while (exists(nameOf(next))) ++next;
  KeptCopy kept;
  kept.name = nameOf(next);
  try {
    replaceFile(kept.name, bytes);
  } catch (...) {
    return {};
  }
  for (auto it = copies.begin(); copies.size() + 1 > std::size_t(kKeptCopies); it = copies.erase(it))
    if (removeFile(it->second)) kept.dropped.push_back(it->second);
  return kept;
}

std::string keptCopyText(const KeptCopy& kept) {
  if (kept.name.empty()) return "the damaged file could not be kept aside";
  std::string text = "the damaged file is kept as '" + kept.name + "'";
  if (kept.dropped.empty()) return text;
  text += " (the oldest kept ";
  text += kept.dropped.size() == 1 ? "copy, " : "copies, ";
  for (std::size_t i = 0; i < kept.dropped.size(); ++i)
    text += (i ? ", '" : "'") + kept.dropped[i] + "'";
  text += kept.dropped.size() == 1 ? ", is" : ", are";
  text += " removed: " + std::to_string(kKeptCopies) + " are kept at most)";
  return text;
}

}  // namespace Engine::profileFiles
