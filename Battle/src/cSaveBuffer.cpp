/*
 * A growing byte array with one cursor that seek, read and write share, kept between 0 and the
 * size.
 */
#include "Battle/cSaveBuffer.h"

#include <cstring>

std::int32_t cSaveBuffer::seek(std::int32_t offset, std::uint32_t origin) {
  long long base = 0;
  if (origin == Engine::kSeekCur) base = static_cast<long long>(m_position);
  if (origin == Engine::kSeekEnd) base = static_cast<long long>(m_bytes.size());
  // The wide sum cannot overflow; with 10 bytes, -4 from the end gives 6, and -11 returns -1 and
  // leaves the cursor alone.
  const long long target = base + offset;
  if (target < 0 || target > static_cast<long long>(m_bytes.size())) return -1;
  m_position = static_cast<std::size_t>(target);
  return static_cast<std::int32_t>(m_position);
}

std::uint32_t cSaveBuffer::read(void* dest, std::uint32_t count) {
  // Cannot wrap, as the cursor stays within the size.
  const std::size_t left = m_bytes.size() - m_position;
  const std::size_t n = count < left ? count : left;
  if (n) std::memcpy(dest, m_bytes.data() + m_position, n);
  m_position += n;
  return static_cast<std::uint32_t>(n);
}

std::uint32_t cSaveBuffer::write(const void* src, std::uint32_t count) {
  if (m_position + count > m_bytes.size()) m_bytes.resize(m_position + count);
  if (count) std::memcpy(m_bytes.data() + m_position, src, count);
  m_position += count;
  return count;
}
