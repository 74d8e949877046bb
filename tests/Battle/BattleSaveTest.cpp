// The mid-mission save with the real world stream (wave countdown and the
// base's health) inside stand-in streams for the battle, its towers (a plain
// tower, an engineer, a control tower with interceptors) and the towers bar's
// hero slots, whose own classes come later. Written at a wave start, read
// back for the same mission, and refused whole, without touching anything,
// when the file is cut, flipped, empty, another mission's or another
// profile's.
#include <gtest/gtest.h>

#include <filesystem>

#include "Battle/BattleSave.h"
#include "Battle/cMissionManager.h"
#include "Battle/cSaveBuffer.h"
#include "Battle/cSaveReader.h"
#include "BattleFixture.h"
#include "Progress/cHeroTowerProperties.h"

namespace {

namespace fs = std::filesystem;

void putInt(Engine::iFile* f, std::int32_t v) { f->write(&v, 4); }
void putFloat(Engine::iFile* f, float v) { f->write(&v, 4); }
std::int32_t getInt(Engine::iFile* f) {
  std::int32_t v = 0;
  f->read(&v, 4);
  return v;
}
float getFloat(Engine::iFile* f) {
  float v = 0;
  f->read(&v, 4);
  return v;
}

// A hero record as the save holds it: its text form within the record limit,
// a tower type, depth and sub-level in range.
bool checkHeroRecord(cSaveReader& r) {
  std::string text;
  if (!r.readString(text, cHeroTowerProperties::kMaxRecordText)) return false;
  cHeroTowerProperties record;
  record.fromString(text.c_str());
  return record.m_type >= -1 && record.m_type <= 3 && record.m_depth >= 0 && record.m_depth <= 8 &&
                 record.m_sublevel >= 0 && record.m_sublevel <= 2
             ? true
             : r.fail();
}

struct Interceptor {
  float x = 0, y = 0, health = 0;
  bool operator==(const Interceptor&) const = default;
};
struct Tower {
  std::int32_t type = 0, level = 0;
  float health = 0, experience = 0, x = 0, y = 0;
  std::vector<Interceptor> interceptors;  // control towers (type 1)
  cHeroTowerProperties hero;
  bool operator==(const Tower&) const = default;
};

// Stand-in for the towers manager's stream.
class TowersStream : public iSerializable {
 public:
  void save(Engine::iFile* f) override {
    putInt(f, static_cast<std::int32_t>(towers.size()));
    for (Tower& t : towers) {
      putInt(f, t.type);
      putInt(f, t.level);
      for (float v : {t.health, t.experience, t.x, t.y}) putFloat(f, v);
      t.hero.save(f);
      if (t.type != 1) continue;
      putInt(f, static_cast<std::int32_t>(t.interceptors.size()));
      for (const Interceptor& i : t.interceptors)
        for (float v : {i.x, i.y, i.health}) putFloat(f, v);
    }
  }
  void restore(Engine::iFile* f) override {
    towers.resize(static_cast<std::size_t>(getInt(f)));
    for (Tower& t : towers) {
      t.type = getInt(f);
      t.level = getInt(f);
      for (float* v : {&t.health, &t.experience, &t.x, &t.y}) *v = getFloat(f);
      t.hero.restore(f);
      if (t.type != 1) continue;
      t.interceptors.resize(static_cast<std::size_t>(getInt(f)));
      for (Interceptor& i : t.interceptors)
        for (float* v : {&i.x, &i.y, &i.health}) *v = getFloat(f);
    }
  }
  static bool check(cSaveReader& r) {
    std::int32_t count = 0;
    if (!r.readIntIn(count, 0, 64)) return false;
    for (int k = 0; k < count; ++k) {
      std::int32_t type = 0, level = 0, interceptors = 0;
      float v = 0;
      if (!r.readIntIn(type, 0, 3) || !r.readIntIn(level, 0, 2) || !r.readFloatIn(v, 0, 1e6f) ||
          !r.readFloatIn(v, 0, 1e9f) || !r.readFloatIn(v, -4096, 4096) ||
          !r.readFloatIn(v, -4096, 4096) || !checkHeroRecord(r))
        return false;
      if (type != 1) continue;
      if (!r.readIntIn(interceptors, 0, 8)) return false;
      for (int i = 0; i < interceptors * 3; ++i)
        if (!r.readFloatIn(v, -4096, 4096)) return false;
    }
    return true;
  }
  std::vector<Tower> towers;
};

// Stand-in for the battle's stream: its state and wave, the real world, the
// towers, four supply timers. Restoring starts the saved wave.
class BattleStream : public iSerializable {
 public:
  explicit BattleStream(cWorld* w) : world(w) {}
  void save(Engine::iFile* f) override {
    putInt(f, state);
    putInt(f, static_cast<std::int32_t>(world->getCurrentWaveIndex()));
    world->save(f);
    towers.save(f);
    for (float t : timers) putFloat(f, t);
  }
  // The saved wave starts before the world's stream is applied, so the wave
  // countdown is the one saved (a wave start steps it).
  void restore(Engine::iFile* f) override {
    state = getInt(f);
    world->startWave(getInt(f));
    world->restore(f);
    towers.restore(f);
    for (float& t : timers) t = getFloat(f);
  }
  bool check(cSaveReader& r) const {
    std::int32_t s = 0, wave = 0;
    float t = 0;
    if (!r.readIntIn(s, 0, 9) ||
        !r.readIntIn(wave, 0, static_cast<std::int32_t>(world->getWaveCount()) - 1) ||
        !cWorld::check(r) || !TowersStream::check(r))
      return false;
    for (int i = 0; i < 4; ++i)
      if (!r.readFloatIn(t, 0, 3600)) return false;
    return true;
  }
  cWorld* world;
  std::int32_t state = 0;
  TowersStream towers;
  float timers[4] = {0, 0, 0, 0};
};

// Stand-in for the towers bar, whose stream is the hero slots'.
class HeroSlotsStream : public iSerializable {
 public:
  void save(Engine::iFile* f) override {
    putInt(f, static_cast<std::int32_t>(slots.size()));
    for (cHeroTowerProperties& s : slots) s.save(f);
  }
  void restore(Engine::iFile* f) override {
    slots.resize(static_cast<std::size_t>(getInt(f)));
    for (cHeroTowerProperties& s : slots) s.restore(f);
  }
  static bool check(cSaveReader& r) {
    std::int32_t count = 0;
    if (!r.readIntIn(count, 0, 16)) return false;
    for (int i = 0; i < count; ++i)
      if (!checkHeroRecord(r)) return false;
    return true;
  }
  std::vector<cHeroTowerProperties> slots;
};

cHeroTowerProperties hero(int type, float experience, int depth, const char* path) {
  cHeroTowerProperties record(type, experience, depth, 1);
  record.m_path = path;
  record.m_world = 7;
  return record;
}

class BattleSaveTest : public battletest::BattleFixture {
 protected:
  void SetUp() override {
    writeData("game/worlds.xml", battletest::catalogue());
    std::string waves = "<waves>";
    for (int i = 0; i < 5; ++i)
      waves += "<wave><enemies><g enemy_id=\"soldier\"/></enemies></wave>";
    writeData("game/w1.xml", "<w><mission lives=\"20\">" + battletest::roadsOnly() + waves +
                                 "</waves></mission><mission lives=\"9\">" +
                                 battletest::roadsOnly() + waves + "</waves></mission></w>");
    ASSERT_TRUE(startBattle());
    new Engine::cProfile("user");
    m_state->m_currentWorld = 0;
    m_state->m_currentMission = 0;
    m_state->m_skipNextBattleSave = false;
  }
  // A battle at wave 3: hit base, three towers, two hero slots.
  void playToWave3(cWorld& world, BattleStream& battle, HeroSlotsStream& bar) {
    world.startWave(3);
    world.startWaveCountdown();
    m_state->m_lives = 15;
    world.onBoxHit();
    battle.state = 0;
    battle.timers[1] = 12.5f;
    Tower plain{2, 1, 80, 340, 100, 200, {}, hero(2, 340, 1, "0")};
    Tower engineer{0, 2, 55.5f, 1200, 300, 260, {}, hero(0, 1200, 2, "01")};
    Tower control{1, 0, 100, 10, 500, 300, {{510, 290, 40}, {520, 310, 35.5f}}, hero(-1, 0, 0, "")};
    battle.towers.towers = {plain, engineer, control};
    bar.slots = {hero(3, 50, 1, "1"), hero(2, 0, 0, "")};
  }
  std::vector<sBattleSaveSection> sections(BattleStream& battle, HeroSlotsStream& bar) {
    return {{&battle, [&battle](cSaveReader& r) { return battle.check(r); }},
            {&bar, HeroSlotsStream::check}};
  }
  std::string savePath() const {
    std::string path;
    return getBattleSavePath(path);
  }
  // The save's content as the program sees it (the file manager unscrambles).
  std::vector<std::uint8_t> readSave() {
    std::unique_ptr<Engine::iFile> f(m_files->openRead(savePath()));
    std::vector<std::uint8_t> bytes(f->getSize());
    f->read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
  }
  void writeSave(const std::vector<std::uint8_t>& bytes) {
    std::unique_ptr<Engine::iFile> f(m_files->openWrite(savePath(), true));
    if (!bytes.empty()) f->write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  }
  // A content with its check sum made right again (so only the checks of the
  // streams can refuse it).
  static std::vector<std::uint8_t> resealed(std::vector<std::uint8_t> bytes) {
    const std::uint32_t sum =
        battleSaveChecksum(getBattleSaveProfileId(), bytes.data(), bytes.size() - 4);
    std::memcpy(bytes.data() + bytes.size() - 4, &sum, 4);
    return bytes;
  }
};

TEST_F(BattleSaveTest, FileIsNamedAfterTheProfileInTheProfilesFolder) {
  const std::string id = Engine::cProfile::getInstance()->getProfileId();
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(savePath(), "profiles/" + id + ".save");
  delete Engine::cProfile::getInstance();
  EXPECT_EQ(savePath(), "");
  EXPECT_FALSE(hasBattleSave());
  EXPECT_FALSE(deleteBattleSave());
}

TEST_F(BattleSaveTest, ResumingGivesTheSameWaveTowersBaseAndHeroDeck) {
  std::vector<Tower> savedTowers;
  std::vector<cHeroTowerProperties> savedSlots;
  {
    auto world = loadLevel();
    BattleStream battle(world.get());
    HeroSlotsStream bar;
    playToWave3(*world, battle, bar);
    ASSERT_TRUE(writeBattleSave(sections(battle, bar)));
    savedTowers = battle.towers.towers;
    savedSlots = bar.slots;
  }
  EXPECT_TRUE(isBattleSaveFor(7, 0));
  EXPECT_FALSE(isBattleSaveFor(7, 1));
  EXPECT_FALSE(isBattleSaveFor(8, 0));
  int world = 0, mission = 0;
  ASSERT_TRUE(readBattleSaveHeader(&world, &mission));
  EXPECT_EQ(world, 7);
  EXPECT_EQ(mission, 0);

  auto resumed = loadLevel();
  BattleStream battle(resumed.get());
  HeroSlotsStream bar;
  ASSERT_TRUE(readBattleSave(7, 0, sections(battle, bar)));
  EXPECT_EQ(resumed->getCurrentWaveIndex(), 3u);
  EXPECT_EQ(resumed->getWaveCountdown(), 2);
  EXPECT_FLOAT_EQ(resumed->getMissionManager()->getBox().getHealth(), 15.0f / 20.0f);
  EXPECT_EQ(battle.towers.towers, savedTowers);
  EXPECT_EQ(bar.slots, savedSlots);
  EXPECT_FLOAT_EQ(battle.timers[1], 12.5f);
  EXPECT_TRUE(hasBattleSave());
  EXPECT_TRUE(deleteBattleSave());
  EXPECT_FALSE(hasBattleSave());
  EXPECT_FALSE(deleteBattleSave());
}

TEST_F(BattleSaveTest, EachWaveStartReplacesTheSaveUnlessSuppressed) {
  auto world = loadLevel();
  BattleStream battle(world.get());
  HeroSlotsStream bar;
  playToWave3(*world, battle, bar);
  m_state->m_skipNextBattleSave = true;
  EXPECT_FALSE(writeBattleSave(sections(battle, bar)));
  EXPECT_FALSE(hasBattleSave());
  m_state->m_skipNextBattleSave = false;
  ASSERT_TRUE(writeBattleSave(sections(battle, bar)));
  world->startWave(4);
  battle.towers.towers.pop_back();
  ASSERT_TRUE(writeBattleSave(sections(battle, bar)));

  auto resumed = loadLevel();
  BattleStream back(resumed.get());
  HeroSlotsStream backBar;
  ASSERT_TRUE(readBattleSave(7, 0, sections(back, backBar)));
  EXPECT_EQ(resumed->getCurrentWaveIndex(), 4u);
  EXPECT_EQ(back.towers.towers.size(), 2u);
  // No temporary file is left beside the save.
  EXPECT_FALSE(m_files->fileExists(savePath() + ".tmp"));
}

TEST_F(BattleSaveTest, AFailedWriteKeepsThePreviousSave) {
  auto world = loadLevel();
  BattleStream battle(world.get());
  HeroSlotsStream bar;
  playToWave3(*world, battle, bar);
  ASSERT_TRUE(writeBattleSave(sections(battle, bar)));
  const std::vector<std::uint8_t> before = readSave();
  // A folder where the temporary file would go makes the write fail.
  const fs::path user(m_files->getUserFolder());
  fs::create_directories(user / (savePath() + ".tmp"));
  world->startWave(4);
  EXPECT_FALSE(writeBattleSave(sections(battle, bar)));
  EXPECT_TRUE(logged("(WW) battle save:"));
  EXPECT_EQ(readSave(), before);
}

// Every damaged or foreign file is refused whole: the battle, the world, the
// game state and the hero slots stay as they were, and the file goes.
class BattleSaveFaultTest : public BattleSaveTest {
 protected:
  void SetUp() override {
    BattleSaveTest::SetUp();
    auto world = loadLevel();
    BattleStream battle(world.get());
    HeroSlotsStream bar;
    playToWave3(*world, battle, bar);
    ASSERT_TRUE(writeBattleSave(sections(battle, bar)));
    m_good = readSave();
    m_resumed = loadLevel();
    m_resumed->startWave(1);
  }
  void TearDown() override {
    m_resumed.reset();
    BattleSaveTest::TearDown();
  }
  // Writes the content, resumes, and checks that nothing changed.
  void expectRefused(const std::vector<std::uint8_t>& content, const std::string& what,
                     int mission = 0) {
    SCOPED_TRACE(what);
    writeSave(content);
    BattleStream battle(m_resumed.get());
    battle.state = 5;
    HeroSlotsStream bar;
    bar.slots = {hero(1, 1, 1, "1")};
    const int money = m_state->getMoney();
    EXPECT_FALSE(readBattleSave(7, mission, sections(battle, bar)));
    EXPECT_FALSE(hasBattleSave());
    EXPECT_EQ(m_resumed->getCurrentWaveIndex(), 1u);
    EXPECT_EQ(m_resumed->getWaveCountdown(), 0);
    EXPECT_FLOAT_EQ(m_resumed->getMissionManager()->getBox().getHealth(), 1.0f);
    EXPECT_EQ(battle.state, 5);
    EXPECT_TRUE(battle.towers.towers.empty());
    EXPECT_EQ(bar.slots, std::vector<cHeroTowerProperties>{hero(1, 1, 1, "1")});
    EXPECT_EQ(m_state->getMoney(), money);
  }
  std::vector<std::uint8_t> m_good;
  std::unique_ptr<cWorld> m_resumed;
};

TEST_F(BattleSaveFaultTest, CutAtEverySeventhByte) {
  for (std::size_t size = 0; size < m_good.size(); size += 7)
    expectRefused({m_good.begin(), m_good.begin() + static_cast<long>(size)},
                  "cut at " + std::to_string(size));
}

TEST_F(BattleSaveFaultTest, AnySingleByteFlipped) {
  for (std::size_t i = 0; i < m_good.size(); ++i) {
    std::vector<std::uint8_t> bad = m_good;
    bad[i] ^= static_cast<std::uint8_t>(1u << (i % 8));
    expectRefused(bad, "flip at " + std::to_string(i));
  }
}

TEST_F(BattleSaveFaultTest, ValuesOutOfRangeUnderAGoodCheckSum) {
  // Offsets in the content: header 8, battle state 8, wave 12, countdown 16,
  // base health 20, tower count 24, first tower's type 28.
  struct Row {
    const char* what;
    std::size_t offset;
    std::int32_t value;
  };
  for (const Row& row :
       {Row{"wave past the last", 12, 5}, Row{"negative wave", 12, -1}, Row{"countdown", 16, 3},
        Row{"base health above 1", 20, 0x40000000}, Row{"base health not a number", 20, 0x7FC00000},
        Row{"tower count", 24, 1000}, Row{"negative tower count", 24, -2}, Row{"tower type", 28, 4},
        Row{"battle state", 8, 77}}) {
    std::vector<std::uint8_t> bad = m_good;
    std::memcpy(bad.data() + row.offset, &row.value, 4);
    expectRefused(resealed(bad), row.what);
  }
  // Trailing bytes after the last stream.
  std::vector<std::uint8_t> longer = m_good;
  longer.insert(longer.end() - 4, 0);
  expectRefused(resealed(longer), "a byte too many");
}

TEST_F(BattleSaveFaultTest, EmptyAnotherMissionsOrAnotherProfilesFile) {
  expectRefused({}, "empty");
  expectRefused(m_good, "another mission", 1);
  std::vector<std::uint8_t> otherWorld = m_good;
  otherWorld[0] = 8;
  expectRefused(resealed(otherWorld), "another world");
  // The same mission saved under another profile.
  delete Engine::cProfile::getInstance();
  new Engine::cProfile("second");
  expectRefused(m_good, "another profile");
  // A good save still resumes.
  delete Engine::cProfile::getInstance();
  new Engine::cProfile("user");
  writeSave(m_good);
  BattleStream battle(m_resumed.get());
  HeroSlotsStream bar;
  EXPECT_TRUE(readBattleSave(7, 0, sections(battle, bar)));
}

TEST(SaveReaderTest, ReadsAreBoundedByTheBytesThere) {
  const std::uint8_t bytes[] = {1, 0, 0, 0, 2, 5, 0, 0, 0, 'a', 'b', 'c'};
  cSaveReader reader(bytes, sizeof bytes);
  std::int32_t v = 0;
  bool flag = false;
  std::string text;
  EXPECT_TRUE(reader.readIntIn(v, 0, 1));
  EXPECT_FALSE(reader.readBool(flag));  // 2 is no bool
  EXPECT_FALSE(reader.ok());
  EXPECT_FALSE(reader.readInt(v));  // once failed, always failed
  EXPECT_EQ(reader.remaining(), 0u);

  cSaveReader strings(bytes + 5, sizeof bytes - 5);  // count 5, three bytes
  EXPECT_FALSE(strings.readString(text, 100));
  cSaveReader limited(bytes + 5, sizeof bytes - 5);
  EXPECT_FALSE(limited.readString(text, 4));
  const std::uint8_t exact[] = {3, 0, 0, 0, 'a', 'b', 'c'};
  cSaveReader good(exact, sizeof exact);
  EXPECT_TRUE(good.readString(text, 3));
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(good.remaining(), 0u);
}

}  // namespace
