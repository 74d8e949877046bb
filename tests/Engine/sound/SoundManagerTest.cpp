// The sound manager over OpenAL Soft's null output: the source pool, one-shot
// sounds, pausing, volumes and the settings.
#include <memory>

#include "Engine/cError.h"
#include "Engine/cSoundResource.h"
#include "Engine/iAudioDevice.h"
#include "SoundTestSupport.h"
#include "logic/cEngine.h"
#include "resource/cResourceManager.h"
#include "sound/MusicDefault/MusicDefault.h"
#include "Engine/cSound.h"
#include "sound/cSoundManager.h"

using namespace soundtest;
using Engine::cSound;
using Engine::cSoundManager;
using Engine::cSoundResource;

namespace {

// Adds a 2 s and a 20 ms sound before each test. The services and the manager wait for start(), so
// that a test can first add files or choose the settings.
class SoundManagerTest : public SoundWorld {
 protected:
  void SetUp() override {
    useAudioDriver("null");
    SoundWorld::SetUp();
    addData("sfx/long.wav", makeWave(22050, 16, 1, 2.0));
    addData("sfx/short.wav", makeWave(22050, 16, 1, 0.02));
  }
  void TearDown() override {
    // The resources go before the manager, whose end also stops the audio device their buffers
    // were made on.
    m_long.reset();
    m_short.reset();
    m_manager.reset();
    SoundWorld::TearDown();
  }
  // The manager comes before the resources, because it starts the device that their buffers need.
  // A test calls this again only after clearing away the old objects, as the settings test does.
  void start(const std::string& settings = "") {
    startServices(settings);
    m_manager = std::make_unique<cSoundManager>();
    ASSERT_TRUE(m_manager->isInitialized());
    m_long = std::make_unique<cSoundResource>("sfx/long.wav");
    m_short = std::make_unique<cSoundResource>("sfx/short.wav");
    ASSERT_NE(m_long->getBuffer(), nullptr);
  }
  // The caller owns the handle. createSound returns null for a resource without a buffer.
  std::unique_ptr<cSound> handle(cSoundResource* r, bool loop = false) {
    return std::unique_ptr<cSound>(m_manager->createSound(r, loop));
  }

  std::unique_ptr<cSoundManager> m_manager;
  std::unique_ptr<cSoundResource> m_long;
  std::unique_ptr<cSoundResource> m_short;
};

TEST_F(SoundManagerTest, IsTheEngineSingletonAndCanBeMadeAgain) {
  start();
  EXPECT_EQ(cSoundManager::getInstance(), m_manager.get());
  EXPECT_EQ(Engine::iSoundManager::getInstance(), m_manager.get());
  EXPECT_THROW(cSoundManager(), Engine::cError);
  m_long.reset();
  m_short.reset();
  m_manager.reset();
  EXPECT_EQ(Engine::getAudioDevice(), nullptr);
  m_manager = std::make_unique<cSoundManager>();
  EXPECT_TRUE(m_manager->isInitialized());
}

TEST_F(SoundManagerTest, The33rdSoundFailsUntilASlotFrees) {
  start();
  std::vector<std::unique_ptr<cSound>> playing;
  // Fills 31 of the 32 slots. They loop, so none of them ends and frees a slot in the middle of
  // the test.
  for (int i = 0; i < Engine::kMaxSoundSources - 1; ++i) {
    playing.push_back(handle(m_long.get(), true));
    ASSERT_TRUE(playing.back()->play()) << i;
  }
  auto shortOne = handle(m_short.get());
  ASSERT_TRUE(shortOne->play());  // the 32nd
  auto extra = handle(m_long.get());
  EXPECT_FALSE(extra->play());
  EXPECT_FALSE(extra->isPlaying());
  for (auto& h : playing) EXPECT_TRUE(h->isPlaying());  // nothing was stolen

  // The short sound ends; it keeps its slot until the next update.
  auto* source = m_manager->sourceOf(shortOne.get());
  ASSERT_TRUE(waitFor([&] { return !source->isPlaying(); }));
  // The handle's isPlaying tells whether it holds a slot, not whether the source is still
  // sounding. It is update that takes slots back from ended sounds.
  EXPECT_TRUE(shortOne->isPlaying());
  EXPECT_FALSE(extra->play());
  m_manager->update();
  EXPECT_FALSE(shortOne->isPlaying());
  EXPECT_TRUE(extra->play());

  // Stopping or deleting a handle frees its slot at once.
  auto another = handle(m_long.get());
  EXPECT_FALSE(another->play());
  playing[0]->stop();
  EXPECT_FALSE(playing[0]->isPlaying());
  EXPECT_TRUE(another->play());
  // another now has the slot that playing[0] gave up, so playing[0] fails until the delete below
  // frees one more.
  EXPECT_FALSE(playing[0]->play());
  playing[1].reset();
  EXPECT_TRUE(playing[0]->play());
}

TEST_F(SoundManagerTest, OneShotSoundsAreDeletedOnceTheyEnd) {
  start();
  // 32 start and 8 find no slot. No update runs in the loop, so a sound that ends early still
  // holds its slot.
  for (int i = 0; i < 40; ++i) m_manager->playSoundResource(m_short.get());  // 8 refused
  auto h = handle(m_long.get());
  EXPECT_FALSE(h->play());
  // These sounds have no handle to watch them through, so the test waits a fixed time.
  waitMs(300);  // let every 20 ms sound end
  m_manager->update();
  EXPECT_TRUE(h->play());
}

TEST_F(SoundManagerTest, AnEndedSoundKeepsItsSlotWhilePausedAndIsNotRestarted) {
  start();
  auto s = handle(m_short.get());
  ASSERT_TRUE(s->play());
  auto* source = m_manager->sourceOf(s.get());
  // The sound has to end before the pause, so that setPaused meets a source that has stopped, not
  // one it could pause.
  ASSERT_TRUE(waitFor([&] { return !source->isPlaying(); }));
  m_manager->setPaused(true);
  m_manager->update();  // does nothing while paused
  EXPECT_TRUE(s->isPlaying());
  m_manager->setPaused(false);
  // The resume must leave an ended source alone; playing it again would repeat the sound.
  EXPECT_FALSE(source->isPlaying());
  m_manager->update();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SoundManagerTest, PlayAgainResumesAPausedSound) {
  start();
  auto h = handle(m_long.get());
  ASSERT_TRUE(h->play());
  auto* source = m_manager->sourceOf(h.get());
  h->pause();
  EXPECT_TRUE(h->isPaused());
  EXPECT_TRUE(source->isPaused());
  EXPECT_TRUE(h->isPlaying());  // still holds its source
  // play on a paused handle continues on the source it already holds instead of taking a second
  // slot.
  ASSERT_TRUE(h->play());
  EXPECT_FALSE(h->isPaused());
  EXPECT_EQ(m_manager->sourceOf(h.get()), source);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(SoundManagerTest, GlobalPauseKeepsSoundsPausedOnTheirOwn) {
  start();
  auto own = handle(m_long.get(), true);
  auto other = handle(m_long.get(), true);
  ASSERT_TRUE(own->play());
  ASSERT_TRUE(other->play());
  // Two pauses will apply to own: this one and the global one. Lifting the global pause takes away
  // only the second, so own stays paused while other goes on.
  own->pause();
  Engine::iSoundManager::getInstance()->setPaused(true);  // as the window does
  EXPECT_TRUE(m_manager->sourceOf(own.get())->isPaused());
  EXPECT_TRUE(m_manager->sourceOf(other.get())->isPaused());
  Engine::iSoundManager::getInstance()->setPaused(false);
  EXPECT_TRUE(m_manager->sourceOf(own.get())->isPaused());
  EXPECT_TRUE(m_manager->sourceOf(other.get())->isPlaying());
}

TEST_F(SoundManagerTest, TheWindowsActivationPausesAndResumes) {
  addFixture("music/theme.ogg", "decode/ogg_stereo_1s.ogg");
  start();
  auto h = handle(m_long.get(), true);
  ASSERT_TRUE(h->play());
  m_manager->playMusic("music/theme.ogg");
  auto* music = Engine::getMusicSource();
  ASSERT_TRUE(music->isPlaying());
  // The message goes straight to the window procedure, so no window is needed. Losing activation
  // pauses sounds and music alike.
  Engine::engineWndProc(nullptr, pf::MSG_ACTIVATE, pf::ACTIVATE_INACTIVE, 0);
  EXPECT_TRUE(m_manager->sourceOf(h.get())->isPaused());
  EXPECT_TRUE(music->isPaused());
  Engine::engineWndProc(nullptr, pf::MSG_ACTIVATE, pf::ACTIVATE_ACTIVE, 0);
  EXPECT_TRUE(m_manager->sourceOf(h.get())->isPlaying());
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundManagerTest, VolumeChangesReachSourcesAtTheNextUpdate) {
  start();
  auto h = handle(m_long.get(), true);
  // Set before play, volume and pitch reach the source as it starts, without an update.
  h->setVolume(0.5f);
  h->setPitch(1.25f);
  ASSERT_TRUE(h->play());
  auto* source = m_manager->sourceOf(h.get());
  EXPECT_FLOAT_EQ(source->getGain(), 0.5f);
  EXPECT_FLOAT_EQ(source->getPitch(), 1.25f);
  // Gain is the sound's volume times the manager's: 0.5 * 0.5 = 0.25. Until update runs, the
  // source keeps 0.5.
  m_manager->setSoundVolume(0.5f);
  h->setPitch(0.75f);
  EXPECT_FLOAT_EQ(source->getGain(), 0.5f);
  m_manager->update();
  EXPECT_FLOAT_EQ(source->getGain(), 0.25f);
  EXPECT_FLOAT_EQ(source->getPitch(), 0.75f);
  // A looping sound keeps its slot across updates.
  waitMs(300);
  m_manager->update();
  EXPECT_TRUE(h->isPlaying());
}

TEST_F(SoundManagerTest, VolumesComeFromTheSettingsAndAreWrittenBack) {
  struct Row {
    const char* settings;
    float sound, music;
  };
  const Row rows[] = {
      {"<main><Sound Sound=\"0.4\"/></main>", 0.4f, 0.4f},  // music follows sound
      {"<main><Sound Sound=\"0.3\" Music=\"0.7\"/></main>", 0.3f, 0.7f},
      {"<main><Sound Sound=\"3\" Music=\"-2\"/></main>", 1.0f, 0.0f},  // brought into range
      {"<main/>", 1.0f, 1.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.settings);
    start(row.settings);
    EXPECT_FLOAT_EQ(m_manager->getSoundVolume(), row.sound);
    EXPECT_FLOAT_EQ(m_manager->getMusicVolume(), row.music);
    // Neither new value equals a volume loaded by a row, so the values read back later cannot be
    // leftovers.
    m_manager->setSoundVolume(0.125f);
    m_manager->setMusicVolume(0.25f);
    m_long.reset();
    m_short.reset();
    m_manager.reset();
    float sound = 0, music = 0;
    EXPECT_TRUE(m_settings->getFloat("Sound", "Sound", &sound));
    EXPECT_TRUE(m_settings->getFloat("Sound", "Music", &music));
    EXPECT_FLOAT_EQ(sound, 0.125f);
    EXPECT_FLOAT_EQ(music, 0.25f);
    // The services are taken down by hand and the saved files removed, or the settings of this row
    // could reach the next.
    m_settings.reset();
    m_files.reset();
    fs::remove_all(m_root.path() / "xdg");
  }
}

TEST_F(SoundManagerTest, ResourcesWithoutSoundMakeNoHandle) {
  addData("sfx/text.wav", "not a sound at all");
  start();
  cSoundResource missing("sfx/none.wav");
  cSoundResource text("sfx/text.wav");
  EXPECT_EQ(missing.getBuffer(), nullptr);
  EXPECT_EQ(text.getBuffer(), nullptr);
  EXPECT_EQ(m_manager->createSound(&text, false), nullptr);
  m_manager->playSoundResource(&text);
  // Built directly, the handle skips createSound's check, so play itself has to cope with a
  // missing buffer.
  cSound bare(&text, false);
  EXPECT_FALSE(bare.play());
  EXPECT_EQ(m_manager->createSoundByName("sfx/none.wav", false), nullptr);
  m_manager->playSoundByName("sfx/none.wav");
  std::unique_ptr<cSound> started(m_manager->createSoundEx(m_long.get(), false, true));
  ASSERT_NE(started, nullptr);
  EXPECT_TRUE(started->isPlaying());
}

TEST_F(SoundManagerTest, SoundsByNameComeFromTheResourceManager) {
  start();
  auto resources = std::make_unique<Engine::cResourceManager>();
  // The name is looked up without regard to case: "SFX/Long.WAV" gives the same resource as
  // "sfx/long.wav".
  std::unique_ptr<cSound> h(m_manager->createSoundByName("SFX/Long.WAV", true));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->getResource(), resources->getSound("sfx/long.wav"));
  EXPECT_TRUE(h->isLooping());
  EXPECT_FALSE(h->isPlaying());  // made, not started
  EXPECT_TRUE(h->play());
  EXPECT_EQ(m_manager->createSoundByName("sfx/none.wav", false), nullptr);

  // One-shots by name fill the pool like any other sound.
  for (int i = 0; i < Engine::kMaxSoundSources; ++i) m_manager->playSoundByName("sfx/long.wav");
  // h already holds one slot, so 31 of the 32 one-shots start and the last is refused; the pool is
  // full.
  auto extra = handle(m_short.get());
  EXPECT_FALSE(extra->play());
  h.reset();
  m_manager.reset();  // its one-shots go before the resources they play
}

}  // namespace
