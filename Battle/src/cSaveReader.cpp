/*
 * Reads typed values one after another from a block of bytes and refuses those that do not fit.
 * Numbers, flags and string text go through take, which checks the remaining bytes before it
 * copies; after a false result the value must not be used.
 */
#include "Battle/cSaveReader.h"

#include <cmath>
#include <cstring>

bool cSaveReader::take(void* out, std::size_t count) {
  // Comparing with the bytes left avoids the overflow that m_position + count could have.
  if (!m_ok || count > m_size - m_position) return fail();
  std::memcpy(out, m_data + m_position, count);
  m_position += count;
  return true;
}

bool cSaveReader::readInt(std::int32_t& out) {
  std::uint32_t raw = 0;
  if (!readUInt(raw)) return false;
  out = static_cast<std::int32_t>(raw);
  return true;
}

bool cSaveReader::readUInt(std::uint32_t& out) {
  std::uint8_t b[4];
  if (!take(b, 4)) return false;
  // Lowest byte first on any machine: 01 02 00 00 gives 513.
  out = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
        std::uint32_t(b[3]) << 24;
  return true;
}

bool cSaveReader::readFloat(float& out) {
  std::uint32_t raw = 0;
  if (!readUInt(raw)) return false;
  std::memcpy(&out, &raw, 4);
  return std::isfinite(out) ? true : fail();
}

bool cSaveReader::readBool(bool& out) {
  std::uint8_t b = 0;
  if (!take(&b, 1)) return false;
  if (b > 1) return fail();
  out = b != 0;
  return true;
}

bool cSaveReader::readString(std::string& out, std::size_t maxLength) {
  std::int32_t length = 0;
  if (!readInt(length)) return false;
  // Checked before resize, so a damaged length cannot ask for a huge string.
  if (length < 0 || static_cast<std::size_t>(length) > maxLength) return fail();
  out.resize(static_cast<std::size_t>(length));
  return length == 0 || take(out.data(), out.size());
}

bool cSaveReader::readIntIn(std::int32_t& out, std::int32_t min, std::int32_t max) {
  if (!readInt(out)) return false;
  // out already holds the refused value here.
  return out >= min && out <= max ? true : fail();
}

bool cSaveReader::readFloatIn(float& out, float min, float max) {
  if (!readFloat(out)) return false;
  return out >= min && out <= max ? true : fail();
}

bool cSaveReader::skip(std::size_t count) {
  if (!m_ok || count > m_size - m_position) return fail();
  m_position += count;
  return true;
}
