// The looping engine sounds over the real sound manager (OpenAL Soft's null
// output) and the game's named sound events: one loop per kind of unit on
// the field, fighters and bombers sharing one, stopped when the last unit of
// the kind goes, refused starts retried at the next step.
#include <memory>

#include "../../Engine/sound/SoundTestSupport.h"
#include "EnemyFixture.h"
#include "Engine/cSound.h"
#include "Widgets/cGameSoundManager.h"
#include "config/cSettings.h"
#include "sound/cSoundManager.h"

using namespace enemytest;

namespace {

class EngineSoundTest : public EnemyFixture {
 protected:
  void SetUp() override {
    soundtest::useAudioDriver("null");
    EnemyFixture::SetUp();
    const std::string wave = soundtest::makeWave(22050, 16, 1, 1.0);
    writeData("sfx/loop.wav", wave);
    writeData("sounds/soundmanager.xml",
              "<soundmanager><sounds>"
              "<sound name=\"unit_soldier_step\" filename=\"sfx/loop.wav\" max_count=\"1\"/>"
              "<sound name=\"unit_tank_light_engine\" filename=\"sfx/loop.wav\" max_count=\"1\"/>"
              "<sound name=\"unit_aircraft_engine_1\" filename=\"sfx/loop.wav\" max_count=\"1\"/>"
              "</sounds></soundmanager>");
  }
  void TearDown() override {
    delete cEnemyManager::getInstance();
    m_game.reset();
    m_sounds.reset();
    m_settings.reset();
    EnemyFixture::TearDown();
  }
  bool startSound() {
    startBattle();
    m_settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
    m_sounds = std::make_unique<Engine::cSoundManager>();
    if (!m_sounds->isInitialized()) return false;
    m_game = std::make_unique<cGameSoundManager>();
    return true;
  }
  std::unique_ptr<Engine::cSettings> m_settings;
  std::unique_ptr<Engine::cSoundManager> m_sounds;
  std::unique_ptr<cGameSoundManager> m_game;
};

TEST_F(EngineSoundTest, OneLoopPerKindOnTheFieldBombersShareTheAircraftLoop) {
  if (!startSound()) GTEST_SKIP() << "no OpenAL device here";
  cEnemyBase* bomber = spawn(7, 2);
  run(1.0f / 60.0f);
  Engine::cSound* aircraft = m_manager->getEngineSound(6);
  ASSERT_NE(aircraft, nullptr) << "bombers alone start the aircraft loop";
  EXPECT_TRUE(aircraft->isLooping());
  EXPECT_EQ(m_manager->getEngineSound(0), nullptr);

  // A slot whose start is refused (the limit of one is taken) tries again.
  Engine::cSound* blocker = m_game->play("unit_soldier_step", true);
  ASSERT_NE(blocker, nullptr);
  cEnemyBase* soldier = spawn(0);
  run(1.0f / 60.0f);
  EXPECT_EQ(m_manager->getEngineSound(0), nullptr);
  m_game->killSound(blocker);
  run(1.0f / 60.0f);
  EXPECT_NE(m_manager->getEngineSound(0), nullptr);

  // A unit that died this step does not hold its loop on.
  soldier->takeDamage(1000.0f, Engine::cVector2(), iTarget::kDirectHit);
  run(1.0f / 60.0f);
  EXPECT_EQ(m_manager->getEngineSound(0), nullptr);
  EXPECT_NE(m_manager->getEngineSound(6), nullptr);

  // Pausing stops them all; the next step starts them again.
  m_manager->stopEngineSounds();
  EXPECT_EQ(m_manager->getEngineSound(6), nullptr);
  run(1.0f / 60.0f);
  EXPECT_NE(m_manager->getEngineSound(6), nullptr);
  (void)bomber;
}

}  // namespace
