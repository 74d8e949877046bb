// Sound resources: files decoded into device buffers, and bad files refused.
#include <AL/al.h>

#include "AudioSystem/OpenAL/AudioBufferAL.h"
#include "Engine/cSoundResource.h"
#include "Engine/iAudioDevice.h"
#include "SoundTestSupport.h"

using namespace soundtest;
using Engine::cSoundResource;

namespace {

// Builds cSoundResource objects from good and bad files and reads the format back from the OpenAL
// buffer, so the checks cover what the device holds. A refused file shows as a null buffer. Files
// are written first, then the services start, then the device; the last test skips the device to
// show that a buffer depends on it.
class SoundResourceTest : public SoundWorld {
 protected:
  void SetUp() override {
    useAudioDriver("null");
    SoundWorld::SetUp();
  }
  void TearDown() override {
    Engine::stopAudioDevice();
    SoundWorld::TearDown();
  }
};

// The zero defaults let a row for a refused file be written as just {false}.
struct Loaded {
  bool hasBuffer;
  ALint bits = 0, channels = 0, bytes = 0;
};

// With no buffer the cast yields null and the zeros stay, so this can be called on a refused
// resource too.
Loaded inspect(const cSoundResource& r) {
  Loaded out{r.getBuffer() != nullptr, 0, 0, 0};
  if (auto* b = dynamic_cast<Engine::cAudioBufferAL*>(r.getBuffer())) {
    alGetBufferi(b->getId(), AL_BITS, &out.bits);
    alGetBufferi(b->getId(), AL_CHANNELS, &out.channels);
    alGetBufferi(b->getId(), AL_SIZE, &out.bytes);
  }
  return out;
}

TEST_F(SoundResourceTest, LoadsGoodFilesAndRefusesBadOnes) {
  // A WAVE file whose format chunk is 1024 bytes long instead of the usual 16.
  std::string bigFormat = "RIFF";
  put32(bigFormat, 2000);
  bigFormat += "WAVEfmt ";
  put32(bigFormat, 1024);
  // Bytes 20 to 35 of a makeWave file are its format fields, after the 12-byte RIFF header and the
  // 8-byte chunk header. Zeros fill the rest of the chunk.
  bigFormat += makeWave(22050, 16, 1, 0.01).substr(20, 16) + std::string(1024 - 16, '\0');
  bigFormat += "data";
  put32(bigFormat, 4);
  bigFormat += std::string(4, '\0');

  struct Row {
    const char* name;
    std::string bytes;
    Loaded want;
  };
  // Sizes are whole frames times frame width: 0.1 s at 11025 Hz is 1102.5, cut to 1102 frames of
  // one byte. The 24-bit row shrinks from 2205 * 6 to 2205 * 4 bytes. "beyond.wav" claims 1048576
  // data bytes but holds 4410.
  const Row rows[] = {
      {"mono8.wav", makeWave(11025, 8, 1, 0.1), {true, 8, 1, 1102}},
      {"stereo16.wav", makeWave(22050, 16, 2, 0.1), {true, 16, 2, 2205 * 4}},
      // 24-bit samples are cut to 16 bits.
      {"stereo24.wav", makeWave(22050, 24, 2, 0.1), {true, 16, 2, 2205 * 4}},
      {"theme.ogg",
       readFile(test::sourceDir() + "/tests/fixtures/decode/ogg_stereo_1s.ogg"),
       {true, 16, 2, 44100 * 4}},
      {"float.wav", makeWave(22050, 32, 1, 0.1, 0.5, 1000, 3), {false}},
      {"six.wav", makeWave(22050, 16, 6, 0.1), {false}},
      {"bigformat.wav", bigFormat, {false}},
      {"beyond.wav", makeWave(22050, 16, 1, 0.1, 0.5, 1000, 1, 1 << 20), {false}},
      {"text.wav", "just some text", {false}},
      {"empty.wav", "", {false}},
  };
  for (const Row& row : rows) addData(std::string("sfx/") + row.name, row.bytes);
  startServices();
  ASSERT_TRUE(Engine::startAudioDevice());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    cSoundResource r(std::string("sfx/") + row.name);
    const Loaded got = inspect(r);
    EXPECT_EQ(got.hasBuffer, row.want.hasBuffer);
    if (!row.want.hasBuffer) continue;
    EXPECT_EQ(got.bits, row.want.bits);
    EXPECT_EQ(got.channels, row.want.channels);
    EXPECT_EQ(got.bytes, row.want.bytes);
    EXPECT_EQ(r.getType(), Engine::kResourceSound);
  }
}

TEST_F(SoundResourceTest, AShortOggStreamPlaysWhatIsThere) {
  // A page is missing: the stream holds fewer samples than its last page says.
  addFixture("sfx/cut.ogg", "decode/ogg_missing_page.ogg");
  addFixture("sfx/cut2.ogg", "decode/ogg_truncated.ogg");
  startServices();
  ASSERT_TRUE(Engine::startAudioDevice());
  cSoundResource r("sfx/cut.ogg");
  const Loaded got = inspect(r);
  ASSERT_TRUE(got.hasBuffer);
  EXPECT_GT(got.bytes, 0);
  EXPECT_LT(got.bytes, 80000);
  // Cut inside its only audio page: nothing to play.
  EXPECT_EQ(cSoundResource("sfx/cut2.ogg").getBuffer(), nullptr);
}

// The file is plain 16-bit PCM, so the null buffer comes from the device that was not started.
TEST_F(SoundResourceTest, NoDeviceNoBuffer) {
  addData("sfx/a.wav", makeWave(22050, 16, 1, 0.1));
  startServices();
  cSoundResource r("sfx/a.wav");
  EXPECT_EQ(r.getBuffer(), nullptr);
}

}  // namespace
