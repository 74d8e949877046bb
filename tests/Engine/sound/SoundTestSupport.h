// A data folder with a real file manager and settings, generated WAVE files,
// and the OpenAL Soft output chosen before the first OpenAL call of the
// process (OpenAL Soft reads its driver list once).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "TestSupport.h"
#include "config/cSettings.h"
#include "file/cFileManager.h"

namespace soundtest {

namespace fs = std::filesystem;

using test::readFile;
using test::writeFile;

inline void put16(std::string& s, std::uint32_t v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
inline void put32(std::string& s, std::uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

// A RIFF/WAVE file: "fmt " (with the given tag) directly followed by "data".
// Samples are a sine of `freq` Hz at `amplitude` (0..1 of full scale), the
// same on every channel. `dataSizeField` overrides the data chunk's size.
inline std::string makeWave(std::uint32_t rate, std::uint32_t bits, std::uint32_t channels,
                            double seconds, double amplitude = 0.5, double freq = 1000.0,
                            std::uint32_t tag = 1, std::int64_t dataSizeField = -1) {
  const std::uint32_t frames = std::uint32_t(seconds * rate);
  const std::uint32_t width = bits / 8;
  std::string samples;
  for (std::uint32_t i = 0; i < frames; ++i) {
    const double v = amplitude * std::sin(2 * M_PI * freq * i / rate);
    for (std::uint32_t c = 0; c < channels; ++c) {
      if (bits == 8) {
        samples += char(std::lround(128 + 127 * v));
      } else {
        const std::int64_t full = std::int64_t(1) << (bits - 1);
        const std::uint64_t word = std::uint64_t(std::llround(v * double(full - 1)));
        for (std::uint32_t b = 0; b < width; ++b) samples += char((word >> (8 * b)) & 0xFF);
      }
    }
  }
  std::string w = "RIFF";
  put32(w, std::uint32_t(36 + samples.size()));
  w += "WAVEfmt ";
  put32(w, 16);
  put16(w, tag);
  put16(w, channels);
  put32(w, rate);
  put32(w, rate * channels * width);
  put16(w, channels * width);
  put16(w, bits);
  w += "data";
  put32(w, dataSizeField >= 0 ? std::uint32_t(dataSizeField) : std::uint32_t(samples.size()));
  return w + samples;
}

// Tells OpenAL Soft which output to use; call before the first OpenAL call.
inline void useAudioDriver(const char* driver) { ::setenv("ALSOFT_DRIVERS", driver, 1); }

// Polls until the condition holds or about two seconds pass.
inline bool waitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 200; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

inline void waitMs(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The services a sound test needs: files over a temporary data folder (with
// an optional "sys/settings.xml") and the settings.
class SoundWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", (m_root.path() / "xdg").c_str(), 1);
    writeFile(data() / "sys" / "constants.xml", "<c><game app_directory=\"Game\"/></c>");
    Engine::setDebugSink([this](const std::string& line) { m_log += line + "\n"; });
  }
  void TearDown() override {
    m_settings.reset();
    m_files.reset();
    Engine::setDebugSink({});
  }
  // Starts the file manager and the settings over what was written.
  void startServices(const std::string& settingsXml = "") {
    if (!settingsXml.empty()) writeFile(data() / "sys" / "settings.xml", settingsXml);
    m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring(), "pack");
    m_settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
  }
  void addData(const std::string& name, const std::string& bytes) {
    writeFile(data() / name, bytes);
  }
  void addFixture(const std::string& name, const std::string& fixture) {
    addData(name, readFile(test::sourceDir() + "/tests/fixtures/" + fixture));
  }
  fs::path data() const { return m_root.path() / "data"; }

  test::TempDir m_root;
  std::string m_log;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<Engine::cSettings> m_settings;
};

}  // namespace soundtest
