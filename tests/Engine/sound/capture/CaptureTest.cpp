// A generated tone played through the real mixer of OpenAL Soft, written by
// its wave-file output and checked in the captured file: length and level.
#include <cmath>
#include <cstring>
#include <memory>

#include "../SoundTestSupport.h"
#include "Engine/cSoundResource.h"
#include "sound/cSoundManager.h"

using namespace soundtest;

namespace {

constexpr int kRate = 44100;
constexpr double kToneSeconds = 0.3;
constexpr double kToneLevel = 0.5;  // of full scale

std::uint32_t le32(const std::string& s, std::size_t at) {
  return std::uint32_t(std::uint8_t(s[at])) | std::uint32_t(std::uint8_t(s[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(s[at + 2])) << 16 |
         std::uint32_t(std::uint8_t(s[at + 3])) << 24;
}
std::uint16_t le16(const std::string& s, std::size_t at) {
  return std::uint16_t(std::uint8_t(s[at]) | std::uint8_t(s[at + 1]) << 8);
}

struct Capture {
  int channels = 0, rate = 0, bits = 0;
  std::vector<double> samples;  // first channel, -1..1
};

// Walks the RIFF chunks of the captured file.
bool readCapture(const std::string& file, Capture& out) {
  if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 4, "WAVE") != 0)
    return false;
  std::size_t at = 12;
  while (at + 8 <= file.size()) {
    const std::string id = file.substr(at, 4);
    std::size_t size = le32(file, at + 4);
    at += 8;
    if (id == "fmt " && at + 16 <= file.size()) {
      out.channels = le16(file, at + 2);
      out.rate = int(le32(file, at + 4));
      out.bits = le16(file, at + 14);
    } else if (id == "data") {
      // The writer fills the sizes in when it closes; take what is there.
      if (size == 0 || size > file.size() - at) size = file.size() - at;
      if (out.bits != 16 || out.channels < 1) return false;
      const std::size_t frame = std::size_t(out.channels) * 2;
      for (std::size_t p = at; p + frame <= at + size; p += frame)
        out.samples.push_back(std::int16_t(le16(file, p)) / 32768.0);
      return true;
    }
    at += size + (size & 1);
  }
  return false;
}

class CaptureTest : public SoundWorld {
 protected:
  void SetUp() override {
    m_output = m_dir.path() / "capture.wav";
    const auto config = m_dir.path() / "alsoft.conf";
    writeFile(config,
              "[general]\nchannels = mono\nsample-type = int16\nfrequency = 44100\n"
              "[wave]\nfile = " +
                  m_output.string() + "\n");
    ::setenv("ALSOFT_CONF", config.c_str(), 1);
    useAudioDriver("wave");
    SoundWorld::SetUp();
  }

  test::TempDir m_dir;
  fs::path m_output;
};

TEST_F(CaptureTest, AToneIsMixedAtItsLengthAndLevel) {
  addData("sfx/tone.wav", makeWave(kRate, 16, 1, kToneSeconds, kToneLevel, 1000.0));
  startServices();
  for (const float volume : {1.0f, 0.5f}) {
    SCOPED_TRACE(volume);
    {
      Engine::cSoundManager manager;
      ASSERT_TRUE(manager.isInitialized()) << "OpenAL Soft's wave writer did not open";
      manager.setSoundVolume(volume);
      Engine::cSoundResource tone("sfx/tone.wav");
      ASSERT_NE(tone.getBuffer(), nullptr);
      manager.playSoundResource(&tone);
      // Mixing runs in real time; leave time after the tone's end.
      waitMs(int(kToneSeconds * 1000) + 300);
      manager.update();
    }  // closing the device finishes the file

    const std::string file = readFile(m_output);
    Capture capture;
    ASSERT_TRUE(readCapture(file, capture)) << file.size() << " bytes captured";
    EXPECT_EQ(capture.rate, kRate);
    EXPECT_EQ(capture.channels, 1);
    ASSERT_GE(capture.samples.size(), std::size_t(kRate * kToneSeconds));

    // The tone spans from the first to the last sample above a fifth of its level.
    const double level = kToneLevel * volume;
    std::size_t first = capture.samples.size(), last = 0;
    double peak = 0, energy = 0;
    for (std::size_t i = 0; i < capture.samples.size(); ++i) {
      const double v = std::fabs(capture.samples[i]);
      if (v > level / 5) {
        first = std::min(first, i);
        last = i;
      }
      peak = std::max(peak, v);
    }
    ASSERT_LT(first, last) << "the capture is silent";
    for (std::size_t i = first; i <= last; ++i) energy += capture.samples[i] * capture.samples[i];
    const double seconds = double(last - first + 1) / kRate;
    const double rms = std::sqrt(energy / double(last - first + 1));
    EXPECT_NEAR(seconds, kToneSeconds, 0.01);
    EXPECT_NEAR(peak, level, 0.02);
    EXPECT_NEAR(rms, level / std::sqrt(2.0), 0.02);
  }
}

}  // namespace
