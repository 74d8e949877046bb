// Files below a trusted folder, reached without following symbolic links.
//
// The folder given as `root` is opened as it stands (where the user keeps the
// game's folder is the user's choice). Every folder below it is opened
// relative to the one before it, and the file itself too, never following a
// link, so a link planted inside the tree cannot send a write, a rename or a
// delete to a place outside it. Relative names use "/" and hold no empty,
// "." or ".." part; such names are refused with EINVAL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace pf {

// How openBelow opens; combine with |.
enum : unsigned {
  kOpenRead = 1u,
  kOpenWrite = 2u,
  kOpenCreate = 4u,    // make the file and any missing folder on the way
  kOpenTruncate = 8u,  // empty the file
  kOpenAppend = 16u,   // every write goes to the end
};

// A descriptor of the regular file `relative` below `root`, or -1 with errno
// set (ELOOP or ENOTDIR when a link stands in the way, EINVAL for a name
// that is not below `root` or a file that is not a regular one). Never
// blocks on a planted pipe.
//
// With kOpenCreate, a missing folder on the way is made private (0700), and
// a symbolic link standing where a folder or the file belongs is removed
// (the link only; what it points at is untouched) and a real folder or file
// made in its place; `replacedLink`, when given, tells whether that
// happened. A file with further hard links (a second name that may lie
// anywhere) is never written through: with kOpenCreate a new file replaces
// it, otherwise the open fails with EMLINK. Files opened for writing are
// private to the user (0600) whatever the umask.
int openBelow(const std::string& root, const std::string& relative, unsigned how,
              bool* replacedLink = nullptr);

// Deletes the file (or the link itself) `relative` below `root`. False with
// errno set when it is not there or a folder on the way is a link.
bool removeBelow(const std::string& root, const std::string& relative);

// Renames `from` over `to`, both below `root`, replacing `to` atomically.
// The file's data is flushed to disk before the rename and the folders'
// entries after it, so after a power cut either the old or the new file
// stands whole. Folders on the way to `to` are made as by openBelow. False
// with errno set (EXDEV: the two lie on different file systems).
bool replaceBelow(const std::string& root, const std::string& from, const std::string& to,
                  bool* replacedLink = nullptr);

// A stream for appending to the file `name` in the existing `folder`,
// emptied first when `truncate`: openBelow with kOpenWrite, kOpenCreate and
// kOpenAppend, so the file is private to the user and never reached through
// a link. Null with errno set.
std::FILE* openPrivateLog(const std::string& folder, const std::string& name, bool truncate);

// Keeps the one generation before this one of the file `name` in the existing
// `folder` as `previous` (both plain names in that folder): a regular file
// `name` with no other name is made private to the user (0600) and renamed
// over `previous`. Anything else standing at `name` is not kept: a link there
// (or a second name of a file that may lie anywhere) is deleted, the link or
// name only; then `previous` is deleted too, so that it never holds an older
// generation. Neither name is followed when it is a link, so nothing outside
// the folder is moved, changed or deleted. True when a file was kept.
bool keepPreviousFile(const std::string& folder, const std::string& name,
                      const std::string& previous);

// Who reads what: the observer (none by default) is told the path of every
// file opened for reading alone, by openBelow (root and relative name joined
// by "/") and by openFile, once the open succeeded. Tests record with it
// which files a run of the game reads.
using FileReadObserver = std::function<void(const std::string& path)>;
void setFileReadObserver(FileReadObserver observer);

// Plain files by path, as the engine's disk files use them -------------------

// A descriptor of the file at `path` (kOpenRead and/or kOpenWrite; with
// kOpenCreate | kOpenTruncate it is made, private to the user, or emptied;
// no folder is made on the way), or -1 with errno set. Retries while the
// system asks to.
int openFile(const std::string& path, unsigned how);
// Whether the file at `path` can be opened for reading.
bool canOpenForReading(const std::string& path);
enum class SeekFrom { Start, Current, End };
// The new position, or -1 with errno set.
std::int64_t seekFile(int fd, std::int64_t offset, SeekFrom from);
// The file's length in bytes, the position kept; -1 on failure.
std::int64_t fileLength(int fd);
// Reads or writes up to `count` bytes, retrying after interruptions; stops at
// the end of the file or at a failure. Returns the bytes moved.
std::size_t readFile(int fd, void* dest, std::size_t count);
std::size_t writeFile(int fd, const void* src, std::size_t count);
// Closes the descriptor once (never again after an interrupted close).
void closeFile(int fd);

// Makes every missing folder of `path` up to its last "/" (the part after it
// is a file name), private to the user (0700); existing folders keep their
// permissions. Failures are left for the later open to report.
void makeFoldersFor(const std::string& path);

// One name in a folder, as listFolder sees it (links are not followed to
// folders).
struct FolderEntry {
  enum class Kind {
    File,        // a regular file
    Folder,      // a folder (not a link to one)
    LinkToFile,  // a symbolic link to a regular file
    OtherLink,   // a symbolic link to anything else, or a broken one
    Other,       // a pipe, a device, a socket
  };
  std::string name;
  Kind kind = Kind::Other;
};
// The entries of `folder` ("" is the working folder), without "." and "..";
// names that vanish while the folder is read are left out. False when the
// folder cannot be opened.
bool listFolder(const std::string& folder, std::vector<FolderEntry>& out);

}  // namespace pf
