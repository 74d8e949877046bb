/*
 * Reads and writes whole files through the file manager if one exists, otherwise through stdio.
 * Reads report failure as false, while a file that cannot be opened for writing throws. With a
 * manager, new content is completed under a temporary name before it is moved to the target.
 */
#include "Engine/FileSeam.h"

#include <cstdio>
#include <memory>

#include "Engine/EngineErrors.h"
#include "Engine/cResource.h"
#include "Engine/iFileManager.h"

namespace Engine::fileSeam {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool readDisk(const std::string& name, std::vector<unsigned char>& bytes) {
  FilePtr file(std::fopen(name.c_str(), "rb"));
  if (!file) return false;
  unsigned char chunk[65536];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    bytes.insert(bytes.end(), chunk, chunk + got);
    // A short read means end of file or an error, which ferror tells apart below. A file of
    // exactly 65536 bytes needs a second, empty read.
    if (got < sizeof chunk) break;
  }
  return !std::ferror(file.get());
}
}  // namespace

bool readWholeFile(const std::string& name, std::vector<unsigned char>& bytes) {
  bytes.clear();
  iFileManager* files = iFileManager::getInstance();
  if (!files) return readDisk(name, bytes);
  try {
    std::unique_ptr<iFile> file(files->openRead(name));
    if (!file) return false;
    bytes.resize(file->getSize());
    // Shrinks the buffer to the bytes actually read, which may be fewer than the reported size.
    if (!bytes.empty()) bytes.resize(file->read(bytes.data(), std::uint32_t(bytes.size())));
    return true;
  } catch (...) {
    // An indexed file that cannot be opened counts as missing.
    bytes.clear();
    return false;
  }
}

void replaceWholeFile(const std::string& name, const void* data, std::size_t size) {
  iFileManager* files = iFileManager::getInstance();
  if (!files) throw cError("No file manager to write \"" + name + "\".");
  // The manager's write takes a 32-bit count, so a larger size would be cut by the cast below.
  if (size > 0xFFFFFFFFu) throw cError("File \"" + name + "\" is too large to write.");
  const std::string temp = name + kReplaceSuffix;
  try {
    std::unique_ptr<iFile> file(files->openWrite(temp, true));
    if (!file) throw cError("Can't open file \"" + temp + "\".");
    const auto count = static_cast<std::uint32_t>(size);
    if (count && file->write(data, count) != count)
      throw cError("Can't write file \"" + temp + "\".");
    // Closed before the move, so that the temporary file is finished when it takes the target's
    // name.
    file->close();
    if (resourceManagerHooks().dropResource) resourceManagerHooks().dropResource(name);
    files->moveFile(temp, name);
  } catch (...) {
    // Any failure, including one in the hook or the move, removes the temporary file and passes
    // the exception on.
    files->deleteFile(temp);
    throw;
  }
}

std::optional<std::size_t> writeWholeFile(const std::string& name, const void* data,
                                          std::size_t size) {
  if (iFileManager::getInstance()) {
    replaceWholeFile(name, data, size);
    return size;
  }
  FilePtr file(std::fopen(name.c_str(), "wb"));
  if (!file) throw cError("Can't open file \"" + name + "\".");
  // Here a short write is returned rather than thrown, so callers must compare the count with
  // size.
  return size ? std::fwrite(data, 1, size, file.get()) : 0;
}

}  // namespace Engine::fileSeam
