// The named sound events over the real sound manager on OpenAL Soft's null
// output and a real resource manager: time-outs, instance limits, variants in
// turn, duplicate names and stray kills.
#include <memory>
#include <set>
#include <vector>

#include "../Engine/sound/SoundTestSupport.h"
#include "Engine/MathHelpers.h"
#include "Engine/cSound.h"
#include "Widgets/cGameSoundManager.h"
#include "resource/cResourceManager.h"
#include "sound/cSoundManager.h"

using namespace soundtest;

namespace {

// Each test writes its own event table, starts the real managers on it through start(), then plays
// events and looks at the handles that come back: null means refused. Time-outs run on the seconds
// given to m_game->update(), while the clips themselves end by way of m_sounds, so the tests move
// the two separately.
class GameSoundManagerTest : public SoundWorld {
 protected:
  // The driver is chosen first, before anything here can open an audio device. The short clips
  // last 0.05 s, so a test can wait for their end; the long one lasts 2 s and stays alive while a
  // test counts instances.
  void SetUp() override {
    useAudioDriver("null");
    SoundWorld::SetUp();
    for (const char* name : {"sfx/a.wav", "sfx/b.wav", "sfx/c.wav"})
      addData(name, makeWave(22050, 16, 1, 0.05));
    addData("sfx/long.wav", makeWave(22050, 16, 1, 2.0));
  }
  // Takes the managers down in the reverse of the order start() makes them, so the game sounds go
  // while the resources and the sound manager they play through still exist.
  void TearDown() override {
    m_game.reset();
    m_resources.reset();
    m_sounds.reset();
    SoundWorld::TearDown();
  }
  // The table has to be in place before cGameSoundManager is constructed, and the sound and
  // resource managers have to exist before it too.
  void start(const std::string& events) {
    addData("sounds/soundmanager.xml",
            "<soundmanager><sounds>" + events + "</sounds></soundmanager>");
    startServices();
    m_sounds = std::make_unique<Engine::cSoundManager>();
    ASSERT_TRUE(m_sounds->isInitialized());
    m_resources = std::make_unique<Engine::cResourceManager>();
    m_game = std::make_unique<cGameSoundManager>();
  }
  // A refused play gives an empty string, which matches no file name, so a comparison fails
  // cleanly instead of following a null pointer.
  std::string variantOf(Engine::cSound* sound) {
    return sound ? sound->getResource()->getName() : "";
  }

  std::unique_ptr<Engine::cSoundManager> m_sounds;
  std::unique_ptr<Engine::cResourceManager> m_resources;
  std::unique_ptr<cGameSoundManager> m_game;
};

TEST_F(GameSoundManagerTest, TimeOutRefusesPlaysUntilItHasRun) {
  // With room for five instances, only the time-out can refuse here. The refused play at 0.3 s
  // must not start the time-out again: if it did, only 0.3 s of it would have run by the last
  // play, and that would be refused too.
  start(R"(<s name="shot" filename="sfx/long.wav" timeout="0.5" max_count="5"/>)");
  EXPECT_NE(m_game->play("shot", false), nullptr);
  m_game->update(0.3f);
  EXPECT_EQ(m_game->play("shot", false), nullptr) << "0.3 s into a 0.5 s time-out";
  m_game->update(0.3f);
  EXPECT_NE(m_game->play("shot", false), nullptr) << "0.6 s after the first play";
}

TEST_F(GameSoundManagerTest, LimitHoldsUntilAnInstanceEndsAndAnUpdateRan) {
  start(R"(<s name="engine" filename="sfx/long.wav" max_count="2"/>)");
  Engine::cSound* first = m_game->play("engine", true);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isLooping());
  EXPECT_NE(m_game->play("engine", true), nullptr);
  EXPECT_EQ(m_game->play("engine", true), nullptr);
  // A kill frees its place at once, with no update in between. Exactly one place comes back: the
  // next play succeeds and the one after it is refused.
  m_game->killSound(first);
  EXPECT_NE(m_game->play("engine", true), nullptr);
  EXPECT_EQ(m_game->play("engine", true), nullptr);
}

TEST_F(GameSoundManagerTest, EndedInstancesAreForgottenAtTheNextUpdate) {
  start(R"(<s name="blip" filename="sfx/a.wav" max_count="1"/>)");
  Engine::cSound* blip = m_game->play("blip", false);
  ASSERT_NE(blip, nullptr);
  // Only the sound manager is updated while waiting. The game sounds are left alone, so they still
  // count the ended instance against max_count and the pointer stays valid for isPlaying().
  ASSERT_TRUE(waitFor([&] {
    m_sounds->update();
    return !blip->isPlaying();
  }));
  EXPECT_EQ(m_game->play("blip", false), nullptr) << "still tracked until the game sounds update";
  m_game->update(0.016f);
  EXPECT_NE(m_game->play("blip", false), nullptr);
}

// An engine loop asked for while every voice is busy: a handle to a sound
// that is not playing would be deleted by the next update while its caller
// still holds it (and its address could come back as another sound's).
TEST_F(GameSoundManagerTest, APlayWithNoFreeVoiceGivesNoHandle) {
  // The limit of 99 is meant to lie above the number of voices, so the loop below stops because no
  // voice is free and not because of max_count. The size check further down confirms it.
  start(R"(<s name="loop" filename="sfx/long.wav" max_count="99"/>)");
  std::vector<Engine::cSound*> held;
  for (Engine::cSound* sound = m_game->play("loop", true); sound;
       sound = m_game->play("loop", true))
    held.push_back(sound);
  ASSERT_FALSE(held.empty());
  ASSERT_LT(held.size(), 99u) << "the voices never ran out";
  m_game->update(0.016f);
  for (Engine::cSound* sound : held) EXPECT_TRUE(sound->isPlaying());
  // The last handle must still be tracked after the update, so killing it may not log a failure.
  m_game->killSound(held.back());
  EXPECT_EQ(m_log.find("Kill sound failed"), std::string::npos);
  EXPECT_NE(m_game->play("loop", true), nullptr) << "the freed voice is used again";
}

TEST_F(GameSoundManagerTest, VariantsTakeTurnsAndARefusedPlayStillMovesTheTurn) {
  start(R"(<s name="hit" filename="sfx/a.wav" max_count="9" timeout="1">
             <v filename="sfx/b.wav"/><v filename="sfx/c.wav"/></s>)");
  EXPECT_EQ(variantOf(m_game->play("hit", false)), "sfx/a.wav");
  // The turn goes a, b, c and back to a. This refused play uses up b's turn, so the next one that
  // sounds is c, and the one after wraps round to a.
  EXPECT_EQ(m_game->play("hit", false), nullptr);  // time-out, b is skipped
  m_game->update(2.0f);
  EXPECT_EQ(variantOf(m_game->play("hit", false)), "sfx/c.wav");
  m_game->update(2.0f);
  EXPECT_EQ(variantOf(m_game->play("hit", false)), "sfx/a.wav");
}

TEST_F(GameSoundManagerTest, RandomVariantsReachEveryOneAndLeaveTheBattleSequenceAlone) {
  start(R"(<s name="boom" filename="sfx/a.wav" random="1" max_count="99">
             <v filename="sfx/b.wav"/><v filename="sfx/c.wav"/></s>)");
  Engine::seedRandom(42);
  // Notes the first number that seed 42 gives, then seeds again. If the plays below drew from the
  // same generator, the number read after them would be a later one in the sequence.
  const int next = Engine::randomRaw(0);
  Engine::seedRandom(42);
  std::set<std::string> heard;
  // With even odds, the chance that sixty plays miss one of the three files is below one in a
  // billion.
  for (int i = 0; i < 60; ++i) {
    // Each one is stopped again, so the plays never run out of voices.
    Engine::cSound* sound = m_game->play("boom", false);
    heard.insert(variantOf(sound));
    if (sound) m_game->killSound(sound);
  }
  EXPECT_EQ(heard, (std::set<std::string>{"sfx/a.wav", "sfx/b.wav", "sfx/c.wav"}));
  EXPECT_EQ(Engine::randomRaw(0), next) << "sound variants drew from the battle's generator";
}

TEST_F(GameSoundManagerTest, TableRulesAndFailures) {
  // Three plays of "one" just fill its max_count of 3, as nothing is updated or killed between
  // them; a fourth would be refused.
  start(R"(<s name="one" filename="sfx/a.wav" random="1" max_count="3"/>
           <s name="one" filename="sfx/b.wav" max_count="3"/>
           <s name="forget" filename="sfx/a.wav"/>
           <s name="empty"/>)");
  EXPECT_NE(m_log.find("(WW) Sound name 'one' already loaded."), std::string::npos);
  // A random event with one variant always plays it; the first definition wins.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(variantOf(m_game->play("one", false)), "sfx/a.wav");
  // The event is known although its play gives null, so a null handle alone doesn't tell a missing
  // event from one that hands out no handle.
  EXPECT_TRUE(m_game->hasSound("forget"));
  EXPECT_EQ(m_game->play("forget", false), nullptr) << "fire and forget returns no handle";
  EXPECT_EQ(m_game->play("empty", false), nullptr);
  EXPECT_EQ(m_game->play("missing", false), nullptr);
  EXPECT_NE(m_log.find("(WW) Sound name 'missing' not found."), std::string::npos);
  // This sound never came from play() and lives on the stack, so killSound() must only log it and
  // leave it alone; deleting it would be an error.
  Engine::cSound stray(nullptr, false);
  m_game->killSound(&stray);
  EXPECT_NE(m_log.find("(WW) Kill sound failed: sound not found."), std::string::npos);
}

TEST_F(GameSoundManagerTest, NoTableGivesNoEvents) {
  // start() is bypassed because it would write a table. No sound manager is made either, so the
  // game sounds have to come up without both.
  startServices();
  m_resources = std::make_unique<Engine::cResourceManager>();
  m_game = std::make_unique<cGameSoundManager>();
  EXPECT_FALSE(m_game->hasSound("click"));
  EXPECT_EQ(m_game->play("click", false), nullptr);
}

}  // namespace
