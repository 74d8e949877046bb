// Fixture loading, debug-log capture and a small PNG writer for the decoder
// tests.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "TestSupport.h"

namespace decodetest {

// The whole fixture in a buffer of exactly its size, so that AddressSanitizer
// sees any read past the end.
inline std::vector<unsigned char> fixture(const std::string& name) {
  std::ifstream in(test::sourceDir() + "/tests/fixtures/decode/" + name, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Collects debug-log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    Engine::setDebugSink([this](const std::string& line) { m_lines.push_back(line); });
  }
  ~LogCapture() { Engine::setDebugSink(nullptr); }
  bool contains(const std::string& part) const {
    for (const auto& line : m_lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

 private:
  std::vector<std::string> m_lines;
};

// One chunk: length, type, body and CRC.
inline void appendChunk(std::vector<unsigned char>& out, const char* type,
                        const std::vector<unsigned char>& body) {
  const auto n = static_cast<std::uint32_t>(body.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(n >> (24 - 8 * i)));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  const uLong crc = crc32(0, &out[start], static_cast<uInt>(out.size() - start));
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(crc >> (24 - 8 * i)));
}

// A PNG stream as a writer would make it: the rows (each with its filter
// byte) compressed into one IDAT, the extra chunks before it.
inline std::vector<unsigned char> makePng(
    std::uint32_t w, std::uint32_t h, unsigned char depth, unsigned char colourType,
    const std::vector<unsigned char>& rows,
    const std::vector<std::pair<const char*, std::vector<unsigned char>>>& extra = {}) {
  std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<unsigned char> header;
  for (std::uint32_t v : {w, h})
    for (int i = 0; i < 4; ++i) header.push_back(static_cast<unsigned char>(v >> (24 - 8 * i)));
  header.insert(header.end(), {depth, colourType, 0, 0, 0});
  appendChunk(out, "IHDR", header);
  for (const auto& [type, body] : extra) appendChunk(out, type, body);
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::vector<unsigned char> packed(packedSize);
  compress(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()));
  packed.resize(packedSize);
  appendChunk(out, "IDAT", packed);
  appendChunk(out, "IEND", {});
  return out;
}

}  // namespace decodetest
