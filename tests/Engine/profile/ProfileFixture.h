// A data folder whose constants name the profiles folder, a user folder under
// a temporary XDG data home, and the real file manager and constants over
// them.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "Engine/PlatformHelpers.h"
#include "Engine/cProfile.h"
#include "TestSupport.h"
#include "config/cConstants.h"
#include "file/cCryptFile.h"
#include "file/cFileManager.h"

namespace profiletest {

namespace fs = std::filesystem;

using test::readFile;
using test::writeFile;

inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string capture(const std::string& command, int* status = nullptr) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int rc = ::pclose(p);
    if (status) *status = rc;
  }
  return out;
}

inline bool haveTool(const char* name) {
  return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

inline int g_corruptedCalls = 0;
inline int g_resetCalls = 0;

class ProfileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", (m_root.path() / "xdg").c_str(), 1);
    Engine::setDebugSink([this](const std::string& line) { m_log += line + "\n"; });
    writeFile(m_root.path() / "data" / "sys" / "constants.xml",
              "<constants><game app_directory=\"Game\" profiles=\"profiles\"/></constants>");
    g_corruptedCalls = 0;
    g_resetCalls = 0;
    Engine::cProfile::setCorruptedCallback([] { ++g_corruptedCalls; });
    Engine::cProfile::setResetCallback([] { ++g_resetCalls; });
    startServices();
  }
  void TearDown() override {
    if (HasFailure()) std::cerr << m_log;
    unblockWrites();
    m_profile.reset();
    stopServices();
    Engine::cProfile::setCorruptedCallback(nullptr);
    Engine::cProfile::setResetCallback(nullptr);
    Engine::cProfile::clearAllValues();
    Engine::setDebugSink({});
  }

  void startServices() {
    m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring(), "pack");
    m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
  }
  void stopServices() {
    m_constants.reset();
    m_files.reset();
  }
  // A new start of the game: the profile object is destroyed (saving) and the
  // file manager indexes the user folder afresh.
  void restart() {
    m_profile.reset();
    stopServices();
    startServices();
  }
  Engine::cProfile& open(const std::string& name) {
    m_profile.reset();
    m_profile = std::make_unique<Engine::cProfile>(name);
    return *m_profile;
  }

  fs::path profiles() const { return m_root.path() / "xdg" / "Game" / "profiles"; }

  // The plain bytes of a stored file, read by the signed-file class.
  std::string plain(const std::string& name) {
    Engine::cCryptFile file((profiles() / name).string(), Engine::kFileAccessRead,
                            Engine::kFileOpenExisting);
    std::string bytes(file.getSize(), '\0');
    bytes.resize(bytes.empty() ? 0 : file.read(bytes.data(), std::uint32_t(bytes.size())));
    return bytes;
  }
  // The same through the profile_descramble tool, when it is built.
  std::string plainByTool(const std::string& name) {
    const fs::path tool = fs::path(GAME_BINARY_DIR) / "bin" / "profile_descramble";
    if (!fs::exists(tool)) return plain(name);
    const fs::path out = m_root.path() / "plain.out";
    int status = -1;
    capture(quote(tool.string()) + " " + quote((profiles() / name).string()) + " " +
                quote(out.string()),
            &status);
    EXPECT_EQ(status, 0);
    return readFile(out);
  }

  // Every later write into the profiles folder fails: the folder is made
  // read-only and, since a root user writes regardless, the temporary names
  // the store writes to are taken by folders.
  void blockWrites() {
    ::chmod(profiles().c_str(), S_IRUSR | S_IXUSR);
    if (::geteuid() == 0) {
      ::chmod(profiles().c_str(), S_IRWXU);
      fs::create_directory(profiles() / "profiles.xml.tmp");
      fs::create_directory(profiles() / "00000001.xml.tmp");
      fs::create_directory(profiles() / "00000001.xml.backup.tmp");
      fs::create_directory(profiles() / "profiles.xml.backup.tmp");
      fs::create_directory(profiles() / "00000001.xml1.7.tmp");
      m_blockedByFolders = true;
    }
    m_blocked = true;
  }
  void unblockWrites() {
    if (!m_blocked) return;
    ::chmod(profiles().c_str(), S_IRWXU);
    if (m_blockedByFolders)
      for (const auto& entry : fs::directory_iterator(profiles()))
        if (entry.is_directory()) fs::remove(entry.path());
    m_blocked = m_blockedByFolders = false;
  }

  test::TempDir m_root;
  std::string m_log;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<Engine::cConstants> m_constants;
  std::unique_ptr<Engine::cProfile> m_profile;
  bool m_blocked = false;
  bool m_blockedByFolders = false;
};

}  // namespace profiletest
