// cSaveReader: checks a stream of the mid-mission save without applying it.
// Every read is bounded by the bytes that are really there: a short read
// fails the reader and every later read fails too, so a check can read its
// whole stream and test ok() once at the end. Values use the save's
// primitives: 4-byte little-endian int32, uint32 and float32, 1-byte bool,
// strings as an int32 byte count and the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class cSaveReader {
 public:
  cSaveReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

  bool readInt(std::int32_t& out);
  bool readUInt(std::uint32_t& out);
  // Fails on a value that is not finite.
  bool readFloat(float& out);
  // Fails on a byte other than 0 or 1.
  bool readBool(bool& out);
  // Fails on a negative count or one above maxLength.
  bool readString(std::string& out, std::size_t maxLength);
  // An int32 within [min, max]; fails otherwise.
  bool readIntIn(std::int32_t& out, std::int32_t min, std::int32_t max);
  bool readFloatIn(float& out, float min, float max);
  bool skip(std::size_t count);
  // Marks the stream bad (a check found a value it refuses).
  bool fail() {
    m_ok = false;
    return false;
  }

  bool ok() const { return m_ok; }
  std::size_t remaining() const { return m_ok ? m_size - m_position : 0; }
  std::size_t position() const { return m_position; }

 private:
  bool take(void* out, std::size_t count);

  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_position = 0;
  bool m_ok = true;
};
