// Zip packs through minizip, with the engine's own stdio callbacks so that the
// pack path (UTF-8 on disk) may hold any character. An entry is reopened by its
// stored directory position; seeking forward decompresses and discards,
// seeking backward reopens the entry and skips from its start.
#include "file/cZipFile.h"

#include <unzip.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "Engine/EngineErrors.h"
#include "Engine/LoadProfiler.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Platform/pfFiles.h"

namespace Engine {

namespace {

// Maps minizip's mode bits to an fopen mode. Reading is tested first, then "existing" before
// "create"; a mode that fits none, or a null name, gives null, which minizip takes as a failed
// open.
voidpf ZCALLBACK packOpen(voidpf, const void* filename, int mode) {
  const char* how = nullptr;
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ)
    how = "rb";
  else if (mode & ZLIB_FILEFUNC_MODE_EXISTING)
    how = "r+b";
  else if (mode & ZLIB_FILEFUNC_MODE_CREATE)
    how = "wb";
  if (!filename || !how) return nullptr;
  return std::fopen(static_cast<const char*>(filename), how);
}

// Reads a pack of the user folder (the opaque pointer) without following a
// link on the way; nothing else is opened.
voidpf ZCALLBACK userPackOpen(voidpf opaque, const void* filename, int mode) {
  const auto* root = static_cast<const std::string*>(opaque);
  const char* path = static_cast<const char*>(filename);
  if (!root || !path || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
    return nullptr;
  // The path must begin with the root, and only the rest is passed on: with root "/u/", the path
  // "/u/a.pak" opens "a.pak" below it.
  if (std::strncmp(path, root->c_str(), root->size()) != 0) return nullptr;
  const int fd = pf::openBelow(*root, path + root->size(), pf::kOpenRead);
  if (fd < 0) return nullptr;
  FILE* stream = ::fdopen(fd, "rb");
  // fdopen takes the descriptor over only on success, so on failure it is closed here.
  if (!stream) pf::closeFile(fd);
  return stream;
}

uLong ZCALLBACK packRead(voidpf, voidpf stream, void* buf, uLong size) {
  return static_cast<uLong>(std::fread(buf, 1, size, static_cast<FILE*>(stream)));
}

uLong ZCALLBACK packWrite(voidpf, voidpf stream, const void* buf, uLong size) {
  return static_cast<uLong>(std::fwrite(buf, 1, size, static_cast<FILE*>(stream)));
}

ZPOS64_T ZCALLBACK packTell(voidpf, voidpf stream) {
  off_t at = ::ftello(static_cast<FILE*>(stream));
  return at < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(at);
}

long ZCALLBACK packSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  int whence = SEEK_SET;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) whence = SEEK_CUR;
  if (origin == ZLIB_FILEFUNC_SEEK_END) whence = SEEK_END;
  return ::fseeko(static_cast<FILE*>(stream), static_cast<off_t>(offset), whence) == 0 ? 0 : -1;
}

int ZCALLBACK packClose(voidpf, voidpf stream) { return std::fclose(static_cast<FILE*>(stream)); }

int ZCALLBACK packError(voidpf, voidpf stream) { return std::ferror(static_cast<FILE*>(stream)); }

zlib_filefunc64_def defaultIo() {
  zlib_filefunc64_def io{};
  io.zopen64_file = packOpen;
  io.zread_file = packRead;
  io.zwrite_file = packWrite;
  io.ztell64_file = packTell;
  io.zseek64_file = packSeek;
  io.zclose_file = packClose;
  io.zerror_file = packError;
  io.opaque = nullptr;
  return io;
}

}  // namespace

// Copies the default table and swaps only the open callback, so reading and seeking work as for
// other packs. opaque keeps the address of m_root, so this object must stay alive and in place
// while the table is in use.
UserPackIo::UserPackIo(std::string root)
    : m_root(std::move(root)), m_table(std::make_unique<PackIoTable>(defaultIo())) {
  m_table->zopen64_file = userPackOpen;
  m_table->opaque = &m_root;
}

UserPackIo::~UserPackIo() = default;

namespace {

unzFile openZip(const std::string& path, const PackIoTable* io) {
  // minizip copies the table on opening, so a local one is enough.
  zlib_filefunc64_def table = io ? *io : defaultIo();
  return unzOpen2_64(path.c_str(), &table);
}

// Opening a pack reads its end records through many small seeks and reads,
// which costs more than most entries do. Packs closed by entries opened with
// the default callbacks are kept open here and handed to the next entry of the
// same pack; packs never change while the game runs.
constexpr std::size_t kIdlePackHandles = 8;  // packs kept open for reuse
// New handles go to the back, so the front is the one idle longest. The destructor closes what is
// left at exit.
struct IdlePacks : std::vector<std::pair<std::string, unzFile>> {
  ~IdlePacks() {
    for (auto& entry : *this) unzClose(entry.second);
  }
};
IdlePacks g_idlePacks;

unzFile takeIdlePack(const std::string& path) {
  for (auto it = g_idlePacks.begin(); it != g_idlePacks.end(); ++it) {
    if (it->first == path) {
      unzFile zip = it->second;
      // The handle leaves the pool, so no two open entries share it: a minizip handle has a single
      // current entry and read position.
      g_idlePacks.erase(it);
      return zip;
    }
  }
  return nullptr;
}

// Two entries of one pack open at once can leave two handles with the same path; both are kept.
// With 8 handles held, a ninth closes the one idle longest.
void keepIdlePack(const std::string& path, unzFile zip) {
  if (g_idlePacks.size() >= kIdlePackHandles) {
    unzClose(g_idlePacks.front().second);
    g_idlePacks.erase(g_idlePacks.begin());
  }
  g_idlePacks.emplace_back(path, zip);
}

[[noreturn]] void fail(const std::string& text) {
  getErrorText() = text;
  throw cError(text);
}

bool currentName(unzFile zip, std::string* name) {
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return false;
  // The first call gave the length, the second fills the buffer; the spare byte leaves room for a
  // terminator.
  std::vector<char> buffer(info.size_filename + 1, '\0');
  if (unzGetCurrentFileInfo64(zip, &info, buffer.data(), static_cast<uLong>(buffer.size()), nullptr,
                              0, nullptr, 0) != UNZ_OK)
    return false;
  name->assign(buffer.data(), info.size_filename);
  return true;
}

}  // namespace

cZipFile::cZipFile(const std::wstring& packPath, const std::string& entryName,
                   const PackEntryPos& pos, const PackIoTable* io) {
  const std::string path = wideToUtf8(packPath);
  // Only packs with the default callbacks use the pool, in both directions: m_reusePath stays
  // empty for the others, and close then really closes them.
  unzFile zip = io ? nullptr : takeIdlePack(path);
  if (!zip) zip = openZip(path, io);
  if (!zip) fail("Cant't open pack file '" + path + "'");
  // Goes straight to the directory record noted when the pack was listed, without a search by
  // name; entryName serves just the messages.
  unz64_file_pos filePos{pos.directoryOffset, pos.number};
  if (unzGoToFilePos64(zip, &filePos) != UNZ_OK) {
    unzClose(zip);
    fail("Cant't find file '" + entryName + "' in the '" + path + "' pack.");
  }
  unz_file_info64 info{};
  // The size is held in 32 bits, so a larger entry is refused. The handle is closed on failure
  // here because no destructor runs after a throwing constructor.
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
      info.uncompressed_size > 0xFFFFFFFFull || unzOpenCurrentFile(zip) != UNZ_OK) {
    unzClose(zip);
    fail("Cant't open file '" + entryName + "' in the '" + path + "' pack.");
  }
  m_pack = zip;
  m_size = static_cast<std::uint32_t>(info.uncompressed_size);
  if (!io) m_reusePath = path;
}

cZipFile::~cZipFile() { close(); }

void cZipFile::close() {
  if (!m_pack) return;
  // The entry is closed before the handle is pooled, so the next user finds no open entry on it.
  unzCloseCurrentFile(m_pack);
  if (m_reusePath.empty())
    unzClose(m_pack);
  else
    keepIdlePack(m_reusePath, m_pack);
  m_pack = nullptr;
}

// Runs when a cFileManager is destroyed. Clearing the list keeps the pool's destructor from
// closing the same handles again.
void closeIdlePacks() {
  for (auto& [path, zip] : g_idlePacks) unzClose(zip);
  g_idlePacks.clear();
}

std::uint32_t cZipFile::read(void* dest, std::uint32_t count) {
  if (!m_pack || count == 0) return 0;
  const std::int64_t start = getCurrentTimeMs();
  // minizip reads at most an unsigned int per call; a pack entry is below 4 GiB.
  int got = unzReadCurrentFile(m_pack, dest, count);
  const std::uint32_t n = got > 0 ? static_cast<std::uint32_t>(got) : 0;
  m_position += n;
  LoadProfile& p = loadProfiler();
  p.readCount += 1;
  p.readTime += static_cast<std::uint32_t>(getCurrentTimeMs() - start);
  p.readSize += count;
  return n;
}

// Clamps the target to 0..m_size and returns the position reached. kSeekEnd subtracts the offset:
// size 100 with offset 10 targets 90. The sums are 64-bit, so they can't wrap before the clamp.
std::int32_t cZipFile::seek(std::int32_t offset, std::uint32_t origin) {
  if (!m_pack) return 0;
  std::int64_t target = m_position;
  if (origin == kSeekSet)
    target = offset;
  else if (origin == kSeekCur)
    target = static_cast<std::int64_t>(m_position) + offset;
  else if (origin == kSeekEnd)
    target = static_cast<std::int64_t>(m_size) - offset;
  if (target < 0) target = 0;
  if (target > m_size) target = m_size;
  if (target < m_position) {
    // Compressed data can't be read backwards. From 50000 back to 20000 the entry restarts at 0,
    // and the loop below discards 16384 and then 3616 bytes.
    unzCloseCurrentFile(m_pack);
    m_position = 0;
    if (unzOpenCurrentFile(m_pack) != UNZ_OK) {
      close();
      return 0;
    }
  }
  char scratch[16384];
  while (m_position < target) {
    const auto want = static_cast<unsigned>(
        std::min<std::int64_t>(static_cast<std::int64_t>(sizeof scratch), target - m_position));
    const int got = unzReadCurrentFile(m_pack, scratch, want);
    // Damaged or early-ending data stops the skip, and the position returned then falls short of
    // the target.
    if (got <= 0) break;
    m_position += static_cast<std::uint32_t>(got);
  }
  return static_cast<std::int32_t>(m_position);
}

// The caller closes the returned handle with closePack; it doesn't come from the idle pool.
void* openPack(const std::wstring& packPath, const PackIoTable* io) {
  unzFile zip = openZip(wideToUtf8(packPath), io);
  if (!zip) throw cError(packPath + L" is cannot be opened.");
  return zip;
}

// An error at the start is logged and looks like an empty pack. In findNextPackEntry an error
// throws instead, so a listing that breaks half-way is not taken for complete.
bool findFirstPackEntry(void* pack, std::string* name) {
  const int rc = unzGoToFirstFile(pack);
  if (rc == UNZ_END_OF_LIST_OF_FILE) return false;
  if (rc != UNZ_OK) {
    debugPrint("(EE) Pack finder raise error during begin of search.");
    return false;
  }
  if (!currentName(pack, name)) {
    debugPrint(
        "(EE) Pack finder raise error during begin of search. (File name can't be obtained.)");
    return false;
  }
  return true;
}

bool findNextPackEntry(void* pack, std::string* name) {
  const int rc = unzGoToNextFile(pack);
  if (rc == UNZ_END_OF_LIST_OF_FILE) return false;
  if (rc != UNZ_OK) throw cError("Pack finder raise error during search.");
  if (!currentName(pack, name))
    throw cError("Pack finder raise error during search. (File name can't be obtained.)");
  return true;
}

bool getPackEntryPos(void* pack, PackEntryPos* pos) {
  unz64_file_pos p{};
  if (unzGetFilePos64(pack, &p) != UNZ_OK) return false;
  pos->directoryOffset = p.pos_in_zip_directory;
  pos->number = p.num_of_file;
  return true;
}

void closePack(void* pack) {
  if (unzClose(pack) != UNZ_OK) throw cError("Error has occurred while closing zip find.");
}

void listPack(const std::wstring& packPath, const PackIoTable* io,
              const std::function<void(const std::string&, const PackEntryPos&)>& onEntry) {
  void* pack = openPack(packPath, io);
  try {
    std::string name;
    bool more = findFirstPackEntry(pack, &name);
    while (more) {
      PackEntryPos pos;
      // An entry without a position couldn't be reopened later, so it is left out.
      if (getPackEntryPos(pack, &pos)) onEntry(name, pos);
      more = findNextPackEntry(pack, &name);
    }
  } catch (...) {
    // Calls unzClose directly, because closePack can throw and would replace the error on its way.
    // closePack stands outside the try, so its own throw doesn't close the pack twice.
    unzClose(pack);
    throw;
  }
  closePack(pack);
}

}  // namespace Engine
