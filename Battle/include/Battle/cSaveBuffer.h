// cSaveBuffer: a stream of the mid-mission save held in memory, an iFile that
// reads and writes bytes at its position. The save is built here whole
// before it goes to disk, and restored from here after it was checked.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/iFile.h"

class cSaveBuffer : public Engine::iFile {
 public:
  cSaveBuffer() = default;
  explicit cSaveBuffer(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

  std::uint32_t getSize() override { return static_cast<std::uint32_t>(m_bytes.size()); }
  // Returns the new position, or -1 (position unchanged) outside 0 .. size.
  std::int32_t seek(std::int32_t offset, std::uint32_t origin) override;
  std::uint32_t read(void* dest, std::uint32_t count) override;
  std::uint32_t write(const void* src, std::uint32_t count) override;
  void close() override {}

  const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

 private:
  std::vector<std::uint8_t> m_bytes;
  std::size_t m_position = 0;
};
