// The graphics device over real configuration: a temporary data folder with
// "sys/constants.xml" and "sys/settings.xml" read by the real file manager,
// constants and settings, a window of a registered class, and the device.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/iEngine.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "Platform/pfWindow.h"
#include "TestSupport.h"
#include "config/cConstants.h"
#include "config/cSettings.h"
#include "file/cFileManager.h"
#include "graphics/cGraphics.h"

namespace gfxtest {

namespace fs = std::filesystem;

inline pf::LResult testWindowProc(pf::WindowHandle w, unsigned m, pf::WParam wp, pf::LParam lp) {
  return pf::defWindowProc(w, m, wp, lp);
}

class GraphicsFixture : public ::testing::Test {
 protected:
  // Everything before the device: files, constants, settings and the window.
  void startServices(const std::string& graphicsSettings, const std::string& constantsBody = "") {
    const fs::path data = m_root.path() / "data";
    fs::create_directories(data / "sys");
    std::ofstream(data / "sys/constants.xml")
        << "<c><game app_directory=\"GfxTest\"/>" << constantsBody << "</c>";
    std::ofstream(data / "sys/settings.xml")
        << "<main><graphics " << graphicsSettings << "/></main>";
    ::setenv("XDG_DATA_HOME", (m_root.path() / "user").c_str(), 1);
    Engine::setDebugSink([this](const std::string& line) { m_log += line + "\n"; });
    m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring() + L"/", "pack");
    m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
    m_settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
    pf::WindowClass wc;
    wc.proc = testWindowProc;
    wc.name = L"gfx_test_window";
    pf::registerClass(wc);
    m_window = pf::createWindow(wc.name, L"gfx", pf::STYLE_CAPTION | pf::STYLE_SYSMENU);
    ASSERT_NE(m_window, nullptr);
  }
  void start(const std::string& graphicsSettings, const std::string& constantsBody = "") {
    startServices(graphicsSettings, constantsBody);
    EngineStartupRecord record("", nullptr, nullptr, nullptr, nullptr, nullptr);
    record.window = m_window;
    m_graphics = std::make_unique<Engine::cGraphics>(&record);
  }
  void TearDown() override {
    if (HasFailure()) std::cerr << m_log;
    m_graphics.reset();
    m_settings.reset();
    m_constants.reset();
    m_files.reset();
    if (m_window) pf::destroyWindow(m_window);
    pf::unregisterClass(L"gfx_test_window", nullptr);
    Engine::setDebugSink({});
  }
  // The recording device behind the graphics service (headless backend).
  pf::gfx::RecordingDevice& device() {
    return *static_cast<pf::gfx::RecordingDevice*>(m_graphics->getDevice());
  }
  // The recorded calls of one kind, in order.
  std::vector<pf::gfx::Call> callsOf(pf::gfx::CallKind kind) {
    std::vector<pf::gfx::Call> out;
    for (const pf::gfx::Call& c : device().calls())
      if (c.kind == kind) out.push_back(c);
    return out;
  }
  // Writes a data file the file manager finds once it is (re)started.
  void writeData(const std::string& name, const std::string& bytes) {
    const fs::path p = m_root.path() / "data" / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  static std::string fixture(const std::string& name) {
    std::ifstream in(test::sourceDir() + "/tests/fixtures/graphics/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  test::TempDir m_root;
  std::string m_log;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<Engine::cConstants> m_constants;
  std::unique_ptr<Engine::cSettings> m_settings;
  pf::WindowHandle m_window = nullptr;
  std::unique_ptr<Engine::cGraphics> m_graphics;
};

}  // namespace gfxtest
