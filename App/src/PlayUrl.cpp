/*
 * Reads one web address from a text file in the folder that holds the data folder and has the
 * platform open it. openPlayUrl takes the folder from programFolder and hands it to readPlayUrl.
 * Both answer an empty string when they cannot go on, and that ends with nothing opened. Only the
 * first line of the file counts.
 */
#include "App/PlayUrl.h"

#include <fstream>

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/iFileManager.h"

namespace App {

namespace {

constexpr const char* kBlanks = " \t\r\n\f\v";

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool isWebAddress(const std::string& text) {
  const std::string lower = Engine::asciiLower(text);
  for (const char* scheme : {"http://", "https://"}) {
    const std::string prefix(scheme);
    if (lower.size() > prefix.size() && lower.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

}  // namespace

std::string readPlayUrl(const std::string& folder) {
  if (folder.empty()) return std::string();
  std::ifstream file(folder + "/" + kPlayUrlFile, std::ios::binary);
  if (!file) return std::string();
  // One byte more than allowed tells a first line that goes on past the limit;
  // such a line is refused rather than opened cut.
  std::string bytes(kPlayUrlMaxBytes + 1, '\0');
  file.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(std::size_t(file.gcount()));
  const std::size_t end = bytes.find_first_of("\r\n");
  // The limit counts the raw line, blanks included. A line of exactly kPlayUrlMaxBytes still
  // passes when a line break follows, because the break then sits in the extra byte.
  if ((end == std::string::npos ? bytes.size() : end) > kPlayUrlMaxBytes) {
    Engine::debugPrint("(WW) %s: first line longer than %zu bytes; nothing opened", kPlayUrlFile,
                       kPlayUrlMaxBytes);
    return std::string();
  }
  const std::string line = trimmed(bytes.substr(0, end));
  if (line.empty()) return std::string();
  // A blank or a control character inside is no single address.
  for (unsigned char c : line)
    if (c <= ' ' || c == 0x7F) return std::string();
  if (!isWebAddress(line)) {
    Engine::debugPrint("(WW) %s: not a web address; nothing opened", kPlayUrlFile);
    return std::string();
  }
  return line;
}

std::string programFolder() {
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  if (!files) return std::string();
  std::string folder = Engine::wideToUtf8(files->getDataFolder());
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  const std::size_t slash = folder.rfind('/');
  // "/opt/game/data/" gives "/opt/game"; a path with no parent, such as "data", gives an empty
  // string, which readPlayUrl turns down.
  return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

void openPlayUrl() {
  const std::string url = readPlayUrl(programFolder());
  if (!url.empty()) Engine::openUrl(url.c_str());
}

}  // namespace App
