// Fixture loading and debug-log capture for the decoder tests.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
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

}  // namespace decodetest
