#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Engine/iFile.h"

struct zlib_filefunc64_def_s;

namespace Engine {

using PackIoTable = zlib_filefunc64_def_s;

// Where an entry lies in its pack (offset in the central directory and entry
// number), recorded when the pack is indexed and used to reopen the entry
// without walking the directory again.
struct PackEntryPos {
  std::uint64_t directoryOffset = 0;
  std::uint64_t number = 0;
};

// One entry of a zip pack, opened for reading and decompressed as it is read.
// Opening throws an Engine::cError (and records the same text
// as the shared error text) when the pack cannot be opened, no entry lies at
// the position or the entry cannot be opened. `seek` moves within the entry's
// uncompressed data, clamped to [0, size], and returns the new position.
class cZipFile : public iFile {
 public:
  // `io` null: the engine's own file callbacks (UTF-8 names over stdio).
  cZipFile(const std::wstring& packPath, const std::string& entryName, const PackEntryPos& pos,
           const PackIoTable* io = nullptr);
  ~cZipFile() override;

  std::uint32_t getSize() override { return m_size; }
  std::int32_t seek(std::int32_t offset, std::uint32_t origin) override;
  std::uint32_t read(void* dest, std::uint32_t count) override;
  std::uint32_t write(const void*, std::uint32_t) override { return 0; }
  void close() override;

 private:
  void* m_pack = nullptr;  // unzFile with the entry open as its current file
  std::uint32_t m_size = 0;
  std::uint32_t m_position = 0;
  std::string m_reusePath;  // set when the pack handle may be reused after close
};

// The callbacks for the packs of a user folder: a pack is opened read-only
// below the folder through no link (pf::openBelow), so a pack swapped for a
// link while the game runs is refused, not followed. Handles opened this way
// are not kept for reuse.
class UserPackIo {
 public:
  // `root`: the user folder in UTF-8, ending in '/'.
  explicit UserPackIo(std::string root);
  ~UserPackIo();
  UserPackIo(const UserPackIo&) = delete;
  UserPackIo& operator=(const UserPackIo&) = delete;
  const PackIoTable* table() const { return m_table.get(); }

 private:
  std::string m_root;
  std::unique_ptr<PackIoTable> m_table;
};

// Closes the pack handles kept open for reuse (the file manager does when it
// goes; a pack replaced on disk is only seen after that).
void closeIdlePacks();

// Pack listing, used by the file manager to index a pack. `openPack` throws
// the wide text "<path> is cannot be opened." when the pack cannot be opened.
void* openPack(const std::wstring& packPath, const PackIoTable* io = nullptr);
// False for an empty pack; false after a debug-log line on any other error.
bool findFirstPackEntry(void* pack, std::string* name);
// False after the last entry; throws an engine error when stepping fails.
bool findNextPackEntry(void* pack, std::string* name);
// Position of the entry selected by the last find.
bool getPackEntryPos(void* pack, PackEntryPos* pos);
// Throws the engine error "Error has occurred while closing zip find." on failure.
void closePack(void* pack);

// Lists a whole pack: calls `onEntry` with every entry's stored name and
// position, in archive order; folder entries are passed too. Throws like the
// calls above.
void listPack(const std::wstring& packPath, const PackIoTable* io,
              const std::function<void(const std::string& name, const PackEntryPos& pos)>& onEntry);

}  // namespace Engine
