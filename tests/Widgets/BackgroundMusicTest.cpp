// The background music switch over a sound manager that records what it is
// asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/iSoundManager.h"
#include "Widgets/BackgroundMusic.h"

namespace {

// Stands in for the sound manager: the music calls, in order.
class RecordingSoundManager : public Engine::iSoundManager {
 public:
  void setPaused(bool) override {}
  void update() override {}
  void playSoundResource(Engine::cSoundResource*) override {}
  void playMusic(const std::string& path) override { calls.push_back("play " + path); }
  void stopMusic() override { calls.push_back("stop"); }

  // Plays and stops share one list, so a comparison checks their order as well as their number.
  std::vector<std::string> calls;
};

struct MusicCase {
  const char* name;
  std::vector<const char*> paths;  // nullptr: the null path
  std::vector<std::string> calls;
};

TEST(BackgroundMusic, SamePathDoesNotRestartNullStopsAndEmptyOnlyForgets) {
  const std::vector<MusicCase> cases = {
      {"same path twice", {"music/menu.ogg", "music/menu.ogg"}, {"play music/menu.ogg"}},
      {"a new path",
       {"music/menu.ogg", "music/battle.ogg"},
       {"play music/menu.ogg", "play music/battle.ogg"}},
      {"null stops, then the same path plays again",
       {"music/menu.ogg", nullptr, "music/menu.ogg"},
       {"play music/menu.ogg", "stop", "play music/menu.ogg"}},
      {"empty after null changes nothing", {nullptr, ""}, {"stop"}},
      {"empty keeps the music, then the old path plays again",
       {"music/menu.ogg", "", "music/menu.ogg"},
       {"play music/menu.ogg", "play music/menu.ogg"}},
  };
  for (const MusicCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The manager is never handed over: constructing it is enough for setBackgroundMusic to reach
    // it.
    RecordingSoundManager sound;
    // The remembered path outlives a case's sound manager. Without this reset, the second case
    // would start with music/menu.ogg still remembered from the first, and its opening play would
    // be missing.
    resetBackgroundMusic();
    for (const char* path : c.paths) setBackgroundMusic(path);
    EXPECT_EQ(sound.calls, c.calls);
  }
  // Leaves no remembered path behind for tests that run later in the same process.
  resetBackgroundMusic();
}

TEST(BackgroundMusic, WithoutASoundManagerThePathIsStillRemembered) {
  resetBackgroundMusic();
  setBackgroundMusic("music/menu.ogg");
  // The manager appears only after the path was first set. The second call then counts as a
  // repeat, so nothing plays even though this manager has never played the path.
  RecordingSoundManager sound;
  setBackgroundMusic("music/menu.ogg");
  EXPECT_TRUE(sound.calls.empty());
  resetBackgroundMusic();
}

}  // namespace
