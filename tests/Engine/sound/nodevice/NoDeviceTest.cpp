// With no output device at all the game runs silent: every sound call is a
// no-op. OpenAL Soft is given a driver list that names no real driver.
#include <memory>

#include "../SoundTestSupport.h"
#include "Engine/cSoundResource.h"
#include "Engine/iAudioDevice.h"
#include "sound/MusicDefault/MusicDefault.h"
#include "sound/cSound.h"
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

}  // namespace
