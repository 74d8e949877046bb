// Sound files decoded ahead by helper threads: what loadSoundData hands out
// afterwards must be what it decodes on its own, failures included.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Engine/SoundFiles.h"
#include "SoundTestSupport.h"
#include "sound/cSoundManager.h"

using namespace soundtest;

namespace {

// Each case starts from files written to a temporary data folder before the file manager opens
// over it. A test calls startSound when it wants a sound manager, which prefetching depends on;
// one test leaves it out on purpose. loadNamed copies a load into a PrefetchDecoded, so that a
// prefetched result can be compared field by field with one loaded alone. Where a stale result has
// to be told from a fresh one, the test rewrites the file with a longer tone between the calls,
// and the size shows which bytes were decoded.
class SoundPrefetchTest : public SoundWorld {
 protected:
  void SetUp() override {
    useAudioDriver("null");
    SoundWorld::SetUp();
    addFixture("a/stereo.ogg", "decode/ogg_stereo_1s.ogg");
    addFixture("a/truncated.ogg", "decode/ogg_truncated.ogg");
    addFixture("a/silent.ogg", "decode/ogg_no_samples.ogg");
    addData("a/tone.wav", makeWave(22050, 24, 2, 0.25));
    addData("a/text.ogg", "neither WAVE nor Ogg");
    // Tenths of a second of 8 kHz mono; the tests write them anew later.
    for (const char* name : {"b/first.wav", "b/second.wav", "c/tone.wav"})
      addData(name, makeWave(8000, 16, 1, 0.1));
    startServices();
  }
  // The manager goes first, while the file manager and settings still exist. Left to the fixture's
  // destructor it would outlive both, because the base TearDown resets them.
  void TearDown() override {
    m_manager.reset();
    SoundWorld::TearDown();
  }
  // To restart, reset m_manager before calling this: the assignment alone would build the new
  // manager while the old one is still alive.
  void startSound() {
    m_manager = std::make_unique<Engine::cSoundManager>();
    ASSERT_TRUE(m_manager->isInitialized());
  }

  std::unique_ptr<Engine::cSoundManager> m_manager;
};

struct PrefetchDecoded {
  bool ok = false;
  std::uint32_t size = 0, bits = 0, rate = 0, channels = 0;
  std::vector<unsigned char> samples;
  std::string log;
};

// Pass m_log to capture what the load reports, since the debug sink appends there; a test that
// checks only sizes can pass any string. Clearing it first keeps lines from earlier loads out of
// the result.
PrefetchDecoded loadNamed(const std::string& name, std::string& log) {
  log.clear();
  Engine::cPcmData pcm;
  PrefetchDecoded d;
  d.ok = Engine::loadSoundData(pcm, name);
  d.size = pcm.size;
  d.bits = pcm.bits;
  d.rate = pcm.rate;
  d.channels = pcm.channels;
  if (pcm.samples) d.samples.assign(pcm.samples.get(), pcm.samples.get() + pcm.size);
  d.log = log;
  return d;
}

// Positions matter: the test below expects entry 0 to load and entry 4 to fail with a log line.
// The last name is never written to the data folder.
const std::vector<std::string> kPrefetchNames = {"a/stereo.ogg", "a/truncated.ogg",
                                                 "a/silent.ogg", "a/tone.wav",
                                                 "a/text.ogg",   "a/missing.ogg"};

TEST_F(SoundPrefetchTest, TakesTheSameSamplesAndLogsTheSameFailures) {
  startSound();
  std::vector<PrefetchDecoded> alone;
  for (const std::string& name : kPrefetchNames) alone.push_back(loadNamed(name, m_log));
  ASSERT_TRUE(alone[0].ok);
  ASSERT_FALSE(alone[4].ok);
  ASSERT_FALSE(alone[4].log.empty());

  // Taken at once (the engine's thread decodes what no helper started) and
  // taken after the helpers had time: the same either way.
  for (int round = 0; round < 2; ++round) {
    m_log.clear();
    Engine::prefetchSoundData(kPrefetchNames);
    EXPECT_EQ(m_log, "") << "round " << round << ": nothing is logged ahead";
    if (round == 1) waitMs(300);
    for (std::size_t i = 0; i < kPrefetchNames.size(); ++i) {
      const PrefetchDecoded d = loadNamed(kPrefetchNames[i], m_log);
      const std::string where = kPrefetchNames[i] + ", round " + std::to_string(round);
      EXPECT_EQ(d.ok, alone[i].ok) << where;
      EXPECT_EQ(d.size, alone[i].size) << where;
      EXPECT_EQ(d.bits, alone[i].bits) << where;
      EXPECT_EQ(d.rate, alone[i].rate) << where;
      EXPECT_EQ(d.channels, alone[i].channels) << where;
      EXPECT_TRUE(d.samples == alone[i].samples) << where;
      EXPECT_EQ(d.log, alone[i].log) << where;
    }
  }
}

TEST_F(SoundPrefetchTest, AFileThatCannotBeDecodedIsOneLineNamingIt) {
  startSound();
  for (const bool ahead : {false, true}) {
    for (const std::string name : {"a/silent.ogg", "a/text.ogg"}) {
      SCOPED_TRACE(name + (ahead ? ", decoded ahead" : ""));
      if (ahead) {
        Engine::prefetchSoundData({name});
        waitMs(300);
      }
      const PrefetchDecoded d = loadNamed(name, m_log);
      EXPECT_FALSE(d.ok);
      // Counts the error markers, so a failure reported both by the helper and by the load that
      // takes its result would show up as 2.
      int lines = 0;
      for (std::size_t at = d.log.find("(EE) "); at != std::string::npos;
           at = d.log.find("(EE) ", at + 1))
        ++lines;
      EXPECT_EQ(lines, 1) << d.log;
      EXPECT_NE(d.log.find(name), std::string::npos) << d.log;
    }
  }
}

TEST_F(SoundPrefetchTest, AResultIsTakenOnceAndDroppedWithTheSoundManager) {
  startSound();
  Engine::prefetchSoundData({"b/first.wav", "b/second.wav"});
  // Once taken, the next load reads the file again: it sees the new bytes.
  std::string log;
  EXPECT_EQ(loadNamed("b/first.wav", log).size, 800u * 2);
  addData("b/first.wav", makeWave(8000, 16, 1, 0.2));
  EXPECT_EQ(loadNamed("b/first.wav", log).size, 1600u * 2);

  // A result nobody took goes with the sound manager.
  addData("b/second.wav", makeWave(8000, 16, 1, 0.3));
  // The file now holds 0.3 s, or 4800 bytes. A result left over from the prefetch above would
  // still have the 0.1 s size, 1600 bytes.
  m_manager.reset();
  startSound();
  EXPECT_EQ(loadNamed("b/second.wav", log).size, 2400u * 2);
}

// startSound is not called, so no device is open at the prefetch. Bytes decoded at that moment
// would give 1600; reading the rewritten file gives 3200.
TEST_F(SoundPrefetchTest, NothingIsDecodedAheadWithoutAnAudioDevice) {
  Engine::prefetchSoundData({"c/tone.wav"});
  addData("c/tone.wav", makeWave(8000, 16, 1, 0.2));
  std::string log;
  EXPECT_EQ(loadNamed("c/tone.wav", log).size, 1600u * 2);
}

}  // namespace
