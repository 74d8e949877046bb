// The key table's names and buffers, and the fixed-size value arrays.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "Progress/GameStateKey.h"
#include "Progress/cArray.h"

// Checks that key indexes give fixed names or numbered patterns filled into buffers, and that an
// index past the table gives null. The value array tests then parse wide text into fixed-size
// arrays, read them back by index and scale them in place.
TEST(GameStateKeys, NamesAndBuffers) {
  EXPECT_STREQ(getGameStateKeyName(0), "not_first_time_game_started");
  EXPECT_STREQ(getGameStateKeyName(37), "elite_chest");
  EXPECT_STREQ(getGameStateKeyName(58), "tournament_score_for_send");
  EXPECT_EQ(getGameStateKeyName(59), nullptr);
  EXPECT_EQ(formatGameStateKey1(59, 1), nullptr);
  EXPECT_EQ(formatGameStateKey3(UINT_MAX, 1, 2, 3), nullptr);

  const char* stars = formatGameStateKey2(18, 3, 7);
  EXPECT_STREQ(stars, "world_3_mission_7_stars");
  formatGameStateKey2(2, 9, 9);
  EXPECT_STREQ(stars, "world_3_mission_7_stars");  // another key has its own buffer
  // The same key reuses its buffer, so the earlier pointer now reads the new text; a caller that
  // keeps a name must copy it.
  EXPECT_EQ(formatGameStateKey2(18, 1, 1), stars);
  EXPECT_STREQ(stars, "world_1_mission_1_stars");

  // The widest arguments fit every pattern whole.
  for (unsigned k = 0; k < GameStateKeys::kCount; ++k) {
    // INT_MIN prints as 11 characters, the longest an int can be.
    const std::string name = formatGameStateKey3(k, INT_MIN, INT_MIN, INT_MIN);
    EXPECT_EQ(name.find("%d"), std::string::npos) << k;
    // Strictly less, which leaves room for the terminating null.
    EXPECT_LT(name.size(), GameStateKeys::kBufferSize);
  }
  EXPECT_STREQ(formatGameStateKey3(1, -1, 2, 3), "world_-1_tower_2_level_3_max_sublevel");
}

TEST(ValueArray, ReadsLikeTheBalanceFilesWriteThem) {
  struct Row {
    const wchar_t* text;
    int expected[3];
  };
  // A 9 is a slot parsing left alone. Reading stops at the first item that is no number or
  // overflows an int, and "1.5" gives 1 and 5.
  const Row rows[] = {
      {L"1 2 3", {1, 2, 3}},         {L"1,2,3", {1, 2, 3}},   {L"1, 2, 3", {1, 2, 3}},
      {L"1 2", {1, 2, 9}},           {L"", {9, 9, 9}},        {L"1;;2 3", {1, 9, 9}},
      {L"1.5 2", {1, 5, 2}},         {L"1 2 3 4", {1, 2, 3}}, {L"-4 x 5", {-4, 9, 9}},
      {L"99999999999 1", {9, 9, 9}},
  };
  for (const Row& row : rows) {
    cArray<int, 3> a;
    a.fill(9);
    a.parse(row.text);
    EXPECT_EQ((std::vector<int>{a[0], a[1], a[2]}),
              (std::vector<int>{row.expected[0], row.expected[1], row.expected[2]}))
        << std::string(row.text, row.text + std::wcslen(row.text));
  }
  cArray<float, 3> f;
  f.parse(L"0.5,1e2 -3");
  EXPECT_FLOAT_EQ(f[1], 100.0f);
  EXPECT_FLOAT_EQ(f[2], -3.0f);
}

TEST(ValueArray, IndexesWrapAndScalingTruncates) {
  cArray<int, 3> a;
  a.parse(L"75 101 -7");
  EXPECT_EQ(a[3], 75);
  cArray<unsigned, 8> u;
  u.parse(L"0 1 2 3 4 5 6 7");
  // 10 modulo 8 is 2.
  EXPECT_EQ(u[10], 2u);
  a *= 0.5f;
  // Truncation is toward zero: -7 x 0.5 = -3.5 becomes -3, not -4.
  EXPECT_EQ((std::vector<int>{a[0], a[1], a[2]}), (std::vector<int>{37, 50, -3}));
  a.parse(L"2000000000 -2000000000 1");
  a *= 4.0f;  // saturates, never undefined
  EXPECT_EQ(a[0], INT_MAX);
  EXPECT_EQ(a[1], INT_MIN);
  EXPECT_EQ(a.size(), 3u);
}
