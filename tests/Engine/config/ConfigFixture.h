// A data folder and a user folder (under a temporary XDG data home) with a
// real file manager over them, for the configuration services.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Engine/PlatformHelpers.h"
#include "TestSupport.h"
#include "file/cFileManager.h"

namespace configtest {

namespace fs = std::filesystem;

using test::readFile;
using test::writeFile;

class ConfigFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", (m_root.path() / "xdg").c_str(), 1);
    Engine::setDebugSink([this](const std::string& line) { m_log += line + "\n"; });
  }
  void TearDown() override {
    m_files.reset();
    Engine::setDebugSink({});
  }
  // Writes the data files and starts the file manager over them.
  void startFiles(const std::string& constants) {
    writeFile(data() / "sys" / "constants.xml", constants);
    m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring(), "pack");
  }
  void restartFiles() {
    m_files.reset();
    m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring(), "pack");
  }
  fs::path data() const { return m_root.path() / "data"; }
  fs::path user() const { return m_root.path() / "xdg" / "Game"; }

  // The plain content of an indexed file.
  std::string content(const std::string& name) {
    std::unique_ptr<Engine::iFile> f(m_files->openRead(name));
    if (!f) return "<null>";
    std::string s(f->getSize(), '\0');
    s.resize(f->read(s.data(), (std::uint32_t)s.size()));
    return s;
  }

  test::TempDir m_root;
  std::string m_log;
  std::unique_ptr<Engine::cFileManager> m_files;
};

inline const char* kGame = "<game app_directory=\"Game\"/>";

}  // namespace configtest
