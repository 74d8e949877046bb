// A mission's star awards, read alike by the battle, the briefing and the
// selectors: short lists, values out of range, values that are no number,
// and a world's total that cannot wrap.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

#include "Engine/PlatformHelpers.h"
#include "Engine/cXML.h"
#include "Progress/MissionAwards.h"

TEST(MissionAwards, ShortListsOutOfRangeAndNoNumberAlike) {
  struct Row {
    const char* text;
    std::array<int, 5> values;
    int warnings;
  };
  const Row rows[] = {
      {"20 15 10 8 4", {20, 15, 10, 8, 4}, 0},
      {"10,20,30", {10, 20, 30, 0, 0}, 0},
      {"", {0, 0, 0, 0, 0}, 0},
      {"1,2,3,4,5,6", {1, 2, 3, 4, 5}, 0},
      {"0,100000,0,0,0", {0, 100000, 0, 0, 0}, 0},
      {"2147483647,0,0,0,2147483647", {100000, 0, 0, 0, 100000}, 2},
      {"-1,-2147483649,3,99999999999999999999,5", {0, 0, 3, 100000, 5}, 3},
      {"5,x,7", {5, 0, 0, 0, 0}, 1},
      {"5,,7", {5, 0, 0, 0, 0}, 1},
  };
  std::string log;
  Engine::setDebugSink([&](const std::string& line) { log += line + "\n"; });
  for (const Row& row : rows) {
    log.clear();
    EXPECT_EQ(readMissionAwards(row.text, false), row.values) << row.text;
    EXPECT_TRUE(log.empty()) << "read quietly: " << log;
    EXPECT_EQ(readMissionAwards(row.text, true), row.values) << row.text;
    int warnings = 0;
    for (std::size_t at = log.find("(WW) money_finish value "); at != std::string::npos;
         at = log.find("(WW) money_finish value ", at + 1))
      ++warnings;
    EXPECT_EQ(warnings, row.warnings) << row.text << "\n" << log;
  }
  Engine::setDebugSink({});
}

// A Unicode space that shows as a gap between two values separates them as
// a blank does, and is reported once per list; a zero-width space shows no
// gap and stays part of its value.
TEST(MissionAwards, UnicodeSpacesBetweenValuesAreBlanks) {
  struct Row {
    const char* text;
    std::array<int, 5> values;
    const char* line;  // the one line about a Unicode space, or null
  };
  const Row rows[] = {
      {"3\u00a015 10 8 4", {3, 15, 10, 8, 4}, "U+00A0"},
      {"20\u00a0\u00a015,\u00a010 8 4", {20, 15, 10, 8, 4}, "U+00A0"},
      {"20\u202f15\u300010\u20098 4", {20, 15, 10, 8, 4}, "U+202F"},
      {"20 15 10 8 4\u00a0", {20, 15, 10, 8, 4}, "U+00A0"},
      {"\u00a0", {0, 0, 0, 0, 0}, "U+00A0"},
      {"3\u200b15 10 8 4", {3, 10, 8, 4, 0}, nullptr},
      {"3\u168015 10 8 4", {3, 10, 8, 4, 0}, nullptr},
  };
  std::string log;
  Engine::setDebugSink([&](const std::string& line) { log += line + "\n"; });
  for (const Row& row : rows) {
    log.clear();
    EXPECT_EQ(readMissionAwards(row.text, false), row.values) << row.text;
    EXPECT_TRUE(log.empty()) << "read quietly: " << log;
    EXPECT_EQ(readMissionAwards(row.text, true), row.values) << row.text;
    int lines = 0;
    for (std::size_t at = log.find("(WW) money_finish has a Unicode space");
         at != std::string::npos; at = log.find("(WW) money_finish has a Unicode space", at + 1)) {
      ++lines;
      EXPECT_NE(log.find(row.line ? row.line : "?", at), std::string::npos) << log;
    }
    EXPECT_EQ(lines, row.line ? 1 : 0) << row.text << "\n" << log;
  }
  Engine::setDebugSink({});
}

TEST(MissionAwards, AWorldsMedalTotalSaturatesInsteadOfWrapping) {
  std::string file = "<w>";
  for (int i = 0; i < 30000; ++i) file += "<m money_finish=\"100000,100000,100000,5,5\"/>";
  file += "</w>";
  Engine::cXML many(file.data(), file.size());
  EXPECT_EQ(sumMissionMedalAwards(&many), INT_MAX);
  const std::string two = "<w><m money_finish=\"20 15 10 8 4\"/><m money_finish=\"-5,1\"/></w>";
  Engine::cXML small(two.data(), two.size());
  EXPECT_EQ(sumMissionMedalAwards(&small), 46);
  EXPECT_EQ(sumMissionMedalAwards(nullptr), 0);
}
