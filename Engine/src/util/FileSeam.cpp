#include "Engine/FileSeam.h"

#include <cstdio>
#include <memory>

#include "Engine/EngineErrors.h"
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
    if (!bytes.empty()) bytes.resize(file->read(bytes.data(), std::uint32_t(bytes.size())));
    return true;
  } catch (...) {
    // An indexed file that cannot be opened counts as missing.
    bytes.clear();
    return false;
  }
}

std::optional<std::size_t> writeWholeFile(const std::string& name, const void* data,
                                          std::size_t size) {
  if (iFileManager* files = iFileManager::getInstance()) {
    std::unique_ptr<iFile> file(files->openWrite(name, true));
    if (!file) return std::nullopt;
    return size ? std::size_t(file->write(data, std::uint32_t(size))) : 0;
  }
  FilePtr file(std::fopen(name.c_str(), "wb"));
  if (!file) throw cError("Can't open file \"" + name + "\".");
  return size ? std::fwrite(data, 1, size, file.get()) : 0;
}

}  // namespace Engine::fileSeam
