// With no output device at all the game runs silent: every sound call is a
// no-op. OpenAL Soft is given a driver list that names no real driver, or the
// ALSA driver with a sound card that does not exist.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "../SoundTestSupport.h"
#include "Engine/cSoundResource.h"
#include "Engine/iAudioDevice.h"
#include "sound/MusicDefault/MusicDefault.h"
#include "Engine/cSound.h"
#include "sound/cSoundManager.h"

using namespace soundtest;

namespace {

class NoDeviceTest : public SoundWorld {
 protected:
  void SetUp() override {
    useAudioDriver("no-such-driver");
    SoundWorld::SetUp();
    addData("sfx/a.wav", makeWave(22050, 16, 1, 0.1));
    addFixture("music/theme.ogg", "decode/ogg_stereo_1s.ogg");
  }
};

TEST_F(NoDeviceTest, EverySoundCallIsANoOp) {
  startServices("<main><Sound Sound=\"0.4\" Music=\"0.6\"/></main>");
  EXPECT_FALSE(Engine::startAudioDevice());
  EXPECT_EQ(Engine::getAudioDevice(), nullptr);
  {
    Engine::cSoundManager manager;
    EXPECT_FALSE(manager.isInitialized());
    Engine::cSoundResource resource("sfx/a.wav");
    EXPECT_EQ(resource.getBuffer(), nullptr);
    EXPECT_EQ(manager.createSound(&resource, false), nullptr);
    EXPECT_EQ(manager.createSoundEx(&resource, true, true), nullptr);
    EXPECT_EQ(manager.createSoundByName("sfx/a.wav", false), nullptr);
    manager.playSoundResource(&resource);
    manager.playSoundByName("sfx/a.wav");
    Engine::cSound handle(&resource, true);
    EXPECT_FALSE(handle.play());
    handle.pause();
    EXPECT_FALSE(handle.isPlaying());
    handle.stop();
    manager.setPaused(true);
    manager.update();
    manager.setPaused(false);
    manager.update();
    manager.playMusic("music/theme.ogg");
    manager.setMusicEnabled(false);
    manager.setMusicEnabled(true);
    manager.setMusicVolume(0.5f);
    EXPECT_EQ(manager.getMusicVolume(), 0.0f);
    manager.stopMusic();
    EXPECT_EQ(Engine::getMusicSource(), nullptr);
    manager.setSoundVolume(0.5f);
  }
  // An uninitialised manager leaves the stored volumes as they were.
  float sound = 0, music = 0;
  EXPECT_TRUE(m_settings->getFloat("Sound", "Sound", &sound));
  EXPECT_TRUE(m_settings->getFloat("Sound", "Music", &music));
  EXPECT_FLOAT_EQ(sound, 0.4f);
  EXPECT_FLOAT_EQ(music, 0.6f);
}

// A machine without a sound card: OpenAL's ALSA output finds no card.
class NoSoundCardTest : public SoundWorld {
 protected:
  void SetUp() override {
    const auto config = m_dir.path() / "alsoft.conf";
    writeFile(config, "[alsa]\ndevice = no-such-card\n");
    ::setenv("ALSOFT_CONF", config.c_str(), 1);
    useAudioDriver("alsa");
    SoundWorld::SetUp();
  }
  void TearDown() override {
    SoundWorld::TearDown();
    ::unsetenv("ALSOFT_CONF");  // the configuration file goes with m_dir
  }

  test::TempDir m_dir;
};

TEST_F(NoSoundCardTest, LibraryComplaintsGoToTheDebugLogNotStandardError) {
  startServices();
  // This process's standard error goes to a file while the device opens.
  const auto errors = m_dir.path() / "stderr.txt";
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  const int file = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  ::dup2(file, STDERR_FILENO);
  ::close(file);
  const bool started = Engine::startAudioDevice();
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);

  EXPECT_FALSE(started);
  EXPECT_EQ(readFile(errors), "");
  // What OpenAL and ALSA said is kept, in the debug log.
  EXPECT_NE(m_log.find("(II) audio: ALSA lib"), std::string::npos) << m_log;
  EXPECT_NE(m_log.find("(WW) No audio device could be opened"), std::string::npos) << m_log;
  // And the game runs on without sound.
  Engine::cSoundManager manager;
  EXPECT_FALSE(manager.isInitialized());
  manager.playSoundByName("sfx/a.wav");
  manager.update();
}

}  // namespace
