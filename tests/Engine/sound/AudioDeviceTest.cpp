// The OpenAL device, buffers and sources over OpenAL Soft's null output.
#include <AL/al.h>

#include <memory>

#include "AudioSystem/OpenAL/AudioBufferAL.h"
#include "AudioSystem/OpenAL/AudioSourceAL.h"
#include "Engine/iAudioDevice.h"
#include "SoundTestSupport.h"

using namespace soundtest;

namespace {

// Runs each test on a device started afresh over the null driver and stops it afterwards, so the
// tests share no device.
class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useAudioDriver("null");
    ASSERT_TRUE(Engine::startAudioDevice());
    m_device = Engine::getAudioDevice();
    ASSERT_NE(m_device, nullptr);
  }
  void TearDown() override { Engine::stopAudioDevice(); }

  // Asks for the current device instead of using m_device, because a test that stops and restarts
  // the device also makes buffers here, and m_device would then still point to the stopped one.
  std::unique_ptr<Engine::cAudioBufferAL> filledBuffer(int rate, int bits, int channels,
                                                       const std::string& samples) {
    std::unique_ptr<Engine::cAudioBufferAL> b(
        static_cast<Engine::cAudioBufferAL*>(Engine::getAudioDevice()->createBuffer()));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this method returns a
    // pointer.
    EXPECT_TRUE(b->create(rate, bits, channels, int(samples.size())));
    EXPECT_TRUE(
        b->setData(reinterpret_cast<const unsigned char*>(samples.data()), int(samples.size())));
    return b;
  }

  Engine::iAudioDevice* m_device = nullptr;
};

TEST_F(AudioDeviceTest, BufferFormatFollowsBitsAndChannels) {
  struct Row {
    int bits, channels, wantBits, wantChannels;
  };
  // 8 bits is 8-bit; any other depth 16-bit. One channel is mono; any other count stereo.
  const Row rows[] = {{8, 1, 8, 1}, {16, 1, 16, 1}, {8, 2, 8, 2}, {16, 2, 16, 2}, {12, 6, 16, 2}};
  for (const Row& row : rows) {
    // 64 bytes make whole frames in every row; 16-bit stereo takes 4 bytes a frame, giving 16.
    // OpenAL refuses data that ends inside a frame.
    auto b = filledBuffer(22050, row.bits, row.channels, std::string(64, '\0'));
    ALint bits = 0, channels = 0, frequency = 0;
    alGetBufferi(b->getId(), AL_BITS, &bits);
    alGetBufferi(b->getId(), AL_CHANNELS, &channels);
    alGetBufferi(b->getId(), AL_FREQUENCY, &frequency);
    EXPECT_EQ(bits, row.wantBits) << row.bits << " bits";
    EXPECT_EQ(channels, row.wantChannels) << row.channels << " channels";
    EXPECT_EQ(frequency, 22050);
  }
}

TEST_F(AudioDeviceTest, CreateAgainReplacesTheOpenAlBuffer) {
  auto b = filledBuffer(22050, 16, 1, std::string(64, '\0'));
  const ALuint first = b->getId();
  ASSERT_TRUE(alIsBuffer(first));
  ASSERT_TRUE(b->create(22050, 16, 1, 0));
  // OpenAL Soft hands a deleted name out again first; a kept one would differ.
  EXPECT_TRUE(b->getId() == first || !alIsBuffer(first));
  // Starts at -1 so that a query that fails is not taken for an empty buffer.
  ALint size = -1;
  alGetBufferi(b->getId(), AL_SIZE, &size);
  EXPECT_EQ(size, 0);
  b.reset();
  EXPECT_FALSE(alIsBuffer(first));
}

TEST_F(AudioDeviceTest, SourceStatesThroughPlayPauseStop) {
  // Half a second of 16-bit mono silence keeps the source busy while we look.
  auto b = filledBuffer(22050, 16, 1, std::string(22050, '\0'));
  std::unique_ptr<Engine::iAudioSource> s(m_device->createSource());
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(s->isPaused());
  EXPECT_FALSE(s->hasBuffer());
  // The source only borrows the buffer. b is declared before s, so the source goes first; OpenAL
  // does not delete a buffer that is still attached to a source.
  s->setBuffer(b.get());
  EXPECT_TRUE(s->hasBuffer());
  // Looping also keeps the source from reaching its end during the checks, which pitch 1.5 would
  // bring forward to a third of a second.
  s->setLooping(true);
  EXPECT_TRUE(s->isLooping());
  s->setGain(0.25f);
  s->setPitch(1.5f);
  EXPECT_FLOAT_EQ(s->getGain(), 0.25f);
  EXPECT_FLOAT_EQ(s->getPitch(), 1.5f);
  s->play();
  EXPECT_TRUE(s->isPlaying());
  s->pause();
  EXPECT_TRUE(s->isPaused());
  EXPECT_FALSE(s->isPlaying());
  s->play();
  EXPECT_TRUE(s->isPlaying());
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(s->isPaused());
  s->detachBuffer();
  EXPECT_FALSE(s->hasBuffer());
}

TEST_F(AudioDeviceTest, AOneShotSourceStopsOnItsOwn) {
  auto b = filledBuffer(22050, 16, 1, std::string(441 * 2, '\0'));  // 20 ms
  std::unique_ptr<Engine::iAudioSource> s(m_device->createSource());
  s->setBuffer(b.get());
  s->play();
  // 882 bytes are 441 samples, and 441 / 22050 is 0.02 s. Playback runs on its own, so the end is
  // waited for, not expected at once.
  EXPECT_TRUE(waitFor([&] { return !s->isPlaying(); }));
  EXPECT_FALSE(s->isPaused());
}

TEST_F(AudioDeviceTest, StopAndStartAgainLeavesOldNamesAlone) {
  auto b = filledBuffer(22050, 16, 1, std::string(64, '\0'));
  std::unique_ptr<Engine::iAudioSource> s(m_device->createSource());
  // From here on s and b outlive the device they were made on.
  Engine::stopAudioDevice();
  EXPECT_EQ(Engine::getAudioDevice(), nullptr);
  Engine::stopAudioDevice();  // nothing to stop
  Engine::suspendAudioDevice();
  Engine::resumeAudioDevice();

  ASSERT_TRUE(Engine::startAudioDevice());
  auto fresh = filledBuffer(22050, 16, 1, std::string(64, '\0'));
  std::unique_ptr<Engine::iAudioSource> freshSource(Engine::getAudioDevice()->createSource());
  const ALuint freshBuffer = fresh->getId();
  // The old objects' names may equal the new ones: deleting them must not
  // touch the new device's objects, and using them does nothing.
  s->play();
  EXPECT_FALSE(s->isPlaying());
  s.reset();
  b.reset();
  EXPECT_TRUE(alIsBuffer(freshBuffer));
  EXPECT_TRUE(alIsSource(static_cast<Engine::cAudioSourceAL*>(freshSource.get())->getId()));
}

}  // namespace
