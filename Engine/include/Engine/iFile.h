// The engine's file object: a disk file, a file held in memory, one entry of a
// zip pack or a signed user file, all read and written through this interface.
// Whoever receives a file owns it and deletes it; the destructor closes it.
// Open failures throw; read and write failures show only in the counts returned.
#pragma once

#include <cstdint>

namespace Engine {

// Access bits handed to disk files: read alone opens read-only, write alone
// write-only, both read-write.
constexpr std::uint32_t kFileAccessRead = 0x80000000u;
constexpr std::uint32_t kFileAccessWrite = 0x40000000u;
// Dispositions: create (or empty) the file, or open an existing one only.
constexpr std::int32_t kFileCreateAlways = 2;
constexpr std::int32_t kFileOpenExisting = 3;

// Seek origins.
constexpr std::uint32_t kSeekSet = 0;
constexpr std::uint32_t kSeekCur = 1;
constexpr std::uint32_t kSeekEnd = 2;

class iFile {
 public:
  virtual ~iFile() = default;
  // Content size in bytes (a signed user file without its signature).
  virtual std::uint32_t getSize() = 0;
  // Moves the position; what is returned differs per class (see each class).
  virtual std::int32_t seek(std::int32_t offset, std::uint32_t origin) = 0;
  virtual std::uint32_t read(void* dest, std::uint32_t count) = 0;
  virtual std::uint32_t write(const void* src, std::uint32_t count) = 0;
  // Closes the underlying file; the object stays and answers 0 afterwards.
  virtual void close() = 0;
  virtual bool isSigned() { return false; }
};

}  // namespace Engine
