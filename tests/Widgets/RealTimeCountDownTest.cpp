// The wall-clock countdown on the engine's injected clock: it runs without
// updates, reads exactly across the 2^31 and 2^32 millisecond marks and weeks
// after its start, stays expired, and a stored end time restored after a
// restart expires at the same moment.
#include <gtest/gtest.h>

#include <cstdint>

#include "Platform/pfSystem.h"
#include "Widgets/cRealTimeCountDown.h"

namespace {

class RealTimeCountDownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::setClock([this] { return m_nowMs; });
  }
  void TearDown() override { pf::setClock({}); }

  std::int64_t m_nowMs = 1'700'000'000'000;  // a day in 2023
};

constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

TEST_F(RealTimeCountDownTest, RunsOnTheClockAloneAndShowsHoursMinutesSeconds) {
  cRealTimeCountDown offer;
  offer.start(90.0f);
  m_nowMs += 30'000;  // no update in between
  EXPECT_FLOAT_EQ(offer.getRemaining(), 60.0f);
  EXPECT_EQ(offer.getRemainingText(), L"00:01:00");

  offer.start(3725.5f);
  EXPECT_EQ(offer.getRemainingText(), L"01:02:05");
  EXPECT_EQ(offer.getRemainingString(), "01:02:05");
  m_nowMs += 3'725'500;
  EXPECT_EQ(offer.getRemainingText(), L"");
  EXPECT_EQ(offer.getRemainingString(), "");

  // restart keeps the length.
  offer.restart();
  m_nowMs += 500;
  EXPECT_FLOAT_EQ(offer.getRemaining(), 3725.0f);
}

TEST_F(RealTimeCountDownTest, ReadsExactlyAcrossThe32BitMarksAndStaysExpired) {
  struct Row {
    std::int64_t startMs;
    const char* where;
  };
  const Row rows[] = {
      {(1LL << 31) - 10'000, "across 2^31 ms"},
      {(1LL << 32) - 10'000, "across 2^32 ms"},
      {(1LL << 40) + (1LL << 32) - 10'000, "across a 2^32 wrap of today's clock"},
  };
  for (const Row& row : rows) {
    m_nowMs = row.startMs;
    cRealTimeCountDown cooldown;
    cooldown.start(60.0f);
    m_nowMs += 20'000;
    EXPECT_FLOAT_EQ(cooldown.getRemaining(), 40.0f) << row.where;
    m_nowMs += 40'000;
    EXPECT_FLOAT_EQ(cooldown.getRemaining(), 0.0f) << row.where;
    // Expired stays expired, however long it is left: 25 and 60 days on.
    m_nowMs += 25 * kDayMs;
    EXPECT_LT(cooldown.getRemaining(), -25.0f * 86400.0f + 1.0f) << row.where;
    m_nowMs += 35 * kDayMs;
    EXPECT_FLOAT_EQ(cooldown.getRemaining(), -60.0f * 86400.0f) << row.where;
    EXPECT_EQ(cooldown.getRemainingText(), L"");
  }
}

TEST_F(RealTimeCountDownTest, AStoredEndTimeRestoredLaterExpiresAtTheSameMoment) {
  // A 7-day offer started 10 s before the low 32 bits of the clock wrap.
  m_nowMs = (1LL << 40) + (1LL << 32) - 10'000;
  cRealTimeCountDown offer;
  offer.start(7.0f * 86400.0f);
  const std::int64_t stored = offer.getEndTime();
  EXPECT_EQ(stored, m_nowMs + 7 * kDayMs);

  // The game is closed for three days (the wrap passes), then restarted.
  m_nowMs += 3 * kDayMs;
  cRealTimeCountDown restored;
  restored.setEndTime(stored);
  EXPECT_FLOAT_EQ(restored.getRemaining(), 4.0f * 86400.0f);
  EXPECT_FLOAT_EQ(restored.getRemaining(), offer.getRemaining());
  EXPECT_EQ(restored.getEndTime(), stored);
  m_nowMs = stored - 1;
  EXPECT_GT(restored.getRemaining(), 0.0f);
  m_nowMs = stored;
  EXPECT_FLOAT_EQ(restored.getRemaining(), 0.0f);
  EXPECT_EQ(restored.getRemainingText(), L"");

  // Restored after its end: expired at once.
  m_nowMs = stored + 60 * kDayMs;
  cRealTimeCountDown late;
  late.setEndTime(stored);
  EXPECT_LT(late.getRemaining(), 0.0f);
}

}  // namespace
