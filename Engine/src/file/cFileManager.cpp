// How the index is built: the data folder's loose files first, then its packs
// in ascending byte order of their relative names, each entry replacing what
// was there (so a pack entry overrides a loose file, and the later pack wins).
// That index becomes the base index. The user folder's loose files then form
// the live index, its packs are read into the base index (outranking the data
// folder), and every base entry the user folder does not hold is added. The
// base index is kept so that deleting a user file brings back what it shadowed.
//
// Keys are lower-cased (ASCII) relative names with "/"; the entry keeps the
// name's letter case as found on disk, since the file system is case-sensitive.
#include "file/cFileManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Engine/EngineErrors.h"
#include "Engine/LoadProfiler.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/cXML.h"
#include "Platform/pfFiles.h"
#include "file/AppFolderName.h"
#include "file/cCryptFile.h"
#include "file/cRealFile.h"

namespace Engine {

namespace {

constexpr std::uint32_t kMoveChunk = 131072;  // bytes per piece when a move must copy

}  // namespace

// Takes what follows the last dot, lower-cased: "Maps/Town.PAK" gives "pak". The constructor
// lower-cases m_packExtension too, so packs are recognised whatever their letter case.
std::string getExtension(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : asciiLower(name.substr(dot + 1));
}

// A path that ends in "/" gives an empty name, which is how readPack tells folder entries from
// files.
std::string getFileName(const std::string& path) {
  const auto slash = path.rfind('/');
  return asciiLower(slash == std::string::npos ? path : path.substr(slash + 1));
}

void createFolderPathA(const std::string& path) {
  // Folders the program creates are private to the user; existing ones keep
  // their own permissions.
  pf::makeFoldersFor(path);
}

void createFolderPath(const std::wstring& path) { createFolderPathA(wideToUtf8(path)); }

bool cFileManager::isSafeUserName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  std::size_t start = 0;
  // Whole segments are compared, so "a/..b" passes while "a/../b" fails; "a//b" and "a/" fail on
  // an empty segment. A NUL is refused because C string calls would stop there and act on a
  // shorter name.
  for (;;) {
    const std::size_t end = name.find('/', start);
    const std::string segment = name.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (segment.find('\0') != std::string::npos) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

cFileManager::cFileManager(const std::wstring& rootFolder, const std::string& packExtension,
                           PackFilter packFilter)
    : m_packExtension(asciiLower(packExtension)), m_packFilter(std::move(packFilter)) {
  resetLoadProfile();
  const std::int64_t start = getCurrentTimeMs();

  m_dataFolder = forwardSlashes(rootFolder);
  if (!m_dataFolder.empty() && m_dataFolder.back() != L'/') m_dataFolder += L'/';
  m_dataFolder += L"data/";
  m_dataFolder8 = wideToUtf8(m_dataFolder);

  std::vector<std::string> names;
  scanFolder(m_dataFolder, names, true);
  // Without its data there is no game to start (the program copied alone).
  if (names.empty()) throw cError(L"No game data in \"" + m_dataFolder + L"\".");
  registerNames(names, "");
  for (const std::string& pack : m_packs) readPack(m_index, m_dataFolder, pack, 1);

  m_userFolder = forwardSlashes(getSpecialFolderPath());
  if (!m_userFolder.empty() && m_userFolder.back() != L'/') m_userFolder += L'/';
  m_userFolder += readAppFolderName() + L"/";
  m_userFolder8 = wideToUtf8(m_userFolder);
  // Must exist before the user packs are read: until then packIo(0) returns null, which selects
  // the default callbacks, and those follow links.
  m_userPackIo = std::make_unique<UserPackIo>(m_userFolder8);
  createFolderPath(m_userFolder);

  // m_packs still holds the data folder's packs; without this clear the second loop would look for
  // them in the user folder.
  m_packs.clear();
  m_baseIndex = std::move(m_index);
  m_index.clear();
  names.clear();
  scanFolder(m_userFolder, names, true, true);
  registerNames(names, kUserContainer);
  for (const std::string& pack : m_packs) readPack(m_baseIndex, m_userFolder, pack, 0);
  // emplace leaves existing keys alone, so loose user files win. If "a.txt" is loose in both
  // folders and also in a user pack, m_index names the loose user file and m_baseIndex the pack
  // entry.
  for (const auto& [key, entry] : m_baseIndex) m_index.emplace(key, entry);

  loadProfiler().fileManagerTime = static_cast<std::uint32_t>(getCurrentTimeMs() - start);
}

// The idle pool is global, not a member, so it is emptied here. Entries still open are unaffected,
// as their handles were taken out of the pool.
cFileManager::~cFileManager() { closeIdlePacks(); }

// Null stands for the default callbacks and also lets cZipFile take and return idle handles. Packs
// of the user folder get their own table and so stay out of the pool.
const PackIoTable* cFileManager::packIo(std::int32_t inDataFolder) const {
  return inDataFolder || !m_userPackIo ? nullptr : m_userPackIo->table();
}

void cFileManager::scanFolder(const std::wstring& folder, std::vector<std::string>& out,
                              bool recursive, bool user) {
  std::vector<std::wstring> paths;
  listEntries(folder, paths, recursive, user);
  // listEntries adds a "/" when the folder lacks one, so the prefix to cut is one longer then: for
  // "/g/data" it is 8, and "/g/data/x/a.txt" becomes "x/a.txt".
  std::size_t skip = folder.size();
  if (!folder.empty() && folder.back() != L'/') ++skip;
  for (const std::wstring& p : paths) out.push_back(wideToUtf8(p.substr(skip)));
}

// Splits scanned names: packs go to m_packs under their disk name for readPack to open, the rest
// into m_index. Names that differ only in letter case share a key, and the last one stays.
void cFileManager::registerNames(const std::vector<std::string>& names,
                                 const std::string& container) {
  for (const std::string& name : names) {
    if (getExtension(name) == m_packExtension) {
      m_packs.insert(name);
      continue;
    }
    FileIndexEntry& e = m_index[asciiLower(name)];
    e.container = container;
    e.inDataFolder = container != kUserContainer ? 1 : 0;
    e.diskName = name;
    e.pos = {};
  }
}

// Adds a pack's entries to target, over those already there under the same key. A pack that the
// filter turns down leaves target as it was.
void cFileManager::readPack(Index& target, const std::wstring& baseFolder,
                            const std::string& packName, std::int32_t inDataFolder) {
  if (m_packFilter && !m_packFilter(packName)) return;
  // Entries are collected first, so a pack that fails half-way adds nothing.
  Index found;
  try {
    listPack(baseFolder + utf8StringToWide(packName), packIo(inDataFolder),
             [&](const std::string& name, const PackEntryPos& pos) {
               std::string key = asciiLower(name);
               if (getFileName(key).empty()) return;  // a folder entry
               FileIndexEntry& e = found[key];
               e.container = packName;
               e.inDataFolder = inDataFolder;
               e.diskName = name;
               e.pos = pos;
             });
  } catch (const cError& error) {
    debugPrint("(EE) Pack '%s' skipped: %s", packName.c_str(), error.what());
    return;
  }
  for (auto& [key, entry] : found) target[key] = std::move(entry);
}

// The pointer refers into m_index. It stays valid while the key is indexed, but a write, move or
// delete of that name changes or erases the entry behind it.
const FileIndexEntry* cFileManager::findEntry(const std::string& name) const {
  auto it = m_index.find(asciiLower(name));
  return it == m_index.end() ? nullptr : &it->second;
}

// Picks the source by the entry's container and returns a new file that the caller must delete. An
// unindexed name gives null, while an indexed one that can't be opened throws. Loose files are
// wrapped in cCryptFile, so signed content comes out plain; pack entries are not, and access has
// no effect on them.
iFile* cFileManager::openRead(const std::string& name, const std::uint32_t& access) {
  const std::int64_t start = getCurrentTimeMs();
  const std::string key = asciiLower(name);
  auto it = m_index.find(key);
  if (it == m_index.end()) {
    debugPrint("(WW) File '%s' not found.", key.c_str());
    return nullptr;
  }
  const FileIndexEntry& e = it->second;
  iFile* result = nullptr;
  // The user marker has to be tested before the non-empty case, which would take "#common#" for a
  // pack name.
  if (e.container == kUserContainer && (access & kFileAccessWrite)) {
    // Rewriting a user file in place goes through no link either.
    result = new cCryptFile(openUserFile(e.diskName, access, false));
  } else if (e.container == kUserContainer) {
    // Read without following a link anywhere on the way.
    result = new cCryptFile(openUserFile(e.diskName, access, false));
  } else if (!e.container.empty()) {
    const std::wstring& base = e.inDataFolder ? m_dataFolder : m_userFolder;
    result = new cZipFile(base + utf8StringToWide(e.container), key, e.pos, packIo(e.inDataFolder));
  } else {
    result = new cCryptFile(
        new cRealFile(m_dataFolder + utf8StringToWide(e.diskName), access, kFileOpenExisting));
  }
  LoadProfile& p = loadProfiler();
  p.openTime += static_cast<std::uint32_t>(getCurrentTimeMs() - start);
  p.openCount += 1;
  return result;
}

// Translates the engine's access bits into pf flags and hands the descriptor to a new cRealFile,
// which closes it. With create a missing file is made and an existing one emptied.
cRealFile* cFileManager::openUserFile(const std::string& relative, std::uint32_t access,
                                      bool create) {
  unsigned how = 0;
  if (access & kFileAccessRead) how |= pf::kOpenRead;
  if (access & kFileAccessWrite) how |= pf::kOpenWrite;
  if (create) how |= pf::kOpenCreate | pf::kOpenTruncate;
  bool replacedLink = false;
  const int fd = pf::openBelow(m_userFolder8, relative, how, &replacedLink);
  if (replacedLink)
    debugPrint("(WW) A link on the way to '%s' in the user folder was replaced by the game's own.",
               relative.c_str());
  if (fd < 0) {
    debugPrint("(EE) '%s' in the user folder can't be opened: %s", relative.c_str(),
               std::strerror(errno));
    throw cError(L"Can't open file \"" + m_userFolder + utf8StringToWide(relative) + L"\".");
  }
  return cRealFile::adopt(fd);
}

iFile* cFileManager::openWrite(const std::string& name, bool create) {
  const std::string key = asciiLower(forwardSlashes(name));
  if (!isSafeUserName(key)) {
    debugPrint("(EE) Refused to write '%s': the name leaves the user folder.", name.c_str());
    throw cError(L"Can't open file \"" + m_userFolder + utf8StringToWide(key) + L"\".");
  }
  // Read access is asked for as well because cCryptFile tests the signature before it writes.
  cRealFile* real = openUserFile(key, kFileAccessRead | kFileAccessWrite, create);
  // Indexed only once the open has succeeded, so a throw leaves the old entry. A data file of the
  // same name is shadowed from here on, while m_baseIndex still has it.
  FileIndexEntry& e = m_index[key];
  e = FileIndexEntry{kUserContainer, 0, key, {}};
  return new cCryptFile(real);
}

bool cFileManager::deleteFile(const std::string& name) {
  if (!isSafeUserName(name)) return false;
  const std::string key = asciiLower(name);
  auto it = m_index.find(key);
  const bool indexedUser = it != m_index.end() && it->second.container == kUserContainer;
  // An indexed file is removed under its letter case on disk; for any other name the caller's
  // spelling is all there is.
  const std::string diskName = indexedUser ? it->second.diskName : name;
  // Refuses when a folder on the way is a link.
  if (!pf::removeBelow(m_userFolder8, diskName)) return false;
  // Reached only when the removal succeeded, so a false result leaves the index as it was. After
  // deleting a user copy of "cfg.xml" the name resolves to the data file again; with no base entry
  // it leaves the index.
  if (indexedUser) {
    auto base = m_baseIndex.find(key);
    if (base != m_baseIndex.end())
      it->second = base->second;
    else
      m_index.erase(it);
  }
  return true;
}

bool cFileManager::fileExists(const std::string& name) {
  return m_index.count(asciiLower(name)) != 0;
}

bool cFileManager::isUserFile(const std::string& name) {
  auto it = m_index.find(name);
  return it != m_index.end() && it->second.container == kUserContainer;
}

// The index is sorted, so names that share a prefix are neighbours: for "ui/" the walk yields
// "ui/a" and "ui/b" and stops at "uj". Results are lower-cased keys, appended to out; an empty
// text with prefix set matches every name.
void cFileManager::findFiles(const std::string& text, std::vector<std::string>& out, bool prefix) {
  const std::string t = asciiLower(text);
  for (auto it = m_index.lower_bound(t); it != m_index.end(); ++it) {
    if (it->first.compare(0, t.size(), t) != 0) break;
    if (prefix || it->first.size() == t.size()) out.push_back(it->first);
  }
}

void cFileManager::listFolder(const std::wstring& folder, std::vector<std::wstring>& out,
                              bool recursive) {
  listEntries(folder, out, recursive, false);
}

// Appends full paths to what out already holds. A folder that can't be listed adds nothing and
// raises no error.
void cFileManager::listEntries(const std::wstring& folder, std::vector<std::wstring>& out,
                               bool recursive, bool user) {
  std::wstring base = folder;
  if (!base.empty() && base.back() != L'/') base += L'/';
  const std::string base8 = wideToUtf8(base);
  std::vector<pf::FolderEntry> entries;
  if (!pf::listFolder(base8, entries)) return;
  using Kind = pf::FolderEntry::Kind;
  for (const pf::FolderEntry& entry : entries) {
    if (entry.name[0] == '.') continue;
    if (entry.kind == Kind::Folder) {
      if (recursive) listEntries(base + utf8StringToWide(entry.name), out, true, user);
      continue;
    }
    const bool link = entry.kind == Kind::LinkToFile || entry.kind == Kind::OtherLink;
    if (user && link) {
      debugPrint("(WW) '%s' in the user folder is a link; it is not read.",
                 (base8 + entry.name).c_str());
      continue;
    }
    // A link counts as the file it names; links to folders are not followed,
    // so a link loop cannot recurse forever.
    if (entry.kind != Kind::File && entry.kind != Kind::LinkToFile) continue;
    out.push_back(base + utf8StringToWide(entry.name));
  }
}

void cFileManager::listUserFolder(const std::string& subFolder, std::vector<std::string>& out) {
  const std::wstring folder = m_userFolder + utf8StringToWide(subFolder);
  std::vector<std::wstring> paths;
  listEntries(folder, paths, false, true);
  for (const std::wstring& p : paths) out.push_back(wideToUtf8(p.substr(folder.size())));
  std::erase_if(out, [&](const std::string& s) { return getExtension(s) == m_packExtension; });
}

void cFileManager::copyFile(const std::string& from, const std::string& to) {
  if (!fileExists(from)) return;
  std::unique_ptr<iFile> source(openRead(from, kFileAccessRead));
  if (!source) return;
  const std::uint32_t size = source->getSize();
  std::vector<unsigned char> buffer(size);
  const std::uint32_t got = size ? source->read(buffer.data(), size) : 0;
  // The source is read whole and closed before openWrite empties the target, so copying a name
  // onto itself keeps the content.
  source.reset();
  std::unique_ptr<iFile> target(openWrite(to, true));
  target->write(buffer.data(), got);
}

void cFileManager::copyFileW(const std::wstring& from, const std::wstring& to) {
  copyFile(wideToUtf8(from), wideToUtf8(to));
}

void cFileManager::moveFile(const std::string& source, const std::string& target, bool keepCached) {
  const std::string t = asciiLower(forwardSlashes(target));
  const std::string src = forwardSlashes(source);
  auto failure = [&](const std::string& why) {
    return cError("File \"" + source + "\" can't be moved into \"" + target + "\".\n" + why);
  };
  if (!isSafeUserName(src) || !isSafeUserName(t))
    throw failure("The name leaves the user folder.\n");

  auto srcIt = m_index.find(asciiLower(src));
  const bool srcIndexed = srcIt != m_index.end() && srcIt->second.container == kUserContainer;
  const std::string srcName = srcIndexed ? srcIt->second.diskName : src;
  const auto systemText = [] { return std::string(std::strerror(errno)) + "\n"; };

  // The rename replaces the target atomically, so the old target survives
  // any failure. Across file systems the content is copied into a temporary
  // beside the target, which then replaces it the same way.
  bool replacedLink = false;
  // errno is read right after a failed call: EXDEV, a rename across file systems, leads to the
  // copy below, and anything else is thrown.
  const bool moved = pf::replaceBelow(m_userFolder8, srcName, t, &replacedLink);
  if (!moved && errno != EXDEV) throw failure(systemText());
  if (!moved) {
    const std::string tmp = t + ".moving";
    try {
      // Plain cRealFile objects, so the stored bytes are copied as they are, signature and
      // scrambling included.
      const std::unique_ptr<cRealFile> in(openUserFile(srcName, kFileAccessRead, false));
      const std::unique_ptr<cRealFile> out(openUserFile(tmp, kFileAccessWrite, true));
      std::uint32_t left = in->getSize();
      std::vector<unsigned char> buffer(kMoveChunk);
      // A 300000-byte file goes in pieces of 131072, 131072 and 37856. A short read or write
      // counts as a failure, so a cut-off copy doesn't replace the target.
      while (left) {
        const std::uint32_t chunk = std::min(left, kMoveChunk);
        const std::uint32_t got = in->read(buffer.data(), chunk);
        if (got != chunk || out->write(buffer.data(), got) != got) throw failure(systemText());
        left -= chunk;
      }
    } catch (const cError& error) {
      pf::removeBelow(m_userFolder8, tmp);
      const std::string text = error.text();
      // A text that starts this way was built by failure and is passed on as it is; one from
      // openUserFile is wrapped first.
      if (text.rfind("File \"", 0) == 0) throw;
      throw failure(text + "\n");
    }
    if (!pf::replaceBelow(m_userFolder8, tmp, t, &replacedLink)) {
      // Taken first, since removing the temporary can overwrite errno.
      const std::string why = systemText();
      pf::removeBelow(m_userFolder8, tmp);
      throw failure(why);
    }
  }
  if (replacedLink)
    debugPrint("(WW) A link on the way to '%s' in the user folder was replaced by the game's own.",
               t.c_str());

  // A renamed source is gone: its name shows what it shadowed again.
  if (moved && srcIndexed && srcIt->first != t) {
    // srcIt is still valid, as nothing has touched m_index since the lookup.
    auto base = m_baseIndex.find(srcIt->first);
    if (base != m_baseIndex.end())
      srcIt->second = base->second;
    else
      m_index.erase(srcIt);
  }
  // Also covers a move that only changes letter case: the key is the same, and the disk name
  // becomes the lower-cased one.
  m_index[t] = FileIndexEntry{kUserContainer, 0, t, {}};
  // A resource loaded under the target name is out of date now.
  if (!keepCached && resourceManagerHooks().dropResource) resourceManagerHooks().dropResource(t);
}

void cFileManager::moveFileW(const std::wstring& source, const std::wstring& target) {
  moveFile(wideToUtf8(source), wideToUtf8(target));
}

// Takes a disk path outside the index and gives its bytes raw, without cCryptFile.
// createFolderPathA runs even when create is false, and a file that can't be opened throws.
iFile* cFileManager::openDiskFile(const std::string& path, bool create) {
  const std::string p = forwardSlashes(path);
  createFolderPathA(p);
  return new cRealFile(p, kFileAccessRead | kFileAccessWrite,
                       create ? kFileCreateAlways : kFileOpenExisting);
}

iFile* cFileManager::openDiskFileW(const std::wstring& path, bool create) {
  const std::wstring p = forwardSlashes(path);
  createFolderPath(p);
  return new cRealFile(p, kFileAccessRead | kFileAccessWrite,
                       create ? kFileCreateAlways : kFileOpenExisting);
}

bool cFileManager::diskFileExists(const std::string& path) { return pf::canOpenForReading(path); }

bool cFileManager::diskFileExistsW(const std::wstring& path) {
  return pf::canOpenForReading(wideToUtf8(path));
}

}  // namespace Engine
