// A data folder (copied from tests/fixtures/resource/data when asked), a user
// folder under a temporary XDG data home, a real file manager over them, a
// stand-in graphics device whose display scale a test sets, and the debug
// output and assertion reports captured.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Engine/EngineErrors.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/cRect.h"
#include "Engine/cWebTexture.h"
#include "Engine/iGraphics.h"
#include "ScaledGraphics.h"
#include "TestSupport.h"
#include "file/cFileManager.h"
#include "resource/ResourceFactory.h"
#include "resource/cResourceManager.h"

namespace restest {

namespace fs = std::filesystem;

// Only the display scale matters to the resource manager.
using ScaleGraphics = test::ScaledGraphics;

using test::writeFile;

class ResourceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", (m_root.path() / "xdg").c_str(), 1);
    writeFile(data() / "sys" / "constants.xml", "<c><game app_directory=\"Game\"/></c>");
    Engine::setDebugSink([this](const std::string& line) { m_debug.push_back(line); });
    Engine::setAssertSink(
        [this](const char* expression, const char*, int) { m_asserts.push_back(expression); });
  }
  void TearDown() override {
    m_resources.reset();
    m_files.reset();
    Engine::setDebugSink({});
    Engine::setAssertSink({});
  }
  // The atlas and substitution data set of the fixtures.
  void copyFixtureData() {
    fs::copy(fs::path(test::sourceDir()) / "tests" / "fixtures" / "resource" / "data", data(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  void start() {
    m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring(), "pack");
    m_resources = std::make_unique<Engine::cResourceManager>();
  }
  fs::path data() const { return m_root.path() / "data"; }
  bool logged(const std::string& text) const {
    for (const std::string& line : m_debug)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  Engine::cResourceManager& res() { return *m_resources; }

  test::TempDir m_root;
  std::vector<std::string> m_debug;
  std::vector<std::string> m_asserts;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<Engine::cResourceManager> m_resources;
};

// The resource behind a typed handle, and what stands behind it.
inline Engine::iResource* asResource(Engine::cTexture* texture) {
  return Engine::resourceFactory::fromTexture(texture);
}
// The reference count, found by giving references back and taking them
// again (works for every class except XML documents, which never count down).
inline int refCount(Engine::iResource* resource) {
  if (!resource->isUsed()) return 0;
  int n = 1;
  while (!resource->release()) ++n;
  for (int i = 0; i < n; ++i) resource->addRef();
  return n;
}
inline bool isWebTexture(Engine::iResource* resource) {
  return dynamic_cast<Engine::cWebTexture*>(resource) != nullptr;
}

}  // namespace restest
