// A file over bytes in memory that can be written and read back, for the
// save records of the mid-mission save.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "Engine/iFile.h"

namespace progresstest {

// Reads and writes share one position, which stays within 0..size, so the remaining length never
// underflows. Saving and then reading back therefore needs a seek to 0 in between.
class BufferFile : public Engine::iFile {
 public:
  BufferFile() = default;
  explicit BufferFile(std::string bytes) : m_bytes(std::move(bytes)) {}
  std::uint32_t getSize() override { return static_cast<std::uint32_t>(m_bytes.size()); }
  std::int32_t seek(std::int32_t offset, std::uint32_t) override {
    // The origin argument is ignored: offsets count from the start, negative ones become 0 and
    // large ones stop at the end.
    m_position =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(offset, 0)), m_bytes.size());
    return 0;
  }
  std::uint32_t read(void* dest, std::uint32_t count) override {
    const std::size_t n = std::min<std::size_t>(count, m_bytes.size() - m_position);
    std::memcpy(dest, m_bytes.data() + m_position, n);
    m_position += n;
    return static_cast<std::uint32_t>(n);
  }
  std::uint32_t write(const void* src, std::uint32_t count) override {
    // Overwrites what is there and grows at the end: with 10 bytes and position 8, writing 4
    // replaces 2 and leaves 12.
    m_bytes.replace(m_position, std::min<std::size_t>(count, m_bytes.size() - m_position),
                    static_cast<const char*>(src), count);
    m_position += count;
    return count;
  }
  void close() override {}
  const std::string& bytes() const { return m_bytes; }

 private:
  std::string m_bytes;
  std::size_t m_position = 0;
};

}  // namespace progresstest
