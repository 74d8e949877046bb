// The engine's one file service. At start-up it indexes the data folder, the
// zip packs found there, and the user folder with its packs; every lookup goes
// through that index by the lower-cased relative name ("sys/settings.xml").
// Precedence, highest first: a loose user-folder file, an entry of a user-folder
// pack, an entry of a data-folder pack, a loose data file; among packs of one
// folder the pack whose relative name sorts later (byte order) wins.
// Files are written only into the user folder, always in the signed form, and
// names written, moved or deleted there never leave it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Engine/cSingleton.h"
#include "Engine/iFile.h"

namespace Engine {

// Decides from a pack's relative name (as found on disk) whether it is indexed.
using PackFilter = std::function<bool(const std::string& relativeName)>;

class iFileManager : public cSingleton<iFileManager> {
 public:
  virtual ~iFileManager() = default;

  // Full path of the data folder, "/"-separated, ending with "data/".
  virtual const std::wstring& getDataFolder() const = 0;
  // Full path of the user folder, ending with "/".
  virtual const std::wstring& getUserFolder() const = 0;
  // A disk file outside the index (path relative to the current folder or
  // absolute), opened read-write; create empties or creates it. Throws when it
  // cannot be opened. Not signed, not indexed.
  virtual iFile* openDiskFileW(const std::wstring& path, bool create) { return nullptr; }
  virtual bool diskFileExistsW(const std::wstring& path) = 0;
  // Appends the full paths of the files under `folder` (names beginning with
  // "." skipped, folders themselves never listed), in the system's order.
  virtual void listFolder(const std::wstring& folder, std::vector<std::wstring>& out,
                          bool recursive) = 0;
  // Moves a user-folder file to another user-folder name (see moveFile).
  virtual void moveFileW(const std::wstring& source, const std::wstring& target) = 0;
  virtual void copyFileW(const std::wstring& from, const std::wstring& to) = 0;
  virtual iFile* openDiskFile(const std::string& path, bool create) { return nullptr; }

  // An indexed file for reading (or, with the write bit, rewriting in place);
  // null with a debug-log line when the name is not indexed. Throws the file
  // classes' texts when an indexed file cannot be opened. The caller deletes it.
  // "\" is not turned into "/" here.
  virtual iFile* openRead(const std::string& name,
                          const std::uint32_t& access = kFileAccessRead) = 0;
  // Creates (create = true) or opens a user-folder file, signed; from then on
  // reads of the name go to it. Throws the engine error "Can't open file ..."
  // when it cannot be opened or the name would leave the user folder.
  virtual iFile* openWrite(const std::string& name, bool create = true) = 0;
  // Deletes a user-folder file; the entry it shadowed becomes visible again.
  // False when nothing was deleted (also for unsafe names).
  virtual bool deleteFile(const std::string& name) = 0;
  virtual bool fileExists(const std::string& name) = 0;
  virtual bool diskFileExists(const std::string& path) = 0;
  // Exact (not lower-cased) name of a user-folder entry.
  virtual bool isUserFile(const std::string& name) = 0;
  // Appends the index keys that begin with the lower-cased text (prefix) or
  // equal it (not prefix), in byte order.
  virtual void findFiles(const std::string& text, std::vector<std::string>& out, bool prefix) = 0;
  // Appends the plain files (not packs) of a user sub-folder, relative to it.
  virtual void listUserFolder(const std::string& subFolder, std::vector<std::string>& out) = 0;
  // Moves a user-folder file to another user-folder name, replacing the target
  // atomically: when the move fails, the old target is still there. Throws a
  // "File ... can't be moved into ..." text on failure. A resource loaded
  // under the target name is dropped as out of date, unless `keepCached` (the
  // caller wrote the file from that very resource).
  virtual void moveFile(const std::string& source, const std::string& target,
                        bool keepCached = false) = 0;
  // Copies an indexed file into the user folder (signed), replacing the target.
  virtual void copyFile(const std::string& from, const std::string& to) = 0;
};

// Text after the last "." lower-cased ("" without a "."); the "." may lie in a
// folder part ("a.b/c" gives "b/c").
std::string getExtension(const std::string& name);
// Text after the last "/" lower-cased, or the whole text lower-cased.
std::string getFileName(const std::string& path);
// Creates every folder before each "/" of the path, private to the user
// (0700); the text after the last "/" is never created. Failures are ignored.
void createFolderPath(const std::wstring& path);
void createFolderPathA(const std::string& path);

}  // namespace Engine
