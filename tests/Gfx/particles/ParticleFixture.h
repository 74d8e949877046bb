// Particle effects over real services: a temporary data folder read by the
// real file manager, the particle manager, and the batch renderer on the
// recording device. Debug output is captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Engine/PlatformHelpers.h"
#include "Gfx/particles/ParticleHooks.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "TestSupport.h"
#include "file/cFileManager.h"

namespace particletest {

class ParticleFixture : public ::testing::Test {
 protected:
  // The renderer on a recording device with a logical screen of w x h, and
  // "sys/constants.xml" naming the application folder under a temporary user
  // folder. Call from SetUp.
  void startRenderer(int w, int h, const std::string& appDirectory) {
    resetParticleHooks();
    Engine::setDebugSink([this](const std::string& line) { m_log += line + "\n"; });
    m_device.reset(pf::gfx::createRecordingDeviceForTests(pf::gfx::PresentParams{}));
    (new gfxRenderer(m_device.get()))->init(100, w, h);
    write("sys/constants.xml", "<c><game app_directory=\"" + appDirectory + "\"/></c>");
    ::setenv("XDG_DATA_HOME", (m_root.path() / "user").c_str(), 1);
  }
  // The file manager over the data folder as written so far, and the
  // particle manager reading "particles/particles.xml" from it.
  void startManager() {
    m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring(), "pack");
    m_manager = std::make_unique<cExplodingManager>();
  }
  void TearDown() override {
    m_manager.reset();
    gfxRenderer::destroyInstance();
    m_files.reset();
    resetParticleHooks();
    Engine::setDebugSink({});
  }
  void write(const std::string& name, const std::string& text) {
    const std::filesystem::path p = m_root.path() / "data" / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  test::TempDir m_root;
  std::string m_log;
  std::unique_ptr<pf::gfx::RecordingDevice> m_device;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<cExplodingManager> m_manager;
};

}  // namespace particletest
