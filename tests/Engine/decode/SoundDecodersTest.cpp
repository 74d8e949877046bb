/*
 * Checks the sound loaders against real audio files and damaged copies of them. The tests hand the
 * bytes to the WAVE parser, to the Ogg Vorbis decoder, or to loadSoundData, which accepts both
 * formats, and then compare size, format and samples of the record that comes back. Most failure
 * cases start from a record that already holds eight bytes, so a refusal must also clear it, not
 * just return false. WAVE samples must match the file byte for byte; Vorbis is lossy, so its
 * samples are judged by level and phase.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DecodeFixtures.h"
#include "Engine/SoundDecoders.h"

using decodetest::fixture;
using decodetest::LogCapture;

namespace {

// Writes v lowest byte first, the order RIFF uses: 1024 (0x400) becomes 00 04 00 00. There is no
// bounds check, so at + 3 must lie inside d.
void put32(std::vector<unsigned char>& d, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) d[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A record that already holds something, so a failed load must empty it.
Engine::cPcmData filledRecord() {
  Engine::cPcmData pcm;
  pcm.samples.reset(new unsigned char[8]());
  pcm.size = 8;
  pcm.bits = 16;
  pcm.rate = 1;
  pcm.channels = 1;
  return pcm;
}

// Only the buffer and its size count as empty; bits, rate and channels are not checked after a
// failure.
void expectEmpty(const Engine::cPcmData& pcm, const std::string& where) {
  EXPECT_EQ(pcm.samples, nullptr) << where;
  EXPECT_EQ(pcm.size, 0u) << where;
}

}  // namespace

TEST(WaveDecoder, PcmFilesFromPythonsWaveModule) {
  const struct {
    const char* file;
    std::uint32_t size, bits, rate, channels;
  } rows[] = {
      {"wav_stereo16.wav", 8820, 16, 22050, 2},
      {"wav_mono8.wav", 1000, 8, 11025, 1},
  };
  for (const auto& r : rows) {
    const auto file = fixture(r.file);
    Engine::cPcmData pcm = filledRecord();
    ASSERT_TRUE(Engine::parsePcmWave(pcm, file.data(), file.size())) << r.file;
    EXPECT_EQ(pcm.size, r.size) << r.file;
    EXPECT_EQ(pcm.bits, r.bits) << r.file;
    EXPECT_EQ(pcm.rate, r.rate) << r.file;
    EXPECT_EQ(pcm.channels, r.channels) << r.file;
    // The header is 44 bytes: 12 for RIFF/WAVE, 24 for the format chunk, 8 for the data chunk's
    // head. This must hold before the memcmp below, which would otherwise read past the end of the
    // file.
    ASSERT_EQ(file.size(), 44u + r.size) << r.file;
    EXPECT_EQ(std::memcmp(pcm.samples.get(), file.data() + 44, r.size), 0) << r.file;

    Engine::cPcmData loaded;
    EXPECT_TRUE(Engine::loadSoundData(loaded, file.data(), file.size())) << r.file;
    EXPECT_EQ(loaded.size, r.size) << r.file;
  }
}

TEST(WaveDecoder, MalformedHeadersAreRefused) {
  const auto good = fixture("wav_stereo16.wav");
  using Edit = std::function<void(std::vector<unsigned char>&)>;
  // Each edit breaks one thing in a good file. Offset 16 is the format chunk's length, 20 the
  // format tag, 22 the channel count, 34 the bits per sample and 40 the data length. The file has
  // 8820 sample bytes, so 8821 is too large by just one.
  const struct {
    const char* name;
    Edit edit;
  } rows[] = {
      {"LIST chunk between fmt and data",
       [](auto& d) {
         const unsigned char list[] = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'};
         d.insert(d.begin() + 36, list, list + sizeof list);
       }},
      {"float format tag", [](auto& d) { d[20] = 3; }},
      {"ADPCM format tag", [](auto& d) { d[20] = 2; }},
      {"format chunk of 1024 bytes", [](auto& d) { put32(d, 16, 1024); }},
      {"format chunk of 0xFFFFFFFF bytes", [](auto& d) { put32(d, 16, 0xFFFFFFFF); }},
      {"format chunk too short to describe PCM", [](auto& d) { put32(d, 16, 8); }},
      {"no channels", [](auto& d) { d[22] = 0; }},
      {"12 bits per sample", [](auto& d) { d[34] = 12; }},
      {"data larger than the file", [](auto& d) { put32(d, 40, 8821); }},
      {"data size 0xFFFFFFFF", [](auto& d) { put32(d, 40, 0xFFFFFFFF); }},
      {"cut inside the header", [](auto& d) { d.resize(30); }},
      {"cut inside the samples", [](auto& d) { d.resize(1000); }},
      {"not RIFF", [](auto& d) { d[0] = 'X'; }},
      {"not WAVE", [](auto& d) { d[8] = 'X'; }},
  };
  for (const auto& r : rows) {
    auto data = good;
    r.edit(data);
    // After resize(30) the vector still owns its old, larger block. Giving up the spare capacity
    // lets a memory checker notice a read past the new end.
    data.shrink_to_fit();
    LogCapture log;
    Engine::cPcmData pcm = filledRecord();
    EXPECT_FALSE(Engine::parsePcmWave(pcm, data.data(), data.size())) << r.name;
    expectEmpty(pcm, r.name);
    // Neither WAVE nor Ogg: the whole load fails.
    pcm = filledRecord();
    EXPECT_FALSE(Engine::loadSoundData(pcm, data.data(), data.size())) << r.name;
    expectEmpty(pcm, r.name);
  }
}

TEST(WaveDecoder, PartialSampleFrameIsDropped) {
  auto data = fixture("wav_stereo16.wav");
  // A stereo 16-bit frame takes 4 bytes. 8819 bytes hold 2204 whole frames and 3 bytes over, so
  // 2204 * 4 = 8816 remain.
  put32(data, 40, 8819);
  data.resize(44 + 8819);
  Engine::cPcmData pcm;
  ASSERT_TRUE(Engine::parsePcmWave(pcm, data.data(), data.size()));
  EXPECT_EQ(pcm.size, 8816u);
}

TEST(OggDecoder, OneSecondOfStereoFromOggenc) {
  const auto file = fixture("ogg_stereo_1s.ogg");
  Engine::cPcmData pcm = filledRecord();
  // The WAVE parser must refuse the file first; the success below then comes from the Ogg path.
  EXPECT_FALSE(Engine::parsePcmWave(pcm, file.data(), file.size()));
  ASSERT_TRUE(Engine::loadSoundData(pcm, file.data(), file.size()));
  // 44100 frames * 2 channels * 2 bytes.
  EXPECT_EQ(pcm.size, 176400u);
  EXPECT_EQ(pcm.bits, 16u);
  EXPECT_EQ(pcm.rate, 44100u);
  EXPECT_EQ(pcm.channels, 2u);

  // The source was a 440 Hz sine at 12000 on the left and its negative on the
  // right; lossy coding keeps its level and the opposite phase.
  double sumLeft = 0, sumCross = 0;
  const auto* s = reinterpret_cast<const std::int16_t*>(pcm.samples.get());
  // Samples are interleaved: frame i has its left value at 2 * i and its right at 2 * i + 1.
  for (std::uint32_t i = 0; i < pcm.size / 4; ++i) {
    sumLeft += double(s[2 * i]) * s[2 * i];
    sumCross += double(s[2 * i]) * s[2 * i + 1];
  }
  const double rmsLeft = std::sqrt(sumLeft / (pcm.size / 4));
  EXPECT_NEAR(rmsLeft, 12000 / std::sqrt(2.0), 1000);
  // If right is exactly the negative of left, sumCross equals -sumLeft. The factor 0.8 leaves room
  // for coding loss, while equal channels would give a positive sum and fail.
  EXPECT_LT(sumCross, -0.8 * sumLeft);
}

TEST(OggDecoder, ShortStreamEnds) {
  // A page is missing from the middle: the last page promises 40000 samples,
  // the packets left hold fewer. Decoding stops at the end of the data.
  const auto file = fixture("ogg_missing_page.ogg");
  LogCapture log;
  Engine::cPcmData pcm;
  ASSERT_TRUE(Engine::decodeOggVorbis(pcm, file.data(), file.size()));
  EXPECT_GT(pcm.size, 0u);
  // The promised 40000 mono samples would take 80000 bytes. The size must tell what was really
  // decoded.
  EXPECT_LT(pcm.size, 80000u);
  EXPECT_EQ(pcm.size % 2, 0u);
  EXPECT_EQ(pcm.channels, 1u);
  EXPECT_EQ(pcm.rate, 8000u);
  EXPECT_TRUE(log.contains("(WW) Ogg Vorbis: stream ended"));
}

TEST(OggDecoder, NotVorbisFails) {
  const auto file = fixture("ogg_stereo_1s.ogg");
  const struct {
    const char* name;
    std::vector<unsigned char> data;
  } rows[] = {
      {"empty", {}},
      {"first 50 bytes", std::vector<unsigned char>(file.begin(), file.begin() + 50)},
      // Cut inside its only audio page: no page gives a sample count.
      {"cut at two thirds", fixture("ogg_truncated.ogg")},
      {"a PNG", fixture("png_rgba.png")},
      // Its last page promises a second; its packets decode to nothing.
      {"no samples", fixture("ogg_no_samples.ogg")},
  };
  for (const auto& r : rows) {
    Engine::cPcmData pcm = filledRecord();
    // For the empty row data() may be null, so the decoder has to cope with a null pointer and
    // size 0.
    EXPECT_FALSE(Engine::decodeOggVorbis(pcm, r.data.data(), r.data.size())) << r.name;
    expectEmpty(pcm, r.name);
  }
}
