#include "file/cMemoryFile.h"

#include <cstring>

namespace Engine {

cMemoryFile::cMemoryFile(iFile* source) {
  if (!source) return;
  std::unique_ptr<iFile> owned(source);
  owned->seek(0, kSeekSet);
  m_size = owned->getSize();
  m_data.reset(new unsigned char[m_size ? m_size : 1]);
  // A source that delivers less than it announced keeps only what arrived.
  m_size = owned->read(m_data.get(), m_size);
  owned->close();
}

std::int32_t cMemoryFile::seek(std::int32_t offset, std::uint32_t origin) {
  std::uint32_t target = m_position;
  const auto off = static_cast<std::uint32_t>(offset);
  if (origin == kSeekSet)
    target = off;
  else if (origin == kSeekCur)
    target = m_position + off;
  else if (origin == kSeekEnd)
    target = m_size - off;
  // Compared unsigned: a target before the start is a huge value, past the end.
  if (target > m_size) {
    m_position = m_size;
    return -1;
  }
  m_position = target;
  return 0;
}

std::uint32_t cMemoryFile::read(void* dest, std::uint32_t count) {
  if (count > m_size - m_position) count = m_size - m_position;
  if (count) std::memcpy(dest, m_data.get() + m_position, count);
  m_position += count;
  return count;
}

}  // namespace Engine
