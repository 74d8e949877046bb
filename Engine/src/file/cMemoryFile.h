#pragma once

#include <memory>

#include "Engine/iFile.h"

namespace Engine {

// A file held wholly in memory, read-only. Built from another file, which it
// rewinds, copies whole, closes and deletes (it takes ownership); a null
// source gives an empty file. `seek` returns 0, or -1 when the target lies
// past the end (the position then becomes the end).
class cMemoryFile : public iFile {
 public:
  explicit cMemoryFile(iFile* source);

  std::uint32_t getSize() override { return m_size; }
  std::int32_t seek(std::int32_t offset, std::uint32_t origin) override;
  std::uint32_t read(void* dest, std::uint32_t count) override;
  std::uint32_t write(const void*, std::uint32_t) override { return 0; }
  void close() override {}

 private:
  std::unique_ptr<unsigned char[]> m_data;
  std::uint32_t m_position = 0;
  std::uint32_t m_size = 0;
};

}  // namespace Engine
