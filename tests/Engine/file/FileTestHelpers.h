// Helpers shared by the file tests: packs built by the real `zip` tool and
// read back by `unzip -p`, and a data/user folder pair for the file manager.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace filetest {

namespace fs = std::filesystem;

inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a shell command of the test's own making; true on exit status 0.
inline bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

inline std::string capture(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

inline std::string unzipP(const fs::path& pack, const std::string& entry) {
  return capture("unzip -p " + quote(pack.string()) + " " + quote(entry));
}

using test::readFile;
using test::writeFile;

// Bytes that deflate well (text) or not at all (noise).
inline std::string textBytes(size_t n, unsigned seed) {
  std::string s;
  std::mt19937 g(seed);
  while (s.size() < n) s += "line " + std::to_string(g() % 1000) + " of the test text\n";
  s.resize(n);
  return s;
}
inline std::string noiseBytes(size_t n, unsigned seed) {
  std::string s(n, '\0');
  std::mt19937 g(seed);
  for (char& c : s) c = static_cast<char>(g());
  return s;
}

// Zips the listed files of `dir` (relative names) into `pack`; `options` such
// as "-0" (stored) or "-D" (no folder entries).
inline bool makePack(const fs::path& dir, const fs::path& pack, const std::string& options,
                     const std::vector<std::string>& names) {
  std::string cmd =
      "cd " + quote(dir.string()) + " && zip -q -X " + options + " " + quote(pack.string());
  for (const auto& n : names) cmd += " " + quote(n);
  return run(cmd + " >/dev/null");
}

}  // namespace filetest
