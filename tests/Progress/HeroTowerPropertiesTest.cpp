// The hero-tower record: its text form in the profile and its save record,
// which comes from a file that may be damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BufferFile.h"
#include "Engine/PlatformHelpers.h"
#include "Progress/cHeroTowerProperties.h"

namespace {

// The type, experience, world and path set here differ from the defaults, so a field that was kept
// can be told from one that was reset. The flag stays false.
cHeroTowerProperties full() {
  cHeroTowerProperties r(2, 350.5f, 2, 1);
  r.m_world = 3;
  r.m_path = "10";
  return r;
}

// Builds a save record by hand: four length bytes, lowest first, then the text. The length is
// passed separately so that it can disagree with the text; 18 gives 12 00 00 00 in hex.
std::string bytesOf(std::uint32_t length, const std::string& text) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(length >> (8 * i));
  return out + text;
}

}  // namespace

TEST(HeroTowerProperties, TextForm) {
  EXPECT_EQ(full().toString(), "2 350.5 2 1 0 3 10");
  // The empty path still leaves its separator, hence the trailing space.
  EXPECT_EQ(cHeroTowerProperties().toString(), "-1 0 0 0 0 0 ");
  cHeroTowerProperties r(1, 1234.5678f);
  // Six significant digits: 1234.5678 is rounded to 1234.57, so the text form loses precision.
  EXPECT_EQ(r.toString().substr(0, 9), "1 1234.57");

  cHeroTowerProperties back;
  back.fromString(full().toString().c_str());
  EXPECT_EQ(back, full());
  cHeroTowerProperties empty = full();
  empty.fromString(cHeroTowerProperties().toString().c_str());
  EXPECT_EQ(empty.m_type, -1);
  EXPECT_EQ(empty.m_path, "10");  // no path in the text: kept
}

TEST(HeroTowerProperties, FailedReadsKeepTheRest) {
  struct Row {
    const char* text;
    int type;
    float experience;
    bool flag;
    unsigned world;
    const char* path;
  };
  // Reading stops at the first field that fails, and later fields keep the values from full(). A
  // type that cannot be read becomes 0 instead of staying 2. In the fourth row the flag stays
  // false, and the valid 9 and 11 after it are ignored.
  const Row rows[] = {
      {"7", 7, 350.5f, false, 3, "10"},
      {"", 0, 350.5f, false, 3, "10"},
      {"abc 1 2", 0, 350.5f, false, 3, "10"},
      {"4 1.5 0 0 2 9 11", 4, 1.5f, false, 3, "10"},  // flag 2 fails
      {"4 1.5 0 0 1 9 11", 4, 1.5f, true, 9, "11"},
  };
  for (const Row& row : rows) {
    cHeroTowerProperties r = full();
    r.fromString(row.text);
    EXPECT_EQ(r.m_type, row.type) << row.text;
    EXPECT_FLOAT_EQ(r.m_experience, row.experience) << row.text;
    EXPECT_EQ(r.m_flag, row.flag) << row.text;
    EXPECT_EQ(r.m_world, row.world) << row.text;
    EXPECT_EQ(r.m_path, row.path) << row.text;
  }
  cHeroTowerProperties r = full();
  r.fromString(nullptr);
  EXPECT_EQ(r, full());
}

TEST(HeroTowerProperties, Branches) {
  cHeroTowerProperties r;
  r.m_path = "1/0";
  EXPECT_EQ(r.getBranch(0), 1);
  // Index 1 holds the separator character, which reads as -1, just like index 3 past the end.
  EXPECT_EQ(r.getBranch(1), -1);
  EXPECT_EQ(r.getBranch(2), 0);
  EXPECT_EQ(r.getBranch(3), -1);
  r.m_path = "";
  // Setting beyond the end pads the gap with slashes, so index 3 of an empty path needs three of
  // them.
  r.setBranch(3, 1);
  EXPECT_EQ(r.m_path, "///1");
  r.m_path = "0";
  r.setBranch(3, 1);
  EXPECT_EQ(r.m_path, "0//1");
}

TEST(HeroTowerProperties, SaveRecordRoundTrip) {
  progresstest::BufferFile file;
  full().save(&file);
  EXPECT_EQ(file.bytes(), bytesOf(18, "2 350.5 2 1 0 3 10"));
  // Back to the start, so that the read begins at the length bytes just written.
  file.seek(0, 0);
  cHeroTowerProperties back;
  EXPECT_TRUE(back.restoreChecked(&file));
  EXPECT_EQ(back, full());
  full().save(nullptr);
  back.restore(nullptr);
}

// A damaged length is refused without allocating or reading past the end;
// the record stays as it was and the caller learns of it.
TEST(HeroTowerProperties, DamagedSaveRecordsAreRefused) {
  std::string log;
  Engine::setDebugSink([&log](const std::string& line) { log += line + "\n"; });
  struct Row {
    std::string bytes;
    bool ok;
    int type;
  };
  // The refused rows claim more text than follows (40 against 12 bytes, for example) or end inside
  // the length itself. They keep type 2 from full(). A zero length is valid and reads as empty
  // text, which sets the type to 0.
  const Row rows[] = {
      {bytesOf(0xFFFFFFFFu, "1 0 0 0 0 0 "), false, 2},
      {bytesOf(2000000000u, ""), false, 2},
      {bytesOf(40, "1 0 0 0 0 0 "), false, 2},
      {std::string("\x05\x00", 2), false, 2},
      {bytesOf(0, ""), true, 0},
      {bytesOf(3, "5 1"), true, 5},
  };
  for (const Row& row : rows) {
    progresstest::BufferFile file(row.bytes);
    cHeroTowerProperties r = full();
    log.clear();
    EXPECT_EQ(r.restoreChecked(&file), row.ok) << row.bytes.size();
    EXPECT_EQ(r.m_type, row.type);
    // A warning must be logged exactly when the record is refused.
    EXPECT_EQ(log.find("(WW) ") != std::string::npos, !row.ok) << log;
  }
  // The sink refers to the local log, so it is replaced before that string goes out of scope.
  Engine::setDebugSink({});
}
