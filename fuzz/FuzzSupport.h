// Shared by the fuzzers: a scratch folder made once per process (with a
// "data" folder and a user folder under XDG_DATA_HOME, as the file manager
// expects), inputs cut into several files, and a read-only file in memory.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/iFile.h"

namespace fuzz {

namespace fs = std::filesystem;

// Between the files of one input (the seed corpus uses it too).
inline constexpr std::string_view kFileSeparator = "\n#file#\n";

// The scratch folder: <tmp>/game-fuzz-XXXXXX with data/sys/constants.xml
// naming the user folder "Fuzz", so user files land in <root>/xdg/Fuzz.
inline const fs::path& root() {
  static const fs::path path = [] {
    std::string pattern = (fs::temp_directory_path() / "game-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    const fs::path p = pattern;
    fs::create_directories(p / "data" / "sys");
    fs::create_directories(p / "xdg");
    std::ofstream(p / "data" / "sys" / "constants.xml")
        << "<c><game app_directory=\"Fuzz\" profiles=\"profiles\"/></c>";
    ::setenv("XDG_DATA_HOME", (p / "xdg").c_str(), 1);
    static const fs::path removeAtExit = p;
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(removeAtExit, ignored);
    });
    return p;
  }();
  return path;
}

// The input cut at each separator into at most `count` pieces (the last piece
// keeps any further separators).
inline std::vector<std::string> split(const std::uint8_t* data, std::size_t size,
                                      std::size_t count) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (parts.size() + 1 < count) {
    const std::size_t at = input.find(kFileSeparator, start);
    if (at == std::string_view::npos) break;
    parts.emplace_back(input.substr(start, at - start));
    start = at + kFileSeparator.size();
  }
  parts.emplace_back(input.substr(start));
  return parts;
}

// Writes the bytes to the path, creating its folders.
inline void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), std::streamsize(bytes.size()));
}

// Empties a folder without removing it.
inline void clearFolder(const fs::path& folder) {
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder);
}

// A read-only file over bytes the caller keeps alive.
class MemoryFile : public Engine::iFile {
 public:
  MemoryFile(const std::uint8_t* data, std::size_t size)
      : m_data(data), m_size(static_cast<std::uint32_t>(size)) {}
  std::uint32_t getSize() override { return m_size; }
  std::int32_t seek(std::int32_t offset, std::uint32_t origin) override {
    const std::int64_t base = origin == Engine::kSeekCur   ? m_position
                              : origin == Engine::kSeekEnd ? m_size
                                                           : 0;
    const std::int64_t target = base + offset;
    if (target < 0 || target > m_size) return -1;
    m_position = static_cast<std::uint32_t>(target);
    return 0;
  }
  std::uint32_t read(void* dest, std::uint32_t count) override {
    const std::uint32_t n = std::min(count, m_size - m_position);
    if (n) std::memcpy(dest, m_data + m_position, n);
    m_position += n;
    return n;
  }
  std::uint32_t write(const void*, std::uint32_t) override { return 0; }
  void close() override {}

 private:
  const std::uint8_t* m_data;
  std::uint32_t m_size;
  std::uint32_t m_position = 0;
};

}  // namespace fuzz
