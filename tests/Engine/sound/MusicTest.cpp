// The music player through the sound manager, over OpenAL Soft's null output.
#include <AL/al.h>

#include <memory>

#include "AudioSystem/OpenAL/AudioSourceAL.h"
#include "Engine/iAudioDevice.h"
#include "SoundTestSupport.h"
#include "sound/MusicDefault/MusicDefault.h"
#include "sound/cSoundManager.h"

using namespace soundtest;
using Engine::cSoundManager;

namespace {

class MusicTest : public SoundWorld {
 protected:
  void SetUp() override {
    useAudioDriver("null");
    SoundWorld::SetUp();
    addFixture("music/theme.ogg", "decode/ogg_stereo_1s.ogg");  // 1 s, stereo, 44.1 kHz
    addData("music/menu.wav", makeWave(22050, 16, 1, 0.5));
    addData("music/text.ogg", "neither WAVE nor Ogg");
    startServices();
    m_manager = std::make_unique<cSoundManager>();
    ASSERT_TRUE(m_manager->isInitialized());
    m_music = Engine::getMusicSource();
    ASSERT_NE(m_music, nullptr);
  }
  void TearDown() override {
    m_manager.reset();
    SoundWorld::TearDown();
  }
  // Bytes of the buffer the music source plays; 0 when none.
  ALint playingBytes() {
    ALint buffer = 0, size = 0;
    alGetSourcei(static_cast<Engine::cAudioSourceAL*>(m_music)->getId(), AL_BUFFER, &buffer);
    if (buffer != 0) alGetBufferi(ALuint(buffer), AL_SIZE, &size);
    return size;
  }

  std::unique_ptr<cSoundManager> m_manager;
  Engine::iAudioSource* m_music = nullptr;
};

TEST_F(MusicTest, PlaysLoopsAndChangesTrack) {
  m_manager->playMusic("music/theme.ogg");
  EXPECT_TRUE(m_music->isPlaying());
  EXPECT_TRUE(m_music->isLooping());
  EXPECT_EQ(playingBytes(), 44100 * 2 * 2);
  m_manager->playMusic("music/menu.wav");
  EXPECT_TRUE(m_music->isPlaying());
  EXPECT_EQ(playingBytes(), 22050);
  // Half a second of music plays on past its end: it loops.
  waitMs(700);
  EXPECT_TRUE(m_music->isPlaying());
  // A file that cannot be decoded leaves the music stopped.
  m_manager->playMusic("music/text.ogg");
  EXPECT_FALSE(m_music->isPlaying());
  EXPECT_FALSE(m_music->hasBuffer());
  m_manager->playMusic("music/missing.ogg");
  EXPECT_FALSE(m_music->hasBuffer());
}

TEST_F(MusicTest, MusicStartedWhilePausedWaitsForTheResume) {
  m_manager->setPaused(true);
  m_manager->playMusic("music/theme.ogg");
  EXPECT_TRUE(m_music->isPaused());
  m_manager->setPaused(false);
  EXPECT_TRUE(m_music->isPlaying());
  m_manager->setPaused(true);
  EXPECT_TRUE(m_music->isPaused());
  // Stopped while paused, it stays stopped through the resume.
  m_manager->stopMusic();
  m_manager->setPaused(false);
  EXPECT_FALSE(m_music->isPlaying());
  EXPECT_FALSE(m_music->isPaused());
  // Pausing stopped music does nothing either.
  Engine::pauseMusic(true);
  EXPECT_FALSE(m_music->isPaused());
}

TEST_F(MusicTest, TheSwitchStopsAndRestartsTheLastTrack) {
  m_manager->setMusicEnabled(false);
  m_manager->playMusic("music/menu.wav");  // remembered, not played
  EXPECT_FALSE(m_music->hasBuffer());
  m_manager->setMusicEnabled(true);
  EXPECT_TRUE(m_music->isPlaying());
  EXPECT_EQ(playingBytes(), 22050);
  m_manager->setMusicEnabled(false);
  EXPECT_FALSE(m_music->hasBuffer());
}

TEST_F(MusicTest, VolumeIsTheMusicSourcesGain) {
  m_manager->setMusicVolume(0.25f);
  EXPECT_FLOAT_EQ(m_manager->getMusicVolume(), 0.25f);
  m_manager->setSoundVolume(0.5f);
  EXPECT_FLOAT_EQ(m_manager->getMusicVolume(), 0.25f);
  m_manager.reset();
  EXPECT_EQ(Engine::getMusicSource(), nullptr);
}

}  // namespace
